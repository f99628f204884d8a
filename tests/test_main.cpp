// SPDX-License-Identifier: GPL-2.0-or-later
// Runs every unit test headless: SDL gets its dummy video and audio drivers,
// and each test leaves the process as it found it for the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/marked_text.h"
#include "support/test_screen.h"
#include "support/test_support.h"

extern char **environ;

namespace {

// What one test may not leave changed for the next.
struct ProcessState {
  std::vector<std::string> environment;
  std::string folder;
};

ProcessState Now(void) {
  ProcessState state;
  for (char **entry = environ; *entry != nullptr; entry++) state.environment.push_back(*entry);
  std::sort(state.environment.begin(), state.environment.end());
  char folder[4096];
  if (getcwd(folder, sizeof folder) != nullptr) state.folder = folder;
  return state;
}

// The entries of one list that the other lacks.
std::vector<std::string> Missing(const std::vector<std::string> &from, const std::vector<std::string> &in) {
  std::vector<std::string> missing;
  for (const std::string &entry : from)
    if (!std::binary_search(in.begin(), in.end(), entry)) missing.push_back(entry);
  return missing;
}

std::string Quoted(const std::vector<std::string> &entries) {
  std::string text;
  for (const std::string &entry : entries) text += " \"" + entry + "\"";
  return text;
}

// Puts back what a test changed, so one fault fails one test only.
void Restore(const ProcessState &before, const std::vector<std::string> &added, const std::vector<std::string> &gone) {
  for (const std::string &entry : added) unsetenv(entry.substr(0, entry.find('=')).c_str());
  for (const std::string &entry : gone) {
    size_t equals = entry.find('=');
    setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
  if (chdir(before.folder.c_str()) != 0) perror(before.folder.c_str());
}

// After every test SDL video is closed with all loaded on it, so the next
// test starts as in a process of its own; and a test that changed the
// environment or the working folder fails, and the change is undone. The end
// of a test reaches this listener before the result is printed, so the
// failure shows under the test's name.
class UnchangedProcess : public testing::EmptyTestEventListener {
  ProcessState before;
  void OnTestStart(const testing::TestInfo &) override { before = Now(); }
  void OnTestEnd(const testing::TestInfo &) override {
    CloseTestScreen();
    ProcessState after = Now();
    std::vector<std::string> gone = Missing(before.environment, after.environment);
    std::vector<std::string> added = Missing(after.environment, before.environment);
    if (!gone.empty() || !added.empty())
      ADD_FAILURE() << "the test changed the environment: before" << Quoted(gone) << ", after" << Quoted(added);
    if (after.folder != before.folder)
      ADD_FAILURE() << "the test left the working folder " << after.folder << ", not " << before.folder;
    Restore(before, added, gone);
  }
};

}  // namespace

int main(int argc, char **argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // An installed copy of the game must not stand in for data a test left out.
  InstalledDataFolder = nullptr;
  // Made before the first test, which would otherwise seem to change the environment.
  TestTempRoot();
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
  testing::UnitTest::GetInstance()->listeners().Append(new UnchangedProcess);
  return RUN_ALL_TESTS();
}
