// SPDX-License-Identifier: GPL-2.0-or-later
// The ship file read into decks with their maps, waypoints and special tiles.
#include "world/ship.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/shutdown.h"
#include "data/marked_text.h"

Ship curShip;
Level *CurLevel = nullptr;

// The text and the deck being read. A data error normally ends the program;
// where a test hook returns instead, the next read releases what the broken one left.
static char *reading_text = nullptr;
static Level *reading_level = nullptr;

static const char *const SHIP_FUNCTION = "In function 'int LoadShip ( char* filename ):";
static const char *const LEVEL_FUNCTION = "In function 'Level* ReadLevelFromText ( char* text ):";
static const char *const DASHES = "----------------------------------------------------------------------";

static const char *const END_LEVEL = "end_level";
static const char *const HEADER_PATTERN =
    "Levelnumber: %u \n xlen of this level: %u \n ylen of this level: %u \n color of this level: %u";
static const char *const WAYPOINT_PATTERN = "Nr.=%d \t x=%d \t y=%d";
static const char *const CONNECTIONS = "connections: ";

void FreeLevel(Level *level) {
  if (level == nullptr) return;
  free(level->name);
  free(level->music);
  free(level->enter_comment);
  for (int j = 0; j < LEVEL_MAX_ROWS; j++) free(level->map[j]);
  free(level);
}

Level *DeckWithNumber(int number) {
  for (int i = 0; i < curShip.level_count && i < SHIP_MAX_LEVELS; i++)
    if (curShip.levels[i] != nullptr && curShip.levels[i]->number == number) return curShip.levels[i];
  return nullptr;
}

void FreeShipLevels(void) {
  for (int k = 0; k < SHIP_MAX_LEVELS; k++) {
    if (curShip.levels[k] == CurLevel) CurLevel = nullptr;  // never leave it pointing at a freed deck
    FreeLevel(curShip.levels[k]);
    curShip.levels[k] = nullptr;
  }
  curShip.level_count = 0;
}

// A decimal number at p, optionally signed, without skipping anything first.
// low keeps the low 32 bits of any number of digits; value saturates far
// beyond every limit it is compared with.
struct ParsedNumber {
  bool ok;
  uint32_t low;
  long long value;
  const char *end;
};

static ParsedNumber ParseNumber(const char *p) {
  ParsedNumber n = {false, 0, 0, p};
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    p++;
  }
  if (*p < '0' || *p > '9') return n;
  for (; *p >= '0' && *p <= '9'; p++) {
    n.low = n.low * 10u + (uint32_t)(*p - '0');
    if (n.value < 1000000000000000LL) n.value = n.value * 10 + (*p - '0');
  }
  if (negative) {
    n.low = 0u - n.low;
    n.value = -n.value;
  }
  n.ok = true;
  n.end = p;
  return n;
}

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The next non-empty line from *cursor: [start, end), end at its '\n' or the text's end.
static bool NextLine(const char **cursor, const char **start, const char **end) {
  const char *p = *cursor;
  while (*p == '\n') p++;
  if (*p == '\0') return false;
  *start = p;
  while (*p != '\0' && *p != '\n') p++;
  *end = p;
  *cursor = p;
  return true;
}

// Reads one waypoint line [start, end) into wp; the line is terminated at its end
// while the scans run, so no pattern can reach into the next line.
static void ReadWaypointLine(char *start, char *end, Waypoint *wp, int index, int deck) {
  char saved = *end;
  *end = '\0';
  int nr = 0, x = 0, y = 0;
  if (sscanf(start, WAYPOINT_PATTERN, &nr, &x, &y) != 3)
    FatalDataProblem(LEVEL_FUNCTION,
                     "Waypoint line %d of level %d does not start with its number and position\n"
                     "in the form \"Nr.=0 \\t x=0 \\t y=0\". The line is:\n%s",
                     index, deck, start);
  const char *label = strstr(start, CONNECTIONS);
  if (label == nullptr)
    FatalDataProblem(LEVEL_FUNCTION, "Waypoint line %d of level %d has no \"connections: \" list. The line is:\n%s",
                     index, deck, start);
  wp->x = (uint8_t)((unsigned)x & 0xffu);
  wp->y = (uint8_t)((unsigned)y & 0xffu);

  const char *p = label + strlen(CONNECTIONS);
  while (IsBlank(*p)) p++;
  int count = 0;
  while (*p != '\0' && count < MAX_WP_CONNECTIONS) {
    ParsedNumber n = ParseNumber(p);
    if (!n.ok || n.value == -1) break;
    // An index that no int can hold is out of range anyway: keep it out of range.
    long long v = n.value;
    if (v > 2147483647LL) v = 2147483647LL;
    if (v < -2147483647LL) v = -2147483647LL;
    wp->connections[count++] = (int32_t)v;
    p = n.end;
    while (*p != '\0' && !IsBlank(*p)) p++;
    while (IsBlank(*p)) p++;
  }
  wp->connection_count = count;
  *end = saved;
}

// Every connection must name a waypoint of the same deck.
static void CheckConnections(const Level *level) {
  for (int w = 0; w < level->waypoint_count; w++) {
    const Waypoint *wp = &level->waypoints[w];
    for (int c = 0; c < wp->connection_count; c++)
      if (wp->connections[c] < 0 || wp->connections[c] >= level->waypoint_count)
        FatalDataProblem(LEVEL_FUNCTION,
                         "Waypoint %d of level %d is connected to waypoint %d, but the level has\n"
                         "%d waypoints (numbered from 0).",
                         w, level->number, wp->connections[c], level->waypoint_count);
  }
}

// The block's text, ended right after its first "end_level" while it is read,
// so that every label is searched in the block itself.
struct BlockCut {
  char *at;
  char saved;
};

static Level *Malformed(Level *level, BlockCut cut) {
  FreeLevel(level);
  reading_level = nullptr;
  if (cut.at != nullptr) *cut.at = cut.saved;
  return nullptr;
}

// The header of a level block: its number, size and colour, checked against
// the tables, then its name, song and the Influencer's remark on entering.
static void ReadLevelHeader(const char *text, Level *level) {
  const char *header = strstr(text, "Levelnumber:");
  if (header == nullptr) {
    DebugLog(0, "No Levelnumber entry found! Terminating! ");
    ShutdownProgram(-1);
  }
  unsigned number = 0, xlen = 0, ylen = 0, color = 0;
  int scanned = sscanf(header, HEADER_PATTERN, &number, &xlen, &ylen, &color);
  DebugLog(2, "Levelnumber : %u \nxlen : %u \nylen : %u \ncolor : %u \n", number, xlen, ylen, color);
  if (scanned != 4)
    FatalDataProblem(LEVEL_FUNCTION,
                     "The header of a level block could not be read completely: only %d of its\n"
                     "four numbers (Levelnumber, xlen, ylen, color) were found. The header is:\n%.200s",
                     scanned < 0 ? 0 : scanned, header);
  if (number >= SHIP_MAX_LEVELS || xlen > LEVEL_MAX_COLUMNS || ylen > LEVEL_MAX_ROWS || color >= LEVEL_COLORS)
    FatalDataProblem(LEVEL_FUNCTION,
                     "A level block gives the level number %d, %d columns, %d rows and the colour %d,\n"
                     "but a level number is at most %d, a level has at most %d columns and %d rows,\n"
                     "and the colours are 0 to %d.",
                     (int)number, (int)xlen, (int)ylen, (int)color, SHIP_MAX_LEVELS - 1, LEVEL_MAX_COLUMNS,
                     LEVEL_MAX_ROWS, LEVEL_COLORS - 1);
  level->number = (int32_t)number;
  level->xlen = (int32_t)xlen;
  level->ylen = (int32_t)ylen;
  level->color = (int32_t)color;

  level->name = ReadAndMalocStringFromData(text, "Name of this level=", "\n");
  level->music = ReadAndMalocStringFromData(text, "Name of background song for this level=", "\n");
  level->enter_comment = ReadAndMalocStringFromData(text, "Comment of the Influencer on entering this level=\"", "\n");
}

// The map rows after the "begin_map" line (empty lines do not count), each of
// xlen numbers; false when a row is missing or short or holds no number.
static bool ReadMapRows(const char *begin_map, Level *level) {
  const char *cursor = begin_map, *start, *end;
  NextLine(&cursor, &start, &end);
  for (int j = 0; j < level->ylen; j++) {
    if (!NextLine(&cursor, &start, &end)) return false;
    uint8_t *row = (uint8_t *)MyMalloc(level->xlen);
    level->map[j] = row;
    const char *p = start;
    while (p < end && IsBlank(*p)) p++;
    if (level->xlen > 0 && p == end) return false;
    for (int i = 0; i < level->xlen; i++) {
      ParsedNumber n = ParseNumber(p);
      if (!n.ok) return false;
      row[i] = (uint8_t)(n.low & 0xffu);
      p = n.end;
      while (p < end && !IsBlank(*p)) p++;
      while (p < end && IsBlank(*p)) p++;
      if (i + 1 < level->xlen && p == end) return false;
    }
  }
  return true;
}

// The waypoints after the "begin_waypoints" line, one per line up to the line
// that begins with this block's "end_level", at most MAX_WAYPOINTS_ON_LEVEL;
// false when the text ends before that line.
static bool ReadWaypoints(const char *begin_waypoints, const char *end_level, Level *level) {
  const char *cursor = begin_waypoints, *start, *end;
  NextLine(&cursor, &start, &end);
  int count = 0;
  for (;;) {
    if (!NextLine(&cursor, &start, &end)) return false;
    if (start == end_level) break;
    ReadWaypointLine((char *)start, (char *)end, &level->waypoints[count], count, level->number);
    if (++count == MAX_WAYPOINTS_ON_LEVEL) break;
  }
  level->waypoint_count = count;
  return true;
}

Level *ReadLevelFromText(char *text) {
  BlockCut cut = {nullptr, 0};
  char *end_level = strstr(text, END_LEVEL);
  if (end_level != nullptr) {
    cut.at = end_level + strlen(END_LEVEL);
    cut.saved = *cut.at;
    *cut.at = '\0';
  }

  FreeLevel(reading_level);
  Level *level = (Level *)MyMalloc((long)sizeof(Level));
  reading_level = level;
  DebugLog(2, "\nStarting to process information for another level:\n");

  ReadLevelHeader(text, level);

  const char *begin_map = strstr(text, "begin_map");
  const char *begin_waypoints = strstr(text, "begin_waypoints");
  if (begin_map == nullptr || begin_waypoints == nullptr || end_level == nullptr) return Malformed(level, cut);
  if (!ReadMapRows(begin_map, level)) return Malformed(level, cut);
  if (!ReadWaypoints(begin_waypoints, end_level, level)) return Malformed(level, cut);
  CheckConnections(level);

  *cut.at = cut.saved;
  reading_level = nullptr;
  return level;
}

// A deck with more doors or refresh points than its list holds.
[[noreturn]] static void TooManyTiles(const char *kind, int deck, int limit, const char *constant) {
  DebugLog(0,
           "\n\n%s\nCorvane has encountered a problem:\n"
           "The number of %s found in level %d seems to be greater than the number\n"
           "of %s currently allowed in a corvane map.\n\n"
           "The number currently allowed is %d, the value of the constant %s.\n"
           "Please enlarge %s in world/ship.h if your maps need more %s.\n\n"
           "But for now Corvane will terminate to draw attention to this small map problem.\n"
           "Sorry...\n%s\n\n",
           DASHES, kind, deck, kind, limit, constant, constant, kind, DASHES);
  ShutdownProgram(-1);
}

static void ClearTileList(TileSpot *list, int size) {
  for (int k = 0; k < size; k++) list[k].x = list[k].y = -1;
}

void CollectDoorTiles(Level *level) {
  ClearTileList(level->door_tiles, MAX_DOORS_ON_LEVEL);
  int n = 0;
  for (int j = 0; j < level->ylen; j++)
    for (int i = 0; i < level->xlen; i++) {
      int code = level->map[j][i];
      if (code != TILE_DOOR_H && code != TILE_DOOR_V) continue;
      if (n == MAX_DOORS_ON_LEVEL) TooManyTiles("doors", level->number, MAX_DOORS_ON_LEVEL, "MAX_DOORS_ON_LEVEL");
      level->door_tiles[n].x = (int8_t)i;
      level->door_tiles[n].y = (int8_t)j;
      n++;
    }
}

void CollectRefreshTiles(Level *level) {
  ClearTileList(level->refresh_tiles, MAX_REFRESHES_ON_LEVEL);
  int n = 0;
  for (int j = 0; j < level->ylen; j++)
    for (int i = 0; i < level->xlen; i++) {
      if (level->map[j][i] != TILE_REFRESH) continue;
      if (n == MAX_REFRESHES_ON_LEVEL)
        TooManyTiles("refreshes", level->number, MAX_REFRESHES_ON_LEVEL, "MAX_REFRESHES_ON_LEVEL");
      level->refresh_tiles[n].x = (int8_t)i;
      level->refresh_tiles[n].y = (int8_t)j;
      n++;
    }
}

void CollectAlertTiles(Level *level) {
  ClearTileList(level->alert_tiles, MAX_ALERTS_ON_LEVEL);
  int n = 0;
  for (int j = 0; j < level->ylen; j++)
    for (int i = 0; i < level->xlen; i++) {
      if (level->map[j][i] != TILE_ALERT) continue;
      if (n == MAX_ALERTS_ON_LEVEL) {
        DebugLog(0, "WARNING: more alert-tiles found on level %d than allowed (%d)!!", level->number,
                 MAX_ALERTS_ON_LEVEL);
        DebugLog(0, "Remaining Alerts will be inactive... \n");
        return;
      }
      level->alert_tiles[n].x = (int8_t)i;
      level->alert_tiles[n].y = (int8_t)j;
      n++;
    }
}

void CollectSpecialTiles(Level *level) {
  CollectDoorTiles(level);
  CollectRefreshTiles(level);
  CollectAlertTiles(level);
}

int ReadShipFile(const char *path) {
  if (path == nullptr) ShutdownProgram(-1);  // find_file has said why
  char *text = ReadHeldDataFile(path, "*** End of Ship Data ***", &reading_text);

  char *area = ReadAndMalocStringFromData(text, "Area name=\"", "\"");
  snprintf(curShip.area_name, sizeof curShip.area_name, "%s", area);
  free(area);

  int count = CountOccurrences(text, END_LEVEL);
  if (count > SHIP_MAX_LEVELS)
    FatalDataProblem(SHIP_FUNCTION, "The ship file %s holds %d level blocks, but a ship has at most %d levels.", path,
                     count, SHIP_MAX_LEVELS);

  FreeShipLevels();
  // Block 0 starts the text; block k starts just past the k-th "end_level" and its line end.
  char *block = text;
  char *hit = nullptr;
  for (int k = 0; k < count; k++) {
    if (k > 0) {
      hit = strstr(hit == nullptr ? text : hit + strlen(END_LEVEL), END_LEVEL);
      block = hit + 10;
    }
    Level *level = ReadLevelFromText(block);
    if (level == nullptr) {
      DebugLog(0, "ERROR: reading of level %d failed\n", k);
      free(text);
      reading_text = nullptr;
      return -1;
    }
    curShip.levels[k] = level;
    curShip.level_count = k + 1;
    CollectSpecialTiles(level);
  }
  free(text);
  reading_text = nullptr;
  return 0;
}

int LoadShip(const char *filename) { return ReadShipFile(find_file(filename, "map/", PLAIN_DIR, CRITICAL)); }
