// SPDX-License-Identifier: GPL-2.0-or-later
// Hostile droids firing at the Influencer, and the destruction of a droid with its score.
#include "play/attack.h"

#include <cmath>

#include "core/debug_log.h"
#include "core/game_state.h"
#include "core/random.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "sound/sound.h"
#include "play/bullets_blasts.h"
#include "world/map_queries.h"
#include "world/ship.h"

// A droid this far away or farther does not shoot.
static const float ATTACK_RANGE = 8.0f;
// Stands in for a coordinate difference of exactly 0, so the shot can still be aimed.
static const float ZERO_SUBSTITUTE = 0.01f;
static const float ZERO_SUBSTITUTE_SQUARED = 0.0001f;

void AttackInfluencer(int i) {
  if (i < 0 || i >= ENEMY_SLOTS) return;
  Enemy &e = AllEnemys[i];
  if (e.deck != CurLevel->number || e.status == STATUS_OUT) return;

  float dx = Me.pos.x - e.pos.x;
  float dy = Me.pos.y - e.pos.y;
  float dx2 = dx * dx;
  float dy2 = dy * dy;
  if (dx == 0) {
    dx = ZERO_SUBSTITUTE;
    dx2 = ZERO_SUBSTITUTE_SQUARED;
  }
  if (dy == 0) {
    dy = ZERO_SUBSTITUTE;
    dy2 = ZERO_SUBSTITUTE_SQUARED;
  }

  const DruidSpec &spec = DroidSpecOf(e.type);
  int g = spec.weapon_type;
  if (sqrtf(dx2 + dy2) >= ATTACK_RANGE) return;
  if (e.reload_wait != 0) return;
  if (!IsVisible(e.pos)) return;

  // The droid declines and waits up to 5 s before it may try again.
  if (RandomUpTo(100) >= spec.aggression_rate) {
    e.reload_wait += RandomUpTo(1000) * 5.0 / 1000.0;
    return;
  }
  // A weapon the ruleset does not have fires nothing.
  if (!IsValidBulletType(g)) return;

  PlayFireSound(g);
  int slot = FindFreeBulletSlot();
  if (slot < 0) {
    DebugLog(2, "\nvoid AttackInfluencer(void):  no free bullets... giving up\n");
    return;
  }

  // Aimed straight at the Influencer but not normalised: the larger axis gets the
  // full speed, so a diagonal shot flies up to sqrt(2) times faster.
  float v = Bulletmap[g].speed;
  Finepoint speed;
  if (fabsf(dx) >= fabsf(dy)) {
    speed.x = v;
    speed.y = dy * v / dx;
    if (dx < 0) {
      speed.x = -speed.x;
      speed.y = -speed.y;
    }
  } else {
    speed.x = dx * v / dy;
    speed.y = v;
    if (dy < 0) {
      speed.x = -speed.x;
      speed.y = -speed.y;
    }
  }
  LaunchBullet(slot, e.pos, speed, g);
  e.reload_wait = Bulletmap[g].recharge_time;
}

void DestroyEnemy(int i) {
  if (i < 0 || i >= ENEMY_SLOTS) return;
  Enemy &e = AllEnemys[i];
  e.status = STATUS_TERMINATED;
  Score += (float)DroidSpecOf(e.type).score;
  DeathCount += (float)((long long)e.type * e.type);
  SpawnBlast(e.pos.x, e.pos.y, DROID_BLAST);
  if (IsDeckCleared()) {
    Score += DECK_CLEARED_BONUS;
    CurLevel->empty = 1;
    CurLevel->light_timer = 1.0f;
  }
}
