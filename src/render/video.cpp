// SPDX-License-Identifier: GPL-2.0-or-later
// The display's one door (flips, areas, pointer, gamma, full screen), the video mode, whole pictures.
#include "render/video.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include "core/debug_log.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/shared_flags.h"
#include "core/shutdown.h"
#include "data/marked_text.h"
#include "core/layout.h"
#include "render/pixel_convert.h"
#include "render/rescale.h"

SDL_Surface *Screen = nullptr;
const SDL_VideoInfo *VideoInfo = nullptr;

static DisplayHook display_hook = nullptr;

void SetDisplayHook(DisplayHook hook) { display_hook = hook; }

static void Report(int kind, SDL_Rect area, float gamma, SDL_Cursor *shape = nullptr) {
  if (display_hook == nullptr) return;
  DisplayPush push = {kind, area, gamma, shape};
  display_hook(&push);
}

// Only SDL's own display surface is passed on; a test's Screen is reported alone.
static int ScreenIsTheDisplay(void) { return Screen != nullptr && Screen == SDL_GetVideoSurface(); }

void FlipDisplay(void) {
  if (Screen == nullptr) return;
  Report(DISPLAY_WHOLE, {0, 0, (Uint16)Screen->w, (Uint16)Screen->h}, 0.0f);
  if (ScreenIsTheDisplay()) SDL_Flip(Screen);
}

void UpdateDisplayArea(SDL_Rect area) {
  if (Screen == nullptr) return;
  int x0 = area.x < 0 ? 0 : area.x;
  int y0 = area.y < 0 ? 0 : area.y;
  int x1 = area.x + area.w > Screen->w ? Screen->w : area.x + area.w;
  int y1 = area.y + area.h > Screen->h ? Screen->h : area.y + area.h;
  if (x1 <= x0 || y1 <= y0) return;
  Report(DISPLAY_AREA, {(Sint16)x0, (Sint16)y0, (Uint16)(x1 - x0), (Uint16)(y1 - y0)}, 0.0f);
  if (ScreenIsTheDisplay()) SDL_UpdateRect(Screen, x0, y0, (Uint32)(x1 - x0), (Uint32)(y1 - y0));
}

static void ShowPointerAsked(int shown) {
  Report(shown ? DISPLAY_POINTER_SHOWN : DISPLAY_POINTER_HIDDEN, {0, 0, 0, 0}, 0.0f);
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void ShowPointer(void) { ShowPointerAsked(1); }
void HidePointer(void) { ShowPointerAsked(0); }
void ShowPointerIfWanted(void) { ShowPointerAsked(CursorWanted); }

void SetPointerShape(SDL_Cursor *shape) {
  if (shape == nullptr) return;
  Report(DISPLAY_POINTER_SHAPE, {0, 0, 0, 0}, 0.0f, shape);
  SDL_SetCursor(shape);
}

void SetDisplayGamma(float gamma) {
  Report(DISPLAY_GAMMA, {0, 0, 0, 0}, gamma);
  SDL_SetGamma(gamma, gamma, gamma);
}

void ToggleFullscreen(void) {
  Report(DISPLAY_FULLSCREEN, {0, 0, 0, 0}, 0.0f);
  if (ScreenIsTheDisplay()) SDL_WM_ToggleFullScreen(Screen);
}

void OpenVideo(void) {
  if (SDL_Init(SDL_INIT_VIDEO) == -1) {
    fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
    ShutdownProgram(-1);
  }
  DebugLog(1, "\nSDL Video initialisation successful.\n");
  // No timer subsystem: the clock and the sleeps (SDL_GetTicks, SDL_Delay) need
  // none, and its thread wakes every millisecond, some 3 % of a core on every screen.
  atexit(SDL_Quit);

  VideoInfo = SDL_GetVideoInfo();
  if (VideoInfo != nullptr && VideoInfo->wm_available) {
    SDL_WM_SetCaption("Corvane", "");
    const char *icon_path = find_file("quilicon.bmp", "graphics/", PLAIN_DIR, WARN_MISSING);
    if (icon_path != nullptr) {
      SDL_Surface *icon = SDL_LoadBMP(icon_path);
      if (icon != nullptr) {
        SDL_WM_SetIcon(icon, nullptr);
        SDL_FreeSurface(icon);
      }
    }
  }

  Uint32 flags = GameConfig.UseFullscreen ? SDL_FULLSCREEN : 0;
  Screen = SDL_SetVideoMode(ScreenRect.w, ScreenRect.h, 0, flags);
  if (Screen == nullptr) {
    DebugLog(0, "ERORR: Couldn't set %d x %d video mode. SDL: %s\n", ScreenRect.w, ScreenRect.h, SDL_GetError());
    exit(-1);
  }
  VideoInfo = SDL_GetVideoInfo();
  DebugLog(1, "Got video mode: ");
  // The display keeps its own gamma until the player sets one: asking for
  // 1.0 is no change under SDL 1.2, but its compatibility layer over SDL2
  // darkens a 16-bit X display to a quarter with it.
  GameConfig.Current_Gamma_Correction = 1.0f;
}

int ShowPictureIfReadable(const char *path) {
  SDL_Surface *picture = IMG_Load(path);
  if (picture == nullptr) return 0;
  ScalePicture(&picture, GameConfig.Vid_ScaleFactor);
  // A copy, not a blend: the zoom gives the picture an alpha channel, and
  // blending its opaque pixels may leave some a step off what lay beneath.
  SDL_SetAlpha(picture, 0, SDL_ALPHA_OPAQUE);
  // Converted by the quick loop first: SDL's blit converts each pixel at
  // several times the cost, and a picture fills the screen.
  const SDL_PixelFormat *f = Screen->format;
  SDL_Surface *shown = f->palette != nullptr ? nullptr
                                             : SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h,
                                                                    f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
  if (shown != nullptr && !ConvertBytePixels(picture, shown)) {
    SDL_FreeSurface(shown);
    shown = nullptr;
  }
  SDL_BlitSurface(shown != nullptr ? shown : picture, nullptr, Screen, nullptr);
  if (shown != nullptr) SDL_FreeSurface(shown);
  SDL_FreeSurface(picture);
  return 1;
}

void ShowPicture(const char *path) {
  if (ShowPictureIfReadable(path)) return;
  DebugLog(0, "ERROR: Couldn't load image %s: %s\n", path, IMG_GetError());
  ShutdownProgram(-1);
}

void ClearScreen(void) {
  BannerDirty = 1;
  SDL_SetClipRect(Screen, nullptr);
  SDL_FillRect(Screen, nullptr, 0);
  FlipDisplay();
}
