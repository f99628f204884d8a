// SPDX-License-Identifier: GPL-2.0-or-later
// The lift reader on arbitrary files, then the stop lookup on every stop it read.
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "world/influencer.h"
#include "world/lifts.h"

static const char *const END_MARKER = "*** End of elevator specification file ***";

static void CheckAt(bool ok, int line) {
  if (ok) return;
  fprintf(stderr, "fuzz_lifts: check of line %d failed\n", line);
  abort();
}
#define Check(ok) CheckAt((ok), __LINE__)

static void ReadLifts(const uint8_t *data, size_t size) {
  const char *path = WriteFuzzFile(data, size, "fuzz.lifts");
  ReadLiftFile(path);
  Check(curShip.lift_count >= -1 && curShip.lift_count < SHIP_MAX_LIFTS);
  Check(curShip.lift_row_count >= 0 && curShip.lift_row_count <= SHIP_MAX_LIFT_ROWS);
  for (int d = 0; d < SHIP_MAX_LEVELS; d++)
    Check(curShip.deck_rect_counts[d] >= 0 && curShip.deck_rect_counts[d] <= SHIP_MAX_DECK_RECTS);
  static Level deck;
  CurLevel = &deck;
  for (int l = 0; l <= curShip.lift_count; l++) {
    const Lift &lift = curShip.lifts[l];
    Check(lift.deck >= 0 && lift.deck < SHIP_MAX_LEVELS);
    Check(lift.up >= -1 && lift.up <= curShip.lift_count && lift.down >= -1 && lift.down <= curShip.lift_count);
    Check(lift.lift_row >= 0 && lift.lift_row < SHIP_MAX_LIFT_ROWS);
    // The lookup takes no position a million tiles or more from the origin
    // (no deck reaches that far), so such a stop cannot be stood on.
    const int32_t reach = 999999;
    if (lift.x < -reach || lift.x > reach || lift.y < -reach || lift.y > reach) continue;
    deck.number = lift.deck;
    Me.pos = {(float)lift.x + 0.3f, (float)lift.y - 0.2f};
    int found = GetCurrentLift();
    Check(found >= 0 && found <= l);
  }
  CurLevel = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!HoldsEndMarker(data, size, END_MARKER)) return 0;
  RunGuarded(ReadLifts, data, size);
  return 0;
}
