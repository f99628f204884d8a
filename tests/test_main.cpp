// Runs every unit test headless: SDL gets its dummy video and audio drivers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/marked_text.h"

int main(int argc, char **argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // An installed copy of the game must not stand in for data a test left out.
  InstalledDataFolder = nullptr;
  // Death tests fork and run the statement again in a fresh process, which is
  // safe whatever threads SDL has started.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
