// SPDX-License-Identifier: GPL-2.0-or-later
// The Influencer's movement: speed, modes, energy, contacts, refresh points, walls and doors.
#include "play/influencer_movement.h"

#include <gtest/gtest.h>

#include "support/action_fixture.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/screen_hooks.h"
#include "core/input.h"
#include "core/settings.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "play/special_fields.h"
#include "play/bullets_blasts.h"
#include "world/ship.h"

using namespace action_test;

namespace {

struct InfluencerTest : ActionTest {
  void SetUp() override {
    ActionTest::SetUp();
    Deck({"..........", "..........", "..........", "..........", ".........."});
    PlaceInfluencer(2, 2);
  }
  void TearDown() override {
    SetTakeoverScreenHook(nullptr);
    SetKonsoleScreenHook(nullptr);
    SetLiftScreenHook(nullptr);
    ActionTest::TearDown();
  }
  static int BusyBlasts() {
    int busy = 0;
    for (const Blast &b : AllBlasts) busy += b.type != STATUS_OUT;
    return busy;
  }
};

TEST_F(InfluencerTest, StalledFrameMovesAtMostThreeAndAHalfTenthsPerAxis) {
  Me.speed.x = 3;
  Me.speed.y = -0.2f;
  UseFrameTime(1000);
  SetKeyState('d', 1);  // held: no friction on x
  MoveInfluence();
  EXPECT_FLOAT_EQ(Me.speed.x, 3);    // accelerated by 10, clamped to the maximum
  EXPECT_FLOAT_EQ(Me.pos.x, 2.35f);  // the step is capped, not the speed
  EXPECT_FLOAT_EQ(Me.pos.y, 2.0f);   // -0.2 braked to 0 before the step
  SetKeyState('d', 0);
  SetKeyState('a', 1);
  MoveInfluence();
  EXPECT_FLOAT_EQ(Me.speed.x, -3);
  EXPECT_FLOAT_EQ(Me.pos.x, 2.0f);
}

TEST_F(InfluencerTest, SpeedLimitIsASquareAndFrictionNeverReverses) {
  SetKeyState('d', 1);
  SetKeyState('s', 1);
  Frames(10, 50);
  EXPECT_FLOAT_EQ(Me.speed.x, 3);
  EXPECT_FLOAT_EQ(Me.speed.y, 3);  // diagonal: sqrt(2) times the maximum
  SetKeyState('d', 0);
  SetKeyState('s', 0);
  UseFrameTime(100);
  MoveInfluence();
  EXPECT_FLOAT_EQ(Me.speed.x, 2.3f);  // 7 tiles/s per second
  for (int k = 0; k < 4; k++) MoveInfluence();
  EXPECT_EQ(Me.speed.x, 0);
  EXPECT_EQ(Me.speed.y, 0);
}

TEST_F(InfluencerTest, FireHeldAloneAddsUpToTransferAcrossPresses) {
  UseFrameTime(100);
  SetKeyState(SDLK_SPACE, 1);
  MoveInfluence();
  MoveInfluence();  // 0.2 s held
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  SetKeyState(SDLK_SPACE, 0);
  MoveInfluence();
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  SetKeyState(SDLK_SPACE, 1);
  MoveInfluence();  // 0.1 s more: the hold reaches 0.3 s
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  MoveInfluence();  // tested at the start of the next step
  EXPECT_EQ(Me.status, STATUS_TRANSFER);
  SetKeyState('d', 1);
  MoveInfluence();  // a direction in transfer mode does not shoot
  EXPECT_EQ(Me.status, STATUS_TRANSFER);
  for (const Bullet &b : AllBullets) EXPECT_EQ(b.type, STATUS_OUT);
}

TEST_F(InfluencerTest, ModesFromFireDirectionAndMouseButtons) {
  UseFrameTime(100);
  // Fire with a direction never builds up hold time; releasing the direction stays "Weapon".
  SetKeyState(SDLK_SPACE, 1);
  SetKeyState('w', 1);
  for (int k = 0; k < 5; k++) MoveInfluence();
  EXPECT_EQ(Me.status, STATUS_WEAPON);
  SetKeyState('w', 0);
  for (int k = 0; k < 5; k++) MoveInfluence();
  EXPECT_EQ(Me.status, STATUS_WEAPON);
  EXPECT_EQ(transfer_hold_time, 0);
  SetKeyState(SDLK_SPACE, 0);
  // The right button is transfer mode at once, and activating overrides it.
  SetMouseButtons(0, 1);
  MoveInfluence();
  EXPECT_EQ(Me.status, STATUS_TRANSFER);
  SetKeyState('e', 1);
  MoveInfluence();
  EXPECT_EQ(Me.status, STATUS_ACTIVATE);
}

TEST_F(InfluencerTest, EnergyUsedUpEndsTheBodyOrTheMission) {
  // A borrowed body gives way to the plain device with a blast that spares it.
  Me.type = 5;
  Me.energy = -3;
  MoveInfluence();
  EXPECT_EQ(Me.type, 0);
  EXPECT_FLOAT_EQ(Me.health, 25.0f);
  EXPECT_FLOAT_EQ(Me.energy, 25.0f);
  ASSERT_EQ(BusyBlasts(), 1);
  EXPECT_EQ(AllBlasts[0].type, DROID_BLAST);
  EXPECT_EQ(AllBlasts[0].harmless, 1);
  EXPECT_EQ(GameOver, 0);

  // The plain device with no energy left after the drain is destroyed in this step.
  Me.health = 1.0f * FrameDuration();
  Me.energy = 25;
  MoveInfluence();
  EXPECT_EQ(Me.status, STATUS_TERMINATED);
  EXPECT_EQ(GameOver, 1);
  EXPECT_EQ(BusyBlasts(), 11);  // ten explosion blasts
}

TEST_F(InfluencerTest, InvincibleInfluencerLosesNothing) {
  InvincibleMode = 1;
  Me.energy = 30;
  AddDroid(20, 2.4f, 2);
  Frames(20, 50);
  EXPECT_FLOAT_EQ(Me.health, 40);
  EXPECT_FLOAT_EQ(Me.energy, 30);
}

TEST_F(InfluencerTest, TouchBouncesBothAndTheWeakerBodyPays) {
  struct Case {
    int droid_type;
    float me_x, me_y, speed_x, speed_y;
    float expect_speed_x, expect_speed_y;
    float expect_me_energy_loss, expect_droid_energy_loss;
  } cases[] = {
      // standing still: pushed 2 tiles/s away on each axis with an offset
      {0, 2.4f, 2.2f, 0, 0, 2, 2, 0, 0},
      {0, 2.4f, 2.0f, 0, 0, 2, 0, 0, 0},
      // moving in: reversed and 2 tiles/s faster
      {0, 2.4f, 2.0f, -1.5f, 0.5f, 3.5f, -2.5f, 0, 0},
      // a stronger droid costs (class difference) x 2; a weaker one pays itself
      {9, 2.4f, 2.0f, 0, 0, 2, 0, (3 - 0) * 2.0f, 0},
  };
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    int i = AddDroid(c.droid_type, 2, 2);
    AllEnemys[i].target_waypoint = 4;
    AllEnemys[i].previous_waypoint = 7;
    Me.pos.x = c.me_x;
    Me.pos.y = c.me_y;
    Me.speed.x = c.speed_x;
    Me.speed.y = c.speed_y;
    UseFrameTime(20);
    float before = Me.energy;
    CheckInfluenceDroidContacts();
    EXPECT_FLOAT_EQ(Me.speed.x, c.expect_speed_x) << c.me_x << "," << c.me_y;
    EXPECT_FLOAT_EQ(Me.speed.y, c.expect_speed_y) << c.me_x << "," << c.me_y;
    EXPECT_FLOAT_EQ(Me.pos.x, c.me_x + 0.02f);
    EXPECT_FLOAT_EQ(AllEnemys[i].pos.x, 2 - 0.02f);
    EXPECT_FLOAT_EQ(before - Me.energy, c.expect_me_energy_loss);
    EXPECT_FLOAT_EQ(AllEnemys[i].wait_time, 1.0f);
    EXPECT_EQ(AllEnemys[i].target_waypoint, 7);  // turned back
  }
  TearDown();
  SetUp();
  Me.type = 9;
  int weak = AddDroid(1, 2, 2);
  PlaceInfluencer(2.4f, 2);
  CheckInfluenceDroidContacts();
  EXPECT_FLOAT_EQ(AllEnemys[weak].energy, TestDroidTypes[1].max_energy - (3 - 0) * 2.0f);
  EXPECT_FLOAT_EQ(Me.energy, 40);
}

TEST_F(InfluencerTest, TransferTouchStartsATakeoverInsteadOfABounce) {
  static int taken = -1;
  SetTakeoverScreenHook([](int droid) {
    taken = droid;
    AllEnemys[droid].status = STATUS_OUT;  // as a won takeover leaves it
  });
  AddDroid(3, 8, 4);
  int i = AddDroid(3, 2.3f, 2);
  Me.status = STATUS_TRANSFER;
  Me.speed.x = 1;
  CheckInfluenceDroidContacts();
  EXPECT_EQ(taken, i);
  EXPECT_FLOAT_EQ(Me.speed.x, 1);
  EXPECT_EQ(CurLevel->empty, 0);  // another droid is left
  AllEnemys[0].status = STATUS_TERMINATED;
  AllEnemys[i].status = STATUS_MOBILE;
  CheckInfluenceDroidContacts();
  EXPECT_EQ(CurLevel->empty, 1);
}

TEST_F(InfluencerTest, RefreshPointActsEveryThirdCall) {
  GameConfig.Droid_Talk = 1;
  CurLevel->map[2][2] = TILE_REFRESH;
  UseFrameTime(100);
  Me.energy = Me.health;
  Score = 100;
  for (int k = 0; k < 2; k++) ActSpecialField(2, 2);
  EXPECT_STREQ(Me.text, "");
  ActSpecialField(2, 2);
  EXPECT_STREQ(Me.text, "Oh, it seems that was it again.");
  EXPECT_FLOAT_EQ(Score, 100);

  Me.energy = 10;
  for (int k = 0; k < 3; k++) ActSpecialField(2, 2);
  EXPECT_FLOAT_EQ(Me.energy, 11.5f);
  EXPECT_FLOAT_EQ(Score, 97);
  EXPECT_STREQ(Me.text, "Ahhh, that feels so good...");
  EXPECT_EQ(RefreshSoundTimer, 0);
  Score = 1;
  for (int k = 0; k < 3; k++) ActSpecialField(2, 2);
  EXPECT_EQ(Score, 0);  // never below zero
}

TEST_F(InfluencerTest, ConsoleAndLiftWantASlowActivatingInfluencer) {
  static int konsole = 0, lift = 0;
  konsole = lift = 0;
  SetKonsoleScreenHook([] { konsole++; });
  SetLiftScreenHook([] { lift++; });
  CurLevel->map[1][1] = TILE_CONSOLE_LEFT;
  CurLevel->map[3][3] = TILE_LIFT;
  struct Case {
    int status, takeover_activates;
    float speed;
    float x, y;
    int konsole, lift;
  } cases[] = {
      {STATUS_ACTIVATE, 0, 0.8f, 1, 1, 0, 0},  // s = 1.28
      {STATUS_ACTIVATE, 0, 0.6f, 1, 1, 1, 0},  // s = 0.72
      {STATUS_MOBILE, 1, 0, 1, 1, 0, 0},
      {STATUS_TRANSFER, 1, 0, 1, 1, 1, 0},
      {STATUS_TRANSFER, 0, 0, 1, 1, 0, 0},
      {STATUS_ACTIVATE, 0, 0, 3.1f, 3.1f, 0, 1},  // squared 0.02 from the centre
      {STATUS_ACTIVATE, 0, 0, 3.2f, 3.2f, 0, 0},  // 0.08: outside the radius squared
  };
  for (const Case &c : cases) {
    konsole = lift = 0;
    Me.status = c.status;
    GameConfig.TakeoverActivates = c.takeover_activates;
    Me.speed.x = Me.speed.y = c.speed;
    ActSpecialField(c.x, c.y);
    EXPECT_EQ(konsole, c.konsole) << c.status << " " << c.speed;
    EXPECT_EQ(lift, c.lift) << c.x;
  }
}

TEST_F(InfluencerTest, WallStopsTheAxisItBlocksAndSlidesAlong) {
  Deck({"......", "......", "......", "######", "......"});
  UseFrameTime(100);
  Me.speed.x = 2;
  Me.speed.y = 3;
  // Moved into the wall row this frame: y goes back, x keeps its slide.
  Me.pos.x = 2.2f;
  Me.pos.y = 2.4f;
  ResolveInfluenceWallContact();
  EXPECT_FLOAT_EQ(Me.pos.y, 2.1f);
  EXPECT_EQ(Me.speed.y, 0);
  EXPECT_FLOAT_EQ(Me.pos.x, 2.2f);
  EXPECT_FLOAT_EQ(Me.speed.x, 2);
}

TEST_F(InfluencerTest, OpenDoorPullsTheInfluencerIntoTheDoorway) {
  Deck({"......", "......", "......", "##O###", "......"});
  UseFrameTime(100);
  Me.speed.y = 3;
  Me.pos.x = 2.3f;
  Me.pos.y = 2.4f;  // the body reaches the wall beside the door
  ResolveInfluenceWallContact();
  EXPECT_FLOAT_EQ(Me.pos.y, 2.1f);
  EXPECT_FLOAT_EQ(Me.pos.x, 2.1f);  // 2 tiles/s towards the door's column
}

TEST_F(InfluencerTest, FallbackOnlyWhenPositionAndTwoNewestEntriesAreBlocked) {
  Deck({".......", ".......", "..###..", "..###..", "..###..", "......."});
  UseFrameTime(100);
  PlaceInfluencer(0.5f, 0.5f);
  history_index = 0;
  Me.position_history[0] = {3, 3, 0};   // newest: blocked
  Me.position_history[99] = {3, 4, 0};  // blocked
  Me.position_history[98] = {1, 1, 0};  // free
  Me.pos.x = 3.1f;
  Me.pos.y = 3.2f;
  ResolveInfluenceWallContact();
  EXPECT_FLOAT_EQ(Me.pos.x, 1);
  EXPECT_FLOAT_EQ(Me.pos.y, 1);

  // The newest or the one before it free: stay in this frame.
  const PositionHistoryEntry free_spot = {0.5f, 0.5f, 0}, walled = {3, 3, 0};
  const PositionHistoryEntry pairs[2][2] = {{free_spot, walled}, {walled, free_spot}};
  for (const auto &pair : pairs) {
    Me.position_history[0] = pair[0];
    Me.position_history[99] = pair[1];
    Me.pos.x = 3.1f;
    Me.pos.y = 3.2f;
    ResolveInfluenceWallContact();
    EXPECT_FLOAT_EQ(Me.pos.x, 3.1f);
    EXPECT_FLOAT_EQ(Me.pos.y, 3.2f);
  }
}

TEST_F(InfluencerTest, PhaseTurnsThreeTimesASecondAtFullEnergy) {
  UseFrameTime(100);
  AdvanceInfluencePhase();
  EXPECT_FLOAT_EQ(Me.phase, 2.4f);
  Me.phase = 7.4f;
  Me.energy = 20;
  AdvanceInfluencePhase();  // 7.4 + 1.2 rounds to 9: back to the first picture
  EXPECT_EQ(Me.phase, 0);
  Me.type = 2;  // a borrowed body counts both maximum energies
  Me.energy = 80;
  AdvanceInfluencePhase();
  EXPECT_FLOAT_EQ(Me.phase, 2.4f);
}

// A slow frame may carry the Influencer only its capped step into a wall, so
// the correction takes it back by that step: never further, never through the
// wall behind it.
TEST_F(InfluencerTest, LongFrameAgainstAWallGoesBackOnlyItsCappedStep) {
  for (uint32_t ms : {350u, 1000u}) {
    Deck({"......", "######", "......", "......", "######", "......"});
    PlaceInfluencer(2, 3.3f);
    Me.speed = {0, 3};
    UseFrameTime(ms);
    SetKeyState('s', 1);
    MoveInfluence();  // 0.35 down, into the lower wall's reach
    SetKeyState('s', 0);
    ASSERT_FLOAT_EQ(Me.pos.y, 3.65f) << ms;
    ResolveInfluenceWallContact();
    EXPECT_NEAR(Me.pos.y, 3.3f, 1e-5) << ms << " ms: back by the step it took";
    EXPECT_EQ(Me.speed.y, 0) << ms;
    FreeShipLevels();
  }
}

// At a corner both axes are blocked from the old position; each axis of the
// step is then tried on its own, and only the free one is taken.
TEST_F(InfluencerTest, CornerSlideTakesTheFreeAxisOfTheStep) {
  Deck({".....#..", ".....#..", ".....#..", ".....#..", "########", "........"});
  UseFrameTime(100);
  // From (4, 3) a tenth of a second down and to the left: walls are within a
  // full step both below and to the right, and the step's end touches the floor wall.
  Me.speed = {-1, 3};
  Me.pos = {3.9f, 3.3f};
  ResolveInfluenceWallContact();
  EXPECT_NEAR(Me.pos.x, 3.9f, 1e-5) << "the free step to the left is kept";
  EXPECT_NEAR(Me.pos.y, 3.0f, 1e-5) << "the blocked step down is taken back";
  EXPECT_EQ(Me.speed.x, 0);
  EXPECT_EQ(Me.speed.y, 0);
}

}  // namespace
