// SPDX-License-Identifier: GPL-2.0-or-later
// The whole takeover on the virtual clock with the game's own pictures, and
// input pushed from the waiting screens' pass hook as the banner tells what
// is on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "app/game_loop.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/random.h"
#include "core/screen_hooks.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "play/influencer_movement.h"
#include "render/combat_view.h"
#include "render/fonts.h"
#include "render/picture_set.h"
#include "render/pictures.h"
#include "core/layout.h"
#include "render/text.h"
#include "render/video.h"
#include "support/display_recorder.h"
#include "support/fixed_scene.h"
#include "support/pushed_input.h"
#include "support/render_support.h"
#include "support/scripted_player.h"
#include "support/temp_tree.h"
#include "takeover/board.h"
#include "takeover/takeover.h"
#include "world/ship.h"

namespace {

std::string BannerLeft() {
  std::string s = LastLeftInfo;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// One step of a player's script: at the first pass (after the step before)
// whose banner shows `when` (any banner for null), push the event and run the action.
struct ScriptStep {
  const char *when;
  SDL_Event event;  // type 0: none
  void (*action)(void);
};

std::vector<std::string> banners;  // every left banner text shown, once per change
std::vector<uint32_t> banner_times;

void RecordBanner(void) {
  std::string now = BannerLeft();
  if (banners.empty() || banners.back() != now) {
    banners.push_back(now);
    banner_times.push_back(ClockTicks());
  }
}

// The steps for the scripted player, one pass after the other at the earliest.
void Play(const std::vector<ScriptStep> &script) {
  for (const ScriptStep &step : script) {
    std::string when = step.when != nullptr ? step.when : "";
    scripted::When([when] { return when.empty() || BannerLeft() == when; },
                   [step] {
                     if (step.event.type != 0) PushEvent(step.event);
                     if (step.action != nullptr) step.action();
                   });
  }
}

SDL_Event None() { return SDL_Event{}; }

// Space, then a click, for the two droid pages.
std::vector<ScriptStep> ReadBothPages() {
  return {{"Mobile", KeyEvent(SDLK_SPACE, 1), nullptr},
          {nullptr, KeyEvent(SDLK_SPACE, 0), nullptr},
          {"Mobile", MouseButtonEvent(SDL_BUTTON_LEFT, 1), nullptr},
          {nullptr, MouseButtonEvent(SDL_BUTTON_LEFT, 0), nullptr}};
}

std::vector<ScriptStep> Then(std::vector<ScriptStep> a, const std::vector<ScriptStep> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Time from the first showing of a banner text to the next different one (or to end).
uint32_t Shown(const std::string &text, uint32_t end) {
  for (size_t i = 0; i < banners.size(); i++) {
    if (banners[i] != text) continue;
    return (i + 1 < banners.size() ? banner_times[i + 1] : end) - banner_times[i];
  }
  return 0;
}

struct TakeoverScreenTest : ::testing::Test {
  TempTree tree;
  Level deck;
  int droid = 0;

  void SetUp() override {
    ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
    memset(&deck, 0, sizeof deck);
    deck.number = 0;
    deck.xlen = 8;
    deck.ylen = 3;
    deck.light_timer = -1.0f;
    for (int row = 0; row < deck.ylen; row++) deck.map[row] = (uint8_t *)calloc(deck.xlen, 1);  // floor
    CurLevel = &deck;
    ResetEnemyTable();
    DroidCount = 1;
    Enemy &e = AllEnemys[droid];
    e.type = 23;  // class digit 9
    e.deck = 0;
    e.pos = {3.4f, 1.0f};
    e.energy = Druidmap[23].max_energy;
    e.status = STATUS_MOBILE;
    memset(&Me, 0, sizeof Me);
    Me.type = 0;
    Me.status = STATUS_TRANSFER;
    Me.pos = {3.0f, 1.0f};
    Me.energy = Me.health = Druidmap[0].max_energy;
    Score = 0;
    DeathCount = 0;
    GameOver = 0;
    InvincibleMode = 0;
    SavedEnergy = 0;
    SeedRandom(3);
    UseVirtualClock(1, 1000, 1);
    PollInput();
    ResetInputState();
    banners.clear();
    banner_times.clear();
    scripted::Start(0);
    scripted::EveryPass(RecordBanner);
  }
  void TearDown() override {
    scripted::Stop();
    UseVirtualClock(0, 0, 0);
    ResetInputState();
    SetTakeoverScreenHook(nullptr);
    ResetEnemyTable();
    DroidCount = 0;
    for (int row = 0; row < deck.ylen; row++) free(deck.map[row]);
    CurLevel = nullptr;
  }
};

TEST_F(TakeoverScreenTest, SideChoiceDefaultsToTheLeftAfterTenSeconds) {
  OwnColor = 0;
  RivalColor = 1;
  uint32_t start = ClockTicks();
  ChooseSide();
  uint32_t took = ClockTicks() - start;
  EXPECT_GE(took, 10000u);
  EXPECT_LT(took, 10100u);
  EXPECT_EQ(OwnColor, 0);
  EXPECT_EQ(BannerLeft(), "Color-0");

  Play({{"Color-97", KeyEvent('d', 1), nullptr},
        {nullptr, KeyEvent('d', 0), nullptr},
        {"Color-95", KeyEvent(SDLK_SPACE, 1), nullptr},
        {nullptr, KeyEvent(SDLK_SPACE, 0), nullptr}});
  start = ClockTicks();
  ChooseSide();
  took = ClockTicks() - start;
  EXPECT_GE(took, 500u);
  EXPECT_LT(took, 600u);
  EXPECT_EQ(OwnColor, 1);
  EXPECT_EQ(RivalColor, 0);
}

// A transfer touch won with Ctrl+Alt+W; with a live droid on another deck or without.
void WinByTransferTouch(int droid, int droid_elsewhere) {
  if (droid_elsewhere) {
    DroidCount = 2;
    AllEnemys[1] = AllEnemys[droid];
    AllEnemys[1].deck = 5;
  }
  SDL_Rect user_rect = UserRect;
  InstallTakeoverScreen();
  Play(Then(ReadBothPages(), {{"Color-98", KeyEvent(SDLK_SPACE, 1), nullptr},
                              {nullptr, KeyEvent(SDLK_SPACE, 0), nullptr},
                              {"Finish-90", KeyEvent('w', 1, KMOD_LCTRL | KMOD_LALT), nullptr},
                              {nullptr, KeyEvent('w', 0), nullptr}}));
  CheckInfluenceDroidContacts();
  uint32_t end = ClockTicks();
  EXPECT_EQ(scripted::Pending(), 0);
  EXPECT_EQ(banners.back(), "Complete");
  uint32_t result = Shown("Complete", end);
  EXPECT_GE(result, 3499u) << "the result stays 3.5 s without input";
  EXPECT_LT(result, 3600u);
  EXPECT_EQ(Me.type, 23);
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  EXPECT_EQ(AllEnemys[droid].status, STATUS_OUT);
  EXPECT_EQ(CurLevel->empty, 1) << "the deck's last droid was taken over";
  EXPECT_FLOAT_EQ(Score, (float)Druidmap[23].score) << "no deck bonus for a takeover";
  EXPECT_EQ(UserRect.x, user_rect.x);
  EXPECT_EQ(UserRect.h, user_rect.h);
  DetectMissionVictory();
  EXPECT_EQ(GameOver, droid_elsewhere ? 0 : 1) << "a taken-over slot counts as gone";
}

TEST_F(TakeoverScreenTest, TakingOverTheShipsLastDroidWinsTheMission) { WinByTransferTouch(droid, 0); }

TEST_F(TakeoverScreenTest, TakingOverADecksLastDroidClearsItOnly) { WinByTransferTouch(droid, 1); }

struct BoutRecord {
  int own_capsules, rival_capsules, own_color;
  std::vector<int> circuit;
};
std::vector<BoutRecord> bouts;

void RecordBout(void) {
  bouts.push_back({CapsulesLeft[0], CapsulesLeft[1], OwnColor,
                   std::vector<int>(&Circuit[0][0][0], &Circuit[0][0][0] + sizeof Circuit / sizeof(int))});
}

TEST_F(TakeoverScreenTest, DeadlockStartsANewBoutWithNewCapsulesAndTheLeftSide) {
  bouts.clear();
  // Bout 1 on the right side, the opponent without capsules: nothing moves, a tie.
  // Bout 2: the instant win.
  Play(Then(ReadBothPages(), {{"Color-99", None(), RecordBout},
                              {"Color-98", KeyEvent('d', 1), nullptr},
                              {nullptr, KeyEvent('d', 0), nullptr},
                              {"Color-96", KeyEvent(SDLK_SPACE, 1), nullptr},
                              {"Finish-99", KeyEvent(SDLK_SPACE, 0),
                               [] {
                                 CapsulesLeft[1] = 0;
                                 RecordBout();
                               }},
                              {"Color-99", None(), RecordBout},
                              {"Finish-95", KeyEvent('w', 1, KMOD_LCTRL | KMOD_LALT), nullptr},
                              {nullptr, KeyEvent('w', 0), nullptr}}));
  InstallTakeoverScreen();
  OpenTakeoverScreen(droid);
  uint32_t end = ClockTicks();
  EXPECT_EQ(scripted::Pending(), 0);
  ASSERT_EQ(bouts.size(), 3u);
  EXPECT_EQ(bouts[1].own_color, 1) << "bout 1 was played on the right";
  bouts.erase(bouts.begin() + 1);
  EXPECT_EQ(bouts[0].own_capsules, 3);
  EXPECT_EQ(bouts[0].rival_capsules, 13);
  EXPECT_EQ(bouts[1].own_capsules, 3) << "new capsules after the deadlock";
  EXPECT_EQ(bouts[1].rival_capsules, 13);
  EXPECT_EQ(bouts[1].own_color, 0) << "the left side preselected again";
  EXPECT_NE(bouts[0].circuit, bouts[1].circuit) << "a new circuit";
  uint32_t deadlock = Shown("Deadlock", end);
  EXPECT_GE(deadlock, 3499u);
  EXPECT_LT(deadlock, 3700u);
  uint32_t bout = Shown("Finish-0", end);
  EXPECT_GE(bout, 3900u) << "the 4 s burn-out follows the countdown";
  EXPECT_LT(bout, 4100u);
  EXPECT_EQ(banners.back(), "Complete");
  EXPECT_EQ(Me.type, 23);
}

// The strip from the board's window to the screen's foot, and how it looks
// with a help line (none: the background alone), drawn on a scratch screen.
SDL_Rect HelpStrip() {
  int top = UserRectClassic.y + UserRectClassic.h;
  return {0, (Sint16)top, (Uint16)Screen->w, (Uint16)(Screen->h - top)};
}
uint64_t StripWith(const char *line) {
  LoadLatePicture(LATE_TAKEOVER_BG);
  SDL_Rect strip = HelpStrip(), area = strip;
  SDL_BlitSurface(TakeoverBgPicture, &area, Screen, &strip);
  if (line != nullptr) DrawCenteredText(Screen, MenuFont, strip.y + (strip.h - GlyphHeight(MenuFont)) / 2, line);
  return AreaPrint(HelpStrip());
}

// Under the board the player reads the keys of the moment: left and right
// while the side is chosen, up, down and fire in the bout, nothing once the
// outcome shows. The bout pushes a picture only at its steps, and sleeps
// between them.
int takeover_phase = 0;  // 0 the side choice, 1 the bout

TEST_F(TakeoverScreenTest, HelpLineUnderTheBoardAndABoutThatSleepsBetweenItsSteps) {
  const uint64_t side = StripWith("Left/Right: choose a side   Fire: start");
  const uint64_t bout = StripWith("Up/Down: move   Fire: set a capsule");
  const uint64_t none = StripWith(nullptr);
  ASSERT_NE(side, bout);
  ASSERT_NE(side, none);
  UseVirtualClock(1, 1000, 0);  // only the screens' sleeps move the clock
  DisplayRecorder display;
  std::vector<uint64_t> at_side, at_bout, at_outcome;
  display.on_push = [&](const DisplayPush &push) {
    if (push.kind != DISPLAY_WHOLE) return;
    std::string left = BannerLeft();
    uint64_t shown = AreaPrint(HelpStrip());
    if (left == "You cheat")
      at_outcome.push_back(shown);
    else if (takeover_phase == 0 && left.rfind("Color-", 0) == 0)
      at_side.push_back(shown);
    else if (takeover_phase == 1)
      at_bout.push_back(shown);
    // A bout that never slept would never end on this clock: moved on, it fails on the count.
    if (at_bout.size() > 5000) AdvanceVirtualClock(COUNTDOWN_TICK_MS);
  };
  // The side taken after a few ticks; then a bout of the whole ten seconds and
  // the burn-out, which no one leads and the cheat wins.
  takeover_phase = 0;
  Play(Then(ReadBothPages(), {{"Color-96", KeyEvent(SDLK_SPACE, 1), [] { takeover_phase = 1; }},
                              {nullptr, KeyEvent(SDLK_SPACE, 0), nullptr},
                              {"Finish-98", None(), [] {
                                 CapsulesLeft[1] = 0;
                                 InvincibleMode = 1;
                               }}}));
  uint32_t start = ClockTicks();
  InstallTakeoverScreen();
  OpenTakeoverScreen(droid);
  uint32_t took = ClockTicks() - start;
  InvincibleMode = 0;
  EXPECT_EQ(scripted::Pending(), 0);
  EXPECT_GE(took, 14000u) << "the sleeps moved the clock through the whole bout";

  ASSERT_GE(at_side.size(), 3u);
  EXPECT_EQ(at_side, std::vector<uint64_t>(at_side.size(), side));
  ASSERT_FALSE(at_bout.empty());
  EXPECT_EQ(at_bout, std::vector<uint64_t>(at_bout.size(), bout));
  ASSERT_GE(at_outcome.size(), 2u);
  at_outcome.pop_back();  // the screen cleared on the way back to the deck
  EXPECT_EQ(at_outcome, std::vector<uint64_t>(at_outcome.size(), none));
  // Ten seconds of a picture a step (60 ms), and the burn-out's ticks.
  EXPECT_LE(at_bout.size(), 10u * (1000 / GAME_STEP_MS + 1) + BURN_OUT_TICKS + 2);
}

}  // namespace
