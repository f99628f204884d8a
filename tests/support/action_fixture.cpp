// SPDX-License-Identifier: GPL-2.0-or-later
// The small world of the gameplay scenarios: its ruleset, decks and frames.
#include "support/action_fixture.h"

#include <cstring>

#include "core/frame_clock.h"
#include "app/game_loop.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/shutdown.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "play/influencer_movement.h"
#include "play/special_fields.h"
#include "play/bullets_blasts.h"
#include "world/map_queries.h"

namespace action_test {

// Builds a small, repeatable world for gameplay tests and drives it frame by frame. SetUp points
// the game's global tables at the two arrays here, resets the shared globals and starts a headless
// run; TearDown undoes the run and detaches the tables. In between, a test calls Deck first,
// because droids and waypoints are by default added to the deck in CurLevel, then places its
// characters and advances time with Frames.
DruidSpec TestDroidTypes[TYPE_COUNT + 1];
BulletSpec TestBulletTypes[TYPE_BULLET_COUNT + 1];

// Rewrites both tables in full for each test, so a test may alter an entry without affecting the
// next one. The extra last entry of each table stays zeroed.
static void FillRuleset(void) {
  memset(TestDroidTypes, 0, sizeof TestDroidTypes);
  for (int t = 0; t < TYPE_COUNT; t++) {
    DruidSpec &d = TestDroidTypes[t];
    snprintf(d.name, sizeof d.name, "%03d", 100 + t);
    d.max_speed = 2.0f;
    // Three types share a class: types 0 to 2 get class 0, and type 23 gets 23 / 3 = 7.
    d.droid_class = t / 3;
    d.max_acceleration = 10.0f;
    d.max_energy = 20.0f + 10.0f * t;
    d.energy_loss_rate = 1.0f;
    d.weapon_type = BULLET_SLOW;
    d.aggression_rate = 0;
    d.score = 10 * t;
  }
  // Must follow the loop, which gave type 0 speed 2 and energy 20.
  TestDroidTypes[0].max_speed = 3.0f;
  TestDroidTypes[0].max_energy = 40.0f;

  memset(TestBulletTypes, 0, sizeof TestBulletTypes);
  const float speeds[TYPE_BULLET_COUNT] = {5.0f, 10.0f, 20.0f, 0.0f};
  const int damages[TYPE_BULLET_COUNT] = {10, 20, 30, 15};
  const float reloads[TYPE_BULLET_COUNT] = {0.5f, 0.2f, 0.1f, 1.0f};
  for (int b = 0; b < TYPE_BULLET_COUNT; b++) {
    TestBulletTypes[b].speed = speeds[b];
    TestBulletTypes[b].damage = damages[b];
    TestBulletTypes[b].recharge_time = reloads[b];
    TestBulletTypes[b].phases = 1;
  }
  Druidmap = TestDroidTypes;
  DroidTypeCount = TYPE_COUNT;
  Bulletmap = TestBulletTypes;
  BulletTypeCount = TYPE_BULLET_COUNT;
  // Blastmap is filled in place, whereas the droid and bullet maps are pointers redirected to the
  // tables above.
  Blastmap[BULLET_BLAST].phases = 4;
  Blastmap[BULLET_BLAST].animation_time = 0.5f;
  Blastmap[DROID_BLAST].phases = 8;
  Blastmap[DROID_BLAST].animation_time = 1.0f;

  DeathCountDrainRate = 0.5f;
  AlertStep = 100;
  AlertBonusRate = 1.25f;
  CollisionEnergyFactor = 2.0f;
  BlastDamageRadius = 0.7f;
  DroidBodyRadius = 0.25f;
  BlastDamageRate = 30.0f;
  DoorStepTime = 0.05f;
}

void ActionTest::SetUp() {
  FillRuleset();
  SetDefaultSettings();
  ResetInputState();
  ResetEnemyTable();
  DeleteAllBullets();
  ClearAllBlasts();
  ResetRechargeCounter();
  InBlastSoundTimer = 2.0f;
  RefreshSoundTimer = 2.0f;
  DoorTimer = 0;
  Score = 0;
  ShownScore = 0;
  DeathCount = 0;
  AlertLevel = 0;
  GameOver = 0;
  InvincibleMode = 0;
  transfer_hold_time = 0;
  history_index = 0;
  memset(&Me, 0, sizeof Me);
  Me.text = "";
  Me.status = STATUS_MOBILE;
  // Needs the filled ruleset and the cleared Me: both values become 40, type 0's maximum.
  Me.energy = Me.health = TestDroidTypes[0].max_energy;
  curShip.level_count = 0;
  CurLevel = nullptr;
  // A fixed seed gives each test the same starting point for random numbers.
  SeedRandom(1);
  StartHeadlessRun(20);
}

void ActionTest::TearDown() {
  StopHeadlessRun();
  FreeShipLevels();
  CurLevel = nullptr;
  ResetEnemyTable();
  DeleteAllBullets();
  ClearAllBlasts();
  ResetInputState();
  // The tables are ours, not the reader's: nobody may release them.
  Druidmap = nullptr;
  DroidTypeCount = 0;
  Bulletmap = nullptr;
  BulletTypeCount = 0;
}

static int TileCode(char c) {
  switch (c) {
    case '#':
      return TILE_CROSS;
    case '-':
      return TILE_WALL_H;
    case 'D':
      return TILE_DOOR_H;
    case 'O':
      return TILE_DOOR_H_OPEN;
    case 'R':
      return TILE_REFRESH;
    case 'C':
      return TILE_CONSOLE_LEFT;
    case 'L':
      return TILE_LIFT;
    case 'A':
      return TILE_ALERT;
    default:
      return TILE_FLOOR;
  }
}

// Needs at least one row, and none shorter than the first, whose length sets the width for all.
Level *ActionTest::Deck(std::initializer_list<const char *> rows, int number) {
  Level *level = (Level *)MyMalloc(sizeof(Level));
  level->number = number;
  level->xlen = (int)strlen(*rows.begin());
  level->ylen = (int)rows.size();
  level->light_timer = -1.0f;
  int j = 0;
  for (const char *row : rows) {
    level->map[j] = (uint8_t *)MyMalloc(level->xlen);
    for (int i = 0; i < level->xlen; i++) level->map[j][i] = (uint8_t)TileCode(row[i]);
    j++;
  }
  // Runs once the map is filled, since it works from the tiles.
  CollectSpecialTiles(level);
  // The slot follows the order of calls, not the number: a first deck numbered 5 sits in slot 0.
  curShip.levels[curShip.level_count++] = level;
  CurLevel = level;
  return level;
}

int ActionTest::AddDroid(int type, float x, float y, int deck) {
  int i = DroidCount++;
  Enemy &e = AllEnemys[i];
  e.type = type;
  // A negative deck means the current one; the value stored is a deck number, not a slot in
  // curShip.
  e.deck = deck >= 0 ? deck : CurLevel->number;
  e.pos.x = x;
  e.pos.y = y;
  e.speed.x = e.speed.y = 0;
  e.energy = TestDroidTypes[type].max_energy;
  e.status = STATUS_MOBILE;
  return i;
}

int ActionTest::AddWaypoint(int x, int y, std::initializer_list<int> connections) {
  int w = CurLevel->waypoint_count++;
  Waypoint &wp = CurLevel->waypoints[w];
  wp.x = (uint8_t)x;
  wp.y = (uint8_t)y;
  wp.connection_count = 0;
  // Connections are stored unchecked, so they may name waypoints added later.
  for (int c : connections) wp.connections[wp.connection_count++] = c;
  return w;
}

void ActionTest::PlaceInfluencer(float x, float y) {
  Me.pos.x = x;
  Me.pos.y = y;
  // Comes after the move, so that the history doesn't keep positions from before it.
  ResetPositionHistory();
}

void ActionTest::Frames(int count, uint32_t ms) {
  // Set even when count is 0; the length stays in force afterwards.
  UseFrameTime(ms);
  for (int k = 0; k < count; k++) RunHeadlessFrame(ms);
}

void ActionTest::UseFrameTime(uint32_t ms) { StartHeadlessRun(ms); }

}  // namespace action_test
