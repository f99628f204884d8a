// SPDX-License-Identifier: GPL-2.0-or-later
// Scripts of one step a pass for the menus, on the scripted player.
#include "support/scripted_screen.h"

#include <cstdlib>
#include <cstring>

#include "core/frame_clock.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/layout.h"
#include "render/text.h"
#include "render/themes.h"
#include "render/video.h"
#include "sound/sound.h"
#include "world/ship.h"
#include "support/pushed_input.h"
#include "support/scripted_player.h"
#include "support/test_screen.h"

namespace ui_test {

static int overran = 0;

// Passes after the last step that still find the screen waiting: each pushes
// Escape, "n" and "q", enough to leave nested menus, the quit question and the
// cheat menu; a screen that waits on past them stops the test process.
enum { FALLBACK_PASSES = 8 };

Step Keys(std::initializer_list<int> keys) {
  Step s;
  for (int key : keys) s.pushes.push_back([key] { PushKey(key, 1); });
  return s;
}

static Step Wheel(int button, int steps) {
  Step s;
  for (int i = 0; i < steps; i++) s.pushes.push_back([button] { PushMouseButton(button, 1); });
  return s;
}

Step WheelDown(int steps) { return Wheel(SDL_BUTTON_WHEELDOWN, steps); }
Step WheelUp(int steps) { return Wheel(SDL_BUTTON_WHEELUP, steps); }

Step Click(int button) {
  Step s;
  s.pushes.push_back([button] { PushMouseButton(button, 1); });
  return s;
}

std::vector<Step> TypeOnWheel(const std::string &text) {
  std::vector<Step> steps;
  // The stick held up turns the wheel once per pass: one release and press per pass.
  auto turn = [&](int button, int first) {
    Step s;
    if (!first) s.pushes.push_back([button] { PushJoyButton(button, 0); });
    s.pushes.push_back([button] { PushJoyButton(button, 1); });
    steps.push_back(s);
  };
  auto release = [&](int button) {
    Step s;
    s.pushes.push_back([button] { PushJoyButton(button, 0); });
    steps.push_back(s);
  };
  for (char c : text) {
    const char *at = (const char *)memchr(TextWheel, c, TEXT_WHEEL_CHARS);
    int index = at != nullptr ? (int)(at - TextWheel) : 0;
    // From "*" one step up gives index 1; index 0 is one down and one up.
    if (index == 0) {
      turn(JOY_DIR_DOWN, 1);
      release(JOY_DIR_DOWN);
      turn(JOY_DIR_UP, 1);
    } else {
      for (int i = 0; i < index; i++) turn(JOY_DIR_UP, i == 0);
    }
    release(JOY_DIR_UP);
    steps.push_back(Keys({'y'}));
  }
  steps.push_back(Keys({'n'}));
  return steps;
}

// One step a pass: the scripted player without a gap.
void Script(const std::vector<Step> &steps) {
  scripted::Start(0);
  overran = 0;
  for (const Step &step : steps) {
    std::vector<std::function<void(void)>> pushes = step.pushes;
    scripted::Then([pushes] {
      for (const std::function<void(void)> &push : pushes) push();
    });
  }
  for (int i = 0; i < FALLBACK_PASSES; i++)
    scripted::Then([] {
      overran = 1;
      PushKey(SDLK_ESCAPE, 1);
      PushKey('n', 1);
      PushKey('q', 1);  // the cheat menu's key reader takes the last key
    });
}

int ScriptOverran(void) { return overran; }

void UseThemes(std::initializer_list<const char *> names, int current) {
  for (int i = 0; i < ThemeList.theme_count && i < THEME_MAX; i++) {
    free(ThemeList.theme_names[i]);
    ThemeList.theme_names[i] = nullptr;
  }
  ThemeList.theme_count = 0;
  for (const char *name : names) ThemeList.theme_names[ThemeList.theme_count++] = strdup(name);
  ThemeList.current_theme = current;
  snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", ThemeList.theme_names[current]);
}

void OpenScriptedScreen(void) {
  ASSERT_TRUE(UseTestScreen(ScreenRect.w, ScreenRect.h, 8)) << SDL_GetError();
  sound_on = 0;
  UserRect = UserRectFull;
  UseThemes({"classic", "ember"}, 0);
  StartScriptFeeder();
}

void StartScriptFeeder(void) { Script({}); }

void CloseScriptedScreen(void) {
  scripted::Stop();
  CloseTestScreen();
}

void ScriptedScreenTest::SetUp() {
  SetDefaultSettings();
  CurLevel = nullptr;  // no deck behind the screens, whatever an earlier test loaded
  UseVirtualClock(1, 100000, 0);
  OpenScriptedScreen();
}

void ScriptedScreenTest::TearDown() {
  CloseScriptedScreen();
  UseVirtualClock(0, 0, 0);
  ResetFrameClock();
}

}  // namespace ui_test
