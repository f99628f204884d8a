// SPDX-License-Identifier: GPL-2.0-or-later
// The comparison of a drawn picture with its reference: exact at 32 bits, at
// 16 one step a channel and a few pixels, counted in each region on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pixel_surfaces.h"
#include "support/render_support.h"
#include "support/temp_tree.h"

namespace {

// A 64 x 32 picture of colour bands with a banner region on its top 8 rows;
// changed pixels of the banner (or of the rest) are put off by steps steps of
// the red channel.
struct Case {
  const char *what;
  int depth;
  int in_banner;  // 0: the pixels changed lie in the rest of the picture
  int changed;
  int steps;
  PictureTolerance tolerance;
  const char *failing;  // the region named in the message; nullptr when it matches
};

TEST(ReferenceComparison, HoldsEachRegionToTheToleranceOnItsOwn) {
  const Case cases[] = {
      {"32 bits: one step of one pixel", 32, 1, 1, 1, ExactPicture, "banner"},
      {"32 bits: the same picture", 32, 1, 0, 0, ExactPicture, nullptr},
      {"16 bits: one step of many pixels", 16, 1, 200, 1, SixteenBitPicture, nullptr},
      {"16 bits: two steps of 4 pixels", 16, 1, 4, 2, SixteenBitPicture, nullptr},
      {"16 bits: two steps of 5 pixels of the banner", 16, 1, 5, 2, SixteenBitPicture, "banner"},
      {"16 bits: two steps of 5 pixels of the rest", 16, 0, 5, 2, SixteenBitPicture, "rest of the picture"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(UseTestScreen(64, 32, c.depth));
    SDL_Surface *picture = MakeSurface(c.depth, 64, 32);
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 64; x++) {
        SDL_Rect pixel = {(Sint16)x, (Sint16)y, 1, 1};
        SDL_FillRect(picture, &pixel, Rgb(picture, (Uint8)(x * 2), (Uint8)(y * 8), (Uint8)(255 - x)));
      }
    TempTree tree;
    std::string reference = tree.Path("picture.bmp");
    ASSERT_EQ(SDL_SaveBMP(picture, reference.c_str()), 0);
    const SDL_PixelFormat *f = picture->format;
    for (int i = 0; i < c.changed; i++) {
      int x = i % 64, y = (c.in_banner ? 0 : 10) + i / 64;
      Uint32 p = GetPixel(picture, x, y);
      p = (p & ~f->Rmask) | ((((p & f->Rmask) >> f->Rshift) + (Uint32)c.steps) << f->Rshift & f->Rmask);
      SDL_Rect pixel = {(Sint16)x, (Sint16)y, 1, 1};
      SDL_FillRect(picture, &pixel, p);
    }
    std::string message;
    bool matches = MatchesReference(picture, reference, {{"banner", {0, 0, 64, 8}}}, c.tolerance, &message);
    EXPECT_EQ(matches, c.failing == nullptr) << message;
    if (c.failing != nullptr) {
      EXPECT_EQ(message.rfind(c.failing, 0), 0u) << message;
    }
    SDL_FreeSurface(picture);
  }
}

// What reaches the display is what was pushed: an area drawn and not pushed
// stays as it was shown.
TEST(ReferenceComparison, ShownDisplayHoldsOnlyWhatWasPushed) {
  ASSERT_TRUE(UseTestScreen(64, 32, 32));
  Fill(Screen, 0, 0, 0);
  ShownDisplay display;
  Fill(Screen, 255, 255, 255);
  UpdateDisplayArea({0, 0, 10, 10});
  display.Take();
  EXPECT_EQ(ColourAt(display.taken, 5, 5), 0xffffffu);
  EXPECT_EQ(ColourAt(display.taken, 20, 5), 0u);
  FlipDisplay();
  display.Take();
  EXPECT_EQ(ColourAt(display.taken, 20, 5), 0xffffffu);
}

}  // namespace
