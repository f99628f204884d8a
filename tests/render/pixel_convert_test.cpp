// SPDX-License-Identifier: GPL-2.0-or-later
// The quick conversion of decoded pictures gives the pixels of SDL's own conversion.
#include "render/pixel_convert.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/pixel_surfaces.h"

namespace {

// Runs a fast pixel conversion and SDL's own blit on the same source area and counts the pixels
// that differ. Two tables of channel masks give the source and target layouts, Make() turns an
// entry into a software surface, and the first test walks all 25 pairings. The second test covers
// the refusals, where the converter returns 0, and an area that just fits, where it returns 1.
struct Format {
  const char *name;
  int bpp;
  Uint32 r, g, b, a;
};

// What the decoders give (three or four bytes a pixel, red first in memory)
// and what screens are.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
const Format Sources[] = {{"RGB bytes", 24, 0x0000ff, 0x00ff00, 0xff0000, 0},
                          {"BGR bytes", 24, 0xff0000, 0x00ff00, 0x0000ff, 0},
                          {"RGBA bytes", 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000},
                          {"ARGB word", 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000},
                          {"RGBX bytes", 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0}};
#else
// Masks apply to the pixel read as a number, and here the first byte in memory is the highest: red
// first is 0xff0000, not 0x0000ff. "ARGB word" names the number itself, so its masks are the same
// in both tables.
const Format Sources[] = {{"RGB bytes", 24, 0xff0000, 0x00ff00, 0x0000ff, 0},
                          {"BGR bytes", 24, 0x0000ff, 0x00ff00, 0xff0000, 0},
                          {"RGBA bytes", 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff},
                          {"ARGB word", 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000},
                          {"RGBX bytes", 32, 0xff000000, 0x00ff0000, 0x0000ff00, 0}};
#endif
// A zero alpha mask means no alpha channel, the one difference between XRGB and ARGB.
const Format Screens[] = {{"565", 16, 0xf800, 0x07e0, 0x001f, 0},
                          {"555", 16, 0x7c00, 0x03e0, 0x001f, 0},
                          {"XRGB", 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0},
                          {"ARGB", 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000},
                          {"ABGR", 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000}};

SDL_Surface *Make(const Format &f, int w, int h) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f.bpp, f.r, f.g, f.b, f.a);
}

// Every value of every channel, in odd widths so no row ends on a word.
TEST(PixelConvertTest, GivesThePixelsOfSdlsConversionForEachPair) {
  const int w = 37, h = 29;
  for (const Format &from : Sources)
    for (const Format &to : Screens) {
      // At 42 x 32 the source is larger than the 37 x 29 area taken from column 3, row 2, so
      // ignoring the offset would give other pixels.
      SDL_Surface *source = Make(from, w + 5, h + 3);
      ASSERT_NE(source, nullptr);
      Uint8 *bytes = (Uint8 *)source->pixels;
      for (int y = 0; y < source->h; y++)
        for (int i = 0; i < source->w * source->format->BytesPerPixel; i++)
          bytes[y * source->pitch + i] = (Uint8)(i * 7 + y * 13 + (i * y) % 5);
      SDL_Surface *quick = Make(to, w, h), *sdl = Make(to, w, h);
      ASSERT_EQ(ConvertBytePixelsAt(source, 3, 2, quick), 1) << from.name << " to " << to.name;
      SDL_SetAlpha(source, 0, SDL_ALPHA_OPAQUE);  // alpha copied, not blended
      SDL_Rect area = {3, 2, (Uint16)w, (Uint16)h};
      SDL_BlitSurface(source, &area, sdl, nullptr);
      // Whole pixel values are compared, alpha bits included, and counted so that a bad pair
      // reports once, not up to 1073 times.
      int differ = 0;
      for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) differ += GetPixel(quick, x, y) != GetPixel(sdl, x, y);
      EXPECT_EQ(differ, 0) << from.name << " to " << to.name;
      SDL_FreeSurface(quick);
      SDL_FreeSurface(sdl);
      SDL_FreeSurface(source);
    }
}

TEST(PixelConvertTest, RefusesWhatItDoesNotTake) {
  SDL_Surface *rgb = Make(Sources[0], 8, 8), *screen = Make(Screens[0], 8, 8), *small = Make(Screens[0], 4, 4);
  SDL_Surface *palette = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 8, 0, 0, 0, 0);
  EXPECT_EQ(ConvertBytePixels(palette, screen), 0) << "a palette source";
  EXPECT_EQ(ConvertBytePixels(rgb, palette), 0) << "a palette screen";
  EXPECT_EQ(ConvertBytePixels(rgb, small), 0) << "sizes differ";
  EXPECT_EQ(ConvertBytePixelsAt(rgb, 5, 0, small), 0) << "past the right edge";
  EXPECT_EQ(ConvertBytePixelsAt(rgb, 0, -1, small), 0) << "above the top";
  // 4 + 4 = 8 ends exactly on both edges and is taken; 5 + 4 = 9 above is not.
  EXPECT_EQ(ConvertBytePixelsAt(rgb, 4, 4, small), 1);
  for (SDL_Surface *s : {rgb, screen, small, palette}) SDL_FreeSurface(s);
}

}  // namespace
