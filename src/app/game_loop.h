// SPDX-License-Identifier: GPL-2.0-or-later
// The mission loop, one frame, the per-frame counters and the victory test.
#ifndef CORVANE_APP_GAME_LOOP_H
#define CORVANE_APP_GAME_LOOP_H

#include <cstdint>

#include "core/game_state.h"

void AdvanceFrameCounters(void);
void HandleSpecialKeys(void);
// The pause loop: animation without movement until Space.
void PauseGame(void);
// Darkens the current deck once it is cleared and its light timer has run out.
void DarkenClearedDeck(void);
// Ends the mission in victory when no live droid is left on the whole ship.
void DetectMissionVictory(void);

// How a frame runs: in full, or headless (no special keys, no pointer, no drawing).
enum { FRAME_FULL = 0, FRAME_HEADLESS = 1 };

// Steps 2 to 18 of a frame, in their fixed order; the real loop and the headless
// driver share them, the headless one skipping the steps that read the special
// keys and the pointer or that draw.
void RunFrameSteps(int mode);
// Test seam: when set, RunFrameSteps names each step before it runs it.
typedef void (*FrameStepHook)(const char *step);
void SetFrameStepHook(FrameStepHook hook);

// One pass of the frame loop.
void RunFrame(void);
// The deck and shaft rectangles of the ship's side view scaled as its pictures are,
// once after each mission start.
void ScaleShipRects(float factor);
// The start of a mission up to its first frame: at the first start a mission
// kept by the quit question is offered and, when taken, goes on on its deck;
// otherwise a new mission with its briefing and intro.
void StartNextMission(int first);
// Missions, one after the other, for ever.
[[noreturn]] void RunMissionLoop(void);

// The headless frame driver, for tests and tools: the simulation on the loaded
// deck with a fixed frame duration, on the virtual clock, without a window.
// StartHeadlessRun switches the virtual clock on and measures one frame of
// frame_ms, so the very first frame already moves by frame_ms.
void StartHeadlessRun(uint32_t frame_ms);
// One frame that lasts frame_ms; its length is the next frame's duration.
void RunHeadlessFrame(uint32_t frame_ms);
// Back to the real clock.
void StopHeadlessRun(void);

#endif
