// SPDX-License-Identifier: GPL-2.0-or-later
// The ship screens' tests: the action fixture's small world with three decks
// joined by lifts, a dummy display to draw on, and a scripted player.
#ifndef CORVANE_TESTS_SHIPSYSTEMS_SHIP_SCREEN_FIXTURE_H
#define CORVANE_TESTS_SHIPSYSTEMS_SHIP_SCREEN_FIXTURE_H

#include <string>

#include "../support/action_fixture.h"
#include "../support/scripted_player.h"
#include "../support/temp_tree.h"
#include "world/ship.h"

namespace ship_screen_test {

// Decks 0, 1 and 2 (in that order in the ship); deck d's lift of the main shaft
// is listed in LiftStops. Stops: 0 (deck 0) - 1 (deck 1) - 2 (deck 2) on shaft 0;
// 3 (deck 0) with 4 above it on deck 1 out of order, on shaft 1.
struct LiftStop {
  int x, y;
};
extern const LiftStop MainShaft[3];
extern const LiftStop SideStop;

struct ShipScreenTest : action_test::ActionTest {
  TempTree data_tree;  // the game's fonts and samples
  Level *decks[3] = {};
  int saved_debug = 0;

  void SetUp() override;
  void TearDown() override;
  // Sound on the dummy audio driver with the game's samples; a SoundRecorder
  // hears what plays, and PlaySample logs each sample at debug level 2 too.
  void OpenSound();
  // Makes deck d current with the Influencer on the point.
  void StandOn(int d, float x, float y);
};

// Texts of a run of a screen: what it wrote to standard output and standard error.
struct Captured {
  std::string out;
  std::string err;
};
void StartCapture(void);
Captured EndCapture(void);

}  // namespace ship_screen_test

#endif
