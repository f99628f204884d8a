// Runs every unit test headless: SDL gets its dummy video and audio drivers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/marked_text.h"
#include "support/test_support.h"

int main(int argc, char **argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // An installed copy of the game must not stand in for data a test left out.
  InstalledDataFolder = nullptr;
  // Death tests fork and run the statement again in a fresh process, which is
  // safe whatever threads SDL has started.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::InitGoogleTest(&argc, argv);
  // Built for another processor, the death tests' fresh process is started
  // through the emulator: without the kernel's hand-off the binary cannot run itself.
  if (TestEmulator() != nullptr) {
    std::vector<std::string> words = testing::internal::GetArgvs();
    words.insert(words.begin(), TestEmulator());
    testing::internal::SetInjectableArgvs(words);
  }
  return RUN_ALL_TESTS();
}
