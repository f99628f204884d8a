// SPDX-License-Identifier: GPL-2.0-or-later
// The Influencer's shot, its explosion and the defeat sequence.
#include "play/firing.h"

#include <cmath>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/random.h"
#include "core/screen_hooks.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "sound/sound.h"
#include "play/bullets_blasts.h"

enum { INFLUENCER_EXPLOSION_BLASTS = 10 };

// The firing direction: keys (up over down, right over left), or the pointer
// while the left button is held and the pointer is off the centre.
static Finepoint AimDirection(void) {
  Finepoint aim = {0, 0};
  if (DownHeld()) aim.y = 1;
  if (UpHeld()) aim.y = -1;
  if (LeftHeld()) aim.x = -1;
  if (RightHeld()) aim.x = 1;
  if (MouseLeftHeld() && (input_axis.x != 0 || input_axis.y != 0)) {
    int m = abs(input_axis.x) > abs(input_axis.y) ? abs(input_axis.x) : abs(input_axis.y);
    aim.x = (float)((double)input_axis.x / m);
    aim.y = (float)((double)input_axis.y / m);
  }
  return aim;
}

void FireBullet(void) {
  int g = DroidSpecOf(Me.type).weapon_type;
  // A weapon the ruleset does not have fires nothing.
  if (!IsValidBulletType(g)) return;
  float v = Bulletmap[g].speed;
  if (Me.reload_wait > 0) return;
  // Without a direction there is nothing to aim at (the pointer button can count as
  // a direction after its click was taken); no shot rather than a bullet without a course.
  Finepoint aim = AimDirection();
  if (aim.x == 0 && aim.y == 0) return;

  Me.reload_wait = Bulletmap[g].recharge_time;
  PlayFireSound(g);

  // With every slot busy the shot takes over slot 0: it is never lost.
  int slot = FindFreeBulletSlot();
  if (slot < 0) {
    slot = 0;
    DeleteBullet(slot);
  }
  float l = sqrtf(aim.x * aim.x + aim.y * aim.y);
  Finepoint speed = {aim.x / l * v, aim.y / l * v};
  LaunchBullet(slot, Me.pos, speed, g);
  Bullet &b = AllBullets[slot];
  b.from_influencer = 1;
  b.shooter = -1;
  DebugLog(1, "\nFireBullet(...) : Phase of bullet=%d.", b.phase);
  DebugLog(1, "\nFireBullet(...) : angle of bullet=%f.", b.angle);
}

void ExplodeInfluencer(void) {
  Me.status = STATUS_TERMINATED;
  DebugLog(2, "\nvoid ExplodeInfluencer(void): Real function call confirmed.");
  int taken[INFLUENCER_EXPLOSION_BLASTS];
  for (int i = 0; i < INFLUENCER_EXPLOSION_BLASTS; i++) {
    int slot = FindFreeBlastSlot();
    if (slot < 0) {
      // A full table never costs the explosion: it takes over the lowest slots
      // that hold none of its own blasts.
      DebugLog(1, "\n\nWent out of blasts in ExplodeInfluencer...\n\n");
      for (slot = 0; slot < MAX_BLASTS; slot++) {
        int own = 0;
        for (int k = 0; k < i; k++) own |= taken[k] == slot;
        if (!own) break;
      }
    }
    taken[i] = slot;
    Blast &blast = AllBlasts[slot];
    blast.type = DROID_BLAST;
    blast.pos.x = (float)(Me.pos.x - 0.5 * DroidBodyRadius + RandomUpTo(10) * 0.05);
    blast.pos.y = (float)(Me.pos.y - 0.5 * DroidBodyRadius + RandomUpTo(10) * 0.05);
    blast.phase = i * 0.2f;
    // The destroyed Influencer is not burnt again by its own explosion.
    blast.harmless = 1;
    blast.burn_text_done = 1;
  }
  PlaySample(SOUND_ENTRY_INFLU_EXPLOSION);
}

void RunDefeatSequence(void) {
  Me.status = STATUS_TERMINATED;
  ExplodeInfluencer();
  if (!OpenDefeatScreens()) HoldFrameDuration();
  GameOver = 1;
}
