// SPDX-License-Identifier: GPL-2.0-or-later
// The outcomes of a takeover for the Influencer's body and energy.
#include "takeover/takeover.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/game_state.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "support/action_fixture.h"
#include "takeover/board.h"

namespace {

using action_test::ActionTest;
using action_test::TestDroidTypes;

// Sets the leading colour by hand and settles the takeover at once, so that outcomes are checked
// without playing the board. The fixture lays out a small deck, fills in the droid types and makes
// 0 the player's colour; a test adds droids, sets Me and calls Settle for the message and the end
// flag. Me, SavedEnergy, Score and DeathCount carry over from one Settle to the next, so the steps
// inside a test depend on their order.
struct TakeoverOutcomeTest : ActionTest {
  void SetUp() override {
    ActionTest::SetUp();
    Deck({"......", "......"});
    SavedEnergy = 0;
    OwnColor = 0;
    RivalColor = 1;
    TestDroidTypes[0].max_energy = 100.0f;
    TestDroidTypes[7].max_energy = 120.0f;
    TestDroidTypes[7].score = 250;
    TestDroidTypes[4].max_energy = 60.0f;
  }
  std::string Settle(int droid, int leader, int *over = nullptr) {
    LeadingColor = leader;
    const char *message = nullptr;
    int done = SettleTakeover(droid, &message);
    if (over != nullptr) *over = done;
    return message != nullptr ? message : "(none)";
  }
};

TEST_F(TakeoverOutcomeTest, WinningTakesTheBodyAndSavesThePlainEnergyOnce) {
  int d = AddDroid(7, 2, 1);
  AllEnemys[d].energy = 45.0f;
  Me.energy = 80.7f;
  Me.health = 110.0f;
  int over = 0;
  EXPECT_EQ(Settle(d, OwnColor, &over), "Complete");
  EXPECT_EQ(over, 1);
  // 80.7 is cut to 80, not rounded to 81, while the live energy keeps its fraction: 80.7 + 45 =
  // 125.7.
  EXPECT_EQ(SavedEnergy, 80);
  EXPECT_FLOAT_EQ(Me.energy, 125.7f);
  EXPECT_FLOAT_EQ(Me.health, 100.0f + 120.0f);
  EXPECT_EQ(Me.type, 7);
  EXPECT_FLOAT_EQ(Score, 250.0f);
  // 49 is 7 * 7 for type 7; the type 4 body below adds 4 * 4 = 16 to it.
  EXPECT_FLOAT_EQ(DeathCount, 49.0f);
  EXPECT_EQ(AllEnemys[d].status, STATUS_OUT);

  // again from the borrowed body: cut to the plain maximum first, the saved energy stays
  int e = AddDroid(4, 3, 1);
  AllEnemys[e].energy = 30.0f;
  EXPECT_EQ(Settle(e, OwnColor), "Complete");
  EXPECT_EQ(SavedEnergy, 80);
  // The 125.7 from the first body is cut to type 0's 100 before the droid's 30 is added; without
  // the cut it would be 155.7. Health drops from 220 to 100 likewise.
  EXPECT_FLOAT_EQ(Me.energy, 100.0f + 30.0f);
  EXPECT_FLOAT_EQ(Me.health, 100.0f + 60.0f);
  EXPECT_EQ(Me.type, 4);
  EXPECT_FLOAT_EQ(DeathCount, 49.0f + 16.0f);
}

TEST_F(TakeoverOutcomeTest, LosingGivesBackThePlainBodyOrBurnsItOut) {
  SavedEnergy = 80;
  int d = AddDroid(7, 2, 1);
  int e = AddDroid(4, 3, 1);  // keeps the deck from being cleared
  Me.type = 5;
  Me.energy = 70.0f;
  Me.health = 130.0f;
  int over = 0;
  // The colours are swapped, so leader 0 is now the rival; a comparison with a fixed colour would
  // take this for a win.
  OwnColor = 1;
  RivalColor = 0;
  EXPECT_EQ(Settle(d, 0, &over), "Rejected");
  EXPECT_EQ(over, 1);
  EXPECT_EQ(Me.type, 0);
  EXPECT_FLOAT_EQ(Me.energy, 80.0f);
  EXPECT_FLOAT_EQ(Me.health, 130.0f);
  EXPECT_FLOAT_EQ(AllEnemys[d].energy, -1.0f) << "the defender burns out as well";
  EXPECT_EQ(AllEnemys[d].status, STATUS_MOBILE) << "it is destroyed in its own next step";
  EXPECT_FLOAT_EQ(Score, 0.0f);
  PlaceInfluencer(5, 0);
  Frames(1, 20);
  EXPECT_EQ(AllEnemys[d].status, STATUS_TERMINATED);
  EXPECT_FLOAT_EQ(Score, 250.0f) << "its score counts when it is destroyed";
  EXPECT_EQ(Me.status, STATUS_MOBILE);

  // Me.type is 0 by now: with no borrowed body left to lose, the same defeat ends in a burnout.
  EXPECT_EQ(Settle(e, 0), "Burnt Out");
  EXPECT_EQ(Me.type, 0);
  EXPECT_FLOAT_EQ(Me.energy, 0.0f);
  EXPECT_FLOAT_EQ(AllEnemys[e].energy, -1.0f);
  Frames(1, 20);
  EXPECT_EQ(Me.status, STATUS_TERMINATED) << "the defeat starts in the next movement step";
  EXPECT_EQ(GameOver, 1);
}

TEST_F(TakeoverOutcomeTest, DeadlockChangesNothingAndTheCheatWinsEverything) {
  int d = AddDroid(7, 2, 1);
  Me.energy = 50.0f;
  int over = 1;
  EXPECT_EQ(Settle(d, TIE_COLOR, &over), "Deadlock");
  EXPECT_EQ(over, 0);
  EXPECT_EQ(Me.type, 0);
  EXPECT_FLOAT_EQ(Me.energy, 50.0f);
  EXPECT_EQ(AllEnemys[d].status, STATUS_MOBILE);

  InvincibleMode = 1;
  struct Case {
    // Leader 0 is the player's own colour: a real win keeps its "Complete" even with the cheat on.
    int leader;
    const char *message;
  } cases[] = {{TIE_COLOR, "You cheat"}, {1, "You cheat"}, {0, "Complete"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.leader);
    int slot = AddDroid(4, 3, 1);
    EXPECT_EQ(Settle(slot, c.leader, &over), c.message);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(Me.type, 4);
    EXPECT_EQ(AllEnemys[slot].status, STATUS_OUT);
  }
}

TEST_F(TakeoverOutcomeTest, ClassDigitIsTheFirstCharacterOfTheName) {
  struct Case {
    // Only a digit in first place counts: "5" gives 5, but " 7" gives 0, as the blank is not
    // skipped.
    const char *name;
    int digit;
  } cases[] = {{"001", 0}, {"999", 9}, {"5", 5}, {"X42", 0}, {"", 0}, {" 7", 0}};
  for (const Case &c : cases) {
    snprintf(TestDroidTypes[3].name, sizeof TestDroidTypes[3].name, "%s", c.name);
    EXPECT_EQ(DroidClassDigit(3), c.digit) << '"' << c.name << '"';
  }
  EXPECT_EQ(DroidClassDigit(-1), 0);
  EXPECT_EQ(DroidClassDigit(action_test::TYPE_COUNT), 0);
}

}  // namespace
