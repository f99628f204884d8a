// SPDX-License-Identifier: GPL-2.0-or-later
// The ship screens' fixture: three decks joined by lifts, a display to draw on, a scripted player.
#include "ship_screen_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "world/influencer.h"
#include "core/layout.h"
#include "render/video.h"
#include "sound/sound.h"
#include "support/sound_recorder.h"
#include "support/test_screen.h"

namespace ship_screen_test {

// One stop for each deck as x and y, at a different place on each, so a test can tell from the
// position alone that the Influencer was moved.
const LiftStop MainShaft[3] = {{2, 1}, {5, 3}, {1, 2}};
const LiftStop SideStop = {6, 1};

// Gives the deck a writable heap copy of its own; text must not be null.
static char *Copy(const char *text) {
  char *copy = (char *)malloc(strlen(text) + 1);
  strcpy(copy, text);
  return copy;
}

void ShipScreenTest::SetUp() {
  ActionTest::SetUp();
  ASSERT_TRUE(data_tree.EnterGameData());
  ASSERT_TRUE(UseTestDisplay(640, 480, 32)) << SDL_GetError();
  UserRect = UserRectClassic;
  saved_debug = debug_level;
  // Tests are silent unless they call OpenSound().
  sound_on = 0;

  static const char *const names[3] = {"Hold", "Galley", "Bridge"};
  static const char *const comments[3] = {"Cargo below.", "Smells of soup.", "Command deck."};
  for (int d = 0; d < 3; d++) {
    decks[d] = Deck({"........", "........", "........", "........"}, d);
    decks[d]->name = Copy(names[d]);
    decks[d]->music = Copy("BYCOLOR");
    decks[d]->enter_comment = Copy(comments[d]);
    // The colours differ between the decks, so with the music set by colour each deck has its own
    // song.
    decks[d]->color = d;
    decks[d]->map[MainShaft[d].y][MainShaft[d].x] = TILE_LIFT;
  }
  decks[0]->map[SideStop.y][SideStop.x] = TILE_LIFT;
  snprintf(curShip.area_name, sizeof curShip.area_name, "%s", "Test Ship");

  memset(curShip.lifts, 0, sizeof curShip.lifts);
  // The fields are deck, x, y, the entry above, the entry below and the shaft. The entries are
  // indexes into this table and -1 ends the shaft: 0 leads up to 1 and then 2. Entry 4 has x 99,
  // outside the 8 tiles of a deck, and so is out of order.
  const Lift stops[5] = {
      {0, MainShaft[0].x, MainShaft[0].y, 1, -1, 0},
      {1, MainShaft[1].x, MainShaft[1].y, 2, 0, 0},
      {2, MainShaft[2].x, MainShaft[2].y, -1, 1, 0},
      {0, SideStop.x, SideStop.y, 4, -1, 1},
      {1, 99, 5, -1, 3, 1},
  };
  for (int i = 0; i < 5; i++) curShip.lifts[i] = stops[i];
  curShip.lift_count = 4;
  curShip.lift_row_count = 2;
  curShip.lift_row_rects[0] = {100, 20, 12, 80};
  curShip.lift_row_rects[1] = {140, 20, 12, 80};
  for (int d = 0; d < SHIP_MAX_LEVELS; d++) curShip.deck_rect_counts[d] = 0;
  for (int d = 0; d < 3; d++) {
    // The decks are stacked upwards at y 90, 60 and 30.
    curShip.deck_rects[d][0] = {(Sint16)20, (Sint16)(90 - 30 * d), 200, 28};
    curShip.deck_rect_counts[d] = 1;
  }
  StandOn(0, MainShaft[0].x, MainShaft[0].y);
  scripted::Start(20);
}

void ShipScreenTest::TearDown() {
  // The script is stopped first, before the sound, the screen and the base fixture it may act on
  // are taken down.
  scripted::Stop();
  ResetSound();
  sound_on = 1;
  debug_level = saved_debug;
  CloseTestScreen();
  ActionTest::TearDown();
}

void ShipScreenTest::OpenSound() {
  // A failure here returns from this helper alone; the calling test is marked failed but runs on.
  ASSERT_TRUE(OpenGameSound()) << "the game's samples are looked up under the working folder's parent";
}

void ShipScreenTest::StandOn(int d, float x, float y) {
  CurLevel = decks[d];
  PlaceInfluencer(x, y);
}

void StartCapture(void) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
}

// Must follow StartCapture(), as fetching the texts also ends the capture of both streams.
Captured EndCapture(void) {
  Captured c;
  c.out = testing::internal::GetCapturedStdout();
  c.err = testing::internal::GetCapturedStderr();
  return c;
}

}  // namespace ship_screen_test
