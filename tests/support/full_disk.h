// SPDX-License-Identifier: GPL-2.0-or-later
// A full disk for tests of the saves: while save runs, no file of the process
// may grow beyond room bytes, so a write past that fails as on a full disk.
#ifndef CORVANE_TESTS_SUPPORT_FULL_DISK_H
#define CORVANE_TESTS_SUPPORT_FULL_DISK_H

#include <signal.h>
#include <sys/resource.h>

// The result of save, or -2 when the limit could not be set.
inline int SaveOnAFullDisk(int (*save)(void), rlim_t room = 300) {
  struct rlimit old_limit, small;
  if (getrlimit(RLIMIT_FSIZE, &old_limit) != 0) return -2;
  small = old_limit;
  small.rlim_cur = room;
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
  if (setrlimit(RLIMIT_FSIZE, &small) != 0) return -2;
  int result = save();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  return result;
}

#endif
