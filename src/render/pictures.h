// SPDX-License-Identifier: GPL-2.0-or-later
// Loading the picture set of the game and of the theme in use.
#ifndef CORVANE_RENDER_PICTURES_H
#define CORVANE_RENDER_PICTURES_H

#include <cstddef>

// Room for the short reason a theme cannot load, such as "droids.png unreadable".
enum { THEME_REASON_SIZE = 120 };

// Loads every picture the game draws, printing its progress on the screen, and
// scales them by Vid_ScaleFactor. Every file of the theme named by Theme_Name
// is decoded and checked against what is cut from it before any picture in
// use is freed; a theme that cannot be used ends the program with the framed
// report, except that at the first call a stored theme other than the default
// gives way to the default theme with a warning. The first call also loads
// the fonts, the cursors and the pictures no theme provides; later calls
// reload only the theme's. Returns 1, or 0 when a picture could not be made.
int InitPictures(void);

// Makes theme number index of ThemeList the one in use once every file of it
// has loaded, and puts its pictures in place of the current ones. A theme that
// cannot be used, or an index outside the list, changes nothing and returns
// 0 with the short reason in why (none: a theme that cannot be used ends the
// program). Returns InitPictures' result otherwise.
int ChangeTheme(int index, char *why, size_t why_size);

// The pictures of the screens that the first frame of the deck does not
// show: InitPictures checks that their files can be read, and each is
// decoded (and scaled) when its screen first draws it. The theme's takeover
// pieces and ship views are checked by the size their PNG header gives at
// the first load; a theme change decodes them at once.
enum {
  LATE_TAKEOVER_BG,
  LATE_CONSOLE_FG,
  LATE_CONSOLE_BG1,
  LATE_CONSOLE_BG2,
  LATE_PLAIN_PICTURES,  // the ones above are files of "graphics/"
  LATE_TAKEOVER_SHEET = LATE_PLAIN_PICTURES,
  LATE_SHIP_ON,
  LATE_SHIP_OFF,
  LATE_PICTURES
};
// Decodes one into its global unless it is there or was tried since the last load.
void LoadLatePicture(int which);

// Frees every picture, cursor and font that InitPictures set, with the
// pictures made from them (rotated bullets, composed droids), and clears each
// global, so the next InitPictures loads as the first one did (the layout
// keeps its scale). Call it while video is open.
void ReleasePictures(void);

#endif
