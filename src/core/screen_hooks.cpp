// SPDX-License-Identifier: GPL-2.0-or-later
// The screens the rules open, installed by start-up; with none installed the rules go on.
#include "core/screen_hooks.h"

// Keeps one function pointer per screen: a Set function replaces it, and the matching Open
// function calls it directly, so the caller waits until the screen returns.
static TakeoverScreenHook takeover_screen = nullptr;
static ScreenHook konsole_screen = nullptr;
static ScreenHook lift_screen = nullptr;
static ScreenHook defeat_screens = nullptr;
static ScreenHook victory_screens = nullptr;
static BriefingScreenHook briefing_screen = nullptr;

void SetTakeoverScreenHook(TakeoverScreenHook hook) { takeover_screen = hook; }
void SetKonsoleScreenHook(ScreenHook hook) { konsole_screen = hook; }
void SetLiftScreenHook(ScreenHook hook) { lift_screen = hook; }
void SetDefeatScreensHook(ScreenHook hook) { defeat_screens = hook; }
void SetVictoryScreensHook(ScreenHook hook) { victory_screens = hook; }
void SetBriefingScreenHook(BriefingScreenHook hook) { briefing_screen = hook; }

// The hook is passed by value, so the result is 1 even if the screen removes or replaces its own
// hook while it runs.
static int Open(ScreenHook hook) {
  if (hook == nullptr) return 0;
  hook();
  return 1;
}

// Tests for null itself, since Open takes only hooks without arguments.
int OpenTakeoverScreen(int droid) {
  if (takeover_screen == nullptr) return 0;
  takeover_screen(droid);
  return 1;
}

int OpenKonsoleScreen(void) { return Open(konsole_screen); }
int OpenLiftScreen(void) { return Open(lift_screen); }
int OpenDefeatScreens(void) { return Open(defeat_screens); }
int OpenVictoryScreens(void) { return Open(victory_screens); }

// The text is handed on without a copy, so it must stay valid until the hook returns.
int OpenBriefingScreen(const char *mission_text) {
  if (briefing_screen == nullptr) return 0;
  briefing_screen(mission_text);
  return 1;
}
