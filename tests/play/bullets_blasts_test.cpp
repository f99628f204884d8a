// SPDX-License-Identifier: GPL-2.0-or-later
// Bullets and blasts: hits in sub-steps, flashes, blast damage and sounds, and slot reuse.
#include "play/bullets_blasts.h"

#include <gtest/gtest.h>

#include "support/action_fixture.h"
#include "core/settings.h"
#include "world/enemies.h"
#include "play/enemy_movement.h"
#include "world/influencer.h"
#include "play/influencer_movement.h"

using namespace action_test;

namespace {

struct BulletTest : ActionTest {
  void SetUp() override {
    ActionTest::SetUp();
    Deck({"..........", "..........", "..........", "..........", "......#...", "..........", "..........",
          ".........."});
    PlaceInfluencer(8, 7);
  }
  // A bullet in slot n that moved from (x0, y0) to (x1, y1) in the last frame.
  static Bullet &Shot(int n, float x0, float y0, float x1, float y1, int type = BULLET_SLOW, int from_influencer = 0) {
    Bullet &b = AllBullets[n];
    b.type = (Uint8)type;
    b.last_pos = {x0, y0};
    b.pos = {x1, y1};
    b.speed = {(x1 - x0) * 50, (y1 - y0) * 50};
    b.from_influencer = (Sint8)from_influencer;
    b.frames = 1;
    return b;
  }
  static int BusyBlasts(int type) {
    int busy = 0;
    for (const Blast &b : AllBlasts) busy += b.type == type;
    return busy;
  }
};

TEST_F(BulletTest, FastBulletIsTestedAtEverySubStep) {
  // 0.35 tiles in a frame: three sub-steps of 0.1167. The droid is within the hit
  // distance (squared 0.1133) only of the first sub-step's point.
  int droid = AddDroid(1, 2 + 0.35f / 3, 2.335f);
  Shot(0, 2, 2, 2.35f, 2);
  CheckBulletHits(0);
  EXPECT_EQ(AllBullets[0].type, STATUS_OUT);
  EXPECT_FLOAT_EQ(AllEnemys[droid].energy, TestDroidTypes[1].max_energy - 10);

  // 0.05 tiles: a single test at the new position; the old one, in reach, is not tested.
  AllEnemys[droid].pos = {1.95f, 2.335f};
  Shot(0, 1.95f, 2, 2.0f, 2);
  CheckBulletHits(0);
  EXPECT_EQ(AllBullets[0].type, BULLET_SLOW);
  EXPECT_FLOAT_EQ(AllBullets[0].pos.x, 2.0f);
}

TEST_F(BulletTest, WhomABulletHits) {
  struct Case {
    int from_influencer, invincible;
    float target_x;  // the Influencer, or a droid, sits on the path at x
    int droid;       // 1: a droid on the path, 0: the Influencer
    int hit;
    float energy_loss;
  } cases[] = {
      {1, 0, 3, 0, 0, 0},   // the Influencer's own shot flies through it
      {0, 0, 3, 0, 1, 10},  // a droid's shot hurts it
      {0, 1, 3, 0, 1, 0},   // unless it is invincible; the bullet is gone all the same
      {0, 0, 3, 1, 1, 10},  // a droid's shot hits another droid
      {1, 0, 3, 1, 1, 10},
  };
  for (const Case &c : cases) {
    ResetEnemyTable();
    DeleteAllBullets();
    InvincibleMode = c.invincible;
    Me.energy = 40;
    float before = 40;
    int droid = -1;
    if (c.droid) {
      Me.pos = {8, 7};
      droid = AddDroid(1, c.target_x, 2);
      before = AllEnemys[droid].energy;
    } else {
      Me.pos = {c.target_x, 2};
    }
    Shot(0, 2.95f, 2, 3.0f, 2, BULLET_SLOW, c.from_influencer);
    CheckBulletHits(0);
    EXPECT_EQ(AllBullets[0].type == STATUS_OUT, c.hit) << c.from_influencer << c.droid;
    float after = c.droid ? AllEnemys[droid].energy : Me.energy;
    EXPECT_FLOAT_EQ(before - after, c.energy_loss) << c.from_influencer << c.droid;
  }
}

TEST_F(BulletTest, HitDistanceFollowsTheDroidRadius) {
  DroidBodyRadius = 0.5f;  // squared hit distance 0.2039, about 0.4516 tiles
  struct Case {
    float offset;
    int hit;
  } cases[] = {{0.451f, 1}, {0.452f, 0}};
  for (const Case &c : cases) {
    ResetEnemyTable();
    int droid = AddDroid(1, 3, 2 + c.offset);
    Shot(0, 3, 2, 3, 2);
    CheckBulletHits(0);
    EXPECT_EQ(AllBullets[0].type == STATUS_OUT, c.hit) << c.offset;
    EXPECT_EQ(AllEnemys[droid].energy < TestDroidTypes[1].max_energy, c.hit) << c.offset;
  }
}

TEST_F(BulletTest, WallComesBeforeTheDroidInTheSameSubStep) {
  int droid = AddDroid(1, 6, 4.2f);  // just below the wall tile (6, 4)
  Shot(0, 6, 3.95f, 6, 4.0f);
  CheckBulletHits(0);
  EXPECT_EQ(AllBullets[0].type, STATUS_OUT);
  EXPECT_FLOAT_EQ(AllEnemys[droid].energy, TestDroidTypes[1].max_energy);
  EXPECT_EQ(BusyBlasts(BULLET_BLAST), 1);
  EXPECT_FLOAT_EQ(AllBlasts[0].pos.y, 4.0f);
}

TEST_F(BulletTest, BulletsExactlyOneSixthOfATileApartDestroyEachOther) {
  Shot(0, 2, 2, 2, 2);
  Shot(1, 2.15625f, 2, 2.15625f, 2);
  Shot(2, 2, 3, 2, 3);
  Shot(3, 2.15626f, 3, 2.15626f, 3);
  CheckBulletHits(0);
  CheckBulletHits(2);
  EXPECT_EQ(AllBullets[0].type, STATUS_OUT);
  EXPECT_EQ(AllBullets[1].type, STATUS_OUT);
  EXPECT_EQ(AllBullets[2].type, BULLET_SLOW);  // a hair farther apart
  EXPECT_EQ(AllBullets[3].type, BULLET_SLOW);
  ASSERT_EQ(BusyBlasts(DROID_BLAST), 1);
  EXPECT_FLOAT_EQ(AllBlasts[0].pos.x, 2.0f);  // at the first bullet
}

TEST_F(BulletTest, FlashHurtsEveryVisibleDroidAndTheInfluencerOnce) {
  TestDroidTypes[5].disruptor_immune = 1;
  int seen = AddDroid(1, 2, 2);
  int immune = AddDroid(5, 3, 2);
  int hidden = AddDroid(1, 6, 2);  // behind the wall tile (6, 4), seen from (6, 6)
  int elsewhere = AddDroid(1, 2, 3, 7);
  Me.pos = {6, 6.5f};
  ResetPositionHistory();
  Shot(0, 4, 4, 4, 4, FLASH, 1);
  AllBullets[0].frames = 0;
  AllBullets[0].speed = {0, 0};
  UseFrameTime(40);
  for (int frame = 0; frame < 3; frame++) {
    AdvanceBullets();
    CheckBulletHits(0);
  }
  float full = TestDroidTypes[1].max_energy;
  EXPECT_FLOAT_EQ(AllEnemys[seen].energy, full - 15);
  EXPECT_FLOAT_EQ(AllEnemys[immune].energy, TestDroidTypes[5].max_energy);
  EXPECT_FLOAT_EQ(AllEnemys[hidden].energy, full);
  EXPECT_FLOAT_EQ(AllEnemys[elsewhere].energy, full);
  EXPECT_FLOAT_EQ(Me.energy, 40 - 15);        // its own flash hurts it too
  EXPECT_EQ(AllBullets[0].type, STATUS_OUT);  // gone after 0.1 s
  EXPECT_EQ(BusyBlasts(BULLET_BLAST) + BusyBlasts(DROID_BLAST), 0);

  // An immune body is spared.
  Me.type = 5;
  Shot(0, 4, 4, 4, 4, FLASH, 1);
  AllBullets[0].frames = 0;
  AdvanceBullets();
  CheckBulletHits(0);
  EXPECT_FLOAT_EQ(Me.energy, 40 - 15);
}

TEST_F(BulletTest, TwoBlastsBurnTwiceWithOneRemarkEachAndOneSound) {
  GameConfig.Droid_Talk = 1;
  Me.pos = {3, 3};
  SpawnBlast(3, 3, DROID_BLAST);
  SpawnBlast(3.2f, 3, DROID_BLAST);
  UseFrameTime(100);
  AdvanceBlasts();
  EXPECT_FLOAT_EQ(Me.energy, 40 - 2 * 30 * 0.1f);
  EXPECT_EQ(AllBlasts[0].burn_text_done, 1);
  EXPECT_EQ(AllBlasts[1].burn_text_done, 1);
  EXPECT_NE(Me.text[0], '\0');
  EXPECT_EQ(InBlastSoundTimer, 0);  // played once, for the first blast
  Me.text = "";
  AdvanceBlasts();
  EXPECT_STREQ(Me.text, "");  // no second remark from the same blasts
  EXPECT_FLOAT_EQ(Me.energy, 40 - 4 * 30 * 0.1f);
}

TEST_F(BulletTest, HarmlessBlastBurnsDroidsButNotTheInfluencer) {
  GameConfig.Droid_Talk = 1;
  Me.pos = {3, 3};
  int droid = AddDroid(1, 3.5f, 3);
  AllEnemys[droid].energy = 2;
  SpawnBlast(3, 3, QUIET_DROID_BLAST);
  UseFrameTime(100);
  AdvanceBlasts();
  EXPECT_FLOAT_EQ(Me.energy, 40);
  EXPECT_STREQ(Me.text, "");
  EXPECT_EQ(InBlastSoundTimer, 2.0f);
  // 2 - 3 is raised to 0 here; the droid's own step destroys it.
  EXPECT_EQ(AllEnemys[droid].energy, 0);
  EXPECT_EQ(AllEnemys[droid].status, STATUS_MOBILE);
  MoveOneEnemy(droid);
  EXPECT_EQ(AllEnemys[droid].status, STATUS_TERMINATED);
}

TEST_F(BulletTest, BlastsEatBulletsWithinTheirRadius) {
  SpawnBlast(3, 3, DROID_BLAST);
  Shot(0, 3.5f, 3, 3.5f, 3);
  Shot(1, 3.8f, 3, 3.8f, 3);
  Shot(2, 3, 2.5f, 3, 2.5f, FLASH);
  AdvanceBlasts();
  EXPECT_EQ(AllBullets[0].type, STATUS_OUT);
  EXPECT_EQ(AllBullets[1].type, BULLET_SLOW);
  EXPECT_EQ(AllBullets[2].type, STATUS_OUT);
  EXPECT_EQ(BusyBlasts(BULLET_BLAST), 2);
}

TEST_F(BulletTest, BlastRunsThroughItsPicturesInItsTimeAndFullTableReusesSlotZero) {
  SpawnBlast(3, 3, DROID_BLAST);
  UseFrameTime(125);
  for (int k = 0; k < 7; k++) AdvanceBlasts();
  EXPECT_FLOAT_EQ(AllBlasts[0].phase, 7);
  AdvanceBlasts();  // 8 phases in 1.0 s
  EXPECT_EQ(AllBlasts[0].type, STATUS_OUT);

  for (Blast &b : AllBlasts) b.type = BULLET_BLAST;
  SpawnBlast(5, 5, DROID_BLAST);
  EXPECT_EQ(AllBlasts[0].type, DROID_BLAST);
  EXPECT_FLOAT_EQ(AllBlasts[0].pos.x, 5);
  EXPECT_EQ(AllBlasts[1].type, BULLET_BLAST);
}

TEST_F(BulletTest, DeletingABulletReleasesItsPicturesUpToTheSlotsItHas) {
  TestBulletTypes[BULLET_SLOW].phases = 40;  // more than a slot can own
  Bullet &b = Shot(0, 1, 1, 1, 1);
  for (SDL_Surface *&p : b.pictures) p = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0, 0, 0, 0);
  b.pictures_made = 1;
  DeleteBullet(0);
  EXPECT_EQ(b.pictures_made, 0);
  for (SDL_Surface *p : b.pictures) EXPECT_EQ(p, nullptr);
  EXPECT_EQ(b.type, STATUS_OUT);
  EXPECT_FLOAT_EQ(b.pos.x, -1);
}

// The first frames of a mission last 100 ms: a flash must still act, once.
TEST_F(BulletTest, FlashActsExactlyOnceWhateverTheFrameLength) {
  for (uint32_t ms : {40u, 100u, 300u}) {
    ResetEnemyTable();
    int droid = AddDroid(1, 6, 6);
    Me.energy = 40;
    Shot(0, 7, 7, 7, 7, FLASH, 1);
    AllBullets[0].frames = 0;
    AllBullets[0].speed = {0, 0};
    UseFrameTime(ms);
    for (int frame = 0; frame < 4; frame++) {
      AdvanceBullets();
      CheckBulletHits(0);
    }
    EXPECT_FLOAT_EQ(AllEnemys[droid].energy, TestDroidTypes[1].max_energy - 15) << ms << " ms";
    EXPECT_FLOAT_EQ(Me.energy, 40 - 15) << ms << " ms";
    EXPECT_EQ(AllBullets[0].type, STATUS_OUT) << ms << " ms";
  }
}

// A droid blast reaches a droid whose body overlaps it: blast radius plus the
// droid's radius (0.7 + 0.25 here), for droids and the Influencer alike.
TEST_F(BulletTest, BlastReachesBodiesThatOverlapIt) {
  Me.pos = {7, 7};
  struct Case {
    float distance;
    int burnt;
  } cases[] = {{0.6f, 1}, {0.9f, 1}, {0.96f, 0}};
  UseFrameTime(100);
  for (const Case &c : cases) {
    ResetEnemyTable();
    ClearAllBlasts();
    int droid = AddDroid(1, 3 + c.distance, 3);
    SpawnBlast(3, 3, DROID_BLAST);
    Me.pos = {3, 3 + c.distance};
    Me.energy = 40;
    AdvanceBlasts();
    float full = TestDroidTypes[1].max_energy;
    EXPECT_FLOAT_EQ(AllEnemys[droid].energy, c.burnt ? full - 3 : full) << c.distance;
    EXPECT_FLOAT_EQ(Me.energy, c.burnt ? 40 - 3 : 40) << c.distance;
  }
}

// Inside a blast the sound repeats only after 1.2 s of its timer.
TEST_F(BulletTest, InBlastSoundWaitsMoreThanOnePointTwoSeconds) {
  Me.pos = {3, 3};
  UseFrameTime(0);
  struct Case {
    float timer;
    bool played;
  } cases[] = {{1.1f, false}, {1.19f, false}, {1.21f, true}};
  for (const Case &c : cases) {
    ClearAllBlasts();
    SpawnBlast(3, 3, DROID_BLAST);
    InBlastSoundTimer = c.timer;
    AdvanceBlasts();
    EXPECT_EQ(InBlastSoundTimer == 0, c.played) << c.timer;
  }
}

}  // namespace
