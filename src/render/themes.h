// Graphics themes: the installed theme folders, the one in use, and the
// animation and digit data of its "config.theme".
#ifndef CORVANE_RENDER_THEMES_H
#define CORVANE_RENDER_THEMES_H

#include <cstdint>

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

// Lists the themes under "./graphics", "../graphics" and the installed data
// folder's "graphics" and selects Theme_Name, or the first theme found when
// that is not installed. No theme at all is fatal.
void ScanThemes(void);

// Reads "config.theme" of the theme named by Theme_Name: the blast and bullet
// phase counts, the bullet animation speeds and the digit positions.
void LoadThemeConfigurationFile(void);

#endif
