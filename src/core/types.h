// SPDX-License-Identifier: GPL-2.0-or-later
// Small plain types shared by every subsystem.
#ifndef CORVANE_CORE_TYPES_H
#define CORVANE_CORE_TYPES_H

// A position or velocity on a deck, in tile units (tile centres at whole numbers, y downwards).
struct Finepoint {
  float x;
  float y;
};

// Influencer modes; the same numbers mark droid, bullet and blast slots
// (STATUS_TERMINATED a destroyed droid, STATUS_OUT a free slot).
enum {
  STATUS_MOBILE = 0,
  STATUS_TRANSFER = 1,
  STATUS_WEAPON = 2,
  STATUS_CAPTURED = 3,
  STATUS_COMPLETE = 4,
  STATUS_REJECTED = 5,
  STATUS_LOGGED_IN = 6,
  STATUS_DEBRIEFING = 7,
  STATUS_TERMINATED = 8,
  STATUS_PAUSE = 9,
  STATUS_CHEESE = 10,
  STATUS_ELEVATOR = 11,
  STATUS_BRIEFING = 12,
  STATUS_MENU = 13,
  STATUS_VICTORY = 14,
  STATUS_ACTIVATE = 15,
  STATUS_OUT = 16,
  STATUS_COUNT = 17
};

// The banner's name of each status value.
extern const char *const StatusNames[STATUS_COUNT];

// value truncated toward zero; beyond the range of int (or not a number) it
// keeps the nearest end, so a huge score is never undefined.
inline int TruncateToInt(float value) {
  if (!(value < 2147483648.0f)) return 2147483647;
  if (value <= -2147483648.0f) return -2147483647 - 1;
  return (int)value;
}

// 1, -1 or 0 by the sign of value.
inline float Sign(float value) { return value > 0 ? 1.0f : (value < 0 ? -1.0f : 0.0f); }

#endif
