// The frame loop's drawing: the screenshot key and the pause, on the fixed
// scene with the game's own pictures, with real key events.
#include <gtest/gtest.h>

#include <string>

#include "core/frame_clock.h"
#include "app/game_loop.h"
#include "core/input.h"
#include "world/influencer.h"
#include "render/effects.h"
#include "render/video.h"
#include "support/fixed_scene.h"
#include "support/pixel_surfaces.h"
#include "support/pushed_input.h"
#include "support/temp_tree.h"

namespace {

// A press, and the release of the press before it: a release read in the
// same poll as its press would cancel it.
void Tap(int key) {
  PushKey(key, 0);
  PushKey(key, 1);
}

struct FrameDrawingTest : ::testing::Test {
  TempTree tree;
  void SetUp() override {
    ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
    SetUpFixedScene();
    ResetInputState();
    ScreenshotCount = 0;  // as at program start
  }
  void TearDown() override {
    UseVirtualClock(0, 0, 0);
    TearDownFixedScene();
  }
};

TEST_F(FrameDrawingTest, F12WritesNumberedScreenshotsIntoTheWorkingFolder) {
  DrawFixedScene();
  Tap(SDLK_F12);
  HandleSpecialKeys();
  Tap(SDLK_F12);
  HandleSpecialKeys();
  for (const char *name : {"Screenshot_0.bmp", "Screenshot_1.bmp"}) {
    SDL_Surface *shot = SDL_LoadBMP(tree.Path(std::string("run/") + name).c_str());
    ASSERT_NE(shot, nullptr) << name;
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(ColourAt(shot, 330, 270), ColourAt(Screen, 330, 270)) << "the Influencer in the picture";
    SDL_FreeSurface(shot);
  }
}

// The pause draws the view at once and in each of its passes, until Space.
TEST_F(FrameDrawingTest, PauseShowsTheDeckUntilSpace) {
  UseVirtualClock(1, 0, 1);
  Fill(Screen, 0, 0, 0);
  Tap('p');
  Tap(SDLK_SPACE);
  HandleSpecialKeys();
  EXPECT_EQ(Me.status, STATUS_PAUSE);
  EXPECT_NE(ColourAt(Screen, 330, 270), 0u) << "the Influencer is drawn";
  EXPECT_NE(ColourAt(Screen, 100, 200), 0u) << "the deck is drawn";
}

}  // namespace
