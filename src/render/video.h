// The display, and pictures shown whole on it.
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

#endif
