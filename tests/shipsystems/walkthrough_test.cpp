// SPDX-License-Identifier: GPL-2.0-or-later
// A walk through the ship's screens in the real game on a real display, for a
// person to look at: with CORVANE_WALKTHROUGH naming a folder (and, under Xvfb,
// SDL_VIDEODRIVER=x11), the Influencer walks onto a console of the bridge,
// browses the droid database, looks at the deck map and the ship map, logs
// out, walks onto a lift and rides it to another deck; a screenshot of every
// screen goes into the folder. CORVANE_WALKTHROUGH_SCALE sets the scale.
// Without CORVANE_WALKTHROUGH the test is skipped.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/frame_clock.h"
#include "app/game_loop.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/screen_hooks.h"
#include "core/settings.h"
#include "app/startup.h"
#include "play/mission.h"
#include "world/influencer.h"
#include "play/influencer_movement.h"
#include "render/effects.h"
#include "render/video.h"
#include "support/pushed_input.h"
#include "support/scratch_home.h"
#include "support/scripted_player.h"
#include "world/map_queries.h"
#include "world/ship.h"

namespace {

std::string out_folder;
int shots = 0;

// The game numbers its screenshots from 0 in the working folder; each is
// renamed after what it shows.
void Shot(const char *name) {
  SaveScreenshot();
  char from[64];
  snprintf(from, sizeof from, "Screenshot_%d.bmp", shots++);
  std::string to = out_folder + "/" + name + ".bmp";
  if (rename(from, to.c_str()) != 0) perror(from);
}

void ShotStep(const char *name) {
  scripted::Then([name] { Shot(name); });
}

// Holds or releases a key as a player would, by events.
void Hold(int key, int down) {
  static int held[SDLK_LAST];
  if (held[key] == down) return;
  held[key] = down;
  PushKey(key, down);
}

Level *DeckNumbered(int number) {
  for (int i = 0; i < curShip.level_count; i++)
    if (curShip.levels[i]->number == number) return curShip.levels[i];
  return nullptr;
}

// Frames until done() or the time runs out; returns done().
template <typename Done>
bool FramesUntil(Done done, uint32_t ms) {
  uint32_t start = ClockTicks();
  while (!done() && ClockTicks() - start < ms) RunFrame();
  return done();
}

TEST(Walkthrough, OntoAConsoleThroughItsScreensAndOntoALiftToAnotherDeck) {
  const char *folder = getenv("CORVANE_WALKTHROUGH");
  if (folder == nullptr) GTEST_SKIP() << "set CORVANE_WALKTHROUGH to a folder for the screenshots";
  out_folder = folder;
  const char *scale = getenv("CORVANE_WALKTHROUGH_SCALE") != nullptr ? getenv("CORVANE_WALKTHROUGH_SCALE") : "1.0";
  mkdir(out_folder.c_str(), 0755);
  ScratchHome home;

  char arg0[] = "corvane", arg1[] = "-w", arg2[] = "-q", arg3[] = "-r";
  char arg4[16];
  snprintf(arg4, sizeof arg4, "%s", scale);
  char *argv[] = {arg0, arg1, arg2, arg3, arg4, nullptr};
  InitProgram(5, argv);
  SetBriefingScreenHook(nullptr);  // the briefing is not what this walk looks at
  InitNewMission("Velmora.mission");
  ScaleShipRects(GameConfig.Vid_ScaleFactor);
  ClearScreen();
  GameOver = 0;
  InvincibleMode = 1;         // a droid's shot must not end the walk
  GameConfig.Droid_Talk = 1;  // so the deck's entry remark shows on arrival

  // The bridge, two tiles right of the console on its left wall.
  CurLevel = DeckNumbered(0);
  ASSERT_NE(CurLevel, nullptr);
  ASSERT_EQ(TileAt(CurLevel, 1, 9), TILE_CONSOLE_LEFT);
  Me.pos = {3.0f, 9.0f};
  Me.speed = {0, 0};
  ResetPositionHistory();
  FramesUntil([] { return false; }, 500);
  Shot("01_bridge");

  scripted::Start(150);
  scripted::Then([] {
    Hold('e', 0);
    Hold('a', 0);
  });
  ShotStep("02_console_menu");
  scripted::Key(SDLK_s);
  scripted::Key(SDLK_SPACE);
  scripted::Wait(600);
  ShotStep("03_droid_page_0");
  scripted::Key(SDLK_d);
  ShotStep("04_droid_page_1");
  scripted::Key(SDLK_d);
  ShotStep("05_droid_page_2");
  scripted::Key(SDLK_ESCAPE);
  scripted::Key(SDLK_s);
  scripted::Key(SDLK_SPACE);
  ShotStep("06_deck_map");
  scripted::Key(SDLK_SPACE);
  scripted::Key(SDLK_s);
  scripted::Key(SDLK_SPACE);
  ShotStep("07_ship_map");
  scripted::Key(SDLK_SPACE);
  ShotStep("08_console_menu_ship_map_lit");
  scripted::Key(SDLK_s);      // 3 -> 0
  scripted::Key(SDLK_SPACE);  // log out
  Hold('a', 1);
  Hold('e', 1);
  ASSERT_TRUE(FramesUntil([] { return scripted::Pending() == 0; }, 20000)) << "the console did not open";
  scripted::Stop();
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  FramesUntil([] { return false; }, 300);
  Shot("09_logged_out");

  // The bridge's lift: walk there from a tile beside it, braking to stand on its middle.
  int stop = -1;
  for (int l = 0; l <= curShip.lift_count; l++)
    if (curShip.lifts[l].deck == 0 && curShip.lifts[l].x != 99 && curShip.lifts[l].down >= 0) stop = l;
  ASSERT_GE(stop, 0);
  static Finepoint lift;
  lift = {(float)curShip.lifts[stop].x, (float)curShip.lifts[stop].y};
  static int key = 0;
  const struct { int dx, dy, key; } sides[] = {{1, 0, 'a'}, {-1, 0, 'd'}, {0, 1, 'w'}, {0, -1, 's'}};
  for (const auto &side : sides)
    if (TileAt(CurLevel, lift.x + 2 * side.dx, lift.y + 2 * side.dy) == TILE_FLOOR &&
        TileAt(CurLevel, lift.x + side.dx, lift.y + side.dy) == TILE_FLOOR) {
      Me.pos = {lift.x + 2 * side.dx, lift.y + 2 * side.dy};
      key = side.key;
      break;
    }
  ASSERT_NE(key, 0) << "no floor beside the lift";
  Me.speed = {0, 0};
  ResetPositionHistory();
  FramesUntil([] { return false; }, 300);
  Shot("10_beside_the_lift");

  static int start_deck;
  start_deck = CurLevel->number;
  scripted::Start(300);
  scripted::Then([] { Hold('e', 0); });
  ShotStep("11_lift");
  scripted::Key(SDLK_s);
  ShotStep("12_lift_one_down");
  scripted::Key(SDLK_SPACE);
  Hold('e', 1);
  // Walk while far, let go to brake onto the middle (friction 7 tiles/s per second).
  ASSERT_TRUE(FramesUntil(
      [] {
        float d = std::fabs(Me.pos.x - lift.x) + std::fabs(Me.pos.y - lift.y);
        float v = std::fabs(Me.speed.x) + std::fabs(Me.speed.y);
        Hold(key, d > v * v / 14.0f + 0.05f);
        return scripted::Pending() == 0;
      },
      20000))
      << "the lift did not open";
  scripted::Stop();
  Hold(key, 0);
  EXPECT_NE(CurLevel->number, start_deck);
  EXPECT_EQ(Me.pos.x, (float)curShip.lifts[curShip.lifts[stop].down].x);
  FramesUntil([] { return false; }, 600);
  Shot("13_arrived");
}

}  // namespace
