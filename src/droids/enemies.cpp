/*
 * Holds the droid table and its count, and resets every slot to out of play, on deck -1 with
 * negative energy.
 */
#include "droids/enemies.h"

Enemy AllEnemys[ENEMY_SLOTS];
int DroidCount = 0;

void ResetEnemyTable(void) {
  for (int i = 0; i < ENEMY_SLOTS; i++) {
    Enemy *e = &AllEnemys[i];
    e->deck = -1;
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
