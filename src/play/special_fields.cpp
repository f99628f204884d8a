// SPDX-License-Identifier: GPL-2.0-or-later
// The tile under the Influencer at work: consoles, lifts and refresh points.
#include "play/special_fields.h"

#include <cmath>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/screen_hooks.h"
#include "core/settings.h"
#include "data/ruleset.h"
#include "world/influencer.h"
#include "sound/sound.h"
#include "world/map_queries.h"
#include "world/ship.h"

// Turns the tile under a position into an action: ActSpecialField looks up the tile code, then
// opens the console or lift screen, or hands over to RechargeInfluencer. Consoles and lifts need a
// slow Influencer in a permitting mode; refresh points ask for neither. The recharge counter
// persists between calls, so refilling depends on how often it is called.
float RefreshSoundTimer = 2.0f;

static int recharge_calls_left = 3;

void ResetRechargeCounter(void) { recharge_calls_left = 3; }
int RechargeCallsLeft(void) { return recharge_calls_left; }
// A count outside 1 to 3 becomes a full 3; a 0 let through would make the very next call act.
void SetRechargeCallsLeft(int calls) { recharge_calls_left = calls >= 1 && calls <= 3 ? calls : 3; }

void RechargeInfluencer(void) {
  // Only every third call acts.
  if (--recharge_calls_left > 0) return;
  recharge_calls_left = 3;
  if (Me.energy < Me.health) {
    // The factor 3 makes up for the two skipped calls: with 0.02 s frames, one acting call adds
    // 0.3 energy and takes 0.6 points.
    Me.energy += FrameDuration() * 3.0f * 5.0f;
    Score += FrameDuration() * 3.0f * -10.0f;
    if (Score < 0) Score = 0;
    if (Me.energy > Me.health) Me.energy = Me.health;
    if ((double)RefreshSoundTimer > 0.6) {
      PlayRefreshSound();
      RefreshSoundTimer = 0;
    }
    if (GameConfig.Droid_Talk) {
      Me.text = "Ahhh, that feels so good...";
      Me.text_time = 0;
    }
  } else if (GameConfig.Droid_Talk) {
    Me.text = "Oh, it seems that was it again.";
    Me.text_time = 0;
  }
}

int InfluencerMayActivate(void) {
  return Me.status == STATUS_ACTIVATE || (Me.status == STATUS_TRANSFER && GameConfig.TakeoverActivates);
}

void ActSpecialField(float x, float y) {
  DebugLog(2, "\nvoid ActSpecialField(int x, int y):  Real function call confirmed.");
  int tile = TileAt(CurLevel, x, y);
  // Squared speed, so the limit of 1 below needs no square root.
  float s = Me.speed.x * Me.speed.x + Me.speed.y * Me.speed.y;
  if (tile >= TILE_CONSOLE_LEFT && tile <= TILE_CONSOLE_DOWN) {
    if (s <= 1 && InfluencerMayActivate() && OpenKonsoleScreen()) {
      DebugLog(2, "\nvoid ActSpecialField(int x, int y):  Back from EnterKonsole().\n");
    }
  } else if (tile == TILE_LIFT) {
    // Only near the middle of the platform.
    float cx = x - nearbyintf(x);
    // Whole coordinates are tile centres: x = 4.8 gives cx = -0.2.
    float cy = y - nearbyintf(y);
    if (s <= 1 && InfluencerMayActivate() && cx * cx + cy * cy < DroidBodyRadius * DroidBodyRadius) OpenLiftScreen();
  } else if (tile >= TILE_REFRESH && tile <= TILE_REFRESH + 3) {
    RechargeInfluencer();
  }
  DebugLog(2, "\nvoid ActSpecialField(int x, int y):  end of function reached.");
}
