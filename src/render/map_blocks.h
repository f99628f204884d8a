// SPDX-License-Identifier: GPL-2.0-or-later
// The tile pictures of each deck colour, cut from the theme's sheet when a deck of that colour is first drawn.
#ifndef CORVANE_RENDER_MAP_BLOCKS_H
#define CORVANE_RENDER_MAP_BLOCKS_H

// At the first load the tile sheet is only checked by the size its PNG header
// gives; the blocks of the first colour drawn are cut (scaled by factor and
// zoomed as the deck overview asks) when first needed, those of every other
// colour when the second is. Frees the tiles of an earlier load; a sheet cut
// whole at once calls ForgetMapBlockSheet instead.
void PlanMapBlocks(const char *sheet_path, float factor);
void ForgetMapBlockSheet(void);

// The one place that makes MapBlockPictures[color] and MapBlockSources[color]
// ready: every drawer of tiles calls it first. A colour outside the range,
// or a sheet that does not decode (logged once), leaves the tiles empty.
void MapBlocksReady(int color);

#endif
