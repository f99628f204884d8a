// SPDX-License-Identifier: GPL-2.0-or-later
// The recorded or replayed run at start-up, the hash of the state of play and the final state.
#include "app/recorded_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/game_state.h"
#include "core/input.h"
#include "core/plain_file.h"
#include "core/run_recording.h"
#include "core/settings.h"
#include "data/highscores.h"
#include "play/kept_mission.h"
#include "play/mission.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "world/ship.h"

// Carries a recorded or replayed run through start-up. The command line leaves a path here, and
// BeginRecordedRun turns it into a replay or a recording. The Note functions and RunSeed then work
// on the shared run header: a recording writes the value start-up found, a replay puts the
// recorded one in its place, and an ordinary run leaves both alone. They therefore have to run
// after BeginRecordedRun.
static const char *record_path = nullptr;
static const char *replay_path = nullptr;

// Only the pointer is kept, so the string must outlive start-up; ReadCommandLine passes optarg,
// which points into argv.
void WantRecording(const char *path) { record_path = path; }
void WantReplay(const char *path) { replay_path = path; }

[[noreturn]] static void CannotReplay(const char *reason) {
  fprintf(stderr, "corvane: cannot replay %s: %s\n", replay_path, reason);
  exit(1);
}

// The whole file, refused before any allocation when it is no plain file or
// larger than any recording.
static void ReadReplayFile(uint8_t **bytes, size_t *size) {
  if (PathKind(replay_path) == PATH_NOT_PLAIN) CannotReplay("it is not a plain file");
  FILE *file = OpenPlainFile(replay_path, "rb");
  if (file == nullptr) CannotReplay(strerror(errno));
  struct stat st;
  if (fstat(fileno(file), &st) != 0) CannotReplay(strerror(errno));
  if (st.st_size > RECORDING_MAX_BYTES) CannotReplay("it is larger than any recording");
  *size = (size_t)st.st_size;
  *bytes = (uint8_t *)malloc(*size + 1);
  // The extra byte keeps the request above zero for an empty file, so a null result here means
  // that memory ran out.
  if (*bytes == nullptr) CannotReplay("there is no memory for it");
  size_t got = fread(*bytes, 1, *size, file);
  int failed = ferror(file);
  fclose(file);
  // A short read without a stream error is refused too, for example when the file shrank after
  // fstat.
  if (failed || got != *size) CannotReplay("it cannot be read");
}

static void BeginReplayRun(void) {
  uint8_t *bytes = nullptr;
  size_t size = 0;
  ReadReplayFile(&bytes, &size);
  char why[RECORDING_WHY_SIZE];
  int refused = BeginReplay(replay_path, bytes, size, why, sizeof why);
  // Freed before the verdict is looked at, so nothing later may point into these bytes.
  free(bytes);
  if (refused) CannotReplay(why);
  const RecordingHeader *h = RunHeader();
  if (strcmp(h->mission, MAIN_MISSION) != 0) CannotReplay("it is a run of another mission");
  // NoteHighscores later hands the table over without a size, so its length has to be exact here.
  if (h->scores_size != HIGHSCORE_FILE_BYTES) CannotReplay("its high-score table is damaged");
  // The recorded settings, not the player's and not this command line's.
  SetDefaultSettings();
  ReadSettingsText(h->settings, replay_path);
  ConfigDir[0] = '\0';  // no settings folder: nothing of the player's can be written
}

// The folder of path must take the file at the end of the run.
static int FolderWritable(const char *path) {
  char folder[1024];
  snprintf(folder, sizeof folder, "%s", path);
  char *slash = strrchr(folder, '/');
  // "runs/a.rec" gives "runs", "/a.rec" keeps its slash and gives "/", and a bare "a.rec" gives
  // ".".
  if (slash == nullptr)
    snprintf(folder, sizeof folder, ".");
  else if (slash == folder)
    slash[1] = '\0';
  else
    *slash = '\0';
  return access(folder, W_OK) == 0;
}

static void BeginRecordingRun(void) {
  if (!FolderWritable(record_path)) {
    fprintf(stderr, "corvane: cannot record into %s: its folder cannot be written\n", record_path);
    exit(1);
  }
  BeginRecording(record_path, SaveFileAtomically);
  RecordingHeader *h = RunHeader();
  snprintf(h->mission, sizeof h->mission, "%s", MAIN_MISSION);
  char *text = nullptr;
  size_t length = 0;
  FILE *file = open_memstream(&text, &length);
  if (file != nullptr) {
    WriteSettingsText(file);
    // The stream sets text and length reliably only once flushed or closed, so the close comes
    // before the copy. The buffer is then the caller's to free.
    fclose(file);
    snprintf(h->settings, sizeof h->settings, "%s", text != nullptr ? text : "");
  }
  free(text);
}

// With both options given, the replay wins and nothing is recorded.
void BeginRecordedRun(void) {
  if (replay_path != nullptr)
    BeginReplayRun();
  else if (record_path != nullptr)
    BeginRecordingRun();
  SetRunStateReaders(PlayStateHash, ReadRunFinalState);
}

int PlayerFilesInUse(void) { return !Replaying(); }

void NoteJoystick(void) {
  if (Replaying())
    UseJoystickAxes(RunHeader()->joystick_axes);
  else if (RunMode() == RUN_RECORDING)
    RunHeader()->joystick_axes = JoystickAxes();
}

// InitProgram reads the clock for clock_seed even in a replay, where the value is then ignored.
unsigned RunSeed(unsigned clock_seed) {
  if (Replaying()) return RunHeader()->seed;
  if (RunMode() == RUN_RECORDING) RunHeader()->seed = clock_seed;
  return clock_seed;
}

void NoteHighscores(void) {
  RecordingHeader *h = RunHeader();
  if (Replaying()) {
    UseHighscoreTable(h->scores);
  } else if (RunMode() == RUN_RECORDING) {
    EncodeHighscoreTable(h->scores);
    h->scores_size = HIGHSCORE_FILE_BYTES;
  }
}

void ReadRunFinalState(RunFinalState *state) {
  state->score = Score;
  // -1 stands for no deck loaded.
  state->deck = CurLevel != nullptr ? CurLevel->number : -1;
  state->x = Me.pos.x;
  state->y = Me.pos.y;
  state->energy = Me.energy;
  state->droid_type = Me.type;
  uint32_t live = 0;
  // Counts over the whole ship, not just the current deck, with the same test as
  // DetectMissionVictory.
  int count = EnemySlotsInUse();
  for (int i = 0; i < count; i++)
    if (IsLiveStatus(AllEnemys[i].status)) live++;
  state->live_droids = live;
}
