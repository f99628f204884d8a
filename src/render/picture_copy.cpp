// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing a picture onto a surface, with opaque pictures copied row by row.
#include "render/picture_copy.h"

#include <cstring>

int IsPlainCopy(const SDL_Surface *picture, const SDL_Surface *onto) {
  if (picture == nullptr || onto == nullptr || picture == onto) return 0;
  if (picture->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCEL)) return 0;
  if (SDL_MUSTLOCK(picture) || SDL_MUSTLOCK(onto)) return 0;
  const SDL_PixelFormat *a = picture->format, *b = onto->format;
  // A palette of its own would map the colours: only true-colour formats.
  return a->BytesPerPixel >= 2 && a->BytesPerPixel == b->BytesPerPixel && a->BitsPerPixel == b->BitsPerPixel &&
         a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask && a->Amask == b->Amask;
}

void DrawPicture(SDL_Surface *picture, const SDL_Rect *from, SDL_Surface *onto, int x, int y) {
  if (picture == nullptr || onto == nullptr) return;
  // Places a blit rectangle cannot hold lie far off every surface.
  if (x < -32768 || x > 32767 || y < -32768 || y > 32767) return;
  if (!IsPlainCopy(picture, onto)) {
    SDL_Rect part, to = {(Sint16)x, (Sint16)y, 0, 0};
    if (from != nullptr) part = *from;
    SDL_BlitSurface(picture, from != nullptr ? &part : nullptr, onto, &to);
    return;
  }
  // Cut as SDL cuts: the part to the picture, then the place to the clip.
  int sx = 0, sy = 0, w = picture->w, h = picture->h;
  if (from != nullptr) {
    sx = from->x;
    sy = from->y;
    w = from->w;
    h = from->h;
    if (sx < 0) {
      w += sx;
      x -= sx;
      sx = 0;
    }
    if (sy < 0) {
      h += sy;
      y -= sy;
      sy = 0;
    }
    if (w > picture->w - sx) w = picture->w - sx;
    if (h > picture->h - sy) h = picture->h - sy;
  }
  const SDL_Rect &clip = onto->clip_rect;
  if (x < clip.x) {
    w -= clip.x - x;
    sx += clip.x - x;
    x = clip.x;
  }
  if (y < clip.y) {
    h -= clip.y - y;
    sy += clip.y - y;
    y = clip.y;
  }
  if (w > clip.x + clip.w - x) w = clip.x + clip.w - x;
  if (h > clip.y + clip.h - y) h = clip.y + clip.h - y;
  if (w <= 0 || h <= 0) return;
  int size = picture->format->BytesPerPixel;
  const Uint8 *source = (const Uint8 *)picture->pixels + sy * picture->pitch + sx * size;
  Uint8 *target = (Uint8 *)onto->pixels + y * onto->pitch + x * size;
  size_t row = (size_t)w * (size_t)size;
  for (int i = 0; i < h; i++) {
    memcpy(target, source, row);
    source += picture->pitch;
    target += onto->pitch;
  }
}
