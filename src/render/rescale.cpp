// SPDX-License-Identifier: GPL-2.0-or-later
// One picture scaled, in place, by a factor.
#include "render/rescale.h"

#include <SDL_rotozoom.h>

void ScalePicture(SDL_Surface **picture, float factor) {
  if (factor == 1.0f || *picture == nullptr) return;
  SDL_Surface *zoomed = zoomSurface(*picture, factor, factor, SMOOTHING_OFF);
  if (zoomed == nullptr) return;
  SDL_FreeSurface(*picture);
  *picture = zoomed;
}
