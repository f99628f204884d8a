// SPDX-License-Identifier: GPL-2.0-or-later
// The pointer around a console, on the game's own pictures: the arrow while
// the console is open, the cross-hair again when the player logs out, shown
// only when the mouse is in use.
#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "core/input.h"
#include "render/picture_set.h"
#include "render/video.h"
#include "shipsystems/console.h"
#include "support/display_recorder.h"
#include "support/fixed_scene.h"
#include "support/scripted_player.h"
#include "support/temp_tree.h"
#include "support/test_screen.h"

namespace {

struct ConsolePointerTest : ::testing::Test {
  TempTree tree;
  void SetUp() override {
    ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
    if (!VideoMakesPointers()) GTEST_SKIP() << "this SDL makes no mouse pointers on the dummy video driver";
    ASSERT_NE(ArrowCursor, nullptr);
    ASSERT_NE(CrosshairCursor, nullptr);
    SetUpFixedScene();
    ResetInputState();
    UseVirtualClock(1, 100000, 0);
  }
  void TearDown() override {
    scripted::Stop();
    UseVirtualClock(0, 0, 0);
    ResetInputState();
    TearDownFixedScene();
  }
};

TEST_F(ConsolePointerTest, LoggingOutBringsTheCrossHairBack) {
  struct Case {
    int mouse_used;  // the pointer moved just before the console was entered
  } cases[] = {{1}, {0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mouse_used);
    AdvanceVirtualClock(10000);  // the mouse of the case before is long unused
    SetPointerShape(CrosshairCursor);
    if (c.mouse_used) {
      SDL_WarpMouse(600, 20);  // over the banner, away from the console's entries
      PollInput();
    }
    DisplayRecorder display;
    scripted::Start(20);
    scripted::Key(SDLK_SPACE);  // "Logout from console", lit at first
    EnterKonsole();

    ASSERT_FALSE(display.pointer.empty());
    EXPECT_EQ(display.pointer.front().kind, DISPLAY_POINTER_SHAPE);
    EXPECT_EQ(display.pointer.front().shape, ArrowCursor) << "the console's pointer";
    EXPECT_EQ(display.PointerShape(), CrosshairCursor) << "the game's pointer again";
    EXPECT_EQ(SDL_GetCursor(), CrosshairCursor);
    EXPECT_EQ(display.PointerShown(), c.mouse_used);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), c.mouse_used ? SDL_ENABLE : SDL_DISABLE);
  }
}

}  // namespace
