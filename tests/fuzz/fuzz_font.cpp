// SPDX-License-Identifier: GPL-2.0-or-later
// The font reader on any small picture: a BMP or PNG decoded from memory, or
// raw pixels of 1 to 4 bytes. The glyph table stays inside the picture and
// the 256 codes, and measuring and drawing every code stays inside the surfaces.
//
// Input: byte 0 picks the kind (bit 0: raw or picture file) and the scale
// (bits 1-3: 1.0, 0.5, 0.8, 2.0, 0.4, 1.5, 0.25, 3.0). Raw: width - 1, height - 1, bytes per
// pixel - 1 in bytes 1 to 3, then the rows. Picture file: bytes 1 on.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "fuzz_support.h"
#include "render/fonts.h"

enum { MAX_SIDE = 4096, MAX_PIXELS = 1 << 16 };

static SDL_Surface *display = nullptr;
static SDL_Surface *targets[2] = {nullptr, nullptr};

static void Prepare(void) {
  if (display != nullptr) return;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) abort();
  // With the display open the fonts are converted to its format, as in the game.
  display = SDL_SetVideoMode(64, 48, 0, 0);
  if (display == nullptr) abort();
  targets[0] = SDL_CreateRGBSurface(SDL_SWSURFACE, 97, 41, 16, 0xF800, 0x07E0, 0x001F, 0);
  targets[1] = SDL_CreateRGBSurface(SDL_SWSURFACE, 97, 41, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  if (targets[0] == nullptr || targets[1] == nullptr) abort();
}

static Uint32 Read32(const uint8_t *p, int big_endian) {
  if (big_endian) return (Uint32)p[0] << 24 | (Uint32)p[1] << 16 | (Uint32)p[2] << 8 | p[3];
  return (Uint32)p[3] << 24 | (Uint32)p[2] << 16 | (Uint32)p[1] << 8 | p[0];
}

static bool SmallEnough(long w, long h) {
  if (w < 0) w = -w;
  if (h < 0) h = -h;
  return w <= MAX_SIDE && h <= MAX_SIDE && w * h <= MAX_PIXELS;
}

// Only BMP and PNG pictures whose header promises a small size are decoded,
// so the decoder never asks for more memory than a font could use.
static SDL_Surface *DecodePicture(const uint8_t *data, size_t size) {
  const char *type = nullptr;
  if (size >= 26 && data[0] == 'B' && data[1] == 'M') {
    if (!SmallEnough((Sint32)Read32(data + 18, 0), (Sint32)Read32(data + 22, 0))) return nullptr;
    type = "BMP";
  } else if (size >= 24 && memcmp(data, "\x89PNG", 4) == 0) {
    if (!SmallEnough(Read32(data + 16, 1) & 0x7FFFFFFF, Read32(data + 20, 1) & 0x7FFFFFFF)) return nullptr;
    type = "PNG";
  } else {
    return nullptr;
  }
  SDL_RWops *rw = SDL_RWFromConstMem(data, (int)size);
  if (rw == nullptr) return nullptr;
  return IMG_LoadTyped_RW(rw, 1, (char *)type);
}

static SDL_Surface *RawPicture(const uint8_t *data, size_t size) {
  if (size < 3) return nullptr;
  int w = data[0] + 1;
  int h = data[1] % 64 + 1;
  int bytes = data[2] % 4 + 1;
  static const Uint32 masks[5][3] = {
      {0, 0, 0}, {0, 0, 0}, {0x7C00, 0x03E0, 0x001F}, {0xFF0000, 0x00FF00, 0x0000FF}, {0x00FF0000, 0x0000FF00, 0xFF}};
  SDL_Surface *s =
      SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bytes * 8, masks[bytes][0], masks[bytes][1], masks[bytes][2], 0);
  if (s == nullptr) return nullptr;
  const uint8_t *pixels = data + 3;
  size_t left = size - 3;
  for (int y = 0; y < h && left > 0; y++) {
    size_t row = (size_t)w * bytes < left ? (size_t)w * bytes : left;
    memcpy((Uint8 *)s->pixels + (size_t)y * s->pitch, pixels, row);
    pixels += row;
    left -= row;
  }
  return s;
}

static void Body(const uint8_t *data, size_t size) {
  if (size < 1) return;
  static const float scales[8] = {1.0f, 0.5f, 0.8f, 2.0f, 0.4f, 1.5f, 0.25f, 3.0f};
  float scale = scales[(data[0] >> 1) & 7];
  SDL_Surface *picture = (data[0] & 1) ? DecodePicture(data + 1, size - 1) : RawPicture(data + 1, size - 1);
  if (picture == nullptr) return;
  // A zoom by 2 of the largest raw picture stays small as well.
  BitmapFont *font = FontFromPicture(picture, scale);
  if (font == nullptr) return;
  SDL_Surface *glyphs = font->picture;
  if (glyphs == nullptr || font->height != glyphs->h || font->height < 1) abort();
  for (int code = 0; code < 256; code++) {
    const SDL_Rect &r = font->glyphs[code];
    if (r.w == 0) continue;
    if (code < 32) abort();
    // Glyphs start below the marker row, which a zoom may make more than one row high.
    if (code == ' ' ? (r.x != 0 || r.y != 0) : (r.x < 0 || r.y < 1 || r.y > glyphs->h)) abort();
    if (r.x + r.w > glyphs->w || r.h != glyphs->h) abort();
  }
  if (font->glyphs[FONT_SPACE].w != font->glyphs[FONT_FIRST_GLYPH].w) abort();
  char all[256];
  for (int i = 0; i < 255; i++) all[i] = (char)(i + 1);
  all[255] = 0;
  int width = MeasureText(font, all);
  if (width < 0) abort();
  for (SDL_Surface *target : targets) {
    DrawText(target, font, -3, -2, all);
    DrawText(target, font, 90, 35, all);
    for (int code = 0; code < 256; code++) {
      int advance = DrawGlyph(target, font, 1, 1, code);
      if (advance != GlyphWidth(font, code)) abort();
    }
  }
  DrawText(display, font, 0, 0, all);
  FreeBitmapFont(font);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Prepare();
  RunGuarded(Body, data, size);
  return 0;
}
