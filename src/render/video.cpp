#include "render/video.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include "core/debug_log.h"
#include "core/settings.h"
#include "core/shared_flags.h"
#include "core/shutdown.h"
#include "data/marked_text.h"
#include "core/layout.h"
#include "render/rescale.h"

SDL_Surface *Screen = nullptr;
const SDL_VideoInfo *VideoInfo = nullptr;

void OpenVideo(void) {
  if (SDL_Init(SDL_INIT_VIDEO) == -1) {
    fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
    ShutdownProgram(-1);
  }
  DebugLog(1, "\nSDL Video initialisation successful.\n");
  if (SDL_InitSubSystem(SDL_INIT_TIMER) == -1) {
    fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
    ShutdownProgram(-1);
  }
  DebugLog(1, "\nSDL Timer initialisation successful.\n");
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
  SDL_SetGamma(1.0f, 1.0f, 1.0f);
  GameConfig.Current_Gamma_Correction = 1.0f;
}

int ShowPictureIfReadable(const char *path) {
  SDL_Surface *picture = IMG_Load(path);
  if (picture == nullptr) return 0;
  ScalePicture(&picture, GameConfig.Vid_ScaleFactor);
  SDL_BlitSurface(picture, nullptr, Screen, nullptr);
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
  SDL_Flip(Screen);
}
