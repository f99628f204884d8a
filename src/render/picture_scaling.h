// SPDX-License-Identifier: GPL-2.0-or-later
// Scaling the layout and every loaded picture to the chosen resolution, once,
// after loading; and the zoom of the tile pictures for the deck overview.
#ifndef CORVANE_RENDER_PICTURE_SCALING_H
#define CORVANE_RENDER_PICTURE_SCALING_H

#include <SDL.h>

// Multiplies the shared layout rectangles in place (not ScreenRect nor the
// two rectangles that describe the picture files).
void ScaleLayoutRects(float factor);

// Scales a picture and converts it back to the screen's format, so the frame
// stays plain blits; a picture with alpha keeps it, blended or copied.
void RescaleForScreen(SDL_Surface **picture, float factor, int blend);

// Scales what the picture loader has just loaded; nothing at exactly 1.0.
// The layout and the pictures loaded once are scaled by the first call that
// does any work only, the theme's pictures and digit positions at every call.
void RescaleAllPictures(float factor);

// Replaces the drawn tile pictures by opaque copies of the loaded ones zoomed
// by factor, and BlockRect by the block size of the first call times factor:
// the factor is always relative to the loaded size.
void ZoomMapBlocks(float factor);
// The drawn tiles of a colour cut after the zoom, zoomed as the others are.
void ZoomMapBlockColor(int color);

// Test seam: back to the state before the first rescale and the first zoom.
void ResetPictureScaling(void);

#endif
