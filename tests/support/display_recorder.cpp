// SPDX-License-Identifier: GPL-2.0-or-later
// The record of everything the display door reports while a recorder lives.
#include "support/display_recorder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The hook is a plain function without a context argument, so Record finds the living recorder
// through this pointer. Null means that nobody records.
static DisplayRecorder *active = nullptr;

static int IsPointer(int kind) {
  return kind == DISPLAY_POINTER_SHOWN || kind == DISPLAY_POINTER_HIDDEN || kind == DISPLAY_POINTER_SHAPE;
}

// A pointer push goes into its own list and returns before on_push, so that callback sees pictures
// and the other kinds but not the pointer. The push is stored before the callback runs, which
// therefore finds it as pushes.back().
static void Record(const DisplayPush *push) {
  if (active == nullptr) return;
  if (IsPointer(push->kind)) {
    active->pointer.push_back(*push);
    return;
  }
  active->pushes.push_back(*push);
  if (active->on_push) active->on_push(*push);
}

DisplayRecorder::DisplayRecorder() {
  if (active != nullptr) {
    fprintf(stderr, "display recorder: only one may record at a time\n");
    abort();
  }
  active = this;
  SetDisplayHook(Record);
}

DisplayRecorder::~DisplayRecorder() {
  SetDisplayHook(nullptr);
  active = nullptr;
}

std::vector<DisplayPush> DisplayRecorder::Of(int kind) const {
  std::vector<DisplayPush> of;
  for (const DisplayPush &p : pushes)
    if (p.kind == kind) of.push_back(p);
  return of;
}

bool SameArea(SDL_Rect a, SDL_Rect b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

int DisplayRecorder::AreaIndex(SDL_Rect area) const {
  for (size_t i = 0; i < pushes.size(); i++)
    if (pushes[i].kind == DISPLAY_AREA && SameArea(pushes[i].area, area)) return (int)i;
  return -1;
}

int DisplayRecorder::PointerShown() const {
  // The test comes before the decrement, so an empty list ends the loop without wrapping the
  // unsigned index. Shapes are passed over: hidden followed by a shape still answers 0.
  for (size_t i = pointer.size(); i-- > 0;)
    if (pointer[i].kind != DISPLAY_POINTER_SHAPE) return pointer[i].kind == DISPLAY_POINTER_SHOWN;
  return -1;
}

SDL_Cursor *DisplayRecorder::PointerShape() const {
  for (size_t i = pointer.size(); i-- > 0;)
    if (pointer[i].kind == DISPLAY_POINTER_SHAPE) return pointer[i].shape;
  return nullptr;
}

// Only the sequence of raw pixel values counts, so compare prints taken at one screen format and
// for areas of one size. An area wholly off Screen gives the starting value.
uint64_t AreaPrint(SDL_Rect area) {
  uint64_t print = 1469598103934665603ull;  // FNV-1a over the pixels, row by row
  if (Screen == nullptr) return print;
  SDL_LockSurface(Screen);
  for (int y = area.y; y < area.y + area.h && y < Screen->h; y++)
    for (int x = area.x; x < area.x + area.w && x < Screen->w; x++) {
      if (x < 0 || y < 0) continue;
      // Zeroed for each pixel, because at 8, 16 or 24 bits the copy fills only part of the four
      // bytes.
      Uint32 pixel = 0;
      memcpy(&pixel, (Uint8 *)Screen->pixels + y * Screen->pitch + x * Screen->format->BytesPerPixel,
             Screen->format->BytesPerPixel);
      print = (print ^ pixel) * 1099511628211ull;
    }
  SDL_UnlockSurface(Screen);
  return print;
}
