// SPDX-License-Identifier: GPL-2.0-or-later
// Shots and explosions: two fixed tables of 100 slots each, the flight of the
// bullets with their hit tests in short sub-steps, and the blasts that burn.
#ifndef CORVANE_PLAY_BULLETS_BLASTS_H
#define CORVANE_PLAY_BULLETS_BLASTS_H

#include <SDL.h>

#include "core/types.h"

enum {
  MAX_BULLETS = 100,
  MAX_BLASTS = 100,
  BULLET_PICTURE_SLOTS = 12,
  FLASH = 3  // the bullet type that hits everything in sight at once
};

// Blast types, and the requests of SpawnBlast.
enum { BULLET_BLAST = 0, DROID_BLAST = 1, QUIET_DROID_BLAST = 2 };

struct Bullet {
  Finepoint pos;  // (-1, -1) in a free slot
  Finepoint last_pos;
  Finepoint speed;
  Uint8 type;  // STATUS_OUT marks a free slot
  Uint8 phase;
  int frames;
  float age;
  Sint8 from_influencer;  // such a bullet never hits the Influencer
  int shooter;
  float angle;  // degrees; 0 straight up, -90 to the right
  int pictures_made;
  SDL_Surface *pictures[BULLET_PICTURE_SLOTS];  // owned by the slot
};

struct Blast {
  Finepoint pos;
  int type;  // BULLET_BLAST, DROID_BLAST or STATUS_OUT
  float phase;
  int burn_text_done;
  Uint8 harmless;  // cannot hurt the Influencer
};

extern Bullet AllBullets[MAX_BULLETS];
extern Blast AllBlasts[MAX_BLASTS];

// Seconds since the last in-blast sound; advanced every frame, 2.0 at mission start.
extern float InBlastSoundTimer;

// A bullet type that may fly: one of the ruleset's, and not the free-slot mark.
int IsValidBulletType(int type);

// The first free slot of each table, or -1 when every slot is busy.
int FindFreeBulletSlot(void);
int FindFreeBlastSlot(void);

// Puts a bullet of type into slot: its speed, its angle along that speed and
// its start half a tile ahead of origin along the speed (on origin for a type
// without speed). The shooter's side and number are the caller's to set.
void LaunchBullet(int slot, Finepoint origin, Finepoint speed, int type);

void AdvanceBullets(void);
void CheckBulletHits(int n);
void DeleteBullet(int n);

// request BULLET_BLAST, DROID_BLAST or QUIET_DROID_BLAST (a droid blast that
// spares the Influencer); any other request starts nothing.
void SpawnBlast(float x, float y, int request);
void AdvanceBlasts(void);
void ClearBlast(int n);
void ApplyBlastDamage(int n);

// Mission start and lift ride: every bullet deleted, every blast slot freed.
void DeleteAllBullets(void);
void ClearAllBlasts(void);

#endif
