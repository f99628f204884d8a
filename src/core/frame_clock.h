// SPDX-License-Identifier: GPL-2.0-or-later
// The frame clock, and the one door to time: every read of the clock and every
// sleep in the game goes through ClockTicks and ClockDelay, so that tests can
// switch to a virtual clock and run screens that wait seconds in milliseconds.
#ifndef CORVANE_CORE_FRAME_CLOCK_H
#define CORVANE_CORE_FRAME_CLOCK_H

#include <cstdint>

// Milliseconds since SDL started (or the virtual clock's reading).
uint32_t ClockTicks(void);
// Sleeps ms milliseconds (the virtual clock just advances; a replay never sleeps).
void ClockDelay(uint32_t ms);
// Seconds since 1970, for dates the player sees (a high score's).
int64_t CalendarNow(void);
// Scripting seam: with on set, the date is always seconds (a scripted run
// gives the same recording on any day).
void UseFixedCalendar(int on, int64_t seconds);
// What a screen that waits sleeps between its passes: short enough that a key
// answers at once, long enough that the processor rests.
enum { WAITING_PASS_MS = 5 };

// Test seam: with on set, time is virtual. It advances by ms on ClockDelay(ms)
// and by step_per_read on each ClockTicks, so busy-waiting loops end too.
void UseVirtualClock(int on, uint32_t start_ms, uint32_t step_per_read);
void AdvanceVirtualClock(uint32_t ms);
// The virtual clock's reading, read past the run's door (a tool that plays
// a scripted run looks at it without becoming part of the run).
uint32_t VirtualClockNow(void);

void StartFrameTiming(void);
void FinishFrameTiming(void);
// Length of the previous frame in seconds: the multiplier of all motion and timers.
float FrameDuration(void);
// The frames finished in the last full second measured (the rate of the frames
// so far before the first second is over; 10 before any frame).
int FramesPerSecond(void);
// Freezes the clock over a long pause, so the pause never becomes one frame.
void HoldFrameDuration(void);

// Doubles the measured frame rate, so the next FrameDuration is half the
// frame's length: the defeat's slow-motion aftermath.
void DoubleFrameRate(void);

// Cleared by the frame counters in the frame after a hold.
extern int FrameHoldFlag;

// Test seam: puts the clock back to its state before the first frame.
void ResetFrameClock(void);

// Called once a frame: sleeps through ClockDelay as long as it takes to keep
// the frames at most per_second a second (0 or less: no sleep). The frames
// count from a deadline, so a sleep's overshoot is made up in the next; a
// frame that ran late starts the count afresh instead of hurrying the next.
void KeepFrameRate(int per_second);

#endif
