// SPDX-License-Identifier: GPL-2.0-or-later
// Deeper checks of the loaded mission's content, run by corvane-check after
// every file has been read without a data error.
#ifndef CORVANE_TOOLS_CHECK_CONTENT_CHECKS_H
#define CORVANE_TOOLS_CHECK_CONTENT_CHECKS_H

// Looks at the loaded ship, lifts, crew, ruleset and themes and at the text
// of the mission file that named them; prints each problem found (with its
// deck number and tile position) on standard output and returns how many
// there were.
int RunContentChecks(const char *mission_text);

#endif
