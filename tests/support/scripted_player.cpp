// SPDX-License-Identifier: GPL-2.0-or-later
// The scripted player: steps pushed from the passes of a waiting screen.
#include "support/scripted_player.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/frame_clock.h"
#include "core/input.h"
#include "render/text.h"
#include "support/pushed_input.h"

namespace scripted {

struct Step {
  std::function<void(void)> action;
  uint32_t extra_ms;
  std::function<bool(void)> ready;  // none: due by time alone
};

static std::vector<Step> steps;
static std::function<void(void)> watcher;
static size_t next_step = 0;
static uint32_t gap = 20;
static uint32_t due = 0;
static int feeding = 0;
static int started = 0;

// A screen that never ends would spin for ever: past this the test process stops.
enum { SCRIPT_OVERRUN_MS = 600000 };

static void Feed(void) {
  if (feeding) return;
  feeding = 1;
  uint32_t now = ClockTicks();
  if (!started) {
    started = 1;
    due = now + gap;
  }
  if (watcher) watcher();
  if (next_step < steps.size() && now >= due && (!steps[next_step].ready || steps[next_step].ready())) {
    Step &step = steps[next_step++];
    if (step.action) step.action();
    due = now + gap + step.extra_ms;
  } else if (next_step >= steps.size() && now > due && now - due > SCRIPT_OVERRUN_MS) {
    fprintf(stderr, "scripted player: the screen is still waiting long after the last step\n");
    abort();
  }
  feeding = 0;
}

void Start(uint32_t gap_ms) {
  steps.clear();
  next_step = 0;
  gap = gap_ms;
  due = 0;  // set by the first reading of the clock
  started = 0;
  watcher = nullptr;
  SetTextPassHook(Feed);
}

void Stop(void) {
  SetTextPassHook(nullptr);
  steps.clear();
  next_step = 0;
  watcher = nullptr;
}

void EveryPass(std::function<void(void)> watch) { watcher = watch; }

void Then(std::function<void(void)> action) { steps.push_back({action, 0, nullptr}); }

void When(std::function<bool(void)> ready, std::function<void(void)> action) { steps.push_back({action, 0, ready}); }

void Key(SDLKey key) {
  Then([key] { ::PushKey(key, 1); });
}

void Keys(std::initializer_list<SDLKey> keys) {
  std::vector<SDLKey> list(keys);
  Then([list] {
    for (SDLKey key : list) ::PushKey(key, 1);
  });
}

void Stick(int direction_button) {
  Then([direction_button] { PushJoyButton(direction_button, 1); });
  Then([direction_button] { PushJoyButton(direction_button, 0); });
}

void MouseButton(int button) {
  Then([button] {
    ::PushMouseButton(button, 1);
    // Wheel steps are counted at the press; the release only ends a real button.
    if (button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN) ::PushMouseButton(button, 0);
  });
}

void Pointer(int x, int y) {
  Then([x, y] { SDL_WarpMouse((Uint16)x, (Uint16)y); });
}

void Wait(uint32_t ms) { steps.push_back({nullptr, ms, nullptr}); }

int Pending(void) { return (int)(steps.size() - next_step); }

}  // namespace scripted
