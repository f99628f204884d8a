// SPDX-License-Identifier: GPL-2.0-or-later
// A run recorded with --record or replayed with --replay: the command line's
// choice, the header start-up fills in or takes back, the hash of the state
// of play and the final state the replay compares.
#ifndef CORVANE_APP_RECORDED_RUN_H
#define CORVANE_APP_RECORDED_RUN_H

#include <cstdint>

#include "core/recording.h"

// From the command line: the file to record into or to replay.
void WantRecording(const char *path);
void WantReplay(const char *path);

// Start-up's steps of a recorded or replayed run, in its order. After the
// command line: a replay's file is read and checked (a damaged one ends the
// program with a one-line message and status 1) and its settings replace
// the player's; a recording starts.
void BeginRecordedRun(void);
// 1 when start-up reads the player's settings file and keeps its saves:
// never in a replay, which changes nothing the player has saved.
int PlayerFilesInUse(void);
// After the joystick is opened: its axes are noted, or the recorded count used.
void NoteJoystick(void);
// The random seed of the run: clock_seed noted, or the recorded one.
unsigned RunSeed(unsigned clock_seed);
// After the high scores are read: they are noted, or the recorded table used.
void NoteHighscores(void);

// The run's final state; its hash is the play state's (play/kept_mission).
void ReadRunFinalState(RunFinalState *state);

#endif
