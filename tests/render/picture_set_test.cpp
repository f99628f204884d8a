// SPDX-License-Identifier: GPL-2.0-or-later
// Cutting blocks out of a sheet, the built-in cursors and the packed pictures.
#include "render/picture_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/video.h"
#include "support/pixel_surfaces.h"
#include "support/render_support.h"
#include "support/test_screen.h"
#include <SDL_image.h>

namespace {

// The path macro expands to a string literal, so the compiler joins it with the file name before
// the std::string is built.
const std::string SHEET_RGBA = CORVANE_FIXTURES "/render/sheet_rgba.png";
const std::string SHEET_RGB = CORVANE_FIXTURES "/render/sheet_rgb.png";
const SDL_Rect BLOCK4 = {0, 0, 4, 4};

// The parameter is the screen depth in bits. CutBlock keeps the last sheet it loaded for later
// calls with a null path, so TearDown releases it; otherwise a test could cut from the sheet of
// the one before.
struct PictureSetTest : ::testing::TestWithParam<int> {
  void SetUp() override { ASSERT_TRUE(UseTestScreen(64, 48, GetParam())); }
  void TearDown() override { ReleaseCutSheet(); }
};

// The sheets hold 2 x 3 blocks of 4 x 4 with 2-pixel gaps; block (r, c) is
// (40c + 10, 100r + 20, 200), its top left pixel transparent in the alpha sheet.
TEST_P(PictureSetTest, CutsEachBlockFromItsGridPlace) {
  for (const std::string &sheet : {SHEET_RGBA, SHEET_RGB}) {
    // Loads and holds the sheet without cutting; the null path in the loop below then means this
    // held sheet.
    CutBlock(sheet.c_str(), 0, 0, nullptr, CUT_SHEET_ONLY);
    for (int row = 0; row < 2; row++)
      for (int col = 0; col < 3; col++) {
        SDL_Surface *block = CutBlock(nullptr, row, col, &BLOCK4, 0);
        ASSERT_NE(block, nullptr) << sheet << " " << row << "," << col;
        EXPECT_EQ(block->w, 4);
        EXPECT_EQ(block->h, 4);
        // Pixel (2, 2) lies clear of the transparent corner, so one check serves both sheets.
        Uint32 colour = ColourAt(block, 2, 2);
        // An 8-bit screen has only palette colours, so there just the size is checked. At 16 bits
        // a channel can lose its low three bits, up to 7, which the tolerance of 8 allows. Block
        // (1, 2) should come out near (90, 120, 200).
        if (GetParam() >= 16) {
          EXPECT_NEAR((int)(colour >> 16), 40 * col + 10, 8);
          EXPECT_NEAR((int)(colour >> 8 & 0xff), 100 * row + 20, 8);
          EXPECT_NEAR((int)(colour & 0xff), 200, 8);
        }
        SDL_FreeSurface(block);
      }
  }
}

TEST_P(PictureSetTest, AlphaSheetGivesBlendedBlocksOpaqueSheetPlainOnes) {
  SDL_Surface *blended = CutBlock(SHEET_RGBA.c_str(), 1, 2, &BLOCK4, 0);
  ASSERT_NE(blended, nullptr);
  // Blended blocks stay at 32 bits whatever the screen depth, since they must carry an alpha
  // channel; the opaque block below takes the screen's depth instead.
  EXPECT_EQ(blended->format->BitsPerPixel, 32);
  EXPECT_NE(blended->format->Amask, 0u);
  EXPECT_TRUE(blended->flags & SDL_SRCALPHA);
  Uint8 r, g, b, a;
  SDL_GetRGBA(((Uint32 *)blended->pixels)[0], blended->format, &r, &g, &b, &a);
  EXPECT_EQ(a, 0);
  SDL_GetRGBA(((Uint32 *)blended->pixels)[1], blended->format, &r, &g, &b, &a);
  EXPECT_EQ(a, 255);

  SDL_Surface *opaque = CutBlock(SHEET_RGB.c_str(), 1, 2, &BLOCK4, 0);
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(opaque->format->BitsPerPixel, Screen->format->BitsPerPixel);
  EXPECT_EQ(opaque->format->Amask, 0u);
  EXPECT_FALSE(opaque->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY));
  SDL_FreeSurface(blended);
  SDL_FreeSurface(opaque);
}

TEST_P(PictureSetTest, WholeSheetWithoutBlock) {
  SDL_Surface *whole = CutBlock(SHEET_RGB.c_str(), 0, 0, nullptr, 0);
  ASSERT_NE(whole, nullptr);
  // Three blocks of 4 and two gaps of 2 make 16 across; two blocks and one gap make 10 down.
  EXPECT_EQ(whole->w, 16);
  EXPECT_EQ(whole->h, 10);
  SDL_FreeSurface(whole);
}

// A sheet smaller than its grid, a missing sheet, a negative place: nothing, and no read past the sheet.
TEST_P(PictureSetTest, RefusesBlocksOutsideTheSheet) {
  const SDL_Rect big = {0, 0, 64, 64};
  // Blocks start every 4 + 2 pixels: row 2 would begin at y = 12 in a sheet 10 high, and column 3
  // at x = 18 in one 16 wide. Index -1 would begin at -6, before the pixels.
  struct Case {
    int row, col;
    const SDL_Rect *block;
  } cases[] = {{2, 0, &BLOCK4}, {0, 3, &BLOCK4}, {0, 0, &big}, {-1, 0, &BLOCK4}, {0, -1, &BLOCK4}};
  CutBlock(SHEET_RGBA.c_str(), 0, 0, nullptr, CUT_SHEET_ONLY);
  for (const Case &c : cases) EXPECT_EQ(CutBlock(nullptr, c.row, c.col, c.block, 0), nullptr) << c.row << "," << c.col;
  EXPECT_EQ(CutBlock("/nonexistent/sheet.png", 0, 0, &BLOCK4, 0), nullptr);
  EXPECT_EQ(CutBlock(nullptr, 0, 0, &BLOCK4, 0), nullptr);  // the failed load left no sheet held
  // With this flag null is returned even when the load succeeds, so only the cut that follows
  // shows that the sheet is held.
  EXPECT_EQ(CutBlock(SHEET_RGBA.c_str(), 0, 0, &BLOCK4, CUT_SHEET_ONLY), nullptr);
  SDL_Surface *held = CutBlock(nullptr, 0, 0, &BLOCK4, 0);
  EXPECT_NE(held, nullptr);
  SDL_FreeSurface(held);
}

INSTANTIATE_TEST_SUITE_P(Depths, PictureSetTest, ::testing::Values(8, 16, 32));

// A row of 32 pixels takes 4 bytes, the leftmost pixel in the highest bit. For x = 10, y = 2 that
// is byte 9, shifted right by 5.
int CursorBit(const Uint8 *bits, int x, int y) { return (bits[y * 4 + x / 8] >> (7 - x % 8)) & 1; }

TEST(MakeCursorTest, BuiltInImagesHave32RowsOf32AndTheHotSpot) {
  for (const char *const *image : {ArrowCursorImage, CrosshairCursorImage}) {
    int lines = 0;
    while (image[lines] != nullptr) lines++;
    // One header line, three colour lines, 32 rows and the hot spot. This must stop the test on
    // failure, because the fixed indexes below reach up to 36.
    ASSERT_EQ(lines, 4 + 32 + 1);
    EXPECT_STREQ(image[0], "    32    32        3            1");
    // Rows may be shorter than 32, even empty; MakeCursor leaves the pixels past the end of a row
    // transparent.
    for (int row = 0; row < 32; row++) EXPECT_LE(strlen(image[4 + row]), 32u);
    EXPECT_STREQ(image[36], "0,0");
  }
  // Spot checks of the pictures: the arrow's tip and outline, the cross-hair's bars.
  EXPECT_STREQ(ArrowCursorImage[4 + 10], "X.....XXXXX");
  EXPECT_STREQ(ArrowCursorImage[4 + 19], "");
  EXPECT_STREQ(CrosshairCursorImage[4 + 2], "               XXXX");
  EXPECT_STREQ(CrosshairCursorImage[4 + 14], "   X.........X      X........X");
  EXPECT_STREQ(CrosshairCursorImage[4 + 29], "               XXXX");
  EXPECT_STREQ(CrosshairCursorImage[4 + 30], "");
}

TEST(MakeCursorTest, BlackIsDataAndMaskWhiteMaskOnlyRestTransparent) {
  ASSERT_TRUE(UseTestScreen(64, 48, 8));
  if (!VideoMakesPointers()) GTEST_SKIP() << "this SDL makes no mouse pointers on the dummy video driver";
  SDL_Cursor *cursor = MakeCursor(ArrowCursorImage);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->area.w, 32);
  EXPECT_EQ(cursor->area.h, 32);
  EXPECT_EQ(cursor->hot_x, 0);
  EXPECT_EQ(cursor->hot_y, 0);
  // Row 2 is "X.X": black, white, black, then transparent.
  EXPECT_EQ(CursorBit(cursor->data, 0, 2), 1);
  // A set mask bit makes the pixel visible, and the data bit then selects black (1) or white (0).
  EXPECT_EQ(CursorBit(cursor->mask, 0, 2), 1);
  EXPECT_EQ(CursorBit(cursor->data, 1, 2), 0);
  EXPECT_EQ(CursorBit(cursor->mask, 1, 2), 1);
  EXPECT_EQ(CursorBit(cursor->data, 2, 2), 1);
  EXPECT_EQ(CursorBit(cursor->mask, 3, 2), 0);
  // The last bit of the last byte, 31 * 4 + 3 = 127, so the blank lower rows are covered to their
  // end.
  EXPECT_EQ(CursorBit(cursor->mask, 31, 31), 0);
  SDL_FreeCursor(cursor);

  // Five entries where a full image has 37: the picture stops after one row and must be refused.
  const char *const short_image[] = {"h", "c", "c", "c", "X", nullptr};
  EXPECT_EQ(MakeCursor(short_image), nullptr);
}

TEST(LoadRawPicTest, StreamHoldsTheWholeFile) {
  SDL_RWops *stream = load_raw_pic(SHEET_RGBA.c_str());
  ASSERT_NE(stream, nullptr);
  FILE *file = fopen(SHEET_RGBA.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char expected[512], got[512];
  size_t length = fread(expected, 1, sizeof expected, file);
  fclose(file);
  // An item size of 1 makes the result a byte count. Asking for the full buffer, not just the
  // file's length, also shows up a stream that holds extra bytes, as long as the file is shorter
  // than 512.
  EXPECT_EQ(SDL_RWread(stream, got, 1, sizeof got), (int)length);
  EXPECT_EQ(memcmp(expected, got, length), 0);
  // The read above left the position at the end, and decoding starts from the current position.
  SDL_RWseek(stream, 0, RW_SEEK_SET);
  ASSERT_TRUE(UseTestScreen(64, 48, 32));
  // The 0 keeps IMG_Load_RW from closing the stream, which FreeRawPic releases below.
  SDL_Surface *decoded = IMG_Load_RW(stream, 0);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->w, 16);
  SDL_FreeSurface(decoded);
  FreeRawPic(stream);
}

TEST(LoadRawPicDeathTest, MissingFileOrNameEndsTheProgram) {
  // The call runs in a child process, so its exit does not end the test run; the last argument is
  // a pattern matched against what the child wrote to stderr.
  EXPECT_EXIT(load_raw_pic("/nonexistent/portrait.jpg"), ::testing::ExitedWithCode(255),
              "ERROR: could not open file /nonexistent/portrait.jpg. Giving up");
  // The parentheses are escaped because they would otherwise form a group in the pattern.
  EXPECT_EXIT(load_raw_pic(nullptr), ::testing::ExitedWithCode(255), "load_raw_pic\\(\\) called with NULL argument");
}

}  // namespace
