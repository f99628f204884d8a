// SPDX-License-Identifier: GPL-2.0-or-later
// The in-game menus: the main menu, its three option menus, the credits and
// the quit question. They change GameConfig directly; every change takes effect
// at once and is saved at the normal end of the program.
#ifndef CORVANE_UI_MENUS_H
#define CORVANE_UI_MENUS_H

#include <cstddef>

// Common set-up before a menu is drawn: stops the frame clock, draws the game
// picture (with the droids when with_droids is non-zero), darkens it and keeps
// a copy of the screen as the menu background.
void PrepareMenuScreen(int with_droids);

void RunMainMenu(void);
// "Graphics & Sound": volumes, gamma, fullscreen.
void RunSoundGraphicsMenu(void);
// "On-Screen Displays": the status texts of the combat view.
void RunDisplayMenu(void);
// "Legacy Options": the combat window, the theme, droid talk, remains, the map, transfer.
void RunLegacyMenu(void);
void ShowCredits(void);
// Returns when the player answers "n"; "y" ends the program normally,
// keeping the mission when one is in play.
void AskQuit(void);
// At start-up, over the title picture: "Resume mission" (1) or "New mission" (0).
int AskResumeMission(void);
// At start-up, over the title picture: a note (a kept mission set aside)
// until a confirming press, or a few seconds.
void ShowStartNote(const char *note);

// The cursor after one step of delta lines (-1 up, +1 down) in a menu of
// line_count lines counted from 1, wrapping at both ends.
int MenuCursorStep(int cursor, int line_count, int delta);
// A setting toggle: 0 becomes 1, every other value 0.
int ToggledSetting(int value);
// "Set to Strictly Classic": the classic window and rules with the first theme.
void SetStrictlyClassic(void);
// Makes the theme at index chosen of the theme list current, reloading the
// pictures when it is not the current one already; an index outside the list
// changes nothing. A theme that cannot load changes nothing either, and note
// (when given) says so: "Theme ember cannot load: droids.png unreadable".
// Returns 1 when the pictures were reloaded.
int ApplyTheme(int chosen, char *note = nullptr, size_t note_size = 0);

#endif
