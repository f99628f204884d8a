// The levelled diagnostic log and the random-number service.
#ifndef CORVANE_CORE_DEBUG_LOG_H
#define CORVANE_CORE_DEBUG_LOG_H

// Messages of a level above this threshold are dropped; set by the "debug" option.
extern int debug_level;

// Writes the formatted message to standard error when level <= debug_level.
// Output longer than 4999 characters is cut.
void DebugLog(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));

// A random whole number from 0 to n inclusive, from rand().
int RandomUpTo(int n);

#endif
