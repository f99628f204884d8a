// SPDX-License-Identifier: GPL-2.0-or-later
// corvane-check run as a program on the test data set and on damaged copies.
#include <gtest/gtest.h>

#include <string>

#include "render/themes.h"
#include "support/test_support.h"
#include "support/temp_tree.h"

namespace {

// Starts the checker through the shell from a chosen folder and compares its exit status, standard
// output and standard error. The cases are good data with its full summary, a mission refused with
// status 255, and a temporary tree that gains a faulty second theme. The fixture itself is not
// edited: the changed theme file is written into a TempTree, which links to the fixture for the
// rest.
const std::string FIXTURE = CORVANE_FIXTURES "/mission";
const std::string CHECKER = CORVANE_BINARY_DIR "/corvane-check";

TEST(Checker, ReadsTheTestDataSetAndPrintsItsSummary) {
  // Run from map/ itself: ".." is the data set's root, as the build folder is the repository's.
  ProgramResult r = RunProgram("cd '" + FIXTURE + "/map' && " + ProgramWords(CHECKER));
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole output is compared, so a change to the fixture or to the wording or order of the
  // summary must be made here too.
  EXPECT_EQ(r.out,
            "Area: Test Hull\n"
            "Decks: 3\n"
            "  deck 0 \"Bridge\": 8 x 5 tiles, colour 0, 3 waypoints\n"
            "  deck 1 \"Galley\": 6 x 4 tiles, colour 1, 2 waypoints\n"
            "  deck 2 \"Cargo Hold\": 7 x 6 tiles, colour 2, 4 waypoints\n"
            "Droid types: 24: 016 108 127 143 205 234 261 289 312 338 370 403 441 476 517 552 608 646 721 758 "
            "804 833 915 962\n"
            "Bullet types: 3\n"
            "Lift stops: 3, lift shafts: 1\n"
            "Crew: 5 droids, deck 0: 2, deck 2: 3\n"
            "Start points: 1\n"
            "Themes: 1: classic\n"
            // A warning is no problem: the small test hold has no corner out of sight.
            "warning: deck 2 (3, 2): start point 0 is in sight of 2 waypoints, the nearest 2 at (5, 4): a droid "
            "placed there sees the Influencer at the start\n"
            "No problems found.\n");
}

TEST(Checker, DamagedMissionEndsWithTheReportAndStatus255) {
  ProgramResult r = RunProgram("cd '" + FIXTURE + "/map' && " + ProgramWords(CHECKER) + " damaged.mission");
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("Corvane has encountered a problem:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\nStart point 1 of 1 in the mission file ../map//damaged.mission names the deck at "
                       "position 3 of the ship file, but the ship has only 3 decks (positions 0 to 2).\n"),
            std::string::npos)
      << r.err;
  // The refusal comes before any of the summary is printed.
  EXPECT_EQ(r.out, "");
}

TEST(Checker, RunsFromAnyFolderAndReadsEveryInstalledTheme) {
  TempTree tree;
  tree.Link("map", FIXTURE + "/map");
  tree.Link("graphics/classic_theme", FIXTURE + "/graphics/classic_theme");
  tree.Link("graphics/Velmora_briefing.jpg", FIXTURE + "/graphics/Velmora_briefing.jpg");
  tree.Link("sound", FIXTURE + "/sound");
  tree.MakeFolder("build");
  const std::string run = "cd '" + tree.Path("build") + "' && " + ProgramWords(CHECKER);

  // This run passes before the second theme exists, so the failure further down can be put down to
  // that theme.
  ProgramResult r = RunProgram(run);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Area: Test Hull\n"), std::string::npos) << r.out;

  // A second theme whose bullet sheet claims more phases than fit.
  std::string theme = ReadTextFile(FIXTURE + "/graphics/classic_theme/config.theme");
  // "phases=12" is 9 characters long and its first occurrence is replaced; if the fixture no
  // longer held it, find would give npos and replace would throw std::out_of_range.
  theme.replace(theme.find("phases=12"), 9, "phases=13");
  tree.Write("graphics/ember_theme/config.theme", theme);
  // The sheets are the classic ones, which leaves the phase count as the only difference in the
  // new theme's content.
  for (const char *sheet : ThemeSheetNames)
    tree.Link(std::string("graphics/ember_theme/") + sheet, FIXTURE + "/graphics/classic_theme/" + sheet);
  r = RunProgram(run);
  EXPECT_EQ(r.status, 255) << r.out;
  EXPECT_NE(r.err.find("13 animation phases for bullet type 2"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("The theme concerned is: ember"), std::string::npos) << r.err;
}

}  // namespace
