// SPDX-License-Identifier: GPL-2.0-or-later
// The console terminal: its menu, the droid database, the deck map and the ship map.
#include "shipsystems/console.h"

#include <SDL.h>

#include <cmath>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "core/types.h"
#include "data/ruleset.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "render/fonts.h"
#include "render/map_blocks.h"
#include "core/layout.h"
#include "render/picture_scaling.h"
#include "render/picture_set.h"
#include "render/pictures.h"
#include "render/text.h"
#include "render/video.h"
#include "shipsystems/droid_pages.h"
#include "shipsystems/lift_ride.h"
#include "sound/sound.h"
#include "world/ship.h"

// The deck overview shows the deck with this many tiles of space around it.
enum { DECK_MAP_MARGIN = 5 };
// The menu's labels stand this far below the text area's top, in the 640 x 480 layout.
enum { CONSOLE_LABELS_DOWN = 25 };
static const float DeckMapLargestZoom = 0.25f;

bool MouseInRect(SDL_Rect rect) {
  int x = 0;
  int y = 0;
  PointerPosition(&x, &y);
  return x >= rect.x && x <= rect.x + rect.w && y >= rect.y && y <= rect.y + rect.h;
}

// Whether tiles of size px, drawn the way the combat view draws them around
// centre tile, cover count tiles plus the margin inside a window side of length.
static bool MapSideFits(int count, int size, int length) {
  int centre = count / 2;
  int before = length / 2;
  int after = length - before;
  double first = -(centre + DECK_MAP_MARGIN + 0.5) * size;                   // left edge of the first tile
  double last = (count + DECK_MAP_MARGIN - 1 - centre - 0.5) * size + size;  // right edge of the last
  return std::ceil(-first) <= before && std::ceil(last) <= after;
}

float DeckOverviewZoom(const Level *level, SDL_Rect window, int base_w, int base_h) {
  if (level == nullptr || base_w <= 0 || base_h <= 0) return DeckMapLargestZoom;
  int largest = (int)((float)base_w * DeckMapLargestZoom);
  for (int size = largest; size >= 1; size--) {
    float factor = size == largest ? DeckMapLargestZoom : (float)size / (float)base_w;
    // The tile size is the product truncated: never let rounding cost a pixel.
    if ((int)((float)base_w * factor) < size) factor = nextafterf(factor, 1.0f);
    int height = (int)((float)base_h * factor);
    if (height < 1) continue;
    if (MapSideFits(level->xlen, size, window.w) && MapSideFits(level->ylen, height, window.h)) return factor;
  }
  // A deck too large even for one-pixel tiles shows as much of itself as fits.
  return 1.0f / (float)base_w;
}

// Waits for Space, Escape or a mouse button.
static void WaitForDismiss(void) {
  for (;;) {
    PassOfWaitingLoop();
    if (ConfirmTaken() || KeyTaken(SDLK_ESCAPE) || MouseRightTaken()) return;
    ClockDelay(WAITING_PASS_MS);
  }
}

static int RightPressed(void) { return KeyTaken(SDLK_RIGHT) || KeyTaken('d'); }
static int LeftPressed(void) { return KeyTaken(SDLK_LEFT) || KeyTaken('a'); }

// Escape and the right button both close a screen; both presses are taken.
static int ClosePressed(void) {
  int escape = KeyTaken(SDLK_ESCAPE);
  int right = MouseRightTaken();
  return escape || right;
}

void DrawConsoleMenu(int pos, int flags) {
  LoadLatePicture(LATE_CONSOLE_BG1);
  LoadLatePicture(LATE_CONSOLE_FG);
  if (!(flags & CONSOLE_STRIP_ONLY)) {
    ClearScreen();
    if (ConsoleBg1Picture != nullptr) SDL_BlitSurface(ConsoleBg1Picture, nullptr, Screen, nullptr);
    ShowBanner(nullptr, nullptr, BANNER_FORCE);
    char header[256];
    snprintf(header, sizeof header, "Area : %s\nDeck : %s    Alert: %s", curShip.area_name,
             CurLevel != nullptr && CurLevel->name != nullptr ? CurLevel->name : "", AlertColorName(AlertLevel));
    ShowWrappedText(header, ConsoleHeaderRect.x, ConsoleHeaderRect.y, &ConsoleHeaderRect);
    ShowWrappedText("Logout from console\n\nDroid info\n\nDeck map\n\nShip map", ConsoleTextRect.x,
                    ConsoleTextRect.y + (int)(CONSOLE_LABELS_DOWN * GameConfig.Vid_ScaleFactor), &ConsoleTextRect);
  }
  if (ConsoleFgPicture != nullptr) {
    // Column pos of the picture holds the four buttons with entry pos lit.
    SDL_Rect strip = {(Sint16)(pos * ConsoleMenuItemRects[0].w), 0, ConsoleMenuRect.w, ConsoleMenuRect.h};
    SDL_Rect target = ConsoleMenuRect;
    SDL_BlitSurface(ConsoleFgPicture, &strip, Screen, &target);
  }
  FlipDisplay();
}

void BrowseDroidInfo(void) {
  int top = Me.type;
  if (top >= DroidTypeCount) top = DroidTypeCount - 1;
  if (top < 0) top = 0;
  int type = top;
  int page = 0;
  DrawDroidInfoPage(type, 0, 0);
  DrawDroidPortrait(ConsoleDroidRect, type, 0, PORTRAIT_RESTART | PORTRAIT_REDRAW);
  KeyTaken(SDLK_SPACE);
  MouseLeftTaken();

  int changed = 0;
  int done = 0;
  while (!done) {
    ClockDelay(WAITING_PASS_MS);
    PassOfWaitingLoop();
    DrawDroidPortrait(ConsoleDroidRect, type, 3.0f, 0);
    ShowPointerIfWanted();
    if (changed) {
      DrawDroidInfoPage(type, page, DROID_PAGE_TEXT_ONLY);
      DrawDroidPortrait(ConsoleDroidRect, type, 3.0f, PORTRAIT_REDRAW);
      changed = 0;
    }
    if (MouseLeftTaken()) {
      if (MouseInRect(DroidPageArrowRect(DROID_ARROW_LEFT)) && page > 0) {
        page--;
        changed = 1;
      } else if (MouseInRect(DroidPageArrowRect(DROID_ARROW_RIGHT)) && page < DROID_PAGE_LAST) {
        page++;
        changed = 1;
      } else if (MouseInRect(DroidPageArrowRect(DROID_ARROW_UP)) && type < top) {
        type++;
        changed = 1;
      } else if (MouseInRect(DroidPageArrowRect(DROID_ARROW_DOWN)) && type > 0) {
        type--;
        changed = 1;
      }
      if (changed) PlayMenuMoveSound();
    }
    int space = KeyTaken(SDLK_SPACE);
    if (ClosePressed() || space) done = 1;
    if (MenuUpTaken() && type < top) {
      type++;
      changed = 1;
      PlayMenuMoveSound();
    }
    if (MenuDownTaken() && type > 0) {
      type--;
      changed = 1;
      PlayMenuMoveSound();
    }
    if (RightPressed() && page < DROID_PAGE_LAST) {
      page++;
      changed = 1;
      PlayMenuMoveSound();
    }
    if (LeftPressed() && page > 0) {
      page--;
      changed = 1;
      PlayMenuMoveSound();
    }
  }
}

void ShowDeckOverview(Level *level) {
  if (level == nullptr) return;
  Level *saved_level = CurLevel;
  Finepoint saved_pos = Me.pos;
  CurLevel = level;
  Me.pos.x = (float)(level->xlen / 2);
  Me.pos.y = (float)(level->ylen / 2);
  HidePointer();
  // The tile pictures as loaded tell the tile size at zoom 1, whatever zoom is in force.
  int color = level->color >= 0 && level->color < LEVEL_COLORS ? level->color : 0;
  MapBlocksReady(color);
  const SDL_Surface *base = MapBlockSources[color][0];
  int base_w = base != nullptr ? base->w : BlockRect.w;
  int base_h = base != nullptr ? base->h : BlockRect.h;
  ZoomMapBlocks(DeckOverviewZoom(level, UserRect, base_w, base_h));
  Assemble_Combat_Picture(COMBAT_MAP_ONLY | COMBAT_WHOLE_DECK);
  FlipDisplay();
  Me.pos = saved_pos;
  CurLevel = saved_level;
  WaitForDismiss();
  ZoomMapBlocks(1.0f);
}

// Puts the pointer on the middle of an entry when the player uses the mouse.
static void PointerToEntry(int pos) {
  if (!CursorWanted) return;
  const SDL_Rect &r = ConsoleMenuItemRects[pos];
  WarpPointer(r.x + r.w / 2, r.y + r.h / 2);
  // The arrow keys mirror a held stick again at every event, the warp's motion
  // too: that is no new press, or a held stick would spin the menu round.
  ForgetKey(SDLK_UP);
  ForgetKey(SDLK_DOWN);
}

// The console's entry under the keys or the pointer, moved to and drawn.
static int MovedEntry(int pos) {
  if (MenuUpTaken()) {
    PlayMenuMoveSound();
    pos = pos == 0 ? CONSOLE_ENTRIES - 1 : pos - 1;
    PointerToEntry(pos);
    DrawConsoleMenu(pos, CONSOLE_STRIP_ONLY);
  }
  if (MenuDownTaken()) {
    PlayMenuMoveSound();
    pos = pos == CONSOLE_ENTRIES - 1 ? 0 : pos + 1;
    PointerToEntry(pos);
    DrawConsoleMenu(pos, CONSOLE_STRIP_ONLY);
  }
  if (CursorWanted) {
    for (int entry = 0; entry < CONSOLE_ENTRIES; entry++) {
      if (entry == pos || !MouseInRect(ConsoleMenuItemRects[entry])) continue;
      PlayMenuMoveSound();
      pos = entry;
      DrawConsoleMenu(pos, CONSOLE_STRIP_ONLY);
    }
  }
  return pos;
}

// Opens the chosen entry's screen and draws the menu again after it; returns
// the entry the menu stands on then, or -1 for the log-out.
static int OpenEntry(int pos) {
  switch (pos) {
    case CONSOLE_LOGOUT:
      return -1;
    case CONSOLE_DROID_INFO:
      BrowseDroidInfo();
      DrawConsoleMenu(pos, 0);
      return pos;
    case CONSOLE_DECK_MAP:
      ClearScreen();
      ShowBanner(nullptr, nullptr, BANNER_FORCE);
      ShowDeckOverview(CurLevel);
      DrawConsoleMenu(pos, 0);
      return pos;
    case CONSOLE_SHIP_MAP:
      ClearScreen();
      ShowBanner(nullptr, nullptr, BANNER_FORCE);
      DrawShipSideView(CurLevel->number, -1);
      WaitForDismiss();
      DrawConsoleMenu(pos, 0);
      return pos;
    default:
      DebugLog(1, "Konsole menu out of bounds... pos = %d", pos);
      return CONSOLE_LOGOUT;
  }
}

void EnterKonsole(void) {
  HoldFrameDuration();
  SDL_Rect saved_user_rect = UserRect;
  UserRect = UserRectFull;
  KeyTaken(SDLK_SPACE);
  MouseLeftTaken();
  MouseRightTaken();
  ResetWheel();
  Me.status = STATUS_LOGGED_IN;
  SetPointerShape(ArrowCursor);
  SelectFont(QuilFont);

  int pos = CONSOLE_LOGOUT;
  DrawConsoleMenu(pos, 0);
  int done = 0;
  while (!done) {
    ClockDelay(WAITING_PASS_MS);
    PassOfWaitingLoop();
    ShowPointerIfWanted();
    int leave = ClosePressed();
    pos = MovedEntry(pos);
    if (ConfirmTaken()) {
      PlayMenuSelectSound();
      pos = OpenEntry(pos);
      if (pos < 0) {
        pos = CONSOLE_LOGOUT;
        done = 1;
      }
    }
    if (leave) done = 1;
  }

  // Back on the deck: the status, the window and the cross-hair as they were.
  Me.status = STATUS_MOBILE;
  UserRect = saved_user_rect;
  ClearScreen();
  SetPointerShape(CrosshairCursor);
  ShowPointerIfWanted();
}
