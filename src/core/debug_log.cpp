// SPDX-License-Identifier: GPL-2.0-or-later
// The levelled diagnostic log on standard error.
#include "core/debug_log.h"

#include <cstdarg>
#include <cstdio>

int debug_level = 0;

void DebugLog(int level, const char *format, ...) {
  if (level > debug_level) return;
  char buffer[5000];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  fputs(buffer, stderr);
  fflush(stderr);
}
