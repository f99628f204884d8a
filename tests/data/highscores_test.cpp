#include "data/highscores.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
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
  std::vector<unsigned char> ReadFile() const {
    std::vector<unsigned char> bytes;
    FILE *f = fopen(FilePath().c_str(), "rb");
    if (f == nullptr) return bytes;
    int c;
    while ((c = fgetc(f)) != EOF) bytes.push_back((unsigned char)c);
    fclose(f);
    return bytes;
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

TEST_F(HighscoreTest, NoFileGivesTenEmptyEntriesAndAnyPositiveScoreComesFirst) {
  LoadHighscoreTable();
  for (int i = 0; i < HIGHSCORE_COUNT; i++) {
    EXPECT_STREQ(Highscores[i]->name, "--- empty ---");
    EXPECT_EQ(Highscores[i]->score, -1);
    EXPECT_STREQ(Highscores[i]->date, " --- ");
  }
  EXPECT_EQ(InsertHighscore(0.5f), 0);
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
    EXPECT_EQ(InsertHighscore(c.score), c.place) << c.score;
  }

  // A full table: a score that beats nothing changes nothing; the old tenth drops out.
  SetScores({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
  EXPECT_EQ(InsertHighscore(50.0f), -1);
  EXPECT_EQ(Highscores[9]->score, 50);
  ASSERT_EQ(InsertHighscore(650.0f), 3);
  EXPECT_STREQ(Highscores[3]->name, "");
  EXPECT_EQ(Highscores[3]->score, 0);
  EXPECT_STREQ(Highscores[2]->name, "p2");
  EXPECT_STREQ(Highscores[4]->name, "p3");
  EXPECT_STREQ(Highscores[9]->name, "p8");
}

TEST_F(HighscoreTest, FilledEntryHasTruncatedScoreCutNameAndUtcDate) {
  LoadHighscoreTable();
  ASSERT_EQ(InsertHighscore(1234.9f), 0);
  FillHighscoreEntry(0, "Abcdefghijklmn", 1234.9f, (time_t)1772755200);  // 2026-03-06 00:00 UTC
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
  ASSERT_EQ(InsertHighscore(77.0f), 0);
  FillHighscoreEntry(0, "Ann", 77.0f, 0);
  EXPECT_EXIT(ShutdownProgram(-1), ::testing::ExitedWithCode(255), "Thank you for playing Corvane");
  EXPECT_TRUE(ReadFile().empty());
  EXPECT_EXIT(ShutdownProgram(0), ::testing::ExitedWithCode(0), "Thank you for playing Corvane");
  std::vector<unsigned char> bytes = ReadFile();
  ASSERT_EQ(bytes.size(), (size_t)HIGHSCORE_FILE_BYTES);
  EXPECT_EQ(bytes[16], 77);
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
