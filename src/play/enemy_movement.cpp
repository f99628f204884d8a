// SPDX-License-Identifier: GPL-2.0-or-later
// The droids' placement on waypoints, healing, animation, walking and contacts with each other.
#include "play/enemy_movement.h"

#include <cfloat>
#include <cmath>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "play/attack.h"
#include "world/enemies.h"
#include "world/ship.h"

// The waypoints that may be walked to; a count beyond the table is cut to it.
static int WaypointsOf(const Level *level) {
  int count = level->waypoint_count;
  if (count < 0) return 0;
  return count > MAX_WAYPOINTS_ON_LEVEL ? MAX_WAYPOINTS_ON_LEVEL : count;
}

void PlaceEnemiesOnWaypoints(void) {
  int waypoints = WaypointsOf(CurLevel);
  int deck = CurLevel->number;
  bool taken[MAX_WAYPOINTS_ON_LEVEL] = {};
  bool warned = false;
  int placed = 0;
  int count = EnemySlotsInUse();
  for (int i = 0; i < count; i++) {
    Enemy &e = AllEnemys[i];
    if (e.status == STATUS_OUT || e.deck != deck) continue;
    placed++;
    if (placed > waypoints) {
      e.status = STATUS_OUT;
      if (!warned) {
        DebugLog(0, "\nWARNING: Less waypoints (%d) than enemys on level %d? !\n", waypoints, deck);
        DebugLog(0, "...cannot insert all droids on this level!\n");
        warned = true;
      }
      continue;
    }
    int w;
    do {
      w = RandomUpTo(waypoints - 1);
    } while (taken[w]);
    taken[w] = true;
    e.pos.x = CurLevel->waypoints[w].x;
    e.pos.y = CurLevel->waypoints[w].y;
    e.target_waypoint = w;
    e.previous_waypoint = w;
  }
}

void HealEnemies(void) {
  int count = EnemySlotsInUse();
  for (int i = 0; i < count; i++) {
    Enemy &e = AllEnemys[i];
    if (e.status == STATUS_OUT) continue;
    const DruidSpec &spec = DroidSpecOf(e.type);
    // No cap after the step: a droid may end a little above its maximum.
    if (e.energy > 0 && e.energy < spec.max_energy) e.energy += spec.energy_loss_rate * FrameDuration();
  }
}

void AdvanceEnemyPhases(void) {
  int count = EnemySlotsInUse();
  for (int i = 0; i < count; i++) {
    Enemy &e = AllEnemys[i];
    if (e.status == STATUS_OUT || e.deck != CurLevel->number) continue;
    float max_energy = DroidSpecOf(e.type).max_energy;
    if (max_energy <= 0) continue;  // a type without energy has nothing to turn by
    float turn = e.energy / max_energy * FrameDuration() * 8.0f;
    e.phase = (float)((double)e.phase + (double)turn * 2.5);
    if (e.phase >= 8.0f) e.phase = 0;
  }
}

// The slots of the current deck's droids that are in play, in slot order:
// the only ones a droid of the deck can touch. A droid destroyed during the
// frame stays in the list and is passed over by the live test.
static int DeckDroids(int *slots) {
  int count = EnemySlotsInUse(), n = 0;
  for (int j = 0; j < count; j++)
    if (AllEnemys[j].status != STATUS_OUT && AllEnemys[j].deck == CurLevel->number) slots[n++] = j;
  return n;
}

// The largest squared distance whose square root (as sqrtf rounds it) is not
// beyond reach: sqrtf(q) > reach exactly when q > this, for every q, so the
// contact test needs no square root and decides as before, bit for bit.
static float LargestSquareWithin(float reach) {
  if (reach != reach || reach == INFINITY) return INFINITY;  // nothing lies beyond
  if (reach < 0) return -1.0f;                               // everything does
  float q = reach * reach;
  if (q > FLT_MAX) q = FLT_MAX;
  while (q > 0 && sqrtf(q) > reach) q = nextafterf(q, 0.0f);
  while (q < FLT_MAX && !(sqrtf(nextafterf(q, INFINITY)) > reach)) q = nextafterf(q, INFINITY);
  return q;
}

// The contact test's bounds for the current radius, worked out again
// whenever a ruleset changes it: the reach along one axis, and the square.
struct ContactReach {
  float reach, axis, square;
};

static const ContactReach &CurrentReach(void) {
  static ContactReach current = {NAN, INFINITY, NAN};
  float wanted = 2 * DroidBodyRadius;
  if (!(wanted == current.reach) && !(wanted != wanted && current.reach != current.reach)) {
    current.reach = wanted;
    current.square = LargestSquareWithin(wanted);
    // Farther than the reach along one axis is beyond it: sqrtf of a square
    // is the number itself wherever the square is a normal float, and one
    // too large for a float is infinite. A reach too small for that, or none,
    // leaves every pair to the square.
    current.axis = wanted >= 1e-18f ? wanted : INFINITY;
  }
  return current;
}

static void ContactsAmong(int i, const int *slots, int n) {
  Enemy &me = AllEnemys[i];
  float mx = me.pos.x;
  float my = me.pos.y;
  const ContactReach &reach = CurrentReach();
  for (int k = 0; k < n; k++) {
    int j = slots[k];
    Enemy &other = AllEnemys[j];
    if (j == i || !IsLiveStatus(other.status) || other.deck != CurLevel->number) continue;
    float dx = mx - other.pos.x;
    if (fabsf(dx) > reach.axis) continue;
    float dy = my - other.pos.y;
    if (fabsf(dy) > reach.axis) continue;
    if (dx * dx + dy * dy > reach.square) continue;

    other.wait_time = (float)RandomUpTo(2);
    if (dx != 0) other.pos.x -= Sign(dx) * FrameDuration();
    if (dy != 0) other.pos.y -= Sign(dy) * FrameDuration();
    int turn = me.target_waypoint;
    me.target_waypoint = me.previous_waypoint;
    me.previous_waypoint = turn;
    if (me.speed.x != 0) me.pos.x += -3.0 * FrameDuration() * Sign(me.speed.x);
    if (me.speed.y != 0) me.pos.y += -3.0 * FrameDuration() * Sign(me.speed.y);
    return;  // only the first touching droid is handled
  }
}

static void StepEnemy(int i, const int *slots, int n) {
  Enemy &e = AllEnemys[i];
  if (e.energy <= 0 && e.status != STATUS_TERMINATED) {
    DestroyEnemy(i);
    return;
  }
  if (e.wait_time > 0) return;
  ContactsAmong(i, slots, n);
  MoveThisRobotThowardsHisWaypoint(i);
  PickNextWaypoint(i);
}

void MoveAllEnemies(void) {
  HealEnemies();
  AdvanceEnemyPhases();
  // Each droid looks for contacts among the deck's droids only, not the ship's.
  int slots[ENEMY_SLOTS];
  int n = DeckDroids(slots);
  for (int k = 0; k < n; k++) {
    int i = slots[k];
    Enemy &e = AllEnemys[i];
    if (!IsLiveStatus(e.status) || e.deck != CurLevel->number) continue;
    // The status was tested before the step: a droid destroyed in it still gets its attack.
    StepEnemy(i, slots, n);
    if (DroidSpecOf(e.type).aggression_rate != 0) AttackInfluencer(i);
  }
}

void MoveOneEnemy(int i) {
  int slots[ENEMY_SLOTS];
  StepEnemy(i, slots, DeckDroids(slots));
}

void CheckDroidDroidContacts(int i) {
  int slots[ENEMY_SLOTS];
  ContactsAmong(i, slots, DeckDroids(slots));
}

void MoveThisRobotThowardsHisWaypoint(int i) {
  DebugLog(2, "\n void MoveThisRobotThowardsHisWaypoint ( int EnemyNum ) : real function call confirmed. ");
  Enemy &e = AllEnemys[i];
  if (e.target_waypoint < 0 || e.target_waypoint >= WaypointsOf(CurLevel)) return;
  const Waypoint &target = CurLevel->waypoints[e.target_waypoint];
  Finepoint t = {(float)target.x, (float)target.y};
  Finepoint r = {t.x - e.pos.x, t.y - e.pos.y};
  float d = sqrtf(r.x * r.x + r.y * r.y);
  float m = DroidSpecOf(e.type).max_speed;
  // Full speed at once, no acceleration; the last step lands exactly on the waypoint.
  if (FrameDuration() * m < d) {
    e.speed.x = r.x / d * m;
    e.speed.y = r.y / d * m;
    e.pos.x += e.speed.x * FrameDuration();
    e.pos.y += e.speed.y * FrameDuration();
  } else {
    e.pos = t;
    e.speed.x = 0;
    e.speed.y = 0;
  }
}

void PickNextWaypoint(int i) {
  Enemy &e = AllEnemys[i];
  int w = e.target_waypoint;
  if (w < 0 || w >= WaypointsOf(CurLevel)) return;
  const Waypoint &here = CurLevel->waypoints[w];
  if (e.pos.x - (float)here.x != 0) return;
  if (e.pos.y - (float)here.y != 0) return;
  e.previous_waypoint = w;
  e.wait_time = (float)RandomUpTo(2);
  DebugLog(2, "/* suche moegliche Verbindung von hier */\n");
  int n = here.connection_count;
  if (n <= 0) return;
  if (n > MAX_WP_CONNECTIONS) n = MAX_WP_CONNECTIONS;
  int next = here.connections[RandomUpTo(n - 1)];
  // A connection to a waypoint the deck does not have is not walked: the droid waits here.
  if (next < 0 || next >= WaypointsOf(CurLevel)) return;
  e.target_waypoint = next;
}
