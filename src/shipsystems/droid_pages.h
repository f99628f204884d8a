// SPDX-License-Identifier: GPL-2.0-or-later
// The droid information pages and the turning droid portrait: shown by the
// console's droid database, at mission start and before a takeover.
#ifndef CORVANE_SHIPSYSTEMS_DROID_PAGES_H
#define CORVANE_SHIPSYSTEMS_DROID_PAGES_H

#include <SDL.h>

#include <cstddef>

// Pages of a droid type: 0 to 2 are browsed with arrows; the negative ones
// are single notes for the screens around the game.
enum {
  DROID_PAGE_DATA = 0,      // entry, class, height, weight, drive, brain
  DROID_PAGE_ARMAMENT = 1,  // armament and sensors
  DROID_PAGE_NOTES = 2,
  DROID_PAGE_LAST = 2,           // the browser's last page
  DROID_PAGE_CONTROLLED = -1,    // the unit now controlled
  DROID_PAGE_TAKEOVER = -2,      // the unit about to be taken over
  DROID_PAGE_MISSION_START = -3  // the Influencer's own unit at mission start
};

// Flags of DrawDroidInfoPage: only the header and text areas are redrawn and updated.
enum { DROID_PAGE_TEXT_ONLY = 1 };
// Flags of DrawDroidPortrait: save the screen under it anew and restart the
// frames; draw the current frame even when it did not advance.
enum { PORTRAIT_RESTART = 1, PORTRAIT_REDRAW = 2 };

enum { DROID_PAGE_TITLE_SIZE = 128, DROID_PAGE_BODY_SIZE = 2048 };

// The words a droid page puts to a type's numbers; each table ends in "error"
// where the numbers may lie outside it (the class titles and alert colours have none).
enum {
  CLASS_TITLE_COUNT = 10,
  CLASS_NAME_COUNT = 11,
  DRIVE_NAME_COUNT = 7,
  BRAIN_NAME_COUNT = 4,
  WEAPON_NAME_COUNT = 7,
  SENSOR_NAME_COUNT = 7,
  ALERT_NAME_COUNT = 4
};
extern const char *const ClassTitleNames[CLASS_TITLE_COUNT];
extern const char *const ClassNames[CLASS_NAME_COUNT];
extern const char *const DriveNames[DRIVE_NAME_COUNT];
extern const char *const BrainNames[BRAIN_NAME_COUNT];
extern const char *const WeaponNames[WEAPON_NAME_COUNT];
extern const char *const SensorNames[SENSOR_NAME_COUNT];
extern const char *const AlertNames[ALERT_NAME_COUNT];

// The entry of a word table, or its last entry ("error") for a number outside it.
const char *TableWord(const char *const *table, int count, int index);
// The alert colour word of an alert level (the top colour above the top level).
const char *AlertColorName(int level);

// The texts of a page: the title line and the body. Returns 1 for a page
// with arrows, 0 for one without, -1 (both texts empty) for a type outside
// the droid table. Texts longer than their buffers are cut.
int ComposeDroidInfoPage(int type, int page, char *title, size_t title_size, char *body, size_t body_size);

// The four arrows of a droid page, in this order; their rectangles follow the
// header rectangle and the text font, so mouse targets match the drawing.
enum { DROID_ARROW_UP = 0, DROID_ARROW_DOWN = 1, DROID_ARROW_LEFT = 2, DROID_ARROW_RIGHT = 3, DROID_ARROW_COUNT = 4 };
SDL_Rect DroidPageArrowRect(int which);

// Draws the page about a droid type; flags DROID_PAGE_TEXT_ONLY redraws and
// updates only the header and text areas, otherwise the whole screen with the banner.
void DrawDroidInfoPage(int type, int page, int flags);

// Shows the portrait of a droid type in rect and turns it: one full turn of
// the strip every cycle_time seconds (0 never advances). The portrait is
// unpacked when the type changes; one that cannot be unpacked draws nothing.
void DrawDroidPortrait(SDL_Rect rect, int type, float cycle_time, int flags);

// The portrait of a droid type unpacked from its packed picture, in the
// display format and scaled to the layout; the caller frees it. Nothing for
// a type without a packed picture or one that does not decode.
SDL_Surface *UnpackDroidPortrait(int type);

// Frees the unpacked portrait and the saved background (tests, theme changes).
void ReleaseDroidPortrait(void);

#endif
