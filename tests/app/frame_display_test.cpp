// SPDX-License-Identifier: GPL-2.0-or-later
// What the frame loop and the pause put before the player, frame after frame:
// the banner wherever it changed, the pointer while the mouse is in use, and
// the pause's still deck that animates in place under its own banner.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_loop.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/layout.h"
#include "core/settings.h"
#include "render/combat_view.h"
#include "render/text.h"
#include "render/video.h"
#include "play/bullets_blasts.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "support/display_recorder.h"
#include "support/fixed_scene.h"
#include "support/pushed_input.h"
#include "support/temp_tree.h"

namespace {

struct FrameDisplayTest : ::testing::Test {
  TempTree tree;
  void SetUp() override {
    ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
    SetUpFixedScene();
    ResetInputState();
    LiveFixedScene();
  }
  void TearDown() override {
    UseVirtualClock(0, 0, 0);
    ResetInputState();
    TearDownFixedScene();
  }
  static SDL_Rect Banner() { return {0, 0, BannerRect.w, BannerRect.h}; }
  static bool IsBanner(const DisplayPush &push) { return push.kind == DISPLAY_AREA && SameArea(push.area, Banner()); }
  static bool IsWindow(const DisplayPush &push) { return push.kind == DISPLAY_AREA && SameArea(push.area, UserRect); }
};

// The banner comes to the display in every frame in which it changed, with its
// texts, and in no other: the score counting up shows frame by frame, and a
// screen cleared under the game gets the banner back in the next frame.
TEST_F(FrameDisplayTest, EveryFrameShowsTheBannerWhereItChanged) {
  UseVirtualClock(1, 0, 1);
  DeleteAllBullets();  // nothing hits the Influencer: its status stays as it is
  ClearAllBlasts();
  DrawFixedScene();
  uint64_t before = AreaPrint(Banner());
  Score = (float)ShownScore + 2;  // two frames of counting up

  DisplayRecorder display;
  std::vector<uint64_t> banners;  // the banner as pushed
  std::vector<int> windows;       // the banners pushed before each combat window
  display.on_push = [&](const DisplayPush &push) {
    if (IsBanner(push)) banners.push_back(AreaPrint(Banner()));
    if (IsWindow(push)) windows.push_back((int)banners.size());
  };
  RunFrame();
  RunFrame();
  RunFrame();  // the score has caught up: nothing to redraw
  ClearScreen();
  RunFrame();

  ASSERT_EQ(windows, (std::vector<int>{1, 2, 2, 3})) << "each frame's banner comes before its combat window";
  EXPECT_NE(banners[0], before);
  EXPECT_NE(banners[1], banners[0]) << "the next point of the score";
  EXPECT_EQ(banners[2], banners[1]) << "after the clear, the same banner with its texts";
}

// The frame loop shows the pointer while the mouse was used in the last three
// seconds and hides it after, as the display door and SDL both tell.
TEST_F(FrameDisplayTest, ThePointerShowsForThreeSecondsAfterTheMouseWasUsed) {
  UseVirtualClock(1, 50000, 0);
  SDL_Event motion = {};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 100;
  PushEvent(motion);
  struct Case {
    uint32_t later;  // ms after the last frame
    int shown;
  } cases[] = {{0, 1}, {3000, 1}, {1, 0}, {5000, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.later);
    AdvanceVirtualClock(c.later);
    DisplayRecorder display;
    RunFrame();
    EXPECT_EQ(display.PointerShown(), c.shown);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), c.shown ? SDL_ENABLE : SDL_DISABLE);
  }
}

// "c" at the 10th and the 20th pass of the pause, Space at the 30th.
int pause_passes = 0;
void PressThroughThePause(void) {
  pause_passes++;
  if (pause_passes == 10 || pause_passes == 20) PushKey('c', 1);
  if (pause_passes >= 30) PushKey(SDLK_SPACE, 1);
}

// The pause: the deck animates in place under the banner "Pause"; "c" holds
// every picture still under "Cheese", "c" again lets it go on, Space ends it.
TEST_F(FrameDisplayTest, PauseAnimatesUnderItsBannerAndCheeseHoldsThePicture) {
  GameConfig.Draw_Framerate = 0;  // the rate shown changes with the frames, even in a still picture
  // The banners the pause is to show, drawn as the game draws them.
  uint64_t expected_banner[2];
  const int statuses[2] = {STATUS_PAUSE, STATUS_CHEESE};
  for (int i = 0; i < 2; i++) {
    Me.status = statuses[i];
    ShowBanner(nullptr, nullptr, BANNER_FORCE | BANNER_NO_FLUSH);
    expected_banner[i] = AreaPrint(Banner());
  }
  ASSERT_NE(expected_banner[0], expected_banner[1]);
  Me.status = STATUS_MOBILE;
  DrawFixedScene();
  Finepoint me = Me.pos, droid = AllEnemys[0].pos;

  UseVirtualClock(1, 0, 40);  // some 40 ms a pass: the Influencer turns a picture further in most passes
  DisplayRecorder display;
  std::vector<uint64_t> banners;
  std::vector<uint64_t> paused, cheese;  // the combat windows pushed in either mode
  display.on_push = [&](const DisplayPush &push) {
    if (IsBanner(push)) banners.push_back(AreaPrint(Banner()));
    if (IsWindow(push)) (Me.status == STATUS_CHEESE ? cheese : paused).push_back(AreaPrint(UserRect));
  };
  PushKey('p', 1);
  pause_passes = 0;
  SetTextPassHook(PressThroughThePause);
  HandleSpecialKeys();
  SetTextPassHook(nullptr);

  std::vector<uint64_t> expected = {expected_banner[0], expected_banner[1], expected_banner[0]};
  EXPECT_EQ(banners, expected) << "Pause, Cheese, and Pause again, each once";
  EXPECT_EQ(pause_passes, 30);
  // At once, then in the passes where the animation turned a picture further, and only then.
  ASSERT_GE(paused.size(), 8u) << "the paused deck animates";
  EXPECT_LE(paused.size(), 21u);
  for (size_t i = 1; i < paused.size(); i++) EXPECT_NE(paused[i], paused[i - 1]) << "a picture pushed unchanged";
  EXPECT_LE(cheese.size(), 1u) << "in cheese mode nothing changes, so nothing is pushed";
  EXPECT_EQ(Me.pos.x, me.x);
  EXPECT_EQ(Me.pos.y, me.y);
  EXPECT_EQ(AllEnemys[0].pos.x, droid.x) << "animated in place: nothing moves";
  EXPECT_EQ(AllEnemys[0].pos.y, droid.y);
}

// The frame rate limit: the frame loop sleeps through the game's clock to keep
// at most that many frames a second, and each frame's length takes the sleep
// in, so every motion keeps its speed; with none it does not sleep at all.
TEST_F(FrameDisplayTest, FrameRateLimitKeepsTheFramesASecond) {
  DeleteAllBullets();
  ClearAllBlasts();
  struct Case {
    int limit;
    int frames;  // in a second of the clock
  } cases[] = {{60, 60}, {120, 120}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.limit);
    GameConfig.Frame_Rate_Limit = c.limit;
    UseVirtualClock(1, 5000, 0);  // only sleeps move the clock
    RunFrame();                   // the count starts
    uint32_t start = ClockTicks();
    int frames = 0;
    while (ClockTicks() - start < 1000 && frames < 10000) {
      RunFrame();
      frames++;
    }
    EXPECT_NEAR(frames, c.frames, 1);
    EXPECT_NEAR(FrameDuration(), 1.0f / (float)c.limit, 0.0011f) << "the motion of a frame takes the sleep in";
  }
  GameConfig.Frame_Rate_Limit = 0;
  UseVirtualClock(1, 5000, 0);
  RunFrame();
  RunFrame();
  EXPECT_EQ(ClockTicks(), 5000u) << "no limit: the frames never sleep";
}

// Space once ten seconds of the virtual clock have passed in the pause (or,
// should the pause never sleep, after very many passes).
int long_pause_passes = 0;
void SpaceAfterTenSeconds(void) {
  long_pause_passes++;
  if (ClockTicks() >= 10000 || long_pause_passes > 100000) PushKey(SDLK_SPACE, 1);
}

// A pause held for ten seconds sleeps between its passes and pushes a picture
// only when the animation turns one further: at most some thirty a second,
// however fast the machine, and the Influencer still turns at its speed.
TEST_F(FrameDisplayTest, LongPauseSleepsAndPushesOnlyTheAnimationsPictures) {
  GameConfig.Draw_Framerate = 0;
  DrawFixedScene();
  UseVirtualClock(1, 0, 0);  // only the pause's own sleeps move the clock
  DisplayRecorder display;
  int windows = 0;
  display.on_push = [&](const DisplayPush &push) { windows += IsWindow(push); };
  PushKey('p', 1);
  long_pause_passes = 0;
  SetTextPassHook(SpaceAfterTenSeconds);
  HandleSpecialKeys();
  SetTextPassHook(nullptr);

  EXPECT_LT(long_pause_passes, 100000) << "the pause slept: its sleeps are what moved the clock";
  EXPECT_GE(long_pause_passes, 500) << "a pass every few ms: a key answers at once";
  EXPECT_LE(windows, 10 * 34 + 1) << "pictures only as the animation turns";
  EXPECT_GE(windows, 10 * 8) << "the deck still animates";
}

}  // namespace
