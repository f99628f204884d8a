// SPDX-License-Identifier: GPL-2.0-or-later
// Droid movement: placement, walking to waypoints, contacts, healing, and a deck cleared.
#include "play/enemy_movement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "support/action_fixture.h"
#include "app/game_loop.h"
#include "core/game_state.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "play/bullets_blasts.h"

using namespace action_test;

namespace {

struct EnemyTest : ActionTest {
  void SetUp() override {
    ActionTest::SetUp();
    Deck({"............", "............", "............", "............", "............", "............"});
    PlaceInfluencer(11, 5);
  }
  static int Bullets() {
    int busy = 0;
    for (const Bullet &b : AllBullets) busy += b.type != STATUS_OUT;
    return busy;
  }
};

TEST_F(EnemyTest, DroidsGetDistinctWaypointsAndTheSurplusLeaves) {
  struct Case {
    int waypoints, droids;
  } cases[] = {{3, 5}, {5, 5}, {0, 2}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    for (int w = 0; w < c.waypoints; w++) AddWaypoint(1 + 2 * w, 1 + w % 3);
    for (int k = 0; k < c.droids; k++) AddDroid(1, 0, 0);
    int other_deck = AddDroid(1, 4, 4, 3);
    testing::internal::CaptureStderr();
    PlaceEnemiesOnWaypoints();
    std::string log = testing::internal::GetCapturedStderr();

    std::set<int> used;
    for (int k = 0; k < c.droids; k++) {
      const Enemy &e = AllEnemys[k];
      if (k < c.waypoints) {
        ASSERT_EQ(e.status, STATUS_MOBILE) << k;
        const Waypoint &w = CurLevel->waypoints[e.target_waypoint];
        EXPECT_EQ(e.previous_waypoint, e.target_waypoint);
        EXPECT_EQ(e.pos.x, w.x);  // standing exactly on it
        EXPECT_EQ(e.pos.y, w.y);
        used.insert(e.target_waypoint);
      } else {
        EXPECT_EQ(e.status, STATUS_OUT) << k;  // the first ones in slot order stay
      }
    }
    EXPECT_EQ((int)used.size(), std::min(c.waypoints, c.droids));
    EXPECT_EQ(AllEnemys[other_deck].status, STATUS_MOBILE);
    EXPECT_FLOAT_EQ(AllEnemys[other_deck].pos.x, 4);
    size_t warning = log.find("WARNING: Less waypoints");
    if (c.droids > c.waypoints) {
      ASSERT_NE(warning, std::string::npos);
      EXPECT_EQ(log.find("WARNING: Less waypoints", warning + 1), std::string::npos);  // once
      EXPECT_NE(log.find("...cannot insert all droids on this level!"), std::string::npos);
    } else {
      EXPECT_EQ(warning, std::string::npos);
    }
  }
}

TEST_F(EnemyTest, DroidWalksAtFullSpeedAndSnapsOntoItsWaypoint) {
  int near = AddWaypoint(5, 2, {1});
  AddWaypoint(9, 2, {0});
  struct Case {
    uint32_t ms;  // m x FT with the maximum speed 2: 0.05 and 0.03
    float x_after;
    int arrived;
  } cases[] = {{25, 5.0f, 1}, {15, 4.99f, 0}};
  for (const Case &c : cases) {
    int i = AddDroid(1, 4.96f, 2);
    AllEnemys[i].target_waypoint = near;
    AllEnemys[i].previous_waypoint = 1;
    UseFrameTime(c.ms);
    MoveOneEnemy(i);
    EXPECT_FLOAT_EQ(AllEnemys[i].pos.x, c.x_after) << c.ms;
    EXPECT_EQ(AllEnemys[i].pos.y, 2);
    if (c.arrived) {
      // Stopped, and the next waypoint is chosen in the same step.
      EXPECT_EQ(AllEnemys[i].speed.x, 0);
      EXPECT_EQ(AllEnemys[i].previous_waypoint, near);
      EXPECT_EQ(AllEnemys[i].target_waypoint, 1);
      EXPECT_GE(AllEnemys[i].wait_time, 0);
      EXPECT_LE(AllEnemys[i].wait_time, 2);
    } else {
      EXPECT_FLOAT_EQ(AllEnemys[i].speed.x, 2);
      EXPECT_EQ(AllEnemys[i].target_waypoint, near);
    }
    AllEnemys[i].status = STATUS_OUT;
  }
}

TEST_F(EnemyTest, WaypointWithoutConnectionsKeepsItsDroid) {
  int dead_end = AddWaypoint(3, 3);
  int i = AddDroid(1, 3, 3);
  AllEnemys[i].target_waypoint = dead_end;
  Frames(200, 50);  // ten seconds of pausing and waiting again
  EXPECT_EQ(AllEnemys[i].target_waypoint, dead_end);
  EXPECT_EQ(AllEnemys[i].pos.x, 3);
  EXPECT_EQ(AllEnemys[i].pos.y, 3);
}

TEST_F(EnemyTest, TouchingDroidsStopPushAndTurnBack) {
  int a = AddDroid(1, 2, 2);
  int b = AddDroid(1, 2.4f, 2);
  int c = AddDroid(1, 2, 2.3f);  // touches too, but only the first contact counts
  AllEnemys[a].speed = {2, 0};
  AllEnemys[a].target_waypoint = 3;
  AllEnemys[a].previous_waypoint = 8;
  UseFrameTime(20);
  CheckDroidDroidContacts(a);
  EXPECT_FLOAT_EQ(AllEnemys[b].pos.x, 2.42f);  // pushed FT away from a
  EXPECT_FLOAT_EQ(AllEnemys[b].pos.y, 2);
  EXPECT_TRUE(AllEnemys[b].wait_time == 0 || AllEnemys[b].wait_time == 1 || AllEnemys[b].wait_time == 2);
  EXPECT_EQ(AllEnemys[a].target_waypoint, 8);
  EXPECT_EQ(AllEnemys[a].previous_waypoint, 3);
  EXPECT_FLOAT_EQ(AllEnemys[a].pos.x, 2 - 3 * 0.02f);  // steps back along its travel
  EXPECT_FLOAT_EQ(AllEnemys[c].pos.y, 2.3f);
  EXPECT_EQ(AllEnemys[c].wait_time, 0);
}

// A droid touches one whose centre is at most two radii away, to the last
// bit of the rounded distance (at 0.5 + 0.0002 the distance rounds to 0.5,
// though its square lies above 0.25); droids of other decks and remains,
// wherever they lie, do not count.
TEST_F(EnemyTest, ContactReachesExactlyTwoRadiiOfADroidOfTheDeck) {
  struct Case {
    float x, y;        // of the other droid; the walking one stands at (1, 1)
    int deck, status;  // deck -1: the current one
    bool touches;
  } cases[] = {{1.5f, 1.0f, -1, STATUS_MOBILE, true},
               {nextafterf(1.5f, 2.0f), 1.0f, -1, STATUS_MOBILE, false},
               {1.5f, 1.0002f, -1, STATUS_MOBILE, true},
               {1.5f, 1.00022f, -1, STATUS_MOBILE, false},
               {1.0f, 1.0f, CurLevel->number + 1, STATUS_MOBILE, false},
               {1.0f, 1.0f, -1, STATUS_TERMINATED, false},
               {0.5f, 1.0f, -1, STATUS_MOBILE, true}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    AddDroid(1, 1, 1, CurLevel->number + 2);  // a droid of another deck first in the table, on the spot
    int a = AddDroid(1, 1, 1);
    int b = AddDroid(1, c.x, c.y, c.deck);
    AllEnemys[b].status = c.status;
    AllEnemys[a].target_waypoint = 3;
    AllEnemys[a].previous_waypoint = 8;
    UseFrameTime(20);
    CheckDroidDroidContacts(a);
    EXPECT_EQ(AllEnemys[a].target_waypoint, c.touches ? 8 : 3) << c.x << "," << c.y << " deck " << c.deck;
    EXPECT_EQ(AllEnemys[b].pos.x != c.x, c.touches) << c.x << "," << c.y;
  }
}

TEST_F(EnemyTest, DroidsHealWithoutACapEvenOnOtherDecks) {
  TestDroidTypes[3].energy_loss_rate = 2;  // maximum energy 50
  int here = AddDroid(3, 4, 4);
  int away = AddDroid(3, 4, 4, 5);
  AllEnemys[here].energy = AllEnemys[away].energy = 20;
  AllEnemys[away].phase = 1;
  UseFrameTime(30);
  int frames = 0;
  while (AllEnemys[away].energy < 50 && frames < 10000) {
    MoveAllEnemies();
    frames++;
  }
  EXPECT_NEAR(frames, 500, 1);
  EXPECT_GE(AllEnemys[away].energy, 50.0f);
  EXPECT_LT(AllEnemys[away].energy, 50.0f + 2 * 0.03f + 1e-3f);
  MoveAllEnemies();
  EXPECT_FLOAT_EQ(AllEnemys[here].energy, AllEnemys[away].energy);  // no more healing past the maximum
  EXPECT_EQ(AllEnemys[away].phase, 1);                              // not animated
  EXPECT_EQ(AllEnemys[away].pos.x, 4);
}

TEST_F(EnemyTest, FullEnergyTurnsTwoAndAHalfTimesASecond) {
  int i = AddDroid(2, 4, 4);
  UseFrameTime(100);
  AdvanceEnemyPhases();
  EXPECT_FLOAT_EQ(AllEnemys[i].phase, 2.0f);
  AllEnemys[i].phase = 7.5f;
  AdvanceEnemyPhases();
  EXPECT_EQ(AllEnemys[i].phase, 0);
}

TEST_F(EnemyTest, DroidDestroyedInItsStepStillFiresOnce) {
  TestDroidTypes[4].aggression_rate = 101;  // never declines
  PlaceInfluencer(4, 2);
  int i = AddDroid(4, 6, 2);
  AddDroid(4, 10, 5);  // keeps the deck from being cleared
  AllEnemys[i].energy = 0;
  UseFrameTime(20);
  MoveAllEnemies();
  EXPECT_EQ(AllEnemys[i].status, STATUS_TERMINATED);
  EXPECT_EQ(Bullets(), 2);  // its last shot, and the other droid's
  EXPECT_FLOAT_EQ(Score, 40);
  EXPECT_FLOAT_EQ(DeathCount, 16);
  AllEnemys[i].reload_wait = 0;
  DeleteAllBullets();
  AllEnemys[1].reload_wait = 10;
  MoveAllEnemies();
  EXPECT_EQ(Bullets(), 0);  // a destroyed droid neither moves nor shoots
}

TEST_F(EnemyTest, LastDroidClearsTheDeckWhichGoesDarkASecondLater) {
  Level *deck = CurLevel;
  Deck({"...", "..."}, 1);
  int away = AddDroid(2, 1, 1, 1);
  CurLevel = deck;
  int last = AddDroid(6, 4, 4);
  AllEnemys[last].energy = -1;
  Frames(1, 100);
  EXPECT_EQ(AllEnemys[last].status, STATUS_TERMINATED);
  EXPECT_FLOAT_EQ(Score, 60 + 500);
  EXPECT_EQ(deck->empty, 1);
  EXPECT_EQ(GameOver, 0);  // a droid is left on deck 1
  EXPECT_EQ(deck->color, 0);
  Frames(9, 100);  // light timer: 1.0 at the kill, counted down from the next frame
  EXPECT_EQ(deck->color, 0);
  Frames(2, 100);
  EXPECT_EQ(deck->color, 6);

  float before = Score;
  AllEnemys[away].status = STATUS_TERMINATED;
  Frames(1, 100);
  EXPECT_EQ(GameOver, 1);
  EXPECT_GE(Score, before + 1000);
}

TEST_F(EnemyTest, ShipWithoutDroidsIsWonInTheFirstFrame) {
  Frames(1, 20);
  EXPECT_EQ(GameOver, 1);
  EXPECT_FLOAT_EQ(Score, 1000);
}

}  // namespace
