// SPDX-License-Identifier: GPL-2.0-or-later
// The mission file and a mission's start: what it loads, its start points, and its refusals.
#include "play/mission.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/game_state.h"
#include "core/random.h"
#include "core/types.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "support/loaded_mission.h"
#include "support/temp_tree.h"
#include "support/test_support.h"
#include "world/ship.h"

namespace {

// Each test puts a mission file into a temporary map folder, starts it with LoadMission or
// InitNewMission, and checks the globals this fills, such as curShip, CurLevel and Me. Variants
// are made by taking the fixture's text, swapping one piece with Replace and writing the result
// under another name, so the fixture itself stays as it is. Refusals end the whole process, so
// they run inside EXPECT_EXIT, whose child process takes the exit while the test goes on. As the
// state is global, the fixture sets it up before each test and releases the loaded mission after
// it.
const std::string FIXTURE_MAP = CORVANE_FIXTURES "/mission/map";

std::string FixtureMission() { return ReadTextFile(FIXTURE_MAP + "/Velmora.mission"); }

// Changes the first occurrence only, and returns the text unchanged when from does not occur. A
// pattern must therefore match the fixture files byte for byte, or the test loads an undamaged
// mission.
std::string Replace(std::string text, const std::string &from, const std::string &to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A data root of the test's own: the fixture's files linked into map/, and
// missions (or other files) written beside them. Tests work in map/ itself,
// so ".." is the root.
struct MissionTest : ::testing::Test {
  TempTree tree;
  void SetUp() override {
    for (const char *name : {"corvane.ruleset", "fixture.ship", "fixture.lifts", "fixture.crew", "Velmora.mission"})
      tree.Link(std::string("map/") + name, FIXTURE_MAP + "/" + name);
    ASSERT_TRUE(tree.Enter("map"));
    // With a fixed seed the random choice of a start point repeats from run to run, so the test
    // that counts choices does not fail now and then by chance.
    SeedRandom(7);
    ReleaseRulesetTables();  // the fixture's three bullet types are the first read
  }
  void TearDown() override { ReleaseLoadedMission(); }
  // The path is given from the tree's root, while the tests load the file as plain "test.mission"
  // from inside map/. Each call replaces the mission written before it.
  void Mission(const std::string &text) const { tree.Write("map/test.mission", text); }
  // The fixture mission with its start point line replaced by lines.
  void MissionWithStarts(const std::string &lines) const {
    // The pattern includes the line's newline, so lines must bring their own. An empty string
    // removes the only start point.
    Mission(Replace(FixtureMission(), "Possible Start Point : Level=2 XPos=3 YPos=2\n", lines));
  }
};

TEST_F(MissionTest, FixtureMissionLoadsEverythingItNames) {
  // Both values differ from what the checks below expect, so those pass only if the loading sets
  // the remark and restarts its time.
  Me.text = nullptr;
  Me.text_time = 5.0f;
  // LoadMission hands its text to the caller, who must free it, even when only the globals matter.
  free(LoadMission("Velmora.mission"));
  EXPECT_EQ(DroidTypeCount, 24);
  EXPECT_EQ(BulletTypeCount, 3);
  EXPECT_STREQ(curShip.area_name, "Test Hull");
  ASSERT_EQ(curShip.level_count, 3);
  EXPECT_EQ(curShip.lift_count, 2);
  EXPECT_EQ(DroidCount, 5);
  EXPECT_STREQ(Me.text, "Test run begins.");
  // Compares pointers, not characters: Me.text must point at MissionStartComment itself.
  EXPECT_EQ(Me.text, MissionStartComment);
  EXPECT_EQ(Me.text_time, 0.0f);
  EXPECT_STREQ(EndTitleSong, "Velmora_Homecoming.mod");
  EXPECT_STREQ(EndTitleText, "\nThe test hull is clear.\n");
  EXPECT_EQ(MissionStartPointCount, 1);
  EXPECT_EQ(CurLevel, curShip.levels[2]);
  EXPECT_EQ(Me.pos.x, 3.0f);
  EXPECT_EQ(Me.pos.y, 2.0f);
}

TEST_F(MissionTest, MissionTextIsReturnedForTheBriefing) {
  char *text = LoadMission("Velmora.mission");
  // Copied before the buffer is freed, so that the searches below do not read released memory.
  std::string kept = text;
  free(text);
  EXPECT_NE(kept.find("** Start of Mission Briefing Text Section **"), std::string::npos);
  EXPECT_EQ(kept.find("*** End of Mission File ***"), std::string::npos);
}

TEST_F(MissionTest, OneStartPointIsAlwaysTaken) {
  MissionWithStarts("Possible Start Point : Level=1 XPos=4 YPos=2\n");
  // The choice is random, so a single load could land on the right place by luck; twenty loads
  // make a wrong choice likely to show.
  for (int run = 0; run < 20; run++) {
    free(LoadMission("test.mission"));
    ASSERT_EQ(CurLevel, curShip.levels[1]);
    ASSERT_EQ(Me.pos.x, 4.0f);
    ASSERT_EQ(Me.pos.y, 2.0f);
  }
}

TEST_F(MissionTest, ThreeStartPointsAreEachChosenAboutAThirdOfTheTime) {
  // Entry k names deck k and each entry has its own x, so a deck taken from one entry and a
  // position from another would be noticed.
  MissionWithStarts(
      "Possible Start Point : Level=0 XPos=1 YPos=1\n"
      "Possible Start Point : Level=1 XPos=4 YPos=2\n"
      "Possible Start Point : Level=2 XPos=5 YPos=4\n");
  const float expected_x[3] = {1.0f, 4.0f, 5.0f};
  int chosen[3] = {0, 0, 0};
  const int runs = 300;
  for (int run = 0; run < runs; run++) {
    free(LoadMission("test.mission"));
    ASSERT_EQ(MissionStartPointCount, 3);
    int k = MissionStartPoint;
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 3);
    // The deck and position are those of the chosen entry, never a neighbour's.
    ASSERT_EQ(CurLevel, curShip.levels[k]);
    ASSERT_EQ(Me.pos.x, expected_x[k]);
    chosen[k]++;
  }
  for (int k = 0; k < 3; k++) {
    // With 300 runs the expected count is 100, and 61 to 139 passes. The standard deviation is
    // about 8, so the margin of 40 is nearly five of them.
    EXPECT_GT(chosen[k], runs / 3 - 40) << k;
    EXPECT_LT(chosen[k], runs / 3 + 40) << k;
  }
}

TEST_F(MissionTest, LevelValueIsThePositionInTheShipFileNotTheDeckNumber) {
  // The third deck numbered 5, and its lift stop and crew with it.
  tree.Write("map/renumbered.ship",
             Replace(ReadTextFile(FIXTURE_MAP + "/fixture.ship"), "Levelnumber: 2", "Levelnumber: 5"));
  // Lift and crew files name decks by number, so they must follow the new number or the mission
  // would be refused for a deck the ship lacks. The start point keeps Level=2, which still finds
  // levels[2], now numbered 5.
  tree.Write("map/renumbered.lifts", Replace(ReadTextFile(FIXTURE_MAP + "/fixture.lifts"), "Deck=2", "Deck=5"));
  tree.Write("map/renumbered.crew", Replace(ReadTextFile(FIXTURE_MAP + "/fixture.crew"), "Level=2", "Level=5"));
  std::string mission = Replace(FixtureMission(), "fixture.ship", "renumbered.ship");
  mission = Replace(mission, "fixture.lifts", "renumbered.lifts");
  Mission(Replace(mission, "fixture.crew", "renumbered.crew"));
  free(LoadMission("test.mission"));
  EXPECT_EQ(CurLevel, curShip.levels[2]);
  EXPECT_EQ(CurLevel->number, 5);
}

TEST_F(MissionTest, EmptyOpeningRemark) {
  Mission(Replace(FixtureMission(), "\"Test run begins.\"", "\"\""));
  free(LoadMission("test.mission"));
  EXPECT_STREQ(Me.text, "");
}

// Every start point is read at the mission start, whichever is chosen: one
// that lacks a value is refused before it can take the next one's.
TEST_F(MissionTest, StartPointsThatCannotBeUsedEndTheProgram) {
  // A complete entry to stand after a damaged one: a reader that searched past the end of its line
  // would find the missing value here.
  const char *const next = "Possible Start Point : Level=1 XPos=4 YPos=2\n";
  struct Case {
    std::string lines;
    const char *report;
  };
  // The reports are regular expressions, hence the escaped dots and brackets. They count start
  // points from 1 but deck positions from 0, so with three decks position 3 is the first one
  // outside. Likewise x runs from 0 to 6 on a deck 7 tiles wide, and 7 is just too far.
  const Case cases[] = {
      {"", "ERROR! NOT EVEN ONE SINGLE STARTING POINT ENTRY FOUND!  TERMINATING!"},
      {std::string("Possible Start Point : XPos=3 YPos=2\n") + next,
       "\nStart point 1 of 2 in the mission file \\.\\./map//test\\.mission has no Level= of its own\\.\n"},
      {std::string("Possible Start Point : Level=2 YPos=2\n") + next, "Start point 1 of 2 .* has no XPos= of its own"},
      {std::string("Possible Start Point : Level=2 XPos=3\n") + next, "Start point 1 of 2 .* has no YPos= of its own"},
      {std::string(next) + "Possible Start Point : Level=2 XPos=3\n", "Start point 2 of 2 .* has no YPos= of its own"},
      {"Possible Start Point : Level=two XPos=3 YPos=2\n", "Start point 1 of 1 .* has no number after Level="},
      {"Possible Start Point : Level=3 XPos=3 YPos=2\n",
       "Start point 1 of 1 in the mission file \\.\\./map//test\\.mission names the deck at position 3 of the ship "
       "file, but the ship has only 3 decks"},
      {std::string(next) + "Possible Start Point : Level=-1 XPos=3 YPos=2\n",
       "Start point 2 of 2 .* names the deck at position -1"},
      {"Possible Start Point : Level=2 XPos=7 YPos=2\n",
       "Start point 1 of 1 .* lies at \\(7, 2\\), outside the 7 x 6 tiles of the deck at position 2"},
      {"Possible Start Point : Level=2 XPos=3 YPos=-1\n", "lies at \\(3, -1\\), outside"},
  };
  for (const Case &c : cases) {
    MissionWithStarts(c.lines);
    EXPECT_EXIT(LoadMission("test.mission"), ::testing::ExitedWithCode(255), c.report) << c.lines;
  }
}

// The ship is read first; the lift and crew files may only name its decks.
TEST_F(MissionTest, LiftStopsAndCrewOnADeckTheShipLacksEndTheProgram) {
  struct Case {
    const char *file, *from, *to, *report;
  } cases[] = {
      {"fixture.lifts", "Label=2 Deck=2", "Label=2 Deck=3",
       "\nThe lift file \\.\\./map//damaged\\.lifts puts lift stop 2 on deck 3, which the ship does not have\\.\n"},
      {"fixture.crew", "Level=2", "Level=7",
       "\nThe crew file \\.\\./map//damaged\\.crew has a section for deck 7, which the ship does not have\\.\n"},
  };
  for (const Case &c : cases) {
    // Keeps the extension: "fixture.lifts" becomes "damaged.lifts", the name the report must show.
    std::string damaged = std::string("damaged") + strchr(c.file, '.');
    tree.Write("map/" + damaged, Replace(ReadTextFile(FIXTURE_MAP + "/" + c.file), c.from, c.to));
    Mission(Replace(FixtureMission(), c.file, damaged));
    EXPECT_EXIT(LoadMission("test.mission"), ::testing::ExitedWithCode(255),
                std::string("Corvane has encountered a problem:(.|\n)*") + c.report)
        << c.file;
  }
}

// Every briefing page is read when the mission is, so a page without its end
// marker is refused before the briefing starts, however far the player reads.
TEST_F(MissionTest, BriefingPagesWithoutTheirEndMarkerAreRefusedWithTheMission) {
  // Together, page and end must equal the fixture's briefing text exactly, as whole is the pattern
  // replaced below.
  const std::string page = "* New Mission Briefing Text Subsection *\nClear the three decks of the test hull.\n";
  const std::string end = "* End of Mission Briefing Text Subsection *\n";
  const std::string whole = page + end;
  const std::string cases[] = {
      whole + page,               // the last page has none
      page + whole,               // the first one's would be the second's
      whole + page + page + end,  // a middle one
  };
  for (const std::string &pages : cases) {
    Mission(Replace(FixtureMission(), whole, pages));
    EXPECT_EXIT(free(LoadMission("test.mission")), ::testing::ExitedWithCode(255),
                "\nThe mission file \\.\\./map//test\\.mission has a briefing page without its end marker "
                "\"\\* End of Mission Briefing Text Subsection \\*\"\\.\n")
        << pages;
  }
  // Two complete pages load, which shows that the cases above fail for the lacking marker and not
  // for the number of pages.
  Mission(Replace(FixtureMission(), whole, whole + whole));
  free(LoadMission("test.mission"));
  EXPECT_EQ(curShip.level_count, 3);
}

TEST_F(MissionTest, NamesLongerThanTheirBuffersAreRefused) {
  // 499 characters still fit a file name, 999 a song name; one more does not.
  std::string long_name;  // in folders, as no single file name is that long
  // Four folders of 99 letters and a slash make 400 characters; 94 letters and ".ship" add the
  // other 99.
  for (int i = 0; i < 4; i++) long_name += std::string(99, (char)('a' + i)) + "/";
  long_name += std::string(94, 's') + ".ship";
  ASSERT_EQ(long_name.size(), 499u);
  tree.Write("map/" + long_name, ReadTextFile(FIXTURE_MAP + "/fixture.ship"));
  Mission(Replace(FixtureMission(), "fixture.ship", long_name));
  free(LoadMission("test.mission"));
  EXPECT_EQ(curShip.level_count, 3);

  // No file of this name exists, so the expected report also shows that the length is checked
  // before the file is looked for.
  Mission(Replace(FixtureMission(), "fixture.ship", std::string(500, 's')));
  EXPECT_EXIT(LoadMission("test.mission"), ::testing::ExitedWithCode(255),
              "Corvane has encountered a problem:(.|\n)*more than 499 characters(.|\n)*"
              "Ship file to use for this mission: ");
  // No such song file is created, yet the mission loads: loading only stores the name.
  Mission(Replace(FixtureMission(), "Velmora_Homecoming.mod", std::string(999, 'm')));
  free(LoadMission("test.mission"));
  EXPECT_EQ(std::string(EndTitleSong), std::string(999, 'm'));
  Mission(Replace(FixtureMission(), "Velmora_Homecoming.mod", std::string(1000, 'm')));
  EXPECT_EXIT(LoadMission("test.mission"), ::testing::ExitedWithCode(255), "more than 999 characters");
}

TEST_F(MissionTest, MissingFilesAndItemsEndTheProgram) {
  EXPECT_EXIT(LoadMission("absent.mission"), ::testing::ExitedWithCode(255),
              "ERROR: file absent.mission not found ...cannot run without it!");
  Mission(Replace(FixtureMission(), "fixture.crew", "absent.crew"));
  EXPECT_EXIT(LoadMission("test.mission"), ::testing::ExitedWithCode(255), "ERROR: file absent.crew not found");
  // Each mission is built from the fixture's text again, so it has just one damage and the report
  // can only be about that one.
  Mission(Replace(FixtureMission(), "** End of End Title Text Section **", ""));
  EXPECT_EXIT(LoadMission("test.mission"), ::testing::ExitedWithCode(255),
              "The string that couldn't be located was: \\*\\* End of End Title Text Section \\*\\*");
  Mission(Replace(FixtureMission(), "*** End of Mission File ***", ""));
  EXPECT_EXIT(LoadMission("test.mission"), ::testing::ExitedWithCode(255),
              "The string, that could not be located was: \\*\\*\\* End of Mission File \\*\\*\\*");
  std::string ship = ReadTextFile(FIXTURE_MAP + "/fixture.ship");
  tree.Write("map/broken.ship", Replace(ship, "begin_waypoints", "waypoints"));
  Mission(Replace(FixtureMission(), "fixture.ship", "broken.ship"));
  EXPECT_EXIT(LoadMission("test.mission"), ::testing::ExitedWithCode(255), "Error in LoadShip");
}

TEST_F(MissionTest, NewMissionStartsEveryDeckAfreshAndPlacesTheInfluencer) {
  // The first start only provides loaded decks. Everything set after it differs from a fresh
  // start, so the second start must reset each value itself.
  InitNewMission("Velmora.mission");
  for (int i = 0; i < curShip.level_count; i++) curShip.levels[i]->empty = 1;
  Me.type = 7;
  Me.status = STATUS_TERMINATED;
  Me.speed = {1.0f, 2.0f};
  Me.energy = Me.health = 3.0f;
  Me.timer = Me.phase = 4.0f;
  DeathCount = 250.0f;
  Score = 1200.0f;

  InitNewMission("Velmora.mission");
  for (int i = 0; i < curShip.level_count; i++) EXPECT_EQ(curShip.levels[i]->empty, 0) << i;
  EXPECT_EQ(CurLevel, curShip.levels[2]);
  EXPECT_EQ(Me.pos.x, 3.0f);
  EXPECT_EQ(Me.type, 0);
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  EXPECT_EQ(Me.speed.x, 0.0f);
  EXPECT_EQ(Me.speed.y, 0.0f);
  // Energy and health come from the table entry of type 0, the type the Influencer is put back to.
  EXPECT_EQ(Me.energy, Druidmap[0].max_energy);
  EXPECT_EQ(Me.health, Druidmap[0].max_energy);
  EXPECT_EQ(Me.timer, 0.0f);
  EXPECT_EQ(Me.phase, 0.0f);
  EXPECT_EQ(DeathCount, 0.0f);
  EXPECT_EQ(Score, 1200.0f);  // carried over from a won mission
  // A mission start leaves the score alone, so it is cleared here to keep 1200 out of later tests
  // in the same process.
  Score = 0;
}

}  // namespace
