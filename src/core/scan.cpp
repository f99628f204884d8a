// SPDX-License-Identifier: GPL-2.0-or-later
// The bounded scan of one value out of a text.
#include "core/scan.h"

#include <cstdio>
#include <cstring>

int ScanBounded(const char *text, const char *format, void *destination, size_t capacity) {
  if (strcmp(format, "%s") != 0) return sscanf(text, format, destination);
  if (capacity < 2) return SCAN_NO_ROOM;
  char bounded[32];
  snprintf(bounded, sizeof bounded, "%%%zus", capacity - 1);
  return sscanf(text, bounded, (char *)destination);
}
