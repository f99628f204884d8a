// SPDX-License-Identifier: GPL-2.0-or-later
// The content checks of corvane-check: the test data set with one fault put
// in at a time, and the game's own data, which must have none.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "support/test_support.h"
#include "support/temp_tree.h"

namespace {

// Copies the fixture's map files into a temporary tree, edits their text on the way and looks at
// what the checker prints about the result. FAULTS drives ContentFault, which runs once per entry
// with a single replacement and expects status 1; the character test applies several edits at
// once, gives the files CR LF line ends and expects warnings with status 0. Both link graphics/
// and sound/ unchanged. The last test runs the checker on the game's own map folder, with no copy.
const std::string FIXTURE = CORVANE_FIXTURES "/mission";
const std::string CHECKER = CORVANE_BINARY_DIR "/corvane-check";
// Both copying loops go through this list, so a file named in a Fault or an Edit must stand here;
// otherwise its edit would never be applied.
const char *const MAP_FILES[] = {"corvane.ruleset", "Velmora.mission", "fixture.ship", "fixture.lifts", "fixture.crew"};

// One row of the table, for example CrewAboveTheTable: raising a deck's crew from 3 to 299 beside
// the 2 droids of deck 0 makes 301, one more than the 300 the droid table holds.
struct Fault {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits and
  // underscores only.
  const char *name;
  const char *file;      // in map/
  // May span lines: DeckOutOfLiftReach cuts the link between stops 1 and 2 at both ends in one
  // replacement, so that neither stop names the other any more.
  const char *original;  // text replaced in that file
  const char *damaged;
  // One edit can serve two rows: moving lift stop 1 from x=2 to x=3 is reported both for the stop
  // and for the platform it left.
  const char *expected;  // a line, or part of one, that the checker prints
};

// Each fault is something the readers accept but the game would trip over.
const Fault FAULTS[] = {
    {"ConnectionThroughCrates", "fixture.ship", "x=1 \t y=1 \t connections:  1 \t 3 ",
     "x=1 \t y=1 \t connections:  1 \t 3 \t 2 ", "the way from waypoint 0 (1, 1) to waypoint 2 (5, 4) is blocked here"},
    {"WaypointInAWall", "fixture.ship", "Nr.=1 \t x=4 \t y=2", "Nr.=1 \t x=5 \t y=2",
     "deck 1 (5, 2): waypoint 1: a droid body does not fit here"},
    {"OneWayConnection", "fixture.ship", "Nr.=1 \t x=4 \t y=2 \t connections:  0 ",
     "Nr.=1 \t x=4 \t y=2 \t connections: ", "deck 1 (4, 2): waypoint 0 cannot be walked to from waypoint 1"},
    {"WaypointWalledIn", "fixture.ship", "11  0  0  0  0  0 11\n11  0 13", "11  0 11  0  0  0 11\n11 10 13",
     "deck 2 (1, 1): waypoint 0 cannot be reached by the Influencer from the lifts of the deck"},
    {"DoorIntoSpace", "fixture.ship",
     " 5 10 10 10 10 10 10  5\nbegin_waypoints\nNr.=0 \t x=1 \t y=1 \t connections:  1 \n",
     " 5 10 10 18 10 10 10  5\nbegin_waypoints\nNr.=0 \t x=1 \t y=1 \t connections:  1 \n",
     "deck 0 (3, 5): the Influencer can walk off the deck into space here"},
    {"HalfOpenDoor", "fixture.ship", "11  0  0  0  0 11\n 5 10 10 10 10  5", "11  0  0  0  0 11\n 5 10 20 10 10  5",
     "deck 1 (2, 3): a door stored open or half open (code 20) is not listed and never moves"},
    {"ConsoleBehindACrate", "fixture.ship", "11  0  0  0 34  0 24 11\n11  0 43  0  0 32  0 11",
     "11  0  0  0 34 13 24 11\n11  0 43  0  0 32 13 11", "deck 0 (6, 1): the Influencer cannot get onto this console"},
    {"LiftStopBesideItsPlatform", "fixture.lifts", "Deck=1 PosX=2", "Deck=1 PosX=3",
     "deck 1 (3, 1): lift stop 1 does not stand on a lift platform"},
    {"LiftPlatformWithoutStop", "fixture.lifts", "Deck=1 PosX=2", "Deck=1 PosX=3",
     "deck 1 (2, 1): a lift platform that no lift stop names"},
    {"LiftChainOneWay", "fixture.lifts", "LevelUp=1 LevelDown=-1", "LevelUp=0 LevelDown=-1",
     "lift stop 2 names stop 0 above it, but that stop does not name it below"},
    {"DeckOutOfLiftReach", "fixture.lifts", "LevelDown=2 LiftRow=0\nLabel=2 Deck=2 PosX=3 PosY=3 LevelUp=1",
     "LevelDown=-1 LiftRow=0\nLabel=2 Deck=2 PosX=3 PosY=3 LevelUp=-1",
     "deck 0 (0, 0): cannot be reached by lift from start point 0 on deck 2"},
    {"StartPointOnACrate", "Velmora.mission", "XPos=3 YPos=2", "XPos=2 YPos=2",
     "deck 2 (2, 2): start point 0 is not on free floor (tile code 13)"},
    {"CrewAboveWaypoints", "fixture.crew", "Level=1\nMaximum number of Random Droids=0",
     "Level=1\nMaximum number of Random Droids=3\nAllowed Type of Random Droid for this level: 108",
     "deck 1 (0, 0): a crew of up to 3 droids, but only 2 waypoints to place them on"},
    {"CrewAboveTheTable", "fixture.crew", "Maximum number of Random Droids=3\nMinimum number of Random Droids=3",
     "Maximum number of Random Droids=299\nMinimum number of Random Droids=0",
     "ship: the crew file asks for up to 301 droids; the droid table holds 300"},
    {"DeckSongMissing", "fixture.ship", "quillfern.mod", "no_such_song.mod",
     "deck 1 (0, 0): its song \"no_such_song.mod\" is missing from sound/"},
    {"TitlePictureMissing", "Velmora.mission", ": Velmora_briefing.jpg", ": no_such_picture.jpg",
     "ship: the title picture \"no_such_picture.jpg\" is missing from graphics/"},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const Fault &fault, std::ostream *os) { *os << fault.name; }

class ContentFault : public ::testing::TestWithParam<Fault> {};

TEST_P(ContentFault, IsReportedWithItsPlaceAndStatus1) {
  const Fault &fault = GetParam();
  TempTree tree;
  for (const char *name : MAP_FILES) {
    std::string text = ReadTextFile(FIXTURE + "/map/" + name);
    if (std::string(name) == fault.file) {
      // Only the first match is replaced, so the original text must be long enough to pick out its
      // place.
      size_t at = text.find(fault.original);
      ASSERT_NE(at, std::string::npos) << "the fixture lacks: " << fault.original;
      text.replace(at, std::string(fault.original).size(), fault.damaged);
    }
    tree.Write(std::string("map/") + name, text);
  }
  tree.Link("graphics", FIXTURE + "/graphics");
  tree.Link("sound", FIXTURE + "/sound");

  ProgramResult r = RunProgram("cd '" + tree.Path("map") + "' && " + ProgramWords(CHECKER));
  // Status 1 means that the data was read and problems were found; data the readers refuse ends
  // with 255 instead.
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find(fault.expected), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" found.\n"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Checker, ContentFault, ::testing::ValuesIn(FAULTS),
                         [](const ::testing::TestParamInfo<Fault> &info) { return std::string(info.param.name); });

// Every line of text ended with a carriage return and a line feed.
std::string WithCrLf(const std::string &text) {
  std::string out;
  for (char c : text) {
    // Text with plain line feeds is expected: a carriage return already there would be doubled.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(Checker, CharactersTheFontsCannotDrawAreWarnedOfWithFileAndLine) {
  // Files saved on another system, with letters beyond the fonts': the
  // readers take them all, the checker names each character and its line,
  // and the status stays 0.
  struct Edit {
    // The literal for the edited level name is split before "cke" because c is a hex digit and
    // would be taken into the escape before it.
    const char *file, *original, *edited;
  } edits[] = {
      {"Velmora.mission", "Clear the three decks", "Clear the caf\xC3\xA9 decks"},
      {"Velmora.mission", "Test run begins.", "Test\trun begins."},
      {"fixture.ship", "Name of this level=Galley",
       "Name of this level=Br\xC3\xBC"
       "cke"},
      {"fixture.ship", "\"Smells of soup.", "\"Smells\x07of soup."},
      {"corvane.ruleset", "Test droid 108 of", "Test droid 108 \xE9 of"},
  };
  TempTree tree;
  for (const char *name : MAP_FILES) {
    std::string text = ReadTextFile(FIXTURE + "/map/" + name);
    for (const Edit &e : edits) {
      if (std::string(name) != e.file) continue;
      size_t at = text.find(e.original);
      ASSERT_NE(at, std::string::npos) << "the fixture lacks: " << e.original;
      text.replace(at, strlen(e.original), e.edited);
    }
    // The added carriage returns leave the number of line feeds alone, so the line numbers
    // expected below are those of the fixture files.
    tree.Write(std::string("map/") + name, WithCrLf(text));
  }
  tree.Link("graphics", FIXTURE + "/graphics");
  tree.Link("sound", FIXTURE + "/sound");

  ProgramResult r = RunProgram("cd '" + tree.Path("map") + "' && " + ProgramWords(CHECKER));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // Adding a line above one of these places in a fixture file shifts its number here. The five
  // edits make the five warnings; the tabs between the waypoint numbers of fixture.ship add none.
  // E9 followed by a blank is an unfinished UTF-8 sequence, so it is reported as a byte and not as
  // a character.
  const char *const expected[] = {
      "  deck 1 \"Br\xC3\xBC"
      "cke\": 6 x 4 tiles",  // a name that ends before its line end
      "map//Velmora.mission line 8: a tab, shown as a blank\n",
      "map//Velmora.mission line 19: \"\xC3\xA9\" (UTF-8 C3 A9), which the font has no glyph for, shown as "
      "\"?\"\n",
      "map//fixture.ship line 31: \"\xC3\xBC\" (UTF-8 C3 BC), which the font has no glyph for, shown as "
      "\"?\"\n",
      "map//fixture.ship line 32: control byte 0x07, not shown\n",
      "map//corvane.ruleset line 58: byte 0xE9 (not UTF-8), which the font has no glyph for, shown as "
      "\"?\"\n",
      "5 warnings.\nNo problems found.\n",  // the deck song "quillfern.mod" is found: no carriage return on its name
  };
  for (const char *line : expected) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(Checker, TheGamesOwnDataHasNoProblems) {
  ProgramResult r = RunProgram("cd '" CORVANE_SOURCE_DIR "/map' && " + ProgramWords(CHECKER));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The area name shows that the game's own data was read and not the fixture, whose area is Test
  // Hull.
  EXPECT_NE(r.out.find("Area: Velmora\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("No problems found.\n"), std::string::npos) << r.out;
  // No start point lets a droid placed at the mission start see the Influencer.
  EXPECT_EQ(r.out.find("warning: "), std::string::npos) << r.out;
}

}  // namespace
