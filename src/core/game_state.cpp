// SPDX-License-Identifier: GPL-2.0-or-later
// The counters of the running game: the end of a mission, the score, the death count, the alert.
#include "core/game_state.h"

int GameOver = 0;
float Score = 0.0f;
int ShownScore = 0;
float DeathCount = 0.0f;
int AlertLevel = 0;
