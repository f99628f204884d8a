// SPDX-License-Identifier: GPL-2.0-or-later
// The takeover board's picture sheet "to_elem.png", the pieces cut out of it
// and the board's layout positions, all in the 640 x 480 layout until the
// rescale multiplies them by the scale factor.
#ifndef CORVANE_RENDER_TAKEOVER_SHEET_H
#define CORVANE_RENDER_TAKEOVER_SHEET_H

#include <SDL.h>

enum {
  TO_COLORS = 2,                    // the two sides of the board
  TO_ELEMENT_CODES = 11,            // WIRE .. BLANK
  TO_PHASES = 5,                    // activation 0 (dead) and the live phases 1 to 4
  TO_ELEMENT_ROWS = 2 * TO_PHASES,  // left-side pictures, then the mirrored right-side ones
  TO_FRAME_PIECES = 6,
  TO_ROWS = 12  // rows of the circuit; the frames hold one piece per row
};

extern SDL_Surface *TakeoverElementsPicture;

// Source rectangles in the sheet.
extern SDL_Rect ColourTiles[3];                                   // colour 0, colour 1, tie
extern SDL_Rect CapsuleTiles[3];                                  // by colour; the third piece is spare
extern SDL_Rect ElementTiles[TO_ELEMENT_ROWS][TO_ELEMENT_CODES];  // [activation (+5 mirrored)][element code]
extern SDL_Rect FrameTiles[TO_FRAME_PIECES];  // left capsule frame top, middle, bottom; the right one's
extern SDL_Rect ColumnTile;
extern SDL_Rect LeaderTile;

// Board positions, relative to the top-left corner of UserRectClassic. Where a
// position repeats, w and h hold its steps so that they scale along with it.
extern SDL_Rect TakeoverDroidPos[TO_COLORS];  // the droid pictures
extern SDL_Rect
    TakeoverCircuitPos[TO_COLORS];  // colour 0: column 0; colour 1: its column 2 (mirrored); w column, h row step
extern SDL_Rect TakeoverCapsulePos[TO_COLORS];  // waiting capsule at row 0; h the row step
extern SDL_Rect TakeoverStockPos[TO_COLORS];    // first capsule of the stock; h the step
extern SDL_Rect TakeoverFramePos[TO_COLORS];    // the capsule column frames; h the piece step
extern SDL_Rect TakeoverLeaderFramePos;         // h: distance from it to the middle column's frame
extern SDL_Rect TakeoverLeaderPos;              // the leading colour, shown twice; h the distance between them
extern SDL_Rect TakeoverColumnPos;              // row 0 of the middle column; h the row step

// The smallest sheet that holds every piece, unscaled.
void TakeoverSheetNeeds(int *w, int *h);

// Takes over sheet, the decoded "to_elem.png" of the theme (at least the size
// TakeoverSheetNeeds gives), in place of the previous one, and cuts the pieces
// at their unscaled rectangles. The layout positions are not touched: only
// the first rescale scales them.
void LoadTakeoverPictures(SDL_Surface *sheet);

// Zooms the sheet and its piece rectangles together (nothing at exactly 1.0), so
// the pieces match the sheet after every load, a theme change included.
void ScaleTakeoverSheet(float factor);
// Multiplies the board positions and their steps by factor (see ScaleRect); once,
// with the other layout rectangles.
void ScaleTakeoverLayout(float factor);
// Test seam: the board positions as at program start.
void ResetTakeoverLayout(void);

#endif
