// What reaches the player's display, for tests: while a recorder lives, every
// push through the game's display door (the whole screen, an area, the gamma,
// the full screen) is kept in order, and on_push may look at Screen at the
// moment of each push, when it holds exactly what the player is shown.
#ifndef CORVANE_TESTS_SUPPORT_DISPLAY_RECORDER_H
#define CORVANE_TESTS_SUPPORT_DISPLAY_RECORDER_H

#include <SDL.h>

#include <functional>
#include <vector>

#include "render/video.h"

// One recorder at a time; it installs the display hook and removes it again.
struct DisplayRecorder {
  std::vector<DisplayPush> pushes;
  std::function<void(const DisplayPush &push)> on_push;

  DisplayRecorder();
  ~DisplayRecorder();
  DisplayRecorder(const DisplayRecorder &) = delete;
  DisplayRecorder &operator=(const DisplayRecorder &) = delete;

  // The pushes of one kind (DISPLAY_WHOLE ...), in order.
  std::vector<DisplayPush> Of(int kind) const;
  // The index of the first push of the area exactly, or -1.
  int AreaIndex(SDL_Rect area) const;
  void Clear() { pushes.clear(); }
};

#endif
