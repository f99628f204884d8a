// SPDX-License-Identifier: GPL-2.0-or-later
// The droid table: every droid of the ship but the Influencer, one slot each,
// and the questions every floor asks of it.
#ifndef CORVANE_WORLD_ENEMIES_H
#define CORVANE_WORLD_ENEMIES_H

#include "core/types.h"
#include "data/ruleset.h"

enum { ENEMY_SLOTS = 300 };

// One droid slot. status is STATUS_MOBILE while alive, STATUS_TERMINATED once
// destroyed, STATUS_OUT when free or removed from play.
struct Enemy {
  int type;  // index into Druidmap; -1 in a cleared slot
  int deck;  // number of its deck; -1 in a cleared slot
  Finepoint pos;
  Finepoint speed;
  float energy;
  float phase;  // animation picture, 0 to below 8
  int target_waypoint;
  int previous_waypoint;
  int status;
  float wait_time;
  float reload_wait;
  float text_time;   // seconds its remark has been shown
  const char *text;  // its remark; not owned
};

extern Enemy AllEnemys[ENEMY_SLOTS];
// Slots 0 to DroidCount - 1 hold the droids of the mission.
extern int DroidCount;

// Clears all slots (free, no type, no deck); position and speed are kept.
void ResetEnemyTable(void);

// The droid table slots in use: DroidCount, kept within the table.
int EnemySlotsInUse(void);
// A slot whose droid is still in play: neither destroyed nor free.
inline int IsLiveStatus(int status) { return status != STATUS_TERMINATED && status != STATUS_OUT; }
// The ruleset entry of a droid type; a type outside the table reads the nearest
// entry at its end, so no data value can index past Druidmap.
const DruidSpec &DroidSpecOf(int type);
// 1 when no live droid is left on the current deck (or it is marked cleared).
int IsDeckCleared(void);

#endif
