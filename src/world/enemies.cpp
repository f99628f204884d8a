// SPDX-License-Identifier: GPL-2.0-or-later
// The droid table and the questions asked of it: slots in use, a type's record, a cleared deck.
#include "world/enemies.h"

#include "world/ship.h"

// Keeps the droids in a fixed table and looks up their type records; the cleared-deck test scans
// just the slots that DroidCount covers.
Enemy AllEnemys[ENEMY_SLOTS];
int DroidCount = 0;

void ResetEnemyTable(void) {
  for (int i = 0; i < ENEMY_SLOTS; i++) {
    Enemy *e = &AllEnemys[i];
    e->deck = -1;
    // The crew reader fills slots with this status and counts those whose type is no longer -1.
    e->status = STATUS_OUT;
    e->energy = -1.0f;
    e->text_time = 0;
    e->type = -1;
    e->phase = 0;
    e->previous_waypoint = 0;
    e->target_waypoint = 0;
    e->wait_time = 0;
    e->reload_wait = 0;
    e->text = "";
  }
  DroidCount = 0;
}

int EnemySlotsInUse(void) {
  if (DroidCount < 0) return 0;
  return DroidCount > ENEMY_SLOTS ? ENEMY_SLOTS : DroidCount;
}

const DruidSpec &DroidSpecOf(int type) {
  static const DruidSpec no_type = {};
  // The empty record is static, so the returned reference stays valid after the call.
  if (Druidmap == nullptr || DroidTypeCount <= 0) return no_type;
  if (type < 0) type = 0;
  if (type >= DroidTypeCount) type = DroidTypeCount - 1;
  return Druidmap[type];
}

int IsDeckCleared(void) {
  // CurLevel must be set; a deck marked empty skips the scan.
  if (CurLevel->empty) return 1;
  int count = EnemySlotsInUse();
  for (int i = 0; i < count; i++)
    if (AllEnemys[i].deck == CurLevel->number && IsLiveStatus(AllEnemys[i].status)) return 0;
  return 1;
}
