// SPDX-License-Identifier: GPL-2.0-or-later
// Droid attacks: aim, when a droid holds its fire, a full bullet table, and a droid destroyed.
#include "play/attack.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/action_fixture.h"
#include "core/random.h"
#include "core/game_state.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "play/bullets_blasts.h"

using namespace action_test;

namespace {

struct AttackTest : ActionTest {
  void SetUp() override {
    ActionTest::SetUp();
    Deck({"............", "............", "............", "............", "....###.....", "............",
          "............"});
    TestDroidTypes[4].aggression_rate = 101;  // never declines
  }
  static int Bullets() {
    int busy = 0;
    for (const Bullet &b : AllBullets) busy += b.type != STATUS_OUT;
    return busy;
  }
};

TEST_F(AttackTest, ShotIsAimedAtTheInfluencerWithTheLargerAxisAtFullSpeed) {
  struct Case {
    float me_x, me_y, droid_x, droid_y;
    float speed_x, speed_y;
    float angle;  // degrees: 0 up, -90 right, -180 down, -270 left
  } cases[] = {
      // straight above: dx is 0, taken as 0.01, so the shot is still aimed
      {5, 1, 5, 3, 0.01f * 5 / 2, -5, -0.2864765f},
      // straight to the right: dy taken as 0.01
      {9, 2, 5, 2, 5, 0.01f * 5 / 4, -90.1432392f},
      // an exact diagonal flies at v times sqrt(2)
      {7, 2, 10, 5, -5, -5, 45},
      {6, 3, 5, 1, 0.5f * 5, 5, -153.4349488f},
  };
  for (const Case &c : cases) {
    DeleteAllBullets();
    ResetEnemyTable();
    PlaceInfluencer(c.me_x, c.me_y);
    int i = AddDroid(4, c.droid_x, c.droid_y);
    AttackInfluencer(i);
    ASSERT_EQ(Bullets(), 1) << c.droid_x << "," << c.droid_y;
    const Bullet &b = AllBullets[0];
    EXPECT_NEAR(b.speed.x, c.speed_x, 1e-5) << c.droid_x << "," << c.droid_y;
    EXPECT_NEAR(b.speed.y, c.speed_y, 1e-5) << c.droid_x << "," << c.droid_y;
    EXPECT_NEAR(b.pos.x, c.droid_x + c.speed_x / 10, 1e-5);  // half a tile along the larger axis
    EXPECT_NEAR(b.pos.y, c.droid_y + c.speed_y / 10, 1e-5);
    EXPECT_NEAR(b.angle, c.angle, 1e-3);
    EXPECT_EQ(b.from_influencer, 0);  // it can hit the Influencer
    EXPECT_FLOAT_EQ(AllEnemys[i].reload_wait, 0.5f);
  }
}

TEST_F(AttackTest, WhenADroidHoldsItsFire) {
  struct Case {
    float me_x, droid_x;
    float me_y, droid_y;
    float reload;
    int shoots;
  } cases[] = {
      {1, 8.99f, 1, 1, 0, 1},  // 7.99 tiles away
      {1, 9, 1, 1, 0, 0},      // 8.0
      {1, 3, 1, 1, 0.01f, 0},  // reloading
      {5, 5, 2, 6, 0, 0},      // behind the wall
  };
  for (const Case &c : cases) {
    DeleteAllBullets();
    ResetEnemyTable();
    PlaceInfluencer(c.me_x, c.me_y);
    int i = AddDroid(4, c.droid_x, c.droid_y);
    AllEnemys[i].reload_wait = c.reload;
    AttackInfluencer(i);
    EXPECT_EQ(Bullets(), c.shoots) << c.droid_x << "," << c.droid_y;
    if (!c.shoots) {
      EXPECT_FLOAT_EQ(AllEnemys[i].reload_wait, c.reload);  // no waiting time added
    }
  }
}

TEST_F(AttackTest, DeclinedShotWaitsUpToFiveSeconds) {
  TestDroidTypes[4].aggression_rate = 0;
  PlaceInfluencer(1, 1);
  int i = AddDroid(4, 3, 1);
  for (int k = 0; k < 20; k++) {
    AllEnemys[i].reload_wait = 0;
    AttackInfluencer(i);
    float wait = AllEnemys[i].reload_wait;
    EXPECT_GE(wait, 0);
    EXPECT_LE(wait, 5);
    EXPECT_NEAR(wait / 0.005f, nearbyintf(wait / 0.005f), 1e-2);  // steps of 5 ms
  }
  EXPECT_EQ(Bullets(), 0);
}

TEST_F(AttackTest, FullBulletTableMeansNoShotAndNoReload) {
  for (Bullet &b : AllBullets) {
    b.type = BULLET_FAST;
    b.pos = {11, 6};
  }
  PlaceInfluencer(1, 1);
  int i = AddDroid(4, 3, 1);
  AttackInfluencer(i);
  EXPECT_EQ(AllEnemys[i].reload_wait, 0);  // it tries again next frame
  for (const Bullet &b : AllBullets) EXPECT_EQ(b.type, BULLET_FAST);
}

TEST_F(AttackTest, DestroyedDroidScoresAndLastOneClearsTheDeck) {
  PlaceInfluencer(1, 1);
  int first = AddDroid(7, 3, 1);
  int last = AddDroid(5, 8, 2);
  DestroyEnemy(first);
  EXPECT_EQ(AllEnemys[first].status, STATUS_TERMINATED);
  EXPECT_FLOAT_EQ(Score, 70);
  EXPECT_FLOAT_EQ(DeathCount, 49);
  EXPECT_EQ(CurLevel->empty, 0);
  EXPECT_EQ(AllBlasts[0].type, DROID_BLAST);
  EXPECT_FLOAT_EQ(AllBlasts[0].pos.x, 3);
  DestroyEnemy(last);
  EXPECT_FLOAT_EQ(Score, 70 + 50 + 500);
  EXPECT_FLOAT_EQ(DeathCount, 49 + 25);
  EXPECT_EQ(CurLevel->empty, 1);
  EXPECT_FLOAT_EQ(CurLevel->light_timer, 1.0f);
}

// The aggression is the chance in a hundred of a shot: a droid shoots only when
// the draw from 0 to 100 is below it, so a draw equal to it declines.
TEST_F(AttackTest, AggressionIsTheDrawThatMustBeBeaten) {
  PlaceInfluencer(1, 1);
  int i = AddDroid(4, 3, 1);
  for (unsigned seed = 1; seed < 40; seed++) {
    SeedRandom(seed);
    int draw = RandomUpTo(100);
    for (int aggression : {draw, draw + 1}) {
      DeleteAllBullets();
      TestDroidTypes[4].aggression_rate = aggression;
      AllEnemys[i].reload_wait = 0;
      SeedRandom(seed);
      AttackInfluencer(i);
      EXPECT_EQ(Bullets(), aggression > draw ? 1 : 0) << "draw " << draw << " aggression " << aggression;
    }
  }
}

}  // namespace
