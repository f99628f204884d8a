// SPDX-License-Identifier: GPL-2.0-or-later
// One bounded scan for every reader of values in text.
#ifndef CORVANE_CORE_SCAN_H
#define CORVANE_CORE_SCAN_H

#include <cstddef>

enum { SCAN_NO_ROOM = -2 };

// sscanf of one value with format ("%d", "%f", "%hd", "%s" ...) from text into
// destination; returns what sscanf returns. For "%s", capacity is the
// destination's size and a longer word is cut to fit; with less than room for
// one character and the terminator nothing is read and SCAN_NO_ROOM returned.
int ScanBounded(const char *text, const char *format, void *destination, size_t capacity);

#endif
