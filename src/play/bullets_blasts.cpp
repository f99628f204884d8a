// SPDX-License-Identifier: GPL-2.0-or-later
// The bullet and blast tables: flight, hit tests in sub-steps, blasts and their damage.
#include "play/bullets_blasts.h"

#include <cmath>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "data/ruleset.h"
#include "play/droid_talk.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "sound/sound.h"
#include "world/map_queries.h"
#include "world/ship.h"

Bullet AllBullets[MAX_BULLETS];
Blast AllBlasts[MAX_BLASTS];
float InBlastSoundTimer = 2.0f;

// Both tables start with every slot free, before any mission has cleared them.
static int MarkTablesFree(void) {
  for (Bullet &b : AllBullets) {
    b.type = STATUS_OUT;
    b.pos.x = b.pos.y = -1;
  }
  for (Blast &b : AllBlasts) b.type = STATUS_OUT;
  return 1;
}
[[maybe_unused]] static const int tables_marked_free = MarkTablesFree();

// Sub-steps of a bullet's move, in tiles; short enough that no wall or droid is jumped.
static const double BULLET_STEP = 0.1;
// Two bullets this close (squared distance, 0.15625 squared) destroy each other.
static const float BULLET_BULLET_DISTANCE_SQUARED = 0.0244140625f;
static const float FLASH_DURATION = 0.1f;
// A bullet is tested as a body point, not as a line of sight.
static const int BODY_TEST = 0;

int IsValidBulletType(int type) {
  // A slot keeps its type in 8 bits, where STATUS_OUT marks it free.
  return Bulletmap != nullptr && type >= 0 && type < BulletTypeCount && type != STATUS_OUT && type <= 255;
}

static int BulletDamage(int type) { return IsValidBulletType(type) ? Bulletmap[type].damage : 0; }

// How close a bullet must come to a droid's centre, squared.
static double HitDistanceSquared(void) { return ((double)DroidBodyRadius + 0.0625) * 0.3625; }

static float SquaredDistance(Finepoint a, Finepoint b) {
  float dx = a.x - b.x;
  float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

int FindFreeBulletSlot(void) {
  for (int n = 0; n < MAX_BULLETS; n++)
    if (AllBullets[n].type == STATUS_OUT) return n;
  return -1;
}

int FindFreeBlastSlot(void) {
  for (int n = 0; n < MAX_BLASTS; n++)
    if (AllBlasts[n].type == STATUS_OUT) return n;
  return -1;
}

static const double PI = 3.141592653589793;

void LaunchBullet(int slot, Finepoint origin, Finepoint speed, int type) {
  if (slot < 0 || slot >= MAX_BULLETS) return;
  Bullet &b = AllBullets[slot];
  b.type = (Uint8)type;
  b.speed = speed;
  b.angle = (float)(-(atan2((double)speed.y, (double)speed.x) * 180.0 / PI + 90.0));
  double v = IsValidBulletType(type) ? fabsf(Bulletmap[type].speed) : 0.0;
  if (v > 0) {
    b.pos.x = (float)(origin.x + (speed.x / v) * 0.5);
    b.pos.y = (float)(origin.y + (speed.y / v) * 0.5);
  } else {
    b.pos = origin;
  }
  b.age = 0;
  b.frames = 0;
}

void AdvanceBullets(void) {
  for (Bullet &b : AllBullets) {
    if (b.type == STATUS_OUT) continue;
    b.last_pos = b.pos;
    b.pos.x += b.speed.x * FrameDuration();
    b.pos.y += b.speed.y * FrameDuration();
    b.frames++;
    b.age += FrameDuration();
  }
}

static void FlashStrike(void) {
  int damage = BulletDamage(FLASH);
  int deck = CurLevel->number;
  int count = EnemySlotsInUse();
  for (int i = 0; i < count; i++) {
    Enemy &e = AllEnemys[i];
    if (e.deck != deck) continue;
    if (IsVisible(e.pos) && !DroidSpecOf(e.type).disruptor_immune) {
      e.energy -= damage;
      AddEnemyHitTalk(i);
    }
  }
  if (!InvincibleMode && !DroidSpecOf(Me.type).disruptor_immune) Me.energy -= damage;
}

// The flash hurts everything in sight once, in the first check after its first
// move, and is gone once its time is up: acting comes first, so that even a
// first frame longer than its time lets it act.
static void FlashHits(Bullet &b) {
  if (b.frames == 1) FlashStrike();
  if (b.age >= FLASH_DURATION) {
    b.from_influencer = 0;
    b.age = 0;
    b.type = STATUS_OUT;
    b.frames = 0;
  }
}

void CheckBulletHits(int n) {
  if (n < 0 || n >= MAX_BULLETS) return;
  Bullet &b = AllBullets[n];
  if (b.type == FLASH) {
    FlashHits(b);
    return;
  }
  if (b.type == STATUS_OUT) return;

  Finepoint d = {b.pos.x - b.last_pos.x, b.pos.y - b.last_pos.y};
  double length = sqrt((double)d.x * d.x + (double)d.y * d.y);
  int steps = (int)(length / BULLET_STEP);
  b.pos = b.last_pos;
  if (steps == 0) {
    steps = 1;
  } else {
    d.x /= steps;
    d.y /= steps;
  }

  double hit_distance = HitDistanceSquared();
  int damage = BulletDamage(b.type);
  int deck = CurLevel->number;
  int count = EnemySlotsInUse();
  for (int step = 0; step < steps; step++) {
    b.pos.x += d.x;
    b.pos.y += d.y;

    // A wall hit always leaves a bullet blast, whatever blast the type names.
    if (CheckPassable(b.pos.x, b.pos.y, BODY_TEST) != PASSABLE) {
      SpawnBlast(b.pos.x, b.pos.y, BULLET_BLAST);
      DeleteBullet(n);
      return;
    }

    if (!b.from_influencer && SquaredDistance(b.pos, Me.pos) < hit_distance) {
      PlayHitSound();
      if (!InvincibleMode) Me.energy -= damage;
      DeleteBullet(n);
      return;
    }

    // Droid shots hit droids too, their shooter included.
    for (int i = 0; i < count; i++) {
      Enemy &e = AllEnemys[i];
      if (e.deck != deck || !IsLiveStatus(e.status)) continue;
      if (SquaredDistance(b.pos, e.pos) < hit_distance) {
        e.energy -= damage;
        DeleteBullet(n);
        PlayHitSound();
        return;
      }
    }

    for (int j = 0; j < MAX_BULLETS; j++) {
      if (j == n) continue;
      const Bullet &other = AllBullets[j];
      if (other.type == STATUS_OUT || other.type == FLASH) continue;
      if (SquaredDistance(b.pos, other.pos) <= BULLET_BULLET_DISTANCE_SQUARED) {
        DebugLog(1, "\nBullet-Bullet-Collision detected...");
        SpawnBlast(b.pos.x, b.pos.y, DROID_BLAST);
        DeleteBullet(n);
        DeleteBullet(j);
        return;
      }
    }
  }
}

void DeleteBullet(int n) {
  if (n < 0 || n >= MAX_BULLETS) return;
  Bullet &b = AllBullets[n];
  if (b.type == STATUS_OUT) return;
  if (b.pictures_made) {
    DebugLog(1, "\nvoid DeleteBullet(...): freeing this bullets attached surfaces...");
    // A slot owns at most its 12 pictures, whatever the theme claims for the type.
    int phases = IsValidBulletType(b.type) ? Bulletmap[b.type].phases : BULLET_PICTURE_SLOTS;
    if (phases < 0 || phases > BULLET_PICTURE_SLOTS) phases = BULLET_PICTURE_SLOTS;
    for (int p = 0; p < phases; p++) {
      if (b.pictures[p] != nullptr) SDL_FreeSurface(b.pictures[p]);
      b.pictures[p] = nullptr;
    }
    b.pictures_made = 0;
  }
  b.angle = 0;
  b.type = STATUS_OUT;
  b.phase = 0;
  b.pos.x = -1;
  b.pos.y = -1;
  b.age = 0;
  b.frames = 0;
  b.from_influencer = 0;
}

void DeleteAllBullets(void) {
  for (int n = 0; n < MAX_BULLETS; n++) DeleteBullet(n);
}

void SpawnBlast(float x, float y, int request) {
  if (request != BULLET_BLAST && request != DROID_BLAST && request != QUIET_DROID_BLAST) return;
  // With every slot busy the new blast takes over slot 0: it always shows.
  int slot = FindFreeBlastSlot();
  if (slot < 0) slot = 0;
  Blast &blast = AllBlasts[slot];
  blast.pos.x = x;
  blast.pos.y = y;
  blast.phase = 0;
  blast.burn_text_done = 0;
  if (request == QUIET_DROID_BLAST) {
    blast.type = DROID_BLAST;
    blast.harmless = 1;
  } else {
    blast.type = request;
    blast.harmless = 0;
  }
  if (blast.type == DROID_BLAST) PlayBlastSound();
}

void AdvanceBlasts(void) {
  for (int n = 0; n < MAX_BLASTS; n++) {
    Blast &blast = AllBlasts[n];
    if (blast.type == STATUS_OUT) continue;
    if (blast.type == DROID_BLAST) ApplyBlastDamage(n);
    const BlastSpec &spec = Blastmap[blast.type == DROID_BLAST ? DROID_BLAST : BULLET_BLAST];
    // A blast without pictures or without animation time is over at once.
    if (spec.animation_time > 0) {
      blast.phase += FrameDuration() * spec.phases / spec.animation_time;
    } else {
      blast.phase = (float)spec.phases;
    }
    if (blast.phase >= (float)spec.phases) ClearBlast(n);
  }
}

void ClearBlast(int n) {
  if (n >= 0 && n < MAX_BLASTS) AllBlasts[n].type = STATUS_OUT;
}

void ClearAllBlasts(void) {
  for (int n = 0; n < MAX_BLASTS; n++) ClearBlast(n);
}

static float Distance(Finepoint a, Finepoint b) { return sqrtf(SquaredDistance(a, b)); }

void ApplyBlastDamage(int n) {
  if (n < 0 || n >= MAX_BLASTS) return;
  Blast &blast = AllBlasts[n];

  // Blasts eat bullets, the flash included.
  for (int j = 0; j < MAX_BULLETS; j++) {
    Bullet &b = AllBullets[j];
    if (b.type == STATUS_OUT) continue;
    if (Distance(b.pos, blast.pos) < BlastDamageRadius) {
      SpawnBlast(b.pos.x, b.pos.y, BULLET_BLAST);
      DeleteBullet(j);
    }
  }

  // Energy is only brought down to 0 here; the droid's own step destroys it.
  int deck = CurLevel->number;
  int count = EnemySlotsInUse();
  for (int i = 0; i < count; i++) {
    Enemy &e = AllEnemys[i];
    if (e.status == STATUS_OUT || e.deck != deck) continue;
    if (Distance(e.pos, blast.pos) < BlastDamageRadius + DroidBodyRadius) e.energy -= BlastDamageRate * FrameDuration();
    if (e.energy < 0) e.energy = 0;
  }

  if (blast.harmless) return;
  if (Distance(Me.pos, blast.pos) < BlastDamageRadius + DroidBodyRadius) {
    if (!InvincibleMode) {
      Me.energy -= BlastDamageRate * FrameDuration();
      if (!blast.burn_text_done) {
        AddInfluBurntText();
        blast.burn_text_done = 1;
      }
    }
    if ((double)InBlastSoundTimer > 1.2) {
      PlayInBlastSound();
      InBlastSoundTimer = 0;
    }
  }
}
