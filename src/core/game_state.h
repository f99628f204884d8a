// SPDX-License-Identifier: GPL-2.0-or-later
// The program-wide counters of the running game, read by every subsystem:
// kept apart from the frame loop so the lower floors can include them.
#ifndef CORVANE_CORE_GAME_STATE_H
#define CORVANE_CORE_GAME_STATE_H

// Ends the frame loop of the current mission.
extern int GameOver;
// The running score; carried into the next mission after a victory.
extern float Score;
// The score shown in the banner; follows Score by at most one point per frame.
extern int ShownScore;
// Kill weight: a destroyed droid of type t adds t * t; drains over time.
extern float DeathCount;
// Ship alert level 0 to 3, from DeathCount every frame.
extern int AlertLevel;

// Points for the last droid of a deck and for the last droid of the ship.
const float DECK_CLEARED_BONUS = 500.0f;
const float MISSION_BONUS = 1000.0f;

#endif
