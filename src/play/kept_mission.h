// SPDX-License-Identifier: GPL-2.0-or-later
// The play state as bytes, and the mission kept across runs: left with the
// quit question, it is written to "kept-mission" in the settings folder and
// offered again at the next start. docs/kept-mission.md gives the format.
#ifndef CORVANE_PLAY_KEPT_MISSION_H
#define CORVANE_PLAY_KEPT_MISSION_H

#include <cstddef>
#include <cstdint>

enum {
  KEPT_MISSION_FORMAT = 1,
  KEPT_MISSION_MAX_SIZE = 4 * 1024 * 1024,  // far above any ship's state
  KEPT_TEXT_MAX = 4096,                     // the longest remark kept
  KEPT_REASON_SIZE = 600
};

// The kept file's name in the settings folder.
extern const char KEPT_MISSION_FILE_NAME[];

// The whole play state of the loaded mission (decks with their doors and
// changed tiles, droids, shots, blasts, the Influencer, score, timers, alert,
// the random state) as bytes: deterministic, little-endian, nothing from
// pointers or padding. Returns the number of bytes the state takes; they are
// written to out only when cap is at least that.
size_t WritePlayState(unsigned char *out, size_t cap);
// Sets the play state from bytes written by WritePlayState for the ship that
// is loaded now. Everything is checked before anything changes: on a refusal
// (-1) reason says why and the game is as it was; 0 when set.
int ReadPlayState(const unsigned char *in, size_t size, char *reason, size_t reason_size);
// A hash of the bytes WritePlayState gives (FNV-1a, 32 bits): a recorded run
// notes it at the end of every frame, and its replay compares.
uint32_t PlayStateHash(void);

// The mission being played: its file name and a fingerprint of its ship as
// loaded (decks, waypoints, lifts, the ruleset's tables), noted at every
// mission start before play changes a tile.
void NoteMissionIdentity(const char *name);
const char *MissionIdentityName(void);
uint64_t MissionIdentityFingerprint(void);

// The kept file's bytes: a header (format, game version, mission identity,
// size and checksum of the state) and the play state; the same return as
// WritePlayState.
size_t WriteKeptMission(unsigned char *out, size_t cap);
// Checks a kept file's bytes against the loaded mission and, when apply is
// set, sets its play state. 0, or -1 with the reason.
int ReadKeptMission(const unsigned char *in, size_t size, int apply, char *reason, size_t reason_size);

// Whether missions are kept and offered in this run at all.
int KeepingMissions(void);
// Set while a mission is in play (from its first frame to its victory or
// defeat): only then does the quit question keep it.
extern int MissionInPlay;

// "<settings folder>/kept-mission"; 0 when there is no settings folder.
int KeptMissionPath(char *path, size_t size);
// Writes the kept file atomically when a mission is in play: 0 kept, -1 not.
int KeepMissionOnQuit(void);
// Removes the kept file (a new mission, a victory, a defeat).
void ForgetKeptMission(void);

enum { KEPT_NONE = 0, KEPT_READY = 1, KEPT_SET_ASIDE = 2 };
// At start-up: loads mission name afresh and checks the kept file against it.
// KEPT_READY when it can be resumed; KEPT_NONE when there is none (or keeping
// is off); KEPT_SET_ASIDE when it could not be read: it was renamed, and
// KeptMissionNote names the file and the reason.
int PrepareKeptMission(const char *name);
// After KEPT_READY: the prepared state set; 0, or -1 (then a new mission is due).
int ResumePreparedMission(void);
// The last report on a kept file that could not be read or kept, for the
// screen: the files named as in the settings folder ("~/.corvaneClassic/...").
const char *KeptMissionNote(void);

#endif
