// SPDX-License-Identifier: GPL-2.0-or-later
// Scaling pictures to the chosen resolution, once, at load time.
#ifndef CORVANE_RENDER_RESCALE_H
#define CORVANE_RENDER_RESCALE_H

#include <SDL.h>

// Replaces *picture by its copy zoomed by factor (nearest neighbour); nothing at exactly 1.0.
void ScalePicture(SDL_Surface **picture, float factor);

#endif
