// SPDX-License-Identifier: GPL-2.0-or-later
// The one door through which a run reads time and input. Live, it passes
// what the clock and the devices give; recording, it also notes each reading
// that brought something new; replaying, it gives back what was noted, in
// the same order, and ends the program at the recording's end with the
// verdict: the final state matches, or the first frame where it does not.
#ifndef CORVANE_CORE_RUN_RECORDING_H
#define CORVANE_CORE_RUN_RECORDING_H

#include <cstddef>
#include <cstdint>

#include "core/recording.h"

enum { RUN_LIVE = 0, RUN_RECORDING = 1, RUN_REPLAYING = 2 };
int RunMode(void);
// 1 while a run is recorded or replayed: what would make it depend on more
// than its recording (a mission kept from before) must stay out of it.
int RecordingOrReplaying(void);
int Replaying(void);

// The header of the run: filled in by start-up while recording, read from
// the file when replaying.
RecordingHeader *RunHeader(void);

// Writes the finished recording; start-up passes the atomic save.
typedef int (*RunSaver)(const char *path, const void *bytes, size_t size);
// Starts recording into path (written at the program's end).
void BeginRecording(const char *path, RunSaver saver);
// Starts replaying the recording in bytes, read from path: 0, or -1 with the
// reason in why (the bytes are copied).
int BeginReplay(const char *path, const uint8_t *bytes, size_t size, char *why, size_t why_size);

// What the state of play looks like: its hash at the end of every frame,
// and the final state at the end. Installed by start-up.
typedef uint32_t (*RunStateHash)(void);
typedef void (*RunFinalStateReader)(RunFinalState *state);
void SetRunStateReaders(RunStateHash hash, RunFinalStateReader final_state);

// The doors. Each takes what the device gave (ignored when replaying) and
// returns what the run sees.
uint32_t RunClock(uint32_t device_ms);
// events holds the count events of this poll (room for RECORDING_EVENTS_MAX);
// returns the count the run sees, which replaying puts into events.
int RunEvents(RunEvent *events, int count);
void RunPointer(int *x, int *y);
int64_t RunCalendar(int64_t device_seconds);
// The end of a frame, of length_ms as the frame clock measured it.
void RunFrameEnded(uint32_t length_ms);
// The frames ended so far.
uint32_t RunFrames(void);

// From ShutdownProgram: a recording is finished and written; a replay
// prints its verdict and ends the program (status 0 when it matches, else 1).
void EndRun(int status);
// A replay stopped before its end by the player (window closed, an end signal).
[[noreturn]] void StopReplay(void);

// Test seam: back to a live run, dropping what was recorded or replayed.
void ResetRun(void);

#endif
