// SPDX-License-Identifier: GPL-2.0-or-later
// Graphics themes: the installed theme folders, the one in use, and the
// animation and digit data of its "config.theme".
#ifndef CORVANE_RENDER_THEMES_H
#define CORVANE_RENDER_THEMES_H

#include <cstddef>
#include <cstdint>

#include "data/ruleset.h"

enum {
  THEME_MAX = 100,       // themes listed at most
  THEME_NAME_SIZE = 100  // a theme name and its terminator
};

struct ThemeListing {
  int32_t theme_count;
  int32_t current_theme;
  char *theme_names[THEME_MAX];  // owned, without the "_theme" ending, in the order found
};

extern ThemeListing ThemeList;

// The pictures every theme folder holds besides its config.theme.
enum {
  THEME_SHEET_MAP_BLOCKS,
  THEME_SHEET_DROIDS,
  THEME_SHEET_BULLET,
  THEME_SHEET_BLAST,
  THEME_SHEET_DIGITS,
  THEME_SHEET_TAKEOVER,
  THEME_SHEET_SHIP_ON,
  THEME_SHEET_SHIP_OFF,
  THEME_SHEETS
};
extern const char *const ThemeSheetNames[THEME_SHEETS];

// Lists the themes under "./graphics", "../graphics" and the installed data
// folder's "graphics" that hold a readable config.theme and every picture of
// a theme as plain files, and selects Theme_Name, or the first theme found
// when that is not listed. No theme at all is fatal.
void ScanThemes(void);

// The index of the named theme in ThemeList, or -1.
int ThemeIndex(const char *name);

// How a theme's files are read. Without a reason buffer (start-up) a problem
// ends the program with the framed report. With one (a theme change) the
// problem is logged in one line naming the file, a short reason such as
// "droids.png unreadable" goes into why, and the read gives up, so the theme
// in use stays as it is.
struct ThemeLoad {
  const char *theme;
  char *why;
  size_t why_size;
};

// Reports a problem of file in the theme: detail (one line naming the file
// and the cause) to the log or the framed report, "file reason" into why.
// Returns 0; without a reason buffer it does not return.
int ThemeProblem(const ThemeLoad *load, const char *function_line, const char *file, const char *reason,
                 const char *detail_format, ...) __attribute__((format(printf, 5, 6)));

// The path of name in the theme's folder (find_file's buffer), or none with the problem reported.
const char *FindThemeFile(const ThemeLoad *load, const char *name);

// What a theme's config.theme gives, read before anything of the theme in use changes.
struct ThemeData {
  int blast_phases[RULESET_BLAST_TYPES];
  int bullet_count;      // BulletTypeCount at the read
  int *bullet_phases;    // bullet_count entries each, owned; a type the file does not name has 0
  float *bullet_speeds;  // phase changes per second
  int16_t digit_x[3], digit_y[3];
};

// Reads config.theme of load's theme into data (released first); 1 when read.
int ReadThemeData(const ThemeLoad *load, ThemeData *data);
// Puts the data into the bullet and blast tables and the digit positions.
void ApplyThemeData(const ThemeData *data);
void ReleaseThemeData(ThemeData *data);

// Reads "config.theme" of the theme named by Theme_Name and applies it: the
// blast and bullet phase counts, the bullet animation speeds and the digit
// positions. A data error ends the program.
void LoadThemeConfigurationFile(void);

#endif
