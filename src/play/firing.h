// SPDX-License-Identifier: GPL-2.0-or-later
// The Influencer's weapon and its end.
#ifndef CORVANE_PLAY_FIRING_H
#define CORVANE_PLAY_FIRING_H

// One shot of the current body's weapon, aimed by the keys or the pointer.
void FireBullet(void);
// Ten staggered droid blasts around the destroyed Influencer.
void ExplodeInfluencer(void);
// The destroyed Influencer's end of the mission; sets GameOver.
void RunDefeatSequence(void);

#endif
