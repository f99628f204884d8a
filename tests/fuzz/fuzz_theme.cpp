// SPDX-License-Identifier: GPL-2.0-or-later
// The theme reader on any config.theme, against the test ruleset's three bullet
// types: it loads or ends with its report; it never reads or writes out of
// range. The checked read of a theme change never ends the program, refuses
// exactly the files the start-up read ends on, and reads the same values from
// the rest.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "core/layout.h"
#include "data/ruleset.h"
#include "fuzz_support.h"
#include "render/themes.h"

static std::string FixtureMap(void) { return CORVANE_FIXTURES "/mission/map"; }

static void Prepare(void) {
  static bool done = false;
  if (done) return;
  done = true;
  std::string root = std::string(FuzzTempFolder()) + "/corvane-fuzz-theme-" + std::to_string(getpid());
  mkdir(root.c_str(), 0700);
  mkdir((root + "/run").c_str(), 0700);
  mkdir((root + "/graphics").c_str(), 0700);
  mkdir((root + "/graphics/classic_theme").c_str(), 0700);
  std::string map = root + "/map";
  unlink(map.c_str());
  if (symlink(FixtureMap().c_str(), map.c_str()) != 0) abort();
  std::string config = root + "/graphics/classic_theme/config.theme";
  unlink(config.c_str());
  if (symlink(WriteFuzzFile(nullptr, 0, "config.theme"), config.c_str()) != 0) abort();
  if (chdir((root + "/run").c_str()) != 0) abort();
  SetDefaultSettings();
  Init_Game_Data("corvane.ruleset");
}

// Where the body is: a refusal of the program ends only in the start-up read.
enum { IN_CHECKED_READ, AFTER_ACCEPTANCE, AFTER_REFUSAL };
static int stage;
static ThemeData checked;  // released by the next read

static void Body(const uint8_t *data, size_t size) {
  WriteFuzzFile(data, size, "config.theme");
  char why[120];
  ThemeLoad load = {"classic", why, sizeof why};
  stage = IN_CHECKED_READ;
  stage = ReadThemeData(&load, &checked) ? AFTER_ACCEPTANCE : AFTER_REFUSAL;
  LoadThemeConfigurationFile();
  if (stage == AFTER_REFUSAL) abort();  // refused, yet the start-up read took it
  for (int i = 0; i < BulletTypeCount; i++)
    if (Bulletmap[i].phases != checked.bullet_phases[i] ||
        memcmp(&Bulletmap[i].phase_changes_per_second, &checked.bullet_speeds[i], sizeof(float)) != 0)
      abort();
  for (int i = 0; i < RULESET_BLAST_TYPES; i++)
    if (Blastmap[i].phases != checked.blast_phases[i]) abort();
  if (FirstDigitRect.x != checked.digit_x[0] || ThirdDigitRect.y != checked.digit_y[2]) abort();
  for (int i = 0; i < BulletTypeCount; i++)
    if (Bulletmap[i].phases < 0 || Bulletmap[i].phases > RULESET_MAX_PHASES) abort();
  for (int i = 0; i < RULESET_BLAST_TYPES; i++)
    if (Blastmap[i].phases < 0 || Blastmap[i].phases > RULESET_MAX_PHASES) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Prepare();
  if (RunGuarded(Body, data, size) != 0 && stage != AFTER_REFUSAL) abort();
  return 0;
}
