// SPDX-License-Identifier: GPL-2.0-or-later
// The frame loop's drawing: what one frame puts on the display, the
// screenshot key and the pause, on the fixed scene with the game's own
// pictures, with real key events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "app/game_loop.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/layout.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "render/effects.h"
#include "render/video.h"
#include "support/display_recorder.h"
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

// The colours of an area of Screen, row by row.
std::vector<Uint32> AreaColours(SDL_Rect r) {
  std::vector<Uint32> colours;
  for (int y = r.y; y < r.y + r.h; y++)
    for (int x = r.x; x < r.x + r.w; x++) colours.push_back(ColourAt(Screen, x, y));
  return colours;
}

// One frame of play puts the banner with the new score, then the combat window
// and the status strip under it on the display, at the picture scale; and each
// area holds the new picture at the moment it is pushed.
TEST(FramePushes, AFrameShowsTheBannerThenTheCombatWindowAndTheStatusStrip) {
  struct Case {
    float scale;
    SDL_Rect banner, window;
  } cases[] = {{1.0f, {0, 0, 640, 64}, {0, 64, 640, 416}}, {0.5f, {0, 0, 320, 32}, {0, 32, 320, 208}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.scale);
    TempTree tree;
    ASSERT_TRUE(LoadGamePictures(tree, c.scale, 32, "classic"));
    SetUpFixedScene();
    ResetInputState();
    UseVirtualClock(1, 0, 1);
    DrawFixedScene();
    std::vector<Uint32> old_banner = AreaColours(c.banner);
    Score = (float)ShownScore + 5;  // the shown score counts up by one
    SDL_FillRect(Screen, &UserRect, 0);

    DisplayRecorder display;
    std::vector<Uint32> banner_shown;
    Uint32 influencer_shown = 0, deck_shown = 0;
    int cx = UserRect.x + UserRect.w / 2, cy = UserRect.y + UserRect.h / 2;
    display.on_push = [&](const DisplayPush &push) {
      if (push.area.y == 0) banner_shown = AreaColours(c.banner);
      if (push.area.y == c.window.y && push.area.h == c.window.h) {
        influencer_shown = ColourAt(Screen, cx, cy);
        deck_shown = ColourAt(Screen, cx - UserRect.w / 3, cy);
      }
    };
    RunFrame();
    UseVirtualClock(0, 0, 0);
    TearDownFixedScene();

    ASSERT_EQ(display.pushes.size(), 3u);
    EXPECT_EQ(display.AreaIndex(c.banner), 0);
    EXPECT_EQ(display.AreaIndex(c.window), 1);
    // The status strip: the foot of the combat window, as wide as it.
    const DisplayPush &strip = display.pushes[2];
    EXPECT_EQ(strip.kind, DISPLAY_AREA);
    EXPECT_EQ(strip.area.x, c.window.x);
    EXPECT_EQ(strip.area.w, c.window.w);
    EXPECT_EQ(strip.area.y + strip.area.h, c.window.y + c.window.h);
    EXPECT_NE(banner_shown, old_banner) << "the banner shows the new score";
    EXPECT_NE(influencer_shown, 0u) << "the Influencer is in the window pushed";
    EXPECT_NE(deck_shown, 0u) << "the deck is in the window pushed";
  }
}

struct FrameDrawingTest : ::testing::Test {
  TempTree tree;
  void SetUp() override {
    ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
    SetUpFixedScene();
    ResetInputState();
    ResetScreenshots();  // numbered from 0, as at program start
  }
  void TearDown() override {
    UseVirtualClock(0, 0, 0);
    TearDownFixedScene();
  }
};

// The top left of the combat window, where the screenshot's name shows.
std::vector<Uint32> WindowCorner(void) {
  std::vector<Uint32> pixels;
  for (int y = UserRect.y; y < UserRect.y + 30; y++)
    for (int x = UserRect.x; x < UserRect.x + 300; x++) pixels.push_back(ColourAt(Screen, x, y));
  return pixels;
}

// The same corner of a saved screenshot.
std::vector<Uint32> WindowCornerOf(const std::string &path) {
  SDL_Surface *shot = SDL_LoadBMP(path.c_str());
  if (shot == nullptr) return {};
  SDL_Surface *as_screen = SDL_ConvertSurface(shot, Screen->format, SDL_SWSURFACE);
  SDL_FreeSurface(shot);
  std::vector<Uint32> pixels;
  for (int y = UserRect.y; y < UserRect.y + 30; y++)
    for (int x = UserRect.x; x < UserRect.x + 300; x++) pixels.push_back(ColourAt(as_screen, x, y));
  SDL_FreeSurface(as_screen);
  return pixels;
}

TEST_F(FrameDrawingTest, F12WritesNumberedScreenshotsIntoTheWorkingFolder) {
  UseVirtualClock(1, 5000, 0);
  Assemble_Combat_Picture(COMBAT_FLUSH);
  std::vector<Uint32> plain = WindowCorner();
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
  // The frames of the next 2 s show the name over the view, then it is gone.
  Assemble_Combat_Picture(COMBAT_FLUSH);
  EXPECT_NE(WindowCorner(), plain);
  // A shot taken while the name shows is of the view alone.
  Tap(SDLK_F12);
  HandleSpecialKeys();
  std::vector<Uint32> in_shot = WindowCornerOf(tree.Path("run/Screenshot_2.bmp"));
  EXPECT_EQ(in_shot, plain) << "no earlier shot's name in the picture";
  AdvanceVirtualClock(2000);
  Assemble_Combat_Picture(COMBAT_FLUSH);
  EXPECT_EQ(WindowCorner(), plain);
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
