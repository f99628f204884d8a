// SPDX-License-Identifier: GPL-2.0-or-later
// The combat view: the deck around the Influencer with its remains, droids,
// bullets and blasts and the status strip under it; and the banner above.
#ifndef CORVANE_RENDER_COMBAT_VIEW_H
#define CORVANE_RENDER_COMBAT_VIEW_H

#include <SDL.h>

// Assemble_Combat_Picture flags.
enum {
  COMBAT_MAP_ONLY = 1,   // tiles and the position text only
  COMBAT_FLUSH = 2,      // put the combat window and the status strip on the display
  COMBAT_WHOLE_DECK = 4  // the whole deck with a 5-tile margin, no visibility test
};

// ShowBanner flags.
enum {
  BANNER_FORCE = 1,    // redraw and print the texts even if nothing changed
  BANNER_NO_FLUSH = 4  // do not put the banner area on the display
};

enum { BANNER_LEFT_CHARS = 10, BANNER_RIGHT_CHARS = 6 };

// The banner texts last printed, padded with blanks; "NOUGHT" at start.
extern char LastLeftInfo[BANNER_LEFT_CHARS + 1];
extern char LastRightInfo[BANNER_RIGHT_CHARS + 1];

// Cheat switch: while non-zero, droids on the deck are drawn where the Influencer cannot see them.
extern int NoHiddenDroids;

// The strip of status texts, as the last Assemble_Combat_Picture computed it.
extern SDL_Rect StatusTextRect;

void Assemble_Combat_Picture(int mask);
// left and right may be null: the Influencer's state and the shown score.
void ShowBanner(const char *left, const char *right, int flags);

// (-1, -1): at the centre of the combat window with its effects and remark;
// elsewhere the plain picture at (x, y).
void PutInfluence(int x, int y);
// (-1, -1): at its deck position with its remark; elsewhere the plain picture.
// Only a droid on the current deck that the Influencer can see is drawn.
void PutEnemy(int index, int x, int y);
void PutBullet(int index);
void PutBlast(int index);
void PutDecal(float px, float py);

// Drops the droid pictures composed so far and the kept picture of the deck
// (the pictures were reloaded).
void ForgetComposedDroids(void);

// Drops the picture of the deck kept between frames, and its references.
void ForgetDeckPicture(void);
// How many frames have drawn the deck from the kept picture (for the tests).
long DeckPictureCopies(void);

// How many droid pictures have been composed and kept so far (for the tests).
long ComposedDroidsMade(void);

// Fills a rectangle of the screen with the colour (red, green, blue).
void FillRectRGB(SDL_Rect rect, Uint8 red, Uint8 green, Uint8 blue);

// Test seam: the banner and the frame-rate display as at program start.
void ResetCombatView(void);

#endif
