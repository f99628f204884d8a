// SPDX-License-Identifier: GPL-2.0-or-later
// Surfaces of a chosen depth for tests that look at pixels (the dummy display
// is 8 bits deep), and small font pictures made in code.
#ifndef CORVANE_TESTS_SUPPORT_PIXEL_SURFACES_H
#define CORVANE_TESTS_SUPPORT_PIXEL_SURFACES_H

#include <SDL.h>

#include <vector>

#include "render/fonts.h"

// A software surface of 8, 16, 24 or 32 bits (RGB masks, no alpha), filled black.
inline SDL_Surface *MakeSurface(int bpp, int w, int h) {
  Uint32 r = 0, g = 0, b = 0;
  if (bpp == 16) {
    r = 0xF800;
    g = 0x07E0;
    b = 0x001F;
  } else if (bpp == 24 || bpp == 32) {
    r = 0xFF0000;
    g = 0x00FF00;
    b = 0x0000FF;
  }
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bpp, r, g, b, 0);
}

// A 32-bit surface with an alpha channel, all transparent black.
inline SDL_Surface *MakeAlphaSurface(int w, int h) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
}

inline Uint32 Rgb(SDL_Surface *s, Uint8 r, Uint8 g, Uint8 b) { return SDL_MapRGB(s->format, r, g, b); }

inline void Fill(SDL_Surface *s, Uint8 r, Uint8 g, Uint8 b) { SDL_FillRect(s, nullptr, Rgb(s, r, g, b)); }

// The colour at (x, y) as 0xRRGGBB.
inline Uint32 ColourAt(SDL_Surface *s, int x, int y) {
  Uint8 r, g, b;
  SDL_GetRGB(GetPixel(s, x, y), s->format, &r, &g, &b);
  return (Uint32)r << 16 | (Uint32)g << 8 | b;
}

// A font picture in the game's format: a magenta marker row with one green run
// per glyph (widths as given, one separator column before each), black below
// as the transparent colour; the glyph body is white on the odd rows only, so
// a drawn glyph shows its transparent rows too.
inline SDL_Surface *MakeFontPicture(const std::vector<int> &widths, int height) {
  int w = 1;
  for (int run : widths) w += run + 1;
  SDL_Surface *s = MakeSurface(32, w, height);
  Fill(s, 0, 0, 0);
  SDL_Rect marker = {0, 0, (Uint16)w, 1};
  SDL_FillRect(s, &marker, Rgb(s, 255, 0, 255));
  int x = 1;
  for (int run : widths) {
    SDL_Rect glyph = {(Sint16)x, 0, (Uint16)run, 1};
    SDL_FillRect(s, &glyph, Rgb(s, 0, 255, 0));
    for (int row = 1; row < height; row += 2) {
      SDL_Rect line = {(Sint16)x, (Sint16)row, (Uint16)run, 1};
      SDL_FillRect(s, &line, Rgb(s, 255, 255, 255));
    }
    x += run + 1;
  }
  return s;
}

#endif
