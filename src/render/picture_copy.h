// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing a picture onto a surface, with opaque pictures copied row by row.
#ifndef CORVANE_RENDER_PICTURE_COPY_H
#define CORVANE_RENDER_PICTURE_COPY_H

#include <SDL.h>

// Draws picture, or the part from of it (null: all of it), onto the surface
// with its top left corner at (x, y), cut to the surface's clip rectangle:
// the same pixels as SDL_BlitSurface. A picture without colour key or alpha
// in the surface's own format is copied row by row with memcpy, which keeps
// the surface in the processor's cache (SDL's copy streams past the cache,
// so whatever is blended onto the surface next waits for memory). Anything
// else goes through SDL.
void DrawPicture(SDL_Surface *picture, const SDL_Rect *from, SDL_Surface *onto, int x, int y);

// Whether DrawPicture copies picture onto the surface byte for byte.
int IsPlainCopy(const SDL_Surface *picture, const SDL_Surface *onto);

#endif
