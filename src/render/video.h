// SPDX-License-Identifier: GPL-2.0-or-later
// The display: opening it, the one door to it, and pictures shown whole on it.
// Everything the player sees reaches the display through this door: the
// pictures pushed from Screen, the pointer, the gamma and the full screen.
#ifndef CORVANE_RENDER_VIDEO_H
#define CORVANE_RENDER_VIDEO_H

#include <SDL.h>

// Depth of every work surface the game makes itself.
enum { VideoDepth = 16 };

extern SDL_Surface *Screen;
extern const SDL_VideoInfo *VideoInfo;

// Starts SDL video and timer, sets caption, icon and the video mode; ends the program on failure.
void OpenVideo(void);
// Shows a picture file at (0, 0), scaled by Vid_ScaleFactor; the display is not updated.
void ShowPicture(const char *path);
// The same for a picture the game can do without: 0 when it cannot be decoded
// (the reason in SDL_GetError), nothing shown.
int ShowPictureIfReadable(const char *path);
// Blanks the screen and the display.
void ClearScreen(void);

// Pushes the whole of Screen to the display.
void FlipDisplay(void);
// Pushes one area of Screen to the display, cut to the screen; an area with
// nothing left inside the screen pushes nothing.
void UpdateDisplayArea(SDL_Rect area);

// The pointer: shown or hidden, and its picture (none keeps the current one).
void ShowPointer(void);
void HidePointer(void);
// Shown while the player has used the mouse in the last 3 seconds, else hidden.
void ShowPointerIfWanted(void);
void SetPointerShape(SDL_Cursor *shape);

// The same gamma for red, green and blue.
void SetDisplayGamma(float gamma);
// Between a window and the full screen; the setting is the caller's to keep.
void ToggleFullscreen(void);

// One thing that reached the display, as the door reports it.
enum {
  DISPLAY_WHOLE = 0,           // the whole screen was pushed; area is the screen
  DISPLAY_AREA = 1,            // area was pushed (already cut to the screen)
  DISPLAY_GAMMA = 2,           // the gamma was set to gamma
  DISPLAY_FULLSCREEN = 3,      // the full screen was toggled
  DISPLAY_POINTER_SHOWN = 4,   // the pointer was shown
  DISPLAY_POINTER_HIDDEN = 5,  // the pointer was hidden
  DISPLAY_POINTER_SHAPE = 6    // the pointer took the picture shape
};
struct DisplayPush {
  int kind;
  SDL_Rect area;  // in screen pixels, as pushed (the layout is already scaled)
  float gamma;
  SDL_Cursor *shape;
};
// Test seam: when set, the door reports everything to it as it happens: each
// push while Screen still holds what the player is shown, the gamma, the full
// screen and the pointer. It reports the pushes of a Screen that is not SDL's
// display too (a test's own surface), which the door does not pass on to SDL.
typedef void (*DisplayHook)(const DisplayPush *push);
void SetDisplayHook(DisplayHook hook);

#endif
