// SPDX-License-Identifier: GPL-2.0-or-later
// The Influencer's shots, its explosion and the defeat.
#include "play/firing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/action_fixture.h"
#include "core/debug_log.h"
#include "core/game_state.h"
#include "core/input.h"
#include "world/influencer.h"
#include "play/bullets_blasts.h"

using namespace action_test;

namespace {

struct FiringTest : ActionTest {
  void SetUp() override {
    ActionTest::SetUp();
    Deck({"....................", "....................", "....................", "...................."});
    PlaceInfluencer(10, 10);
  }
};

TEST_F(FiringTest, DirectionFromKeysOrPointerWithItsAngle) {
  const float d = (float)(1 / sqrt(2.0));
  struct Case {
    const char *keys;  // held keys among w a s d
    int pointer;       // left button held with input_axis (ax, ay)
    int ax, ay;
    float speed_x, speed_y, angle;
  } cases[] = {
      {"d", 0, 0, 0, 5, 0, -90},
      {"w", 0, 0, 0, 0, -5, 0},
      {"s", 0, 0, 0, 0, 5, -180},
      {"a", 0, 0, 0, -5, 0, -270},
      {"wsd", 0, 0, 0, 5 * d, -5 * d, -45},  // up wins over down
      {"ad", 0, 0, 0, 5, 0, -90},            // right wins over left
      {"a", 1, 30, -10, 5 / sqrtf(1 + 1 / 9.0f), -5 / 3.0f / sqrtf(1 + 1 / 9.0f), -71.565051f},
      {"d", 1, 0, 0, 5, 0, -90},  // a pointer on the centre leaves the keys' aim
  };
  for (const Case &c : cases) {
    DeleteAllBullets();
    ResetInputState();
    for (const char *k = c.keys; *k; k++) SetKeyState(*k, 1);
    if (c.pointer) {
      SetMouseButtons(1, 0);
      input_axis.x = c.ax;
      input_axis.y = c.ay;
    }
    Me.reload_wait = 0;
    FireBullet();
    const Bullet &b = AllBullets[0];
    ASSERT_EQ(b.type, BULLET_SLOW) << c.keys;
    EXPECT_NEAR(b.speed.x, c.speed_x, 1e-5) << c.keys << " " << c.ax;
    EXPECT_NEAR(b.speed.y, c.speed_y, 1e-5) << c.keys << " " << c.ax;
    EXPECT_NEAR(b.angle, c.angle, 1e-4) << c.keys << " " << c.ax;
    EXPECT_NEAR(b.pos.x, 10 + c.speed_x / 10, 1e-5) << c.keys;  // half a tile ahead
    EXPECT_NEAR(b.pos.y, 10 + c.speed_y / 10, 1e-5) << c.keys;
    EXPECT_EQ(b.from_influencer, 1);
    EXPECT_EQ(b.shooter, -1);
    EXPECT_FLOAT_EQ(Me.reload_wait, 0.5f);
  }
}

TEST_F(FiringTest, ShotStartsHalfATileAheadAndWaitsForTheReload) {
  SetKeyState('d', 1);
  Me.reload_wait = 0.0001f;
  FireBullet();
  EXPECT_EQ(AllBullets[0].type, STATUS_OUT);
  Me.reload_wait = 0;
  FireBullet();
  EXPECT_FLOAT_EQ(AllBullets[0].pos.x, 10.5f);
  EXPECT_FLOAT_EQ(AllBullets[0].pos.y, 10.0f);
  EXPECT_FLOAT_EQ(AllBullets[0].speed.x, 5.0f);
  EXPECT_FLOAT_EQ(AllBullets[0].speed.y, 0.0f);
  EXPECT_EQ(AllBullets[0].frames, 0);
  FireBullet();  // still reloading
  EXPECT_EQ(AllBullets[1].type, STATUS_OUT);
}

TEST_F(FiringTest, FullTableGivesTheShotSlotZero) {
  for (Bullet &b : AllBullets) {
    b.type = BULLET_FAST;
    b.pos = {1, 1};
  }
  SetKeyState('w', 1);
  FireBullet();
  EXPECT_EQ(AllBullets[0].type, BULLET_SLOW);
  EXPECT_FLOAT_EQ(AllBullets[0].pos.y, 9.5f);
  EXPECT_EQ(AllBullets[1].type, BULLET_FAST);
}

TEST_F(FiringTest, NoShotWithoutAnyDirection) {
  // The pointer's button is down but its click was taken: nothing to aim with.
  SetMouseButtons(1, 0);
  input_axis = {12, 4};
  MouseLeftTaken();
  FireBullet();
  EXPECT_EQ(AllBullets[0].type, STATUS_OUT);
  EXPECT_EQ(Me.reload_wait, 0);
}

TEST_F(FiringTest, ExplosionSurroundsTheInfluencerWithTenStaggeredBlasts) {
  ExplodeInfluencer();
  EXPECT_EQ(Me.status, STATUS_TERMINATED);
  for (int i = 0; i < 10; i++) {
    const Blast &b = AllBlasts[i];
    EXPECT_EQ(b.type, DROID_BLAST);
    EXPECT_FLOAT_EQ(b.phase, i * 0.2f);
    // 10 - 0.5 r plus 0 to 10 steps of 0.05
    EXPECT_GE(b.pos.x, 10 - 0.125f - 1e-5f);
    EXPECT_LE(b.pos.x, 10 - 0.125f + 0.5f + 1e-5f);
    EXPECT_GE(b.pos.y, 10 - 0.125f - 1e-5f);
    EXPECT_LE(b.pos.y, 10 - 0.125f + 0.5f + 1e-5f);
  }
  EXPECT_EQ(AllBlasts[10].type, STATUS_OUT);
}

TEST_F(FiringTest, DefeatEndsTheMission) {
  RunDefeatSequence();
  EXPECT_EQ(Me.status, STATUS_TERMINATED);
  EXPECT_EQ(GameOver, 1);
}

// A full blast table must not end the run (and lose its high scores): the
// explosion takes slots over and always shows all ten blasts.
TEST_F(FiringTest, ExplosionIntoAFullBlastTableTakesSlotsOver) {
  for (int n = 0; n < MAX_BLASTS; n++) {
    AllBlasts[n].type = BULLET_BLAST;
    AllBlasts[n].harmless = 0;
  }
  AllBlasts[3].type = STATUS_OUT;  // one free slot among those taken over
  ExplodeInfluencer();
  int explosion = 0;
  for (const Blast &b : AllBlasts)
    if (b.type == DROID_BLAST && b.harmless) explosion++;
  EXPECT_EQ(explosion, 10);
  EXPECT_EQ(Me.status, STATUS_TERMINATED);
}

}  // namespace
