// SPDX-License-Identifier: GPL-2.0-or-later
// The crew reader on arbitrary files, against a fixed ruleset of 24 types.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/ruleset.h"
#include "world/enemies.h"
#include "fuzz_support.h"
#include "world/crew.h"
#include "world/ship.h"

// Feeds arbitrary bytes to the crew reader as a file and aborts when the droid table it leaves
// behind breaks a rule. LLVMFuzzerInitialize runs once, before the first input, and loads a
// generated ruleset, because the checks in ReadCrew look droid types up in Druidmap. Each input
// that holds the end marker then passes through RunGuarded to ReadCrew. DroidCount and AllEnemys
// are globals, so they outlive a single input.
static const char *const END_MARKER = "*** End of Droid Data ***";

// Aborts whatever the build flags, where an assert would vanish under NDEBUG; the fuzzer records
// the abort as a crash.
static void Check(bool ok) {
  if (!ok) abort();
}

// A ruleset whose 24 types are named "100" to "123".
static std::string Ruleset(void) {
  std::string text =
      "Deathcount drain speed = 1\nFirst alert threshold = 50\nAlert bonus per second = 1\n"
      "Energy-Loss-factor for Collisions of Influ with hostile robots= 1\n"
      "Radius of explosions (as far as damage is concerned) in multiples of tiles= 1\nDroid radius: 0.25\n"
      "Amount of damage done by contact to a blast per second of time= 1\n"
      "Time for the doors to move by one subphase of their movement= 0.05\n"
      "*** Start of Robot Data Section: ***\n"
      "Common factor for all droids maxspeed values: 1\nCommon factor for all droids acceleration values: 1\n"
      "Common factor for all droids maximum energy values: 1\nCommon factor for all droids energyloss values: 1\n"
      "Common factor for all droids aggression values: 1\nCommon factor for all droids score values: 1\n";
  // Each type gets its own maximum energy, 10 + k: k = 5 gives droid "105" with 15. A crew member
  // given another type's energy therefore fails the check in ReadCrew.
  for (int k = 0; k < 24; k++) {
    text += "** Start of new Robot: **\nDroidname: " + std::to_string(100 + k) +
            "\nMaximum speed of this droid: 1\nClass of this droid: 1\nMaximum acceleration of this droid: 1\n"
            "Maximum energy of this droid: " +
            std::to_string(10 + k) +
            "\nRate of energyloss under influence control: 1\nWeapon type this droid uses: 0\n"
            "Aggression rate of this droid: 1\nIs this droid immune to disruptor blasts? 0\n"
            "Score gained for destroying one of this type: 1\nHeight of this droid : 1\nWeight of this droid : 1\n"
            "Drive of this droid : 1\nBrain of this droid : 1\nSensor 1 of this droid : 1\n"
            "Sensor 2 of this droid : 1\nSensor 3 of this droid : 1\nNotes concerning this droid : none\n";
  }
  // One bullet subsection is enough, as every droid above has weapon type 0.
  text +=
      "*** End of Robot Data Section: ***\n*** Start of Bullet Data Section: ***\n"
      "** Start of new bullet specification subsection **\n"
      "Time is takes to recharge this bullet/weapon in seconds : 1\nFlying speed of this bullet type : 1\n"
      "Damage cause by a hit of this bullet type : 1\n"
      "Type of blast this bullet causes when crashing e.g. against a wall : 0\n"
      "Common factor for all bullet's speed values: 1\nCommon factor for all bullet's damage values: 1\n"
      "*** End of Bullet Data Section: ***\nTime in seconds for the animation of blast one : 1\n"
      "*** End of game.dat File ***\n";
  return text;
}

static void ReadCrew(const uint8_t *data, size_t size) {
  const char *path = WriteFuzzFile(data, size, "fuzz.crew");
  ReadCrewFile(path);
  // A full table is valid, so the upper bound is inclusive.
  Check(DroidCount >= 0 && DroidCount <= ENEMY_SLOTS);
  for (int i = 0; i < ENEMY_SLOTS; i++) {
    const Enemy &e = AllEnemys[i];
    // Slots past the count must be empty, or droids from an earlier input could linger in the
    // global table.
    if (i >= DroidCount) {
      Check(e.type == -1 && e.status == STATUS_OUT);
      continue;
    }
    // The type's range is checked first because the next line uses it as an index into Druidmap.
    Check(e.type >= 0 && e.type < DroidTypeCount && e.status == STATUS_MOBILE);
    Check(e.deck >= 0 && e.deck < SHIP_MAX_LEVELS && e.energy == Druidmap[e.type].max_energy);
  }
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The crew reader's own fatal messages go to standard output.
  if (freopen("/dev/null", "w", stdout) == nullptr) abort();
  std::string ruleset = Ruleset();
  const char *path = WriteFuzzFile((const uint8_t *)ruleset.data(), ruleset.size(), "crew.ruleset");
  ReadRulesetFile(path);
  // With any other count the generated text and the reader disagree, and no later check would mean
  // anything.
  if (DroidTypeCount != 24) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!HoldsEndMarker(data, size, END_MARKER)) return 0;
  RunGuarded(ReadCrew, data, size);
  return 0;
}
