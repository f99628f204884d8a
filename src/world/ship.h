// SPDX-License-Identifier: GPL-2.0-or-later
// The deck model shared by all of the game (decks, waypoints, the ship and the
// current deck) and the reader of the ship file.
#ifndef CORVANE_WORLD_SHIP_H
#define CORVANE_WORLD_SHIP_H

#include <SDL.h>

#include <cstdint>

// Tile codes: the meaning of a map cell is fixed by its code alone.
enum {
  TILE_FLOOR = 0,
  TILE_CORNER_UP_RIGHT = 1,
  TILE_T_UP = 2,
  TILE_CORNER_UP_LEFT = 3,
  TILE_T_RIGHT = 4,
  TILE_CROSS = 5,
  TILE_T_LEFT = 6,
  TILE_CORNER_DOWN_RIGHT = 7,
  TILE_T_DOWN = 8,
  TILE_CORNER_DOWN_LEFT = 9,
  TILE_WALL_H = 10,
  TILE_WALL_V = 11,
  TILE_BLOCK1 = 13,
  TILE_BLOCK2 = 14,
  TILE_BLOCK3 = 15,
  TILE_BLOCK4 = 16,
  TILE_BLOCK5 = 17,
  TILE_DOOR_H = 18,  // closed; 19 to 21 opening, 22 open
  TILE_DOOR_H_OPEN = 22,
  TILE_CONSOLE_LEFT = 23,
  TILE_CONSOLE_RIGHT = 24,
  TILE_CONSOLE_UP = 25,
  TILE_CONSOLE_DOWN = 26,
  TILE_DOOR_V = 27,  // closed; 28 to 30 opening, 31 open
  TILE_DOOR_V_OPEN = 31,
  TILE_LIFT = 32,
  TILE_VOID = 33,     // also every position outside the grid
  TILE_REFRESH = 34,  // four phases, 34 to 37
  TILE_ALERT = 38,    // shows 38 + AlertLevel
  TILE_FINE_GRID = 43,
  TILE_CODE_COUNT = 51  // valid codes are 0 to 50
};

enum {
  SHIP_MAX_LEVELS = 29,
  SHIP_AREA_NAME_SIZE = 100,
  SHIP_MAX_LIFTS = 50,
  SHIP_MAX_LIFT_ROWS = 15,
  SHIP_MAX_DECK_RECTS = 20,
  LEVEL_MAX_ROWS = 50,
  // Tile lists hold signed 8-bit coordinates, so no deck is wider.
  LEVEL_MAX_COLUMNS = 127,
  LEVEL_COLORS = 7,  // colour 6 is the dark colour of a cleared deck
  MAX_DOORS_ON_LEVEL = 60,
  MAX_REFRESHES_ON_LEVEL = 40,
  MAX_ALERTS_ON_LEVEL = 40,
  MAX_WAYPOINTS_ON_LEVEL = 100,
  MAX_WP_CONNECTIONS = 12
};

// A listed special tile; unused entries hold (-1, -1).
struct TileSpot {
  int8_t x;
  int8_t y;
};

struct Waypoint {
  uint8_t x;  // column
  uint8_t y;  // row
  int32_t connection_count;
  int32_t connections[MAX_WP_CONNECTIONS];  // one-way, to waypoints of the same deck
};

struct Level {
  int32_t empty;  // 1 once the deck has been cleared
  float light_timer;
  int32_t number;
  char *name;
  char *music;  // file in "sound/" or "BYCOLOR"
  char *enter_comment;
  int32_t xlen;
  int32_t ylen;
  int32_t color;
  uint8_t *map[LEVEL_MAX_ROWS];  // row j holds xlen codes
  TileSpot refresh_tiles[MAX_REFRESHES_ON_LEVEL];
  TileSpot door_tiles[MAX_DOORS_ON_LEVEL];
  TileSpot alert_tiles[MAX_ALERTS_ON_LEVEL];
  int32_t waypoint_count;
  Waypoint waypoints[MAX_WAYPOINTS_ON_LEVEL];
};

// One lift stop, by its label in Ship::lifts.
struct Lift {
  int32_t deck;  // deck number
  int32_t x;     // 99 marks a stop out of order
  int32_t y;
  int32_t up;    // label of the stop one deck up, or -1
  int32_t down;  // label of the stop one deck down, or -1
  int32_t lift_row;
};

struct Ship {
  int32_t level_count;
  int32_t lift_count;  // label of the last stop read; stops are 0 to lift_count
  int32_t lift_row_count;
  char area_name[SHIP_AREA_NAME_SIZE];
  Level *levels[SHIP_MAX_LEVELS];  // in file order
  Lift lifts[SHIP_MAX_LIFTS];
  SDL_Rect lift_row_rects[SHIP_MAX_LIFT_ROWS];
  SDL_Rect deck_rects[SHIP_MAX_LEVELS][SHIP_MAX_DECK_RECTS];  // by deck number
  int32_t deck_rect_counts[SHIP_MAX_LEVELS];
};

extern Ship curShip;
// The deck the Influencer is on.
extern Level *CurLevel;

// Reads the ship file from "map/": 0, or -1 when a deck block is malformed.
int LoadShip(const char *filename);
// The same on a path that has already been looked up.
int ReadShipFile(const char *path);
// One deck from the block starting at text, or none when the block is malformed.
// The text is changed while it is read and restored before the return.
Level *ReadLevelFromText(char *text);
// Lists the doors, refresh points and alert lights of the deck's map anew.
void CollectSpecialTiles(Level *level);
void CollectDoorTiles(Level *level);
void CollectRefreshTiles(Level *level);
void CollectAlertTiles(Level *level);

// The first deck of curShip with this number (lifts and crew name decks by
// number), or none.
Level *DeckWithNumber(int number);

// Releases a deck with its texts and rows.
void FreeLevel(Level *level);
// Releases all decks of curShip (level_count becomes 0).
void FreeShipLevels(void);

#endif
