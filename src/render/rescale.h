// SPDX-License-Identifier: GPL-2.0-or-later
// Zooming and rotating pictures with SDL_gfx, and scaling them to the chosen resolution at load time.
#ifndef CORVANE_RENDER_RESCALE_H
#define CORVANE_RENDER_RESCALE_H

#include <SDL.h>

// SDL_gfx zooms and rotates into a picture two rows taller than the height
// it then states. SDL 1.2 draws only the stated rows; its compatibility layer
// over SDL2 keeps the taller picture and draws the two rows as well (black
// under an opaque picture). These make a copy of exactly the stated size
// (nearest neighbour; the picture itself is left as it is).
SDL_Surface *ZoomedPicture(SDL_Surface *picture, double factor);
SDL_Surface *RotatedPicture(SDL_Surface *picture, double angle);
// Replaces *picture by its copy zoomed by factor (nearest neighbour); nothing at exactly 1.0.
void ScalePicture(SDL_Surface **picture, float factor);

#endif
