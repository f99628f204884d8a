// SPDX-License-Identifier: GPL-2.0-or-later
// Questions about the current deck (tile, passability, sight) and the
// per-frame life of its doors, refresh points and alert lights.
#ifndef CORVANE_WORLD_MAP_QUERIES_H
#define CORVANE_WORLD_MAP_QUERIES_H

#include <cstdint>

#include "core/types.h"
#include "world/ship.h"

enum { PASSABLE = 0, BLOCKED = 1 };

// Seconds since the last door step; the frame counters add the frame time,
// the mission start and every door step reset it.
extern float DoorTimer;
// Grows by 10 per second for the whole run; its rounded value modulo 4 is the refresh phase.
extern float RefreshPhaseCounter;
// Clock reading (ms) of the last alert sound.
extern uint32_t LastAlertSoundTime;

// Code of the tile containing (x, y) of level; TILE_VOID outside the grid.
int TileAt(const Level *level, float x, float y);
// Whether the point (x, y) of CurLevel is free for a sight test (sight non-zero) or a body test.
int CheckPassable(float x, float y, int sight);
// Whether a droid body centred at (x, y) fits: eight points on its square of half-side DroidBodyRadius.
int CheckDroidPassable(float x, float y);
// 1 when objpos can be seen from the Influencer, sampled four times per tile.
int IsVisible(Finepoint objpos);

// Once per frame each, in this order (the blasts step between the last two).
void OperateDoors(void);
void AnimateRefresh(void);
void UpdateAlertTiles(void);

#endif
