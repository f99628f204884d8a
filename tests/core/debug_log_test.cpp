// SPDX-License-Identifier: GPL-2.0-or-later
// The diagnostic log: what each level shows and where long messages are cut.
#include "core/debug_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets the global level for one call and restores it before returning, so tests don't affect each
// other. The text goes through "%s", so percent signs in it stay literal.
std::string Logged(int level, int threshold, const char *text) {
  int saved = debug_level;
  debug_level = threshold;
  testing::internal::CaptureStderr();
  DebugLog(level, "%s", text);
  debug_level = saved;
  return testing::internal::GetCapturedStderr();
}

TEST(DebugLog, WritesOnlyUpToTheDebugLevel) {
  EXPECT_EQ(Logged(0, 0, "warning"), "warning");
  EXPECT_EQ(Logged(1, 0, "trace"), "");
  EXPECT_EQ(Logged(2, 2, "trace"), "trace");
  // A threshold of -1 hides even level 0.
  EXPECT_EQ(Logged(0, -1, "silenced"), "");
}

TEST(DebugLog, CutsLongMessagesAt4999Characters) {
  std::string exact(4999, 'a');
  EXPECT_EQ(Logged(0, 0, exact.c_str()), exact);
  // Of 6000 characters the last 1001 are dropped, with no marker added.
  std::string longer(6000, 'b');
  EXPECT_EQ(Logged(0, 0, longer.c_str()), std::string(4999, 'b'));
}

}  // namespace
