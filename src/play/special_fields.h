// SPDX-License-Identifier: GPL-2.0-or-later
// What the tile under the Influencer does when it arrives there: consoles,
// lifts and refresh points.
#ifndef CORVANE_PLAY_SPECIAL_FIELDS_H
#define CORVANE_PLAY_SPECIAL_FIELDS_H

// Seconds since the last refresh sound; advanced every frame, 2.0 at mission start.
extern float RefreshSoundTimer;

// 1 when the Influencer's mode lets it use a console or a lift.
int InfluencerMayActivate(void);
// Called with the Influencer's new position at the end of each movement step.
void ActSpecialField(float x, float y);
// A refresh point under the Influencer: energy back up to its health, for points.
void RechargeInfluencer(void);
// Test seam: the refresh point acts on every third call; this restarts the count.
void ResetRechargeCounter(void);
// The calls left until the refresh point acts (1 to 3), kept with a mission.
int RechargeCallsLeft(void);
void SetRechargeCallsLeft(int calls);

#endif
