// SPDX-License-Identifier: GPL-2.0-or-later
// Pixel effects: the checkerboard that dims the view behind menus and
// messages, the colour filter of the pulsing or transferring Influencer, the
// white noise of its end, the flash of a flash bullet, and the screenshot.
#ifndef CORVANE_RENDER_EFFECTS_H
#define CORVANE_RENDER_EFFECTS_H

#include <SDL.h>

enum { WHITE_NOISE_FRAMES = 8, WHITE_NOISE_HISTORY = 5, WHITE_NOISE_FRAME_MS = 25 };

// The first number the next screenshot tries: 0 at every program start.
extern int ScreenshotCount;

// Blackens every pixel of rect (none: UserRect) whose x + y is even, cut to the screen.
void MakeGridOnScreen(const SDL_Rect *rect);
// Multiplies red, green and blue of every pixel that is not wholly transparent
// by the factors (results cut to 0..255), keeping its alpha; -1 without a surface.
int ApplyFilter(SDL_Surface *surface, float red, float green, float blue);
// Shows 8 noisy copies of the area rect of source on the screen, one every
// 25 ms in random order, never one of the last 5 again, until more than
// duration_ms have passed (at least one frame is shown).
void ShowWhiteNoise(SDL_Surface *source, SDL_Rect rect, int duration_ms);
// The grey that a flash bullet of this age (seconds) fills the combat window
// with: 11 and 230 by turns every 25 ms, and -1 (nothing) after 0.1 s.
int FlashGrey(float age);
// Writes the screen as "Screenshot_N.bmp" into the working folder, or when
// that takes no file into the settings folder, with the first number from
// ScreenshotCount on that no file has yet: an earlier run's are kept.
void SaveScreenshot(void);
// Draws the newest screenshot's name (or that it failed) over the combat
// window, for 2 s after the key.
enum { SCREENSHOT_NOTICE_MS = 2000, SCREENSHOT_TRIES = 100000 };
void DrawScreenshotNotice(void);
// Test seam: the screenshots as at program start, numbered from 0, no notice shown.
void ResetScreenshots(void);

#endif
