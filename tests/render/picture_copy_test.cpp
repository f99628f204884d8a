// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing a picture: the row-by-row copy puts the same pixels where SDL's blit does.
#include "render/picture_copy.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/pixel_surfaces.h"

namespace {

// A picture whose every pixel has its own colour, so that a shifted or cut copy shows.
SDL_Surface *Gradient(int bpp, int w, int h) {
  SDL_Surface *s = MakeSurface(bpp, w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      SDL_Rect dot = {(Sint16)x, (Sint16)y, 1, 1};
      SDL_FillRect(s, &dot, Rgb(s, (Uint8)(x * 7 + 1), (Uint8)(y * 11 + 2), (Uint8)(x * y + 3)));
    }
  return s;
}

bool SamePixels(SDL_Surface *a, SDL_Surface *b) {
  for (int y = 0; y < a->h; y++)
    if (memcmp((Uint8 *)a->pixels + y * a->pitch, (Uint8 *)b->pixels + y * b->pitch,
               (size_t)a->w * a->format->BytesPerPixel) != 0)
      return false;
  return true;
}

// Places, parts and clips around every edge, at both depths the game draws
// on, for an opaque picture (copied row by row) and a colour-keyed one
// (handed to SDL): the target ends up as SDL's blit leaves it.
TEST(DrawPicture, PutsThePixelsOfSdlsBlit) {
  struct Case {
    int x, y;
    bool part;
    SDL_Rect from;
    SDL_Rect clip;
  } cases[] = {
      {5, 4, false, {0, 0, 0, 0}, {0, 0, 40, 30}},      // inside
      {-7, -3, false, {0, 0, 0, 0}, {0, 0, 40, 30}},    // over the top left corner
      {30, 25, false, {0, 0, 0, 0}, {0, 0, 40, 30}},    // over the bottom right corner
      {41, 0, false, {0, 0, 0, 0}, {0, 0, 40, 30}},     // beside the target
      {0, -16, false, {0, 0, 0, 0}, {0, 0, 40, 30}},    // above it
      {3, 3, false, {0, 0, 0, 0}, {6, 5, 10, 8}},       // cut by a clip on all sides
      {8, 2, true, {4, 3, 6, 5}, {0, 0, 40, 30}},       // a part of the picture
      {8, 2, true, {-3, -2, 9, 7}, {0, 0, 40, 30}},     // a part reaching before the picture
      {8, 2, true, {10, 9, 20, 20}, {0, 0, 40, 30}},    // a part reaching past it
      {-2, 1, true, {2, 2, 12, 10}, {1, 3, 12, 20}},    // a part, and a clip
      {20000, 2, false, {0, 0, 0, 0}, {0, 0, 40, 30}},  // far off
  };
  for (int bpp : {16, 32})
    for (int keyed = 0; keyed < 2; keyed++)
      for (const Case &c : cases) {
        SDL_Surface *picture = Gradient(bpp, 16, 12);
        if (keyed) SDL_SetColorKey(picture, SDL_SRCCOLORKEY, GetPixel(picture, 3, 3));
        EXPECT_EQ(IsPlainCopy(picture, picture), 0);
        SDL_Surface *ours = MakeSurface(bpp, 40, 30), *sdls = MakeSurface(bpp, 40, 30);
        EXPECT_EQ(IsPlainCopy(picture, ours), !keyed);
        Fill(ours, 9, 9, 9);
        Fill(sdls, 9, 9, 9);
        SDL_SetClipRect(ours, &c.clip);
        SDL_SetClipRect(sdls, &c.clip);
        SDL_Rect from = c.from, to = {(Sint16)c.x, (Sint16)c.y, 0, 0};
        DrawPicture(picture, c.part ? &c.from : nullptr, ours, c.x, c.y);
        SDL_BlitSurface(picture, c.part ? &from : nullptr, sdls, &to);
        EXPECT_TRUE(SamePixels(ours, sdls)) << bpp << " bits, keyed " << keyed << ", at " << c.x << "," << c.y;
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdls);
        SDL_FreeSurface(picture);
      }
}

// A picture of another format is converted by SDL, never copied byte for byte.
TEST(DrawPicture, OtherFormatsAreNotCopiedAsTheyAre) {
  SDL_Surface *screen = MakeSurface(16, 8, 8);
  SDL_Surface *deep = Gradient(32, 4, 4), *alpha = MakeAlphaSurface(4, 4), *same = Gradient(16, 4, 4);
  EXPECT_EQ(IsPlainCopy(deep, screen), 0);
  EXPECT_EQ(IsPlainCopy(alpha, screen), 0);
  EXPECT_EQ(IsPlainCopy(same, screen), 1);
  SDL_SetAlpha(same, SDL_SRCALPHA, 128);
  EXPECT_EQ(IsPlainCopy(same, screen), 0);
  Fill(deep, 255, 255, 255);
  DrawPicture(deep, nullptr, screen, 2, 2);
  EXPECT_EQ(ColourAt(screen, 3, 3), 0xffffffu);  // converted, not its bytes
  EXPECT_EQ(ColourAt(screen, 1, 1), 0u);
  for (SDL_Surface *s : {screen, deep, alpha, same}) SDL_FreeSurface(s);
}

}  // namespace
