// SPDX-License-Identifier: GPL-2.0-or-later
// The console terminal: a menu of four entries (log out, the droid database,
// the deck map, the ship map) that a droid standing on a console opens.
#ifndef CORVANE_SHIPSYSTEMS_CONSOLE_H
#define CORVANE_SHIPSYSTEMS_CONSOLE_H

#include <SDL.h>

#include "world/ship.h"

// The menu entries, top to bottom.
enum { CONSOLE_LOGOUT = 0, CONSOLE_DROID_INFO = 1, CONSOLE_DECK_MAP = 2, CONSOLE_SHIP_MAP = 3, CONSOLE_ENTRIES = 4 };
// DrawConsoleMenu flag: only the button strip is redrawn.
enum { CONSOLE_STRIP_ONLY = 1 };

// The terminal; returns when the player logs out.
void EnterKonsole(void);
// The menu screen with entry pos lit.
void DrawConsoleMenu(int pos, int flags);
// The droid database, from type 0 up to the Influencer's own type, pages 0 to 2.
void BrowseDroidInfo(void);
// The whole deck from above, zoomed to fit the window, until dismissed.
void ShowDeckOverview(Level *level);

// The tile zoom of the deck overview: the largest factor at most 0.25 at which
// the deck with its 5-tile margin, centred as the combat view centres it, lies
// wholly inside window, for tiles of base_w x base_h pixels at factor 1.
float DeckOverviewZoom(const Level *level, SDL_Rect window, int base_w, int base_h);

// True when the pointer lies in rect, both borders included.
bool MouseInRect(SDL_Rect rect);

#endif
