// SPDX-License-Identifier: GPL-2.0-or-later
// The highscore table on any file: every file loads (a short one with zero
// entries), a new score goes in by the insertion rule, and the table writes back.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "fuzz_support.h"
#include "data/highscores.h"

static std::string folder, saved;

static void Prepare(void) {
  if (!folder.empty()) return;
  folder = std::string(FuzzTempFolder()) + "/corvane-fuzz-highscores-" + std::to_string(getpid());
  saved = folder + "/saved";
  mkdir(folder.c_str(), 0700);
  mkdir(saved.c_str(), 0700);
  const char *input = WriteFuzzFile(nullptr, 0, "highscores");
  std::string link = folder + "/highscores";
  unlink(link.c_str());
  if (symlink(input, link.c_str()) != 0) abort();
}

static void Body(const uint8_t *data, size_t size) {
  WriteFuzzFile(data, size, "highscores");
  snprintf(ConfigDir, sizeof ConfigDir, "%s", folder.c_str());
  LoadHighscoreTable();
  for (int i = 0; i < HIGHSCORE_COUNT; i++)
    if (strlen(Highscores[i]->name) >= HIGHSCORE_NAME_SIZE || strlen(Highscores[i]->date) >= HIGHSCORE_DATE_SIZE)
      abort();

  // A score taken from the input's first bytes, so the fuzzer steers the place too.
  float score = 1.0f;
  if (size >= 4) memcpy(&score, data, 4);
  int place = InsertHighscore(score, 0);
  if (place >= HIGHSCORE_COUNT) abort();
  if (place >= 0) SetHighscoreName(place, (const char *)Highscores[HIGHSCORE_COUNT - 1]->name);

  snprintf(ConfigDir, sizeof ConfigDir, "%s", saved.c_str());
  if (SaveHighscoreTable() != 0) abort();
  LoadHighscoreTable();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Prepare();
  if (RunGuarded(Body, data, size) != 0) abort();
  return 0;
}
