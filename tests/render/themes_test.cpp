// SPDX-License-Identifier: GPL-2.0-or-later
// The theme scan and "config.theme": which themes are listed, chosen and read, and refusals.
#include "render/themes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/debug_log.h"
#include "core/settings.h"
#include "data/marked_text.h"
#include "data/ruleset.h"
#include "core/layout.h"
#include "support/temp_tree.h"

namespace {

const char *const FIXTURE_MAP = CORVANE_FIXTURES "/mission/map";

// Copies the names out of the global list, so tests compare them by content and a later scan
// cannot alter what was collected.
std::vector<std::string> ListedThemes() {
  std::vector<std::string> names;
  for (int i = 0; i < ThemeList.theme_count; i++) names.push_back(ThemeList.theme_names[i]);
  return names;
}

// A theme folder as the scan sees it: config.theme and every picture present.
void AddTheme(const TempTree &tree, const std::string &graphics, const std::string &folder) {
  tree.Write(graphics + "/" + folder + "/config.theme", "theme\n");
  // The pictures are empty files: a theme made this way is listed, so the scan asks only that each
  // picture is there as a file, not that it can be decoded.
  for (const char *sheet : ThemeSheetNames) tree.Write(graphics + "/" + folder + "/" + sheet, "");
}

struct ThemeScanTest : ::testing::Test {
  TempTree tree;  // "." is run/, ".." the tree's root
  void SetUp() override {
    // The defaults name "classic" as the wanted theme. Several tests below count on that without
    // setting it themselves.
    SetDefaultSettings();
    // The scan looks in paths relative to the working folder. If entering it fails, the assertion
    // keeps the test body from running somewhere else.
    ASSERT_TRUE(tree.Enter("run"));
  }
  void TearDown() override { SetDefaultSettings(); }
};

TEST_F(ThemeScanTest, ListsThemeFoldersOnceWorkingFolderFirst) {
  AddTheme(tree, "run/graphics", "classic_theme");
  AddTheme(tree, "run/graphics", "x_theme_theme");          // "_theme" first occurs inside the name
  tree.Write("run/graphics/y_theme", "a file, no folder");  //
  tree.MakeFolder("run/graphics/z_theme");                  // no config.theme
  tree.MakeFolder("run/graphics/other");
  AddTheme(tree, "graphics", "classic_theme");  // the same theme under ".."
  AddTheme(tree, "graphics", "ember_theme");
  // The length that counts is that of the part before "_theme": 99 characters are listed, 100 are
  // refused.
  AddTheme(tree, "graphics", std::string(99, 'n') + "_theme");
  AddTheme(tree, "graphics", std::string(100, 'l') + "_theme");  // one character too long

  testing::internal::CaptureStderr();
  ScanThemes();
  std::string log = testing::internal::GetCapturedStderr();

  std::vector<std::string> names = ListedThemes();
  // Of the nine candidates above, six drop out: the repeated "classic", "x_theme_theme", the plain
  // file, the folder without config.theme, "other" and the overlong name. The assertion also has
  // to stop the test here, because the lines below index into the list.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "classic");  // the only theme of "."
  // The order in which a folder's entries are read is not fixed, so the two names from ".." are
  // sorted before the comparison. Only the place of "classic" before them is checked.
  std::vector<std::string> from_parent(names.begin() + 1, names.end());
  std::sort(from_parent.begin(), from_parent.end());
  EXPECT_EQ(from_parent, (std::vector<std::string>{"ember", std::string(99, 'n')}));
  EXPECT_EQ(ThemeList.current_theme, 0);
  EXPECT_STREQ(GameConfig.Theme_Name, "classic");
  EXPECT_NE(log.find("WARNING: config.theme of theme 'z' not readable -> discarded!"), std::string::npos);
  EXPECT_NE(log.find("WARNING: theme-name of '" + std::string(100, 'l') +
                     "_theme' longer than allowed 100 chars... discarded!"),
            std::string::npos);
  EXPECT_NE(log.find("Game starts using theme: classic"), std::string::npos);
}

// A theme that lacks one of its pictures, or has something other than a file
// in its place, could only fail when chosen: it is not listed.
TEST_F(ThemeScanTest, ThemeWithoutAllItsPicturesIsNotListed) {
  AddTheme(tree, "graphics", "classic_theme");
  AddTheme(tree, "graphics", "gone_theme");
  // Taking one picture out of an otherwise complete theme leaves a single reason for refusal, so
  // the warning must name exactly this picture.
  remove(tree.Path("graphics/gone_theme/droids.png").c_str());
  AddTheme(tree, "graphics", "hollow_theme");
  remove(tree.Path("graphics/hollow_theme/ship_off.png").c_str());
  // The path exists again, but as a folder. A scan that tested only for existence would list this
  // theme.
  tree.MakeFolder("graphics/hollow_theme/ship_off.png");
  testing::internal::CaptureStderr();
  ScanThemes();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ListedThemes(), (std::vector<std::string>{"classic"}));
  EXPECT_NE(log.find("WARNING: theme 'gone' has no picture droids.png -> discarded!\n"), std::string::npos) << log;
  EXPECT_NE(log.find("WARNING: theme 'hollow' has no picture ship_off.png -> discarded!\n"), std::string::npos) << log;
}

TEST_F(ThemeScanTest, ConfiguredThemeIsSelectedByItsIndex) {
  AddTheme(tree, "graphics", "ember_theme");
  // This has to come before the scan, which reads the wanted name from the settings and looks it
  // up in the list it builds.
  snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", "ember");
  AddTheme(tree, "run/graphics", "classic_theme");
  ScanThemes();
  ASSERT_EQ(ThemeList.theme_count, 2);
  EXPECT_STREQ(ThemeList.theme_names[ThemeList.current_theme], "ember");
  // "classic" from the working folder takes index 0, so index 1 shows that the setting was
  // followed and not merely the first entry or the default name.
  EXPECT_EQ(ThemeList.current_theme, 1);
}

TEST_F(ThemeScanTest, ThemeNotInstalledFallsBackToTheFirstOne) {
  AddTheme(tree, "graphics", "neon_theme");
  testing::internal::CaptureStderr();
  ScanThemes();
  std::string log = testing::internal::GetCapturedStderr();
  // The fallback changes the setting as well as the index, so both name the same theme afterwards.
  EXPECT_STREQ(GameConfig.Theme_Name, "neon");
  EXPECT_EQ(ThemeList.current_theme, 0);
  EXPECT_NE(log.find("WARNING: selected theme classic not valid! Using first theme in list."), std::string::npos);
}

TEST_F(ThemeScanTest, AtMostAHundredThemesAreListed) {
  // The names t0, t1 and so on are all different, so it is the limit that shortens the list and
  // not the dropping of duplicates.
  for (int i = 0; i < THEME_MAX + 3; i++) AddTheme(tree, "graphics", "t" + std::to_string(i) + "_theme");
  testing::internal::CaptureStderr();
  ScanThemes();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ThemeList.theme_count, THEME_MAX);
  EXPECT_NE(log.find("WARNING: more than 100 themes installed"), std::string::npos);
}

// An installed game's themes are listed after those of a checkout.
TEST_F(ThemeScanTest, InstalledThemesComeLast) {
  AddTheme(tree, "graphics", "ember_theme");
  AddTheme(tree, "installed/graphics", "ember_theme");
  AddTheme(tree, "installed/graphics", "classic_theme");
  std::string installed = tree.Path("installed");
  // The global holds a bare pointer into the local string, so the string must outlive the scan and
  // the pointer must be reset before the test returns. It is reset ahead of the checks.
  InstalledDataFolder = installed.c_str();
  testing::internal::CaptureStderr();
  ScanThemes();
  testing::internal::GetCapturedStderr();
  InstalledDataFolder = nullptr;
  // "ember" is in both places and keeps its earlier position; "classic" exists only in the
  // installed folder and so follows it.
  EXPECT_EQ(ListedThemes(), (std::vector<std::string>{"ember", "classic"}));
  EXPECT_EQ(ThemeList.current_theme, 1);
}

TEST_F(ThemeScanTest, NoThemeAtAllEndsTheProgram) {
  tree.MakeFolder("graphics/empty_theme");
  // The scan runs in a child process, so its exit does not end the test program. The text is a
  // regular expression matched against the child's stderr.
  EXPECT_EXIT(ScanThemes(), ::testing::ExitedWithCode(255),
              "ERROR: no valid graphic-themes found!! \nYou need to install at least one to run Corvane!!");
}

// The reader works on the fixture ruleset (three bullet types) and a theme of the test's own.
struct ThemeConfigTest : ::testing::Test {
  TempTree tree;
  void SetUp() override {
    SetDefaultSettings();
    tree.Link("map", FIXTURE_MAP);
    ASSERT_TRUE(tree.Enter("run"));
    // Tables left by an earlier test are released before the ruleset is read afresh.
    ReleaseRulesetTables();
    Init_Game_Data("corvane.ruleset");
    // Three types make 0 to 2 the valid indexes. The tests below use 2 as the highest and 3 as the
    // first one outside.
    ASSERT_EQ(BulletTypeCount, 3);
  }
  void TearDown() override {
    ReleaseRulesetTables();
    SetDefaultSettings();
  }
  // Writes the theme the default settings select. A second call in the same test replaces the
  // text, so the next load reads the new one.
  void UseTheme(const std::string &text) const { tree.Write("graphics/classic_theme/config.theme", text); }
};

// Builds a complete theme in the order blasts, bullets, digits, with each section closed by its
// marker. The last line stands after the end marker on purpose: a reader that searched too far
// could pick up 999.
std::string ThemeText(const std::string &bullets, const std::string &blasts =
                                                      "How many phases in Blast one : 6\n"
                                                      "How many phases in Blast two : 8\n") {
  return "A theme.\n" + blasts + "*** End of themes blast data section ***\n" + bullets +
         "*** End of themes bullet data section ***\n"
         "First digit x : 20\nFirst digit y : -3\nSecond digit x : 26\nSecond digit y : 17\n"
         "Third digit x : 32\nThird digit y : 17\n"
         "*** End of themes digit data section ***\n"
         "**** End of theme data section ****\n"
         "First digit x : 999\n";
}

TEST_F(ThemeConfigTest, FixtureThemeSetsPhasesSpeedsAndDigits) {
  // Here the fixture's own theme is read, in place of a text written by UseTheme.
  tree.Link("graphics", CORVANE_FIXTURES "/mission/graphics");
  LoadThemeConfigurationFile();
  EXPECT_EQ(Blastmap[0].phases, 6);
  EXPECT_EQ(Blastmap[1].phases, 8);
  EXPECT_EQ(Bulletmap[0].phases, 4);
  EXPECT_FLOAT_EQ(Bulletmap[0].phase_changes_per_second, 10.0f);
  EXPECT_EQ(Bulletmap[2].phases, 12);
  EXPECT_FLOAT_EQ(Bulletmap[2].phase_changes_per_second, 20.0f);
  EXPECT_EQ(FirstDigitRect.x, 20);
  EXPECT_EQ(SecondDigitRect.x, 26);
  EXPECT_EQ(ThirdDigitRect.x, 32);
  EXPECT_EQ(ThirdDigitRect.y, 17);
}

TEST_F(ThemeConfigTest, EntriesAnywhereLaterAndUnnamedTypesKeepNoPhases) {
  // The labels of an entry may stand on later lines; type 1 is not named at all.
  UseTheme(
      ThemeText("For Bullettype Nr.=2\nwe will use number of phases=3\n"
                "and number of phase changes per second=7.5\n"
                "For Bullettype Nr.=0 we will use number of phases=5 "
                "and number of phase changes per second=2.0\n"));
  LoadThemeConfigurationFile();
  EXPECT_EQ(Bulletmap[2].phases, 3);
  EXPECT_FLOAT_EQ(Bulletmap[2].phase_changes_per_second, 7.5f);
  EXPECT_EQ(Bulletmap[0].phases, 5);
  // A type without an entry ends up with 0 phases, and its absence is no error.
  EXPECT_EQ(Bulletmap[1].phases, 0);
  EXPECT_EQ(FirstDigitRect.x, 20);  // the value after the end marker is not seen
  EXPECT_EQ(FirstDigitRect.y, -3);
}

TEST_F(ThemeConfigTest, BulletIndexOutsideTheRulesetEndsTheProgram) {
  // One past the last type, one below the first, and a word that is no number: all three must end
  // in the same message.
  for (const char *index : {"3", "-1", "many"}) {
    UseTheme(ThemeText(std::string("For Bullettype Nr.=") + index +
                       " we will use number of phases=2 and number of phase changes per second=1.0\n"));
    EXPECT_EXIT(LoadThemeConfigurationFile(), ::testing::ExitedWithCode(255),
                "There was a specification for the number of phases in a bullet type\n"
                "that does not at all exist in the ruleset.")
        << index;
  }
}

TEST_F(ThemeConfigTest, MoreThanTwelvePhasesAreRefused) {
  const std::string twelve =
      "For Bullettype Nr.=1 we will use number of phases=12 "
      "and number of phase changes per second=1.0\n";
  // The upper limit itself is accepted. This load runs in the test's own process, so its result
  // can be checked directly.
  UseTheme(ThemeText(twelve));
  LoadThemeConfigurationFile();
  EXPECT_EQ(Bulletmap[1].phases, 12);

  UseTheme(
      ThemeText("For Bullettype Nr.=1 we will use number of phases=13 "
                "and number of phase changes per second=1.0\n"));
  // The pattern escapes the star of "char*", and ".*" skips the rest of the function's signature,
  // which may be spelled differently from compiler to compiler.
  EXPECT_EXIT(
      LoadThemeConfigurationFile(), ::testing::ExitedWithCode(255),
      "Corvane has encountered a problem:\nIn function 'char\\* LoadThemeConfigurationFile.*\n"
      "\nA file of the graphics theme cannot be used:\nconfig.theme gives 13 animation phases for bullet type 1, "
      "but a sheet holds 0 to 12\n\nThe theme concerned is: classic");
  // The bullet entry stays valid so that only the blast can be refused. Blasts are reported
  // counting from 0: "Blast two" is type 1.
  UseTheme(ThemeText(twelve, "How many phases in Blast one : 6\nHow many phases in Blast two : 13\n"));
  EXPECT_EXIT(LoadThemeConfigurationFile(), ::testing::ExitedWithCode(255), "13 animation phases for blast type 1");
  UseTheme(ThemeText(twelve, "How many phases in Blast one : -2\nHow many phases in Blast two : 1\n"));
  EXPECT_EXIT(LoadThemeConfigurationFile(), ::testing::ExitedWithCode(255), "-2 animation phases for blast type 0");
}

TEST_F(ThemeConfigTest, MissingMarkersEndTheProgramWithTheReport) {
  std::string text = ThemeText("");
  size_t at = text.find("*** End of themes digit data section ***");
  // The marker has 40 characters, and 41 takes its line break too, so the text closes up without
  // an empty line.
  UseTheme(text.substr(0, at) + text.substr(at + 41));
  EXPECT_EXIT(LoadThemeConfigurationFile(), ::testing::ExitedWithCode(255),
              "The string that couldn't be located was: \\*\\*\\* End of themes digit data section \\*\\*\\*");
  // This text lacks the section markers as well, yet the report names the end marker of the whole
  // theme, so that one is looked for before them.
  UseTheme("How many phases in Blast one : 6\n");
  EXPECT_EXIT(LoadThemeConfigurationFile(), ::testing::ExitedWithCode(255),
              "The string, that could not be located was: \\*\\*\\*\\* End of theme data section \\*\\*\\*\\*");
}

}  // namespace
