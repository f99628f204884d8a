#include "core/debug_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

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
  EXPECT_EQ(Logged(0, -1, "silenced"), "");
}

TEST(DebugLog, CutsLongMessagesAt4999Characters) {
  std::string exact(4999, 'a');
  EXPECT_EQ(Logged(0, 0, exact.c_str()), exact);
  std::string longer(6000, 'b');
  EXPECT_EQ(Logged(0, 0, longer.c_str()), std::string(4999, 'b'));
}

TEST(RandomUpTo, ZeroAlwaysGivesZero) {
  srand(7);
  for (int i = 0; i < 1000; i++) ASSERT_EQ(RandomUpTo(0), 0);
}

TEST(RandomUpTo, CoversZeroToNAndNothingElse) {
  srand(11);
  int seen[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4000; i++) {
    int r = RandomUpTo(3);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 3);
    seen[r]++;
  }
  for (int v = 0; v < 4; v++) EXPECT_GT(seen[v], 800) << v;
}

}  // namespace
