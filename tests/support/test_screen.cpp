// SPDX-License-Identifier: GPL-2.0-or-later
// The test screen: video opened per test and closed with all loaded on it.
#include "support/test_screen.h"

#include <SDL.h>

#include "core/input.h"
#include "core/layout.h"
#include "render/combat_view.h"
#include "render/effects.h"
#include "render/picture_scaling.h"
#include "render/pictures.h"
#include "render/takeover_sheet.h"
#include "shipsystems/droid_pages.h"
#include "render/video.h"
#include "support/pixel_surfaces.h"

static SDL_Surface *test_screen = nullptr;

static void EmptyEventQueue(void) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

bool OpenTestVideo(void) {
  for (Uint32 part : {(Uint32)SDL_INIT_VIDEO, (Uint32)SDL_INIT_TIMER})
    if (!SDL_WasInit(part) && SDL_InitSubSystem(part) != 0) return false;
  EmptyEventQueue();
  ResetInputState();
  return true;
}

static void FreeTestScreen(void) {
  if (test_screen != nullptr) SDL_FreeSurface(test_screen);
  test_screen = nullptr;
}

// The display of w x h at depth bits (0: the driver's own depth), set again
// only when it differs, which frees the old display surface.
static SDL_Surface *Display(int w, int h, int depth) {
  static int asked_depth = -1;
  if (!OpenTestVideo()) return nullptr;
  SDL_Surface *display = SDL_GetVideoSurface();
  if (display == nullptr || display->w != w || display->h != h || depth != asked_depth) {
    display = SDL_SetVideoMode(w, h, depth, SDL_SWSURFACE);
    asked_depth = depth;
  }
  return display;
}

bool UseTestScreen(int w, int h, int depth) {
  SDL_Surface *display = Display(w, h, 0);
  if (display == nullptr) return false;
  FreeTestScreen();
  if (depth != 8) test_screen = MakeSurface(depth, w, h);
  Screen = depth == 8 ? display : test_screen;
  return Screen != nullptr;
}

bool UseTestDisplay(int w, int h, int depth) {
  FreeTestScreen();
  Screen = Display(w, h, depth);
  return Screen != nullptr;
}

void CloseTestScreen(void) {
  ReleaseDroidPortrait();  // made from a loaded portrait and the screen under it
  ReleasePictures();
  // Loading scales the layout; the next test starts at the program's own.
  ResetLayoutRects();
  ResetTakeoverLayout();
  ResetPictureScaling();
  ResetCombatView();
  ResetScreenshots();
  FreeTestScreen();
  Screen = nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO)) EmptyEventQueue();
  ResetInputState();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}

bool SdlIsCompatibilityLayer(void) {
  const SDL_version *v = SDL_Linked_Version();
  return SDL_VERSIONNUM(v->major, v->minor, v->patch) >= SDL_VERSIONNUM(1, 2, 50);
}

bool VideoMakesPointers(void) {
  Uint8 bits[8] = {0};
  SDL_Cursor *probe = SDL_CreateCursor(bits, bits, 8, 8, 0, 0);
  if (probe != nullptr) SDL_FreeCursor(probe);
  return probe != nullptr;
}
