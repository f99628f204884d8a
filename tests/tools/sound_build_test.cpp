// SPDX-License-Identifier: GPL-2.0-or-later
// The game's samples and songs are committed; a fresh build of them, on any
// processor, must make the same bytes and leave its scratch folder behind it.
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>

#include "support/temp_tree.h"
#include "support/test_support.h"

namespace {

int EntriesIn(const std::string &folder) {
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr) return -1;
  int count = 0;
  while (struct dirent *e = readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") count++;
  }
  closedir(dir);
  return count;
}

TEST(SoundBuild, CommittedSamplesAndSongsEqualAFreshBuild) {
  TempTree tmp;
  ProgramResult r = RunProgram("TMPDIR='" + tmp.root + "' '" CORVANE_SOURCE_DIR "/tools/assets/sound/build' --check");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("generated files match a fresh build"), std::string::npos) << r.out << r.err;
  EXPECT_EQ(EntriesIn(tmp.root), 0);
}

}  // namespace
