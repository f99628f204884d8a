// SPDX-License-Identifier: GPL-2.0-or-later
// The special keys of every frame open the quit question, the cheat menu and
// the main menu; each takes its key, so a press never waits for later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_loop.h"
#include "core/input.h"
#include "core/types.h"
#include "devtools/cheat_menu.h"
#include "world/influencer.h"
#include "support/action_fixture.h"
#include "support/display_recorder.h"
#include "support/pushed_input.h"
#include "support/scripted_screen.h"

using namespace action_test;
using namespace ui_test;

namespace {

struct SpecialKeysTest : ActionTest {
  std::vector<char> cheat_text = std::vector<char>(1 << 14);
  void SetUp() override {
    ActionTest::SetUp();
    OpenScriptedScreen();
    SetCheatTranscript(cheat_text.data(), cheat_text.size());
    Deck({"....", "...."});
    PlaceInfluencer(1, 1);
  }
  void TearDown() override {
    SetCheatTranscript(nullptr, 0);
    CloseScriptedScreen();
    ActionTest::TearDown();
  }
  static void Press(int key, int mod = KMOD_NONE) { PushKey(key, 1, mod); }
};

TEST_F(SpecialKeysTest, QAsksTheQuitQuestion) {
  Press('q');
  Script({Step{}, Keys({'n'})});
  HandleSpecialKeys();
  EXPECT_EQ(Me.status, STATUS_MENU);  // until the next movement step sets it
  EXPECT_FALSE(ScriptOverran());
}

// The main menu reaches the display, and leaving it sets the Influencer going again.
TEST_F(SpecialKeysTest, EscapeOpensTheMainMenu) {
  Me.status = STATUS_TRANSFER;
  Press(SDLK_ESCAPE);
  Script({Keys({SDLK_ESCAPE})});
  DisplayRecorder display;
  HandleSpecialKeys();
  EXPECT_FALSE(display.Of(DISPLAY_WHOLE).empty());
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(SpecialKeysTest, CheatMenuNeedsShiftCtrlAndAltWithC) {
  Press('c', KMOD_LSHIFT | KMOD_LCTRL);
  HandleSpecialKeys();
  EXPECT_EQ(std::string(cheat_text.data()), "");
  EXPECT_EQ(KeyHeld('c'), 0);  // taken all the same
  Press('c', KMOD_LSHIFT | KMOD_LCTRL | KMOD_LALT);
  Script({Keys({'q'})});
  HandleSpecialKeys();
  EXPECT_NE(std::string(cheat_text.data()).find(" q. RESUME game\n"), std::string::npos);
  EXPECT_FALSE(ScriptOverran());
}

// The handheld: button 9 asks the quit question, B (button 2) answers "no";
// button 8 opens the menu and closes it again.
TEST_F(SpecialKeysTest, HandheldButtonsOpenTheQuestionAndTheMenu) {
  auto button = [](int b) {
    Step s;
    s.pushes.push_back([b] { PushJoyButton(b, 1); });
    return s;
  };
  PushJoyButton(9, 1);
  Script({Step{}, button(2)});
  HandleSpecialKeys();
  EXPECT_EQ(Me.status, STATUS_MENU);
  EXPECT_FALSE(ScriptOverran());
  PushJoyButton(8, 1);
  Script({button(8)});
  DisplayRecorder display;
  HandleSpecialKeys();
  EXPECT_FALSE(display.Of(DISPLAY_WHOLE).empty());
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  EXPECT_FALSE(ScriptOverran());
}

}  // namespace
