// SPDX-License-Identifier: GPL-2.0-or-later
// The settings reader on any file: it must read, or warn and fall back; never
// refuse, crash or run out of its buffers. What it read is written and read back.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/settings.h"
#include "fuzz_support.h"

static std::string home, again;

static void Prepare(void) {
  if (!home.empty()) return;
  home = std::string(FuzzTempFolder()) + "/corvane-fuzz-settings-" + std::to_string(getpid());
  again = home + "/again";
  mkdir(home.c_str(), 0700);
  mkdir((home + "/.corvaneClassic").c_str(), 0700);
  mkdir(again.c_str(), 0700);
  mkdir((again + "/.corvaneClassic").c_str(), 0700);
  // The settings file is the harness's input file, reached through a link.
  const char *input = WriteFuzzFile(nullptr, 0, "config");
  std::string link = home + "/.corvaneClassic/config";
  unlink(link.c_str());
  if (symlink(input, link.c_str()) != 0) abort();
}

static void Body(const uint8_t *data, size_t size) {
  WriteFuzzFile(data, size, "config");
  SetDefaultSettings();
  setenv("HOME", home.c_str(), 1);
  LoadSettings();

  // Every value read lies in its range, so none is used or written back out of it.
  const Configuration &c = GameConfig;
  const int switches[] = {c.Draw_Framerate, c.Draw_Energy,   c.Draw_Position,     c.Draw_DeathCount, c.Droid_Talk,
                          c.FullUserRect,   c.UseFullscreen, c.TakeoverActivates, c.ShowDecals,      c.AllMapVisible};
  for (int value : switches)
    if (value != 0 && value != 1) abort();
  if (!(c.Current_BG_Music_Volume >= 0 && c.Current_BG_Music_Volume <= 1)) abort();
  if (!(c.Current_Sound_FX_Volume >= 0 && c.Current_Sound_FX_Volume <= 1)) abort();
  if (!(c.WantedTextVisibleTime >= 0 && c.WantedTextVisibleTime <= 60)) abort();
  if (!ScaleFactorAcceptable(c.Vid_ScaleFactor) || !std::isfinite(c.Current_Gamma_Correction)) abort();

  // Whatever was read is written out and reads back without complaint.
  setenv("HOME", again.c_str(), 1);
  snprintf(ConfigDir, sizeof ConfigDir, "%s/.corvaneClassic", again.c_str());
  if (SaveSettings() != 0) abort();
  if (LoadSettings() != 0) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Prepare();
  // Settings never end the program: a refusal here is a fault.
  if (RunGuarded(Body, data, size) != 0) abort();
  return 0;
}
