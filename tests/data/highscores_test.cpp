// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score file: reading, insertion, and saves that keep the old file and merge other copies.
#include "data/highscores.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "core/plain_file.h"
#include "core/settings.h"
#include "support/full_disk.h"
#include "support/test_support.h"
#include "core/shutdown.h"

namespace {

struct HighscoreTest : ::testing::Test {
  char folder[64];

  void SetUp() override {
    // A death test runs again in a fresh process, which must find the same folder.
    const char *inherited = getenv("CORVANE_TEST_HIGHSCORE_DIR");
    if (inherited != nullptr) {
      snprintf(folder, sizeof folder, "%s", inherited);
    } else {
      snprintf(folder, sizeof folder, "%s", MakeTempDir().c_str());
      setenv("CORVANE_TEST_HIGHSCORE_DIR", folder, 1);
    }
    snprintf(ConfigDir, sizeof ConfigDir, "%s", folder);
  }
  void TearDown() override {
    unsetenv("CORVANE_TEST_HIGHSCORE_DIR");
    std::string path = std::string(folder) + "/highscores";
    unlink(path.c_str());
    rmdir(folder);
    ConfigDir[0] = '\0';
  }
  std::string FilePath() const { return std::string(folder) + "/highscores"; }
  void WriteFile(const std::vector<unsigned char> &bytes) const {
    FILE *f = fopen(FilePath().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  std::vector<unsigned char> ReadFile(const std::string &name = "highscores") const {
    std::vector<unsigned char> bytes;
    FILE *f = fopen((std::string(folder) + "/" + name).c_str(), "rb");
    if (f == nullptr) return bytes;
    int c;
    while ((c = fgetc(f)) != EOF) bytes.push_back((unsigned char)c);
    fclose(f);
    return bytes;
  }
  // What the settings folder holds besides "." and "..", sorted.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    DIR *dir = opendir(folder);
    while (dir != nullptr) {
      struct dirent *e = readdir(dir);
      if (e == nullptr) break;
      if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    }
    if (dir != nullptr) closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
  }
  // Stored scores from the best down, names "p0".."p9".
  static void SetScores(const std::vector<int> &scores) {
    for (int i = 0; i < HIGHSCORE_COUNT; i++) {
      snprintf(Highscores[i]->name, sizeof Highscores[i]->name, "p%d", i);
      Highscores[i]->score = scores[i];
    }
  }
};

// A file whose every byte is known: names and dates of varying lengths, scores
// that only read right when taken little-endian, and the empty mark -1.
std::vector<unsigned char> SampleFile() {
  std::vector<unsigned char> bytes(HIGHSCORE_FILE_BYTES, 0);
  const int32_t scores[HIGHSCORE_COUNT] = {0x01020304, 70000, 513, 300, 300, 12, 1, -1, -1, -1};
  for (int i = 0; i < HIGHSCORE_COUNT; i++) {
    unsigned char *e = bytes.data() + i * HIGHSCORE_ENTRY_BYTES;
    snprintf((char *)e, 16, "name%d%.*s", i, i, "xxxxxxxxx");
    uint32_t s = (uint32_t)scores[i];
    for (int b = 0; b < 4; b++) e[16 + b] = (unsigned char)(s >> (8 * b));
    snprintf((char *)e + 20, 16, "%02d/03/26", i + 1);
  }
  return bytes;
}

// "name score" of each entry of a file's bytes, best first.
std::vector<std::string> Rows(const std::vector<unsigned char> &bytes) {
  std::vector<std::string> rows;
  for (size_t at = 0; at + HIGHSCORE_ENTRY_BYTES <= bytes.size(); at += HIGHSCORE_ENTRY_BYTES) {
    int32_t score = (int32_t)((uint32_t)bytes[at + 16] | (uint32_t)bytes[at + 17] << 8 |
                              (uint32_t)bytes[at + 18] << 16 | (uint32_t)bytes[at + 19] << 24);
    rows.push_back(std::string((const char *)bytes.data() + at) + " " + std::to_string(score));
  }
  return rows;
}

// No file, and the empty file a save cut short by older versions left.
TEST_F(HighscoreTest, NoFileOrAnEmptyOneGivesTenEmptyEntriesAndAnyPositiveScoreComesFirst) {
  for (bool empty_file : {false, true}) {
    if (empty_file) WriteFile({});
    LoadHighscoreTable();
    for (int i = 0; i < HIGHSCORE_COUNT; i++) {
      EXPECT_STREQ(Highscores[i]->name, "--- empty ---") << empty_file;
      EXPECT_EQ(Highscores[i]->score, -1);
      EXPECT_STREQ(Highscores[i]->date, " --- ");
    }
    EXPECT_EQ(InsertHighscore(0.5f, 0), 0);
  }
}

TEST_F(HighscoreTest, FileReadsLittleEndianAndWritesBackTheSame360Bytes) {
  std::vector<unsigned char> sample = SampleFile();
  WriteFile(sample);
  LoadHighscoreTable();
  EXPECT_EQ(Highscores[0]->score, 0x01020304);
  EXPECT_EQ(Highscores[2]->score, 513);
  EXPECT_EQ(Highscores[9]->score, -1);
  EXPECT_STREQ(Highscores[3]->name, "name3xxx");
  EXPECT_STREQ(Highscores[4]->date, "05/03/26");

  unlink(FilePath().c_str());
  ASSERT_EQ(SaveHighscoreTable(), 0);
  EXPECT_EQ(ReadFile(), sample);
}

TEST_F(HighscoreTest, ShortFileFillsWhatItReachesAndLeavesTheRestZero) {
  std::vector<unsigned char> sample = SampleFile();
  sample.resize(100);  // entries 1 and 2 whole, the first 28 bytes of entry 3
  WriteFile(sample);
  LoadHighscoreTable();
  EXPECT_STREQ(Highscores[1]->name, "name1x");
  EXPECT_EQ(Highscores[1]->score, 70000);
  EXPECT_STREQ(Highscores[2]->name, "name2xx");
  EXPECT_EQ(Highscores[2]->score, 513);
  EXPECT_STREQ(Highscores[2]->date, "03/03/26");  // its first 8 bytes, the rest zero
  for (int i = 3; i < HIGHSCORE_COUNT; i++) {
    EXPECT_STREQ(Highscores[i]->name, "");
    EXPECT_EQ(Highscores[i]->score, 0);
    EXPECT_STREQ(Highscores[i]->date, "");
  }
}

TEST_F(HighscoreTest, OverfullTextFieldsAreKeptTerminated) {
  WriteFile(std::vector<unsigned char>(HIGHSCORE_FILE_BYTES, 'A'));
  LoadHighscoreTable();
  EXPECT_EQ(strlen(Highscores[0]->name), 15u);
  EXPECT_EQ(strlen(Highscores[9]->date), 15u);
}

TEST_F(HighscoreTest, InsertionPlaces) {
  struct Case {
    float score;
    int place;
  };
  const Case cases[] = {
      {300.0f, 3},   // equal scores go below the stored ones
      {301.0f, 1},   //
      {300.5f, 1},   // compared as floats
      {501.0f, 0},   //
      {1.0f, 3},     // beats the first empty entry
      {0.0f, -1},    // nothing, and no name asked
      {-20.0f, -1},  //
  };
  LoadHighscoreTable();
  for (const Case &c : cases) {
    SetScores({500, 300, 300, -1, -1, -1, -1, -1, -1, -1});
    EXPECT_EQ(InsertHighscore(c.score, 0), c.place) << c.score;
  }

  // A full table: a score that beats nothing changes nothing; the old tenth drops out.
  SetScores({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
  EXPECT_EQ(InsertHighscore(50.0f, 0), -1);
  EXPECT_EQ(Highscores[9]->score, 50);
  ASSERT_EQ(InsertHighscore(650.0f, 0), 3);
  EXPECT_STREQ(Highscores[3]->name, "");
  EXPECT_EQ(Highscores[3]->score, 650);
  EXPECT_STREQ(Highscores[2]->name, "p2");
  EXPECT_STREQ(Highscores[4]->name, "p3");
  EXPECT_STREQ(Highscores[9]->name, "p8");
}

TEST_F(HighscoreTest, FilledEntryHasTruncatedScoreCutNameAndUtcDate) {
  LoadHighscoreTable();
  ASSERT_EQ(InsertHighscore(1234.9f, (time_t)1772755200), 0);  // 2026-03-06 00:00 UTC
  SetHighscoreName(0, "Abcdefghijklmn");
  EXPECT_STREQ(Highscores[0]->name, "Abcdefghij");
  EXPECT_EQ(Highscores[0]->score, 1234);
  EXPECT_STREQ(Highscores[0]->date, "06/03/26");
  // The bytes after the terminators stay zero in the file too.
  ASSERT_EQ(SaveHighscoreTable(), 0);
  std::vector<unsigned char> bytes = ReadFile();
  ASSERT_EQ(bytes.size(), (size_t)HIGHSCORE_FILE_BYTES);
  for (int b = 10; b < 16; b++) EXPECT_EQ(bytes[b], 0) << b;
  for (int b = 28; b < 36; b++) EXPECT_EQ(bytes[b], 0) << b;
}

TEST_F(HighscoreTest, SavingWithoutAFolderWritesNothing) {
  LoadHighscoreTable();
  ConfigDir[0] = '\0';
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveHighscoreTable(), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING: no config-dir found, cannot save highscores!"),
            std::string::npos);

  snprintf(ConfigDir, sizeof ConfigDir, "%s/missing", folder);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveHighscoreTable(), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING: failed to create highscores file. Giving up..."),
            std::string::npos);
}

TEST_F(HighscoreTest, NormalEndWritesTheTableAndAFailedEndDoesNot) {
  LoadHighscoreTable();
  RegisterShutdownSave(SaveHighscoreTable);  // as start-up does
  ASSERT_EQ(InsertHighscore(77.0f, 0), 0);
  SetHighscoreName(0, "Ann");
  EXPECT_EXIT(ShutdownProgram(-1), ::testing::ExitedWithCode(255), "Thank you for playing Corvane");
  EXPECT_TRUE(ReadFile().empty());
  EXPECT_EXIT(ShutdownProgram(0), ::testing::ExitedWithCode(0), "Thank you for playing Corvane");
  std::vector<unsigned char> bytes = ReadFile();
  ASSERT_EQ(bytes.size(), (size_t)HIGHSCORE_FILE_BYTES);
  EXPECT_EQ(bytes[16], 77);
}

TEST_F(HighscoreTest, FailedWriteKeepsTheOldFileWholeAndSaysSo) {
  std::vector<unsigned char> sample = SampleFile();
  WriteFile(sample);
  LoadHighscoreTable();
  SetHighscoreName(InsertHighscore(600.0f, 0), "Cy");
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveOnAFullDisk(SaveHighscoreTable), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the old file is kept"), std::string::npos) << err;
  EXPECT_NE(err.find("WARNING: failed to create highscores file. Giving up..."), std::string::npos) << err;
  EXPECT_EQ(ReadFile(), sample);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"highscores"});
  // With room again the score that could not be saved goes in.
  ASSERT_EQ(SaveHighscoreTable(), 0);
  EXPECT_EQ(Rows(ReadFile())[2], "Cy 600");
}

int ExitBeforeRename(const char *) { _exit(7); }

// The program killed in the middle of its save: the old file is whole, and
// the complete temporary file it left replaces nothing.
TEST_F(HighscoreTest, SaveCutShortBeforeItsRenameLeavesTheOldFile) {
  std::vector<unsigned char> sample = SampleFile();
  WriteFile(sample);
  LoadHighscoreTable();
  SetHighscoreName(InsertHighscore(600.0f, 0), "Cy");
  EXPECT_EXIT(
      {
        SetSaveRenameHook(ExitBeforeRename);
        SaveHighscoreTable();
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(ReadFile(), sample);
  std::vector<std::string> entries = FolderEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].rfind("highscores.tmp.", 0), 0u) << entries[1];
  EXPECT_EQ(Rows(ReadFile(entries[1]))[2], "Cy 600");

  // The next start reads the old table; its save clears the leftover away.
  LoadHighscoreTable();
  EXPECT_EQ(Highscores[2]->score, 513);
  ASSERT_EQ(SaveHighscoreTable(), 0);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"highscores"});
  EXPECT_EQ(ReadFile(), sample);
}

// A second copy of the game on the same HOME, in a process of its own: loads
// the table, enters a score and saves, as its normal end would.
void SaveInAnotherCopy(float score, const char *name) {
  pid_t pid = fork();
  if (pid == 0) {
    LoadHighscoreTable();
    SetHighscoreName(InsertHighscore(score, 0), name);
    _exit(SaveHighscoreTable() == 0 ? 0 : 1);
  }
  int status = -1;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(HighscoreTest, ScoresAnotherCopySavedMeanwhileAreKeptAndNoRowIsDoubled) {
  WriteFile(SampleFile());
  LoadHighscoreTable();
  SaveInAnotherCopy(600.0f, "Bee");
  SetHighscoreName(InsertHighscore(400.0f, 0), "Ay");
  ASSERT_EQ(SaveHighscoreTable(), 0);
  const std::vector<std::string> merged = {"name0 16909060", "name1x 70000",   "Bee 600",       "name2xx 513",
                                           "Ay 400",         "name3xxx 300",   "name4xxxx 300", "name5xxxxx 12",
                                           "name6xxxxxx 1",  "name7xxxxxxx -1"};
  EXPECT_EQ(Rows(ReadFile()), merged);
  // The table shown is the merged one; saving it again adds nothing.
  EXPECT_STREQ(Highscores[2]->name, "Bee");
  ASSERT_EQ(SaveHighscoreTable(), 0);
  EXPECT_EQ(Rows(ReadFile()), merged);
}

// The other copy holds the folder while it reads, merges and writes: this
// save waits for it, so neither writes over the other's table.
TEST_F(HighscoreTest, SaveWaitsForAnotherCopysSaveInProgress) {
  WriteFile(SampleFile());
  LoadHighscoreTable();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    int lock = LockFolder(folder);
    char c = lock >= 0 ? 1 : 0;
    if (write(ready[1], &c, 1) != 1) _exit(1);
    usleep(300 * 1000);
    std::vector<unsigned char> bytes = SampleFile();
    snprintf((char *)bytes.data() + 7 * HIGHSCORE_ENTRY_BYTES, 16, "Bee");
    bytes[7 * HIGHSCORE_ENTRY_BYTES + 16] = 5;
    memset(bytes.data() + 7 * HIGHSCORE_ENTRY_BYTES + 17, 0, 3);
    int saved = SaveFileAtomically(FilePath().c_str(), bytes.data(), bytes.size());
    UnlockFolder(lock);
    _exit(saved == 0 ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 1);
  SetHighscoreName(InsertHighscore(400.0f, 0), "Ay");
  EXPECT_EQ(SaveHighscoreTable(), 0);
  int status = -1;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(ready[0]);
  close(ready[1]);
  std::vector<std::string> rows = Rows(ReadFile());
  EXPECT_EQ(rows[3], "Ay 400");
  EXPECT_EQ(rows[8], "Bee 5");
}

// A FIFO named "highscores" is neither waited on nor written over.
TEST_F(HighscoreTest, HighscoresThatAreAFifoAreIgnoredAndKept) {
  std::string path = std::string(folder) + "/highscores";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  LoadHighscoreTable();
  EXPECT_EQ(SaveHighscoreTable(), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("is not a plain file"), std::string::npos) << err;
  EXPECT_EQ(Highscores[0]->score, -1);  // the empty table
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  unlink(path.c_str());
}

}  // namespace
