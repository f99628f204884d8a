// SPDX-License-Identifier: GPL-2.0-or-later
// The frame clock: durations, holds, the frame rate and the virtual clock.
#include "core/frame_clock.h"

#include <gtest/gtest.h>

#include "core/shared_flags.h"

namespace {

struct FrameClockTest : ::testing::Test {
  void SetUp() override {
    ResetFrameClock();
    UseVirtualClock(1, 1000, 0);
  }
  void TearDown() override { UseVirtualClock(0, 0, 0); }

  static void Frame(uint32_t ms) {
    StartFrameTiming();
    AdvanceVirtualClock(ms);
    FinishFrameTiming();
  }
};

TEST_F(FrameClockTest, TenFramesPerSecondBeforeTheFirstFrame) { EXPECT_FLOAT_EQ(FrameDuration(), 0.1f); }

TEST_F(FrameClockTest, DurationIsTheLastFrameWithoutAveraging) {
  Frame(20);
  EXPECT_FLOAT_EQ(FrameDuration(), 0.02f);
  Frame(50);
  EXPECT_FLOAT_EQ(FrameDuration(), 0.05f);
}

TEST_F(FrameClockTest, ZeroMillisecondFrameGivesZeroDuration) {
  Frame(0);
  EXPECT_EQ(FrameDuration(), 0.0f);
}

TEST_F(FrameClockTest, HoldKeepsTheDurationFromBeforeThePause) {
  Frame(25);
  EXPECT_FLOAT_EQ(FrameDuration(), 0.025f);
  BannerDirty = 0;
  HoldFrameDuration();
  EXPECT_EQ(BannerDirty, 1);
  Frame(5000);  // the long pause is never measured
  EXPECT_FLOAT_EQ(FrameDuration(), 0.025f);
  FrameHoldFlag = 0;  // as the next frame's counters do
  EXPECT_FLOAT_EQ(FrameDuration(), 0.025f);
  Frame(10);
  EXPECT_FLOAT_EQ(FrameDuration(), 0.01f);
}

TEST_F(FrameClockTest, VirtualClockAdvancesOnDelayAndReads) {
  UseVirtualClock(1, 0, 2);
  EXPECT_EQ(ClockTicks(), 0u);
  EXPECT_EQ(ClockTicks(), 2u);
  ClockDelay(100);
  EXPECT_EQ(ClockTicks(), 104u);
}

TEST_F(FrameClockTest, DoubledFrameRateHalvesTheNextDuration) {
  Frame(40);
  DoubleFrameRate();
  EXPECT_FLOAT_EQ(FrameDuration(), 0.02f);
}

// A suspended machine or a debugger stop is one huge frame: it is held like a
// pause, so the frame after it moves by the frame before it.
TEST_F(FrameClockTest, FrameLongerThanASecondIsHeld) {
  Frame(30);
  EXPECT_FLOAT_EQ(FrameDuration(), 0.03f);
  Frame(1000);  // a second is still a frame
  EXPECT_FLOAT_EQ(FrameDuration(), 1.0f);
  Frame(30);
  EXPECT_FLOAT_EQ(FrameDuration(), 0.03f);  // as the frame's movement asks
  BannerDirty = 0;
  Frame(600000);  // ten minutes
  EXPECT_EQ(FrameHoldFlag, 1);
  EXPECT_EQ(BannerDirty, 1);
  EXPECT_FLOAT_EQ(FrameDuration(), 0.03f);
  FrameHoldFlag = 0;  // as the next frame's counters do
  EXPECT_FLOAT_EQ(FrameDuration(), 0.03f);
}

// The rate shown is the count of the frames of a whole second; before the
// first second is over it is the rate of the frames so far, and a pause is
// never counted as slow frames: the rate from before it stays.
TEST_F(FrameClockTest, RateCountsAWholeSecondAndLeavesPausesOut) {
  EXPECT_EQ(FramesPerSecond(), 10);  // as FrameDuration assumes
  for (int i = 0; i < 5; i++) Frame(20);
  EXPECT_EQ(FramesPerSecond(), 50);
  for (int i = 0; i < 45; i++) Frame(20);
  EXPECT_EQ(FramesPerSecond(), 50);
  for (int i = 0; i < 99; i++) Frame(10);
  EXPECT_EQ(FramesPerSecond(), 50);  // the next second is not over yet
  Frame(10);
  EXPECT_EQ(FramesPerSecond(), 100);

  HoldFrameDuration();
  Frame(900);  // the pause: not measured
  FrameHoldFlag = 0;
  for (int i = 0; i < 20; i++) Frame(50);
  EXPECT_EQ(FramesPerSecond(), 20);
  ResetFrameClock();
  EXPECT_EQ(FramesPerSecond(), 10);
}

}  // namespace
