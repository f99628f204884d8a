// SPDX-License-Identifier: GPL-2.0-or-later
// The takeover game's circuit board: two mirrored circuits of three element
// columns and twelve rows fed by energy capsules, the current running through
// them, the rows of the middle column they win, the computer opponent and one
// timed bout. Pure rules: what a bout shows is passed in by the caller.
#ifndef CORVANE_TAKEOVER_BOARD_H
#define CORVANE_TAKEOVER_BOARD_H

enum {
  BOARD_COLORS = 2,
  BOARD_COLUMNS = 4,  // 0 the capsules, 1 and 2 the invented circuit, 3 the outputs (always WIRE)
  BOARD_ROWS = 12,
  TIE_COLOR = 2
};

// Element codes of the circuit's cells.
enum {
  WIRE = 0,
  WIRE_STOP = 1,
  LATCH = 2,  // also a set capsule in the capsule column
  SWAPPER = 3,
  SPLIT_TOP = 4,
  SPLIT_IN = 5,
  SPLIT_BOTTOM = 6,
  JOIN_TOP = 7,
  JOIN_OUT = 8,
  JOIN_BOTTOM = 9,
  BLANK = 10,
  ELEMENT_CODE_COUNT = 11
};

enum {
  GAME_STEP_MS = 60,
  COUNTDOWN_TICK_MS = 100,
  COUNTDOWN_TICKS = 100,
  BURN_OUT_TICKS = 40,
  KEY_REPEAT_MS = 110,
  OWN_CAPSULE_LIFE = 80,  // game steps
  RIVAL_CAPSULE_LIFE = 40
};

extern int Circuit[BOARD_COLORS][BOARD_COLUMNS][BOARD_ROWS];
extern int Activation[BOARD_COLORS][BOARD_COLUMNS][BOARD_ROWS];  // 0 dead, 1 to 4 the live phase
extern int CapsuleTimer[BOARD_COLORS][BOARD_ROWS];               // game steps left, -1 none
extern int RowOwner[BOARD_ROWS];
extern int LeadingColor;  // 0, 1, or TIE_COLOR
extern int OwnColor;
extern int RivalColor;
extern int CapsulesLeft[2];           // by player: 0 the Influencer, 1 the opponent
extern int CapsuleRow[BOARD_COLORS];  // 1 to 12 the waiting capsule's row + 1, 0 just after a capsule was set
extern int RivalDirection;            // +1 or -1; carries over between bouts
extern int RowFlicker;                // toggled at every row-owner update; decides rows both colours claim

// Whether a live element of this code hands its current to the next column.
int PassesRight(int element);

void ClearCircuit(void);
void InventCircuit(void);
void PropagateCurrent(void);
int IsRowLive(int color, int row);
void UpdateRowOwners(void);
void ExpireCapsules(void);
void CycleCurrentPhases(void);
// The current of one game step: four passes (enough for the cells that read the
// row below from the pass before), then the row owners.
void SpreadCurrent(void);
// Sets a capsule of color at its CapsuleRow for player (0 or 1) with life game
// steps, if that row takes one; returns 1 when set.
int SetCapsule(int color, int player, int life);
void RivalMove(void);

// What a bout shows while it runs; any may be null.
struct BoutDisplay {
  void (*show_text)(const char *text);  // the banner's left text ("Finish-%d")
  void (*draw_board)(void);
  void (*each_pass)(void);  // at the start of every pass, before input is read
};

// One timed bout on the current board: 10 s of play, then 4 s of burn-out.
// Leaves the result in LeadingColor.
void PlayTakeoverBout(const BoutDisplay *display);

#endif
