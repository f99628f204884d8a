// The high-score screens: the name entry after a defeat and the list.
#ifndef CORVANE_UI_HIGHSCORE_SCREENS_H
#define CORVANE_UI_HIGHSCORE_SCREENS_H

#include <SDL.h>

// The final droid picture centred in the combat window in the size of a
// portrait; returns where it went, with the size of the part drawn.
SDL_Rect DrawFinalDroidPicture(void);

// Takes the score (the running score starts again from 0); when it earns a
// place in the table, asks for the name over the final droid picture and
// enters it with today's date.
void EnterHighscore(void);
// The table over the darkened transfer picture, until Space, a click or Escape.
void ShowHighscoreTable(void);

#endif
