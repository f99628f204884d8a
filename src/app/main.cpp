// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry: start-up, then missions for ever.
#include <SDL.h>

#include "core/debug_log.h"
#include "app/game_loop.h"
#include "core/input.h"
#include "data/marked_text.h"
#include "render/video.h"
#include "app/startup.h"
#include "sound/sound.h"

int main(int argc, char **argv) {
  sound_on = 1;
  debug_level = 0;
  joy_sensitivity = 1;
  GameOver = 0;
  LocateDataNextToProgram();  // a game installed anywhere finds its own data
  InitProgram(argc, argv);
  HidePointer();
  RunMissionLoop();
}
