// SPDX-License-Identifier: GPL-2.0-or-later
// The layout rectangles of the 640 x 480 screen and their rescale.
#include "core/layout.h"

SDL_Rect ScreenRect = {0, 0, 640, 480};
SDL_Rect BlockRect = {0, 0, 64, 64};
SDL_Rect SourceBlockRect = {0, 0, 64, 64};
SDL_Rect SourceDigitRect = {0, 0, 16, 18};
// Leaves 32 pixels free on either side: 32 + 576 = 608, and 640 - 608 = 32.
SDL_Rect UserRectClassic = {32, 150, 576, 256};
SDL_Rect UserRectFull = {0, 64, 640, 416};
// Starts equal to UserRectFull, filling the screen below the 64-pixel banner: 64 + 416 = 480.
SDL_Rect UserRect = {0, 64, 640, 416};
SDL_Rect BannerRect = {0, 0, 640, 64};
SDL_Rect PortraitRect = {0, 0, 132, 180};
SDL_Rect ConsoleDroidRect = {30, 190, 132, 180};
SDL_Rect MenuRect = {128, 180, 448, 416};
SDL_Rect OptionsMenuRect = {232, 0, 0, 0};
SDL_Rect ConsoleHeaderRect = {75, 104, 560, 71};
SDL_Rect ConsoleMenuRect = {60, 180, 100, 256};
// Shares its right edge with the header (180 + 455 = 75 + 560 = 635) and starts 5 pixels below it
// (104 + 71 = 175).
SDL_Rect ConsoleTextRect = {180, 180, 455, 295};
SDL_Rect ConsoleMenuItemRects[4] = {{60, 180, 100, 62}, {60, 245, 100, 62}, {60, 309, 100, 62}, {60, 373, 100, 62}};
// Only x and y carry a position here; the zero width and height stay zero under any finite scale.
SDL_Rect LeftInfoPos = {26, 44, 0, 0};
SDL_Rect RightInfoPos = {484, 44, 0, 0};
SDL_Rect FirstDigitRect = {0, 0, 0, 0};
SDL_Rect SecondDigitRect = {0, 0, 0, 0};
SDL_Rect ThirdDigitRect = {0, 0, 0, 0};

// Works in place, so repeated calls compound, and the lost fractions do not come back: 75 scaled
// by 0.5 gives 37, and 37 scaled by 2 gives 74.
void ScaleRect(SDL_Rect *rect, float factor) {
  rect->x = (Sint16)(rect->x * factor);
  rect->y = (Sint16)(rect->y * factor);
  rect->w = (Uint16)(rect->w * factor);
  rect->h = (Uint16)(rect->h * factor);
}

// The starting values, taken at program start.
static const SDL_Rect screen = ScreenRect, block = BlockRect, classic = UserRectClassic, full = UserRectFull,
                      user = UserRect, banner = BannerRect, portrait = PortraitRect, console_droid = ConsoleDroidRect,
                      menu = MenuRect, options = OptionsMenuRect, header = ConsoleHeaderRect,
                      console_menu = ConsoleMenuRect, console_text = ConsoleTextRect, left = LeftInfoPos,
                      right = RightInfoPos;
static const SDL_Rect items[4] = {ConsoleMenuItemRects[0], ConsoleMenuItemRects[1], ConsoleMenuItemRects[2],
                                  ConsoleMenuItemRects[3]};

// Restores from copies held by value, which scaling the shared rectangles cannot alter. A further
// rectangle to be reset needs both a copy above and an assignment here.
void ResetLayoutRects(void) {
  ScreenRect = screen;
  BlockRect = block;
  UserRectClassic = classic;
  UserRectFull = full;
  UserRect = user;
  BannerRect = banner;
  PortraitRect = portrait;
  ConsoleDroidRect = console_droid;
  MenuRect = menu;
  OptionsMenuRect = options;
  ConsoleHeaderRect = header;
  ConsoleMenuRect = console_menu;
  ConsoleTextRect = console_text;
  for (int i = 0; i < 4; i++) ConsoleMenuItemRects[i] = items[i];
  LeftInfoPos = left;
  RightInfoPos = right;
}
