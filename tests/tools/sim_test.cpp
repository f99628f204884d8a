// corvane-sim run as a program on its test mission: minutes of simulated play,
// which under the sanitizer build also shows that nothing reads out of range.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/test_support.h"

namespace {

const std::string SIM_DECK = CORVANE_FIXTURES "/sim";
const std::string SIM = CORVANE_BINARY_DIR "/corvane-sim";

struct Summary {
  int frames, influencer_shots, droid_shots, destroyed, cleared, rides, victories, defeats;
};

Summary RunSimulator(const std::string &arguments, std::string *out) {
  // Run from map/ itself: ".." is the data set's root.
  ProgramResult r = RunProgram("cd '" + SIM_DECK + "/map' && '" + SIM + "' " + arguments);
  EXPECT_EQ(r.status, 0) << r.err;
  *out = r.out;
  Summary s = {};
  size_t at = r.out.find("Summary: ");
  EXPECT_NE(at, std::string::npos) << r.out;
  if (at == std::string::npos) return s;
  float minutes = 0;
  int ended = 0;
  int n = sscanf(r.out.c_str() + at,
                 "Summary: %f simulated minutes in %d frames; Influencer shots %d, droid shots %d, bullets ended %d, "
                 "droids destroyed %d, decks cleared %d, lift rides %d, victories %d, defeats %d",
                 &minutes, &s.frames, &s.influencer_shots, &s.droid_shots, &ended, &s.destroyed, &s.cleared, &s.rides,
                 &s.victories, &s.defeats);
  EXPECT_EQ(n, 10) << r.out;
  return s;
}

TEST(Simulator, InvincibleHunterClearsTheShipAndWins) {
  std::string out;
  Summary s = RunSimulator("--minutes 6 --invincible --seed 7", &out);
  EXPECT_EQ(s.frames, 6 * 60 * 50);
  EXPECT_GT(s.droid_shots, 0);
  EXPECT_GE(s.destroyed, 12);  // both decks, at least once
  EXPECT_GE(s.cleared, 2);
  EXPECT_GE(s.rides, 1);
  EXPECT_GE(s.victories, 1);
  EXPECT_EQ(s.defeats, 0);
  EXPECT_NE(out.find("mission ends in victory"), std::string::npos);
}

TEST(Simulator, MortalHunterWithUnevenFramesFightsAndFalls) {
  std::string out;
  Summary s = RunSimulator("--minutes 4 --frame-ms 1-120 --seed 3", &out);
  EXPECT_GT(s.influencer_shots, 0);
  EXPECT_GT(s.droid_shots, 0);
  EXPECT_GT(s.destroyed, 0);
  EXPECT_GT(s.defeats, 0);
  EXPECT_NE(out.find("mission ends in defeat"), std::string::npos);
}

}  // namespace
