// SPDX-License-Identifier: GPL-2.0-or-later
// The random draws: their range and their replay from a seed.
#include "core/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RandomUpTo, ZeroAlwaysGivesZero) {
  SeedRandom(7);
  for (int i = 0; i < 1000; i++) ASSERT_EQ(RandomUpTo(0), 0);
}

TEST(RandomUpTo, CoversZeroToNAndNothingElse) {
  SeedRandom(11);
  int seen[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4000; i++) {
    int r = RandomUpTo(3);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 3);
    seen[r]++;
  }
  for (int v = 0; v < 4; v++) EXPECT_GT(seen[v], 800) << v;
}

// The tools and tests replay a run from its seed: the same seed, the same draws.
TEST(SeedRandom, TheSameSeedReplaysTheSameDraws) {
  auto draws = [](unsigned seed) {
    SeedRandom(seed);
    std::vector<int> v;
    for (int i = 0; i < 50; i++) v.push_back(RandomUpTo(1000));
    return v;
  };
  std::vector<int> first = draws(2);
  EXPECT_EQ(draws(2), first);
  EXPECT_NE(draws(3), first);
}

}  // namespace
