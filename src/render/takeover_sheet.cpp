// SPDX-License-Identifier: GPL-2.0-or-later
// The takeover sheet cut into the board's pieces, and the board's layout positions with their rescale.
#include "render/takeover_sheet.h"

#include "core/layout.h"
#include "render/picture_set.h"
#include "render/rescale.h"

// Piece sizes in the sheet; the rectangles follow from them with a 2-pixel gap.
enum {
  COLOUR_W = 32,
  COLOUR_H = 14,
  CAPSULE_W = 14,
  CAPSULE_H = 14,
  ELEMENT_W = 64,
  ELEMENT_H = 16,
  FRAME_W = 46,
  FRAME_H = 16,
  COLUMN_W = 60,
  COLUMN_H = 16,
  LEADER_W = 2 * 32 - 4,
  LEADER_H = 38,
  GAP = 2
};

// Owned here: a load frees the previous picture, and a rescale frees the unscaled one and puts the
// zoomed copy in its place, so a pointer copied from this one can go stale at either step.
SDL_Surface *TakeoverElementsPicture = nullptr;

SDL_Rect ColourTiles[3];
SDL_Rect CapsuleTiles[3];
SDL_Rect ElementTiles[TO_ELEMENT_ROWS][TO_ELEMENT_CODES];
SDL_Rect FrameTiles[TO_FRAME_PIECES];
SDL_Rect ColumnTile;
SDL_Rect LeaderTile;

// The START_ copies are taken from these values before main runs, so changing a number here also
// changes what ResetTakeoverLayout restores.
SDL_Rect TakeoverDroidPos[TO_COLORS] = {{80, -4, 0, 0}, {440, -4, 0, 0}};
SDL_Rect TakeoverCircuitPos[TO_COLORS] = {{66, 52, 64, 16}, {318, 52, 64, 16}};
SDL_Rect TakeoverCapsulePos[TO_COLORS] = {{52, 38, 0, 16}, {510, 38, 0, 16}};
SDL_Rect TakeoverStockPos[TO_COLORS] = {{4, 54, 0, 16}, {560, 54, 0, 16}};
SDL_Rect TakeoverFramePos[TO_COLORS] = {{20, 30, 0, 16}, {510, 30, 0, 16}};
SDL_Rect TakeoverLeaderFramePos = {258, 16, 0, 38};
SDL_Rect TakeoverLeaderPos = {272, 22, 0, 14};
SDL_Rect TakeoverColumnPos = {272, 54, 0, 16};

// The positions as the program starts, for ResetTakeoverLayout.
static const SDL_Rect START_DROID[TO_COLORS] = {TakeoverDroidPos[0], TakeoverDroidPos[1]},
                      START_CIRCUIT[TO_COLORS] = {TakeoverCircuitPos[0], TakeoverCircuitPos[1]},
                      START_CAPSULE[TO_COLORS] = {TakeoverCapsulePos[0], TakeoverCapsulePos[1]},
                      START_STOCK[TO_COLORS] = {TakeoverStockPos[0], TakeoverStockPos[1]},
                      START_FRAME[TO_COLORS] = {TakeoverFramePos[0], TakeoverFramePos[1]},
                      START_LEADER_FRAME = TakeoverLeaderFramePos, START_LEADER = TakeoverLeaderPos,
                      START_COLUMN = TakeoverColumnPos;

// The casts narrow to SDL's 16-bit fields. The sheet's extent of 724 x 252 fits them easily, but
// they would wrap silently for coordinates beyond 32767.
static SDL_Rect Piece(int x, int y, int w, int h) {
  SDL_Rect r;
  r.x = (Sint16)x;
  r.y = (Sint16)y;
  r.w = (Uint16)w;
  r.h = (Uint16)h;
  return r;
}

// The rows of the sheet: colours and capsules, the element rows, the frames, then the column and the leader.
enum {
  ELEMENTS_Y = COLOUR_H + GAP,
  // With ten element rows of 16 pixels and their gaps this is 16 + 18 * 10 = 196, which puts
  // COLUMN_Y at 214.
  FRAMES_Y = ELEMENTS_Y + (ELEMENT_H + GAP) * TO_ELEMENT_ROWS,
  COLUMN_Y = FRAMES_Y + FRAME_H + GAP,
  // The gap after the last element is taken off again: 66 * 11 - 2 = 724.
  SHEET_W = (ELEMENT_W + GAP) * TO_ELEMENT_CODES - GAP,
  // The leader shares its top with the column but is taller, so it sets the bottom edge: 214 + 38
  // = 252.
  SHEET_H = COLUMN_Y + LEADER_H
};
// The element rows are the widest and the leader reaches lowest.
static_assert(3 * (COLOUR_W + GAP) + 3 * (CAPSULE_W + GAP) - GAP <= SHEET_W &&
                  (FRAME_W + GAP) * TO_FRAME_PIECES <= SHEET_W && COLUMN_W + GAP + LEADER_W <= SHEET_W &&
                  COLUMN_H <= LEADER_H,
              "the sheet's extent");

// Writes unscaled rectangles whatever scale the previous ones had, so a load at another resolution
// needs ScaleTakeoverSheet after it.
static void CutPieces(void) {
  for (int k = 0; k < 3; k++) {
    ColourTiles[k] = Piece((COLOUR_W + GAP) * k, 0, COLOUR_W, COLOUR_H);
    // The capsules continue the colours' row: three colours take 3 * 34 = 102 pixels, so the
    // capsules start at x = 102, 118 and 134.
    CapsuleTiles[k] = Piece(3 * (COLOUR_W + GAP) + (CAPSULE_W + GAP) * k, 0, CAPSULE_W, CAPSULE_H);
  }
  for (int a = 0; a < TO_ELEMENT_ROWS; a++) {
    for (int e = 0; e < TO_ELEMENT_CODES; e++) {
      // Row 7, code 3 lies at x = 66 * 3 = 198 and y = 16 + 18 * 7 = 142.
      ElementTiles[a][e] = Piece((ELEMENT_W + GAP) * e, ELEMENTS_Y + (ELEMENT_H + GAP) * a, ELEMENT_W, ELEMENT_H);
    }
  }
  for (int k = 0; k < TO_FRAME_PIECES; k++) FrameTiles[k] = Piece((FRAME_W + GAP) * k, FRAMES_Y, FRAME_W, FRAME_H);
  ColumnTile = Piece(0, COLUMN_Y, COLUMN_W, COLUMN_H);
  LeaderTile = Piece(COLUMN_W + GAP, COLUMN_Y, LEADER_W, LEADER_H);
}

void TakeoverSheetNeeds(int *w, int *h) {
  *w = SHEET_W;
  *h = SHEET_H;
}

// Ownership of sheet passes to this function, so the caller must neither free nor use it
// afterwards. It must not be the current TakeoverElementsPicture, which is freed first.
void LoadTakeoverPictures(SDL_Surface *sheet) {
  if (TakeoverElementsPicture != nullptr) SDL_FreeSurface(TakeoverElementsPicture);
  TakeoverElementsPicture = ToScreenFormat(sheet, 1);
  if (TakeoverElementsPicture == nullptr) {
    // no display yet to convert for: keep the loaded copy, which blits all the same
    TakeoverElementsPicture = sheet;
  } else {
    // The converted picture has replaced the decoded one, which nothing here needs any more.
    SDL_FreeSurface(sheet);
  }
  CutPieces();
}

// Works on the current values, so it belongs once after each load: two calls with 2 and no load
// between them would give pieces four times their size.
void ScaleTakeoverSheet(float factor) {
  if (factor == 1.0f) return;
  ScalePicture(&TakeoverElementsPicture, factor);
  for (SDL_Rect &r : ColourTiles) ScaleRect(&r, factor);
  for (SDL_Rect &r : CapsuleTiles) ScaleRect(&r, factor);
  for (auto &row : ElementTiles) {
    for (SDL_Rect &r : row) ScaleRect(&r, factor);
  }
  for (SDL_Rect &r : FrameTiles) ScaleRect(&r, factor);
  ScaleRect(&ColumnTile, factor);
  ScaleRect(&LeaderTile, factor);
}

// The scaling compounds here as well, and a new load does not undo it. With factor 2 the middle
// column goes from (272, 54), step 16, to (544, 108), step 32.
void ScaleTakeoverLayout(float factor) {
  for (int s = 0; s < TO_COLORS; s++) {
    ScaleRect(&TakeoverDroidPos[s], factor);
    ScaleRect(&TakeoverCircuitPos[s], factor);
    ScaleRect(&TakeoverCapsulePos[s], factor);
    ScaleRect(&TakeoverStockPos[s], factor);
    ScaleRect(&TakeoverFramePos[s], factor);
  }
  ScaleRect(&TakeoverLeaderFramePos, factor);
  ScaleRect(&TakeoverLeaderPos, factor);
  ScaleRect(&TakeoverColumnPos, factor);
}

// Brings back the 640 x 480 values, from which ScaleTakeoverLayout can start again. The sheet and
// its piece rectangles keep their scale.
void ResetTakeoverLayout(void) {
  for (int s = 0; s < TO_COLORS; s++) {
    TakeoverDroidPos[s] = START_DROID[s];
    TakeoverCircuitPos[s] = START_CIRCUIT[s];
    TakeoverCapsulePos[s] = START_CAPSULE[s];
    TakeoverStockPos[s] = START_STOCK[s];
    TakeoverFramePos[s] = START_FRAME[s];
  }
  TakeoverLeaderFramePos = START_LEADER_FRAME;
  TakeoverLeaderPos = START_LEADER;
  TakeoverColumnPos = START_COLUMN;
}
