// SPDX-License-Identifier: GPL-2.0-or-later
// The defeat as the player lives it: two seconds of the deck going on at half
// speed, droids walking and shots flying, with the music stopped only after
// them, before the white noise and the final picture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/game_loop.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/layout.h"
#include "core/screen_hooks.h"
#include "play/bullets_blasts.h"
#include "render/video.h"
#include "ui/mission_screens.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "world/ship.h"
#include "support/display_recorder.h"
#include "support/fixed_scene.h"
#include "support/sound_recorder.h"
#include "support/temp_tree.h"

namespace {

const uint32_t FRAME_MS = 20;

struct DefeatAftermathTest : ::testing::Test {
  TempTree tree;
  void SetUp() override {
    ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
    ASSERT_TRUE(OpenGameSound());
    SetUpFixedScene();
    LiveFixedScene();
    Score = 0;  // nothing for the high-score table: the defeat ends without a name entry
    ShownScore = 0;
    ResetInputState();
    GameOver = 0;
    SetDefeatScreensHook(RunDefeatScreens);
  }
  void TearDown() override {
    SetDefeatScreensHook(nullptr);
    UseVirtualClock(0, 0, 0);
    ResetFrameClock();
    ResetInputState();
    CloseGameSound();
    TearDownFixedScene();
    GameOver = 0;
  }
  static float Distance(Finepoint a, Finepoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

TEST_F(DefeatAftermathTest, TheDeckGoesOnAtHalfSpeedThenTheMusicStops) {
  // Two droids walking to waypoints far off, a shot flying clear of everything.
  CurLevel->waypoint_count = 2;
  CurLevel->waypoints[0] = {3, 8, 0, {}};
  CurLevel->waypoints[1] = {12, 8, 0, {}};
  AllEnemys[0].target_waypoint = 0;
  AllEnemys[1].target_waypoint = 1;
  ClearAllBlasts();
  Bullet &shot = AllBullets[0];
  shot.pos = {10.0f, 2.0f};
  shot.speed = {0.0f, 2.0f};
  ChangeMusic("BYCOLOR", CurLevel->color);
  ASSERT_EQ(Mix_PlayingMusic(), 1);

  // Every frame takes FRAME_MS on the clock, measured from its start to its end.
  UseVirtualClock(1, 100000, 0);
  DisplayRecorder display;
  int windows = 0;
  display.on_push = [&](const DisplayPush &push) {
    if (push.kind != DISPLAY_AREA || !SameArea(push.area, UserRect)) return;
    windows++;
    AdvanceVirtualClock(FRAME_MS);
  };
  RunFrame();  // a frame of play, for the frame clock to measure
  ASSERT_EQ(GameOver, 0);

  struct Moment {
    uint32_t at = 0;
    Finepoint droids[2], shot;
    int windows = 0;
  } exploded, stopped;
  auto note = [&](Moment *m) {
    m->at = ClockTicks();
    m->droids[0] = AllEnemys[0].pos;
    m->droids[1] = AllEnemys[1].pos;
    m->shot = shot.pos;
    m->windows = windows;
  };
  int music_playing_at_stop = -1;
  SoundRecorder sound;
  sound.on_sound = [&](const SoundRecord &r) {
    if (r.kind == SOUND_SAMPLE_PLAYED && r.entry == SOUND_ENTRY_INFLU_EXPLOSION) note(&exploded);
    if (r.kind == SOUND_MUSIC_STOPPED) {
      note(&stopped);
      music_playing_at_stop = Mix_PlayingMusic();
    }
  };
  Me.energy = 0;  // the plain device has nothing left
  RunFrame();
  ASSERT_EQ(GameOver, 1);

  // The music stops after the explosion and the aftermath, before the white noise and the final picture.
  int explosion = sound.IndexOf(SOUND_SAMPLE_PLAYED, SOUND_ENTRY_INFLU_EXPLOSION);
  int stop = sound.IndexOf(SOUND_MUSIC_STOPPED);
  int noise = sound.IndexOf(SOUND_SAMPLE_PLAYED, SOUND_ENTRY_WHITE_NOISE);
  int defeat = sound.IndexOf(SOUND_SAMPLE_PLAYED, SOUND_ENTRY_DEFEAT);
  ASSERT_GE(explosion, 0);
  ASSERT_LT(explosion, stop);
  EXPECT_LT(stop, noise);
  EXPECT_LT(noise, defeat);
  EXPECT_EQ(music_playing_at_stop, 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);

  // Two seconds of frames, drawn each, in which all moves at half its speed.
  uint32_t aftermath = stopped.at - exploded.at;
  EXPECT_GE(aftermath, 2000u);
  EXPECT_LE(aftermath, 2000u + FRAME_MS);
  EXPECT_EQ((uint32_t)(stopped.windows - exploded.windows), aftermath / FRAME_MS);
  float half = (float)aftermath / 2000.0f;  // seconds of play at half speed
  EXPECT_NEAR(Distance(stopped.shot, exploded.shot), 2.0f * half, 0.01f) << "the shot flies on";
  for (int i = 0; i < 2; i++) {
    float speed = DroidSpecOf(AllEnemys[i].type).max_speed;
    EXPECT_NEAR(Distance(stopped.droids[i], exploded.droids[i]), speed * half, 0.02f) << "droid " << i << " walks on";
  }
}

}  // namespace
