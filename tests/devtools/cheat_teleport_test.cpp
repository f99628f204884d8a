// SPDX-License-Identifier: GPL-2.0-or-later
// The cheat menu's teleport as the tester lives it: to another deck its
// droids stand on their waypoints anew and no shot is left from the old deck;
// on the same deck only the Influencer moves. Either way the lift's leaving
// sound plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/cheat_menu.h"
#include "play/bullets_blasts.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "support/action_fixture.h"
#include "support/pixel_surfaces.h"
#include "support/scripted_screen.h"
#include "support/sound_recorder.h"
#include "support/temp_tree.h"

using namespace action_test;
using namespace ui_test;

namespace {

struct CheatTeleportTest : ActionTest {
  TempTree data_tree;  // the game's sound, found from the working folder
  void SetUp() override {
    ActionTest::SetUp();
    ASSERT_TRUE(data_tree.EnterGameData());
    OpenScriptedScreen();
  }
  void TearDown() override {
    CloseGameSound();
    CloseScriptedScreen();
    ActionTest::TearDown();
  }
};

TEST_F(CheatTeleportTest, AnotherDeckPlacesItsDroidsAnewAndLeavesNoShot) {
  struct Case {
    const char *entry;
    int other_deck;
  } cases[] = {{"4x3x1", 1}, {"0x7x3", 0}};
  Level *first = Deck({"..........", "..........", "..........", ".........."}, 0);
  Level *second = Deck({".....", "....."}, 4);
  AddWaypoint(1, 0);
  AddWaypoint(4, 1);
  int walker = AddDroid(1, 0, 0, 4);
  int here = AddDroid(2, 5.5f, 2.5f, 0);
  ASSERT_TRUE(OpenGameSound());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entry);
    CurLevel = first;
    PlaceInfluencer(2, 1);
    AllEnemys[walker].pos = {2.5f, 0.5f};  // left between its waypoints when the Influencer went away
    // A shot in flight, with the pictures of its first drawing.
    Bullet &shot = AllBullets[3];
    shot.type = BULLET_SLOW;
    shot.pos = {6, 2};
    shot.pictures[0] = MakeSurface(32, 4, 4);
    shot.pictures_made = 1;

    SoundRecorder sound;
    std::vector<Step> steps = {Keys({'t'})};
    std::vector<Step> typed = TypeOnWheel(c.entry);
    steps.insert(steps.end(), typed.begin(), typed.end());
    steps.push_back(Keys({'q'}));
    Script(steps);
    RunCheatMenu();
    EXPECT_FALSE(ScriptOverran());

    EXPECT_EQ(sound.Samples(SOUND_ENTRY_LEAVE_LIFT), 1) << "the lift's leaving sound";
    const Enemy &w = AllEnemys[walker];
    if (c.other_deck) {
      EXPECT_EQ(CurLevel, second);
      EXPECT_TRUE((w.pos.x == 1 && w.pos.y == 0) || (w.pos.x == 4 && w.pos.y == 1))
          << "on a waypoint, not at " << w.pos.x << ", " << w.pos.y;
      EXPECT_EQ(shot.type, STATUS_OUT);
      EXPECT_EQ(shot.pictures_made, 0);
      EXPECT_EQ(shot.pictures[0], nullptr) << "its pictures released";
    } else {
      EXPECT_EQ(CurLevel, first);
      EXPECT_EQ(Me.pos.x, 7);
      EXPECT_EQ(Me.pos.y, 3);
      EXPECT_EQ(w.pos.x, 2.5f) << "the other deck is left as it was";
      EXPECT_EQ(AllEnemys[here].pos.x, 5.5f) << "the droids of this deck stay where they are";
      EXPECT_EQ(shot.type, BULLET_SLOW) << "the shot flies on";
    }
    DeleteAllBullets();
  }
}

}  // namespace
