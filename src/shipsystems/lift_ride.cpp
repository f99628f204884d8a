// SPDX-License-Identifier: GPL-2.0-or-later
// The lift ride over the ship's side view, and the arrival on another deck.
#include "shipsystems/lift_ride.h"

#include <SDL.h>

#include <cstdio>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "core/types.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "core/layout.h"
#include "render/picture_set.h"
#include "render/pictures.h"
#include "render/text.h"
#include "render/video.h"
#include "sound/sound.h"
#include "play/bullets_blasts.h"
#include "world/lifts.h"
#include "world/ship.h"

// A stop label the lift table really holds; anything else counts as no stop.
static int IsStop(int label) { return label >= 0 && label <= curShip.lift_count && label < SHIP_MAX_LIFTS; }

// The lift tile last found missing from the lift file. EnterLift runs in every
// frame the activate key stays held on it; the refusal is said once.
static struct { int deck, x, y; } refused = {-1, -1, -1};

// The stop under the Influencer, or -1 after saying (once per tile) that the
// tile is out of order.
static int StopUnderInfluencer(void) {
  int current = GetCurrentLift();
  if (current >= 0) {
    refused.deck = -1;
    return current;
  }
  int x = 0, y = 0;
  InfluencerTile(&x, &y);
  if (refused.deck != CurLevel->number || refused.x != x || refused.y != y) {
    fputs("Lift out of order, I'm so sorry !\n", stdout);
    fflush(stdout);
    refused.deck = CurLevel->number;
    refused.x = x;
    refused.y = y;
  }
  return -1;
}

// Copies a region of the lit side view over the unlit one at the picture origin.
static void LightRegion(SDL_Rect region, int origin_x, int origin_y) {
  SDL_Rect at = {(Sint16)(origin_x + region.x), (Sint16)(origin_y + region.y), 0, 0};
  SDL_BlitSurface(ShipOnPicture, &region, Screen, &at);
}

void DrawShipSideView(int deck, int row) {
  LoadLatePicture(LATE_SHIP_OFF);
  LoadLatePicture(LATE_SHIP_ON);
  HidePointer();
  FillRectRGB(UserRect, 0, 0, 0);
  SDL_SetClipRect(Screen, &UserRect);
  int origin_x = UserRect.x + UserRect.w / 20;
  int origin_y = UserRect.y + UserRect.h / 5;
  if (ShipOffPicture != nullptr) {
    SDL_Rect at = {(Sint16)origin_x, (Sint16)origin_y, 0, 0};
    SDL_BlitSurface(ShipOffPicture, nullptr, Screen, &at);
  }
  if (ShipOnPicture != nullptr) {
    // Only rectangles the lift file could have filled are lit.
    if (deck >= 0 && deck < SHIP_MAX_LEVELS) {
      int count = curShip.deck_rect_counts[deck];
      if (count > SHIP_MAX_DECK_RECTS) count = SHIP_MAX_DECK_RECTS;
      for (int r = 0; r < count; r++) LightRegion(curShip.deck_rects[deck][r], origin_x, origin_y);
    }
    if (row >= 0 && row < SHIP_MAX_LIFT_ROWS) LightRegion(curShip.lift_row_rects[row], origin_x, origin_y);
  }
  SDL_SetClipRect(Screen, nullptr);
  FlipDisplay();
}

void EnterLift(void) {
  DebugLog(2, "\nvoid EnterLift(void): Function call confirmed.");
  // A tile the lift file lacks leaves the game as it was: the status, the
  // frame clock and the pending presses.
  int current = StopUnderInfluencer();
  if (current < 0) return;
  HoldFrameDuration();
  KeyTaken(SDLK_SPACE);
  MouseLeftTaken();
  MouseRightTaken();
  Me.status = STATUS_ELEVATOR;
  ResetWheel();
  HidePointer();

  int lit_deck = CurLevel->number;

  PlayEnterLiftSound();
  ChangeMusic(nullptr);
  int above = curShip.lifts[current].up;
  int below = curShip.lifts[current].down;
  int row = curShip.lifts[current].lift_row;

  ClearScreen();
  ShowBanner(nullptr, nullptr, BANNER_FORCE);
  DrawShipSideView(lit_deck, row);

  for (;;) {
    PassOfWaitingLoop();
    if (ConfirmTaken()) break;
    if (MenuUpTaken() && IsStop(above)) {
      if (curShip.lifts[above].x == 99) {
        DebugLog(0, "Lift out of order, so sorry ..");
      } else {
        lit_deck = curShip.lifts[above].deck;
        DrawShipSideView(lit_deck, row);
        PlayLiftMoveSound();
        below = current;
        current = above;
        above = curShip.lifts[current].up;
      }
    }
    if (MenuDownTaken() && IsStop(below)) {
      if (curShip.lifts[below].x == 99) {
        fputs("Lift Out of order, so sorry ..", stdout);
      } else {
        lit_deck = curShip.lifts[below].deck;
        DrawShipSideView(lit_deck, row);
        PlayLiftMoveSound();
        above = current;
        current = below;
        below = curShip.lifts[current].down;
      }
    }
    // The ride waits for a key; a short sleep keeps it from spinning the processor.
    ClockDelay(WAITING_PASS_MS);
  }

  if (lit_deck != CurLevel->number) {
    Level *arrival = DeckWithNumber(lit_deck);
    if (arrival == nullptr) {
      // The lift file names a deck the ship does not have: the lift stays where it started.
      DebugLog(0, "WARNING: the lift leads to deck %d, which the ship does not have; staying on deck %d\n", lit_deck,
               CurLevel->number);
    } else {
      CurLevel = arrival;
      Me.pos.x = (float)curShip.lifts[current].x;
      Me.pos.y = (float)curShip.lifts[current].y;
      ClearAllBlasts();
      DeleteAllBullets();
    }
  }

  PlayLeaveLiftSound();
  ChangeMusic(CurLevel->music, CurLevel->color);
  ClearScreen();
  ShowBanner(nullptr, nullptr, BANNER_FORCE);
  Me.text = CurLevel->enter_comment;
  Me.text_time = 0;
  Me.status = STATUS_MOBILE;
  DebugLog(2, "\nvoid EnterLift(void): Usual end of function reached.");
}
