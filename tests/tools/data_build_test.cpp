// SPDX-License-Identifier: GPL-2.0-or-later
// The Velmora's generated files (ship, lifts, crew, mission, side views and
// deck previews) are committed; they must be what their sources make.
#include <gtest/gtest.h>

#include "support/test_support.h"

TEST(DataBuild, CommittedFilesEqualAFreshBuild) {
  ProgramResult r = RunProgram("'" CORVANE_SOURCE_DIR "/tools/data/build' --check");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("match a fresh build"), std::string::npos) << r.out << r.err;
}
