// SPDX-License-Identifier: GPL-2.0-or-later
// The cheat menu, a text screen for testing: droid and waypoint lists,
// destroying droids, a new body or energy for the Influencer, teleporting and
// a few switches. The game stands still while it is open.
#ifndef CORVANE_DEVTOOLS_CHEAT_MENU_H
#define CORVANE_DEVTOOLS_CHEAT_MENU_H

#include <cstddef>

// Switches of the menu that only it shows (0 or 1). Start-up turns the first off.
extern int HideInvisibleMap;
extern int FreezeOnPosition;

// Shows the menu and runs commands until one returns to the game.
void RunCheatMenu(void);

// Puts the Influencer on the deck numbered deck at tile (x, y); a deck change
// places that deck's droids anew and clears the shots and blasts; the
// Influencer lands at rest. A deck number that names no deck, or a tile
// outside that deck, is refused with -1, a tile its body does not fit with -2;
// nothing changes then. 0 when done.
int MoveInfluencerToDeck(int deck, int x, int y);

// The three lists, each paged with a "more" line and ended with an end line.
void ShowCompleteDroidList(void);
void ShowDeckDroidList(void);
void ShowWaypointList(void);

// Test seam: while buffer is set, every text the menu writes is also appended
// to it (cut at size, always terminated). nullptr stops it.
void SetCheatTranscript(char *buffer, size_t size);

#endif
