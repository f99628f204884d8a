// SPDX-License-Identifier: GPL-2.0-or-later
// A player on the real display: in transfer mode the Influencer runs into a
// droid, reads both pages, chooses a side, plays the bout and gets its outcome;
// screenshots of every stage at both scales and in both themes. Only with
// CORVANE_SHOTS_DIR set (a folder for the pictures), meant for xvfb-run with
// SDL_VIDEODRIVER=x11; skipped otherwise. In the build folder, for example:
//   mkdir -p shots && CORVANE_SHOTS_DIR=$PWD/shots SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
//   xvfb-run -n 173 -s "-screen 0 640x480x24" ./corvane_tests --gtest_filter='TakeoverOnScreen*'
// (a fixed server number: with -a, a display another run is just starting may be picked).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/frame_clock.h"
#include "app/game_loop.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/random.h"
#include "core/screen_hooks.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "render/text.h"
#include "render/video.h"
#include "support/fixed_scene.h"
#include "support/pushed_input.h"
#include "support/temp_tree.h"
#include "takeover/board.h"
#include "takeover/takeover.h"
#include "play/bullets_blasts.h"

namespace {

enum PlayStyle { PLAY_ACTIVE, PLAY_IDLE, PLAY_INSTANT_WIN, PLAY_TIE_FIRST };

struct ShotRun {
  const char *theme;
  float scale;
  PlayStyle style;
  const char *name;
};

const ShotRun *run;
std::string shots_dir;
std::string last_banner;
int page_presses, pending_release, bouts;
uint32_t last_action;

std::string Banner() {
  std::string s = LastLeftInfo;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void Shot(const std::string &stage) {
  std::string path = shots_dir + "/" + run->name + "_" + stage + ".bmp";
  SDL_SaveBMP(Screen, path.c_str());
  if (getenv("DISPLAY") != nullptr && stage == "result") {
    // what the X server shows, taken apart from SDL
    std::string command = "xwd -root -silent -out '" + shots_dir + "/" + run->name + "_" + stage + ".xwd'";
    if (system(command.c_str()) != 0) fprintf(stderr, "xwd failed\n");
  }
}

// The row a player would aim at: free for a capsule, not yet its own, and a
// straight line of wire or latch to the middle column.
int AimRow(void) {
  for (int r = 0; r < BOARD_ROWS; r++) {
    int s = OwnColor;
    if (Circuit[s][0][r] == WIRE_STOP || Activation[s][0][r] > 0 || RowOwner[r] == s) continue;
    int a = Circuit[s][1][r], b = Circuit[s][2][r];
    if ((a == WIRE || a == LATCH) && (b == WIRE || b == LATCH)) return r;
  }
  return -1;
}

void Player(void) {
  std::string now = Banner();
  if (pending_release) {
    PushEvent(KeyEvent(SDLK_SPACE, 0));
    pending_release = 0;
    return;
  }
  int changed = now != last_banner;
  last_banner = now;
  if (now == "Mobile" && page_presses < 2 && Me.status == STATUS_MOBILE && run != nullptr) {
    // a page: look at it, then press
    if (ClockTicks() - last_action < 400) return;
    Shot(page_presses == 0 ? "page_own" : "page_target");
    PushEvent(KeyEvent('d', 0));  // the player lets go of the direction
    PushEvent(KeyEvent(SDLK_SPACE, 1));
    pending_release = 1;
    page_presses++;
    last_action = ClockTicks();
    return;
  }
  if (!changed) {
    if (now.rfind("Finish-", 0) != 0 || run->style != PLAY_ACTIVE) return;
    if (ClockTicks() - last_action < 150 || CapsulesLeft[0] == 0) return;
    int aim = AimRow();
    if (aim < 0) return;
    last_action = ClockTicks();
    if (CapsuleRow[OwnColor] == aim + 1) {
      PushEvent(KeyEvent(SDLK_SPACE, 1));
      pending_release = 1;
    } else {
      int up = CapsuleRow[OwnColor] == 0 || CapsuleRow[OwnColor] > aim + 1;
      PushEvent(MouseButtonEvent(up ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN, 1));
      PushEvent(MouseButtonEvent(up ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN, 0));
    }
    return;
  }
  if (now == "Color-99") bouts++;
  if (now == "Color-97" && run->style == PLAY_IDLE) PushEvent(KeyEvent('d', 1));  // the right side this time
  if (now == "Color-96" && run->style == PLAY_IDLE) PushEvent(KeyEvent('d', 0));
  if (now == "Color-94") Shot("choose");
  if (now == "Color-93") {
    PushEvent(KeyEvent(SDLK_SPACE, 1));
    pending_release = 1;
  }
  if (now == "Finish-99" && run->style == PLAY_TIE_FIRST && bouts == 1) CapsulesLeft[1] = 0;
  if (now == "Finish-90" && run->style == PLAY_INSTANT_WIN) PushEvent(KeyEvent('w', 1, KMOD_LCTRL | KMOD_LALT));
  if (now == "Finish-60") Shot("bout");
  if (now == "Finish-0") Shot("countdown_over");
  if (now == "Complete" || now == "You cheat" || now == "Rejected" || now == "Burnt Out" || now == "Deadlock") {
    PushEvent(KeyEvent('w', 0));
    Shot(bouts > 1 ? "result_" + std::to_string(bouts) : "result");
  }
}

void Frames(int count) {
  for (int i = 0; i < count; i++) {
    StartFrameTiming();
    RunFrameSteps(FRAME_FULL);
    AdvanceVirtualClock(20);
    FinishFrameTiming();
  }
}

TEST(TakeoverOnScreen, PlayerTakesOverADroid) {
  const char *dir = getenv("CORVANE_SHOTS_DIR");
  if (dir == nullptr) GTEST_SKIP() << "set CORVANE_SHOTS_DIR (and run under xvfb-run with SDL_VIDEODRIVER=x11)";
  shots_dir = dir;
  static const ShotRun runs[] = {{"classic", 1.0f, PLAY_ACTIVE, "classic_full_active"},
                                 {"classic", 0.5f, PLAY_IDLE, "classic_half_idle"},
                                 {"ember", 1.0f, PLAY_TIE_FIRST, "ember_full_tie_first"},
                                 {"ember", 0.5f, PLAY_INSTANT_WIN, "ember_half_instant"}};
  for (const ShotRun &r : runs) {
    SCOPED_TRACE(r.name);
    run = &r;
    TempTree tree;
    ASSERT_TRUE(LoadGamePictures(tree, r.scale, 8, r.theme)) << SDL_GetError();
    SetUpFixedScene();
    // a quiet room: the droid just right of the Influencer, nothing burning, nobody shooting
    AllEnemys[0].pos = {7.3f, 4.0f};
    AllEnemys[0].energy = Druidmap[AllEnemys[0].type].max_energy;
    AllEnemys[1].status = STATUS_OUT;
    Druidmap[AllEnemys[0].type].aggression_rate = 0;
    ClearAllBlasts();
    DeleteAllBullets();
    Me.health = Me.energy;
    Me.text = nullptr;
    InstallTakeoverScreen();
    UseVirtualClock(1, 5000, 1);
    PollInput();
    ResetInputState();
    page_presses = pending_release = bouts = 0;
    last_banner.clear();
    last_action = 0;
    SetTextPassHook(Player);
    SeedRandom(11);

    PushKey(SDLK_SPACE, 1);  // fire held alone: transfer mode
    Frames(20);
    EXPECT_EQ(Me.status, STATUS_TRANSFER);
    Shot("transfer");
    PushKey('d', 1);  // and into the droid
    int type_before = AllEnemys[0].type;
    for (int i = 0; i < 100 && bouts == 0; i++) Frames(1);
    PushKey(SDLK_SPACE, 0);
    PushKey('d', 0);
    Frames(3);
    Shot("after");
    SetTextPassHook(nullptr);

    EXPECT_EQ(page_presses, 2);
    EXPECT_GE(bouts, 1);
    std::string outcome = last_banner;
    fprintf(stderr, "%s: %d bout(s), outcome %s, Influencer type %d, energy %.1f\n", r.name, bouts, outcome.c_str(),
            Me.type, Me.energy);
    if (LeadingColor == OwnColor) {
      EXPECT_EQ(Me.type, type_before);
      EXPECT_EQ(AllEnemys[0].status, STATUS_OUT);
    } else {
      EXPECT_EQ(LeadingColor, RivalColor);
      EXPECT_EQ(Me.type, 0);
    }
    if (r.style == PLAY_TIE_FIRST) {
      EXPECT_GE(bouts, 2);
    }
    if (r.style == PLAY_INSTANT_WIN) {
      EXPECT_EQ(Me.type, type_before);
    }
    TearDownFixedScene();
    UseVirtualClock(0, 0, 0);
    ResetInputState();
    SetTakeoverScreenHook(nullptr);
  }
  run = nullptr;
}

}  // namespace
