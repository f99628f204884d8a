// SPDX-License-Identifier: GPL-2.0-or-later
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
  ProgramResult r = RunProgram("cd '" + SIM_DECK + "/map' && " + ProgramWords(SIM) + " " + arguments);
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

// The random player on the Velmora draws every frame with the game's pictures
// and reports the resident memory before and after.
TEST(Simulator, RandomPlayerDrawsEveryFrameAndReportsItsMemory) {
  ProgramResult r = RunProgram("cd '" CORVANE_SOURCE_DIR "/map' && " + ProgramWords(SIM) +
                               " --player random --minutes 0.5 --seed 5 --report-seconds 10");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("player random, frames 1-120 ms\n"), std::string::npos) << r.out;
  long start = -1, end = -1, growth = 0;
  size_t at = r.out.find("Resident memory at the start: ");
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(sscanf(r.out.c_str() + at, "Resident memory at the start: %ld kB", &start), 1);
  at = r.out.find("Resident memory at the end: ");
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(sscanf(r.out.c_str() + at, "Resident memory at the end: %ld kB, growth %ld kB", &end, &growth), 2);
  EXPECT_GT(start, 0);
  EXPECT_EQ(growth, end - start);
  float minutes = 0;
  int frames = 0;
  at = r.out.find("Summary: ");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(sscanf(r.out.c_str() + at, "Summary: %f simulated minutes in %d frames", &minutes, &frames), 2);
  // Frames of 1 to 120 ms, drawn at random: on average about 60 ms.
  EXPECT_GT(frames, 30000 / 120);
  EXPECT_LT(frames, 30000 / 20);
}

TEST(Simulator, ReportsTheLastMomentOnce) {
  std::string out;
  RunSimulator("--minutes 1 --report-seconds 30 --seed 2", &out);
  const std::string last = "t=   60.0s deck ";
  size_t lines = 0;
  for (size_t at = out.find(last); at != std::string::npos; at = out.find(last, at + 1)) lines++;
  EXPECT_EQ(lines, 1u) << out;
}

// Each refusal names the argument at fault and runs nothing; "timeout" stops a
// run that would never end (frames of no time) from hanging the suite.
TEST(Simulator, RefusesBadArgumentsNamingThem) {
  struct Case {
    const char *arguments;
    const char *named;
  } cases[] = {
      {"--frame-ms 0", "--frame-ms: \"0\""},
      {"--frame-ms 0-0", "--frame-ms: \"0-0\""},
      {"--frame-ms 30-10", "--frame-ms: \"30-10\""},
      {"--frame-ms 20ms", "--frame-ms: \"20ms\""},
      {"--frame-ms 10001", "--frame-ms: \"10001\""},
      {"--player fly", "--player: \"fly\""},
      {"--minutes 0", "--minutes: \"0\""},
      {"--minutes two", "--minutes: \"two\""},
      {"--report-seconds -5", "--report-seconds: \"-5\""},
      {"--seed -1", "--seed: \"-1\""},
      {"--debug x", "--debug: \"x\""},
      {"--seed", "no value after \"--seed\""},
      {"--fast", "unknown option \"--fast\""},
      {"one.mission two.mission", "a second mission \"two.mission\""},
  };
  for (const Case &c : cases) {
    ProgramResult r = RunProgram("cd '" + SIM_DECK + "/map' && timeout 60 " + ProgramWords(SIM) + " " + c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.arguments << "\n" << r.err;
    EXPECT_NE(r.err.find("Usage: corvane-sim"), std::string::npos) << c.arguments;
    EXPECT_EQ(r.out, "") << c.arguments;
  }
}

}  // namespace
