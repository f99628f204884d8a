// SPDX-License-Identifier: GPL-2.0-or-later
// The random draws: their range and their replay from a seed.
#include "core/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

#ifdef __GLIBC__
// The generator is the C library's own sequence, so a run replays alike on a
// handheld with another C library: every seed's draws as rand() gives them.
TEST(RandomDraw, GivesTheCLibrarySequenceForEverySeed) {
  for (unsigned seed : {0u, 1u, 2u, 7u, 12345u, 2147483647u, 2147483648u, 3000000000u, 4294967295u}) {
    srand(seed);
    SeedRandom(seed);
    for (int i = 0; i < 5000; i++) ASSERT_EQ(RandomDraw(), rand()) << "seed " << seed << " draw " << i;
  }
}
#endif

// A state taken mid-sequence and set again gives the draws that followed it.
TEST(RandomState, SetAgainReplaysTheDrawsThatFollowed) {
  SeedRandom(99);
  for (int i = 0; i < 77; i++) RandomDraw();
  RandomState kept = GetRandomState();
  std::vector<int> after;
  for (int i = 0; i < 200; i++) after.push_back(RandomDraw());
  SeedRandom(5);
  ASSERT_EQ(SetRandomState(kept), 0);
  for (int i = 0; i < 200; i++) ASSERT_EQ(RandomDraw(), after[i]) << i;

  // A ring position out of range is refused and changes nothing.
  ASSERT_EQ(SetRandomState(kept), 0);
  RandomState bad = kept;
  bad.next = RANDOM_STATE_WORDS;
  EXPECT_EQ(SetRandomState(bad), -1);
  EXPECT_EQ(RandomDraw(), after[0]);
}

}  // namespace
