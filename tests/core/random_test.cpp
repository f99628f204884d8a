#include "core/random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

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
