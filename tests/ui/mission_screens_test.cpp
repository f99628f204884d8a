// SPDX-License-Identifier: GPL-2.0-or-later
// A whole mission as a player lives it, on the virtual clock with pushed
// input: the briefing, the intro page, play, and either ending with what it
// leaves in the score and the high-score table.
#include "ui/mission_screens.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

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
#include "play/kept_mission.h"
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
#include "support/display_recorder.h"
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

// ---- A mission kept across runs ----

// The pictures the display was given before the briefing began: those of
// the start screens (the offer of the kept mission, the note on one set aside).
struct StartScreens {
  DisplayRecorder recorder;
  std::vector<uint64_t> prints;
  bool briefing = false;
  StartScreens() {
    recorder.on_push = [this](const DisplayPush &push) {
      if (push.kind != DISPLAY_WHOLE && push.kind != DISPLAY_AREA) return;
      if (Me.status == STATUS_BRIEFING) briefing = true;
      if (!briefing) prints.push_back(AreaPrint(ScreenRect));
    };
  }
  size_t Distinct() const {
    std::vector<uint64_t> sorted = prints;
    std::sort(sorted.begin(), sorted.end());
    return (size_t)(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
  }
};

// The deck as the combat window shows it, without the frame rate, which is the clock's.
uint64_t DeckPrint(void) {
  GameConfig.Draw_Framerate = 0;
  Assemble_Combat_Picture(0);
  return AreaPrint(UserRect);
}

std::string Bytes(const std::vector<unsigned char> &b) { return std::string(b.begin(), b.end()); }

std::string KeptFileBytes(void) {
  std::vector<unsigned char> bytes(WriteKeptMission(nullptr, 0));
  WriteKeptMission(bytes.data(), bytes.size());
  return Bytes(bytes);
}

// A mission played a little (moved off its start, a droid destroyed and
// burning) and left with the quit question: the next start offers it, and
// taking the offer shows the deck as it was, without the briefing.
TEST_F(MissionCycleTest, QuitKeepsTheMissionAndTheNextStartResumesItAsItWas) {
  std::string kept = config + "/kept-mission", print = config + "/deck-print";
  EXPECT_EXIT(
      {
        PushKey(SDLK_SPACE, 1);
        StartNextMission(1);  // nothing kept: a new mission
        PushKey(SDLK_SPACE, 0);
        if (!FileExists(kept) && MissionInPlay) {
          PushKey(SDLK_RIGHT, 1);
          for (int i = 0; i < 40; i++) RunFrame();
          PushKey(SDLK_RIGHT, 0);
          for (int i = 0; i < DroidCount; i++)
            if (AllEnemys[i].deck == CurLevel->number) {
              AllEnemys[i].energy = -1;  // destroyed in the next frame
              break;
            }
          for (int i = 0; i < 3; i++) RunFrame();
          FILE *f = fopen(print.c_str(), "w");
          fprintf(f, "%llu %a %a", (unsigned long long)DeckPrint(), Me.pos.x, Me.pos.y);
          fclose(f);
          scripted::Start();
          scripted::Key(SDLK_y);
          PushKey('q', 1);
          RunFrame();  // the question, answered "y", ends the program
        }
        _exit(4);
      },
      ::testing::ExitedWithCode(0), "Thank you for playing Corvane");
  ASSERT_TRUE(FileExists(kept));
  std::string file = ReadTextFile(kept);
  unsigned long long before = 0;
  float x = 0, y = 0;
  ASSERT_EQ(sscanf(ReadTextFile(print).c_str(), "%llu %a %a", &before, &x, &y), 3);
  EXPECT_NE(x, 3.0f);  // moved off the fixture's start point (3, 2)

  StartScreens screens;
  scripted::Start();
  scripted::Key(SDLK_SPACE);  // "Resume mission", the first line
  StartNextMission(1);
  EXPECT_FALSE(screens.briefing);
  EXPECT_GE(screens.Distinct(), 1u);
  EXPECT_EQ(Me.pos.x, x);
  EXPECT_EQ(Me.pos.y, y);
  EXPECT_EQ(DeckPrint(), before);
  EXPECT_TRUE(KeptFileBytes() == file);  // the same state, byte for byte
  EXPECT_EQ(MissionInPlay, 1);
  MissionInPlay = 0;
}

TEST_F(MissionCycleTest, NewMissionAtTheOfferRemovesTheKeptOne) {
  StartMission();
  Me.pos.x = 5;
  MissionInPlay = 1;
  ASSERT_EQ(KeepMissionOnQuit(), 0);
  MissionInPlay = 0;
  std::string kept = config + "/kept-mission";
  ASSERT_TRUE(FileExists(kept));

  StartScreens screens;
  scripted::Start();
  scripted::Key(SDLK_DOWN);
  for (int i = 0; i < 4; i++) scripted::Key(SDLK_SPACE);  // "New mission", then through the briefing
  StartNextMission(1);
  EXPECT_TRUE(screens.briefing);
  EXPECT_GE(screens.Distinct(), 2u);  // the cursor on each line in turn
  EXPECT_FALSE(FileExists(kept));
  EXPECT_EQ(Me.pos.x, 3.0f);
  MissionInPlay = 0;
}

// A kept file that cannot be read is named on the screen with the reason,
// set aside with its bytes, and a new mission starts.
TEST_F(MissionCycleTest, UnreadableKeptMissionIsReportedSetAsideAndANewMissionStarts) {
  std::string kept = config + "/kept-mission";
  FILE *f = fopen(kept.c_str(), "wb");
  fputs("CORVKEPT and then nothing of use", f);
  fclose(f);
  StartScreens screens;
  scripted::Start();
  for (int i = 0; i < 4; i++) scripted::Key(SDLK_SPACE);
  StartNextMission(1);
  EXPECT_TRUE(screens.briefing);
  EXPECT_GE(screens.Distinct(), 1u);
  EXPECT_NE(std::string(KeptMissionNote()).find("kept-mission cannot be resumed"), std::string::npos)
      << KeptMissionNote();
  EXPECT_EQ(ReadTextFile(kept + ".unreadable"), "CORVKEPT and then nothing of use");
  EXPECT_FALSE(FileExists(kept));
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  MissionInPlay = 0;
}

TEST_F(MissionCycleTest, VictoryAndDefeatRemoveTheKeptMission) {
  std::string kept = config + "/kept-mission";
  for (int victory = 0; victory < 2; victory++) {
    StartMission();
    MissionInPlay = 1;
    ASSERT_EQ(KeepMissionOnQuit(), 0);
    ASSERT_TRUE(FileExists(kept));
    if (victory) {
      for (int i = 0; i < DroidCount; i++) AllEnemys[i].status = STATUS_TERMINATED;
      ScriptSpaceThroughTheEndTitle();
    } else {
      Me.energy = 0;
      ScriptNameB();
    }
    ASSERT_TRUE(PlayUntilOver(3));
    MissionInPlay = 0;
    EXPECT_FALSE(FileExists(kept)) << (victory ? "victory" : "defeat");
    scripted::Stop();
  }
}

}  // namespace
