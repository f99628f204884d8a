// The settings reader on any file: it must read, or warn and fall back; never
// refuse, crash or run out of its buffers. What it read is written and read back.
#include <sys/stat.h>
#include <unistd.h>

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
