// SPDX-License-Identifier: GPL-2.0-or-later
// The screen layout rectangles that every screen shares, in the 640 x 480
// layout (scaled once when the pictures are loaded). Plain data, so input may
// read it without drawing anything.
#ifndef CORVANE_CORE_LAYOUT_H
#define CORVANE_CORE_LAYOUT_H

#include <SDL.h>

extern SDL_Rect ScreenRect;
extern SDL_Rect BlockRect;
extern SDL_Rect SourceBlockRect;
extern SDL_Rect SourceDigitRect;
extern SDL_Rect UserRectClassic;
extern SDL_Rect UserRectFull;
extern SDL_Rect UserRect;
extern SDL_Rect BannerRect;
extern SDL_Rect PortraitRect;
extern SDL_Rect ConsoleDroidRect;
extern SDL_Rect MenuRect;
extern SDL_Rect OptionsMenuRect;
extern SDL_Rect ConsoleHeaderRect;
extern SDL_Rect ConsoleMenuRect;
extern SDL_Rect ConsoleTextRect;
extern SDL_Rect ConsoleMenuItemRects[4];
extern SDL_Rect LeftInfoPos;
extern SDL_Rect RightInfoPos;
extern SDL_Rect FirstDigitRect;
extern SDL_Rect SecondDigitRect;
extern SDL_Rect ThirdDigitRect;

// Multiplies x, y (signed 16-bit) and w, h (unsigned 16-bit) by factor, truncating toward zero.
void ScaleRect(SDL_Rect *rect, float factor);

// Test seam: the shared rectangles as at program start (the digit positions
// are the theme's and stay).
void ResetLayoutRects(void);

#endif
