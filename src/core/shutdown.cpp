// SPDX-License-Identifier: GPL-2.0-or-later
// The end of the program with its saves and the end signals, and the allocator that never fails.
#include "core/shutdown.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "core/debug_log.h"
#include "core/run_recording.h"

static ShutdownHook shutdown_hook = nullptr;
static ShutdownSave saves[SHUTDOWN_MAX_SAVES];
static int save_count = 0;

static volatile sig_atomic_t end_signal = 0;

// Only a flag is set here: saving is no work for a signal handler.
static void NoteEndSignal(int number) { end_signal = number; }

void CatchEndSignals(void) {
  struct sigaction action = {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // Installed before SDL starts, which then leaves SIGINT and SIGTERM to us.
  static const int numbers[] = {SIGHUP, SIGTERM, SIGINT};
  for (int number : numbers) sigaction(number, &action, nullptr);
}

int EndSignalCaught(void) { return end_signal; }

void SetShutdownHook(ShutdownHook hook) { shutdown_hook = hook; }

void RegisterShutdownSave(ShutdownSave save) {
  for (int i = 0; i < save_count; i++)
    if (saves[i] == save) return;  // a second start-up in one process registers nothing twice
  if (save_count < SHUTDOWN_MAX_SAVES) saves[save_count++] = save;
}

void ShutdownProgram(int status) {
  DebugLog(0, "\n----------------------------------------------------------------------");
  DebugLog(0, "\nTermination of Corvane initiated...");
  // A recorded run is written before the saves; a replay ends here with its verdict.
  EndRun(status);
  if (shutdown_hook != nullptr) {
    shutdown_hook(status);
    _exit(status);  // a hook must not return
  }
  if (status == 0)
    for (int i = 0; i < save_count; i++) saves[i]();
  DebugLog(0, "Thank you for playing Corvane.\n\n");
  fflush(stdout);
  // On the handheld its launcher takes over the process; elsewhere we just exit.
  if (chdir("/usr/gp2x") == 0) execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", (char *)nullptr);
  exit(status);
}

void *MyMalloc(long size) {
  if (size <= 0) size = 1;
  void *block = calloc(1, (size_t)size);
  if (block == nullptr) {
    DebugLog(0, " MyMalloc(%ld) did not succeed!\n", size);
    ShutdownProgram(-1);
  }
  return block;
}
