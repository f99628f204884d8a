// SPDX-License-Identifier: GPL-2.0-or-later
// The takeover sequence: the pages, the choice of side, the bouts, the outcome, the board drawn.
#include "takeover/takeover.h"

#include <SDL.h>

#include <cstdio>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/screen_hooks.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/picture_set.h"
#include "render/pictures.h"
#include "render/takeover_sheet.h"
#include "render/text.h"
#include "render/video.h"
#include "shipsystems/droid_pages.h"
#include "sound/sound.h"
#include "takeover/board.h"

// Whole-number energy of a type 0 player, noted just before a win gives it a new body; a later
// defeat in that body hands it back.
int SavedEnergy = 0;

// Enemy slot being taken over, -1 before the first game; ResetBoard sets it and DrawTakeoverBoard
// draws that droid.
int TakeoverTarget = -1;

// The wait loop tests with <=, so an undisturbed result stays up for at least 3500 ms.
enum { RESULT_WAIT_MS = 3499 };

// The keys of the moment, on one line under the board, for a newcomer: the
// countdowns alone tell nothing of what to press.
static const char *const HELP_LINES[] = {nullptr, "Left/Right: choose a side   Fire: start",
                                         "Up/Down: move   Fire: set a capsule"};
static const char *help_line = nullptr;

// Changes the pointer alone; the new line shows at the next DrawTakeoverBoard. 0 or an index past
// the table gives null, which leaves the strip empty.
void SetTakeoverHelp(int which) {
  help_line = which > 0 && which < (int)(sizeof HELP_LINES / sizeof HELP_LINES[0]) ? HELP_LINES[which] : nullptr;
}
static const float INFO_PORTRAIT_CYCLE = 3.0f;

// Reads the leading character of the type's name: a name starting with '4' gives 4, one starting
// with a letter gives 0. ResetBoard builds both capsule stocks on it.
int DroidClassDigit(int type) {
  if (Druidmap == nullptr || type < 0 || type >= DroidTypeCount) return 0;
  char c = Druidmap[type].name[0];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Energy and health are first cut to type 0's maximum, then the new body's share is added, so
// surpluses don't pile up from body to body. With a maximum of 100, a player at 150 taking a droid
// with 80 energy ends at 180, not 230. Energy gains what the droid has left, health its type's
// full maximum.
static void ApplyWin(Enemy &d) {
  float e0 = DroidSpecOf(0).max_energy;
  // Must come before the cut below and before Me.type changes. Going from one body to the next
  // skips it, so the stored value stays that of type 0.
  if (Me.type == 0) SavedEnergy = (int)Me.energy;
  if (Me.energy > e0) Me.energy = e0;
  if (Me.health > e0) Me.health = e0;
  Me.energy = d.energy + Me.energy;
  Me.health = Me.health + DroidSpecOf(d.type).max_energy;
  Me.type = d.type;
  Score += DroidSpecOf(d.type).score;
  // Grows with the square of the type: type 5 adds 25.
  DeathCount += (float)(d.type * d.type);
  d.status = STATUS_OUT;
}

// Turns LeadingColor into consequences for player and droid. Returns 1 when the sequence is over
// and 0 on a deadlock, which makes TakeoverGame play another bout. The message is set on every
// path.
int SettleTakeover(int droid, const char **message) {
  if (droid < 0 || droid >= ENEMY_SLOTS) {
    *message = "";
    return 1;
  }
  Enemy &d = AllEnemys[droid];
  // InvincibleMode wins whatever the board says, a tie included.
  if (InvincibleMode || LeadingColor == OwnColor) {
    PlayTakeoverWonSound();
    ApplyWin(d);
    *message = LeadingColor == OwnColor ? "Complete" : "You cheat";
    return 1;
  }
  if (LeadingColor == RivalColor) {
    d.energy = -1.0f;  // the defender burns out too and is destroyed in its next step
    PlayTakeoverLostSound();
    // Type 0 has no earlier body to fall back to, so its energy goes to zero; any other type drops
    // back to type 0 with the stored energy.
    if (Me.type == 0) {
      Me.energy = 0;
      *message = "Burnt Out";
    } else {
      Me.type = 0;
      Me.energy = (float)SavedEnergy;
      *message = "Rejected";
    }
    return 1;
  }
  PlayTakeoverDeadlockSound();
  *message = "Deadlock";
  return 0;
}

static void ShowLeftText(const char *text) { ShowBanner(text, nullptr, 0); }

// A piece of the sheet at (x, y) of the board, relative to UserRectClassic.
static void PutPiece(const SDL_Rect &piece, int x, int y) {
  // SDL takes a non-const source and writes the clipped rectangle into dst, so both are local. The
  // size comes from src; the zeros in dst are ignored.
  SDL_Rect src = piece;
  SDL_Rect dst = {(Sint16)(UserRectClassic.x + x), (Sint16)(UserRectClassic.y + y), 0, 0};
  SDL_BlitSurface(TakeoverElementsPicture, &src, Screen, &dst);
}

// Three tiles per colour, so colour 1 starts at index 3: a head, the middle repeated for 12 rows,
// and a foot 13 tile heights down.
static void PutColumnFrame(int color) {
  const SDL_Rect &at = TakeoverFramePos[color];
  const SDL_Rect *pieces = &FrameTiles[3 * color];
  PutPiece(pieces[0], at.x, at.y);
  for (int r = 1; r <= BOARD_ROWS; r++) PutPiece(pieces[1], at.x, at.y + at.h * r);
  PutPiece(pieces[2], at.x, at.y + at.h * (BOARD_ROWS + 1));
}

// One of the capsules left waits beside the column and the others are stacked: 5 left draws 1
// waiting and 4 in stock. A CapsuleRow of 0 puts the waiting one a step above the first row.
static void PutCapsules(int player, int color) {
  int left = CapsulesLeft[player];
  if (left <= 0 || color < 0 || color >= TO_COLORS) return;
  const SDL_Rect &wait = TakeoverCapsulePos[color], &stock = TakeoverStockPos[color];
  PutPiece(CapsuleTiles[color], wait.x, wait.y + wait.h * CapsuleRow[color]);
  for (int k = 0; k < left - 1; k++) PutPiece(CapsuleTiles[color], stock.x, stock.y + stock.h * k);
}

static int InRange(int value, int count) { return value >= 0 && value < count; }

// The strip from the board's window down to the screen's foot: the help line
// stands in its middle, on the background picture, which also wipes the line before.
static void DrawHelpLine(void) {
  int top = UserRectClassic.y + UserRectClassic.h;
  if (top >= Screen->h) return;
  SDL_Rect strip = {0, (Sint16)top, (Uint16)Screen->w, (Uint16)(Screen->h - top)};
  if (TakeoverBgPicture != nullptr) {
    // Source and destination are the same area, so the strip continues the background picture
    // without a seam.
    SDL_Rect area = strip, dst = strip;
    SDL_BlitSurface(TakeoverBgPicture, &area, Screen, &dst);
  }
  if (help_line == nullptr || MenuFont == nullptr) return;
  DrawCenteredText(Screen, MenuFont, top + (strip.h - GlyphHeight(MenuFont)) / 2, help_line);
}

// Repaints the whole board from the shared state, back to front, and flips once at the end.
// Without a screen or the element sheet it returns before drawing or flipping.
void DrawTakeoverBoard(void) {
  LoadLatePicture(LATE_TAKEOVER_SHEET);
  if (Screen == nullptr || TakeoverElementsPicture == nullptr) return;
  SDL_SetClipRect(Screen, nullptr);
  LoadLatePicture(LATE_TAKEOVER_BG);
  if (TakeoverBgPicture != nullptr) {
    SDL_Rect area = UserRect;
    SDL_Rect dst = UserRect;
    SDL_BlitSurface(TakeoverBgPicture, &area, Screen, &dst);
  }

  const int ox = UserRectClassic.x, oy = UserRectClassic.y;
  if (InRange(OwnColor, TO_COLORS)) PutInfluence(ox + TakeoverDroidPos[OwnColor].x, oy + TakeoverDroidPos[OwnColor].y);
  // A droid just taken over is STATUS_OUT, so the board drawn with the result leaves it out.
  if (InRange(TakeoverTarget, ENEMY_SLOTS) && AllEnemys[TakeoverTarget].status != STATUS_OUT &&
      InRange(RivalColor, TO_COLORS)) {
    PutEnemy(TakeoverTarget, ox + TakeoverDroidPos[RivalColor].x, oy + TakeoverDroidPos[RivalColor].y);
  }

  PutColumnFrame(0);
  PutPiece(LeaderTile, TakeoverLeaderFramePos.x, TakeoverLeaderFramePos.y);
  for (int r = 0; r < BOARD_ROWS; r++) {
    PutPiece(ColumnTile, TakeoverLeaderFramePos.x,
             TakeoverLeaderFramePos.y + TakeoverLeaderFramePos.h + TakeoverColumnPos.h * r);
  }
  PutColumnFrame(1);

  // Three values pass: both colours and TIE_COLOR.
  if (InRange(LeadingColor, 3)) {
    PutPiece(ColourTiles[LeadingColor], TakeoverLeaderPos.x, TakeoverLeaderPos.y);
    PutPiece(ColourTiles[LeadingColor], TakeoverLeaderPos.x, TakeoverLeaderPos.y + TakeoverLeaderPos.h);
  }
  for (int r = 0; r < BOARD_ROWS; r++) {
    if (InRange(RowOwner[r], 3)) {
      PutPiece(ColourTiles[RowOwner[r]], TakeoverColumnPos.x, TakeoverColumnPos.y + TakeoverColumnPos.h * r);
    }
  }

  for (int color = 0; color < BOARD_COLORS; color++) {
    const SDL_Rect &at = TakeoverCircuitPos[color];
    // Columns 0 to 2 are drawn; the output column 3 has no picture here.
    for (int m = 0; m < 3; m++) {
      // For colour 1, column 0 lands at two widths and column 2 at none, so its capsules enter
      // from the right.
      int x = at.x + at.w * (color == 0 ? m : 2 - m);  // the right side is mirrored
      for (int r = 0; r < BOARD_ROWS; r++) {
        int a = Activation[color][m][r], e = Circuit[color][m][r];
        if (!InRange(a, TO_PHASES) || !InRange(e, TO_ELEMENT_CODES)) continue;
        // Colour 1's tile rows follow all the phases of colour 0.
        PutPiece(ElementTiles[TO_PHASES * color + a][e], x, at.y + at.h * r);
      }
    }
  }

  PutCapsules(0, OwnColor);
  PutCapsules(1, RivalColor);
  DrawHelpLine();
  FlipDisplay();
}

// Ends on a confirm or when 100 ticks of 100 ms have run out, keeping the side last picked. The
// board is redrawn on ticks, so a change of side shows at the next one.
void ChooseSide(void) {
  SetTakeoverHelp(TAKEOVER_HELP_SIDE);
  ResetWheel();
  int countdown = COUNTDOWN_TICKS;
  uint32_t t = ClockTicks();
  for (;;) {
    PassOfWaitingLoop();
    if (KeyTaken(SDLK_RIGHT) || KeyTaken('d') || WheelDownTaken()) {
      if (OwnColor != 1) PlayMenuMoveSound();
      OwnColor = 1;
      RivalColor = 0;
    }
    if (KeyTaken(SDLK_LEFT) || KeyTaken('a') || WheelUpTaken()) {
      if (OwnColor != 0) PlayMenuMoveSound();
      OwnColor = 0;
      RivalColor = 1;
    }
    // Read after the side keys and acted on after the tick, so a side picked in the same pass
    // still counts.
    int chosen = ConfirmTaken();
    if ((int32_t)(ClockTicks() - t) >= COUNTDOWN_TICK_MS) {
      countdown--;
      char text[32];
      snprintf(text, sizeof text, "Color-%d", countdown);
      ShowLeftText(text);
      DrawTakeoverBoard();
      if (countdown == 0) return;
      // Advances by one tick instead of jumping to now, so a late pass is caught up: after 250 ms,
      // two ticks follow in successive passes.
      t += COUNTDOWN_TICK_MS;
    }
    if (chosen) return;
    ClockDelay(WAITING_PASS_MS);
  }
}

// Space or a left click.

// A droid page with the turning portrait, until Space or a click.
static void ShowDroidPage(int type, int page) {
  DrawDroidInfoPage(type, page, 0);
  DrawDroidPortrait(ConsoleDroidRect, type, INFO_PORTRAIT_CYCLE, PORTRAIT_REDRAW);
  for (;;) {
    PassOfWaitingLoop();
    if (ConfirmTaken()) break;
    DrawDroidPortrait(ConsoleDroidRect, type, INFO_PORTRAIT_CYCLE, 0);
    ClockDelay(WAITING_PASS_MS);
  }
}

// Runs before every bout, replays after a deadlock included, so side and capsule stocks start
// afresh. The circuit itself is left to InventCircuit.
static void ResetBoard(int droid) {
  for (int r = 0; r < BOARD_ROWS; r++) RowOwner[r] = r % 2;
  for (auto &color : CapsuleTimer) {
    // A timer left running would make ExpireCapsules overwrite a cell of the new circuit.
    for (int &timer : color) timer = -1;
  }
  // Row 0 is no row: SetCapsule refuses until a move, down to row 1 or up to row 12.
  CapsuleRow[0] = CapsuleRow[1] = 0;
  OwnColor = 0;
  RivalColor = 1;
  TakeoverTarget = droid;
  // A name starting with 3 gives the player 6 capsules, and would give the opponent 7.
  CapsulesLeft[0] = DroidClassDigit(Me.type) + 3;
  CapsulesLeft[1] = DroidClassDigit(AllEnemys[droid].type) + 4;
}

// Runs the whole sequence and returns when it is over: 1 if the last bout left the player's colour
// leading, 0 otherwise or when the slot or its type is out of range.
int TakeoverGame(int droid) {
  if (droid < 0 || droid >= EnemySlotsInUse()) return 0;
  int type = AllEnemys[droid].type;
  if (type < 0 || type >= DroidTypeCount) return 0;  // no body to take
  HoldFrameDuration();
  // Called to use up a press still pending from play, which could otherwise confirm the first
  // page.
  KeyTaken(SDLK_SPACE);
  MouseLeftTaken();

  // Put back after the loop; a return added in between would leave the classic window in force.
  SDL_Rect saved_user_rect = UserRect;
  UserRect = UserRectClassic;
  ShowBanner(nullptr, nullptr, BANNER_FORCE);
  FillRectRGB(UserRect, 130, 130, 130);
  Me.status = STATUS_MOBILE;
  HidePointer();

  ShowDroidPage(Me.type, DROID_PAGE_CONTROLLED);
  ShowDroidPage(AllEnemys[droid].type, DROID_PAGE_TAKEOVER);

  LoadLatePicture(LATE_TAKEOVER_BG);
  LoadLatePicture(LATE_TAKEOVER_SHEET);
  if (Screen != nullptr && TakeoverBgPicture != nullptr) {
    SDL_SetClipRect(Screen, nullptr);
    // Covers the full screen once, as the board later repaints just its window and the strip
    // below.
    SDL_BlitSurface(TakeoverBgPicture, nullptr, Screen, nullptr);
  }
  ShowBanner(nullptr, nullptr, BANNER_FORCE);

  const BoutDisplay display = {ShowLeftText, DrawTakeoverBoard, PassOfWaitingLoop};
  for (;;) {
    ResetBoard(droid);
    InventCircuit();
    SetTakeoverHelp(TAKEOVER_HELP_SIDE);
    // ChooseSide first draws after a tick, so the new circuit is shown here.
    DrawTakeoverBoard();
    ChooseSide();
    SetTakeoverHelp(TAKEOVER_HELP_BOUT);
    PlayTakeoverBout(&display);
    SetTakeoverHelp(TAKEOVER_HELP_NONE);

    const char *message = "";
    int over = SettleTakeover(droid, &message);
    ShowBanner(message, nullptr, 0);
    // Drawn again after settling, to show the player's new body or the loss.
    DrawTakeoverBoard();
    uint32_t shown = ClockTicks();
    while ((int32_t)(ClockTicks() - shown) <= RESULT_WAIT_MS) {
      PassOfWaitingLoop();
      if (ConfirmTaken()) break;
      ClockDelay(WAITING_PASS_MS);
    }
    if (over) break;
  }

  UserRect = saved_user_rect;
  ClearScreen();
  return LeadingColor == OwnColor;
}

// Drops the result to fit the hook's signature.
static void RunTakeover(int droid) { TakeoverGame(droid); }

void InstallTakeoverScreen(void) { SetTakeoverScreenHook(RunTakeover); }
