// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up: the command line, ending without data, the end signals and what a normal end saves.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/debug_log.h"
#include "core/input.h"
#include "core/shutdown.h"
#include "core/settings.h"
#include "render/themes.h"
#include "sound/sound.h"
#include "support/display_recorder.h"
#include "support/scratch_home.h"
#include "support/temp_tree.h"
#include "support/test_support.h"

namespace {

// Options that change settings and go on, parsed in this process.
struct OptionCase {
  std::vector<const char *> args;
  int sound;
  int debug;
  int fullscreen;
  int sensitivity;
  float scale;
};

const OptionCase kOptionCases[] = {
    {{}, 1, 0, 0, 1, 1.0f},
    {{"-q"}, 0, 0, 0, 1, 1.0f},
    {{"-q", "-s"}, 1, 0, 0, 1, 1.0f},
    {{"--nosound", "--sound"}, 1, 0, 0, 1, 1.0f},
    {{"-s", "--nosound"}, 0, 0, 0, 1, 1.0f},
    {{"-d"}, 1, 1, 0, 1, 1.0f},
    {{"-d0"}, 1, 0, 0, 1, 1.0f},
    {{"-d2"}, 1, 2, 0, 1, 1.0f},
    {{"--debug=2"}, 1, 2, 0, 1, 1.0f},
    {{"--debug"}, 1, 1, 0, 1, 1.0f},
    {{"-d", "2"}, 1, 1, 0, 1, 1.0f},  // a detached level is a plain argument, ignored
    {{"-w", "-f"}, 1, 0, 1, 1, 1.0f},
    {{"--fullscreen", "--window"}, 1, 0, 0, 1, 1.0f},
    {{"-j", "32"}, 1, 0, 0, 32, 1.0f},
    {{"-j0"}, 1, 0, 0, 0, 1.0f},
    {{"--sensitivity=7"}, 1, 0, 0, 7, 1.0f},
    {{"-r", "0.5"}, 1, 0, 0, 1, 0.5f},
    {{"--scale=2"}, 1, 0, 0, 1, 2.0f},
    {{"level", "-q", "other"}, 0, 0, 0, 1, 1.0f},
};

class OptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionTest, SetsItsSettingAndGoesOn) {
  const OptionCase &c = GetParam();
  SetDefaultSettings();
  sound_on = 1;
  debug_level = 0;
  joy_sensitivity = 1;
  std::vector<char *> argv;
  argv.push_back((char *)"corvane");
  for (const char *a : c.args) argv.push_back((char *)a);
  argv.push_back(nullptr);
  ReadCommandLine((int)argv.size() - 1, argv.data());
  int debug = debug_level;
  debug_level = 0;
  EXPECT_EQ(sound_on, c.sound);
  EXPECT_EQ(debug, c.debug);
  EXPECT_EQ(GameConfig.UseFullscreen, c.fullscreen);
  EXPECT_EQ(joy_sensitivity, c.sensitivity);
  EXPECT_FLOAT_EQ(GameConfig.Vid_ScaleFactor, c.scale);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, OptionTest, ::testing::ValuesIn(kOptionCases));

TEST(CommandLine, OptionTIsReportedAndParsingGoesOn) {
  sound_on = 1;
  char *argv[] = {(char *)"corvane", (char *)"-t", (char *)"x", (char *)"-q", nullptr};
  testing::internal::CaptureStdout();
  ReadCommandLine(4, argv);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nOption t not implemented yet! Ignored.");
  EXPECT_EQ(sound_on, 0);
  sound_on = 1;
}

// Options that end the program, run on the real binary with a scratch HOME.
// Help goes to standard output with status 0; a command line the game cannot
// follow puts the usage on standard error and ends with status 2.
enum { NO_USAGE, USAGE_ON_OUT, USAGE_ON_ERR };
struct EndingCase {
  const char *args;
  int status;
  int usage;
  const char *out;  // exact standard output when there is no usage
  const char *err;  // a part of standard error, or ""
};

const EndingCase kEndingCases[] = {
    {"--help", 0, USAGE_ON_OUT, nullptr, ""},
    {"-h", 0, USAGE_ON_OUT, nullptr, ""},
    {"'-?'", 0, USAGE_ON_OUT, nullptr, ""},
    {"--bogus", 2, USAGE_ON_ERR, nullptr, "corvane: unrecognized option '--bogus'\n"},
    {"-x", 2, USAGE_ON_ERR, nullptr, "corvane: invalid option -- 'x'\n"},
    {"-qx", 2, USAGE_ON_ERR, nullptr, "corvane: invalid option -- 'x'\n"},
    {"-j", 2, USAGE_ON_ERR, nullptr, "corvane: option requires an argument -- 'j'\n"},
    {"--scale", 2, USAGE_ON_ERR, nullptr, "corvane: option '--scale' requires an argument\n"},
    {"-t", 2, USAGE_ON_ERR, nullptr, "corvane: option requires an argument -- 't'\n"},
    {"-j 33", 255, NO_USAGE, "\nJoystick sensitivity must lie in the range [0;32]\n",
     "Termination of Corvane initiated"},
    {"-j -1", 255, NO_USAGE, "\nJoystick sensitivity must lie in the range [0;32]\n", ""},
    {"-r 0", 255, NO_USAGE, "", "ERROR: illegal scale entered: 0\n"},
    {"--scale=abc", 255, NO_USAGE, "", "ERROR: illegal scale entered: abc\n"},
    {"-r -1", 255, NO_USAGE, "", "ERROR: illegal scale entered: -1\n"},
    {"--scale=nan", 255, NO_USAGE, "", "ERROR: illegal scale entered: nan\n"},
    {"--scale=inf", 255, NO_USAGE, "", "ERROR: illegal scale entered: inf\n"},
    {"-r 1000", 255, NO_USAGE, "", "ERROR: illegal scale entered: 1000\n"},
    {"-r 0.001", 255, NO_USAGE, "", "ERROR: illegal scale entered: 0.001\n"},
};

class EndingOptionTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingOptionTest, EndsWithItsStatusAndText) {
  const EndingCase &c = GetParam();
  std::string home = MakeTempDir();
  std::string game = ProgramWords(CORVANE_BINARY_DIR "/corvane");
  ProgramResult r = RunProgram("cd '" + home + "' && HOME='" + home + "' " + game + " " + c.args);
  RemoveTree(home);
  EXPECT_EQ(r.status, c.status) << c.args;
  EXPECT_EQ(r.out, c.usage == USAGE_ON_OUT ? UsageText : c.usage == USAGE_ON_ERR ? "" : c.out) << c.args;
  EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  if (c.usage == USAGE_ON_ERR) {
    EXPECT_NE(r.err.find(UsageText), std::string::npos) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, EndingOptionTest, ::testing::ValuesIn(kEndingCases));

TEST(CommandLine, UsageTextIsExact) {
  EXPECT_STREQ(UsageText,
               "Usage: corvane [-v|--version] \n"
               "                    [-q|--nosound] \n"
               "                    [-s|--sound] \n"
               "                    [-f|--fullscreen] [-w|--window]\n"
               "                    [-j|--sensitivity]\n"
               "                    [-d|--debug=LEVEL]\n"
               "                    [-r|--scale=RESOLUTION_SCALE]\n"
               "                    [--record=FILE] [--replay=FILE]\n"
               "\n");
}

TEST(CommandLine, VersionPrintsTheNoticeAndExitsZero) {
  ProgramResult r = RunProgram(ProgramWords(CORVANE_BINARY_DIR "/corvane") + " --version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("Corvane " CORVANE_VERSION "\n", 0), 0u) << r.out;
}

TEST(Startup, WithoutDataItEndsWithAClearMessage) {
  std::string home = MakeTempDir();
  // A theme is all there is, so start-up gets as far as the title picture.
  mkdir((home + "/graphics").c_str(), 0755);
  mkdir((home + "/graphics/classic_theme").c_str(), 0755);
  WriteTextFile(home + "/graphics/classic_theme/config.theme", "theme\n");
  for (const char *sheet : ThemeSheetNames) WriteTextFile(home + "/graphics/classic_theme/" + sheet, "");
  ProgramResult r =
      RunProgram("cd '" + home + "' && HOME='" + home + "' " + ProgramWords(CORVANE_BINARY_DIR "/corvane") + " -q");
  RemoveTree(home);
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("ERROR: file title.jpg not found ...cannot run without it!\n"), std::string::npos) << r.err;
}

TEST(MyMalloc, ZeroBytesGiveAValidZeroedBlock) {
  unsigned char *block = (unsigned char *)MyMalloc(0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 0);
  free(block);
  unsigned char *big = (unsigned char *)MyMalloc(4096);
  for (int i = 0; i < 4096; i++) ASSERT_EQ(big[i], 0);
  free(big);
}

// A normal end saves the settings; any other status saves nothing.
class ShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    LoadSettings();  // sets ConfigDir and creates the folder
    RegisterShutdownSave(SaveSettings);
  }
  void TearDown() override { ConfigDir[0] = '\0'; }
  ScratchHome home;  // the death test's fresh process finds the same one
};

TEST_F(ShutdownTest, StatusZeroWritesTheSettings) {
  EXPECT_EXIT(ShutdownProgram(0), ::testing::ExitedWithCode(0),
              "\n-{70}\nTermination of Corvane initiated\\.\\.\\.Thank you for playing Corvane\\.\n\n");
  EXPECT_TRUE(FileExists(home.Path(".corvaneClassic/config")));
}

// Closing the terminal (SIGHUP), a kill (SIGTERM) and Ctrl+C end the game as
// quitting does: at the next poll, with the settings saved.
TEST_F(ShutdownTest, EndSignalsEndAtTheNextPollAndSave) {
  for (int number : {SIGHUP, SIGTERM, SIGINT}) {
    EXPECT_EXIT(
        {
          CatchEndSignals();
          raise(number);
          fprintf(stderr, "still here\n");
          PollInput();
          fprintf(stderr, "polled past the end\n");
        },
        ::testing::ExitedWithCode(0), "still here\n.*Thank you for playing Corvane")
        << strsignal(number);
    EXPECT_TRUE(FileExists(home.Path(".corvaneClassic/config"))) << strsignal(number);
    unlink(home.Path(".corvaneClassic/config").c_str());
  }
}

TEST_F(ShutdownTest, FailureStatusWritesNothing) {
  EXPECT_EXIT(ShutdownProgram(-1), ::testing::ExitedWithCode(255), "Thank you for playing Corvane");
  EXPECT_FALSE(FileExists(home.Path(".corvaneClassic/config")));
}

// "corvane -v" must not wait on a FIFO named "config" in the settings folder.
TEST(Startup, FifoConfigDoesNotHoldTheStart) {
  std::string home = MakeTempDir();
  mkdir((home + "/.corvaneClassic").c_str(), 0700);
  ASSERT_EQ(mkfifo((home + "/.corvaneClassic/config").c_str(), 0600), 0);
  ProgramResult r = RunProgram("HOME='" + home + "' timeout 10 " + ProgramWords(CORVANE_BINARY_DIR "/corvane") + " -v");
  RemoveTree(home);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("Corvane " CORVANE_VERSION "\n", 0), 0u) << r.out;
}

// Defaults, then the settings file, then the command line: the option wins
// for the run, and the file keeps what it had. The display's gamma is left
// as it is.
TEST(Startup, CommandLineOverridesTheSettingsFileForTheRunOnly) {
  ScratchHome home;  // the death test's fresh process finds the same one
  TempTree data;
  ASSERT_TRUE(data.EnterGameData());
  mkdir(home.Path(".corvaneClassic").c_str(), 0700);
  WriteTextFile(home.Path(".corvaneClassic/config"),
                "Corvane Version = 1\nUseFullscreen = 1\nVid_ScaleFactor = 0.5\nDroid_Talk = 1\n");
  char arg0[] = "corvane", arg1[] = "-q", arg2[] = "-w", arg3[] = "-r", arg4[] = "1";
  char *argv[] = {arg0, arg1, arg2, arg3, arg4, nullptr};
  EXPECT_EXIT(
      {
        DisplayRecorder display;
        InitProgram(5, argv);
        fprintf(stderr, "fullscreen=%d scale=%.2f talk=%d gamma changes=%zu\n", GameConfig.UseFullscreen,
                GameConfig.Vid_ScaleFactor, GameConfig.Droid_Talk, display.Of(DISPLAY_GAMMA).size());
        ShutdownProgram(0);
      },
      ::testing::ExitedWithCode(0), "fullscreen=0 scale=1.00 talk=1 gamma changes=0\n");
  std::string saved = ReadTextFile(home.Path(".corvaneClassic/config"));
  EXPECT_NE(saved.find("\nUseFullscreen = 1\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\nVid_ScaleFactor = 0.500000\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\nDroid_Talk = 1\n"), std::string::npos) << saved;
}

// The real game, started and then sent SIGHUP as a closing terminal does,
// ends normally and writes its settings.
TEST(Startup, HangupEndsTheRunningGameNormallyAndSaves) {
  std::string home = MakeTempDir();
  std::string game = ProgramWords(CORVANE_BINARY_DIR "/corvane");
  ProgramResult r = RunProgram("cd '" CORVANE_SOURCE_DIR "/map' && HOME='" + home +
                               "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 " + game +
                               " -q & pid=$!; sleep 1; kill -HUP $pid; wait $pid");
  std::string saved = ReadTextFile(home + "/.corvaneClassic/config");
  RemoveTree(home);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Thank you for playing Corvane"), std::string::npos) << r.err;
  EXPECT_EQ(saved.rfind("Corvane Version = ", 0), 0u) << saved;
}

}  // namespace
