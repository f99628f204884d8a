// SPDX-License-Identifier: GPL-2.0-or-later
// The lift reader: stops and rectangles, the stop under the Influencer, and refused values.
#include "world/lifts.h"

#include <gtest/gtest.h>

#include "world/influencer.h"
#include "world_test_support.h"

using namespace world_test;

namespace {

// Each test reads a lift file into the shared curShip, then checks its tables or queries them
// through GetCurrentLift. CurLevel points at the fixture's own deck, so setting deck.number is
// enough to change decks. Read takes text and goes through a temporary file because the reader
// wants a path.
struct LiftsTest : ::testing::Test {
  Level deck = {};
  void SetUp() override { CurLevel = &deck; }
  void TearDown() override { CurLevel = nullptr; }
  static std::string Base() { return ReadFixture("world/test.lifts"); }
  static int Read(const std::string &text) { return ReadLiftFile(WriteTemp("test.lifts", text).c_str()); }
};

TEST_F(LiftsTest, ReadsStopsAndRectangles) {
  ASSERT_EQ(Read(Base()), 0);

  EXPECT_EQ(curShip.lift_row_count, 1);
  EXPECT_EQ(curShip.lift_row_rects[0].x, 100);
  EXPECT_EQ(curShip.lift_row_rects[0].h, 80);
  EXPECT_EQ(curShip.deck_rect_counts[0], 1);
  EXPECT_EQ(curShip.deck_rect_counts[1], 2);
  EXPECT_EQ(curShip.deck_rect_counts[2], 0);
  EXPECT_EQ(curShip.deck_rects[1][1].x, 160);
  EXPECT_EQ(curShip.deck_rects[1][1].w, 20);

  EXPECT_EQ(curShip.lift_count, 2);  // the last label read
  const Lift &bottom = curShip.lifts[0], &top = curShip.lifts[1];
  EXPECT_EQ(bottom.deck, 0);
  EXPECT_EQ(bottom.x, 2);
  EXPECT_EQ(bottom.y, 2);
  // Both links are indices into curShip.lifts: up 1 leads to top and its down 0 leads back, while
  // -1 marks an end of the shaft.
  EXPECT_EQ(bottom.up, 1);
  EXPECT_EQ(bottom.down, -1);
  EXPECT_EQ(top.deck, 1);
  EXPECT_EQ(top.up, -1);
  EXPECT_EQ(top.down, 0);
  // Since lift_count is the last label and not a total, the entry at index lift_count is a real
  // stop too.
  EXPECT_EQ(curShip.lifts[2].x, 99);
}

TEST_F(LiftsTest, CurrentLiftRoundsThePositionToItsTile) {
  ASSERT_EQ(Read(Base()), 0);
  // Stop 0 lies at (2, 2) on deck 0: x 2.6 rounds to 3 and misses it. Tile (1, 1) is a stop on
  // deck 1 only, so the deck must match as well.
  struct {
    int deck;
    float x, y;
    int lift;
  } cases[] = {
      {0, 2.4f, 1.6f, 0}, {0, 2.6f, 1.6f, -1}, {0, 2, 2.5f, 0},  // 2.5 rounds to the even 2
      {1, 1, 1, 1},       {0, 1, 1, -1},       {0, 99, 4, 2},
  };
  for (const auto &c : cases) {
    deck.number = c.deck;
    Me.pos = {c.x, c.y};
    EXPECT_EQ(GetCurrentLift(), c.lift) << c.deck << ": " << c.x << ", " << c.y;
  }
}

TEST_F(LiftsTest, ValuesOutsideTheTablesAreRefused) {
  // The report is a regular expression, hence the escaped parentheses and asterisks. An empty
  // replacement removes a label instead of changing a number.
  struct {
    const char *from, *to;
    const char *report;
  } cases[] = {
      {"Elevator Number=0", "Elevator Number=15", "the elevator number 15"},
      {"DeckNr=1 RectNumber=1", "DeckNr=29 RectNumber=1", "DeckNr=\\) 29"},
      {"DeckNr=1 RectNumber=1", "DeckNr=1 RectNumber=20", "RectNumber=\\) 20"},
      {"DeckW=20", "DeckW=-20", "DeckW= -20"},
      {"ElRowX=100", "ElRowX=40000", "ElRowX= 40000"},
      {"Label=2", "Label=50", "the lift label 50"},
      {"Deck=0 PosX=99", "Deck=29 PosX=99", "Deck=\\) 29"},
      {"LiftRow=0\n\nLabel=2", "LiftRow=15\n\nLabel=2", "LiftRow=\\) 15"},
      {"LevelUp=1", "LevelUp=3", "LevelUp=\\) 3"},
      {"LevelDown=0", "LevelDown=-2", "LevelDown=\\) -2"},
      {"*** Beginning of Lift Data ***", "", "\nERROR!  START OF LIFT DATA STRING NOT FOUND!  Terminating..."},
      {"*** End of deck rectangle section ***", "", "located was: \\*\\*\\* End of deck rectangle section"},
      {"PosY=4", "", "located was: PosY="},
  };
  for (const auto &c : cases) {
    std::string text = Base();
    ReplaceOnce(text, c.from, c.to);
    // The read runs in a child process, so its exit does not stop the remaining cases.
    EXPECT_EXIT(Read(text), ::testing::ExitedWithCode(255), c.report) << c.from << " -> " << c.to;
    // A number out of its range is refused naming the file.
    if (c.to[0] != '\0') {
      EXPECT_EXIT(Read(text), ::testing::ExitedWithCode(255), "test.lifts gives ") << c.to;
    }
  }
  std::string many_rects = Base();
  // The fixture has no rectangle for deck 2, so 21 lines are one too many, though all share
  // RectNumber 0.
  ReplaceOnce(
      many_rects, "*** End of deck rectangle section ***",
      Repeat("DeckNr=2 RectNumber=0 DeckX=0 DeckY=0 DeckW=1 DeckH=1\n", 21) + "*** End of deck rectangle section ***");
  EXPECT_EXIT(Read(many_rects), ::testing::ExitedWithCode(255), "test.lifts holds more than 20 rectangles for deck 2");
  std::string many_rows = Base();
  // The fixture already holds one row, so 15 more make 16.
  ReplaceOnce(
      many_rows, "*** End of elevator rectangles ***",
      Repeat("Elevator Number=1 ElRowX=0 ElRowY=0 ElRowW=1 ElRowH=1\n", 15) + "*** End of elevator rectangles ***");
  EXPECT_EXIT(Read(many_rows), ::testing::ExitedWithCode(255), "test.lifts holds more than 15 elevator rectangles");
}

}  // namespace
