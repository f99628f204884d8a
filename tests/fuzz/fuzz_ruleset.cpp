// SPDX-License-Identifier: GPL-2.0-or-later
// The ruleset reader on arbitrary files: each input is read twice, as at
// start-up and again at a mission start (the bullet table is kept in place).
#include <cstdlib>
#include <cstring>

#include "data/ruleset.h"
#include "fuzz_support.h"

static const char *const END_MARKER = "*** End of game.dat File ***";

static void Check(bool ok) {
  if (!ok) abort();
}

static void CheckTables(void) {
  Check(DroidTypeCount >= RULESET_MIN_DROID_TYPES && Druidmap != nullptr && Bulletmap != nullptr);
  Check(AlertStep > 0);
  for (int k = 0; k < DroidTypeCount; k++) {
    Check(memchr(Druidmap[k].name, '\0', sizeof Druidmap[k].name) != nullptr);
    Check(Druidmap[k].weapon_type >= 0 && Druidmap[k].weapon_type < BulletTypeCount);
  }
  for (int k = 0; k < BulletTypeCount; k++)
    Check(Bulletmap[k].blast_type >= 0 && Bulletmap[k].blast_type < RULESET_BLAST_TYPES);
}

static void ReadTwice(const uint8_t *data, size_t size) {
  const char *path = WriteFuzzFile(data, size, "fuzz.ruleset");
  ReleaseRulesetTables();
  ReadRulesetFile(path);
  CheckTables();
  ReadRulesetFile(path);
  CheckTables();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!HoldsEndMarker(data, size, END_MARKER)) return 0;
  RunGuarded(ReadTwice, data, size);
  return 0;
}
