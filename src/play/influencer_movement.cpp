// SPDX-License-Identifier: GPL-2.0-or-later
// The Influencer's step of a frame: input and modes, speed, walls, contacts with droids.
#include "play/influencer_movement.h"

#include <cmath>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/screen_hooks.h"
#include "play/droid_talk.h"
#include "world/enemies.h"
#include "play/firing.h"
#include "world/influencer.h"
#include "play/special_fields.h"
#include "sound/sound.h"
#include "play/bullets_blasts.h"
#include "world/map_queries.h"
#include "world/ship.h"

// No slow frame may carry the Influencer farther than this per axis: not through a wall.
static const float MOVE_CAP = 0.35f;
static const double FRICTION = 7.0;  // tiles per second per second
static const float BOUNCE_SPEED = 2.0f;
static const double TRANSFER_HOLD_TIME = 0.3;
// The energy of a body that gives out under the Influencer's control.
static const float FALLBACK_ENERGY = 25.0f;

// The sign for a push away: a difference of 0 counts as positive.
static float PushSign(float value) { return value < 0 ? -1.0f : 1.0f; }

static int Free(float x, float y) { return CheckDroidPassable(x, y) == PASSABLE; }

// The step of this frame's movement: speed times frame time, capped per axis.
static Finepoint CappedStep(void) {
  Finepoint step = {Me.speed.x * FrameDuration(), Me.speed.y * FrameDuration()};
  if (fabsf(step.x) >= MOVE_CAP) step.x = step.x < 0 ? -MOVE_CAP : MOVE_CAP;
  if (fabsf(step.y) >= MOVE_CAP) step.y = step.y < 0 ? -MOVE_CAP : MOVE_CAP;
  return step;
}

void MoveInfluence(void) {
  const DruidSpec &spec = DroidSpecOf(Me.type);
  float a = spec.max_acceleration * FrameDuration();
  DebugLog(2, "\nvoid MoveInfluence(void):  Real function call confirmed.");

  // The history holds the position before this step's movement.
  history_index = (history_index + 1) % INFLUENCER_HISTORY_SIZE;
  Me.position_history[history_index].x = Me.pos.x;
  Me.position_history[history_index].y = Me.pos.y;
  Me.position_history[history_index].deck = CurLevel->number;

  DrainInfluenceHealth();

  if (Me.energy <= 0) {
    if (Me.type != 0) {
      // The borrowed body gives out: back to the plain device, with a blast that spares it.
      Me.type = 0;
      Me.health = FALLBACK_ENERGY;
      Me.energy = FALLBACK_ENERGY;
      SpawnBlast(Me.pos.x, Me.pos.y, QUIET_DROID_BLAST);
    } else {
      Me.status = STATUS_TERMINATED;
      RunDefeatSequence();
      DebugLog(2, "\nvoid MoveInfluence(void):  Alternate end of function reached.");
      return;
    }
  }

  if ((double)transfer_hold_time >= TRANSFER_HOLD_TIME) {
    Me.status = STATUS_TRANSFER;
    transfer_hold_time = 0;
  }

  if (UpHeld()) Me.speed.y -= a;
  if (DownHeld()) Me.speed.y += a;
  if (LeftHeld()) Me.speed.x -= a;
  if (RightHeld()) Me.speed.x += a;

  // The hold time only grows while fire stays held, and survives a release.
  int fire = KeyHeld(SDLK_SPACE);
  if (!fire) Me.status = STATUS_MOBILE;
  if (MouseRightHeld()) Me.status = STATUS_TRANSFER;
  if (KeyHeld('e') || KeyHeld(SDLK_RSHIFT)) Me.status = STATUS_ACTIVATE;
  if (fire && NoDirectionHeld() && Me.status != STATUS_WEAPON && Me.status != STATUS_TRANSFER)
    transfer_hold_time += FrameDuration();
  if ((fire || MouseLeftHeld()) && !NoDirectionHeld() && Me.status != STATUS_TRANSFER) Me.status = STATUS_WEAPON;
  if ((fire || MouseLeftHeld()) && !NoDirectionHeld() && Me.status == STATUS_WEAPON && Me.reload_wait == 0)
    FireBullet();

  ApplyInfluenceFriction();
  ClampInfluenceSpeed();

  // The cap limits the step, not the speed.
  Finepoint step = CappedStep();
  Me.pos.x += step.x;
  Me.pos.y += step.y;

  ActSpecialField(Me.pos.x, Me.pos.y);
  AdvanceInfluencePhase();
  DebugLog(2, "\nvoid MoveInfluence(void):  Usual end of function reached.");
}

void ClampInfluenceSpeed(void) {
  // A square limit: a diagonal may reach sqrt(2) times the maximum.
  float m = DroidSpecOf(Me.type).max_speed;
  if (Me.speed.x > m) Me.speed.x = m;
  if (Me.speed.x < -m) Me.speed.x = -m;
  if (Me.speed.y > m) Me.speed.y = m;
  if (Me.speed.y < -m) Me.speed.y = -m;
}

// Slows one axis by 7 tiles/s per second without ever reversing it.
static void Brake(float *speed) {
  float s = Sign(*speed);
  *speed -= (float)(s * FRICTION * FrameDuration());
  if (Sign(*speed) != s) *speed = 0;
}

void ApplyInfluenceFriction(void) {
  if (!LeftHeld() && !RightHeld()) Brake(&Me.speed.x);
  if (!UpHeld() && !DownHeld()) Brake(&Me.speed.y);
}

void DrainInfluenceHealth(void) {
  if (InvincibleMode) return;
  Me.health -= DroidSpecOf(Me.type).energy_loss_rate * FrameDuration();
  if (Me.energy > Me.health) Me.energy = Me.health;
}

void AdvanceInfluencePhase(void) {
  float e = DroidSpecOf(0).max_energy;
  if (Me.type != 0) e += DroidSpecOf(Me.type).max_energy;
  if (e <= 0) return;  // no energy to turn by
  Me.phase += (Me.energy / e) * FrameDuration() * 8.0f * 3.0f;
  if (nearbyintf(Me.phase) > 7) Me.phase = 0;
}

void ResetPositionHistory(void) {
  for (PositionHistoryEntry &entry : Me.position_history) {
    entry.x = Me.pos.x;
    entry.y = Me.pos.y;
    entry.deck = CurLevel->number;
  }
}

Finepoint PositionHistoryPoint(int n) {
  int index = ((history_index - n) % INFLUENCER_HISTORY_SIZE + INFLUENCER_HISTORY_SIZE) % INFLUENCER_HISTORY_SIZE;
  Finepoint point = {Me.position_history[index].x, Me.position_history[index].y};
  return point;
}

// Moves a coordinate 2 tiles/s towards the nearest tile centre: into a doorway.
static void CentreOnDoor(float *coordinate) {
  float n = nearbyintf(*coordinate);
  *coordinate += 2 * FrameDuration() * PushSign(n - *coordinate);
}

void ResolveInfluenceWallContact(void) {
  Finepoint p = Me.pos;
  if (Free(p.x, p.y)) return;

  // The old position is where the capped step of this frame started; a slow
  // frame's full speed times its length would reach back through walls.
  Finepoint step = CappedStep();
  float dx = step.x;
  float dy = step.y;
  float v = DroidSpecOf(Me.type).max_speed * FrameDuration();
  // A full maximum-speed step from the old position tells which axis is blocked.
  float x0 = p.x - dx;
  float y0 = p.y - dy;

  int north_south = !Free(x0, y0 + v) || !Free(x0, y0 - v);
  if (!north_south) DebugLog(1, "\nNorth-south-Axis seems to be free.");
  int east_west = !Free(x0 + v, y0) || !Free(x0 - v, y0);

  int x_centred = 0;
  if (north_south) {
    Me.speed.y = 0;
    Me.pos.y = y0;
    if (TileAt(CurLevel, Me.pos.x, Me.pos.y - 0.5f) == TILE_DOOR_H_OPEN ||
        TileAt(CurLevel, Me.pos.x, Me.pos.y + 0.5f) == TILE_DOOR_H_OPEN) {
      CentreOnDoor(&Me.pos.x);
      x_centred = 1;
    }
  }
  if (east_west) {
    if (!x_centred) Me.pos.x = x0;
    Me.speed.x = 0;
    if (TileAt(CurLevel, Me.pos.x + 0.5f, Me.pos.y) == TILE_DOOR_V_OPEN ||
        TileAt(CurLevel, Me.pos.x - 0.5f, Me.pos.y) == TILE_DOOR_V_OPEN)
      CentreOnDoor(&Me.pos.y);
    if (north_south) {
      // A corner: try each axis of the step on its own.
      if (Free(Me.pos.x + dx, Me.pos.y)) Me.pos.x += dx;
      if (Free(Me.pos.x, Me.pos.y + dy)) Me.pos.y += dy;
    }
  }

  if (Free(Me.pos.x, Me.pos.y)) return;
  Finepoint newest = PositionHistoryPoint(0);
  Finepoint before = PositionHistoryPoint(1);
  if (Free(newest.x, newest.y) || Free(before.x, before.y)) return;
  Me.pos = PositionHistoryPoint(2);
  DebugLog(1, "\nATTENTION! CheckInfluenceWallCollsision FALLBACK ACTIVATED!!");
}

void CheckInfluenceDroidContacts(void) {
  int count = EnemySlotsInUse();
  for (int i = 0; i < count; i++) {
    Enemy &e = AllEnemys[i];
    if (e.deck != CurLevel->number || !IsLiveStatus(e.status)) continue;
    float ex = Me.pos.x - e.pos.x;
    float ey = Me.pos.y - e.pos.y;
    // Whole-tile offsets above 1 (compared before truncation, so no huge value is converted).
    if (fabsf(ex) >= 2.0f || fabsf(ey) >= 2.0f || sqrtf(ex * ex + ey * ey) > 2 * DroidBodyRadius) continue;

    if (Me.status == STATUS_TRANSFER) {
      OpenTakeoverScreen(i);
      if (IsDeckCleared()) CurLevel->empty = 1;
      continue;
    }

    Me.speed.x = -Me.speed.x;
    Me.speed.y = -Me.speed.y;
    // Rebound 2 tiles/s faster than it came, or away from the droid when standing.
    if (Me.speed.x != 0) {
      Me.speed.x = (float)(Me.speed.x + 2.0 * Sign(Me.speed.x));
    } else if (ex != 0) {
      Me.speed.x = BOUNCE_SPEED * Sign(ex);
    }
    if (Me.speed.y != 0) {
      Me.speed.y = (float)(Me.speed.y + 2.0 * Sign(Me.speed.y));
    } else if (ey != 0) {
      Me.speed.y = BOUNCE_SPEED * Sign(ey);
    }

    float s = FrameDuration();
    if (s >= MOVE_CAP) s = MOVE_CAP;
    Me.pos.x += s * PushSign(Me.pos.x - e.pos.x);
    Me.pos.y += s * PushSign(Me.pos.y - e.pos.y);
    e.pos.x -= FrameDuration() * PushSign(Me.pos.x - e.pos.x);
    e.pos.y -= FrameDuration() * PushSign(Me.pos.y - e.pos.y);

    ResolveInfluenceWallContact();
    PlayCollisionSound();
    if (e.wait_time == 0) {
      // The droid stops for a second and turns back.
      e.wait_time = 1.0f;
      int turn = e.target_waypoint;
      e.target_waypoint = e.previous_waypoint;
      e.previous_waypoint = turn;
      AddCollisionTalk(i);
    }
    InfluenceCollisionDamage(i);
  }
}

void InfluenceCollisionDamage(int droid) {
  if (droid < 0 || droid >= ENEMY_SLOTS) return;
  Enemy &e = AllEnemys[droid];
  float k = CollisionEnergyFactor;
  int influencer_class = DroidSpecOf(Me.type).droid_class;
  int droid_class = DroidSpecOf(e.type).droid_class;
  // The lower type index pays; the amount is the class difference.
  if (e.type < Me.type) {
    e.energy -= (influencer_class - droid_class) * k;
  } else if (!InvincibleMode) {
    Me.energy -= (droid_class - influencer_class) * k;
  }
}
