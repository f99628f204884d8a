#include "droids/attack.h"

#include <cmath>

#include "core/debug_log.h"
#include "core/game_state.h"
#include "droids/enemies.h"
#include "droids/enemy_movement.h"
#include "influencer/influencer.h"
#include "sound/sound.h"
#include "weapons/bullets_blasts.h"
#include "world/map_queries.h"
#include "world/ship.h"

// A droid this far away or farther does not shoot.
static const float ATTACK_RANGE = 8.0f;
// Stands in for a coordinate difference of exactly 0, so the shot can still be aimed.
static const float ZERO_SUBSTITUTE = 0.01f;
static const float ZERO_SUBSTITUTE_SQUARED = 0.0001f;

static const double PI = 3.141592653589793;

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
  int slot = -1;
  for (int n = 0; n < MAX_BULLETS; n++) {
    if (AllBullets[n].type == STATUS_OUT) {
      slot = n;
      break;
    }
  }
  if (slot < 0) {
    DebugLog(2, "\nvoid AttackInfluencer(void):  no free bullets... giving up\n");
    return;
  }
  Bullet &b = AllBullets[slot];

  // Aimed straight at the Influencer but not normalised: the larger axis gets the
  // full speed, so a diagonal shot flies up to sqrt(2) times faster.
  float v = Bulletmap[g].speed;
  if (fabsf(dx) >= fabsf(dy)) {
    b.speed.x = v;
    b.speed.y = dy * v / dx;
    if (dx < 0) {
      b.speed.x = -b.speed.x;
      b.speed.y = -b.speed.y;
    }
  } else {
    b.speed.x = dx * v / dy;
    b.speed.y = v;
    if (dy < 0) {
      b.speed.x = -b.speed.x;
      b.speed.y = -b.speed.y;
    }
  }
  b.angle = (float)(-(atan2((double)b.speed.y, (double)b.speed.x) * 180.0 / PI + 90.0));
  // Half a tile ahead along the larger axis; a bullet type without speed starts on its shooter.
  double scale = fabsf(v);
  if (scale > 0) {
    b.pos.x = (float)(e.pos.x + (b.speed.x / scale) * 0.5);
    b.pos.y = (float)(e.pos.y + (b.speed.y / scale) * 0.5);
  } else {
    b.pos = e.pos;
  }
  e.reload_wait = Bulletmap[g].recharge_time;
  b.age = 0;
  b.type = (Uint8)g;
  b.frames = 0;
}

void DestroyEnemy(int i) {
  if (i < 0 || i >= ENEMY_SLOTS) return;
  Enemy &e = AllEnemys[i];
  e.status = STATUS_TERMINATED;
  Score += (float)DroidSpecOf(e.type).score;
  DeathCount += (float)((long long)e.type * e.type);
  SpawnBlast(e.pos.x, e.pos.y, DROID_BLAST);
  if (IsDeckCleared()) {
    Score += 500.0f;
    CurLevel->empty = 1;
    CurLevel->light_timer = 1.0f;
  }
}
