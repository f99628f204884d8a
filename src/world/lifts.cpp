// SPDX-License-Identifier: GPL-2.0-or-later
// The lift file read into the ship's stops and side-view rectangles, and the stop under the Influencer.
#include "world/lifts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/shutdown.h"
#include "data/marked_text.h"
#include "world/influencer.h"

// The text being read. A data error normally ends the program; where a test
// hook returns instead, the next read releases what the broken one left.
static char *reading_text = nullptr;

static const char *const LIFT_FUNCTION = "In function 'int GetLiftConnections ( char* filename ):";
// The file being read, named in every refusal of its numbers.
static char reading_path[FIND_FILE_PATH_SIZE] = "";

// One number after its label, searched from p.
static int ReadNumber(const char *p, const char *label) {
  int value = 0;
  ReadValueFromString(p, label, "%d", &value);
  return value;
}

static void RequireRange(int value, int low, int high, const char *what) {
  if (value < low || value > high)
    FatalDataProblem(LIFT_FUNCTION, "The lift file %s gives %s %d, but it must lie from %d to %d.", reading_path, what,
                     value, low, high);
}

// A rectangle of the ship side view from four labelled numbers; each must fit its SDL field.
static SDL_Rect ReadRect(const char *p, const char *lx, const char *ly, const char *lw, const char *lh) {
  int x = ReadNumber(p, lx), y = ReadNumber(p, ly), w = ReadNumber(p, lw), h = ReadNumber(p, lh);
  RequireRange(x, -32768, 32767, lx);
  RequireRange(y, -32768, 32767, ly);
  RequireRange(w, 0, 65535, lw);
  RequireRange(h, 0, 65535, lh);
  SDL_Rect r;
  r.x = (Sint16)x;
  r.y = (Sint16)y;
  r.w = (Uint16)w;
  r.h = (Uint16)h;
  return r;
}

int ReadLiftFile(const char *path) {
  if (path == nullptr) ShutdownProgram(-1);  // find_file has said why
  snprintf(reading_path, sizeof reading_path, "%s", path);
  char *text = ReadHeldDataFile(path, "*** End of elevator specification file ***", &reading_text);

  // Elevator (shaft) rectangles.
  const char *p = LocateStringInData(text, "*** Beginning of elevator rectangles ***");
  LocateStringInData(text, "*** End of elevator rectangles ***");
  curShip.lift_row_count = 0;
  // Shafts the file leaves out stay empty, not what the last mission left there.
  memset(curShip.lift_row_rects, 0, sizeof curShip.lift_row_rects);
  for (p = strstr(p, "Elevator Number="); p != nullptr; p = strstr(p + 1, "Elevator Number=")) {
    int n = ReadNumber(p, "Elevator Number=");
    RequireRange(n, 0, SHIP_MAX_LIFT_ROWS - 1, "the elevator number");
    if (curShip.lift_row_count == SHIP_MAX_LIFT_ROWS)
      FatalDataProblem(LIFT_FUNCTION, "The lift file %s holds more than %d elevator rectangles.", reading_path,
                       SHIP_MAX_LIFT_ROWS);
    curShip.lift_row_rects[n] = ReadRect(p, "ElRowX=", "ElRowY=", "ElRowW=", "ElRowH=");
    curShip.lift_row_count++;
  }

  // Deck rectangles: each entry adds one to its deck's count, whatever its rectangle number.
  for (int d = 0; d < SHIP_MAX_LEVELS; d++) curShip.deck_rect_counts[d] = 0;
  LocateStringInData(text, "*** End of deck rectangle section ***");
  for (p = strstr(text, "DeckNr="); p != nullptr; p = strstr(p + 1, "DeckNr=")) {
    int d = ReadNumber(p, "DeckNr=");
    int r = ReadNumber(p, "RectNumber=");
    RequireRange(d, 0, SHIP_MAX_LEVELS - 1, "the deck number (DeckNr=)");
    RequireRange(r, 0, SHIP_MAX_DECK_RECTS - 1, "the rectangle number (RectNumber=)");
    if (curShip.deck_rect_counts[d] == SHIP_MAX_DECK_RECTS)
      FatalDataProblem(LIFT_FUNCTION, "The lift file %s holds more than %d rectangles for deck %d.", reading_path,
                       SHIP_MAX_DECK_RECTS, d);
    curShip.deck_rect_counts[d]++;
    curShip.deck_rects[d][r] = ReadRect(p, "DeckX=", "DeckY=", "DeckW=", "DeckH=");
  }

  // Lift stops, by label.
  if (strstr(text, "*** Beginning of Lift Data ***") == nullptr) {
    DebugLog(0, "\nERROR!  START OF LIFT DATA STRING NOT FOUND!  Terminating...");
    ShutdownProgram(-1);
  }
  LocateStringInData(text, "*** End of Lift Connection Data ***");
  memset(curShip.lifts, 0, sizeof curShip.lifts);
  int last = -1;
  for (p = strstr(text, "Label="); p != nullptr; p = strstr(p + 1, "Label=")) {
    int label = ReadNumber(p, "Label=");
    RequireRange(label, 0, SHIP_MAX_LIFTS - 1, "the lift label");
    Lift *lift = &curShip.lifts[label];
    lift->deck = ReadNumber(p, "Deck=");
    lift->x = ReadNumber(p, "PosX=");
    lift->y = ReadNumber(p, "PosY=");
    lift->up = ReadNumber(p, "LevelUp=");
    lift->down = ReadNumber(p, "LevelDown=");
    lift->lift_row = ReadNumber(p, "LiftRow=");
    RequireRange(lift->deck, 0, SHIP_MAX_LEVELS - 1, "the deck number of a lift (Deck=)");
    RequireRange(lift->lift_row, 0, SHIP_MAX_LIFT_ROWS - 1, "the elevator of a lift (LiftRow=)");
    last = label;
  }
  curShip.lift_count = last;
  // A ride follows up and down: each must name a stop in use, or be -1.
  for (int l = 0; l <= last; l++) {
    RequireRange(curShip.lifts[l].up, -1, last, "a lift above (LevelUp=)");
    RequireRange(curShip.lifts[l].down, -1, last, "a lift below (LevelDown=)");
  }
  free(text);
  reading_text = nullptr;
  return 0;
}

int GetLiftConnections(const char *filename) {
  const char *path = find_file(filename, "map/", PLAIN_DIR, CRITICAL);
  ReadLiftFile(path);
  // The ship is read first; a stop on a deck it lacks leads nowhere.
  for (int l = 0; l <= curShip.lift_count; l++)
    if (DeckWithNumber(curShip.lifts[l].deck) == nullptr)
      FatalDataProblem(LIFT_FUNCTION,
                       "The lift file %s puts lift stop %d on deck %d, which the ship does not have.\n\n"
                       "The ship file names %d decks; lifts find them by their level numbers.",
                       path, l, curShip.lifts[l].deck, curShip.level_count);
  return 0;
}

// The nearest whole number (ties to even), or none for a value no tile can have.
static bool RoundToTile(float v, int *out) {
  double r = nearbyint((double)v);
  if (!(r > -1e6 && r < 1e6)) return false;
  *out = (int)r;
  return true;
}

bool InfluencerTile(int *gx, int *gy) { return RoundToTile(Me.pos.x, gx) && RoundToTile(Me.pos.y, gy); }

int GetCurrentLift(void) {
  if (CurLevel == nullptr) return -1;
  int gx = 0, gy = 0;
  if (!InfluencerTile(&gx, &gy)) return -1;
  int deck = CurLevel->number;
  DebugLog(1, "\nint GetCurrentLift( void ): curlev=%d gx=%d gy=%d", deck, gx, gy);
  DebugLog(1, "\nint GetCurrentLift( void ): List of elevators:\n");
  int last = curShip.lift_count < SHIP_MAX_LIFTS ? curShip.lift_count : SHIP_MAX_LIFTS - 1;
  for (int l = 0; l <= last; l++)
    DebugLog(1, "\nIndex=%d level=%d gx=%d gy=%d", l, curShip.lifts[l].deck, curShip.lifts[l].x, curShip.lifts[l].y);
  for (int l = 0; l <= last; l++) {
    const Lift *lift = &curShip.lifts[l];
    if (lift->deck == deck && lift->x == gx && lift->y == gy) return l;
  }
  return -1;
}
