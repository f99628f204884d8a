// SPDX-License-Identifier: GPL-2.0-or-later
// The game installed under a scratch prefix: it plays from any folder with the
// data installed beside it, and without that data it says where it looked.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "support/test_support.h"

namespace {

// Starts program (its shell words) from folder with home as HOME, in the
// background with its log in a file; waits until it has read the ruleset
// (three minutes at most, for emulated runs on a busy machine), then ends it
// as a closing terminal does. The log goes to standard error. The program is
// started on its own, not in a subshell, so the hangup reaches it.
std::string StartUntilTheRulesetIsRead(const std::string &folder, const std::string &program, const std::string &home) {
  std::string log = home + "/game.log";
  return "cd '" + folder + "' || exit 99; HOME='" + home +
         "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 " + program + " -q -d1 2>'" + log +
         "' & pid=$!; for i in $(seq 1800); do grep -q 'found corvane.ruleset' '" + log +
         "' && break; sleep 0.1; done; kill -HUP $pid; wait $pid; status=$?; cat '" + log + "' >&2; exit $status";
}

// The header of a file made by gzip -9n: no name and no time kept, best compression.
void ExpectPlainGzip(const std::string &path) {
  std::string bytes = ReadTextFile(path);
  ASSERT_GE(bytes.size(), 10u) << path;
  EXPECT_EQ(bytes.substr(0, 3), std::string("\x1f\x8b\x08", 3)) << path;
  EXPECT_EQ(bytes[3] & 0x08, 0) << path << " keeps its file name";
  EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << path << " keeps a time";
  EXPECT_EQ(bytes[8], 2) << path << " is not compressed with -9";
}

// Started from "/" with the data only beside the program: the installed
// tree is all there is, so nothing of the checkout or the build is used.
TEST(InstalledGame, PlaysFromAnyFolderWithTheDataInstalledBesideIt) {
  std::string prefix = MakeTempDir(), home = MakeTempDir();
  ProgramResult install =
      RunProgram("'" CORVANE_CMAKE_COMMAND "' --install '" CORVANE_BINARY_DIR "' --prefix '" + prefix + "'");
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  for (const char *file : {"share/games/corvane/map/Velmora.mission", "share/games/corvane/graphics/title.jpg",
                           "share/doc/corvane/copyright", "share/doc/corvane-data/copyright"})
    EXPECT_TRUE(FileExists(prefix + "/" + file)) << file;
  for (const char *file :
       {"share/man/man6/corvane.6.gz", "share/man/man6/corvane-check.6.gz", "share/doc/corvane/changelog.gz"})
    ExpectPlainGzip(prefix + "/" + file);

  ProgramResult run = RunProgram(StartUntilTheRulesetIsRead("/", ProgramWords(prefix + "/games/corvane"), home));
  ProgramResult check = RunProgram("cd / && " + ProgramWords(prefix + "/games/corvane-check"));
  std::string saved = ReadTextFile(home + "/.corvaneClassic/config");
  RemoveTree(prefix);
  RemoveTree(home);
  EXPECT_EQ(run.status, 0) << run.err;
  std::string data = prefix + "/games/../share/games/corvane";
  EXPECT_NE(run.err.find("find_file() found title.jpg in " + data + "/graphics//title.jpg\n"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("find_file() found corvane.ruleset in " + data + "/map//corvane.ruleset\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(saved.rfind("Corvane Version = ", 0), 0u) << saved;
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("No problems found."), std::string::npos) << check.out;
}

// The program alone, in a folder without its data, started from "/".
TEST(InstalledGame, WithoutItsDataItNamesEveryFolderItLookedIn) {
  struct stat st;
  if (stat(CORVANE_INSTALLED_DATA "/graphics", &st) == 0)
    GTEST_SKIP() << "a game installed in " CORVANE_INSTALLED_DATA " would be found";
  std::string prefix = MakeTempDir(), home = MakeTempDir();
  ASSERT_EQ(mkdir((prefix + "/games").c_str(), 0755), 0);
  ASSERT_EQ(RunProgram("cp '" CORVANE_BINARY_DIR "/corvane' '" + prefix + "/games/'").status, 0);
  ProgramResult r = RunProgram("cd / && HOME='" + home + "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                               ProgramWords(prefix + "/games/corvane") + " -q");
  RemoveTree(prefix);
  RemoveTree(home);
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("Corvane looked for its data (map/, graphics/, sound/) in these folders:\n"
                       "  .. (/)\n"
                       "  . (/)\n"
                       "  " +
                       prefix + "/games/../share/games/corvane\n  " CORVANE_INSTALLED_DATA "\n"),
            std::string::npos)
      << r.err;
}

// A bundle starts the program through a dynamic loader, and then the program's
// path names the loader: the folder beside the loader is tried in vain and the
// working folder's data is found as before.
TEST(InstalledGame, StartedThroughItsDynamicLoaderItStillFindsTheData) {
  if (TestEmulator() != nullptr) GTEST_SKIP() << "the emulator names the program itself";
  ProgramResult interp =
      RunProgram("readelf -l '" CORVANE_BINARY_DIR "/corvane' | sed -n 's/.*program interpreter: \\(.*\\)]$/\\1/p'");
  ASSERT_EQ(interp.status, 0) << interp.err;
  std::string loader = interp.out.substr(0, interp.out.find('\n'));
  ASSERT_FALSE(loader.empty());
  std::string home = MakeTempDir();
  ProgramResult r = RunProgram(
      StartUntilTheRulesetIsRead(CORVANE_SOURCE_DIR "/map", "'" + loader + "' '" CORVANE_BINARY_DIR "/corvane'", home));
  RemoveTree(home);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("find_file() found title.jpg in ../graphics//title.jpg\n"), std::string::npos) << r.err;
}

}  // namespace
