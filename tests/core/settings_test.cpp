#include "core/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
                               "Vid_ScaleFactor = 1.000000\n");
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
  WriteConfig("Corvane Version = 1\nDraw_Energy = off\nDroid_Talk = 1\nVid_ScaleFactor =");
  EXPECT_EQ(LoadSettings(), 0);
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
  const char *const values[] = {"0", "-1", "nan", "inf", "1000", "4.5"};
  for (const char *value : values) {
    SetDefaultSettings();
    WriteConfig((std::string("Corvane Version = 1\nVid_ScaleFactor = ") + value + "\n").c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSettings(), 0) << value;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GameConfig.Vid_ScaleFactor, 1.0f) << value;
    EXPECT_NE(err.find("illegal scale"), std::string::npos) << value;
  }
  for (const char *value : {"0.5", "4"}) {
    SetDefaultSettings();
    WriteConfig((std::string("Corvane Version = 1\nVid_ScaleFactor = ") + value + "\n").c_str());
    EXPECT_EQ(LoadSettings(), 0);
    EXPECT_EQ(GameConfig.Vid_ScaleFactor, (float)atof(value));
  }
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
