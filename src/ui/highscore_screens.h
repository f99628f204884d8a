// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score screens: the name entry after a defeat and the list.
#ifndef CORVANE_UI_HIGHSCORE_SCREENS_H
#define CORVANE_UI_HIGHSCORE_SCREENS_H

#include <SDL.h>

// The final droid picture centred in the combat window in the size of a
// portrait; returns where it went, with the size of the part drawn.
SDL_Rect DrawFinalDroidPicture(void);

// After a defeat: the running score starts again from 0, and the entry the
// defeat's score was given at place (-1: none) is named over the final droid
// picture. Every pass keeps the name typed so far in the entry, so an end of
// the program during the entry keeps it; the table is saved at once after.
void EnterHighscore(int place);
// The table over the darkened transfer picture, until Space, a click or Escape.
void ShowHighscoreTable(void);

#endif
