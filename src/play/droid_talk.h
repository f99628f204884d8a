// SPDX-License-Identifier: GPL-2.0-or-later
// Droid talk: the remarks the Influencer and the droids make when they are
// burnt, bumped into or hit. Each does nothing while droid talk is off.
#ifndef CORVANE_PLAY_DROID_TALK_H
#define CORVANE_PLAY_DROID_TALK_H

enum { BURNT_REMARK_COUNT = 7, COLLISION_REMARK_COUNT = 2, HIT_REMARK_COUNT = 5 };

extern const char *const InfluBurntTexts[BURNT_REMARK_COUNT];
extern const char *const CollisionTexts[COLLISION_REMARK_COUNT];
extern const char *const EnemyHitTexts[HIT_REMARK_COUNT];

void AddInfluBurntText(void);
// enemy is a slot of the droid table; a slot outside it is ignored.
void AddCollisionTalk(int enemy);
void AddEnemyHitTalk(int enemy);

#endif
