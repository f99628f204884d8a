// SPDX-License-Identifier: GPL-2.0-or-later
// What loading and playing a mission leaves in the game's records: the
// ruleset's tables, the ship's decks, the droids, bullets and blasts.
#ifndef CORVANE_TESTS_SUPPORT_LOADED_MISSION_H
#define CORVANE_TESTS_SUPPORT_LOADED_MISSION_H

#include "data/ruleset.h"
#include "play/bullets_blasts.h"
#include "world/enemies.h"
#include "world/ship.h"

// Releases them all, so the next test starts as at program start; the
// pictures of the bullets go first (CloseTestScreen), where any were loaded.
inline void ReleaseLoadedMission(void) {
  DeleteAllBullets();
  ClearAllBlasts();
  ResetEnemyTable();
  DroidCount = 0;
  FreeShipLevels();
  CurLevel = nullptr;
  ReleaseRulesetTables();
}

#endif
