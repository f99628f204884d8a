// SPDX-License-Identifier: GPL-2.0-or-later
// The takeover sequence: both droids' pages, bouts of the circuit game until
// one colour leads, and the outcome for the Influencer's body; and the board's
// drawing.
#ifndef CORVANE_TAKEOVER_TAKEOVER_H
#define CORVANE_TAKEOVER_TAKEOVER_H

// The plain Influencer's energy at the last takeover it won as type 0; given
// back when a later takeover is rejected. Never reset.
extern int SavedEnergy;

// Slot of the droid being taken over, remembered for the drawing; -1 none.
extern int TakeoverTarget;

// The class digit of a droid type: the first character of its name read as a
// decimal digit; 0 for a name that does not start with one or a type outside the table.
int DroidClassDigit(int type);

// The whole takeover of the droid in slot droid; 1 when the Influencer's colour
// led at the end. A slot outside the table starts nothing.
int TakeoverGame(int droid);
// Makes TakeoverGame the screen of the transfer touch (start-up).
void InstallTakeoverScreen(void);
// The colour choice before a bout: confirmed by Space or a click, or colour
// OwnColor by default after 10 s.
void ChooseSide(void);
// Draws the board at the layout's positions, with the help line of the
// moment under it, and flips the screen.
void DrawTakeoverBoard(void);
// The help line under the board: none, the keys of the side choice, or the
// keys of the bout.
enum { TAKEOVER_HELP_NONE, TAKEOVER_HELP_SIDE, TAKEOVER_HELP_BOUT };
void SetTakeoverHelp(int which);

// Applies the outcome of a finished bout against the droid in slot droid, with
// its sound; *message gets the banner text. Returns 0 for a deadlock (another
// bout follows), 1 when the takeover is over.
int SettleTakeover(int droid, const char **message);

#endif
