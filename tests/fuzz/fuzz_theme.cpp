// The theme reader on any config.theme, against the test ruleset's three bullet
// types: it loads or ends with its report; it never reads or writes out of range.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/settings.h"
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

static void Body(const uint8_t *data, size_t size) {
  WriteFuzzFile(data, size, "config.theme");
  LoadThemeConfigurationFile();
  for (int i = 0; i < BulletTypeCount; i++)
    if (Bulletmap[i].phases < 0 || Bulletmap[i].phases > RULESET_MAX_PHASES) abort();
  for (int i = 0; i < RULESET_BLAST_TYPES; i++)
    if (Blastmap[i].phases < 0 || Blastmap[i].phases > RULESET_MAX_PHASES) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Prepare();
  RunGuarded(Body, data, size);
  return 0;
}
