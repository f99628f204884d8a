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
#include "play/bullets_blasts.h"
#include "play/mission.h"
#include "play/special_fields.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "world/map_queries.h"
#include "world/ship.h"

static const char *record_path = nullptr;
static const char *replay_path = nullptr;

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
  if (*bytes == nullptr) CannotReplay("there is no memory for it");
  size_t got = fread(*bytes, 1, *size, file);
  int failed = ferror(file);
  fclose(file);
  if (failed || got != *size) CannotReplay("it cannot be read");
}

static void BeginReplayRun(void) {
  uint8_t *bytes = nullptr;
  size_t size = 0;
  ReadReplayFile(&bytes, &size);
  char why[RECORDING_WHY_SIZE];
  int refused = BeginReplay(replay_path, bytes, size, why, sizeof why);
  free(bytes);
  if (refused) CannotReplay(why);
  const RecordingHeader *h = RunHeader();
  if (strcmp(h->mission, MAIN_MISSION) != 0) CannotReplay("it is a run of another mission");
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
    fclose(file);
    snprintf(h->settings, sizeof h->settings, "%s", text != nullptr ? text : "");
  }
  free(text);
}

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

// FNV-1a over the bytes of each field in turn.
struct StateHash {
  uint32_t value;
};
static void Mix(StateHash *h, const void *bytes, size_t size) {
  const uint8_t *p = (const uint8_t *)bytes;
  for (size_t i = 0; i < size; i++) h->value = (h->value ^ p[i]) * 16777619u;
}
static void MixInt(StateHash *h, int32_t value) { Mix(h, &value, sizeof value); }
static void MixFloat(StateHash *h, float value) { Mix(h, &value, sizeof value); }
static void MixPoint(StateHash *h, const Finepoint &p) {
  MixFloat(h, p.x);
  MixFloat(h, p.y);
}
// A remark by its words, not its address.
static void MixText(StateHash *h, const char *text) {
  if (text == nullptr)
    MixInt(h, -1);
  else
    Mix(h, text, strlen(text) + 1);
}

static void MixInfluencer(StateHash *h) {
  MixInt(h, Me.type);
  MixInt(h, Me.status);
  MixPoint(h, Me.speed);
  MixPoint(h, Me.pos);
  const float values[] = {Me.health, Me.energy,   Me.reload_wait,         Me.phase,
                          Me.timer,  Me.cry_time, Me.transfer_sound_time, Me.text_time};
  for (float v : values) MixFloat(h, v);
  MixText(h, Me.text);
  for (const PositionHistoryEntry &e : Me.position_history) {
    MixFloat(h, e.x);
    MixFloat(h, e.y);
    MixInt(h, e.deck);
  }
  MixInt(h, history_index);
  MixFloat(h, transfer_hold_time);
}

static void MixDroids(StateHash *h) {
  int count = EnemySlotsInUse();
  MixInt(h, count);
  for (int i = 0; i < count; i++) {
    const Enemy &e = AllEnemys[i];
    MixInt(h, e.type);
    MixInt(h, e.deck);
    MixPoint(h, e.pos);
    MixPoint(h, e.speed);
    MixFloat(h, e.energy);
    MixFloat(h, e.phase);
    MixInt(h, e.target_waypoint);
    MixInt(h, e.previous_waypoint);
    MixInt(h, e.status);
    MixFloat(h, e.wait_time);
    MixFloat(h, e.reload_wait);
    MixFloat(h, e.text_time);
    MixText(h, e.text);
  }
}

static void MixShots(StateHash *h) {
  for (const Bullet &b : AllBullets) {
    MixInt(h, b.type);
    if (b.type == STATUS_OUT) continue;
    MixPoint(h, b.pos);
    MixPoint(h, b.last_pos);
    MixPoint(h, b.speed);
    MixInt(h, b.phase);
    MixInt(h, b.frames);
    MixFloat(h, b.age);
    MixInt(h, b.from_influencer);
    MixInt(h, b.shooter);
    MixFloat(h, b.angle);
  }
  for (const Blast &b : AllBlasts) {
    MixInt(h, b.type);
    if (b.type == STATUS_OUT) continue;
    MixPoint(h, b.pos);
    MixFloat(h, b.phase);
    MixInt(h, b.burn_text_done);
    MixInt(h, b.harmless);
  }
}

static void MixDecks(StateHash *h) {
  MixInt(h, curShip.level_count);
  for (int d = 0; d < curShip.level_count && d < SHIP_MAX_LEVELS; d++) {
    const Level *level = curShip.levels[d];
    if (level == nullptr) continue;
    MixInt(h, level->number);
    MixInt(h, level->empty);
    MixFloat(h, level->light_timer);
    MixInt(h, level->color);
    for (int row = 0; row < level->ylen && row < LEVEL_MAX_ROWS; row++)
      if (level->map[row] != nullptr) Mix(h, level->map[row], (size_t)level->xlen);
  }
  MixInt(h, CurLevel != nullptr ? CurLevel->number : -1);
}

uint32_t PlayStateHash(void) {
  StateHash h = {2166136261u};
  MixInfluencer(&h);
  MixDroids(&h);
  MixShots(&h);
  MixDecks(&h);
  MixFloat(&h, Score);
  MixInt(&h, ShownScore);
  MixFloat(&h, DeathCount);
  MixInt(&h, AlertLevel);
  MixInt(&h, GameOver);
  MixFloat(&h, DoorTimer);
  MixFloat(&h, RefreshPhaseCounter);
  MixInt(&h, (int32_t)LastAlertSoundTime);
  MixFloat(&h, InBlastSoundTimer);
  MixFloat(&h, RefreshSoundTimer);
  return h.value;
}

void ReadRunFinalState(RunFinalState *state) {
  state->score = Score;
  state->deck = CurLevel != nullptr ? CurLevel->number : -1;
  state->x = Me.pos.x;
  state->y = Me.pos.y;
  state->energy = Me.energy;
  state->droid_type = Me.type;
  uint32_t live = 0;
  int count = EnemySlotsInUse();
  for (int i = 0; i < count; i++)
    if (IsLiveStatus(AllEnemys[i].status)) live++;
  state->live_droids = live;
}
