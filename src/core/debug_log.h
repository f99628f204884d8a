// SPDX-License-Identifier: GPL-2.0-or-later
// The levelled diagnostic log.
#ifndef CORVANE_CORE_DEBUG_LOG_H
#define CORVANE_CORE_DEBUG_LOG_H

// Messages of a level above this threshold are dropped; set by the "debug" option.
extern int debug_level;

// Writes the formatted message to standard error when level <= debug_level.
// Output longer than 4999 characters is cut.
void DebugLog(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));

#endif
