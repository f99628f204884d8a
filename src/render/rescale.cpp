// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures zoomed and rotated by SDL_gfx, cut to their stated size, and one picture scaled in place.
#include "render/rescale.h"

#include <SDL_rotozoom.h>

#include <cstring>

// A copy of the rows the picture states, with its palette, colour key and
// blending, in place of the picture (kept as it is when no copy can be made).
static SDL_Surface *StatedRowsOnly(SDL_Surface *made) {
  if (made == nullptr) return nullptr;
  const SDL_PixelFormat *f = made->format;
  SDL_Surface *copy =
      SDL_CreateRGBSurface(SDL_SWSURFACE, made->w, made->h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  if (copy == nullptr || SDL_LockSurface(made) != 0) {
    if (copy != nullptr) SDL_FreeSurface(copy);
    return made;
  }
  SDL_LockSurface(copy);
  size_t row_bytes = (size_t)made->w * f->BytesPerPixel;
  for (int y = 0; y < made->h; y++)
    memcpy((Uint8 *)copy->pixels + y * copy->pitch, (const Uint8 *)made->pixels + y * made->pitch, row_bytes);
  SDL_UnlockSurface(copy);
  SDL_UnlockSurface(made);
  if (f->palette != nullptr) SDL_SetColors(copy, f->palette->colors, 0, f->palette->ncolors);
  SDL_SetColorKey(copy, made->flags & SDL_SRCCOLORKEY, f->colorkey);
  SDL_SetAlpha(copy, made->flags & SDL_SRCALPHA, f->alpha);
  SDL_FreeSurface(made);
  return copy;
}

SDL_Surface *ZoomedPicture(SDL_Surface *picture, double factor) {
  return StatedRowsOnly(zoomSurface(picture, factor, factor, SMOOTHING_OFF));
}

SDL_Surface *RotatedPicture(SDL_Surface *picture, double angle) {
  return StatedRowsOnly(rotozoomSurface(picture, angle, 1.0, SMOOTHING_OFF));
}

void ScalePicture(SDL_Surface **picture, float factor) {
  if (factor == 1.0f || *picture == nullptr) return;
  SDL_Surface *zoomed = ZoomedPicture(*picture, factor);
  if (zoomed == nullptr) return;
  SDL_FreeSurface(*picture);
  *picture = zoomed;
}
