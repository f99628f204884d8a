// SPDX-License-Identifier: GPL-2.0-or-later
// The mission reader on any mission file, with the test data set's ruleset,
// ship, lift and crew files beside it: it loads, or ends with its report.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/random.h"
#include "core/settings.h"
#include "play/mission.h"
#include "world/enemies.h"
#include "fuzz_support.h"
#include "world/ship.h"

static std::string FixtureMap(void) { return CORVANE_FIXTURES "/mission/map"; }

static void Prepare(void) {
  static bool done = false;
  if (done) return;
  done = true;
  std::string map = std::string(FuzzTempFolder()) + "/corvane-fuzz-mission-" + std::to_string(getpid());
  mkdir(map.c_str(), 0700);
  map += "/map";
  mkdir(map.c_str(), 0700);
  for (const char *name : {"corvane.ruleset", "fixture.ship", "fixture.lifts", "fixture.crew"}) {
    std::string link = map + "/" + name;
    unlink(link.c_str());
    if (symlink((FixtureMap() + "/" + name).c_str(), link.c_str()) != 0) abort();
  }
  std::string mission = map + "/fuzz.mission";
  unlink(mission.c_str());
  if (symlink(WriteFuzzFile(nullptr, 0, "mission"), mission.c_str()) != 0) abort();
  if (chdir(map.c_str()) != 0) abort();
  SetDefaultSettings();
  SeedRandom(1);
}

static void Body(const uint8_t *data, size_t size) {
  WriteFuzzFile(data, size, "mission");
  free(LoadMission("fuzz.mission"));
  // A loaded mission always stands on a deck of its ship.
  bool on_ship = false;
  for (int i = 0; i < curShip.level_count; i++) on_ship = on_ship || CurLevel == curShip.levels[i];
  if (!on_ship) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Prepare();
  RunGuarded(Body, data, size);
  return 0;
}
