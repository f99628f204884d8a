// SPDX-License-Identifier: GPL-2.0-or-later
// Tile, passability and sight on the current deck, and the doors, refresh points and alert lights.
#include "world/map_queries.h"

#include <cmath>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "sound/sound.h"

float DoorTimer = 0.0f;
float RefreshPhaseCounter = 0.0f;
uint32_t LastAlertSoundTime = 0;

// Edge margins of a tile, as fractions of its width.
static const float MARGIN = 0.0625f;
static const float DOOR_POST = 0.078125f;
static const float DOOR_LEAF = 0.09375f;

// The column or row of a coordinate (nearest, ties to even), or -1 when it lies outside 0 .. size-1.
static int CellIndex(float v, int size) {
  double r = nearbyint((double)v);
  if (!(r >= 0.0 && r < (double)size)) return -1;  // NaN fails too
  return (int)r;
}

// Whether a listed tile lies on the level's grid.
static bool SpotInside(const Level *level, TileSpot spot) {
  return spot.x >= 0 && spot.x < level->xlen && spot.y >= 0 && spot.y < level->ylen;
}

int TileAt(const Level *level, float x, float y) {
  if (level == nullptr) return TILE_VOID;
  int i = CellIndex(x, level->xlen);
  int j = CellIndex(y, level->ylen);
  if (i < 0 || j < 0) return TILE_VOID;
  return level->map[j][i];
}

// The door rule: the posts at both ends always block; the middle lets a body
// through once the door is open far enough, or along the tile's two edges.
static int DoorRule(float along, float across, bool open) {
  if ((along < DOOR_POST || along > 1.0f - DOOR_POST) && across >= MARGIN && across <= 1.0f - MARGIN) return BLOCKED;
  if (open || across < DOOR_LEAF || across > 1.0f - DOOR_LEAF) return PASSABLE;
  return BLOCKED;
}

int CheckPassable(float x, float y, int sight) {
  int code = TileAt(CurLevel, x, y);
  // Most tiles, and for sight most of the rest, are decided by their code
  // alone; the place inside the tile is worked out only for the others (the
  // sight test asks this four times for every tile of a line).
  switch (code) {
    case TILE_FLOOR:
    case TILE_BLOCK4:
    case TILE_BLOCK5:
    case TILE_LIFT:
    case TILE_VOID:
    case TILE_REFRESH:
    case TILE_REFRESH + 1:
    case TILE_REFRESH + 2:
    case TILE_REFRESH + 3:
    case TILE_FINE_GRID:
      return PASSABLE;
    case TILE_ALERT:
    case TILE_ALERT + 1:
    case TILE_ALERT + 2:
    case TILE_ALERT + 3:
      return sight ? PASSABLE : BLOCKED;
    case TILE_CONSOLE_LEFT:
    case TILE_CONSOLE_RIGHT:
    case TILE_CONSOLE_UP:
    case TILE_CONSOLE_DOWN:
    case TILE_DOOR_H + 2:
    case TILE_DOOR_H + 3:
    case TILE_DOOR_H_OPEN:
    case TILE_DOOR_V + 2:
    case TILE_DOOR_V + 3:
    case TILE_DOOR_V_OPEN:
      if (sight) return PASSABLE;
      break;
    case TILE_DOOR_H:
    case TILE_DOOR_H + 1:
    case TILE_DOOR_V:
    case TILE_DOOR_V + 1:
      if (sight) return BLOCKED;
      break;
    case TILE_CORNER_UP_RIGHT:
    case TILE_T_UP:
    case TILE_CORNER_UP_LEFT:
    case TILE_T_RIGHT:
    case TILE_T_LEFT:
    case TILE_CORNER_DOWN_RIGHT:
    case TILE_T_DOWN:
    case TILE_CORNER_DOWN_LEFT:
    case TILE_WALL_H:
    case TILE_WALL_V:
      break;
    default:
      return BLOCKED;
  }
  float gx = (float)(((double)x - 0.5) - floor((double)x - 0.5));
  float gy = (float)(((double)y - 0.5) - floor((double)y - 0.5));
  bool left = gx < MARGIN;
  bool right = gx > 1.0f - MARGIN;
  bool top = gy < MARGIN;
  bool bottom = gy > 1.0f - MARGIN;
  bool passable;

  switch (code) {
    case TILE_CORNER_UP_RIGHT:
      passable = left || bottom || (right && top);
      break;
    case TILE_T_UP:
      passable = bottom || (top && (left || right));
      break;
    case TILE_CORNER_UP_LEFT:
      passable = right || bottom || (left && top);
      break;
    case TILE_T_RIGHT:
      passable = left || (right && (top || bottom));
      break;
    case TILE_T_LEFT:
      passable = right || (left && (top || bottom));
      break;
    case TILE_CORNER_DOWN_RIGHT:
      passable = left || top || (right && bottom);
      break;
    case TILE_T_DOWN:
      passable = top || (bottom && (left || right));
      break;
    case TILE_CORNER_DOWN_LEFT:
      passable = right || top || (left && bottom);
      break;
    case TILE_WALL_H:
      passable = top || bottom;
      break;
    case TILE_WALL_V:
      passable = left || right;
      break;
    case TILE_CONSOLE_LEFT:
      passable = gx > 0.4375f;
      break;
    case TILE_CONSOLE_RIGHT:
      passable = gx < 0.5625f;
      break;
    case TILE_CONSOLE_UP:
      passable = gy > 0.4375f;
      break;
    case TILE_CONSOLE_DOWN:
      passable = gy < 0.5625f;
      break;
    case TILE_DOOR_H:
    case TILE_DOOR_H + 1:
      return DoorRule(gx, gy, false);
    case TILE_DOOR_H + 2:
    case TILE_DOOR_H + 3:
    case TILE_DOOR_H_OPEN:
      return DoorRule(gx, gy, code >= TILE_DOOR_H + 3);
    case TILE_DOOR_V:
    case TILE_DOOR_V + 1:
      return DoorRule(gy, gx, false);
    case TILE_DOOR_V + 2:
    case TILE_DOOR_V + 3:
    case TILE_DOOR_V_OPEN:
      return DoorRule(gy, gx, code >= TILE_DOOR_V + 3);
    default:
      passable = false;
      break;
  }
  return passable ? PASSABLE : BLOCKED;
}

int CheckDroidPassable(float x, float y) {
  const float r = DroidBodyRadius;
  const float points[8][2] = {{x, y - r}, {x + r, y - r}, {x + r, y}, {x + r, y + r},
                              {x, y + r}, {x - r, y + r}, {x - r, y}, {x - r, y - r}};
  for (const auto &p : points)
    if (CheckPassable(p[0], p[1], 0) != PASSABLE) return BLOCKED;
  return PASSABLE;
}

// No line of sight on a deck is longer than this many samples; keeps the count an int.
static const double MAX_SIGHT_SAMPLES = 4.0 * 4096.0;

int IsVisible(Finepoint objpos) {
  DebugLog(2, "\nint IsVisible(Point objpos): Funktion echt aufgerufen.");
  float dx = Me.pos.x - objpos.x;
  float dy = Me.pos.y - objpos.y;
  double samples = 4.0 * (double)sqrtf(dx * dx + dy * dy);
  if (!(samples < MAX_SIGHT_SAMPLES)) samples = MAX_SIGHT_SAMPLES;  // also NaN
  int n = (int)samples;
  if (n > 1) {
    float step_x = dx / (float)n, step_y = dy / (float)n;
    for (int k = 1; k < n; k++)
      if (CheckPassable(objpos.x + (float)k * step_x, objpos.y + (float)k * step_y, 1) != PASSABLE) return 0;
  }
  DebugLog(2, "\nint IsVisible(Point objpos): Funktionsende erreicht.");
  return 1;
}

// Whether a live droid of this deck is less than one tile away from (x, y) along each axis.
static bool DroidAtDoor(int deck, float x, float y) {
  int count = DroidCount < ENEMY_SLOTS ? DroidCount : ENEMY_SLOTS;
  for (int i = 0; i < count; i++) {
    const Enemy *e = &AllEnemys[i];
    if (e->deck != deck || !IsLiveStatus(e->status)) continue;
    // trunc(d) == 0 exactly when |d| < 1
    if (fabsf(e->pos.x - x) < 1.0f && fabsf(e->pos.y - y) < 1.0f) return true;
  }
  return false;
}

void OperateDoors(void) {
  if (DoorTimer < DoorStepTime) return;
  DoorTimer = 0;
  Level *level = CurLevel;
  if (level == nullptr) return;
  for (int k = 0; k < MAX_DOORS_ON_LEVEL; k++) {
    const TileSpot spot = level->door_tiles[k];
    if (spot.x == -1 && spot.y == -1) break;
    if (!SpotInside(level, spot)) continue;
    float x = spot.x, y = spot.y;
    uint8_t *cell = &level->map[spot.y][spot.x];
    float dx = Me.pos.x - x, dy = Me.pos.y - y;
    bool open = dx * dx + dy * dy < 1.0f || DroidAtDoor(level->number, x, y);
    if (open) {
      if (*cell != TILE_DOOR_H_OPEN && *cell != TILE_DOOR_V_OPEN) (*cell)++;
    } else {
      if (*cell != TILE_DOOR_H && *cell != TILE_DOOR_V) (*cell)--;
    }
  }
}

void AnimateRefresh(void) {
  DebugLog(2, "\nvoid AnimateRefresh(void):  real function call confirmed.");
  RefreshPhaseCounter += 10.0f * FrameDuration();
  // Taking whole multiples of 4 off keeps the phase and the counter's precision.
  if (RefreshPhaseCounter >= 4000.0f) RefreshPhaseCounter = fmodf(RefreshPhaseCounter, 4000.0f);
  int phase = (int)((long)nearbyintf(RefreshPhaseCounter) % 4);
  Level *level = CurLevel;
  if (level != nullptr)
    for (int k = 0; k < MAX_REFRESHES_ON_LEVEL; k++) {
      const TileSpot spot = level->refresh_tiles[k];
      if (spot.x == -1 || spot.y == -1) break;
      if (!SpotInside(level, spot)) continue;
      level->map[spot.y][spot.x] = (uint8_t)(TILE_REFRESH + phase);
    }
  DebugLog(2, "\nvoid AnimateRefresh(void):  end of function reached.");
}

void UpdateAlertTiles(void) {
  if (AlertLevel != 0) {
    if (AlertLevel < 0 || AlertLevel > 3) {
      DebugLog(0, "WARNING: illegal AlertLevel = %d > %d.. something's gone wrong!!\n", AlertLevel, 3);
      return;  // 38 + such a level is no alert tile
    }
    uint32_t now = ClockTicks();
    if ((double)(uint32_t)(now - LastAlertSoundTime) > 2500.0 / AlertLevel) {
      PlaySample(SOUND_ENTRY_ALERT);
      LastAlertSoundTime = now;
    }
  }
  Level *level = CurLevel;
  if (level == nullptr || level->alert_tiles[0].x == -1) return;
  int target = TILE_ALERT + AlertLevel;
  const TileSpot first = level->alert_tiles[0];
  if (SpotInside(level, first) && level->map[first.y][first.x] == target) return;
  for (int k = 0; k < MAX_ALERTS_ON_LEVEL; k++) {
    const TileSpot spot = level->alert_tiles[k];
    if (spot.x == -1) break;
    if (!SpotInside(level, spot)) continue;
    level->map[spot.y][spot.x] = (uint8_t)target;
  }
}
