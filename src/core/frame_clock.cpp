#include "core/frame_clock.h"

#include <SDL.h>

#include "core/shared_flags.h"

int FrameHoldFlag = 0;

static uint32_t frame_start = 0;
static float frame_rate = 10.0f;
static float last_duration = 0.0f;

static int virtual_on = 0;
static uint32_t virtual_now = 0;
static uint32_t virtual_step = 0;

uint32_t ClockTicks(void) {
  if (!virtual_on) return SDL_GetTicks();
  uint32_t now = virtual_now;
  virtual_now += virtual_step;
  return now;
}

void ClockDelay(uint32_t ms) {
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

void StartFrameTiming(void) { frame_start = ClockTicks(); }

// A frame longer than this was a suspended machine or a stop in a debugger,
// not play: it is held like a pause instead of becoming one huge step.
static const uint32_t LONGEST_FRAME_MS = 1000;

void FinishFrameTiming(void) {
  if (FrameHoldFlag) return;
  uint32_t delay = ClockTicks() - frame_start;
  if (delay > LONGEST_FRAME_MS) {
    HoldFrameDuration();
    return;
  }
  // A 0 ms frame gives an infinite rate and so a duration of 0.
  frame_rate = 1000.0f / (float)delay;
}

float FrameDuration(void) {
  if (FrameHoldFlag) return last_duration;
  last_duration = 1.0f / frame_rate;
  return last_duration;
}

void DoubleFrameRate(void) { frame_rate *= 2.0f; }

void HoldFrameDuration(void) {
  FrameHoldFlag = 1;
  BannerDirty = 1;
}

void ResetFrameClock(void) {
  frame_start = 0;
  frame_rate = 10.0f;
  last_duration = 0.0f;
  FrameHoldFlag = 0;
}
