// SPDX-License-Identifier: GPL-2.0-or-later
// Map queries (tile, passability, sight) and the doors, refresh points and alert lights.
#include "world/map_queries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/shutdown.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "world/influencer.h"

namespace {

Level *MakeLevel(const std::vector<std::vector<int>> &rows, int number = 0) {
  Level *level = (Level *)MyMalloc((long)sizeof(Level));
  level->number = number;
  level->ylen = (int)rows.size();
  level->xlen = (int)rows[0].size();
  for (int j = 0; j < level->ylen; j++) {
    level->map[j] = (uint8_t *)MyMalloc(level->xlen);
    for (int i = 0; i < level->xlen; i++) level->map[j][i] = (uint8_t)rows[j][i];
  }
  CollectSpecialTiles(level);
  return level;
}

struct MapQueriesTest : ::testing::Test {
  Level *level = nullptr;
  void Use(Level *l) {
    level = l;
    CurLevel = l;
  }
  void SetUp() override {
    ResetEnemyTable();
    Me.pos = {-10, -10};
    DroidBodyRadius = 0.25f;
    AlertLevel = 0;
  }
  void TearDown() override {
    CurLevel = nullptr;
    FreeLevel(level);
    UseVirtualClock(0, 0, 0);
  }
};

TEST_F(MapQueriesTest, TileAtRoundsToTheNearestTileAndIsVoidOutside) {
  Use(MakeLevel({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}));
  struct {
    float x, y;
    int code;
  } cases[] = {
      {-0.6f, 3, TILE_VOID}, {-0.4f, 3, 13},      {3.6f, 3, TILE_VOID},  {3.4f, 3, 16},  // xlen - 0.4 is outside
      {0.5f, 0, 1},          {1.5f, 0, 3},        {2.5f, 1, 7},          {1, -0.6f, TILE_VOID},
      {1, 3.5f, TILE_VOID},  {NAN, 0, TILE_VOID}, {1e30f, 0, TILE_VOID},
  };
  for (const auto &c : cases) EXPECT_EQ(TileAt(level, c.x, c.y), c.code) << c.x << ", " << c.y;
}

TEST_F(MapQueriesTest, PassabilityTable) {
  std::vector<int> codes;
  for (int c = 0; c < TILE_CODE_COUNT; c++) codes.push_back(c);
  Use(MakeLevel({codes}));
  // (fx, fy) is the place inside the tile, from 0 at its left (top) edge to 1 at its right (bottom) edge.
  const int S = 1, B = 0;  // sight test, body test
  const int P = PASSABLE, X = BLOCKED;
  struct {
    int code;
    float fx, fy;
    int sight, expected;
  } cases[] = {
      {0, 0.5f, 0.5f, B, P},
      {33, 0.5f, 0.5f, B, P},
      {32, 0.5f, 0.5f, B, P},
      {16, 0.5f, 0.5f, B, P},
      {37, 0.5f, 0.5f, B, P},
      {43, 0.5f, 0.5f, B, P},
      {5, 0.03f, 0.03f, S, X},
      {12, 0.5f, 0.5f, S, X},
      {13, 0.5f, 0.5f, B, X},
      {42, 0.5f, 0.5f, S, X},
      {50, 0.5f, 0.5f, B, X},
      // straight walls: free only along the edges their wall does not cross
      {10, 0.5f, 0.05f, B, P},
      {10, 0.5f, 0.95f, S, P},
      {10, 0.5f, 0.5f, B, X},
      {10, 0.03f, 0.5f, S, X},
      {11, 0.05f, 0.5f, B, P},
      {11, 0.5f, 0.5f, S, X},
      // corners and junctions: one way in, one just beside it
      {1, 0.05f, 0.5f, B, P},
      {1, 0.5f, 0.95f, B, P},
      {1, 0.95f, 0.05f, B, P},
      {1, 0.95f, 0.5f, B, X},
      {2, 0.5f, 0.95f, B, P},
      {2, 0.05f, 0.05f, B, P},
      {2, 0.05f, 0.5f, B, X},
      {2, 0.5f, 0.05f, B, X},
      {3, 0.95f, 0.5f, B, P},
      {3, 0.05f, 0.05f, B, P},
      {3, 0.05f, 0.5f, B, X},
      {4, 0.05f, 0.5f, B, P},
      {4, 0.95f, 0.95f, B, P},
      {4, 0.95f, 0.5f, B, X},
      {6, 0.95f, 0.5f, B, P},
      {6, 0.05f, 0.05f, B, P},
      {6, 0.05f, 0.5f, B, X},
      {7, 0.5f, 0.05f, B, P},
      {7, 0.95f, 0.95f, B, P},
      {7, 0.95f, 0.5f, B, X},
      {8, 0.5f, 0.05f, B, P},
      {8, 0.95f, 0.95f, B, P},
      {8, 0.5f, 0.95f, B, X},
      {9, 0.95f, 0.5f, B, P},
      {9, 0.05f, 0.95f, B, P},
      {9, 0.05f, 0.5f, B, X},
      // consoles block a part of the body, never sight
      {23, 0.3f, 0.5f, B, X},
      {23, 0.5f, 0.5f, B, P},
      {23, 0.3f, 0.5f, S, P},
      {24, 0.6f, 0.5f, B, X},
      {24, 0.5f, 0.5f, B, P},
      {25, 0.5f, 0.3f, B, X},
      {25, 0.5f, 0.5f, B, P},
      {26, 0.5f, 0.6f, B, X},
      {26, 0.5f, 0.5f, S, P},
      // alert lights: never a body, always sight
      {38, 0.5f, 0.5f, B, X},
      {41, 0.5f, 0.5f, S, P},
      // horizontal doors: closed ones block sight; phase 20 is see-through but blocks a body; 21 lets it pass
      {18, 0.5f, 0.5f, S, X},
      {19, 0.5f, 0.05f, S, X},
      {18, 0.5f, 0.5f, B, X},
      {18, 0.5f, 0.05f, B, P},
      {18, 0.5f, 0.95f, B, P},
      {20, 0.5f, 0.5f, S, P},
      {20, 0.5f, 0.5f, B, X},
      {21, 0.5f, 0.5f, B, P},
      {22, 0.5f, 0.5f, B, P},
      // the posts block a body however far the door is open, but not sight once it is see-through
      {22, 0.05f, 0.5f, B, X},
      {22, 0.95f, 0.5f, B, X},
      {21, 0.05f, 0.03f, B, P},
      {20, 0.05f, 0.5f, S, P},
      {22, 0.05f, 0.5f, S, P},
      // a post is 0.078125 of the tile wide: just inside it blocks, just past it the doorway is free
      {22, 0.075f, 0.5f, B, X},
      {22, 0.925f, 0.5f, B, X},
      {22, 0.082f, 0.5f, B, P},
      {31, 0.5f, 0.075f, B, X},
      {31, 0.5f, 0.082f, B, P},
      // vertical doors: the same turned by a quarter
      {27, 0.5f, 0.5f, S, X},
      {28, 0.5f, 0.5f, B, X},
      {27, 0.05f, 0.5f, B, P},
      {29, 0.5f, 0.5f, S, P},
      {29, 0.5f, 0.5f, B, X},
      {30, 0.5f, 0.5f, B, P},
      {31, 0.5f, 0.05f, B, X},
      {31, 0.5f, 0.95f, B, X},
      {31, 0.03f, 0.05f, B, P},
      {31, 0.5f, 0.05f, S, P},
  };
  for (const auto &c : cases) {
    float x = (float)c.code - 0.5f + c.fx, y = -0.5f + c.fy;
    ASSERT_EQ(TileAt(CurLevel, x, y), c.code);
    EXPECT_EQ(CheckPassable(x, y, c.sight), c.expected)
        << "code " << c.code << " at " << c.fx << ", " << c.fy << (c.sight ? " sight" : " body");
  }
  // Outside the grid is void, free to walk on.
  EXPECT_EQ(CheckPassable(-3, 7, 0), PASSABLE);
}

TEST_F(MapQueriesTest, DroidBodyTestsEightPointsButNotTheCentre) {
  Use(MakeLevel({{0, 0, 0}, {0, 5, 0}, {0, 0, 0}}));
  DroidBodyRadius = 0.6f;
  EXPECT_EQ(CheckDroidPassable(1, 1), PASSABLE);  // the centre sits in the solid tile
  DroidBodyRadius = 0.25f;
  EXPECT_EQ(CheckDroidPassable(1, 1), BLOCKED);
  EXPECT_EQ(CheckDroidPassable(0, 0), PASSABLE);
  EXPECT_EQ(CheckDroidPassable(0.3f, 1.6f), BLOCKED);  // only its upper right point is in the solid tile
}

TEST_F(MapQueriesTest, VisibilitySamplesFourTimesPerTile) {
  Use(MakeLevel({{0, 0, 5, 0, 5}}));
  Me.pos = {0, 0};
  EXPECT_EQ(IsVisible({0, 0}), 1);
  EXPECT_EQ(IsVisible({1.4f, 0}), 1);
  EXPECT_EQ(IsVisible({3, 0}), 0);
  // Inside a solid tile: 0.45 tiles away gives one sample (no test at all), 0.5 gives two.
  Me.pos = {4.25f, 0};
  EXPECT_EQ(IsVisible({3.8f, 0}), 1);
  EXPECT_EQ(IsVisible({3.75f, 0}), 0);
}

struct DoorTest : MapQueriesTest {
  void SetUp() override {
    MapQueriesTest::SetUp();
    Use(MakeLevel({{0, 0, 0, 0, 0}, {0, 18, 0, 27, 0}, {0, 0, 0, 0, 0}}, 4));
    DoorStepTime = 0.05f;
    DoorTimer = 0;
  }
  // One frame at a steady 0.03 s, as the frame counters and the frame run it.
  void Frame() {
    DoorTimer += 0.03f;
    OperateDoors();
  }
  int H() const { return level->map[1][1]; }
};

TEST_F(DoorTest, DoorsStepEverySecondFrameAndOpenFullyIn024Seconds) {
  Me.pos = {1, 1.2f};
  std::vector<int> seen;
  for (int f = 0; f < 10; f++) {
    Frame();
    seen.push_back(H());
  }
  EXPECT_EQ(seen, (std::vector<int>{18, 19, 19, 20, 20, 21, 21, 22, 22, 22}));
  EXPECT_EQ(level->map[1][3], 27);  // the other door has nobody near it
  Me.pos = {-10, -10};
  for (int f = 0; f < 10; f++) Frame();
  EXPECT_EQ(H(), 18);
}

TEST_F(DoorTest, WhoHoldsADoorOpen) {
  struct {
    float me_dx, me_dy;
    float droid_dx, droid_dy;
    int droid_status, droid_deck;
    bool open;
  } cases[] = {
      {0.8f, 0.8f, 9, 9, STATUS_MOBILE, 4, false},  // squared distance 1.28
      {0.7f, 0.7f, 9, 9, STATUS_MOBILE, 4, true},   // 0.98
      {9, 9, 0.99f, 0.99f, STATUS_MOBILE, 4, true}, {9, 9, -0.99f, 0.5f, STATUS_MOBILE, 4, true},
      {9, 9, 1.0f, 0, STATUS_MOBILE, 4, false},     {9, 9, 0, 0, STATUS_TERMINATED, 4, false},
      {9, 9, 0, 0, STATUS_OUT, 4, false},           {9, 9, 0, 0, STATUS_MOBILE, 3, false},  // another deck
  };
  for (const auto &c : cases) {
    level->map[1][1] = 20;
    Me.pos = {1 + c.me_dx, 1 + c.me_dy};
    ResetEnemyTable();
    DroidCount = 2;
    AllEnemys[1].pos = {1 + c.droid_dx, 1 + c.droid_dy};
    AllEnemys[1].status = c.droid_status;
    AllEnemys[1].deck = c.droid_deck;
    DoorTimer = 1;
    OperateDoors();
    EXPECT_EQ(H(), c.open ? 21 : 19) << c.me_dx << "," << c.me_dy << " / " << c.droid_dx << "," << c.droid_dy;
  }
}

TEST_F(MapQueriesTest, RefreshPointsCycleThroughFourPhases) {
  Use(MakeLevel({{34, 0, 34}}));
  ResetFrameClock();  // 0.1 s per frame before the first measured frame
  RefreshPhaseCounter = 0;
  std::vector<int> seen;
  for (int f = 0; f < 5; f++) {
    AnimateRefresh();
    seen.push_back(level->map[0][0]);
    EXPECT_EQ(level->map[0][2], level->map[0][0]);
  }
  EXPECT_EQ(seen, (std::vector<int>{35, 36, 37, 34, 35}));
}

TEST_F(MapQueriesTest, AlertLightsFollowTheAlertLevelAndTheSoundRepeats) {
  Use(MakeLevel({{38, 0, 38, 38}}));
  UseVirtualClock(1, 10000, 0);
  LastAlertSoundTime = 0;

  AlertLevel = 2;
  UpdateAlertTiles();
  EXPECT_EQ(level->map[0][0], 40);
  EXPECT_EQ(level->map[0][3], 40);
  EXPECT_EQ(LastAlertSoundTime, 10000u);
  AdvanceVirtualClock(1250);
  UpdateAlertTiles();
  EXPECT_EQ(LastAlertSoundTime, 10000u);  // not yet more than 1250 ms
  AdvanceVirtualClock(1);
  UpdateAlertTiles();
  EXPECT_EQ(LastAlertSoundTime, 11251u);

  // The first light decides whether the others are set again.
  level->map[0][2] = 38;
  UpdateAlertTiles();
  EXPECT_EQ(level->map[0][2], 38);

  AlertLevel = 0;
  UpdateAlertTiles();
  EXPECT_EQ(level->map[0][2], 38);
  EXPECT_EQ(level->map[0][3], 38);

  // An impossible level is reported and leaves the lights alone.
  AlertLevel = 7;
  testing::internal::CaptureStderr();
  UpdateAlertTiles();
  EXPECT_NE(
      testing::internal::GetCapturedStderr().find("WARNING: illegal AlertLevel = 7 > 3.. something's gone wrong!!\n"),
      std::string::npos);
  EXPECT_EQ(level->map[0][0], 38);
}

}  // namespace
