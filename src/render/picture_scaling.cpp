// SPDX-License-Identifier: GPL-2.0-or-later
// The rescale of the layout and of every loaded picture, and the zoom of the tiles for the deck map.
#include "render/picture_scaling.h"

#include "data/ruleset.h"
#include "core/layout.h"
#include "render/picture_set.h"
#include "render/rescale.h"
#include "render/takeover_sheet.h"
#include "render/text.h"
#include "render/video.h"

// Scales the layout and the loaded pictures by one factor, and gives the drawn tiles a second zoom
// of their own. RescaleAllPictures does the first after loading and clears first_rescale at its
// end, so later calls leave the layout and the pictures loaded once alone. A drawn tile and its
// source can be one and the same surface, so both paths compare the two pointers before freeing.
// ZoomMapBlocks remembers the unzoomed block size and the last factor, from which
// ZoomMapBlockColor treats tiles cut later.
static int first_rescale = 1;
static int zoom_base_taken = 0;
static SDL_Rect zoom_base_rect;
static float zoom_factor = 1.0f;

// Resets the state only: pictures and layout rectangles keep the size they have. zoom_base_rect
// needs no reset, as the next ZoomMapBlocks takes it anew.
void ResetPictureScaling(void) {
  first_rescale = 1;
  zoom_base_taken = 0;
  zoom_factor = 1.0f;
}

// Each call multiplies what the last one left, so 2.0 twice gives four times the size;
// RescaleAllPictures guards its call with first_rescale.
void ScaleLayoutRects(float factor) {
  SDL_Rect *const rects[] = {&BlockRect,
                             &UserRect,
                             &UserRectClassic,
                             &UserRectFull,
                             &BannerRect,
                             &PortraitRect,
                             &ConsoleDroidRect,
                             &MenuRect,
                             &OptionsMenuRect,
                             &ConsoleHeaderRect,
                             &ConsoleMenuRect,
                             &ConsoleTextRect,
                             &ConsoleMenuItemRects[0],
                             &ConsoleMenuItemRects[1],
                             &ConsoleMenuItemRects[2],
                             &ConsoleMenuItemRects[3],
                             &LeftInfoPos,
                             &RightInfoPos};
  for (SDL_Rect *rect : rects) ScaleRect(rect, factor);
  ScaleTakeoverLayout(factor);
}

void RescaleForScreen(SDL_Surface **picture, float factor, int blend) {
  if (*picture == nullptr) return;
  int alpha = (*picture)->format->Amask != 0;
  ScalePicture(picture, factor);
  SDL_Surface *converted = ToScreenFormat(*picture, alpha);
  // If the conversion fails, the scaled picture stays in place, in the format it has.
  if (converted != nullptr) {
    SDL_FreeSurface(*picture);
    *picture = converted;
  }
  // With blend 0 a later blit copies the alpha values along with the colours instead of mixing the
  // picture into what lies below.
  if (alpha) SDL_SetAlpha(*picture, blend ? SDL_SRCALPHA | SDL_RLEACCEL : 0, SDL_ALPHA_OPAQUE);
}

static void ProgressDot(void) { PrintAtCursor(Screen, -1, -1, "."); }

void RescaleAllPictures(float factor) {
  // first_rescale stays set here, so a later call with another factor still scales the layout.
  if (factor == 1.0f) return;
  // The theme reader has just read the digit positions again.
  ScaleRect(&FirstDigitRect, factor);
  ScaleRect(&SecondDigitRect, factor);
  ScaleRect(&ThirdDigitRect, factor);
  // Must come before the progress text and ComposeBlock, which use UserRect and BlockRect at their
  // scaled size.
  if (first_rescale) ScaleLayoutRects(factor);

  PrintAtCursor(Screen, UserRect.x + 50, -1, "Rescaling graphics ...");
  for (int color = 0; color < LEVEL_COLORS; color++)
    for (int tile = 0; tile < TILE_CODE_COUNT; tile++) {
      // Until the deck overview zooms them, the drawn tiles are the loaded ones.
      if (MapBlockPictures[color][tile] != MapBlockSources[color][tile]) FreePicture(&MapBlockPictures[color][tile]);
      // This can free the old source surface, so the drawn pointer that shared it is renewed right
      // after.
      RescaleForScreen(&MapBlockSources[color][tile], factor, 1);
      MapBlockPictures[color][tile] = MapBlockSources[color][tile];
    }
  ProgressDot();
  for (int phase = 0; phase < DROID_PHASES; phase++) {
    RescaleForScreen(&InfluencerPictures[phase], factor, 0);
    RescaleForScreen(&EnemyPictures[phase], factor, 0);
  }
  ProgressDot();
  for (int type = 0; type < BulletTypeCount; type++)
    for (int k = 0; k < RULESET_MAX_PHASES; k++) RescaleForScreen(&Bulletmap[type].pictures[k], factor, 1);
  ProgressDot();
  for (int type = 0; type < RULESET_BLAST_TYPES; type++)
    for (int k = 0; k < RULESET_MAX_PHASES; k++) RescaleForScreen(&Blastmap[type].pictures[k], factor, 1);
  ProgressDot();
  // From here on digits are copied onto the droid picture, not blended.
  for (int digit = 0; digit < DIGIT_PICTURES; digit++) {
    RescaleForScreen(&InfluencerDigitPictures[digit], factor, 0);
    RescaleForScreen(&EnemyDigitPictures[digit], factor, 0);
  }
  ProgressDot();
  ScaleTakeoverSheet(factor);
  ProgressDot();
  ScalePicture(&ShipOnPicture, factor);
  ScalePicture(&ShipOffPicture, factor);

  if (first_rescale) {
    // Made anew from the scaled BlockRect, not stretched.
    FreePicture(&ComposeBlock);
    ComposeBlock = MakeAlphaBlock(BlockRect.w, BlockRect.h);
    RescaleForScreen(&TakeoverBgPicture, factor, 1);
    RescaleForScreen(&ConsoleFgPicture, factor, 1);
    RescaleForScreen(&ConsoleBg1Picture, factor, 1);
    RescaleForScreen(&ConsoleBg2Picture, factor, 1);
    ScalePicture(&ArrowUpPicture, factor);
    ScalePicture(&ArrowDownPicture, factor);
    ScalePicture(&ArrowRightPicture, factor);
    ScalePicture(&ArrowLeftPicture, factor);
    RescaleForScreen(&BannerPicture, factor, 1);
    RescaleForScreen(&FinalDroidPicture, factor, 1);
    for (SDL_Surface *&decal : DecalPictures) RescaleForScreen(&decal, factor, 1);
  }
  PrintAtCursor(Screen, -1, -1, " ok\n");
  first_rescale = 0;
}

// The drawn tiles of one colour as opaque copies of its sources zoomed by factor.
static void ZoomColor(int color, float factor) {
  for (int tile = 0; tile < TILE_CODE_COUNT; tile++) {
    SDL_Surface *&drawn = MapBlockPictures[color][tile];
    if (drawn != MapBlockSources[color][tile]) FreePicture(&drawn);
    drawn = nullptr;
    if (MapBlockSources[color][tile] == nullptr) continue;
    // Zooming starts from the source every time, so repeated zooms do not add up their losses.
    SDL_Surface *zoomed = ZoomedPicture(MapBlockSources[color][tile], factor);
    // Blitted many times per frame: opaque, in the screen's format.
    drawn = ToScreenFormat(zoomed, 0);
    if (zoomed != nullptr) SDL_FreeSurface(zoomed);
  }
}

void ZoomMapBlocks(float factor) {
  if (!zoom_base_taken) {
    // Taken once, so that factors do not pile up: a block 64 wide zoomed by 0.5 and then by 0.25
    // becomes 32 and then 16, not 8.
    zoom_base_rect = BlockRect;
    zoom_base_taken = 1;
  }
  zoom_factor = factor;
  for (int color = 0; color < LEVEL_COLORS; color++) ZoomColor(color, factor);
  BlockRect = zoom_base_rect;
  ScaleRect(&BlockRect, factor);
}

// Before the first ZoomMapBlocks this does nothing, and the drawn tiles remain their sources.
void ZoomMapBlockColor(int color) {
  if (zoom_base_taken && color >= 0 && color < LEVEL_COLORS) ZoomColor(color, zoom_factor);
}
