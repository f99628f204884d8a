// SPDX-License-Identifier: GPL-2.0-or-later
// The takeover sheet's pieces and the board's layout at both scales.
#include "render/takeover_sheet.h"

#include <gtest/gtest.h>

#include <cstring>

#include <SDL_image.h>

#include "core/settings.h"
#include "data/marked_text.h"
#include "support/render_support.h"
#include "support/temp_tree.h"

namespace {

// The decoded "to_elem.png" of the theme named by Theme_Name.
SDL_Surface *ThemeSheet(void) { return IMG_Load(find_file("to_elem.png", "graphics/", THEME_DIR, CRITICAL)); }

// Gives each test default settings, the source tree's graphics linked into a temporary tree, and a
// 16-bit display. The halving test names no theme and relies on those defaults.
struct TakeoverSheetTest : ::testing::Test {
  TempTree tree;
  void SetUp() override {
    SetDefaultSettings();
    tree.Link("graphics", CORVANE_SOURCE_DIR "/graphics");
    ASSERT_TRUE(tree.Enter("run"));
    ASSERT_TRUE(UseTestDisplay(640, 480, 16));
  }
  void TearDown() override {
    CloseTestScreen();  // with the sheet
    // The first test writes Theme_Name, so the defaults are put back for whatever runs next.
    SetDefaultSettings();
  }
};

TEST_F(TakeoverSheetTest, CutsEveryPieceFromTheThemesSheet) {
  for (const char *theme : {"classic", "ember"}) {
    SCOPED_TRACE(theme);
    snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", theme);
    LoadTakeoverPictures(ThemeSheet());  // the second load replaces the first sheet
    ASSERT_NE(TakeoverElementsPicture, nullptr);
    // The least size that holds the outermost pieces checked below: 660 + 64 = 724 across and 214
    // + 38 = 252 down.
    EXPECT_GE(TakeoverElementsPicture->w, 724);
    EXPECT_GE(TakeoverElementsPicture->h, 252);
    ExpectRect(ColourTiles[2], 68, 0, 32, 14);
    ExpectRect(CapsuleTiles[1], 118, 0, 14, 14);
    ExpectRect(ElementTiles[0][0], 0, 16, 64, 16);
    // Elements lie 66 apart across and 18 down from y 16: 10 * 66 = 660 and 16 + 9 * 18 = 178.
    ExpectRect(ElementTiles[9][10], 660, 178, 64, 16);
    ExpectRect(FrameTiles[5], 240, 196, 46, 16);
    ExpectRect(ColumnTile, 0, 214, 60, 16);
    ExpectRect(LeaderTile, 62, 214, 60, 38);
    for (const SDL_Rect &r : ElementTiles[9]) {
      EXPECT_LE(r.x + r.w, TakeoverElementsPicture->w);
      EXPECT_LE(r.y + r.h, TakeoverElementsPicture->h);
    }
  }
}

TEST_F(TakeoverSheetTest, HalvedSheetKeepsItsPiecesOnTheSamePictures) {
  LoadTakeoverPictures(ThemeSheet());
  int full_w = TakeoverElementsPicture->w;
  ScaleTakeoverSheet(1.0f);
  EXPECT_EQ(TakeoverElementsPicture->w, full_w);
  ExpectRect(ElementTiles[3][5], 330, 70, 64, 16);
  ScaleTakeoverSheet(0.5f);
  EXPECT_EQ(TakeoverElementsPicture->w, full_w / 2);
  // Position and size halve together: 330, 70, 64, 16 are all even, so nothing is rounded.
  ExpectRect(ElementTiles[3][5], 165, 35, 32, 8);
  ExpectRect(LeaderTile, 31, 107, 30, 19);
  // a theme change loads the sheet again at full size, and its pieces with it
  LoadTakeoverPictures(ThemeSheet());
  // Had the reload kept the halved rectangles, this would halve them again and 165 would come out
  // as 82.
  ScaleTakeoverSheet(0.5f);
  ExpectRect(ElementTiles[3][5], 165, 35, 32, 8);
}

TEST(TakeoverLayout, HalvesPositionsWithTheirStepsAndResetsToTheStart) {
  // The layout is global, so it is reset before the full-scale copies are taken, in case an
  // earlier test left it scaled.
  ResetTakeoverLayout();
  SDL_Rect circuit = TakeoverCircuitPos[1], droid = TakeoverDroidPos[0], leader = TakeoverLeaderPos;
  ScaleTakeoverLayout(0.5f);
  ExpectRect(TakeoverCircuitPos[1], 159, 26, 32, 8);
  // Droid positions carry no size, and a y above the top stays negative when halved.
  ExpectRect(TakeoverDroidPos[0], 40, -2, 0, 0);
  ExpectRect(TakeoverLeaderPos, 136, 11, 0, 7);
  ResetTakeoverLayout();
  ExpectRect(TakeoverCircuitPos[1], circuit.x, circuit.y, circuit.w, circuit.h);
  ExpectRect(TakeoverDroidPos[0], droid.x, droid.y, 0, 0);
  ExpectRect(TakeoverLeaderPos, leader.x, leader.y, 0, leader.h);
}

}  // namespace
