// SPDX-License-Identifier: GPL-2.0-or-later
// The texts the game shows, looked at for characters its fonts cannot draw as
// they stand; run by corvane-check after the mission has been read.
#ifndef CORVANE_TOOLS_CHECK_TEXT_CHECKS_H
#define CORVANE_TOOLS_CHECK_TEXT_CHECKS_H

// Looks at the briefing, the end title and the opening remark of the mission
// file mission_text (read from mission), the area and deck names and the
// remarks of the ship file, and the droid names and notes of the ruleset.
// Each tab, control byte and character without glyph is printed as a warning
// with its file and line on standard output (the game shows a blank, nothing
// or the stand-in "?" there); returns how many there were.
int RunTextChecks(const char *mission, const char *mission_text);

#endif
