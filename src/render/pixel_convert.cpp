// SPDX-License-Identifier: GPL-2.0-or-later
// The quick conversion of decoded pictures into the screen's pixel formats.
#include "render/pixel_convert.h"

// Whether every channel of the format is a whole byte.
static int ByteChannels(const SDL_PixelFormat *f) {
  return f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 && (f->Amask == 0 || f->Aloss == 0) && f->Rshift % 8 == 0 &&
         f->Gshift % 8 == 0 && f->Bshift % 8 == 0 && f->Ashift % 8 == 0;
}

// The byte of a pixel that holds the channel at shift: three-byte pixels are
// read low byte first, four-byte ones as a 32-bit value in memory order.
static int ChannelByte(int shift, int bpp) {
  if (bpp == 4 && SDL_BYTEORDER == SDL_BIG_ENDIAN) return 3 - shift / 8;
  return shift / 8;
}

// One pass over the rows for one pixel size: each channel's byte looked up
// in its table, which holds that value cut to the channel's width and moved
// to its place, so a pixel is a few loads and ors. With Alpha the source's
// alpha byte is looked up too; otherwise opaque (the alpha bits of an
// opaque pixel, or 0) is or-ed in.
template <int Bpp, typename Out, bool Alpha>
static void ConvertRows(const SDL_Surface *from, int x0, int y0, SDL_Surface *to, const Uint32 (*table)[256],
                        const int *at, Uint32 opaque) {
  const int w = to->w, h = to->h, r = at[0], g = at[1], b = at[2], a = at[3];
  const Uint32 *tr = table[0], *tg = table[1], *tb = table[2], *ta = table[3];
  for (int y = 0; y < h; y++) {
    const Uint8 *in = (const Uint8 *)from->pixels + (y0 + y) * from->pitch + x0 * Bpp;
    Out *out = (Out *)((Uint8 *)to->pixels + y * to->pitch);
    for (int x = 0; x < w; x++, in += Bpp) {
      Uint32 pixel = tr[in[r]] | tg[in[g]] | tb[in[b]];
      pixel |= Alpha ? ta[in[a]] : opaque;
      out[x] = (Out)pixel;
    }
  }
}

int ConvertBytePixels(SDL_Surface *from, SDL_Surface *to) {
  if (from->w != to->w || from->h != to->h) return 0;
  return ConvertBytePixelsAt(from, 0, 0, to);
}

int ConvertBytePixelsAt(SDL_Surface *from, int x, int y, SDL_Surface *to) {
  const SDL_PixelFormat *f = from->format, *t = to->format;
  const int bpp = f->BytesPerPixel, out_bpp = t->BytesPerPixel;
  if ((bpp != 3 && bpp != 4) || !ByteChannels(f) || t->palette != nullptr || (out_bpp != 2 && out_bpp != 4) || x < 0 ||
      y < 0 || x + to->w > from->w || y + to->h > from->h)
    return 0;
  const int in_alpha = f->Amask != 0, out_alpha = t->Amask != 0;
  Uint32 table[4][256];
  const int loss[4] = {t->Rloss, t->Gloss, t->Bloss, t->Aloss};
  const int place[4] = {t->Rshift, t->Gshift, t->Bshift, t->Ashift};
  const int at[4] = {ChannelByte(f->Rshift, bpp), ChannelByte(f->Gshift, bpp), ChannelByte(f->Bshift, bpp),
                     ChannelByte(f->Ashift, bpp)};
  for (int c = 0; c < 4; c++)
    for (Uint32 v = 0; v < 256; v++) table[c][v] = c == 3 && !out_alpha ? 0 : (v >> loss[c]) << place[c];
  const Uint32 opaque = out_alpha && !in_alpha ? table[3][255] : 0;
  const bool alpha = in_alpha && out_alpha;
  if (SDL_LockSurface(from) != 0) return 0;
  if (SDL_LockSurface(to) != 0) {
    SDL_UnlockSurface(from);
    return 0;
  }
  if (bpp == 3 && out_bpp == 2)
    ConvertRows<3, Uint16, false>(from, x, y, to, table, at, opaque);
  else if (bpp == 3)
    ConvertRows<3, Uint32, false>(from, x, y, to, table, at, opaque);
  else if (out_bpp == 2 && alpha)
    ConvertRows<4, Uint16, true>(from, x, y, to, table, at, opaque);
  else if (out_bpp == 2)
    ConvertRows<4, Uint16, false>(from, x, y, to, table, at, opaque);
  else if (alpha)
    ConvertRows<4, Uint32, true>(from, x, y, to, table, at, opaque);
  else
    ConvertRows<4, Uint32, false>(from, x, y, to, table, at, opaque);
  SDL_UnlockSurface(to);
  SDL_UnlockSurface(from);
  return 1;
}
