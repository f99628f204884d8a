// SPDX-License-Identifier: GPL-2.0-or-later
// A whole mission as a player lives it, on the virtual clock with pushed
// input: the briefing, the intro page, play, and either ending with what it
// leaves in the score and the high-score table.
#include "ui/mission_screens.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "app/game_loop.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/random.h"
#include "core/screen_hooks.h"
#include "core/settings.h"
#include "core/shutdown.h"
#include "core/types.h"
#include "data/ruleset.h"
#include "play/mission.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "core/layout.h"
#include "render/picture_scaling.h"
#include "render/pictures.h"
#include "render/text.h"
#include "render/video.h"
#include "sound/sound.h"
#include "support/fixed_scene.h"
#include "support/loaded_mission.h"
#include "support/pushed_input.h"
#include "support/render_support.h"
#include "support/scripted_player.h"
#include "support/scratch_home.h"
#include "support/temp_tree.h"
#include "support/test_support.h"
#include "data/highscores.h"

namespace {

const std::string FIXTURE_MAP = CORVANE_FIXTURES "/mission/map";
#define GAME_GRAPHICS CORVANE_SOURCE_DIR "/graphics"

// The handheld's controls during the name entry, one step per pass of the
// entry: the stick up turns the wheel from "*" to "B", button 0 ("y") takes
// it, button 2 ("n") ends the name; the first count steps of it.
bool Entering(void) { return Me.status == STATUS_DEBRIEFING; }
void ScriptNameB(int count = 4) {
  const std::function<void(void)> steps[4] = {[] { PushJoyButton(JOY_DIR_UP, 1); },
                                              [] {
                                                PushJoyButton(JOY_DIR_UP, 0);
                                                PushJoyButton(0, 1);
                                              },
                                              [] {
                                                PushJoyButton(0, 0);
                                                PushJoyButton(2, 1);
                                              },
                                              [] { PushJoyButton(2, 0); }};
  scripted::Start(0);
  for (int i = 0; i < count && i < 4; i++) scripted::When(Entering, steps[i]);
}

// Space on every pass of the end title: it ends the title only once the
// title has been up for its six seconds.
uint32_t title_start = 0;
void ScriptSpaceThroughTheEndTitle(void) {
  scripted::Start(0);
  scripted::EveryPass([] {
    if (Me.status != STATUS_VICTORY) return;
    if (title_start == 0) title_start = ClockTicks();
    PushKey(SDLK_SPACE, 1);
  });
}

std::string Today(void) {
  time_t now = time(nullptr);
  struct tm utc;
  gmtime_r(&now, &utc);
  char text[40];  // room for any field values, so the cut warning stays quiet
  snprintf(text, sizeof text, "%02d/%02d/%02d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year % 100);
  return text;
}

struct MissionCycleTest : ::testing::Test {
  TempTree tree;
  ScratchHome home;  // a death test's child keeps its scores where the parent looks
  std::string config;

  void SetUp() override {
    for (const char *name : {"corvane.ruleset", "fixture.ship", "fixture.lifts", "fixture.crew", "Velmora.mission"})
      tree.Link(std::string("map/") + name, FIXTURE_MAP + "/" + name);
    // The game's pictures; its theme settings only for the fixture ruleset's three bullet types.
    LinkFolder("graphics", GAME_GRAPHICS);
    LinkFolder("graphics/classic_theme", GAME_GRAPHICS "/classic_theme");
    remove(tree.Path("graphics/classic_theme/config.theme").c_str());
    std::string theme = ReadTextFile(GAME_GRAPHICS "/classic_theme/config.theme");
    for (const char *line : {"For Bullettype Nr.=3", "For Bullettype Nr.=4", "For Bullettype Nr.=5"}) {
      size_t at = theme.find(line);
      if (at != std::string::npos) theme.erase(at, theme.find('\n', at) + 1 - at);
    }
    tree.Write("graphics/classic_theme/config.theme", theme);
    ASSERT_TRUE(tree.Enter("run"));
    config = home.Path("config");
    mkdir(config.c_str(), 0755);

    SetDefaultSettings();
    snprintf(ConfigDir, sizeof ConfigDir, "%s", config.c_str());
    sound_on = 0;
    SeedRandom(11);
    ResetLayoutRects();
    ResetPictureScaling();
    ResetCombatView();
    UserRect = UserRectFull;
    ASSERT_TRUE(UseTestScreen(ScreenRect.w, ScreenRect.h, 32));
    ReleaseRulesetTables();                // read afresh, as at start-up
    free(LoadMission("Velmora.mission"));  // the ruleset, for the portraits' names
    ASSERT_EQ(InitPictures(), 1);
    LoadHighscoreTable();
    RegisterShutdownSave(SaveHighscoreTable);  // as start-up does

    ResetInputState();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    ResetFrameClock();
    UseVirtualClock(1, 0, 5);  // every read of the clock takes 5 ms: screens pass in few steps
    InstallMissionScreens();
    Score = 0;
    ShownScore = 0;
    title_start = 0;
  }
  // Every file of folder linked one by one under relative; sub-folders are made, not linked.
  void LinkFolder(const std::string &relative, const std::string &folder) {
    tree.MakeFolder(relative);
    DIR *dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    while (struct dirent *entry = readdir(dir)) {
      std::string name = entry->d_name, path = folder + "/" + name;
      struct stat info;
      if (name[0] == '.' || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
      tree.Link(relative + "/" + name, path);
    }
    closedir(dir);
  }
  void TearDown() override {
    scripted::Stop();
    UseVirtualClock(0, 0, 0);
    SetBriefingScreenHook(nullptr);
    SetDefeatScreensHook(nullptr);
    SetVictoryScreensHook(nullptr);
    ConfigDir[0] = '\0';
    CloseTestScreen();  // the bullets' pictures before their table
    ReleaseLoadedMission();
  }

  // The mission start with its briefing cut short by Space, then the intro
  // page until its time runs out (the Space still held does not end it);
  // returns how long the intro lasted.
  uint32_t briefing_ms = 0;
  uint32_t StartMission(const char *mission = "Velmora.mission") {
    PushKey(SDLK_SPACE, 1);
    uint32_t start = ClockTicks();
    InitNewMission(mission);
    briefing_ms = ClockTicks() - start;
    start = ClockTicks();
    RunMissionIntro();
    return ClockTicks() - start;
  }
  // Frames until the mission ends; false when it does not within count frames.
  bool PlayUntilOver(int count) {
    for (int i = 0; i < count && !GameOver; i++) RunFrame();
    return GameOver != 0;
  }
};

TEST_F(MissionCycleTest, DefeatTakesTheNameAndANormalEndKeepsIt) {
  uint32_t intro = StartMission();
  EXPECT_LT(briefing_ms, 500u);  // the page would wait 3.5 s before it even began to scroll
  EXPECT_GE(intro, 3500u);
  EXPECT_LT(intro, 3600u);
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  EXPECT_EQ(GameOver, 0);

  Score = 321.7f;
  Me.energy = 0;  // the plain device has nothing left: the defeat
  ScriptNameB();
  uint32_t start = ClockTicks();
  ASSERT_TRUE(PlayUntilOver(3));
  // Two seconds of aftermath, two of white noise and 3.5 s of the final picture came first.
  EXPECT_GE(ClockTicks() - start, 7500u);
  EXPECT_EQ(Score, 0.0f);
  EXPECT_EQ(ShownScore, 0);
  EXPECT_STREQ(Highscores[0]->name, "B");
  EXPECT_EQ(Highscores[0]->score, 321);
  EXPECT_EQ(Highscores[0]->date, Today());
  // On the disk at once, not only at a normal end.
  std::string file = config + "/highscores";
  EXPECT_EQ(std::string(ReadTextFile(file).c_str()), "B");

  // The next mission starts from nothing.
  scripted::Stop();
  StartMission();
  EXPECT_EQ(Score, 0.0f);

  remove(file.c_str());
  EXPECT_EXIT(ShutdownProgram(0), ::testing::ExitedWithCode(0), "Thank you for playing Corvane");
  std::string bytes = ReadTextFile(file);
  ASSERT_EQ(bytes.size(), (size_t)HIGHSCORE_FILE_BYTES);
  EXPECT_EQ(std::string(bytes.c_str()), "B");
  EXPECT_EQ((unsigned char)bytes[16], 321 % 256);
  EXPECT_EQ((unsigned char)bytes[17], 321 / 256);
  EXPECT_EQ(std::string(bytes.c_str() + 20), Today());
}

// The end of the program during the defeat, by a closed window (SDL_QUIT)
// or by SIGTERM (which SDL turns into the same event): at each of its screens
// and in the middle of the name entry. The score is on the disk with its date
// and what was typed of the name, and no later screen is reached.
enum QuitMoment { QUIT_AFTERMATH, QUIT_WHITE_NOISE, QUIT_TERMINATED_PICTURE, QUIT_NAME_ENTRY };
struct QuitCase {
  QuitMoment moment;
  int by_signal;
  const char *kept_name;
};
QuitCase quit_case;
uint32_t defeat_start = 0;

void PrintTo(const QuitCase &c, std::ostream *os) { *os << "the name kept: \"" << c.kept_name << "\""; }

void Quit(void) {
  if (quit_case.by_signal)
    raise(SIGTERM);
  else
    PushEvent(SDL_Event{SDL_QUIT});
}

// One step per pass of the screen that waits; the defeat's screens come
// 2 s apart, the final picture stays 3.5 s.
void ScriptQuitAtTheMoment(void) {
  if (quit_case.moment == QUIT_NAME_ENTRY) {
    ScriptNameB(2);  // "B" taken
    scripted::When(Entering, Quit);
    return;
  }
  scripted::Start(0);
  scripted::EveryPass([] {
    if (Entering()) _exit(3);  // the quit was not noticed on its own screen
  });
  scripted::When(
      [] {
        const uint32_t at[] = {500, 2500, 5000};
        return ClockTicks() - defeat_start > at[quit_case.moment];
      },
      Quit);
}

struct QuitDuringTheDefeat : MissionCycleTest, ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitDuringTheDefeat, KeepsTheScoreWithTheNameTypedSoFar) {
  std::string file = config + "/highscores";
  EXPECT_EXIT(
      {
        StartMission();
        Score = 321.7f;
        Me.energy = 0;
        quit_case = GetParam();
        ScriptQuitAtTheMoment();
        defeat_start = ClockTicks();
        PlayUntilOver(3);
        _exit(4);  // the defeat ran to its end
      },
      ::testing::ExitedWithCode(0), "Thank you for playing Corvane");
  std::string bytes = ReadTextFile(file);
  ASSERT_EQ(bytes.size(), (size_t)HIGHSCORE_FILE_BYTES);
  EXPECT_EQ(std::string(bytes.c_str()), GetParam().kept_name);
  EXPECT_EQ((unsigned char)bytes[16], 321 % 256);
  EXPECT_EQ((unsigned char)bytes[17], 321 / 256);
  EXPECT_EQ(std::string(bytes.c_str() + 20), Today());
  EXPECT_EQ((unsigned char)bytes[HIGHSCORE_ENTRY_BYTES + 16], 0xff);  // the next row is still empty
}

std::string QuitCaseName(const ::testing::TestParamInfo<QuitCase> &info) {
  const char *const moments[] = {"Aftermath", "WhiteNoise", "TerminatedPicture", "NameEntry"};
  return std::string(moments[info.param.moment]) + (info.param.by_signal ? "Sigterm" : "Close");
}

INSTANTIATE_TEST_SUITE_P(Moments, QuitDuringTheDefeat,
                         ::testing::Values(QuitCase{QUIT_AFTERMATH, 0, ""}, QuitCase{QUIT_WHITE_NOISE, 0, ""},
                                           QuitCase{QUIT_TERMINATED_PICTURE, 1, ""}, QuitCase{QUIT_NAME_ENTRY, 0, "B"},
                                           QuitCase{QUIT_NAME_ENTRY, 1, "B"}),
                         QuitCaseName);

TEST_F(MissionCycleTest, VictoryCarriesTheScoreAndEntersNothing) {
  // An end title long enough to scroll for more than six seconds.
  std::string text = ReadTextFile(FIXTURE_MAP + "/Velmora.mission"), lines;
  for (int i = 0; i < 30; i++) lines += "The test hull is clear.\n";
  size_t at = text.find("The test hull is clear.\n");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, strlen("The test hull is clear.\n"), lines);
  tree.Write("map/long_title.mission", text);

  StartMission("long_title.mission");
  for (int i = 0; i < DroidCount; i++) AllEnemys[i].status = STATUS_TERMINATED;
  Score = 50;
  ScriptSpaceThroughTheEndTitle();
  uint32_t start = ClockTicks();
  ASSERT_TRUE(PlayUntilOver(1));
  uint32_t end = ClockTicks();
  // The deck went on for two seconds; the title took Space only after six.
  ASSERT_NE(title_start, 0u);
  EXPECT_GE(title_start - start, 2000u);
  EXPECT_GE(end - title_start, 6000u);
  EXPECT_LT(end - title_start, 6200u);
  EXPECT_FLOAT_EQ(Score, 1050.0f);
  EXPECT_EQ(ShownScore, 1050);
  for (int i = 0; i < HIGHSCORE_COUNT; i++) EXPECT_EQ(Highscores[i]->score, -1) << i;

  scripted::Stop();
  StartMission("long_title.mission");
  EXPECT_FLOAT_EQ(Score, 1050.0f);
  EXPECT_EQ(Me.status, STATUS_MOBILE);
}

// Scores carry over, so long play makes them large: the victory's banner
// shows the score it has room for, and the next mission starts with it.
TEST_F(MissionCycleTest, VictoryWithAScoreBeyondTheBannerShowsItsLeadingDigits) {
  StartMission();
  for (int i = 0; i < DroidCount; i++) AllEnemys[i].status = STATUS_TERMINATED;
  Score = 1e12f;
  ScriptSpaceThroughTheEndTitle();
  ASSERT_TRUE(PlayUntilOver(1));
  EXPECT_EQ(ShownScore, INT_MAX);
  EXPECT_STREQ(LastRightInfo, "2147M ");
  scripted::Stop();
  StartMission();
  EXPECT_EQ(Me.status, STATUS_MOBILE);
}

TEST_F(MissionCycleTest, BriefingPageWithoutItsEndMarkerEndsTheProgram) {
  std::string text = ReadTextFile(FIXTURE_MAP + "/Velmora.mission");
  size_t end = text.find("* End of Mission Briefing Text Subsection *");
  ASSERT_NE(end, std::string::npos);
  text.erase(end, strlen("* End of Mission Briefing Text Subsection *"));
  tree.Write("map/unterminated.mission", text);
  // At the default level, in one line: the file and the reason.
  debug_level = 0;
  EXPECT_EXIT(InitNewMission("unterminated.mission"), ::testing::ExitedWithCode(255),
              "Corvane has encountered a problem:(.|\n)*\nThe mission file \\.\\./map//unterminated\\.mission has a "
              "briefing page without its end marker \"\\* End of Mission Briefing Text Subsection \\*\"\\.\n");
}

}  // namespace
