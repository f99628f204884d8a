// SPDX-License-Identifier: GPL-2.0-or-later
// The lift ride: the ship's side view with the lit deck and shaft, and the
// ride up and down a shaft's stops to another deck.
#ifndef CORVANE_SHIPSYSTEMS_LIFT_RIDE_H
#define CORVANE_SHIPSYSTEMS_LIFT_RIDE_H

// Draws the ship's side view into UserRect with the deck number lit (none when
// negative) and the shaft rectangle lit (none when negative), and shows it.
void DrawShipSideView(int deck, int row);

// The ride from the stop under the Influencer; returns when it leaves the lift.
void EnterLift(void);

#endif
