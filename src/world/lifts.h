// SPDX-License-Identifier: GPL-2.0-or-later
// The lift file (stops, shaft and deck rectangles of the ship side view) and
// the stop the Influencer stands on.
#ifndef CORVANE_WORLD_LIFTS_H
#define CORVANE_WORLD_LIFTS_H

#include "world/ship.h"

// Reads the lift file from "map/" into curShip; always 0 (data errors end the
// program). The ship comes first: a stop on a deck it lacks is a data error.
int GetLiftConnections(const char *filename);
// The lift data from a path that has already been looked up, whatever the ship.
int ReadLiftFile(const char *path);
// The column and row of the Influencer's tile (nearest, ties to even); false
// for a position no tile can have.
bool InfluencerTile(int *gx, int *gy);
// Label of the stop under the Influencer on CurLevel, or -1.
int GetCurrentLift(void);

#endif
