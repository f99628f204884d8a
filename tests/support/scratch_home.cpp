// SPDX-License-Identifier: GPL-2.0-or-later
// A HOME of its own for a test, shared with a death test's fresh process.
#include "support/scratch_home.h"

#include <unistd.h>

#include <cstdlib>

#include "support/test_support.h"

// The folder of the living instance and the process that made it: another
// process that finds them is a death test's child of that instance.
static const char *const NAME_VARIABLE = "CORVANE_SCRATCH_HOME";
static const char *const OWNER_VARIABLE = "CORVANE_SCRATCH_HOME_OWNER";

// Remembers a variable's value, or that it was unset.
static bool Keep(const char *name, std::string *value) {
  const char *now = getenv(name);
  if (now != nullptr) *value = now;
  return now != nullptr;
}

static void Restore(const char *name, bool had, const std::string &value) {
  if (had)
    setenv(name, value.c_str(), 1);
  else
    unsetenv(name);
}

ScratchHome::ScratchHome() {
  const char *named = getenv(NAME_VARIABLE);
  const char *by = getenv(OWNER_VARIABLE);
  owner = named == nullptr || by == nullptr || atol(by) == (long)getpid();
  if (owner) {
    dir = MakeTempDir();
    had_name = Keep(NAME_VARIABLE, &old_name);
    Keep(OWNER_VARIABLE, &old_owner);
    setenv(NAME_VARIABLE, dir.c_str(), 1);
    setenv(OWNER_VARIABLE, std::to_string((long)getpid()).c_str(), 1);
  } else {
    dir = named;
  }
  had_home = Keep("HOME", &old_home);
  setenv("HOME", dir.c_str(), 1);
}

ScratchHome::~ScratchHome() {
  Restore("HOME", had_home, old_home);
  if (!owner) return;  // the parent removes the folder
  Restore(NAME_VARIABLE, had_name, old_name);
  Restore(OWNER_VARIABLE, had_name, old_owner);
  RemoveTree(dir);
}
