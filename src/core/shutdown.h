// The one way out of the program and the allocator that never fails.
// Declared apart from the rest of start-up so the lowest floors can call them.
#ifndef CORVANE_CORE_SHUTDOWN_H
#define CORVANE_CORE_SHUTDOWN_H

#include <cstddef>

// Ends the program: status 0 saves settings and highscores first. Never returns.
[[noreturn]] void ShutdownProgram(int status);

// Zero-filled memory of size bytes (0 counts as 1); ends the program on failure.
void *MyMalloc(long size);

// Test seam: when set, ShutdownProgram calls it with the status after its
// messages and instead of saving and leaving; it must not return (a fuzz
// harness jumps back to its own loop). Returning anyway ends the process.
typedef void (*ShutdownHook)(int status);
void SetShutdownHook(ShutdownHook hook);

#endif
