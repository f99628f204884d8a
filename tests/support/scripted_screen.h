// SPDX-License-Identifier: GPL-2.0-or-later
// Scripts of steps for the menus and the cheat menu, on the scripted player:
// one step at every pass of the screen (the waiting loops' pass hook), with no
// gap, because the cheat menu's key reader blocks until a key comes and so
// cannot wait for a step that is due later. A screen still waiting when the
// script has run out gets Escape, "n" and "q" for a few passes, and the test
// can tell that it did.
#ifndef CORVANE_TESTS_SUPPORT_SCRIPTED_SCREEN_H
#define CORVANE_TESTS_SUPPORT_SCRIPTED_SCREEN_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace ui_test {

// The events pushed at one pass; an empty step is a pass without input.
struct Step {
  std::vector<std::function<void(void)>> pushes;
};

// Key presses (key-down events; the readers take them, so no key-up is needed).
Step Keys(std::initializer_list<int> keys);
Step WheelDown(int steps);
Step WheelUp(int steps);
Step Click(int button);
// Steps for a text entry read with the character wheel: the characters of
// text (letters and digits), each chosen from the wheel's start and accepted,
// then the finishing key.
std::vector<Step> TypeOnWheel(const std::string &text);

// Replaces the script; the pass count starts again.
void Script(const std::vector<Step> &steps);
// 1 when the screen went on waiting after the last step.
int ScriptOverran(void);

// The display, the script feeder, sound off and the two themes, for a fixture
// that keeps its own clock and settings (the virtual clock must be on).
void OpenScriptedScreen(void);
void CloseScriptedScreen(void);
// Only the feeder, for a test that opens the display its own way (the real start-up).
void StartScriptFeeder(void);

// A 640 x 480 display on the dummy driver, the virtual clock, sound off, the
// default settings, no deck and two themes ("classic", "ember").
struct ScriptedScreenTest : ::testing::Test {
  void SetUp() override;
  void TearDown() override;
};

// Replaces the theme list by these names, current the one at index current.
void UseThemes(std::initializer_list<const char *> names, int current);

}  // namespace ui_test

#endif
