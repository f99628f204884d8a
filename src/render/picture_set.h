// SPDX-License-Identifier: GPL-2.0-or-later
// The loaded pictures of the game and the primitives that make them: cutting
// blocks out of a sheet, converting to the screen's format, packed pictures
// kept in memory, and the built-in mouse cursors.
#ifndef CORVANE_RENDER_PICTURE_SET_H
#define CORVANE_RENDER_PICTURE_SET_H

#include <SDL.h>

#include "world/ship.h"

enum {
  DROID_PHASES = 8,
  DIGIT_PICTURES = 10,
  PORTRAIT_COUNT = 24,
  DECAL_PICTURES = 2,
  CUT_SHEET_ONLY = 4  // CutBlock flag: load and hold the sheet, return nothing
};

// The tile pictures of every deck colour, indexed by colour and tile code.
extern SDL_Surface *MapBlockSources[LEVEL_COLORS][TILE_CODE_COUNT];
extern SDL_Surface *MapBlockPictures[LEVEL_COLORS][TILE_CODE_COUNT];
extern SDL_Surface *InfluencerPictures[DROID_PHASES];
extern SDL_Surface *EnemyPictures[DROID_PHASES];
extern SDL_Surface *InfluencerDigitPictures[DIGIT_PICTURES];
extern SDL_Surface *EnemyDigitPictures[DIGIT_PICTURES];
extern SDL_Surface *ShipOnPicture;
extern SDL_Surface *ShipOffPicture;
extern SDL_Surface *ComposeBlock;
extern SDL_Surface *TakeoverBgPicture;
extern SDL_Surface *ConsoleFgPicture;
extern SDL_Surface *ConsoleBg1Picture;
extern SDL_Surface *ConsoleBg2Picture;
extern SDL_Surface *ArrowUpPicture;
extern SDL_Surface *ArrowDownPicture;
extern SDL_Surface *ArrowRightPicture;
extern SDL_Surface *ArrowLeftPicture;
extern SDL_Surface *BannerPicture;
extern SDL_RWops *PackedPortraits[PORTRAIT_COUNT];
extern SDL_Surface *FinalDroidPicture;
extern SDL_Surface *DecalPictures[DECAL_PICTURES];
extern SDL_Cursor *ArrowCursor;
extern SDL_Cursor *CrosshairCursor;

// The two built-in cursor images: a header line, three colour lines, 32 rows
// of 32 characters and the hot spot.
extern const char *const ArrowCursorImage[];
extern const char *const CrosshairCursorImage[];

// A new surface in the format of Screen: with alpha (32 bits, the screen's
// colour order) or opaque; nothing when there is no screen or memory.
SDL_Surface *ToScreenFormat(SDL_Surface *picture, int with_alpha);
// A new empty surface of w x h in the screen's format with alpha, blending on.
SDL_Surface *MakeAlphaBlock(int w, int h);
// Blends picture onto a surface with alpha at (x, y), keeping the alpha of
// onto as it was, so the picture colours what is there without changing its
// shape. SDL 1.2 blends so by itself; its compatibility layer over SDL2 now
// and then leaves other alpha values there, so they are put back here.
void BlendKeepingAlpha(SDL_Surface *picture, SDL_Surface *onto, int x, int y);
// Frees *picture and clears the reference.
void FreePicture(SDL_Surface **picture);

// Cuts block (row, column) out of a sheet of equal blocks with 2-pixel gaps.
// file absent: the sheet of the last call with a file; block absent: the whole
// sheet; flags CUT_SHEET_ONLY: only load the sheet. A block that does not lie
// wholly inside the sheet, or a sheet that does not load, gives nothing.
SDL_Surface *CutBlock(const char *file, int row, int column, const SDL_Rect *block, int flags);
// Takes the decoded picture over as the sheet of the following CutBlock
// calls (name is its file, for refusals); ReleaseCutSheet frees it.
void HoldCutSheet(SDL_Surface *decoded, const char *name);
// Frees the sheet that CutBlock holds.
void ReleaseCutSheet(void);
// Whether a sheet of sheet_w x sheet_h holds a grid of rows x columns blocks of block's size with
// 2-pixel gaps; *need_w x *need_h is the size that takes.
int SheetHoldsGrid(int sheet_w, int sheet_h, int rows, int columns, const SDL_Rect *block, int *need_w, int *need_h);
// Frees every picture, stream and cursor above with the sheet CutBlock holds,
// and clears each global. Call it while video is open: SDL frees the cursor in
// use itself when video closes.
void ReleasePictureSet(void);

// The whole picture of a file in the screen's format, with its alpha when it
// has any (blended, run-length encoded); nothing, with the reason logged,
// when it does not load.
SDL_Surface *LoadWholePicture(const char *path);

// Whether the file can be opened for reading.
int FileReadable(const char *path);

// The portraits are read from their files when first shown: start-up names
// the file of each type (ending the program when it cannot be read), and
// PortraitStream gives PackedPortraits[type], read from that file the first
// time; nothing for a type without a file.
void PlanPortrait(int type, const char *path);
SDL_RWops *PortraitStream(int type);

// An in-memory stream over the whole file; ends the program when it cannot be read.
SDL_RWops *load_raw_pic(const char *file);
// Frees a stream of load_raw_pic with its buffer.
void FreeRawPic(SDL_RWops *stream);

// The cursor of a built-in image; nothing when the image has fewer than 32 rows.
SDL_Cursor *MakeCursor(const char *const image[]);

#endif
