// SPDX-License-Identifier: GPL-2.0-or-later
// A HOME of its own for a test: a fresh empty folder under the test run's
// folder, set as HOME while the object lives; afterwards HOME is what it was
// before (or unset again). A death test's fresh process runs the fixture
// again and finds the same folder, named to it in the environment; so one
// test has one at a time.
#ifndef CORVANE_TESTS_SUPPORT_SCRATCH_HOME_H
#define CORVANE_TESTS_SUPPORT_SCRATCH_HOME_H

#include <string>

struct ScratchHome {
  ScratchHome();
  ~ScratchHome();
  ScratchHome(const ScratchHome &) = delete;
  ScratchHome &operator=(const ScratchHome &) = delete;

  const std::string &Dir() const { return dir; }
  std::string Path(const std::string &relative) const { return dir + "/" + relative; }

 private:
  std::string dir;
  bool had_home = false;
  std::string old_home;
  bool had_name = false;
  std::string old_name, old_owner;
  bool owner = false;
};

#endif
