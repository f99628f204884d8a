// SPDX-License-Identifier: GPL-2.0-or-later
// The frame loop: the per-frame counters, the order of a frame's steps, victory and defeat.
#include "app/game_loop.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "support/action_fixture.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "play/special_fields.h"
#include "play/influencer_movement.h"
#include "play/bullets_blasts.h"
#include "world/map_queries.h"
#include "play/enemy_movement.h"

using namespace action_test;

namespace {

struct FrameCounterTest : ActionTest {
  void SetUp() override {
    ActionTest::SetUp();
    Deck({"....", "...."});
    PlaceInfluencer(1, 1);
  }
};

TEST_F(FrameCounterTest, AlertLevelFollowsTheDeathCount) {
  struct Case {
    float death_count;
    int level;
  } cases[] = {{0, 0}, {99.9f, 0}, {100, 1}, {299, 2}, {300, 3}, {1000, 3}};
  UseFrameTime(0);  // no drain: FrameDuration is 0
  for (const Case &c : cases) {
    DeathCount = c.death_count;
    AdvanceFrameCounters();
    EXPECT_EQ(AlertLevel, c.level) << c.death_count;
  }
}

TEST_F(FrameCounterTest, DeathCountDrainsAndTheAlertPaysABonus) {
  DeathCount = 250;  // level 2
  UseFrameTime(100);
  AdvanceFrameCounters();
  EXPECT_FLOAT_EQ(DeathCount, 250 - 0.5f * 0.1f);
  EXPECT_FLOAT_EQ(Score, 2 * 1.25f * 0.1f);
  DeathCount = 0.01f;
  AdvanceFrameCounters();
  EXPECT_EQ(DeathCount, 0);
}

TEST_F(FrameCounterTest, ShownScoreFollowsByOnePointAFrame) {
  Score = 12.7f;
  ShownScore = 10;
  UseFrameTime(0);
  int shown[4];
  for (int &s : shown) {
    AdvanceFrameCounters();
    s = ShownScore;
  }
  EXPECT_EQ(shown[0], 11);
  EXPECT_EQ(shown[1], 12);
  EXPECT_EQ(shown[2], 12);  // up to 13 and back within the frame
  EXPECT_EQ(shown[3], 12);
}

// A score beyond what the counter holds: the shown score stops at the end of
// its range instead of running over to the other end.
TEST_F(FrameCounterTest, ShownScoreStopsAtTheEndsOfItsRange) {
  UseFrameTime(0);
  struct Case {
    float score;
    int from, to;
  } cases[] = {{1e12f, INT_MAX - 1, INT_MAX}, {FLT_MAX, INT_MAX, INT_MAX}, {-FLT_MAX, INT_MIN + 1, INT_MIN}};
  for (const Case &c : cases) {
    Score = c.score;
    ShownScore = c.from;
    for (int i = 0; i < 3; i++) AdvanceFrameCounters();
    EXPECT_EQ(ShownScore, c.to) << c.score;
  }
}

TEST_F(FrameCounterTest, TimersCountAndStopAtZero) {
  int i = AddDroid(1, 3, 1);
  AllEnemys[i].wait_time = 0.05f;
  AllEnemys[i].reload_wait = 0.3f;
  Me.reload_wait = 0.05f;
  CurLevel->light_timer = 0.05f;
  UseFrameTime(100);
  AdvanceFrameCounters();
  EXPECT_EQ(AllEnemys[i].wait_time, 0);
  EXPECT_FLOAT_EQ(AllEnemys[i].reload_wait, 0.2f);
  EXPECT_FLOAT_EQ(AllEnemys[i].text_time, 0.1f);
  EXPECT_EQ(Me.reload_wait, 0);
  EXPECT_FLOAT_EQ(CurLevel->light_timer, -0.05f);
  AdvanceFrameCounters();
  EXPECT_FLOAT_EQ(CurLevel->light_timer, -0.05f);  // a negative light timer rests
  EXPECT_FLOAT_EQ(InBlastSoundTimer, 2.2f);
  EXPECT_FLOAT_EQ(RefreshSoundTimer, 2.2f);
  EXPECT_FLOAT_EQ(DoorTimer, 0.2f);
  EXPECT_FLOAT_EQ(Me.timer, 0.2f);
  EXPECT_FLOAT_EQ(Me.text_time, 0.2f);
}

TEST_F(FrameCounterTest, FrameAfterAHoldMovesByTheFrameBeforeIt) {
  AddDroid(1, 3, 0);  // keeps the mission going
  SetKeyState('d', 1);
  Me.speed.x = 3;  // at its maximum
  Frames(1, 20);
  float x = Me.pos.x;
  HoldFrameDuration();
  StartFrameTiming();
  AdvanceVirtualClock(5000);  // a long screen
  FinishFrameTiming();
  RunHeadlessFrame(20);
  EXPECT_EQ(FrameHoldFlag, 0);
  EXPECT_NEAR(Me.pos.x - x, 3 * 0.02f, 1e-6);  // a 20 ms step, not the 5 s of the screen
}

TEST_F(FrameCounterTest, PlayAllocatesNothing) {
  // A busy deck: shooting droids walking their graph, the Influencer firing back.
  Deck({"############", "#..........#", "#..#....#..#", "#..........#", "#..........#", "############"});
  for (int w = 0; w < 6; w++) AddWaypoint(2 + w, 1 + w % 4, {(w + 1) % 6, (w + 5) % 6});
  for (int t = 4; t < 10; t++) {
    TestDroidTypes[t].aggression_rate = 60;
    TestDroidTypes[t].weapon_type = t % 3;
    AddDroid(t, 2, 2 + t % 2);
  }
  PlaceEnemiesOnWaypoints();
  PlaceInfluencer(6, 2);
  InvincibleMode = 1;
  SetKeyState(SDLK_SPACE, 1);
  SetKeyState('d', 1);
  Frames(100, 20);  // settle anything a first use sets up
  int most_bullets = 0, most_blasts = 0;
  struct mallinfo2 before = mallinfo2();
  for (int k = 0; k < 1000; k++) {
    SetKeyState(k % 200 < 100 ? 'a' : 'd', 1);
    SetKeyState(k % 200 < 100 ? 'd' : 'a', 0);
    RunHeadlessFrame(15 + k % 20);
    int bullets = 0, blasts = 0;
    for (const Bullet &b : AllBullets) bullets += b.type != STATUS_OUT;
    for (const Blast &b : AllBlasts) blasts += b.type != STATUS_OUT;
    most_bullets = std::max(most_bullets, bullets);
    most_blasts = std::max(most_blasts, blasts);
  }
  struct mallinfo2 after = mallinfo2();
  EXPECT_EQ(after.uordblks, before.uordblks);
  EXPECT_EQ(after.hblks, before.hblks);
  EXPECT_GT(most_bullets, 1);  // it was a fight
  EXPECT_GT(most_blasts, 0);
}

// The order of a frame is fixed: what is drawn is the state after the last
// frame's movement, hits are tested before anything moves, and the wall
// correction and the contacts come after every body has moved.
TEST_F(FrameCounterTest, FrameStepsRunInTheirFixedOrder) {
  static std::vector<std::string> steps;
  steps.clear();
  SetFrameStepHook([](const char *step) { steps.push_back(step); });
  RunHeadlessFrame(20);
  SetFrameStepHook(nullptr);
  const std::vector<std::string> expected = {"AdvanceFrameCounters",
                                             "OperateDoors",
                                             "AnimateRefresh",
                                             "AdvanceBlasts",
                                             "UpdateAlertTiles",
                                             "AdvanceBullets",
                                             "CheckBulletHits",
                                             "MoveInfluence",
                                             "MoveAllEnemies",
                                             "ResolveInfluenceWallContact",
                                             "CheckInfluenceDroidContacts",
                                             "DarkenClearedDeck",
                                             "DetectMissionVictory"};
  EXPECT_EQ(steps, expected);
}

// The Influencer destroyed in the frame in which the last droid dies: the
// frame ends in defeat only, without the mission bonus.
TEST_F(FrameCounterTest, DefeatInTheFrameOfTheLastKillIsNoVictory) {
  int droid = AddDroid(1, 3, 0);
  AllEnemys[droid].energy = 0;  // destroyed in its step of this frame
  Me.energy = Me.health = 0;    // the Influencer's own body gives out
  Frames(1, 20);
  EXPECT_EQ(AllEnemys[droid].status, STATUS_TERMINATED);
  EXPECT_EQ(Me.status, STATUS_TERMINATED);
  EXPECT_EQ(GameOver, 1);
  EXPECT_LT(Score, MISSION_BONUS);
}

// Destroyed and free slots (a taken-over droid leaves its slot free) are gone;
// one live droid anywhere on the ship keeps the mission going.
TEST_F(FrameCounterTest, VictoryCountsDestroyedAndFreeSlotsAsGone) {
  struct Case {
    int statuses[3];
    int won;
  } cases[] = {{{STATUS_TERMINATED, STATUS_OUT, STATUS_TERMINATED}, 1},
               {{STATUS_OUT, STATUS_OUT, STATUS_OUT}, 1},
               {{STATUS_OUT, STATUS_MOBILE, STATUS_TERMINATED}, 0}};
  for (const Case &c : cases) {
    ResetEnemyTable();
    for (int k = 0; k < 3; k++) AllEnemys[AddDroid(1, 3, 0, k == 1 ? 5 : 0)].status = c.statuses[k];
    GameOver = 0;
    Score = 0;
    DetectMissionVictory();
    EXPECT_EQ(GameOver, c.won) << c.statuses[0] << c.statuses[1] << c.statuses[2];
    EXPECT_EQ(Score, c.won ? MISSION_BONUS : 0);
  }
}

}  // namespace
