// SPDX-License-Identifier: GPL-2.0-or-later
// The rescale of the layout and the tile zoom, at half scale and at one.
#include "render/picture_scaling.h"

#include <gtest/gtest.h>

#include "core/layout.h"
#include "render/picture_set.h"
#include "render/video.h"
#include "support/pixel_surfaces.h"
#include "support/render_support.h"

namespace {

struct PictureScalingTest : ::testing::Test {
  void SetUp() override {
    ResetLayoutRects();
    ResetPictureScaling();
  }
  void TearDown() override {
    ResetLayoutRects();
    ResetPictureScaling();
  }
};

// Truncation toward zero of every field, an odd coordinate included.
TEST_F(PictureScalingTest, LayoutAtHalfScale) {
  ScaleLayoutRects(0.5f);
  ExpectRect(BlockRect, 0, 0, 32, 32);
  ExpectRect(UserRectClassic, 16, 75, 288, 128);
  ExpectRect(UserRectFull, 0, 32, 320, 208);
  ExpectRect(ConsoleMenuItemRects[1], 30, 122, 50, 31);
  ExpectRect(ConsoleTextRect, 90, 90, 227, 147);
  ExpectRect(RightInfoPos, 242, 22, 0, 0);
  // The screen and the rectangles that describe the picture files stay.
  ExpectRect(ScreenRect, 0, 0, 640, 480);
  ExpectRect(SourceBlockRect, 0, 0, 64, 64);
  ExpectRect(SourceDigitRect, 0, 0, 16, 18);
}

TEST_F(PictureScalingTest, FactorOneChangesNothing) {
  FirstDigitRect = {8, 23, 0, 0};
  RescaleAllPictures(1.0f);
  ExpectRect(BlockRect, 0, 0, 64, 64);
  ExpectRect(FirstDigitRect, 8, 23, 0, 0);
  ExpectRect(ConsoleMenuItemRects[1], 60, 245, 100, 62);
}

// The overview zoom is relative to the loaded tiles: never compounding, the
// sources untouched, the drawn tiles opaque copies in the screen's format.
TEST_F(PictureScalingTest, ZoomOfTheTilesNeverCompounds) {
  ASSERT_TRUE(UseTestScreen(64, 48, 16));
  for (int color = 0; color < LEVEL_COLORS; color++)
    for (int tile = 0; tile < TILE_CODE_COUNT; tile++) {
      MapBlockSources[color][tile] = MakeSurface(32, 64, 64);
      Fill(MapBlockSources[color][tile], 10, (Uint8)(tile * 4), (Uint8)(color * 8));
      MapBlockPictures[color][tile] = MapBlockSources[color][tile];
    }
  SDL_Surface *source = MapBlockSources[3][18];
  struct Step {
    float factor;
    int size;
  } steps[] = {{0.25f, 16}, {0.5f, 32}, {0.25f, 16}, {1.0f, 64}};
  for (const Step &step : steps) {
    ZoomMapBlocks(step.factor);
    EXPECT_EQ(BlockRect.w, step.size) << step.factor;
    EXPECT_EQ(BlockRect.h, step.size) << step.factor;
    SDL_Surface *drawn = MapBlockPictures[3][18];
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn, source);
    EXPECT_EQ(drawn->w, step.size);
    EXPECT_EQ(drawn->format->BitsPerPixel, 16);
    EXPECT_EQ(drawn->format->Amask, 0u);
    Uint32 got = ColourAt(drawn, 1, 1), want = ColourAt(source, 1, 1);
    for (int shift : {0, 8, 16}) EXPECT_NEAR((int)(got >> shift & 0xff), (int)(want >> shift & 0xff), 8);
  }
  EXPECT_EQ(MapBlockSources[3][18], source);
  EXPECT_EQ(source->w, 64);
  for (int color = 0; color < LEVEL_COLORS; color++)
    for (int tile = 0; tile < TILE_CODE_COUNT; tile++) {
      FreePicture(&MapBlockPictures[color][tile]);
      FreePicture(&MapBlockSources[color][tile]);
    }
}

}  // namespace
