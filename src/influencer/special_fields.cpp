/*
 * Acts on the tile at a given position: consoles and lifts open their screens through function
 * pointers and share one speed limit and mode test, while refresh tiles recharge the Influencer at
 * any speed and in any mode.
 */
#include "influencer/special_fields.h"

#include <cmath>

#include "core/debug_log.h"
#include "core/settings.h"
#include "data/ruleset.h"
#include "influencer/influencer.h"
#include "influencer/movement.h"
#include "world/map_queries.h"
#include "world/ship.h"

void (*KonsoleScreen)(void) = nullptr;
void (*LiftScreen)(void) = nullptr;

int InfluencerMayActivate(void) {
  return Me.status == STATUS_ACTIVATE || (Me.status == STATUS_TRANSFER && GameConfig.TakeoverActivates);
}

void ActSpecialField(float x, float y) {
  DebugLog(2, "\nvoid ActSpecialField(int x, int y):  Real function call confirmed.");
  int tile = TileAt(CurLevel, x, y);
  // Squared speed, so s <= 1 below limits the speed to 1 without a square root.
  float s = Me.speed.x * Me.speed.x + Me.speed.y * Me.speed.y;
  if (tile >= TILE_CONSOLE_LEFT && tile <= TILE_CONSOLE_DOWN) {
    if (s <= 1 && InfluencerMayActivate() && KonsoleScreen != nullptr) {
      KonsoleScreen();
      DebugLog(2, "\nvoid ActSpecialField(int x, int y):  Back from EnterKonsole().\n");
    }
  } else if (tile == TILE_LIFT) {
    // Only near the middle of the platform.
    float cx = x - nearbyintf(x);
    // Tile centres lie on whole coordinates: x = 4.3 and y = 7 give offsets 0.3 and 0, so 0.09 is
    // compared with the squared radius.
    float cy = y - nearbyintf(y);
    if (s <= 1 && InfluencerMayActivate() && cx * cx + cy * cy < DroidBodyRadius * DroidBodyRadius &&
        LiftScreen != nullptr)
      LiftScreen();
  } else if (tile >= TILE_REFRESH && tile <= TILE_REFRESH + 3) {
    RechargeInfluencer();
  }
  DebugLog(2, "\nvoid ActSpecialField(int x, int y):  end of function reached.");
}
