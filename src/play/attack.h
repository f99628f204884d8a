// SPDX-License-Identifier: GPL-2.0-or-later
// Hostile droids shooting at the Influencer, and the end of a droid.
#ifndef CORVANE_PLAY_ATTACK_H
#define CORVANE_PLAY_ATTACK_H

// Droid i decides whether to shoot at the Influencer this frame.
void AttackInfluencer(int i);
// Droid i is destroyed: score, death count, its blast, and the deck-cleared bonus.
void DestroyEnemy(int i);

#endif
