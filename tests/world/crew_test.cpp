// SPDX-License-Identifier: GPL-2.0-or-later
// The crew reader: the droid table it fills, the counts drawn, and data errors.
#include "world/crew.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "world/enemies.h"
#include "world_test_support.h"
#include "core/random.h"

using namespace world_test;

namespace {

// Writes one level's section as crew file text, with a line for each entry of types in the order
// given. Nothing is checked here, so a test can ask for impossible bounds such as 3 to 2, or leave
// types empty to get no allowed-type line.
std::string Section(int deck, int minimum, int maximum, const std::vector<std::string> &types) {
  std::string text = "** Beginning of new Level **\nLevel=" + std::to_string(deck) +
                     "\nMaximum number of Random Droids=" + std::to_string(maximum) +
                     "\nMinimum number of Random Droids=" + std::to_string(minimum) + "\n";
  for (const std::string &t : types) text += "Allowed Type of Random Droid for this level: " + t + "\n";
  return text + "** End of this levels droid data **\n";
}

std::string Crew(const std::string &sections) { return sections + "*** End of Droid Data ***\n"; }

// The tests share the global droid table, which every successful read refills from the start, so
// none depends on droids left by another. The ruleset is loaded once because reading does not
// change it, while the random seed is set again before each test to make its draws repeatable.
struct CrewTest : ::testing::Test {
  static void SetUpTestSuite() { LoadTestRuleset(); }
  static void TearDownTestSuite() { ReleaseRulesetTables(); }
  void SetUp() override { SeedRandom(7); }
  // Returns 0 for good data. Bad data ends the process instead of returning, so such text may only
  // be read inside a death test.
  static int Read(const std::string &text) { return ReadCrewFile(WriteTemp("test.crew", text).c_str()); }
  // Looks only at the first DroidCount slots. A type of -1 counts every droid on the deck.
  static int CountOn(int deck, int type = -1) {
    int n = 0;
    for (int i = 0; i < DroidCount; i++)
      if (AllEnemys[i].deck == deck && (type == -1 || AllEnemys[i].type == type)) n++;
    return n;
  }
};

TEST_F(CrewTest, FillsTheTableFromSlotZeroOnwards) {
  ASSERT_EQ(ReadCrewFile(FixturePath("world/test.crew").c_str()), 0);

  int on_deck0 = CountOn(0);
  EXPECT_GE(on_deck0, 2);
  EXPECT_LE(on_deck0, 4);
  EXPECT_EQ(DroidCount, on_deck0 + 1);
  // "2345" names type "234" by its first three characters.
  EXPECT_EQ(CountOn(0, 1) + CountOn(0, 5), on_deck0);
  // Sections fill the table in file order, so the single droid of deck 1 comes after all those of
  // deck 0.
  const Enemy &last = AllEnemys[DroidCount - 1];
  EXPECT_EQ(last.deck, 1);
  EXPECT_EQ(last.type, 23);
  for (int i = 0; i < DroidCount; i++) {
    EXPECT_EQ(AllEnemys[i].status, STATUS_MOBILE);
    EXPECT_FLOAT_EQ(AllEnemys[i].energy, Druidmap[AllEnemys[i].type].max_energy);
  }
  // The slot just past the last droid must be marked unused, with no type.
  EXPECT_EQ(AllEnemys[DroidCount].status, STATUS_OUT);
  EXPECT_EQ(AllEnemys[DroidCount].type, -1);
}

TEST_F(CrewTest, DrawnCounts) {
  for (int round = 0; round < 20; round++) {
    // Equal bounds fix each count, leaving nothing to chance. A section may list no types as long
    // as its maximum is 0.
    ASSERT_EQ(Read(Crew(Section(0, 2, 2, {"108"}) + Section(3, 0, 0, {}) + Section(0, 1, 1, {"127"}))), 0);
    EXPECT_EQ(CountOn(0, 1), 2);
    EXPECT_EQ(CountOn(0, 2), 1);  // two sections of the same deck add up
    EXPECT_EQ(CountOn(3), 0);
    // 2 + 0 + 1 droids; a read that appended to the old table would give 6 in the second round.
    EXPECT_EQ(DroidCount, 3);
  }
}

TEST_F(CrewTest, ATypeListedTwiceIsDrawnTwiceAsOften) {
  int twice = 0, once = 0;
  for (int round = 0; round < 5; round++) {
    ASSERT_EQ(Read(Crew(Section(2, 300, 300, {"108", "127", "108"}))), 0);
    twice += CountOn(2, 1);
    once += CountOn(2, 2);
  }
  EXPECT_EQ(twice + once, 1500);
  // Two of the three type lines are "108", so about 1000 against 500 of the 1500 droids are
  // expected. The tolerance accepts ratios from 1.7 to 2.3.
  EXPECT_NEAR((double)twice / once, 2.0, 0.3);
}

// Runs the statement with standard output joined to standard error, where a death test looks.
#define EXPECT_FATAL_TO_STDOUT(statement, regex) \
  EXPECT_EXIT(                                   \
      {                                          \
        dup2(2, 1);                              \
        statement;                               \
      },                                         \
      ::testing::ExitedWithCode(255), regex)

TEST_F(CrewTest, DataErrorsEndTheProgram) {
  // The limit holds across sections: 200 + 101 is one more than the 300 droids that fit in the
  // test above.
  EXPECT_FATAL_TO_STDOUT(Read(Crew(Section(0, 200, 200, {"108"}) + Section(1, 101, 101, {"127"}))),
                         "\n\n No more free position to fill random droids into in GetCrew...Terminating....");
  EXPECT_FATAL_TO_STDOUT(Read("** Beginning of new Level **\nLevel=0\n*** End of Droid Data ***"),
                         "\nGetCrew:  Unterminated droid section encountered!!\n\nTerminating....");
  struct {
    std::string crew;
    const char *report;
  } cases[] = {
      {Crew(Section(4, 1, 1, {"999"})), "ERROR: unknown droid type: 999 found in data file for level 4\n"},
      {Crew(Section(4, 1, 1, {"10"})), "ERROR: unknown droid type: 10\n"},
      // The reader's own refusals name the file.
      {Crew(Section(0, 3, 2, {"108"})), "test.crew.*at least 3 and at most 2 droids"},
      {Crew(Section(0, -1, 2, {"108"})), "test.crew.*at least -1 and at most 2 droids"},
      {Crew(Section(0, 0, 1, {})), "test.crew.*asks for up to 1 droids, but lists no\nallowed droid type"},
      {Crew(Section(29, 0, 0, {})), "test.crew has a section for level 29"},
      {Crew(Section(0, 0, 0, std::vector<std::string>(1001, "108"))),
       "test.crew.*lists more than 1000 allowed droid types"},
      {Crew("** Beginning of new Level **\nLevel=0\nMinimum number of Random Droids=1\n"
            "** End of this levels droid data **\n"),
       "couldn't be located was: Maximum number of Random Droids="},
  };
  // Each case exits in a child process, so the parent's table stays as it was. These reports are
  // matched on standard error directly, without joining standard output to it.
  for (const auto &c : cases) EXPECT_EXIT(Read(c.crew), ::testing::ExitedWithCode(255), c.report) << c.crew;
  // A thousand type lines are fine.
  EXPECT_EQ(Read(Crew(Section(0, 1, 1, std::vector<std::string>(1000, "108")))), 0);
  // The length of the type list widens the choice, not the number of droids.
  EXPECT_EQ(DroidCount, 1);
}

// A section's count is drawn from its minimum to its maximum, both included.
TEST_F(CrewTest, DrawnCountReachesBothEnds) {
  bool seen[4] = {};
  // The seed is not reset between rounds, so the draws vary. With three equally likely counts, the
  // chance of missing a given one 60 times is (2/3)^60, practically nil.
  for (int round = 0; round < 60; round++) {
    ASSERT_EQ(Read(Crew(Section(0, 1, 3, {"108"}))), 0);
    // These two bounds also keep the index into seen within its four elements.
    ASSERT_GE(DroidCount, 1);
    ASSERT_LE(DroidCount, 3);
    seen[DroidCount] = true;
  }
  EXPECT_TRUE(seen[1]);
  EXPECT_TRUE(seen[2]);
  EXPECT_TRUE(seen[3]) << "the maximum is never drawn";
}

}  // namespace
