// SPDX-License-Identifier: GPL-2.0-or-later
// scripts/check_includes.py on small trees: it passes folders in floors and
// prints them, and fails on a circle of folders even when no two files
// include each other in a circle.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_tree.h"
#include "support/test_support.h"

namespace {

ProgramResult CheckTree(const TempTree &tree) {
  tree.Write("scripts/check_includes.py", ReadTextFile(CORVANE_SOURCE_DIR "/scripts/check_includes.py"));
  return RunProgram("/usr/bin/python3 '" + tree.Path("scripts/check_includes.py") + "'");
}

TEST(CheckIncludes, PrintsTheFoldersInFloors) {
  TempTree tree;
  tree.Write("src/low/a.h", "");
  tree.Write("src/mid/b.h", "#include \"low/a.h\"\n");
  tree.Write("src/top/c.cpp", "#include \"mid/b.h\"\n#include \"low/a.h\"\n");
  ProgramResult r = CheckTree(tree);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(" 1: low\n 2: mid\n 3: top\n"), std::string::npos) << r.out;
}

TEST(CheckIncludes, FailsOnACircleOfFoldersAndNamesAnIncludeOfEachTie) {
  TempTree tree;
  // No file circle: up/x.cpp -> down/y.h, down/z.cpp -> up/w.h.
  tree.Write("src/up/w.h", "");
  tree.Write("src/up/x.cpp", "#include \"down/y.h\"\n");
  tree.Write("src/down/y.h", "");
  tree.Write("src/down/z.cpp", "#include \"up/w.h\"\n");
  ProgramResult r = CheckTree(tree);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("folder cycle between: down, up"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("down uses up: down/z includes up/w"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("up uses down: up/x includes down/y"), std::string::npos) << r.out;
}

}  // namespace
