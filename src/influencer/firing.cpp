#include "influencer/firing.h"

#include <cmath>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/shutdown.h"
#include "droids/enemy_movement.h"
#include "influencer/influencer.h"
#include "sound/sound.h"
#include "weapons/bullets_blasts.h"

void (*DefeatScreens)(void) = nullptr;

static const double PI = 3.141592653589793;
enum { INFLUENCER_EXPLOSION_BLASTS = 10, INFLUENCER_EXPLOSION_SAMPLE = 26 };

// The firing direction: keys (up over down, right over left), or the pointer
// while the left button is held and the pointer is off the centre.
static Finepoint AimDirection(void) {
  Finepoint aim = {0, 0};
  if (KeyHeld(SDLK_DOWN) || KeyHeld('s')) aim.y = 1;
  if (KeyHeld(SDLK_UP) || KeyHeld('w')) aim.y = -1;
  if (KeyHeld(SDLK_LEFT) || KeyHeld('a')) aim.x = -1;
  if (KeyHeld(SDLK_RIGHT) || KeyHeld('d')) aim.x = 1;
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
  int slot = 0;
  for (int n = 0; n < MAX_BULLETS; n++) {
    if (AllBullets[n].type == STATUS_OUT) {
      slot = n;
      break;
    }
  }
  if (AllBullets[slot].type != STATUS_OUT) DeleteBullet(slot);
  Bullet &b = AllBullets[slot];
  b.pos = Me.pos;
  b.type = (Uint8)g;
  b.from_influencer = 1;
  b.shooter = -1;

  float l = sqrtf(aim.x * aim.x + aim.y * aim.y);
  b.speed.x = aim.x / l;
  b.speed.y = aim.y / l;
  b.angle = (float)(-(atan2((double)aim.y, (double)aim.x) * 180.0 / PI + 90.0));
  DebugLog(1, "\nFireBullet(...) : Phase of bullet=%d.", b.phase);
  DebugLog(1, "\nFireBullet(...) : angle of bullet=%f.", b.angle);
  b.speed.x *= v;
  b.speed.y *= v;
  // Half a tile ahead of the Influencer; a bullet type without speed starts on it.
  if (v != 0) {
    b.pos.x = (float)(b.pos.x + ((double)b.speed.x / v) * 0.5);
    b.pos.y = (float)(b.pos.y + ((double)b.speed.y / v) * 0.5);
  }
  b.age = 0;
  b.frames = 0;
}

void ExplodeInfluencer(void) {
  Me.status = STATUS_TERMINATED;
  DebugLog(2, "\nvoid ExplodeInfluencer(void): Real function call confirmed.");
  for (int i = 0; i < INFLUENCER_EXPLOSION_BLASTS; i++) {
    int slot = -1;
    for (int n = 0; n < MAX_BLASTS; n++) {
      if (AllBlasts[n].type == STATUS_OUT) {
        slot = n;
        break;
      }
    }
    if (slot < 0) {
      DebugLog(1, "\n\nWent out of blasts in ExplodeInfluencer...\n\n");
      ShutdownProgram(-1);
    }
    Blast &blast = AllBlasts[slot];
    blast.type = DROID_BLAST;
    blast.pos.x = (float)(Me.pos.x - 0.5 * DroidBodyRadius + RandomUpTo(10) * 0.05);
    blast.pos.y = (float)(Me.pos.y - 0.5 * DroidBodyRadius + RandomUpTo(10) * 0.05);
    blast.phase = i * 0.2f;
    // The destroyed Influencer is not burnt again by its own explosion.
    blast.harmless = 1;
    blast.burn_text_done = 1;
  }
  PlaySample(INFLUENCER_EXPLOSION_SAMPLE);
}

void RunDefeatSequence(void) {
  Me.status = STATUS_TERMINATED;
  ExplodeInfluencer();
  if (DefeatScreens != nullptr) {
    DefeatScreens();
  } else {
    HoldFrameDuration();
  }
  GameOver = 1;
}
