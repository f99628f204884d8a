// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file: creation, reading, ranges, overrides of a run, and saves that keep the old file.
#include "core/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/full_disk.h"
#include "support/scratch_home.h"
#include "support/test_support.h"

namespace {

// Every test runs under a HOME of its own, which is removed afterwards.
struct SettingsTest : ::testing::Test {
  ScratchHome scratch;
  char home[64];

  void SetUp() override {
    snprintf(home, sizeof home, "%s", scratch.Dir().c_str());
    SetDefaultSettings();
  }
  void TearDown() override {
    ConfigDir[0] = '\0';
    SetDefaultSettings();
  }
  std::string ConfigFile() const { return std::string(home) + "/.corvaneClassic/config"; }
  void WriteConfig(const char *text) const {
    mkdir((std::string(home) + "/.corvaneClassic").c_str(), 0700);
    FILE *f = fopen(ConfigFile().c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(text, f);
    fclose(f);
  }
};

TEST_F(SettingsTest, FirstStartCreatesTheFolderOwnerOnlyAndKeepsTheDefaults) {
  mode_t old_mask = umask(022);
  EXPECT_EQ(LoadSettings(), 0);
  umask(old_mask);
  EXPECT_EQ(std::string(ConfigDir), std::string(home) + "/.corvaneClassic");
  struct stat st;
  ASSERT_EQ(stat(ConfigDir, &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(GameConfig.UseFullscreen, 0);
  EXPECT_STREQ(GameConfig.Theme_Name, "classic");
}

TEST_F(SettingsTest, WrittenFileHasTheVersionFirstThenTheFieldsInOrder) {
  ASSERT_EQ(LoadSettings(), 0);
  ASSERT_EQ(SaveSettings(), 0);
  FILE *f = fopen(ConfigFile().c_str(), "r");
  ASSERT_NE(f, nullptr);
  char text[2048] = "";
  text[fread(text, 1, sizeof text - 1, f)] = '\0';
  fclose(f);
  EXPECT_EQ(std::string(text), "Corvane Version = " CORVANE_VERSION
                               "\n"
                               "WantedTextVisibleTime = 3.000000\n"
                               "Draw_Framerate = 1\n"
                               "Draw_Energy = 1\n"
                               "Draw_Position = 0\n"
                               "Draw_DeathCount = 0\n"
                               "Droid_Talk = 0\n"
                               "Current_BG_Music_Volume = 0.300000\n"
                               "Current_Sound_FX_Volume = 0.500000\n"
                               "Current_Gamma_Correction = 1.000000\n"
                               "Theme_Name = classic\n"
                               "FullUserRect = 1\n"
                               "UseFullscreen = 0\n"
                               "TakeoverActivates = 1\n"
                               "ShowDecals = 1\n"
                               "AllMapVisible = 1\n"
                               "Vid_ScaleFactor = 1.000000\n"
                               "Frame_Rate_Limit = 0\n");
}

TEST_F(SettingsTest, EveryFieldButTheGammaSurvivesSaveAndLoad) {
  ASSERT_EQ(LoadSettings(), 0);
  // Every field away from its default.
  Configuration &c = GameConfig;
  c.WantedTextVisibleTime = 4.25f;
  c.Draw_Framerate = 0;
  c.Draw_Energy = 0;
  c.Draw_Position = 1;
  c.Draw_DeathCount = 1;
  c.Droid_Talk = 1;
  c.Current_BG_Music_Volume = 0.75f;
  c.Current_Sound_FX_Volume = 0.125f;
  c.Current_Gamma_Correction = 1.5f;
  snprintf(c.Theme_Name, sizeof c.Theme_Name, "%s", "ember");
  c.FullUserRect = 0;
  c.UseFullscreen = 1;
  c.TakeoverActivates = 0;
  c.ShowDecals = 0;
  c.AllMapVisible = 0;
  c.Vid_ScaleFactor = 0.5f;
  c.Frame_Rate_Limit = 120;
  const Configuration saved = c;
  ASSERT_EQ(SaveSettings(), 0);

  SetDefaultSettings();
  ASSERT_EQ(LoadSettings(), 0);
  EXPECT_EQ(c.WantedTextVisibleTime, saved.WantedTextVisibleTime);
  EXPECT_EQ(c.Draw_Framerate, saved.Draw_Framerate);
  EXPECT_EQ(c.Draw_Energy, saved.Draw_Energy);
  EXPECT_EQ(c.Draw_Position, saved.Draw_Position);
  EXPECT_EQ(c.Draw_DeathCount, saved.Draw_DeathCount);
  EXPECT_EQ(c.Droid_Talk, saved.Droid_Talk);
  EXPECT_EQ(c.Current_BG_Music_Volume, saved.Current_BG_Music_Volume);
  EXPECT_EQ(c.Current_Sound_FX_Volume, saved.Current_Sound_FX_Volume);
  EXPECT_STREQ(c.Theme_Name, saved.Theme_Name);
  EXPECT_EQ(c.FullUserRect, saved.FullUserRect);
  EXPECT_EQ(c.UseFullscreen, saved.UseFullscreen);
  EXPECT_EQ(c.TakeoverActivates, saved.TakeoverActivates);
  EXPECT_EQ(c.ShowDecals, saved.ShowDecals);
  EXPECT_EQ(c.AllMapVisible, saved.AllMapVisible);
  EXPECT_EQ(c.Vid_ScaleFactor, saved.Vid_ScaleFactor);
  EXPECT_EQ(c.Frame_Rate_Limit, saved.Frame_Rate_Limit);
}

TEST_F(SettingsTest, ValueMayFollowBlanksTabsEqualsOrColon) {
  const char *const lines[] = {
      "UseFullscreen = 1\n", "UseFullscreen:1\n", "UseFullscreen 1\n", "UseFullscreen=1\n", "UseFullscreen\t:= \t1\n",
  };
  for (const char *line : lines) {
    SetDefaultSettings();
    WriteConfig((std::string("Corvane Version = x\n") + line).c_str());
    EXPECT_EQ(LoadSettings(), 0) << line;
    EXPECT_EQ(GameConfig.UseFullscreen, 1) << line;
  }
}

TEST_F(SettingsTest, FileWithoutTheVersionLineIsIgnored) {
  WriteConfig("UseFullscreen = 1\nTheme_Name = ember\nDroid_Talk = 1\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadSettings(), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Version string could not be read in config-file..."),
            std::string::npos);
  EXPECT_EQ(GameConfig.UseFullscreen, 0);
  EXPECT_EQ(GameConfig.Droid_Talk, 0);
  EXPECT_STREQ(GameConfig.Theme_Name, "classic");
}

TEST_F(SettingsTest, MissingKeysAndUnreadableValuesKeepTheDefaults) {
  // A key without a value does not take the next line's first word.
  WriteConfig("Corvane Version = 1\nDraw_Energy = off\nTheme_Name =\nDroid_Talk = 1\nVid_ScaleFactor =");
  EXPECT_EQ(LoadSettings(), 0);
  EXPECT_STREQ(GameConfig.Theme_Name, "classic");
  EXPECT_EQ(GameConfig.Draw_Energy, 1);
  EXPECT_EQ(GameConfig.Droid_Talk, 1);
  EXPECT_EQ(GameConfig.Vid_ScaleFactor, 1.0f);
  EXPECT_EQ(GameConfig.AllMapVisible, 1);
}

TEST_F(SettingsTest, OverlongThemeNameIsCutToItsBuffer) {
  std::string text = "Corvane Version = 1\nTheme_Name = " + std::string(300, 't') + "\nUseFullscreen = 1\n";
  WriteConfig(text.c_str());
  EXPECT_EQ(LoadSettings(), 0);
  EXPECT_EQ(strlen(GameConfig.Theme_Name), sizeof GameConfig.Theme_Name - 1);
  EXPECT_EQ(GameConfig.UseFullscreen, 1);
}

TEST_F(SettingsTest, ConfigThatIsNoPlainFileIsNotRead) {
  std::string dir = std::string(home) + "/.corvaneClassic";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(ConfigFile().c_str(), 0700), 0);
  EXPECT_EQ(LoadSettings(), -1);
  EXPECT_STREQ(GameConfig.Theme_Name, "classic");
}

TEST_F(SettingsTest, HomeLongerThanTheFolderBufferIsRefused) {
  std::string long_home = "/tmp/" + std::string(CONFIG_DIR_SIZE, 'h');
  setenv("HOME", long_home.c_str(), 1);
  EXPECT_EQ(LoadSettings(), -1);
  EXPECT_STREQ(ConfigDir, "");
  EXPECT_EQ(SaveSettings(), -1);
}

TEST_F(SettingsTest, WithoutHomeTheWorkingFolderIsUsed) {
  unsetenv("HOME");
  char cwd[512];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(home), 0);
  testing::internal::CaptureStderr();
  int result = LoadSettings();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(chdir(cwd), 0);
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(ConfigDir, "./.corvaneClassic");
  EXPECT_NE(log.find("WARNING: Environment does not contain HOME variable...using local dir"), std::string::npos);
}

// A key counts only at the start of its line: a theme named after another
// key does not hide that key's own line.
TEST_F(SettingsTest, KeysCountOnlyAtTheStartOfALine) {
  WriteConfig(
      "Corvane Version = 1\nTheme_Name = retroVid_ScaleFactor\nVid_ScaleFactor = 0.5\n"
      "xDroid_Talk = 1\n");
  EXPECT_EQ(LoadSettings(), 0);
  EXPECT_STREQ(GameConfig.Theme_Name, "retroVid_ScaleFactor");
  EXPECT_FLOAT_EQ(GameConfig.Vid_ScaleFactor, 0.5f);
  EXPECT_EQ(GameConfig.Droid_Talk, 0);
}

// A scale no screen can have falls back to 1 with a warning, so the game starts.
TEST_F(SettingsTest, ScaleOutsideItsRangeInTheFileFallsBackToOne) {
  const char *const values[] = {"0", "-1", "nan", "inf", "1000", "4.5", "0.001", "0.2"};
  for (const char *value : values) {
    SetDefaultSettings();
    WriteConfig((std::string("Corvane Version = 1\nVid_ScaleFactor = ") + value + "\n").c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSettings(), 0) << value;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GameConfig.Vid_ScaleFactor, 1.0f) << value;
    EXPECT_NE(err.find("illegal Vid_ScaleFactor"), std::string::npos) << value;
  }
  for (const char *value : {"0.25", "0.5", "4"}) {
    SetDefaultSettings();
    WriteConfig((std::string("Corvane Version = 1\nVid_ScaleFactor = ") + value + "\n").c_str());
    EXPECT_EQ(LoadSettings(), 0);
    EXPECT_EQ(GameConfig.Vid_ScaleFactor, (float)atof(value));
  }
}

// A save that fails on a full disk leaves the old file as it was, and no
// temporary file beside it.
TEST_F(SettingsTest, FailedWriteKeepsTheOldFileWhole) {
  ASSERT_EQ(LoadSettings(), 0);
  ASSERT_EQ(SaveSettings(), 0);
  std::string old_text = ReadTextFile(ConfigFile());
  GameConfig.Draw_Position = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveOnAFullDisk(SaveSettings), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("WARNING: failed to create config-file"), std::string::npos) << err;
  EXPECT_NE(err.find("the old file is kept"), std::string::npos) << err;
  EXPECT_EQ(ReadTextFile(ConfigFile()), old_text);
  std::string dir = std::string(home) + "/.corvaneClassic";
  EXPECT_EQ(RunProgram("ls -A " + dir).out, "config\n");
}

// A value outside its range is cut to it (volumes, the text time) or, where
// it says nothing of what was meant (switches, no number at all), goes back
// to its default; either way with a warning, and the file written afterwards
// holds the value in range.
TEST_F(SettingsTest, ValuesOutsideTheirRangeAreMendedOnReadingAndSavedMended) {
  struct Case {
    const char *key;
    const char *value;
    const char *saved;  // the line SaveSettings then writes
    bool warned;
  };
  static const Case cases[] = {
      {"Current_BG_Music_Volume", "-5", "0.000000", true},
      {"Current_BG_Music_Volume", "1e30", "1.000000", true},
      {"Current_BG_Music_Volume", "inf", "1.000000", true},
      {"Current_BG_Music_Volume", "nan", "0.300000", true},
      {"Current_BG_Music_Volume", "0.75", "0.750000", false},
      {"Current_Sound_FX_Volume", "-0.05", "0.000000", true},
      {"Current_Sound_FX_Volume", "1", "1.000000", false},
      {"WantedTextVisibleTime", "-1e38", "0.000000", true},
      {"WantedTextVisibleTime", "1e9", "60.000000", true},
      {"WantedTextVisibleTime", "-nan", "3.000000", true},
      {"Current_Gamma_Correction", "nan", "1.000000", true},
      {"Draw_Framerate", "7", "1", true},
      {"Droid_Talk", "-1", "0", true},
      {"UseFullscreen", "7", "0", true},
      {"ShowDecals", "0", "0", false},
      {"AllMapVisible", "2", "1", true},
      // Only the limits the menu offers are kept; any other is none.
      {"Frame_Rate_Limit", "60", "60", false},
      {"Frame_Rate_Limit", "90", "0", true},
      {"Frame_Rate_Limit", "-60", "0", true},
      {"Frame_Rate_Limit", "1000", "0", true},
  };
  for (const Case &c : cases) {
    SetDefaultSettings();
    WriteConfig((std::string("Corvane Version = 1\n") + c.key + " = " + c.value + "\n").c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSettings(), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find(std::string("illegal ") + c.key) != std::string::npos, c.warned) << c.key << " " << c.value;
    if (c.warned) {
      EXPECT_NE(err.find(ConfigFile()), std::string::npos) << "the warning names the file: " << err;
    }
    ASSERT_EQ(SaveSettings(), 0);
    EXPECT_NE(ReadTextFile(ConfigFile()).find(std::string("\n") + c.key + " = " + c.saved + "\n"), std::string::npos)
        << c.key << " " << c.value << " saved as\n"
        << ReadTextFile(ConfigFile());
  }
}

// A settings file far longer than any we write (here a sparse 64 GB) is not
// read at all: a warning, and the defaults.
TEST_F(SettingsTest, FileLongerThanAnySettingsFileIsNotRead) {
  WriteConfig("Corvane Version = 1\nDroid_Talk = 1\n");
  ASSERT_EQ(truncate(ConfigFile().c_str(), 64LL << 30), 0) << "a sparse file of 64 GB";
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadSettings(), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("WARNING: config-file " + ConfigFile() + " is longer than 65536 bytes, using the defaults"),
            std::string::npos)
      << err;
  EXPECT_EQ(GameConfig.Droid_Talk, 0);
  // The longest file still read: 64 kB exactly.
  ASSERT_EQ(truncate(ConfigFile().c_str(), SETTINGS_FILE_MAX), 0);
  EXPECT_EQ(LoadSettings(), 0);
  EXPECT_EQ(GameConfig.Droid_Talk, 1);
}

// Options of the command line hold for their run: the file keeps what it had,
// unless the player then changes the setting in the menus.
TEST_F(SettingsTest, OverridesOfARunAreNotSavedButALaterMenuChoiceIs) {
  WriteConfig("Corvane Version = 1\nUseFullscreen = 0\nVid_ScaleFactor = 1.0\nDroid_Talk = 1\n");
  ASSERT_EQ(LoadSettings(), 0);
  OverrideForRun(&GameConfig.UseFullscreen, 1);
  OverrideForRun(&GameConfig.UseFullscreen, 0);  // "-f -w": the last one counts, the file's value stays
  OverrideForRun(&GameConfig.Vid_ScaleFactor, 0.5f);
  GameConfig.Droid_Talk = 0;  // set in the menus
  ASSERT_EQ(SavePlayerSettings(), 0);
  std::string saved = ReadTextFile(ConfigFile());
  EXPECT_NE(saved.find("\nUseFullscreen = 0\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\nVid_ScaleFactor = 1.000000\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\nDroid_Talk = 0\n"), std::string::npos) << saved;
  EXPECT_EQ(GameConfig.Vid_ScaleFactor, 0.5f) << "the run goes on with its options";
  EXPECT_EQ(GameConfig.UseFullscreen, 0);

  OverrideForRun(&GameConfig.UseFullscreen, 1);
  GameConfig.UseFullscreen = 1;  // toggled in the menu back to what the option said: still the player's choice
  SettingChosen(&GameConfig.UseFullscreen);
  ASSERT_EQ(SavePlayerSettings(), 0);
  saved = ReadTextFile(ConfigFile());
  EXPECT_NE(saved.find("\nUseFullscreen = 1\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\nVid_ScaleFactor = 1.000000\n"), std::string::npos) << saved;

  // A new start-up forgets the overrides of the last one.
  SetDefaultSettings();
  GameConfig.Vid_ScaleFactor = 2.0f;
  ASSERT_EQ(SavePlayerSettings(), 0);
  EXPECT_NE(ReadTextFile(ConfigFile()).find("\nVid_ScaleFactor = 2.000000\n"), std::string::npos);
}

// A FIFO named "config" is neither waited on when reading nor written over.
TEST_F(SettingsTest, ConfigThatIsAFifoIsIgnoredAndKept) {
  std::string dir = std::string(home) + "/.corvaneClassic";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(ConfigFile().c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadSettings(), -1);
  EXPECT_EQ(SaveSettings(), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("error in reading config-file"), std::string::npos) << err;
  struct stat st;
  ASSERT_EQ(stat(ConfigFile().c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  unlink(ConfigFile().c_str());
}

TEST_F(SettingsTest, EmptyHomeCountsAsNoHome) {
  setenv("HOME", "", 1);
  char cwd[512];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(home), 0);
  testing::internal::CaptureStderr();
  LoadSettings();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_STREQ(ConfigDir, "./.corvaneClassic");
  EXPECT_NE(err.find("does not contain HOME"), std::string::npos);
  rmdir("./.corvaneClassic");
  ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace
