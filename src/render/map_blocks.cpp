// SPDX-License-Identifier: GPL-2.0-or-later
// The tile pictures of each deck colour, cut from the theme's sheet when a deck of that colour is first drawn.
#include "render/map_blocks.h"

#include <SDL_image.h>

#include <cstdio>

#include "core/debug_log.h"
#include "core/layout.h"
#include "data/marked_text.h"
#include "render/picture_scaling.h"
#include "render/picture_set.h"

static char sheet_path[FIND_FILE_PATH_SIZE];
static float sheet_factor = 1.0f;
static unsigned pending_colors = 0;  // a bit for each colour not cut yet

// The tiles of one colour freed, the drawn ones with their sources.
static void FreeColor(int color) {
  for (int tile = 0; tile < TILE_CODE_COUNT; tile++) {
    if (MapBlockPictures[color][tile] != MapBlockSources[color][tile]) FreePicture(&MapBlockPictures[color][tile]);
    MapBlockPictures[color][tile] = nullptr;
    FreePicture(&MapBlockSources[color][tile]);
  }
}

void PlanMapBlocks(const char *path, float factor) {
  snprintf(sheet_path, sizeof sheet_path, "%s", path);
  sheet_factor = factor;
  pending_colors = (1u << LEVEL_COLORS) - 1;
  for (int color = 0; color < LEVEL_COLORS; color++) FreeColor(color);
}

void ForgetMapBlockSheet(void) {
  pending_colors = 0;
  sheet_path[0] = '\0';
}

// The tiles of one colour cut from the held sheet, scaled, and zoomed as the others are.
static void CutColor(int color) {
  for (int tile = 0; tile < TILE_CODE_COUNT; tile++) {
    SDL_Surface *&source = MapBlockSources[color][tile];
    FreePicture(&source);
    source = CutBlock(nullptr, color, tile, &SourceBlockRect, 0);
    if (sheet_factor != 1.0f) RescaleForScreen(&source, sheet_factor, 1);
    MapBlockPictures[color][tile] = source;
  }
  ZoomMapBlockColor(color);
}

void MapBlocksReady(int color) {
  if (color < 0 || color >= LEVEL_COLORS || !(pending_colors & 1u << color)) return;
  // No frame clock hold here: a deck is first drawn after the start of the
  // mission, a lift ride, the console or the cheat menu, which hold it.
  SDL_Surface *decoded = IMG_Load(sheet_path);
  if (decoded == nullptr) {
    pending_colors &= ~(1u << color);
    DebugLog(0, "ERROR: Couldn't load image %s: %s\n", sheet_path, IMG_GetError());
    return;
  }
  // The first deck's colour alone at start; at the next colour the rest, so
  // the sheet is decoded twice at most and never kept.
  unsigned cut = pending_colors == (1u << LEVEL_COLORS) - 1 ? 1u << color : pending_colors;
  HoldCutSheet(decoded, sheet_path);
  for (int c = 0; c < LEVEL_COLORS; c++)
    if (cut & 1u << c) CutColor(c);
  ReleaseCutSheet();
  pending_colors &= ~cut;
}
