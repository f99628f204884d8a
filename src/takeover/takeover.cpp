#include "takeover/takeover.h"

#include <SDL.h>

#include "core/game_state.h"
#include "data/ruleset.h"
#include "droids/enemies.h"
#include "influencer/influencer.h"
#include "sound/sound.h"
#include "takeover/board.h"

int SavedEnergy = 0;

int DroidClassDigit(int type) {
  if (Druidmap == nullptr || type < 0 || type >= DroidTypeCount) return 0;
  char c = Druidmap[type].name[0];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

static void ApplyWin(Enemy &d) {
  float e0 = DroidSpecOf(0).max_energy;
  if (Me.type == 0) SavedEnergy = (int)Me.energy;
  if (Me.energy > e0) Me.energy = e0;
  if (Me.health > e0) Me.health = e0;
  Me.energy = d.energy + Me.energy;
  Me.health = Me.health + DroidSpecOf(d.type).max_energy;
  Me.type = d.type;
  Score += DroidSpecOf(d.type).score;
  DeathCount += (float)(d.type * d.type);
  d.status = STATUS_OUT;
}

int SettleTakeover(int droid, const char **message) {
  if (droid < 0 || droid >= ENEMY_SLOTS) {
    *message = "";
    return 1;
  }
  Enemy &d = AllEnemys[droid];
  if (InvincibleMode || LeadingColor == OwnColor) {
    PlayTakeoverWonSound();
    ApplyWin(d);
    *message = LeadingColor == OwnColor ? "Complete" : "You cheat";
    return 1;
  }
  if (LeadingColor == RivalColor) {
    d.energy = -1.0f;  // the defender burns out too and is destroyed in its next step
    PlayTakeoverLostSound();
    if (Me.type == 0) {
      Me.energy = 0;
      *message = "Burnt Out";
    } else {
      Me.type = 0;
      Me.energy = (float)SavedEnergy;
      *message = "Rejected";
    }
    return 1;
  }
  PlayTakeoverDeadlockSound();
  *message = "Deadlock";
  return 0;
}

