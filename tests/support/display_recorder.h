// SPDX-License-Identifier: GPL-2.0-or-later
// What reaches the player's display, for tests: while a recorder lives, every
// push through the game's display door (the whole screen, an area, the gamma,
// the full screen) is kept in order, and on_push may look at Screen at the
// moment of each push, when it holds exactly what the player is shown. What
// the door does to the pointer is kept apart, so that it never shifts the
// pictures' order.
#ifndef CORVANE_TESTS_SUPPORT_DISPLAY_RECORDER_H
#define CORVANE_TESTS_SUPPORT_DISPLAY_RECORDER_H

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "render/video.h"

// One recorder at a time; it installs the display hook and removes it again.
struct DisplayRecorder {
  std::vector<DisplayPush> pushes;
  // The pointer shown, hidden or given a shape (DISPLAY_POINTER_...), in order.
  std::vector<DisplayPush> pointer;
  std::function<void(const DisplayPush &push)> on_push;

  DisplayRecorder();
  ~DisplayRecorder();
  DisplayRecorder(const DisplayRecorder &) = delete;
  DisplayRecorder &operator=(const DisplayRecorder &) = delete;

  // The pushes of one kind (DISPLAY_WHOLE ...), in order.
  std::vector<DisplayPush> Of(int kind) const;
  // The index of the first push of the area exactly, or -1.
  int AreaIndex(SDL_Rect area) const;
  // As the player last saw the pointer: 1 shown, 0 hidden, -1 nothing done to it.
  int PointerShown() const;
  // The shape the pointer was last given, or none.
  SDL_Cursor *PointerShape() const;
  void Clear() {
    pushes.clear();
    pointer.clear();
  }
};

// Whether two rectangles are the same area.
bool SameArea(SDL_Rect a, SDL_Rect b);
// A fingerprint of the colours of an area of Screen, to tell the pictures
// pushed apart without keeping them.
uint64_t AreaPrint(SDL_Rect area);

#endif
