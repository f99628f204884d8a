// SPDX-License-Identifier: GPL-2.0-or-later
// The circuit board's rules: circuits invented, current spread, rows won, the opponent and one bout.
#include "takeover/board.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "core/frame_clock.h"
#include "core/input.h"
#include "core/random.h"
#include "sound/sound.h"

int Circuit[BOARD_COLORS][BOARD_COLUMNS][BOARD_ROWS];
int Activation[BOARD_COLORS][BOARD_COLUMNS][BOARD_ROWS];
int CapsuleTimer[BOARD_COLORS][BOARD_ROWS];
int RowOwner[BOARD_ROWS];
int LeadingColor = TIE_COLOR;
int OwnColor = 0;
int RivalColor = 1;
int CapsulesLeft[2];
int CapsuleRow[BOARD_COLORS];
int RivalDirection = 1;
int RowFlicker = 0;

// How often a drawn element kind is kept (percent); kind 6 is never kept.
static const int ACCEPTANCE[7] = {100, 2, 5, 5, 5, 5, -1};

int PassesRight(int element) {
  switch (element) {
    case WIRE:
    case LATCH:
    case SWAPPER:
    case SPLIT_TOP:
    case SPLIT_BOTTOM:
    case JOIN_OUT:
      return 1;
    default:
      return 0;
  }
}

static int IsSplitOutput(int element) { return element == SPLIT_TOP || element == SPLIT_BOTTOM; }

void ClearCircuit(void) {
  memset(Circuit, 0, sizeof Circuit);
  memset(Activation, 0, sizeof Activation);
  for (int r = 0; r < BOARD_ROWS; r++) RowOwner[r] = r % 2;
}

// Fills column L (1 or 2) of colour s's circuit, reading the column P = L - 1 to its left.
static void InventColumn(int s, int L) {
  int(*left)[BOARD_ROWS] = &Circuit[s][L - 1];
  int *cell = Circuit[s][L];
  int r = 0;
  while (r < BOARD_ROWS) {
    if (cell[r] != WIRE) {
      r++;
      continue;
    }
    int blocks = !PassesRight((*left)[r]);
    for (;;) {
      int k = RandomUpTo(6);
      int p = RandomUpTo(100);
      if (p > ACCEPTANCE[k]) continue;
      if (k == 0) {
        cell[r] = blocks ? BLANK : WIRE;
        r++;
      } else if (k == 1) {
        cell[r] = blocks ? BLANK : WIRE_STOP;
        r++;
      } else if (k == 2) {
        cell[r] = blocks ? BLANK : LATCH;
        r++;
      } else if (k == 3) {
        if (L != 2) continue;
        cell[r] = blocks ? BLANK : SWAPPER;
        r++;
      } else if (k == 4) {
        if (r > BOARD_ROWS - 3 || !PassesRight((*left)[r + 1]) || IsSplitOutput((*left)[r]) ||
            IsSplitOutput((*left)[r + 2])) {
          continue;
        }
        // only the middle row feeds the split
        if (PassesRight((*left)[r])) (*left)[r] = WIRE_STOP;
        if (PassesRight((*left)[r + 2])) (*left)[r + 2] = WIRE_STOP;
        cell[r] = SPLIT_TOP;
        cell[r + 1] = SPLIT_IN;
        cell[r + 2] = SPLIT_BOTTOM;
        r += 3;
      } else {  // k == 5
        if (r > BOARD_ROWS - 3 || !PassesRight((*left)[r]) || !PassesRight((*left)[r + 2])) continue;
        if (PassesRight((*left)[r + 1])) (*left)[r + 1] = WIRE_STOP;
        cell[r] = JOIN_TOP;
        cell[r + 1] = JOIN_OUT;
        cell[r + 2] = JOIN_BOTTOM;
        r += 3;
      }
      break;
    }
  }
}

void InventCircuit(void) {
  ClearCircuit();
  for (int s = 0; s < BOARD_COLORS; s++) {
    for (int L = 1; L <= 2; L++) InventColumn(s, L);
  }
}

int IsRowLive(int color, int row) {
  if (color < 0 || color >= BOARD_COLORS || row < 0 || row >= BOARD_ROWS) return 0;
  return Activation[color][2][row] > 0 && PassesRight(Circuit[color][2][row]);
}

// Live cell (column, row) of colour s that hands its current on to the right.
static int FeedsRight(int s, int column, int row) {
  return Activation[s][column][row] > 0 && PassesRight(Circuit[s][column][row]);
}

static int LiveAt(int s, int column, int row) {
  if (row < 0 || row >= BOARD_ROWS) return 0;
  return Activation[s][column][row] > 0;
}

static int ShouldBeLive(int s, int L, int r) {
  switch (Circuit[s][L][r]) {
    case WIRE:
    case LATCH:
    case SWAPPER:
    case SPLIT_IN:
    case JOIN_TOP:
    case JOIN_BOTTOM:
      return FeedsRight(s, L - 1, r);
    case SPLIT_TOP:
      return LiveAt(s, L, r + 1);
    case SPLIT_BOTTOM:
      return LiveAt(s, L, r - 1);
    case JOIN_OUT:
      return LiveAt(s, L, r - 1) && LiveAt(s, L, r + 1);
    default:  // WIRE_STOP, BLANK and anything unknown never carry current
      return 0;
  }
}

void PropagateCurrent(void) {
  for (int s = 0; s < BOARD_COLORS; s++) {
    for (int L = 1; L < BOARD_COLUMNS; L++) {
      for (int r = 0; r < BOARD_ROWS; r++) {
        int &a = Activation[s][L][r];
        if (L == 3) {
          a = IsRowLive(s, r);
          continue;
        }
        if (Circuit[s][L][r] == LATCH && a > 0) continue;  // a reached latch holds for the bout
        if (ShouldBeLive(s, L, r)) {
          if (a == 0) a = 1;
        } else {
          a = 0;
        }
      }
    }
  }
}

void UpdateRowOwners(void) {
  RowFlicker = !RowFlicker;
  int owned[2] = {0, 0};
  for (int r = 0; r < BOARD_ROWS; r++) {
    int a = Activation[0][3][r] > 0, b = Activation[1][3][r] > 0;
    int s0 = Circuit[0][2][r] == SWAPPER, s1 = Circuit[1][2][r] == SWAPPER;
    if (a && !b) {
      RowOwner[r] = s0 ? 1 : 0;
    } else if (b && !a) {
      RowOwner[r] = s1 ? 0 : 1;
    } else if (a && b) {
      if (s0 == s1) {
        RowOwner[r] = RowFlicker;
      } else {
        RowOwner[r] = s0 ? 1 : 0;
      }
    }
    if (RowOwner[r] == 0 || RowOwner[r] == 1) owned[RowOwner[r]]++;
  }
  LeadingColor = owned[0] > owned[1] ? 0 : owned[0] < owned[1] ? 1 : TIE_COLOR;
}

void ExpireCapsules(void) {
  for (int s = 0; s < BOARD_COLORS; s++) {
    for (int r = 0; r < BOARD_ROWS; r++) {
      if (CapsuleTimer[s][r] <= 0) continue;
      if (--CapsuleTimer[s][r] > 0) continue;
      Circuit[s][0][r] = WIRE;
      Activation[s][0][r] = 0;
      CapsuleTimer[s][r] = -1;
    }
  }
}

void CycleCurrentPhases(void) {
  for (auto &color : Activation) {
    for (auto &column : color) {
      for (int &a : column) {
        if (a > 0) a = a >= 4 ? 1 : a + 1;
      }
    }
  }
}

int SetCapsule(int color, int player, int life) {
  if (color < 0 || color >= BOARD_COLORS || player < 0 || player > 1) return 0;
  int r = CapsuleRow[color] - 1;
  if (r < 0 || r >= BOARD_ROWS || Circuit[color][0][r] == WIRE_STOP || Activation[color][0][r] != 0) return 0;
  Circuit[color][0][r] = LATCH;
  Activation[color][0][r] = 1;
  CapsuleTimer[color][r] = life;
  CapsulesLeft[player]--;
  CapsuleRow[color] = 0;
  PlaySetCapsuleSound();
  return 1;
}

void RivalMove(void) {
  if (CapsulesLeft[1] <= 0) return;
  switch (RandomUpTo(3)) {
    case 0: {
      int i = CapsuleRow[RivalColor] - 1 + RivalDirection;
      CapsuleRow[RivalColor] = i > BOARD_ROWS - 1 ? 1 : i < 0 ? BOARD_ROWS : i + 1;
      break;
    }
    case 1:
      if (RandomUpTo(100) <= 10) RivalDirection = -RivalDirection;
      break;
    case 2:
      if (RandomUpTo(100) <= 80 && CapsuleRow[RivalColor] >= 1) SetCapsule(RivalColor, 1, RIVAL_CAPSULE_LIFE);
      break;
    default:
      break;
  }
}

// Milliseconds from since to now, with the clock's wrap-around.
static int Elapsed(uint32_t now, uint32_t since) { return (int)(int32_t)(now - since); }

void SpreadCurrent(void) {
  for (int pass = 0; pass < 4; pass++) PropagateCurrent();
  UpdateRowOwners();
}

// The player's input of a bout, held from the pass it is read in until the
// next game step uses it.
struct BoutInput {
  uint32_t press_time;  // when up or down was last latched; the repeat counts from it
  int up_latch;
  int down_latch;
  int fire_latch;
  int wheel_up;  // wheel steps not yet used
  int wheel_down;
};

// Latches what the player holds now: a first press of up or down (restarting
// the repeat), fire, and the wheel's steps.
static void LatchBoutInput(BoutInput *in, uint32_t now) {
  if (!in->up_latch && UpHeld()) {
    in->up_latch = 1;
    in->press_time = now;
  }
  if (!in->down_latch && DownHeld()) {
    in->down_latch = 1;
    in->press_time = now;
  }
  if (!in->fire_latch && (KeyHeld(SDLK_SPACE) || MouseLeftHeld())) in->fire_latch = 1;
  if (WheelUpTaken()) in->wheel_up++;
  if (WheelDownTaken()) in->wheel_down++;
}

// One tick of the countdown: the "Finish-%d" text, its sounds and a current
// phase. Returns 1 when the countdown has run out.
static int TickCountdown(int *countdown, void (*show_text)(const char *)) {
  int finished = 0;
  (*countdown)--;
  if (show_text != nullptr) {
    char text[32];
    snprintf(text, sizeof text, "Finish-%d", *countdown);
    show_text(text);
  }
  if (*countdown == 0) {
    PlayEndCountdownSound();
    finished = 1;
  } else if (*countdown % 10 == 0) {
    PlayCountdownSound();
  }
  CycleCurrentPhases();
  return finished;
}

// One game step: the opponent's move, then the player's latched input (a row
// step by the wheel or a held key once its repeat is due, a capsule on fire),
// then the capsules burn and the current spreads.
static void PlayGameStep(BoutInput *in, uint32_t now) {
  RivalMove();
  int repeat_due = Elapsed(now, in->press_time) > KEY_REPEAT_MS;
  if (in->wheel_up > 0 || (in->up_latch && repeat_due)) {
    if (--CapsuleRow[OwnColor] <= 0) CapsuleRow[OwnColor] = BOARD_ROWS;
    if (!UpHeld()) in->up_latch = 0;
    if (in->wheel_up > 0) in->wheel_up--;
  }
  if (in->wheel_down > 0 || (in->down_latch && repeat_due)) {
    if (++CapsuleRow[OwnColor] > BOARD_ROWS) CapsuleRow[OwnColor] = 1;
    if (!DownHeld()) in->down_latch = 0;
    if (in->wheel_down > 0) in->wheel_down--;
  }
  if (in->fire_latch && CapsulesLeft[0] > 0) SetCapsule(OwnColor, 0, OWN_CAPSULE_LIFE);
  in->fire_latch = 0;
  ExpireCapsules();
  SpreadCurrent();
}

// Burn-out: no input, no opponent, the capsules burning down twice as fast,
// one tick at a time from the tick after last_tick.
static void BurnOut(void (*draw_board)(void), void (*each_pass)(void), uint32_t last_tick) {
  uint32_t t = last_tick + COUNTDOWN_TICK_MS;
  for (int i = 0; i < BURN_OUT_TICKS; i++) {
    if (each_pass != nullptr) each_pass();
    int early = -Elapsed(ClockTicks(), t);
    if (early > 0) ClockDelay((uint32_t)early);
    ExpireCapsules();
    ExpireCapsules();
    CycleCurrentPhases();
    SpreadCurrent();
    if (draw_board != nullptr) draw_board();
    t += COUNTDOWN_TICK_MS;
  }
}

void PlayTakeoverBout(const BoutDisplay *display) {
  void (*show_text)(const char *) = display != nullptr ? display->show_text : nullptr;
  void (*draw_board)(void) = display != nullptr ? display->draw_board : nullptr;
  void (*each_pass)(void) = display != nullptr ? display->each_pass : nullptr;

  ResetWheel();
  PlayCountdownSound();
  int countdown = COUNTDOWN_TICKS;
  uint32_t step_clock = ClockTicks();
  uint32_t tick_clock = step_clock;
  BoutInput input = {};
  int finishing = 0;
  int changed = 1;  // the board is drawn at once, then after each game step

  while (!finishing) {
    if (each_pass != nullptr) each_pass();
    uint32_t now = ClockTicks();
    LatchBoutInput(&input, now);

    // Ctrl+Alt+W wins at once; a plain W is left to the up latch, so held it repeats.
    if (ModHeld(KMOD_CTRL) && ModHeld(KMOD_ALT) && KeyTaken('w')) {
      LeadingColor = OwnColor;
      return;
    }

    if (Elapsed(now, tick_clock) > COUNTDOWN_TICK_MS) {
      // The tick's turn of the current shows with the next step, at most a step later.
      finishing = TickCountdown(&countdown, show_text);
      tick_clock += COUNTDOWN_TICK_MS;
    }

    if (Elapsed(now, step_clock) > GAME_STEP_MS) {
      PlayGameStep(&input, now);
      step_clock += GAME_STEP_MS;
      changed = 1;
    }

    // Between the steps nothing on the board moves: no picture, a short sleep.
    if (changed && draw_board != nullptr) draw_board();
    changed = 0;
    if (!finishing) ClockDelay(WAITING_PASS_MS);
  }

  BurnOut(draw_board, each_pass, tick_clock);
}
