// SPDX-License-Identifier: GPL-2.0-or-later
// The quick conversion of decoded pictures into the screen's pixel formats.
#ifndef CORVANE_RENDER_PIXEL_CONVERT_H
#define CORVANE_RENDER_PIXEL_CONVERT_H

#include <SDL.h>

// The conversion of a decoded picture (three or four bytes a pixel, a byte a
// channel) into a 16- or 32-bit surface of the same size, channels cut to
// their width as SDL's own conversion cuts them, with a loop for each pixel
// size: SDL's general converter costs several times as much per pixel, and
// the sheets hold millions of pixels. Returns 0 for formats it does not take.
int ConvertBytePixels(SDL_Surface *from, SDL_Surface *to);
// The same for the area of to's size at (x, y) of from, which must lie inside it.
int ConvertBytePixelsAt(SDL_Surface *from, int x, int y, SDL_Surface *to);

#endif
