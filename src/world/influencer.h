// SPDX-License-Identifier: GPL-2.0-or-later
// The Influencer, the player's droid: its record and companions.
#ifndef CORVANE_WORLD_INFLUENCER_H
#define CORVANE_WORLD_INFLUENCER_H

#include "core/types.h"

enum { INFLUENCER_HISTORY_SIZE = 100 };

// Where the Influencer was at the start of one movement step.
struct PositionHistoryEntry {
  float x;
  float y;
  int deck;  // deck number
};

struct Influencer {
  int type;    // index into Druidmap; 0 is its own starting body
  int status;  // STATUS_*
  Finepoint speed;
  Finepoint pos;  // on CurLevel
  float health;   // ceiling of energy, drains over time
  float energy;
  float reload_wait;  // seconds until the next shot
  float phase;        // animation picture, 0 to below 8
  float timer;        // running seconds
  float cry_time;     // seconds since the last low-energy cry
  float transfer_sound_time;
  float text_time;   // seconds its remark has been shown
  const char *text;  // its remark; not owned
  PositionHistoryEntry position_history[INFLUENCER_HISTORY_SIZE];
};

extern Influencer Me;
// Index of the newest history entry, 0 to 99.
extern int history_index;
// Seconds the fire key has been held without a direction.
extern float transfer_hold_time;
// Cheat switch: while non-zero the Influencer loses neither health nor energy.
extern int InvincibleMode;

#endif
