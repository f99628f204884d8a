// SPDX-License-Identifier: GPL-2.0-or-later
// The ship reader: decks, map rows, waypoints, special tiles, and malformed files.
#include "world/ship.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world_test_support.h"

using namespace world_test;

namespace {

// One deck block; rows are map lines, waypoints whole lines.
std::string Deck(int number, int xlen, const std::vector<std::string> &rows, const std::vector<std::string> &waypoints,
                 int color = 0) {
  // The declared ylen comes from the number of rows passed in, so a block with a wrong row count
  // has to be made by editing the finished text. The width is a separate argument, which lets a
  // row hold more numbers than xlen.
  std::string text = "Levelnumber: " + std::to_string(number) + "\nxlen of this level: " + std::to_string(xlen) +
                     "\nylen of this level: " + std::to_string(rows.size()) +
                     "\ncolor of this level: " + std::to_string(color) + "\n";
  text += "Name of this level=Deck " + std::to_string(number) + "\n";
  // The quote is left unclosed on purpose of the format: a closing one would be read as part of
  // the comment.
  text += "Comment of the Influencer on entering this level=\"Here\n";
  text += "Name of background song for this level=BYCOLOR\n";
  text += "begin_map\n";
  for (const std::string &row : rows) text += row + "\n";
  text += "begin_waypoints\n";
  for (const std::string &wp : waypoints) text += wp + "\n";
  return text + "end_level\n";
}

// Adds the area name in front of the deck blocks and the end marker behind them, which turns
// blocks into a whole ship file.
std::string Ship(const std::string &decks) { return "Area name=\"Test\"\n" + decks + "*** End of Ship Data ***\n"; }

// A row of n cells, all code.
std::string Row(int n, int code) {
  std::string row;
  // The blank in front of each number lets rows be joined with +, as in Row(40, 34) + Row(20, 0),
  // without two numbers running together.
  for (int i = 0; i < n; i++) row += " " + std::to_string(code);
  return row;
}

std::string Waypoint(int x, int y, const std::string &connections) {
  // Nr. can stay 0 for every line because a waypoint's index is its place in the list;
  // WaypointLines reads lines with repeated numbers into consecutive entries.
  return "Nr.=0 \t x=" + std::to_string(x) + " \t y=" + std::to_string(y) + " \t connections: " + connections;
}

// One waypoint with an empty connection list, for blocks whose test is about something else.
const std::vector<std::string> ONE_WAYPOINT = {Waypoint(0, 0, "")};

// There are two ways in. ReadBlock parses a single block and hands the level to the test, which
// must free it with FreeLevel. Load reads a whole ship file into the shared curShip, and TearDown
// releases those levels.
struct ShipTest : ::testing::Test {
  void TearDown() override { FreeShipLevels(); }

  // Reads one block from a private copy and checks the copy comes back unchanged.
  static Level *ReadBlock(const std::string &block) {
    std::vector<char> text(block.begin(), block.end());
    // The characters copied from the string carry no terminator, and both the reader and the
    // comparison below need one.
    text.push_back('\0');
    Level *level = ReadLevelFromText(text.data());
    EXPECT_STREQ(text.data(), block.c_str());
    return level;
  }
  static int Load(const std::string &ship) { return ReadShipFile(WriteTemp("test.ship", ship).c_str()); }
};

TEST_F(ShipTest, ReadsTheFixtureShip) {
  ASSERT_EQ(ReadShipFile(FixturePath("world/test.ship").c_str()), 0);

  EXPECT_STREQ(curShip.area_name, "Velmora test hull");
  ASSERT_EQ(curShip.level_count, 2);
  const Level *d = curShip.levels[0];
  EXPECT_EQ(d->number, 0);
  EXPECT_EQ(d->xlen, 8);
  EXPECT_EQ(d->ylen, 6);
  EXPECT_EQ(d->color, 2);
  EXPECT_STREQ(d->name, "Cargo Hold");
  EXPECT_STREQ(d->music, "BYCOLOR");
  EXPECT_STREQ(d->enter_comment, "Hello\"");  // the closing quote belongs to the comment
  // The blank line is skipped; the extra 99 after the eighth number is ignored.
  EXPECT_EQ(d->map[2][2], TILE_LIFT);
  EXPECT_EQ(d->map[4][7], TILE_WALL_V);
  EXPECT_EQ(d->map[5][7], TILE_CORNER_DOWN_LEFT);

  // Lists in reading order; the open door (22) is not listed.
  EXPECT_EQ(d->door_tiles[0].x, 3);
  EXPECT_EQ(d->door_tiles[0].y, 0);
  EXPECT_EQ(d->door_tiles[1].x, 0);
  EXPECT_EQ(d->door_tiles[1].y, 3);
  // An entry of -1, -1 follows the last door and ends the list, so a reader of the list needs no
  // separate count.
  EXPECT_EQ(d->door_tiles[2].x, -1);
  EXPECT_EQ(d->door_tiles[2].y, -1);
  EXPECT_EQ(d->refresh_tiles[0].x, 5);
  EXPECT_EQ(d->refresh_tiles[1].x, -1);
  EXPECT_EQ(d->alert_tiles[0].x, 6);
  EXPECT_EQ(d->alert_tiles[0].y, 2);
  EXPECT_EQ(d->alert_tiles[1].x, -1);

  ASSERT_EQ(d->waypoint_count, 3);
  EXPECT_EQ(d->waypoints[0].connection_count, 2);
  EXPECT_EQ(d->waypoints[0].connections[1], 2);
  EXPECT_EQ(d->waypoints[2].x, 3);
  EXPECT_EQ(d->waypoints[2].y, 3);
  EXPECT_EQ(d->waypoints[2].connection_count, 2);  // ends at -1

  const Level *b = curShip.levels[1];
  EXPECT_STREQ(b->name, "Bridge");
  EXPECT_STREQ(b->music, "HarborMenu1.mod");
  EXPECT_STREQ(b->enter_comment, "The bridge.");
  EXPECT_EQ(b->waypoint_count, 2);
  // The slot behind the last level is null.
  EXPECT_EQ(curShip.levels[2], nullptr);
}

TEST_F(ShipTest, MapRowsKeepTheLowEightBits) {
  // Values are cut to one byte: 290 - 256 gives 34, -1 gives 255 and 256 gives 0. The second row
  // has five numbers for a width of four, so the 11 is dropped.
  Level *level = ReadBlock(Deck(0, 4, {"290 -1 \t 33x 256", "  7 8 9 10 11"}, ONE_WAYPOINT));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->map[0][0], 34);
  EXPECT_EQ(level->map[0][1], 255);
  EXPECT_EQ(level->map[0][2], 33);  // the rest of a number up to the next blank is skipped
  EXPECT_EQ(level->map[0][3], 0);
  EXPECT_EQ(level->map[1][3], 10);
  FreeLevel(level);
}

TEST_F(ShipTest, WaypointLines) {
  // The first list stops at -1, so the 12 behind it is not a connection. The second offers 13
  // numbers, of which 12 are kept. The third stops at the word, which leaves only the 2. Tabs and
  // blanks both separate the fields.
  std::vector<std::string> waypoints = {
      "Nr.=3 \t x=12 \t y=7 \t connections: 4 9 -1 12",
      "Nr.=3   x=300\ty=-1 connections:  1 2 3 4 5 6 7 8 9 10 11 12 13",
      "Nr.=0 x=1 y=1 connections: 2 junk 3",
  };
  // Eleven more lines bring the total to 14, so each connection number above, up to 13, names a
  // waypoint that exists.
  for (int k = 3; k < 14; k++) waypoints.push_back(Waypoint(k, 1, "0"));
  Level *level = ReadBlock(Deck(0, 1, {"0"}, waypoints));
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->waypoint_count, 14);
  // The leading :: selects the type, because the plain name means the helper function above.
  const ::Waypoint &a = level->waypoints[0];
  EXPECT_EQ(a.x, 12);
  EXPECT_EQ(a.y, 7);
  ASSERT_EQ(a.connection_count, 2);
  EXPECT_EQ(a.connections[0], 4);
  EXPECT_EQ(a.connections[1], 9);
  const ::Waypoint &b = level->waypoints[1];
  // 300 & 0xff is 44: coordinates keep their low eight bits, just as map cells do.
  EXPECT_EQ(b.x, 300 & 0xff);
  EXPECT_EQ(b.y, 255);
  ASSERT_EQ(b.connection_count, 12);
  EXPECT_EQ(b.connections[11], 12);
  EXPECT_EQ(level->waypoints[2].connection_count, 1);
  FreeLevel(level);
}

TEST_F(ShipTest, AHundredWaypointsAreRead) {
  std::vector<std::string> waypoints;
  // The connections form a ring: waypoint 0 leads to 1, and waypoint 99 leads back to (99 + 1) %
  // 100 = 0.
  for (int k = 0; k < 100; k++) waypoints.push_back(Waypoint(k % 50, 0, std::to_string((k + 1) % 100)));
  // This line does not have the form of a waypoint, so the count of 100 also shows that reading
  // stops at the limit before looking at it.
  waypoints.push_back("this 101st line is never read");
  Level *level = ReadBlock(Deck(0, 1, {"0"}, waypoints));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->waypoint_count, 100);
  EXPECT_EQ(level->waypoints[99].connections[0], 0);
  FreeLevel(level);
}

TEST_F(ShipTest, MalformedBlocksAreReportedByLoadShip) {
  // The block declares two rows. The cases that replace both rows leave that ylen in place, so the
  // map no longer matches it.
  const std::string good = Deck(0, 3, {"0 0 0", "0 0 0"}, ONE_WAYPOINT);
  struct Case {
    const char *from, *to;
  } cases[] = {
      {"begin_map\n", "\n"},
      {"begin_waypoints\n", "\n"},
      {"end_level\n", "\n"},
      {"0 0 0\n0 0 0\n", "0 0 0\n"},        // too few rows
      {"0 0 0\n0 0 0\n", "0 0 0\n0 0\n"},   // a row with too few numbers
      {"0 0 0\n0 0 0\n", "0 0 0\nwall\n"},  // no number at all
      {"0 0 0\n0 0 0\n", "0 0 0\n   \n"},   // blanks only
  };
  for (const Case &c : cases) {
    std::string block = good;
    ReplaceOnce(block, c.from, c.to);
    // A fault of this kind gives a null level and the program goes on, unlike the data errors in
    // DataErrorsEndTheProgram. ReadBlock also checks here that the text is unchanged after a
    // failed read.
    EXPECT_EQ(ReadBlock(block), nullptr) << c.from << " -> " << c.to;
  }
  // The second block is broken: LoadShip names it and keeps the first.
  std::string broken = Deck(1, 1, {"0"}, ONE_WAYPOINT);
  ReplaceOnce(broken, "begin_map\n", "\n");
  testing::internal::CaptureStderr();
  // The file has a good level 0 followed by the broken level 1, so the load fails as a whole while
  // level_count stays at 1.
  EXPECT_EQ(Load(Ship(good + broken)), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: reading of level 1 failed\n"), std::string::npos);
  EXPECT_EQ(curShip.level_count, 1);
}

TEST_F(ShipTest, SpecialTileLimits) {
  // 60 doors and 40 refresh points fit; so do 40 alert lights, silently.
  std::string full = Deck(0, 60, {Row(60, 18), Row(40, 34) + Row(20, 0), Row(40, 38) + Row(20, 0)}, ONE_WAYPOINT);
  // Standard error is captured around the load to show that exactly 40 alert lights raise no
  // warning.
  testing::internal::CaptureStderr();
  ASSERT_EQ(Load(Ship(full)), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("WARNING"), std::string::npos);
  const Level *d = curShip.levels[0];
  // Index 59 is the sixtieth door, the last one that fits.
  EXPECT_EQ(d->door_tiles[59].x, 59);
  EXPECT_EQ(d->refresh_tiles[39].y, 1);
  EXPECT_EQ(d->alert_tiles[39].x, 39);

  // A 41st alert light is left out with a warning.
  std::string more_alerts = Deck(0, 41, {Row(41, 38)}, ONE_WAYPOINT);
  testing::internal::CaptureStderr();
  ASSERT_EQ(Load(Ship(more_alerts)), 0);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("WARNING: more alert-tiles found on level 0 than allowed (40)!!"), std::string::npos);
  EXPECT_NE(log.find("Remaining Alerts will be inactive... \n"), std::string::npos);
  // The list still ends with the fortieth light, at x 39; the one at x 40 is missing from it.
  EXPECT_EQ(curShip.levels[0]->alert_tiles[39].x, 39);

  // One door or refresh point more ends the program.
  EXPECT_EXIT(Load(Ship(Deck(3, 61, {Row(30, 18) + Row(31, 27)}, ONE_WAYPOINT))), ::testing::ExitedWithCode(255),
              "Corvane has encountered a problem:\nThe number of doors found in level 3 seems to be greater than "
              "the number\nof doors currently allowed in a corvane map.\n(.|\n)*MAX_DOORS_ON_LEVEL(.|\n)*But for "
              "now Corvane will terminate to draw attention to this small map problem.\nSorry...");
  // 41 refresh points are one above the limit. In the pattern, (.|\n)* skips over any text between
  // the two parts, line breaks included.
  EXPECT_EXIT(Load(Ship(Deck(0, 41, {Row(41, 34)}, ONE_WAYPOINT))), ::testing::ExitedWithCode(255),
              "number of refreshes found in level 0(.|\n)*MAX_REFRESHES_ON_LEVEL");
}

TEST_F(ShipTest, AreaNameIsCutTo99Characters) {
  // The text is put together by hand because Ship writes a fixed area name. The end marker is the
  // last thing in it, with no newline behind.
  ASSERT_EQ(Load("Area name=\"" + std::string(150, 'a') + "\"\n" + Deck(0, 1, {"0"}, ONE_WAYPOINT) +
                 "*** End of Ship Data ***"),
            0);
  EXPECT_EQ(std::string(curShip.area_name), std::string(99, 'a'));
}

TEST_F(ShipTest, DataErrorsEndTheProgram) {
  // The two waypoints point at each other, so "connections: 0" occurs only in the second line and
  // an edit of it hits waypoint 1. With two waypoints the valid connection numbers are 0 and 1,
  // which makes 2 the first one refused.
  const std::string good = Deck(0, 2, {"0 0"}, {Waypoint(0, 0, "1"), Waypoint(1, 0, "0")});
  // Header numbers are counted up to the first that cannot be read: with "two" as xlen only the
  // level number was found, hence "only 1 of its four numbers".
  struct Case {
    const char *from, *to;
    const char *report;
  } cases[] = {
      {"Levelnumber:", "Level:", "No Levelnumber entry found! Terminating! "},
      {"xlen of this level: 2", "xlen of this level: two", "only 1 of its\nfour numbers"},
      {"xlen of this level: 2", "xlen of this level: 128", "128 columns"},
      {"xlen of this level: 2", "xlen of this level: -2", "at most 127 columns"},
      {"ylen of this level: 1", "ylen of this level: 51", "51 rows"},
      {"color of this level: 0", "color of this level: 7", "the colour 7"},
      {"Levelnumber: 0", "Levelnumber: 29", "the level number 29"},
      {"Nr.=0 \t x=1", "Nr.=0 \t x=", "Waypoint line 1 of level 0 does not start"},
      {"connections: 0", "links: 0", "Waypoint line 1 of level 0 has no \"connections: \" list"},
      {"connections: 0", "connections: 2", "Waypoint 1 of level 0 is connected to waypoint 2"},
      {"connections: 0", "connections: -3", "connected to waypoint -3"},
      // Each block must hold each label itself: the next block's may not stand in.
      {"Name of this level=Deck 0\n", "", "couldn't be located was: Name of this level="},
  };
  for (const Case &c : cases) {
    // Each case edits its own copy, so the changes do not add up.
    std::string block = good;
    ReplaceOnce(block, c.from, c.to);
    EXPECT_EXIT(Load(Ship(block + Deck(1, 1, {"0"}, ONE_WAYPOINT))), ::testing::ExitedWithCode(255), c.report)
        << c.from << " -> " << c.to;
  }
  // All 30 blocks carry the number 0, which is valid, so it is the count of blocks that is
  // refused, one above the limit.
  EXPECT_EXIT(Load(Ship(Repeat(Deck(0, 1, {"0"}, ONE_WAYPOINT), 30))), ::testing::ExitedWithCode(255),
              "holds 30 level blocks, but a ship has at most 29 levels");
}

}  // namespace
