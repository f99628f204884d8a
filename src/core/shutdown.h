// SPDX-License-Identifier: GPL-2.0-or-later
// The one way out of the program and the allocator that never fails. On the
// lowest floor, so every reader may end the program without knowing start-up.
#ifndef CORVANE_CORE_SHUTDOWN_H
#define CORVANE_CORE_SHUTDOWN_H

#include <cstddef>

// Ends the program: status 0 runs the registered saves first. Never returns.
[[noreturn]] void ShutdownProgram(int status);

// Zero-filled memory of size bytes (0 counts as 1); ends the program on failure.
void *MyMalloc(long size);

// SIGHUP (the terminal closed), SIGTERM and SIGINT only note that the player
// wants to stop; the next poll of the input then ends the program normally,
// as quitting does, so the settings and the high scores are kept.
void CatchEndSignals(void);
// The signal that asked for the end, or 0.
int EndSignalCaught(void);

// What a normal end keeps (the settings, the high scores): start-up registers
// each once; ShutdownProgram(0) runs them in the order registered.
typedef int (*ShutdownSave)(void);
enum { SHUTDOWN_MAX_SAVES = 8 };
void RegisterShutdownSave(ShutdownSave save);

// Test seam: when set, ShutdownProgram calls it with the status after its
// messages and instead of saving and leaving; it must not return (a fuzz
// harness jumps back to its own loop). Returning anyway ends the process.
typedef void (*ShutdownHook)(int status);
void SetShutdownHook(ShutdownHook hook);

#endif
