#include "core/game_loop.h"

#include <SDL.h>

#include "core/frame_clock.h"

void AdvanceFrameCounters(void) {
  // The hold flag is cleared here, after the timers above it have used the
  // duration from before the hold; from here on FrameDuration measures again.
  if (FrameHoldFlag) FrameHoldFlag = 0;

  // The shown score follows the score by at most one point per frame.
  if ((float)ShownScore < Score) ShownScore++;
  if (Score < (float)ShownScore) ShownScore--;
}

void HandleSpecialKeys(void) {}

void DetectMissionVictory(void) {}

int IsDeckCleared(void) { return 1; }

void RunFrame(void) {
  StartFrameTiming();
  AdvanceFrameCounters();
  HandleSpecialKeys();
  DetectMissionVictory();
  FinishFrameTiming();
}

void RunMissionLoop(void) {
  for (;;) {
    GameOver = 0;
    while (!GameOver) RunFrame();
  }
}
