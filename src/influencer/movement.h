// The Influencer's step in a frame: input, modes, acceleration, friction and the
// speed limit, the health drain, the wall correction with its fallback, the
// contacts with droids and the recharge on refresh points.
#ifndef CORVANE_INFLUENCER_MOVEMENT_H
#define CORVANE_INFLUENCER_MOVEMENT_H

#include "core/types.h"

// Seconds since the last refresh sound; advanced every frame, 2.0 at mission start.
extern float RefreshSoundTimer;

// The takeover game, set by the takeover screen once it exists; while it is
// unset a touch in transfer mode starts nothing.
extern void (*TakeoverScreen)(int droid);

void MoveInfluence(void);
void ResolveInfluenceWallContact(void);
void CheckInfluenceDroidContacts(void);
void InfluenceCollisionDamage(int droid);
void RechargeInfluencer(void);
void AdvanceInfluencePhase(void);
void ClampInfluenceSpeed(void);
void ApplyInfluenceFriction(void);
void DrainInfluenceHealth(void);

// Every history entry := the current position and deck (mission start, after the
// start position and CurLevel are set).
void ResetPositionHistory(void);
// The n-th newest history entry (0 the newest).
Finepoint PositionHistoryPoint(int n);

// Test seam: the refresh point acts on every third call; this restarts the count.
void ResetRechargeCounter(void);

#endif
