// SPDX-License-Identifier: GPL-2.0-or-later
// The kept mission's reader on any bytes, against the test data set's ship:
// the whole file (header and checksum first) and, past the checksum, the play
// state itself. A state it accepts must play: a few frames run on it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_loop.h"
#include "core/random.h"
#include "core/settings.h"
#include "play/kept_mission.h"
#include "play/mission.h"
#include "fuzz_support.h"

static void Prepare(void) {
  static bool done = false;
  if (done) return;
  done = true;
  std::string map = CORVANE_FIXTURES "/mission/map";
  if (chdir(map.c_str()) != 0) abort();
  SetDefaultSettings();
  ConfigDir[0] = '\0';  // nothing is written
  SeedRandom(1);
  InitNewMission("Velmora.mission");
  NoteMissionIdentity("Velmora.mission");
}

static void PlayAFewFrames(void) {
  StartHeadlessRun(20);
  for (int i = 0; i < 3; i++) RunHeadlessFrame(20 + i * 30);
  StopHeadlessRun();
}

static void Body(const uint8_t *data, size_t size) {
  char reason[KEPT_REASON_SIZE];
  if (ReadKeptMission(data, size, 1, reason, sizeof reason) == 0) PlayAFewFrames();
  if (ReadPlayState(data, size, reason, sizeof reason) == 0) PlayAFewFrames();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Prepare();
  RunGuarded(Body, data, size);
  return 0;
}
