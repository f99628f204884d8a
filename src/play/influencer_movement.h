// SPDX-License-Identifier: GPL-2.0-or-later
// The Influencer's step in a frame: input, modes, acceleration, friction and the
// speed limit, the health drain, the wall correction with its fallback, the
// contacts with droids and the recharge on refresh points.
#ifndef CORVANE_PLAY_INFLUENCER_MOVEMENT_H
#define CORVANE_PLAY_INFLUENCER_MOVEMENT_H

#include "core/types.h"

void MoveInfluence(void);
void ResolveInfluenceWallContact(void);
void CheckInfluenceDroidContacts(void);
void InfluenceCollisionDamage(int droid);
void AdvanceInfluencePhase(void);
void ClampInfluenceSpeed(void);
void ApplyInfluenceFriction(void);
void DrainInfluenceHealth(void);

// Every history entry := the current position and deck (mission start, after the
// start position and CurLevel are set).
void ResetPositionHistory(void);
// The n-th newest history entry (0 the newest).
Finepoint PositionHistoryPoint(int n);

#endif
