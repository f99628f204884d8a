// SPDX-License-Identifier: GPL-2.0-or-later
// The ship reader on arbitrary files; every deck it accepts is then put
// through the map queries and the door, refresh and alert steps.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "fuzz_support.h"
#include "world/influencer.h"
#include "world/map_queries.h"
#include "world/ship.h"

// Inputs holding the end marker go to a file that the ship reader loads under the harness's guard,
// so a refusal merely ends that input. For an accepted ship, each deck's sizes, waypoint links and
// tile lists are checked before the game functions run on it, and a failed check aborts, which the
// fuzzer reports. The game functions work on globals: the initializer sets the clock, droid radius
// and door time once, and CurLevel points at one deck at a time.
static const char *const END_MARKER = "*** End of Ship Data ***";

static void Check(bool ok) {
  if (!ok) abort();
}

// The first (-1, -1) ends the list, and each later entry must be (-1, -1) too: (4, 2), (-1, -1),
// (5, 2) fails at the third. Bounds are tested before the map is indexed.
static bool ListOk(const Level *l, const TileSpot *list, int size, int code_a, int code_b) {
  bool ended = false;
  for (int k = 0; k < size; k++) {
    if (list[k].x == -1 && list[k].y == -1) {
      ended = true;
      continue;
    }
    if (ended || list[k].x < 0 || list[k].x >= l->xlen || list[k].y < 0 || list[k].y >= l->ylen) return false;
    int code = l->map[list[k].y][list[k].x];
    if (code != code_a && code != code_b) return false;
  }
  return true;
}

static void ExerciseLevel(Level *l) {
  Check(l->number >= 0 && l->number < SHIP_MAX_LEVELS && l->color >= 0 && l->color < LEVEL_COLORS);
  Check(l->xlen >= 0 && l->xlen <= LEVEL_MAX_COLUMNS && l->ylen >= 0 && l->ylen <= LEVEL_MAX_ROWS);
  Check(l->name != nullptr && l->music != nullptr && l->enter_comment != nullptr);
  for (int j = 0; j < l->ylen; j++) Check(l->map[j] != nullptr);
  Check(l->waypoint_count >= 0 && l->waypoint_count <= MAX_WAYPOINTS_ON_LEVEL);
  for (int w = 0; w < l->waypoint_count; w++) {
    const Waypoint &wp = l->waypoints[w];
    Check(wp.connection_count >= 0 && wp.connection_count <= MAX_WP_CONNECTIONS);
    // Connections are indices into this deck's own waypoints, so with 3 waypoints only 0 to 2
    // pass.
    for (int c = 0; c < wp.connection_count; c++)
      Check(wp.connections[c] >= 0 && wp.connections[c] < l->waypoint_count);
  }
  Check(ListOk(l, l->door_tiles, MAX_DOORS_ON_LEVEL, TILE_DOOR_H, TILE_DOOR_V));
  Check(ListOk(l, l->refresh_tiles, MAX_REFRESHES_ON_LEVEL, TILE_REFRESH, TILE_REFRESH));
  Check(ListOk(l, l->alert_tiles, MAX_ALERTS_ON_LEVEL, TILE_ALERT, TILE_ALERT));

  CurLevel = l;
  // Runs one tile past each edge, as the queries must cope with positions off the map.
  for (int j = -1; j <= l->ylen; j++)
    for (int i = -1; i <= l->xlen; i++) {
      CheckPassable(i + 0.3f, j - 0.45f, 0);
      CheckPassable(i - 0.2f, j + 0.1f, 1);
      CheckDroidPassable((float)i, (float)j);
    }
  Me.pos = {l->xlen / 2.0f, l->ylen / 2.0f};
  for (int w = 0; w < l->waypoint_count; w++) IsVisible({(float)l->waypoints[w].x, (float)l->waypoints[w].y});
  for (int step = 0; step < 6; step++) {
    // A deck without doors has -1 here and keeps the Influencer at its centre.
    if (l->door_tiles[0].x >= 0) Me.pos = {(float)l->door_tiles[0].x, (float)l->door_tiles[0].y};
    DoorTimer = DoorStepTime;
    OperateDoors();
    AnimateRefresh();
    // Gives 0, 1, 2, 3, 0, 1, so the alert also drops from highest to lowest.
    AlertLevel = step % 4;
    UpdateAlertTiles();
  }
  CurLevel = nullptr;
}

static void ReadShip(const uint8_t *data, size_t size) {
  const char *path = WriteFuzzFile(data, size, "fuzz.ship");
  if (ReadShipFile(path) != 0) return;
  Check(curShip.level_count >= 0 && curShip.level_count <= SHIP_MAX_LEVELS);
  Check(memchr(curShip.area_name, '\0', sizeof curShip.area_name) != nullptr);
  for (int k = 0; k < curShip.level_count; k++) ExerciseLevel(curShip.levels[k]);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  UseVirtualClock(1, 0, 7);
  DroidBodyRadius = 0.25f;
  DoorStepTime = 0.05f;
  ResetEnemyTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!HoldsEndMarker(data, size, END_MARKER)) return 0;
  RunGuarded(ReadShip, data, size);
  return 0;
}
