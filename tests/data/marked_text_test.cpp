// SPDX-License-Identifier: GPL-2.0-or-later
// The marked-text primitives: finding files, end markers, labels, values and strings, and refusals.
#include "data/marked_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/debug_log.h"
#include "core/settings.h"
#include "support/test_support.h"

namespace {

// A scratch tree: root/graphics, root/work/graphics, with root/work as the working folder.
class FindFileTest : public ::testing::Test {
 protected:
  // The working folder is noted before anything changes it. After the chdir, ".." names root and
  // "." names root/work, which is what makes the relative paths expected below come out. A failed
  // ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_NE(getcwd(saved_cwd, sizeof saved_cwd), nullptr);
    root = MakeTempDir();
    mkdir((root + "/graphics").c_str(), 0700);
    mkdir((root + "/graphics/classic_theme").c_str(), 0700);
    mkdir((root + "/work").c_str(), 0700);
    mkdir((root + "/work/graphics").c_str(), 0700);
    ASSERT_EQ(chdir((root + "/work").c_str()), 0);
    SetDefaultSettings();
  }
  // The move back comes before the removal, since the working folder lies inside the tree. Left in
  // a removed folder, the next test's getcwd would fail.
  void TearDown() override {
    ASSERT_EQ(chdir(saved_cwd), 0);
    RemoveTree(root);
  }
  std::string root;
  char saved_cwd[PATH_MAX];
};

TEST_F(FindFileTest, ParentFolderComesBeforeTheWorkingFolder) {
  WriteTextFile(root + "/graphics/both.png", "parent");
  WriteTextFile(root + "/work/graphics/both.png", "here");
  WriteTextFile(root + "/work/graphics/only_here.png", "here");
  // The folder argument ends in a slash and find_file puts one more before the name, so the path
  // is "../" + "graphics/" + "/" + "both.png". The exact text is compared, doubled slash included.
  EXPECT_STREQ(find_file("both.png", "graphics/", PLAIN_DIR, CRITICAL), "../graphics//both.png");
  EXPECT_STREQ(find_file("only_here.png", "graphics/", PLAIN_DIR, CRITICAL), "./graphics//only_here.png");
}

// The installed data folder is the last resort: a checkout's files win.
TEST_F(FindFileTest, InstalledFolderComesLast) {
  // This string must outlive the pointer stored in InstalledDataFolder below: c_str() makes no
  // copy, so the global is set back to null before the string goes out of scope.
  std::string installed = root + "/installed";
  mkdir(installed.c_str(), 0700);
  mkdir((installed + "/graphics").c_str(), 0700);
  mkdir((installed + "/graphics/classic_theme").c_str(), 0700);
  WriteTextFile(installed + "/graphics/here_too.png", "installed");
  WriteTextFile(root + "/work/graphics/here_too.png", "working");
  WriteTextFile(installed + "/graphics/installed.png", "installed");
  WriteTextFile(installed + "/graphics/classic_theme/config.theme", "installed");
  InstalledDataFolder = installed.c_str();
  // The results are copied into strings at once, so later calls cannot disturb them. The missing
  // file stays a plain pointer, because a std::string cannot be made from null.
  std::string here_too = find_file("here_too.png", "graphics/", PLAIN_DIR, CRITICAL);
  std::string only = find_file("installed.png", "graphics/", PLAIN_DIR, CRITICAL);
  std::string theme = find_file("config.theme", "graphics/", THEME_DIR, CRITICAL);
  char *gone = find_file("gone.png", "graphics/", PLAIN_DIR, SILENT);
  InstalledDataFolder = nullptr;
  EXPECT_EQ(here_too, "./graphics//here_too.png");
  EXPECT_EQ(only, installed + "/graphics//installed.png");
  EXPECT_EQ(theme, installed + "/graphics//classic_theme/config.theme");
  EXPECT_EQ(gone, nullptr);
}

// The data next to the program comes after the working folder's and before
// the installed folder's, so a moved install plays its own copy; a start that
// finds nothing names every folder it tried.
TEST_F(FindFileTest, DataNextToTheProgramComesBeforeTheInstalledFolder) {
  // Three places compete here. both.png lies next to the program and in the installed folder,
  // working.png in the working folder and next to the program, so the two lookups together fix the
  // order of all three.
  std::string next = root + "/prefix/share/games/corvane", installed = root + "/installed";
  for (const std::string &data : {next, installed}) {
    ASSERT_EQ(system(("mkdir -p '" + data + "/graphics'").c_str()), 0);
    WriteTextFile(data + "/graphics/both.png", data);
  }
  WriteTextFile(root + "/work/graphics/working.png", "here");
  WriteTextFile(next + "/graphics/working.png", "next to the program");
  // ProgramDataFolder is a character array and takes a copy of the path, cut to its size if need
  // be, while InstalledDataFolder is only a pointer into the local string.
  snprintf(ProgramDataFolder, sizeof ProgramDataFolder, "%s", next.c_str());
  InstalledDataFolder = installed.c_str();
  std::string both = find_file("both.png", "graphics/", PLAIN_DIR, CRITICAL);
  std::string working = find_file("working.png", "graphics/", PLAIN_DIR, CRITICAL);
  // The death test's child makes a scratch tree of its own: its paths differ.
  EXPECT_EXIT(find_file("gone.png", "graphics/", PLAIN_DIR, CRITICAL), ::testing::ExitedWithCode(255),
              "cannot run without it!\nCorvane looked for its data \\(map/, graphics/, sound/\\) in these folders:\n"
              "  \\.\\. \\(/[^\n]*/test-[^/\n]*\\)\n  \\. \\(/[^\n]*/work\\)\n"
              "  /[^\n]*/prefix/share/games/corvane\n  /[^\n]*/installed\n");
  // The one folder is unset by an empty string, the other by null. The death test ran in a child
  // process, so the globals here still hold what was set above.
  ProgramDataFolder[0] = '\0';
  InstalledDataFolder = nullptr;
  EXPECT_EQ(both, next + "/graphics//both.png");
  EXPECT_EQ(working, "./graphics//working.png");
}

TEST_F(FindFileTest, ThemeFolderKeepsItsDoubledSlash) {
  WriteTextFile(root + "/graphics/classic_theme/config.theme", "x");
  EXPECT_STREQ(find_file("config.theme", "graphics/", THEME_DIR, CRITICAL), "../graphics//classic_theme/config.theme");
}

TEST_F(FindFileTest, MissingFileByMode) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(find_file("gone.png", "graphics/", PLAIN_DIR, SILENT), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStderr();
  EXPECT_EQ(find_file("gone.png", "graphics/", PLAIN_DIR, WARN_MISSING), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: file gone.png not found \n");

  testing::internal::CaptureStderr();
  EXPECT_EQ(find_file("gone.png", "graphics/", THEME_DIR, WARN_MISSING), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "WARNING: file gone.png not found  in theme-dir: graphics/classic_theme/ \n");

  // CRITICAL does not come back to its caller, so it runs in the child process of a death test.
  // The pattern is a regular expression, hence the escaped dots, and has to match only some part
  // of the output.
  EXPECT_EXIT(find_file("gone.png", "graphics/", PLAIN_DIR, CRITICAL), ::testing::ExitedWithCode(255),
              "ERROR: file gone.png not found \\.\\.\\.cannot run without it!\n");
  EXPECT_EXIT(find_file("gone.png", "graphics/", THEME_DIR, CRITICAL), ::testing::ExitedWithCode(255),
              "ERROR: file gone.png not found  in theme-dir: graphics/classic_theme/ \n"
              "\\.\\.\\.cannot run without it!\n");
}

TEST_F(FindFileTest, UnknownModeCountsAsCritical) {
  // 7 is none of the modes used above. The pattern runs from the warning straight into the error
  // line, so the fallback has to be announced first and then followed by the ordinary critical
  // ending.
  EXPECT_EXIT(find_file("gone.png", "graphics/", PLAIN_DIR, 7), ::testing::ExitedWithCode(255),
              "WARNING: unknown critical-value passed to find_file\\(\\): 7\\. Assume CRITICAL\n"
              "ERROR: file gone.png not found ");
}

TEST_F(FindFileTest, NoNameAndNoFolder) {
  testing::internal::CaptureStderr();
  // A null name is answered before the mode counts: even under CRITICAL the call returns null with
  // a message and the process goes on.
  EXPECT_EQ(find_file(nullptr, "graphics/", PLAIN_DIR, CRITICAL), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nError: find_file() called with empty filename!\n");
  WriteTextFile(root + "/top.txt", "x");
  // A null folder adds nothing, but the slashes on both sides of it stay: "../" + "" + "/" +
  // "top.txt" gives "..//top.txt".
  EXPECT_STREQ(find_file("top.txt", nullptr, PLAIN_DIR, CRITICAL), "..//top.txt");
}

TEST_F(FindFileTest, PathsTooLongForTheBufferAreRefusedNotCut) {
  // The cut path would name the existing file "x" in the graphics folder.
  WriteTextFile(root + "/graphics/x", "wrong file");
  std::string name = std::string(FIND_FILE_PATH_SIZE - 16, 'x');
  EXPECT_EQ(find_file(name.c_str(), "graphics/", PLAIN_DIR, WARN_MISSING), nullptr);
  EXPECT_EXIT(find_file(name.c_str(), "graphics/", PLAIN_DIR, CRITICAL), ::testing::ExitedWithCode(255),
              "cannot run without it");
}

// The texts below sit in files of a scratch folder.
class MarkedTextTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir(); }
  void TearDown() override { RemoveTree(dir); }
  std::string File(const std::string &name, const std::string &text) {
    std::string path = dir + "/" + name;
    WriteTextFile(path, text);
    return path;
  }
  std::string dir;
};

TEST_F(MarkedTextTest, TextIsCutAtTheFirstEndMarker) {
  // The text ends before the first of the two markers, with the space in front of it kept. The
  // buffer comes from malloc and is the caller's to free.
  std::string path = File("a.txt", "head *END* middle *END* tail");
  char *text = ReadAndMallocAndTerminateFile(path.c_str(), "*END*");
  EXPECT_STREQ(text, "head ");
  free(text);
}

TEST_F(MarkedTextTest, FileMissingOrWithoutEndMarkerIsFatal) {
  std::string missing = dir + "/none.txt";
  // The whole frame is checked once here; the reports further down are matched from the function
  // line on. "-{70}" stands for 70 dashes, and ".*" before the file name covers the scratch
  // folder's path.
  EXPECT_EXIT(ReadAndMallocAndTerminateFile(missing.c_str(), "*END*"), ::testing::ExitedWithCode(255),
              "\n\n-{70}\nCorvane has encountered a problem:\n"
              "In function 'char\\* ReadAndMallocAndTerminateFile \\( char\\* filename \\):\n\n"
              "Corvane was unable to open a given text file, that should be there and\n"
              "should be accessible\\.\n\n"
              "This might be due to a wrong file name in a mission file, a wrong filename\n"
              "in the source or a serious bug in the source\\.\n\n"
              "The file that couldn't be located was: .*none\\.txt\n\n"
              "Please check that your external text files are properly set up\\.\n\n"
              "Please also don't forget, that you might have to run 'make install'\n"
              "again after you've made modifications to the data files in the source tree\\.\n\n"
              "Corvane will terminate now to draw attention to the data problem it could\n"
              "not resolve\\.\\.\\.\\. Sorry, if that interrupts a major game of yours\\.\\.\\.\\.\\.\n"
              "-{70}\n\n");
  std::string path = File("b.txt", "no marker here");
  EXPECT_EXIT(ReadAndMallocAndTerminateFile(path.c_str(), "*END*"), ::testing::ExitedWithCode(255),
              "In function 'char\\* ReadAndMallocAndTerminateFile \\( char\\* filename \\):\n\n"
              "Corvane was unable to find the string, that should terminate the given\n"
              "file within this file\\.\n\n"
              "This might be due to a corrupt text file on disk that does not confirm to\n"
              "the file standards of this version of corvane or \\(less likely\\) to a serious\n"
              "bug in the reading function\\.\n\n"
              "The file that is concerned is: .*b\\.txt\n"
              "The string, that could not be located was: \\*END\\*\n\n"
              "Please check");
}

TEST(MarkedText, MissingStringIsFatal) {
  // The function ends the process instead of returning null when the string is absent, so a caller
  // may use the result unchecked.
  EXPECT_EXIT(LocateStringInData("some text", "Label:"), ::testing::ExitedWithCode(255),
              "In function 'char\\* LocateStringInData \\( char\\* SearchBeginPointer, char\\* "
              "SearchTextPointer \\):\n\n"
              "A string that was supposed to be in some data, most likely from an external\n"
              "data file could not be found, which indicates a corrupted data file or \n"
              "a serious bug in the reading functions\\.\n\n"
              "The string that couldn't be located was: Label:\n\n"
              "Please check");
}

TEST(MarkedText, LocateFindsTheFirstOccurrenceFromItsStart) {
  const char *text = "a=1 b=2 a=3";
  // These compare addresses, not text: the result points into the given string. The second search
  // starts at offset 1, past the match at 0, and reaches the next "a=" at offset 8.
  EXPECT_EQ(LocateStringInData(text, "a="), text);
  EXPECT_EQ(LocateStringInData(text + 1, "a="), text + 8);
}

TEST(MarkedText, ValuesAreScannedAfterTheLabel) {
  // The blanks, line feed and tab between label and number are skipped by the scan, and %s stops
  // at the next blank, so "next" is not part of the name.
  const char *text = "Speed:  \n\t 4.5 Count: 12 Small: -3 Name: quilfern-7 next";
  float speed = 0;
  int count = 0;
  short small = 0;
  char name[20] = "";
  ReadValueFromString(text, "Speed:", "%f", &speed);
  ReadValueFromString(text, "Count:", "%d", &count);
  ReadValueFromString(text, "Small:", "%hd", &small);
  ReadValueFromString(text, "Name:", "%s", name, sizeof name);
  EXPECT_FLOAT_EQ(speed, 4.5f);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(small, -3);
  EXPECT_STREQ(name, "quilfern-7");
}

TEST(MarkedText, LabelOfALaterRecordIsTakenWhenTheRecordLacksIt) {
  const char *text = "** Record ** Speed: 1 ** Record ** Armour: 4 Speed: 9";
  // Starting one character in keeps strstr from matching the marker at the very beginning, so it
  // finds the second. The value search then runs forward from there: the 1 lies behind it and 9 is
  // the first Speed it meets.
  const char *second = strstr(text + 1, "** Record **");
  int speed = 0;
  ReadValueFromString(second, "Speed:", "%d", &speed);
  EXPECT_EQ(speed, 9);
}

TEST(MarkedText, ScanThatConvertsNothingLeavesTheValue) {
  int value = 77;
  // "many" is no number, so nothing is converted and 77 stays. The process goes on without an
  // error, so a caller that must notice this has to preset the variable.
  ReadValueFromString("Count: many", "Count:", "%d", &value);
  EXPECT_EQ(value, 77);
}

TEST(MarkedText, LabelAtTheVeryEndIsFatal) {
  int value = 0;
  // Running out of text is treated differently from text that does not fit: with nothing after the
  // label the process ends, and white space alone counts as nothing because %d skips it.
  EXPECT_EXIT(ReadValueFromString("Count:", "Count:", "%d", &value), ::testing::ExitedWithCode(255),
              "\n ERROR: ReadValueFromString\\(\\): could not read value  of label Count: with format %d\n");
  EXPECT_EXIT(ReadValueFromString("Count:   \n ", "Count:", "%d", &value), ::testing::ExitedWithCode(255),
              "could not read value");
}

TEST(MarkedText, WordScanNeverOverflowsItsDestination) {
  // The guard follows the word directly, as char arrays need no padding, so a ninth byte would
  // land in it. A size of 8 leaves room for seven characters and the terminator: "averyve".
  struct {
    char word[8];
    char guard[8];
  } dest;
  memset(&dest, 'g', sizeof dest);
  ReadValueFromString("Name: averyveryverylongword", "Name:", "%s", dest.word, sizeof dest.word);
  EXPECT_STREQ(dest.word, "averyve");
  for (char c : dest.guard) EXPECT_EQ(c, 'g');
}

TEST(MarkedText, QuotedStringsIncludingAnEmptyOne) {
  char *said = ReadAndMalocStringFromData("comment=\"Hello there\" rest", "comment=\"", "\"");
  EXPECT_STREQ(said, "Hello there");
  free(said);
  // The closing quote follows at once. The result is an allocated empty string, not null, and has
  // to be freed like the others.
  char *empty = ReadAndMalocStringFromData("comment=\"\" rest", "comment=\"", "\"");
  EXPECT_STREQ(empty, "");
  free(empty);
  // The rest of a line ends before its line end, also where that is a carriage return and a line feed.
  for (const char *text : {"Name=Bridge deck\nnext", "Name=Bridge deck\r\nnext"}) {
    char *line = ReadAndMalocStringFromData(text, "Name=", "\n");
    EXPECT_STREQ(line, "Bridge deck");
    free(line);
  }
  char *quoted = ReadAndMalocStringFromData("said=\"two\r\nlines\"", "said=\"", "\"");
  EXPECT_STREQ(quoted, "two\r\nlines");
  free(quoted);
}

TEST(MarkedText, StringMarkersMissingAreFatal) {
  EXPECT_EXIT(ReadAndMalocStringFromData("nothing", "Start=\"", "\""), ::testing::ExitedWithCode(255),
              "In function 'char\\* ReadAndMalocStringFromData \\( \\.\\.\\. \\):\n\n"
              "A starter string that was supposed to be in some data, most likely from an external\n"
              "data file could not be found, which indicates a corrupted data file or \n"
              "a serious bug in the reading functions\\.\n\n"
              "The string that couldn't be located was: Start=\"\n\n"
              "Please check");
  // The only quote in this text belongs to the start marker. The search for the end marker begins
  // after it, so that quote does not count and the string is unterminated.
  EXPECT_EXIT(ReadAndMalocStringFromData("Start=\"open", "Start=\"", "\""), ::testing::ExitedWithCode(255),
              "In function 'char\\* ReadAndMalocStringFromData \\( \\.\\.\\. \\):\n\n"
              "A terminating string that was supposed to be in some data, most likely from an external\n"
              "data file could not be found, which indicates a corrupted data file or \n"
              "a serious bug in the reading functions\\.\n\n"
              "The string that couldn't be located was: \"\n\n"
              "Please check");
}

TEST(MarkedText, OccurrencesDoNotOverlap) {
  // The count goes on behind each match: in "aaaa" the matches lie at 0 and 2, where overlapping
  // ones would give 3. In "aaa" a single letter is left after the first match, too short for
  // another.
  EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2);
  EXPECT_EQ(CountOccurrences("aaa", "aa"), 1);
  EXPECT_EQ(CountOccurrences("x end_level y end_level", "end_level"), 2);
  EXPECT_EQ(CountOccurrences("none", "zz"), 0);
}

TEST_F(MarkedTextTest, FileLengthKeepsThePosition) {
  std::string path = File("c.txt", "0123456789");
  FILE *f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The position is moved off the start so that a length counted from here (7), or a position left
  // at the end (10) or at 0, would show.
  fseek(f, 3, SEEK_SET);
  EXPECT_EQ(FileLength(f), 10);
  EXPECT_EQ(ftell(f), 3);
  fclose(f);
}

// A FIFO (or a folder) under a data file's name would hang the open: it is
// refused with the framed report. The alarm turns a hang into a failure.
TEST_F(FindFileTest, DataFileThatIsNoPlainFileIsRefused) {
  ASSERT_EQ(mkfifo((root + "/graphics/pipe.png").c_str(), 0600), 0);
  // If the open did block, SIGALRM would kill the child. Death by a signal is not an exit with
  // code 255, so the test would fail after ten seconds.
  EXPECT_EXIT(
      {
        alarm(10);
        find_file("pipe.png", "graphics/", PLAIN_DIR, CRITICAL);
      },
      ::testing::ExitedWithCode(255), "Corvane has encountered a problem:\n.*not a plain file.*pipe\\.png");
  testing::internal::CaptureStderr();
  EXPECT_EQ(find_file("pipe.png", "graphics/", PLAIN_DIR, WARN_MISSING), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("is not a plain file, not used"), std::string::npos);
  EXPECT_EXIT(
      {
        alarm(10);
        ReadAndMallocAndTerminateFile((root + "/graphics/pipe.png").c_str(), "*END*");
      },
      ::testing::ExitedWithCode(255), "not a plain file");
  EXPECT_EXIT(ReadAndMallocAndTerminateFile((root + "/graphics").c_str(), "*END*"), ::testing::ExitedWithCode(255),
              "not a plain file");
}

}  // namespace
