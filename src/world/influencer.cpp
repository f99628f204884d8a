// SPDX-License-Identifier: GPL-2.0-or-later
// The Influencer's record and the state that goes with it.
#include "world/influencer.h"

Influencer Me;
int history_index = 0;
float transfer_hold_time = 0.0f;
int InvincibleMode = 0;
