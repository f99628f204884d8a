// SPDX-License-Identifier: GPL-2.0-or-later
// The clock, real or virtual, and the measured length of the frame before.
#include "core/frame_clock.h"

#include <SDL.h>

#include <ctime>

#include "core/run_recording.h"
#include "core/shared_flags.h"

int FrameHoldFlag = 0;

static uint32_t frame_start = 0;
static float frame_rate = 10.0f;
static float last_duration = 0.0f;

// The frame rate shown: frames counted over windows of at least one second.
// A hold stops the window, so a pause is never counted as slow frames; the
// last rate measured stays until the next window is full.
static const uint32_t RATE_WINDOW_MS = 1000;
static const int RATE_BEFORE_MEASURING = 10;  // the rate FrameDuration assumes at first
static int rate_window_running = 0;
static uint32_t rate_window_start = 0;
static int rate_window_frames = 0;
static uint32_t rate_window_elapsed = 0;  // up to the window's last frame
static int rate_measured = -1;            // none yet

static int virtual_on = 0;
static uint32_t virtual_now = 0;
static uint32_t virtual_step = 0;

// KeepFrameRate's count: the rate kept to (0 none), since when, how many frames.
static int pace_rate = 0;
static uint32_t pace_start = 0;
static uint32_t pace_frames = 0;

static uint32_t DeviceTicks(void) {
  if (!virtual_on) return SDL_GetTicks();
  uint32_t now = virtual_now;
  virtual_now += virtual_step;
  return now;
}

// A replay takes its time from the recording, the clock never read.
uint32_t ClockTicks(void) { return RunClock(Replaying() ? 0 : DeviceTicks()); }

static int fixed_calendar_on = 0;
static int64_t fixed_calendar = 0;

void UseFixedCalendar(int on, int64_t seconds) {
  fixed_calendar_on = on;
  fixed_calendar = seconds;
}

int64_t CalendarNow(void) {
  if (Replaying()) return RunCalendar(0);
  return RunCalendar(fixed_calendar_on ? fixed_calendar : (int64_t)time(nullptr));
}

void ClockDelay(uint32_t ms) {
  if (Replaying()) return;  // as fast as it can
  if (!virtual_on) {
    SDL_Delay(ms);
    return;
  }
  virtual_now += ms;
}

void UseVirtualClock(int on, uint32_t start_ms, uint32_t step_per_read) {
  virtual_on = on;
  virtual_now = start_ms;
  virtual_step = step_per_read;
}

void AdvanceVirtualClock(uint32_t ms) { virtual_now += ms; }

uint32_t VirtualClockNow(void) { return virtual_now; }

void StartFrameTiming(void) {
  frame_start = ClockTicks();
  if (!rate_window_running) {
    rate_window_running = 1;
    rate_window_start = frame_start;
    rate_window_frames = 0;
    rate_window_elapsed = 0;
  }
}

static void CountFrame(uint32_t now) {
  if (!rate_window_running) return;
  rate_window_frames++;
  rate_window_elapsed = now - rate_window_start;
  if (rate_window_elapsed < RATE_WINDOW_MS) return;
  rate_measured = (int)((uint64_t)rate_window_frames * 1000u / rate_window_elapsed);
  rate_window_start = now;
  rate_window_frames = 0;
  rate_window_elapsed = 0;
}

int FramesPerSecond(void) {
  if (rate_measured >= 0) return rate_measured;
  // Before the first full second: the rate of the frames so far.
  if (rate_window_frames == 0 || rate_window_elapsed == 0) return RATE_BEFORE_MEASURING;
  return (int)((uint64_t)rate_window_frames * 1000u / rate_window_elapsed);
}

// A frame longer than this was a suspended machine or a stop in a debugger,
// not play: it is held like a pause instead of becoming one huge step.
static const uint32_t LONGEST_FRAME_MS = 1000;

// The frame's length as measured, 0 for a held frame.
static uint32_t MeasureFrame(void) {
  if (FrameHoldFlag) {
    rate_window_running = 0;  // the next frame starts the count afresh
    return 0;
  }
  uint32_t now = ClockTicks();
  uint32_t delay = now - frame_start;
  if (delay > LONGEST_FRAME_MS) {
    HoldFrameDuration();
    return delay;
  }
  CountFrame(now);
  // A 0 ms frame gives an infinite rate and so a duration of 0.
  frame_rate = 1000.0f / (float)delay;
  return delay;
}

// A recorded run notes every frame's end, and a replay checks it there.
void FinishFrameTiming(void) { RunFrameEnded(MeasureFrame()); }

float FrameDuration(void) {
  if (FrameHoldFlag) return last_duration;
  last_duration = 1.0f / frame_rate;
  return last_duration;
}

void DoubleFrameRate(void) { frame_rate *= 2.0f; }

void HoldFrameDuration(void) {
  FrameHoldFlag = 1;
  BannerDirty = 1;
  rate_window_running = 0;
}

void ResetFrameClock(void) {
  frame_start = 0;
  frame_rate = 10.0f;
  last_duration = 0.0f;
  FrameHoldFlag = 0;
  rate_window_running = 0;
  rate_window_frames = 0;
  rate_window_elapsed = 0;
  rate_measured = -1;
  pace_rate = 0;
}

void KeepFrameRate(int per_second) {
  if (per_second <= 0) {
    pace_rate = 0;
    return;
  }
  uint32_t now = ClockTicks();
  if (per_second != pace_rate) {
    pace_rate = per_second;
    pace_start = now;
    pace_frames = 0;
  }
  pace_frames++;
  uint32_t due = pace_start + (uint32_t)((uint64_t)pace_frames * 1000u / (uint32_t)per_second);
  int32_t wait = (int32_t)(due - now);
  if (wait > 0) {
    ClockDelay((uint32_t)wait);
    return;
  }
  // Late by more than a frame (a slow frame, a screen that waited): afresh from now.
  if (-wait > 1000 / per_second) {
    pace_start = now;
    pace_frames = 0;
  }
}
