// SPDX-License-Identifier: GPL-2.0-or-later
// The loaded pictures and their primitives: cut blocks, the screen's format, packed pictures, cursors.
#include "render/picture_set.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/shutdown.h"
#include "data/marked_text.h"
#include "render/pixel_convert.h"
#include "render/video.h"

// Holds the loaded pictures and cursors, and cuts, converts and frees them. One decoded sheet is
// held at a time: CutBlock with a file name or HoldCutSheet sets it, CutBlock without a name cuts
// from it, and ReleaseCutSheet or the next sheet frees it. Blocks and whole pictures are converted
// to suit Screen, which must exist by then. Portraits take another path: PlanPortrait notes the
// file, and PortraitStream reads it, still encoded, when first asked. ReleasePictureSet empties
// all of these globals.
SDL_Surface *MapBlockSources[LEVEL_COLORS][TILE_CODE_COUNT];
// An entry is either the very surface in MapBlockSources or a zoomed copy; free it only when the
// two pointers differ.
SDL_Surface *MapBlockPictures[LEVEL_COLORS][TILE_CODE_COUNT];
SDL_Surface *InfluencerPictures[DROID_PHASES];
SDL_Surface *EnemyPictures[DROID_PHASES];
SDL_Surface *InfluencerDigitPictures[DIGIT_PICTURES];
SDL_Surface *EnemyDigitPictures[DIGIT_PICTURES];
SDL_Surface *ShipOnPicture;
SDL_Surface *ShipOffPicture;
SDL_Surface *ComposeBlock;
SDL_Surface *TakeoverBgPicture;
SDL_Surface *ConsoleFgPicture;
SDL_Surface *ConsoleBg1Picture;
SDL_Surface *ConsoleBg2Picture;
SDL_Surface *ArrowUpPicture;
SDL_Surface *ArrowDownPicture;
SDL_Surface *ArrowRightPicture;
SDL_Surface *ArrowLeftPicture;
SDL_Surface *BannerPicture;
// Each stream reads from a malloc buffer that SDL does not free, so release it with FreeRawPic.
SDL_RWops *PackedPortraits[PORTRAIT_COUNT];
SDL_Surface *FinalDroidPicture;
SDL_Surface *DecalPictures[DECAL_PICTURES];
SDL_Cursor *ArrowCursor;
SDL_Cursor *CrosshairCursor;

// A cursor image has four header strings, so its rows are entries 4 to 35 and the hot spot is
// entry 36. SHEET_GAP is the number of pixels between neighbouring blocks of a sheet.
enum { CURSOR_SIZE = 32, CURSOR_FIRST_ROW = 4, SHEET_GAP = 2 };

// MakeCursor skips these strings and tests for X and the dot itself, so changing the colours here
// changes nothing on screen.
#define CURSOR_HEADER "    32    32        3            1", "X c #000000", ". c #ffffff", "  c None"
#define BLANK_ROW ""

const char *const ArrowCursorImage[] = {
    CURSOR_HEADER, "X",         "XX",        "X.X",        "X..X",        "X...X",     "X....X",
    "X.....X",     "X......X",  "X.......X", "X........X", "X.....XXXXX", "X..X..X",   "X.X X..X",
    "XX  X..X",    "X    X..X", "     X..X", "      X..X", "      X..X",  "       XX", BLANK_ROW,
    BLANK_ROW,     BLANK_ROW,   BLANK_ROW,   BLANK_ROW,    BLANK_ROW,     BLANK_ROW,   BLANK_ROW,
    BLANK_ROW,     BLANK_ROW,   BLANK_ROW,   BLANK_ROW,    BLANK_ROW,     "0,0",       nullptr};

#define BAR_END "               XXXX"
#define BAR_MID "               X..X"
#define ARM_END "   XXXXXXXXXXX      XXXXXXXXXX"
#define ARM_MID "   X.........X      X........X"

const char *const CrosshairCursorImage[] = {
    CURSOR_HEADER, BLANK_ROW, BLANK_ROW,                                               // 0, 1
    BAR_END,       BAR_MID,   BAR_MID,   BAR_MID, BAR_MID, BAR_MID, BAR_MID, BAR_MID,  // 2 to 9
    BAR_MID,       BAR_END,                                                            // 10, 11
    BLANK_ROW,                                                                         // 12
    ARM_END,       ARM_MID,   ARM_MID,   ARM_END,                                      // 13 to 16
    BLANK_ROW,                                                                         // 17
    BAR_END,       BAR_MID,   BAR_MID,   BAR_MID, BAR_MID, BAR_MID, BAR_MID, BAR_MID,  // 18 to 25
    BAR_MID,       BAR_MID,   BAR_MID,   BAR_END,                                      // 26 to 29
    BLANK_ROW,     BLANK_ROW,                                                          // 30, 31
    "0,0",         nullptr};

// An empty surface of w x h in the screen's format: with alpha as the display
// format with alpha is (32 bits, in the screen's colour order when that is a
// 32-bit blue-first order, else alpha-red-green-blue), or opaque as the screen.
static SDL_Surface *BlankInScreenFormat(int w, int h, int with_alpha) {
  if (Screen == nullptr) return nullptr;
  const SDL_PixelFormat *screen = Screen->format;
  if (with_alpha) {
    Uint32 r = 0x00ff0000, g = 0x0000ff00, b = 0x000000ff, a = 0xff000000;
    if (screen->BytesPerPixel > 2 && screen->Rmask == 0x000000ff && screen->Bmask == 0x00ff0000) {
      r = 0x000000ff;
      b = 0x00ff0000;
    }
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, r, g, b, a);
  }
  SDL_Surface *blank =
      SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, screen->BitsPerPixel, screen->Rmask, screen->Gmask, screen->Bmask, 0);
  // A new palette surface does not have the screen's colours, so they are copied; otherwise equal
  // pixel values would show differently.
  if (blank != nullptr && screen->palette != nullptr)
    SDL_SetColors(blank, screen->palette->colors, 0, screen->palette->ncolors);
  return blank;
}

// The result is a new surface owned by the caller, and the source stays the caller's to free. Null
// comes back without a picture, without Screen or when the conversion fails.
SDL_Surface *ToScreenFormat(SDL_Surface *picture, int with_alpha) {
  if (picture == nullptr || Screen == nullptr) return nullptr;
  // Decoded pictures (a byte a channel, no colour key) take the quick
  // conversion, with the flags SDL's conversion would give them.
  if (!(picture->flags & SDL_SRCCOLORKEY)) {
    SDL_Surface *quick = BlankInScreenFormat(picture->w, picture->h, with_alpha);
    if (quick != nullptr && ConvertBytePixels(picture, quick)) {
      if (!with_alpha)
        SDL_SetAlpha(quick, 0, SDL_ALPHA_OPAQUE);
      else if (picture->flags & SDL_SRCALPHA)
        SDL_SetAlpha(quick, picture->flags & (SDL_SRCALPHA | SDL_RLEACCELOK), picture->format->alpha);
      return quick;
    }
    // The quick conversion did not take this format: its blank is dropped and SDL converts below.
    if (quick != nullptr) SDL_FreeSurface(quick);
  }
  if (!with_alpha) {
    SDL_Surface *opaque = SDL_ConvertSurface(picture, Screen->format, SDL_SWSURFACE);
    // The conversion carries a source's blending over; an opaque picture is a plain copy.
    if (opaque != nullptr) SDL_SetAlpha(opaque, 0, SDL_ALPHA_OPAQUE);
    return opaque;
  }
  // One pixel is enough, as this surface only lends its pixel format to SDL_ConvertSurface; the
  // converted picture has a format of its own, so the shape can go.
  SDL_Surface *shape = BlankInScreenFormat(1, 1, 1);
  if (shape == nullptr) return nullptr;
  SDL_Surface *converted = SDL_ConvertSurface(picture, shape->format, SDL_SWSURFACE);
  SDL_FreeSurface(shape);
  return converted;
}

// SDL zeroes a new software surface, so the block starts fully transparent.
SDL_Surface *MakeAlphaBlock(int w, int h) {
  SDL_Surface *block = BlankInScreenFormat(w, h, 1);
  // Drawn into every frame: no run-length encoding, which would be redone each time.
  if (block != nullptr) SDL_SetAlpha(block, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
  return block;
}

// The alpha values of the area x0..x1, y0..y1 of a 32-bit surface, copied
// into kept (to_surface 0) or back from it.
static void CopyAlpha(SDL_Surface *surface, SDL_Rect area, Uint8 *kept, int to_surface) {
  const Uint32 mask = surface->format->Amask;
  const int shift = surface->format->Ashift;
  for (int row = 0; row < area.h; row++) {
    // Surface rows are pitch bytes apart and may be padded, while kept is packed with area.w bytes
    // to a row.
    Uint32 *pixel = (Uint32 *)((Uint8 *)surface->pixels + (area.y + row) * surface->pitch) + area.x;
    Uint8 *alpha = kept + row * area.w;
    for (int column = 0; column < area.w; column++) {
      // Writing back replaces the alpha bits only: with the mask 0xff000000, pixel 0x80112233 and
      // a kept 0xff give 0xff112233.
      if (to_surface)
        pixel[column] = (pixel[column] & ~mask) | (Uint32)alpha[column] << shift;
      else
        alpha[column] = (Uint8)((pixel[column] & mask) >> shift);
    }
  }
}

// Saves the alpha under the picture, blits, and puts it back, so the surface ends with new colours
// and its old alpha. Without an alpha channel, or when malloc or a lock fails, it is a plain blit.
void BlendKeepingAlpha(SDL_Surface *picture, SDL_Surface *onto, int x, int y) {
  SDL_Rect to = {(Sint16)x, (Sint16)y, 0, 0};
  // The part of the surface the blit can touch.
  int x0 = x > 0 ? x : 0, y0 = y > 0 ? y : 0;
  // A picture 32 wide at x = -10 on a surface 100 wide gives x0 = 0 and x1 = 22, so 22 columns are
  // saved.
  int x1 = x + picture->w < onto->w ? x + picture->w : onto->w;
  int y1 = y + picture->h < onto->h ? y + picture->h : onto->h;
  // A picture wholly off the surface gets size 0 here; the negative difference would wrap to a
  // huge unsigned width.
  SDL_Rect area = {(Sint16)x0, (Sint16)y0, (Uint16)(x1 > x0 ? x1 - x0 : 0), (Uint16)(y1 > y0 ? y1 - y0 : 0)};
  Uint8 *kept = nullptr;
  // CopyAlpha steps through the pixels as Uint32, so other pixel sizes must not reach it.
  if (onto->format->Amask != 0 && onto->format->BytesPerPixel == 4 && area.w > 0 && area.h > 0)
    kept = (Uint8 *)malloc((size_t)area.w * area.h);
  // Unlocked again before the blit, since SDL does not blit to a locked surface.
  if (kept != nullptr && SDL_LockSurface(onto) == 0) {
    CopyAlpha(onto, area, kept, 0);
    SDL_UnlockSurface(onto);
  }
  SDL_BlitSurface(picture, nullptr, onto, &to);
  if (kept != nullptr && SDL_LockSurface(onto) == 0) {
    CopyAlpha(onto, area, kept, 1);
    SDL_UnlockSurface(onto);
  }
  free(kept);
}

// Clears only the pointer it is given, so a second call does no harm, but another pointer to the
// same surface is left dangling.
void FreePicture(SDL_Surface **picture) {
  if (*picture != nullptr) SDL_FreeSurface(*picture);
  *picture = nullptr;
}

// The file of each portrait, read when it is first shown.
static char portrait_paths[PORTRAIT_COUNT][FIND_FILE_PATH_SIZE];

// The sheet that CutBlock holds, as decoded.
static SDL_Surface *cut_sheet = nullptr;
// Set by HoldDecoded: whether the held sheet has an alpha channel, and so whether blocks cut from
// it get one.
static int cut_sheet_alpha = 0;
static char cut_sheet_name[FIND_FILE_PATH_SIZE];  // for the refusal of a block outside it

void ReleaseCutSheet(void) { FreePicture(&cut_sheet); }

static void FreeCursor(SDL_Cursor **cursor) {
  // SDL puts its own cursor back when the one in use goes.
  if (*cursor != nullptr) SDL_FreeCursor(*cursor);
  *cursor = nullptr;
}

void ReleasePictureSet(void) {
  for (int color = 0; color < LEVEL_COLORS; color++)
    for (int tile = 0; tile < TILE_CODE_COUNT; tile++) {
      // A drawn tile is its source until the deck overview zooms it.
      if (MapBlockPictures[color][tile] != MapBlockSources[color][tile]) FreePicture(&MapBlockPictures[color][tile]);
      // Cleared in either case: a shared tile's surface is freed through its source on the next
      // line.
      MapBlockPictures[color][tile] = nullptr;
      FreePicture(&MapBlockSources[color][tile]);
    }
  for (int phase = 0; phase < DROID_PHASES; phase++) {
    FreePicture(&InfluencerPictures[phase]);
    FreePicture(&EnemyPictures[phase]);
  }
  for (int digit = 0; digit < DIGIT_PICTURES; digit++) {
    FreePicture(&InfluencerDigitPictures[digit]);
    FreePicture(&EnemyDigitPictures[digit]);
  }
  SDL_Surface **const singles[] = {&ShipOnPicture,    &ShipOffPicture,    &ComposeBlock,      &TakeoverBgPicture,
                                   &ConsoleFgPicture, &ConsoleBg1Picture, &ConsoleBg2Picture, &ArrowUpPicture,
                                   &ArrowDownPicture, &ArrowRightPicture, &ArrowLeftPicture,  &BannerPicture,
                                   &FinalDroidPicture};
  for (SDL_Surface **picture : singles) FreePicture(picture);
  for (int type = 0; type < PORTRAIT_COUNT; type++) {
    FreeRawPic(PackedPortraits[type]);
    PackedPortraits[type] = nullptr;
    // With the path left in place, PortraitStream would read the file again after the release.
    portrait_paths[type][0] = '\0';
  }
  for (SDL_Surface *&decal : DecalPictures) FreePicture(&decal);
  FreeCursor(&ArrowCursor);
  FreeCursor(&CrosshairCursor);
  ReleaseCutSheet();
}

// The decoded sheet as the one to cut from; without blending, a block
// converted out of it takes its alpha along.
static void HoldDecoded(SDL_Surface *decoded) {
  // Overwrites the pointer without freeing it, so both callers run ReleaseCutSheet first.
  cut_sheet = decoded;
  cut_sheet_alpha = decoded->format->Amask != 0;
  if (cut_sheet_alpha) SDL_SetAlpha(decoded, 0, SDL_ALPHA_OPAQUE);
}

static void NameCutSheet(const char *name) { snprintf(cut_sheet_name, sizeof cut_sheet_name, "%s", name); }

// Takes over the decoded surface, so the caller must not free it. With null no sheet is held, and
// CutBlock without a file then returns null.
void HoldCutSheet(SDL_Surface *decoded, const char *name) {
  ReleaseCutSheet();
  NameCutSheet(name);
  if (decoded != nullptr) HoldDecoded(decoded);
}

// The returned piece belongs to the caller. A file name replaces the held sheet, even when the
// load then fails, so later calls without a name return null instead of cutting from the old
// sheet.
SDL_Surface *CutBlock(const char *file, int row, int column, const SDL_Rect *block, int flags) {
  if (file != nullptr) {
    ReleaseCutSheet();
    NameCutSheet(file);
    SDL_Surface *loaded = IMG_Load(file);
    if (loaded == nullptr) {
      DebugLog(0, "ERROR: Couldn't load image %s: %s\n", file, IMG_GetError());
      return nullptr;
    }
    HoldDecoded(loaded);
  }
  if (cut_sheet == nullptr) return nullptr;
  // The sheet is now held for later calls; nothing is cut.
  if (flags & CUT_SHEET_ONLY) return nullptr;

  // Without a block the whole sheet is the block, and only row 0, column 0 then passes the bounds
  // check.
  int w = block != nullptr ? block->w : cut_sheet->w;
  int h = block != nullptr ? block->h : cut_sheet->h;
  // The gap counts once per block to the left: blocks 64 wide put column 3 at x = 3 * 66 = 198.
  long x = (long)column * (w + SHEET_GAP);
  long y = (long)row * (h + SHEET_GAP);
  // A sheet smaller than its grid has no such block: refused, never read past its edge.
  if (row < 0 || column < 0 || w <= 0 || h <= 0 || x + w > cut_sheet->w || y + h > cut_sheet->h) {
    DebugLog(0, "ERROR: %s: block of row %d, column %d (%d x %d) lies outside the picture sheet of %d x %d\n",
             cut_sheet_name, row, column, w, h, cut_sheet->w, cut_sheet->h);
    return nullptr;
  }

  SDL_Surface *piece = BlankInScreenFormat(w, h, cut_sheet_alpha);
  if (piece == nullptr) return nullptr;
  // Each block is converted straight out of the decoded sheet: the quick
  // loop where it takes the format, else SDL's blit, which converts too.
  if (!ConvertBytePixelsAt(cut_sheet, (int)x, (int)y, piece)) {
    SDL_Rect from = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
    SDL_BlitSurface(cut_sheet, &from, piece, nullptr);
  }
  // The sheet had blending off for the cut; the piece needs it on to be drawn. Run-length encoding
  // means its pixels may be touched only between lock and unlock.
  if (cut_sheet_alpha) SDL_SetAlpha(piece, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
  return piece;
}

// The last block needs no gap after it: three columns 64 wide need 3 * 66 - 2 = 196 pixels. The
// needed size is filled in whether the sheet is large enough or not.
int SheetHoldsGrid(int sheet_w, int sheet_h, int rows, int columns, const SDL_Rect *block, int *need_w, int *need_h) {
  *need_w = columns > 0 ? columns * (block->w + SHEET_GAP) - SHEET_GAP : 0;
  *need_h = rows > 0 ? rows * (block->h + SHEET_GAP) - SHEET_GAP : 0;
  return sheet_w >= *need_w && sheet_h >= *need_h;
}

// Gives the caller a new surface to free, or null once the reason is logged; the decoded original
// is freed on both paths.
SDL_Surface *LoadWholePicture(const char *path) {
  SDL_Surface *loaded = IMG_Load(path);
  if (loaded == nullptr) {
    DebugLog(0, "ERROR: Couldn't load image %s: %s\n", path, IMG_GetError());
    return nullptr;
  }
  int alpha = loaded->format->Amask != 0;
  if (alpha) SDL_SetAlpha(loaded, 0, SDL_ALPHA_OPAQUE);  // its alpha is copied, not blended
  SDL_Surface *picture = ToScreenFormat(loaded, alpha);
  SDL_FreeSurface(loaded);
  if (picture == nullptr) {
    DebugLog(0, "ERROR: Couldn't load image %s: %s\n", path, SDL_GetError());
    return nullptr;
  }
  // Blending was off only for the conversion and is switched on for drawing.
  if (alpha) SDL_SetAlpha(picture, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
  return picture;
}

// Opens the file rather than looking up its name, so one that exists but may not be read counts as
// unreadable. A null path gives 0.
int FileReadable(const char *path) {
  FILE *file = path != nullptr ? fopen(path, "rb") : nullptr;
  if (file != nullptr) fclose(file);
  return file != nullptr;
}

void PlanPortrait(int type, const char *path) {
  if (type < 0 || type >= PORTRAIT_COUNT) return;
  // A missing file is noticed now, at planning, not when the portrait is first shown.
  if (!FileReadable(path)) {
    DebugLog(0, "ERROR: could not open file %s. Giving up\n", path != nullptr ? path : "(none)");
    ShutdownProgram(-1);
  }
  // PortraitStream reads only into an empty slot, so an old stream left here would hide the new
  // path.
  FreeRawPic(PackedPortraits[type]);
  PackedPortraits[type] = nullptr;
  snprintf(portrait_paths[type], sizeof portrait_paths[type], "%s", path);
}

// The stream stays owned by PackedPortraits, so callers must not free it. Every call returns the
// same one, at the position its last reader left.
SDL_RWops *PortraitStream(int type) {
  if (type < 0 || type >= PORTRAIT_COUNT) return nullptr;
  if (PackedPortraits[type] == nullptr && portrait_paths[type][0] != '\0')
    PackedPortraits[type] = load_raw_pic(portrait_paths[type]);
  return PackedPortraits[type];
}

SDL_RWops *load_raw_pic(const char *file) {
  if (file == nullptr) {
    DebugLog(0, "ERROR: load_raw_pic() called with NULL argument!\n");
    ShutdownProgram(-1);
  }
  FILE *in = fopen(file, "rb");
  if (in == nullptr) {
    DebugLog(0, "ERROR: could not open file %s. Giving up\n", file);
    ShutdownProgram(-1);
  }
  long length = FileLength(in);
  char *buffer = (char *)MyMalloc(length);
  // A short read counts as a failure too, so no stream is made over a partly filled buffer.
  if (length < 0 || fread(buffer, 1, (size_t)length, in) != (size_t)length) {
    fclose(in);
    free(buffer);
    DebugLog(0, "ERROR reading file %s. Giving up...\n", file);
    ShutdownProgram(-1);
  }
  fclose(in);
  // SDL keeps just the pointer, so the buffer must live as long as the stream.
  return SDL_RWFromMem(buffer, (int)length);
}

void FreeRawPic(SDL_RWops *stream) {
  if (stream == nullptr) return;
  // Only for streams made by load_raw_pic, whose buffer came from malloc. The base is read before
  // SDL_FreeRW, which frees the structure holding it.
  free(stream->hidden.mem.base);
  SDL_FreeRW(stream);
}

// Turns the text rows into the two bit planes SDL expects, one bit per pixel: 32 * 32 / 8 = 128
// bytes each. The cursor is the caller's to free.
SDL_Cursor *MakeCursor(const char *const image[]) {
  Uint8 data[CURSOR_SIZE * CURSOR_SIZE / 8] = {0};
  Uint8 mask[CURSOR_SIZE * CURSOR_SIZE / 8] = {0};
  for (int row = 0; row < CURSOR_SIZE; row++) {
    const char *line = image[CURSOR_FIRST_ROW + row];
    // An image that ends before its 32 rows gives no cursor, and the hot spot entry is not read
    // past its end.
    if (line == nullptr) return nullptr;
    // Rows may stop short: their missing columns are transparent.
    for (int col = 0; col < CURSOR_SIZE && line[col] != '\0'; col++) {
      // Four bytes make a row, with the leftmost pixel in the highest bit: row 2, column 10 is
      // byte 2 * 4 + 1 = 9, bit 0x80 >> 2 = 0x20.
      int byte = row * (CURSOR_SIZE / 8) + col / 8;
      Uint8 bit = (Uint8)(0x80 >> (col % 8));
      // In SDL's scheme data and mask both set is black, mask alone is white, and neither is
      // transparent.
      if (line[col] == 'X') {
        data[byte] |= bit;
        mask[byte] |= bit;
      } else if (line[col] == '.') {
        mask[byte] |= bit;
      }
    }
  }
  int hot_x = 0, hot_y = 0;
  const char *hot = image[CURSOR_FIRST_ROW + CURSOR_SIZE];
  // Unless both numbers are read the hot spot is the top left corner, even if the first one was
  // already stored.
  if (hot == nullptr || sscanf(hot, "%d,%d", &hot_x, &hot_y) != 2) hot_x = hot_y = 0;
  return SDL_CreateCursor(data, mask, CURSOR_SIZE, CURSOR_SIZE, hot_x, hot_y);
}
