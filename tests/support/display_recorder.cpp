// The record of every push through the display door while a recorder lives.
#include "support/display_recorder.h"

#include <cstdio>
#include <cstdlib>

static DisplayRecorder *active = nullptr;

static void Record(const DisplayPush *push) {
  if (active == nullptr) return;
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

int DisplayRecorder::AreaIndex(SDL_Rect area) const {
  for (size_t i = 0; i < pushes.size(); i++) {
    const SDL_Rect &r = pushes[i].area;
    if (pushes[i].kind == DISPLAY_AREA && r.x == area.x && r.y == area.y && r.w == area.w && r.h == area.h)
      return (int)i;
  }
  return -1;
}
