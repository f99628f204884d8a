// The mission loop, one frame, the per-frame counters and the victory test.
#ifndef CORVANE_CORE_GAME_LOOP_H
#define CORVANE_CORE_GAME_LOOP_H

#include "core/game_state.h"

void AdvanceFrameCounters(void);
void HandleSpecialKeys(void);
void DetectMissionVictory(void);
int IsDeckCleared(void);

// One pass of the frame loop, in its fixed order.
void RunFrame(void);
// Missions, one after the other, for ever.
[[noreturn]] void RunMissionLoop(void);

#endif
