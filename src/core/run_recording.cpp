// SPDX-License-Identifier: GPL-2.0-or-later
// Recording and replaying the run's readings of time and input, and the replay's verdict.
#include "core/run_recording.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"

// Readings of the clock, input, pointer and date pass through this code, which notes them while
// recording, gives back the noted ones while replaying and hands them on unchanged in a live run.
// Readings without news are only counted, and the count is stored as the gap of the next record; a
// replay counts it down before it takes that record. The program must therefore make the same
// calls in the same order in both runs. BeginRecording or BeginReplay starts a mode and EndRun
// closes it with the final state. Everything is kept in file-wide variables, so there is one run
// at a time.
static int mode = RUN_LIVE;
static char run_path[1024];
static RecordingHeader header;
// May stay null; the hash then counts as 0.
static RunStateHash state_hash = nullptr;
static RunFinalStateReader final_state = nullptr;
static uint32_t frames = 0;

// The readings as the run saw them last: a reading that gives the same again
// brings nothing new and is only counted.
static uint32_t last_clock = 0;
// Holds the clamped position the game was given, not the device's own.
static int32_t last_pointer_x = 0, last_pointer_y = 0;

// Recording.
static RunSaver saver = nullptr;
static ByteBuffer records;
static uint32_t passes_without_news = 0;

// Replaying: the checked copy of the file, where its records are, the record
// due next and how many passes without news come before it.
static uint8_t *replay_bytes = nullptr;
// Offset in replay_bytes just past the end record, so the checksum is not read as a record.
static size_t replay_end = 0;
static size_t replay_pos = 0;
static RunRecord due;
static uint32_t passes_before_due = 0;
static RunFinalState recorded_end;

int RunMode(void) { return mode; }
int RecordingOrReplaying(void) { return mode != RUN_LIVE; }
int Replaying(void) { return mode == RUN_REPLAYING; }
RecordingHeader *RunHeader(void) { return &header; }
uint32_t RunFrames(void) { return frames; }

void SetRunStateReaders(RunStateHash hash, RunFinalStateReader final_reader) {
  state_hash = hash;
  final_state = final_reader;
}

// Both modes must start from the same zeros: the first clock record is a difference from 0, and a
// first pointer at 0, 0 counts as no news.
static void ResetReadings(void) {
  frames = 0;
  last_clock = 0;
  last_pointer_x = last_pointer_y = 0;
  passes_without_news = 0;
}

// Returns to a live run and frees what either mode held. The header, the path, the saver and the
// state readers stay as they are.
void ResetRun(void) {
  mode = RUN_LIVE;
  ResetByteBuffer(&records);
  free(replay_bytes);
  replay_bytes = nullptr;
  replay_end = replay_pos = 0;
  ResetReadings();
}

// The header starts empty but for the version. Fields set through RunHeader count up to EndRun,
// because the file is put together only then.
void BeginRecording(const char *path, RunSaver save) {
  ResetRun();
  snprintf(run_path, sizeof run_path, "%s", path);
  memset(&header, 0, sizeof header);
  snprintf(header.game_version, sizeof header.game_version, "%s", CORVANE_VERSION);
  saver = save;
  mode = RUN_RECORDING;
}

// Callers copy what they need out of due first, since this overwrites it.
static void TakeDue(void) {
  if (ReadRecord(replay_bytes, replay_end, &replay_pos, &due) != 0) {
    // Checked before the replay began; past the end record nothing is due.
    due = RunRecord{};
    due.kind = REC_END;
  }
  passes_before_due = due.gap;
}

// On failure the mode stays live, though an earlier run has been dropped and header may be
// overwritten.
int BeginReplay(const char *path, const uint8_t *bytes, size_t size, char *why, size_t why_size) {
  ResetRun();
  size_t at = 0, length = 0;
  if (ParseRecording(bytes, size, 1, &header, &at, &length, &recorded_end, why, why_size) != 0) return -1;
  // Another version could take a different course from the same input, so only an equal one is
  // replayed.
  if (strcmp(header.game_version, CORVANE_VERSION) != 0) {
    snprintf(why, why_size, "it was recorded by Corvane %s, this is Corvane %s", header.game_version, CORVANE_VERSION);
    return -1;
  }
  // The replay reads from its own copy, so the caller's bytes are not needed after the return.
  replay_bytes = (uint8_t *)malloc(size);
  if (replay_bytes == nullptr) {
    snprintf(why, why_size, "there is no memory for it");
    return -1;
  }
  memcpy(replay_bytes, bytes, size);
  replay_pos = at;
  replay_end = at + length;
  snprintf(run_path, sizeof run_path, "%s", path);
  mode = RUN_REPLAYING;
  // Needs the bytes and both offsets in place, and loads the first record for DueNow.
  TakeDue();
  return 0;
}

// The gap is shared by all kinds of reading, so it is reset here for whichever comes next.
static void Note(RunRecord *record) {
  record->gap = passes_without_news;
  passes_without_news = 0;
  AppendRecord(&records, *record);
}

static const char *KindName(int kind) {
  switch (kind) {
    case REC_CLOCK:
      return "a reading of the clock";
    case REC_EVENTS:
      return "input";
    case REC_POINTER:
      return "the pointer's position";
    case REC_CALENDAR:
      return "the date";
    case REC_FRAME:
      return "the end of a frame";
    default:
      return "its end";
  }
}

// frames counts finished frames, so the one in progress is the next number. The exit status 1
// marks a replay that failed.
[[noreturn]] static void Differs(const char *what) {
  // On a line of its own, whatever the game printed before.
  printf("\n%s: differs from the recording at frame %u: %s\n", run_path, frames + 1, what);
  fflush(stdout);
  exit(1);
}

// While replaying: 1 when the record due belongs to this pass of kind, which
// the caller then takes; 0 when this pass brings nothing new.
static int DueNow(int kind) {
  // A pass inside the gap is not checked for its kind; a change of course shows once the gap is
  // used up.
  if (passes_before_due > 0) {
    passes_before_due--;
    return 0;
  }
  if (due.kind != kind) {
    char what[RECORDING_WHY_SIZE];
    snprintf(what, sizeof what, "the run took another course (it reads %s where the recording has %s)", KindName(kind),
             KindName(due.kind));
    Differs(what);
  }
  return 1;
}

// Device readings 1000, 1000, 1016 become a record of 1000 with gap 0 and one of 16 with gap 1.
// The replay adds them up to 1000, gives 1000 again for the gap, then 1016.
uint32_t RunClock(uint32_t device_ms) {
  if (mode == RUN_RECORDING) {
    if (device_ms == last_clock) {
      passes_without_news++;
    } else {
      RunRecord r = {};
      r.kind = REC_CLOCK;
      // Unsigned subtraction stays right when the millisecond counter wraps, and the replay's
      // addition wraps the same way.
      r.value = device_ms - last_clock;
      Note(&r);
      last_clock = device_ms;
    }
    return device_ms;
  }
  if (mode == RUN_REPLAYING) {
    if (DueNow(REC_CLOCK)) {
      last_clock += due.value;
      TakeDue();
    }
    return last_clock;
  }
  return device_ms;
}

int RunEvents(RunEvent *events, int count) {
  if (mode == RUN_RECORDING) {
    // An empty poll and a negative count are both news-free, and a replay answers 0 for either.
    if (count <= 0) {
      passes_without_news++;
      return count;
    }
    RunRecord r = {};
    r.kind = REC_EVENTS;
    r.event_count = count < RECORDING_EVENTS_MAX ? count : RECORDING_EVENTS_MAX;
    memcpy(r.events, events, sizeof(RunEvent) * (size_t)r.event_count);
    Note(&r);
    return count;
  }
  if (mode == RUN_REPLAYING) {
    // The device's own events are ignored here, whatever count says.
    if (!DueNow(REC_EVENTS)) return 0;
    int n = due.event_count;
    // The caller's array must have room for RECORDING_EVENTS_MAX events, as count does not limit
    // the copy.
    memcpy(events, due.events, sizeof(RunEvent) * (size_t)n);
    TakeDue();
    return n;
  }
  return count;
}

void RunPointer(int *x, int *y) {
  if (mode == RUN_RECORDING) {
    if (*x == last_pointer_x && *y == last_pointer_y) {
      passes_without_news++;
      return;
    }
    RunRecord r = {};
    r.kind = REC_POINTER;
    // The reader refuses coordinates above 0xffff, so they are clamped before being noted. The
    // caller gets the clamped values too, so that recording and replay see the same position.
    r.x = *x < 0 ? 0 : (*x > 0xffff ? 0xffff : *x);
    r.y = *y < 0 ? 0 : (*y > 0xffff ? 0xffff : *y);
    Note(&r);
    last_pointer_x = r.x;
    last_pointer_y = r.y;
    *x = r.x;
    *y = r.y;
    return;
  }
  if (mode == RUN_REPLAYING) {
    if (DueNow(REC_POINTER)) {
      last_pointer_x = due.x;
      last_pointer_y = due.y;
      TakeDue();
    }
    *x = last_pointer_x;
    *y = last_pointer_y;
  }
}

int64_t RunCalendar(int64_t device_seconds) {
  if (mode == RUN_RECORDING) {
    RunRecord r = {};
    r.kind = REC_CALENDAR;
    r.calendar = device_seconds;
    Note(&r);
    return device_seconds;
  }
  if (mode == RUN_REPLAYING) {
    // The date is always noted, so a pass without news is a change of course.
    if (!DueNow(REC_CALENDAR)) Differs("the run took another course (it reads the date where the recording does not)");
    int64_t seconds = due.calendar;
    TakeDue();
    return seconds;
  }
  return device_seconds;
}

static uint32_t StateHash(void) { return state_hash != nullptr ? state_hash() : 0; }

// Called once per finished frame. A replay compares both the length and the state hash, so a
// divergence stops at the first frame where it shows.
void RunFrameEnded(uint32_t length_ms) {
  if (mode == RUN_RECORDING) {
    RunRecord r = {};
    r.kind = REC_FRAME;
    r.value = length_ms;
    r.hash = StateHash();
    Note(&r);
    frames++;
    return;
  }
  if (mode == RUN_REPLAYING) {
    // Frames are noted without exception, so a gap still open here means that the recorded run
    // made further readings first.
    if (!DueNow(REC_FRAME)) Differs("the run ended a frame where the recording did not");
    uint32_t hash = StateHash();
    if (hash != due.hash || length_ms != due.value) {
      char what[RECORDING_WHY_SIZE];
      snprintf(what, sizeof what, "the state hash is %08x after %u ms, the recording has %08x after %u ms", hash,
               length_ms, due.hash, due.value);
      Differs(what);
    }
    TakeDue();
    frames++;
  }
}

static void ReadFinalState(RunFinalState *state, int status) {
  *state = RunFinalState{};
  // The reader runs first, so the three fields below replace whatever it put there.
  if (final_state != nullptr) final_state(state);
  state->frames = frames;
  state->status = status;
  state->state_hash = StateHash();
}

// Floats are compared by their bits: a replay gives the very same numbers.
static int SameState(const RunFinalState &a, const RunFinalState &b) {
  return a.frames == b.frames && a.status == b.status && memcmp(&a.score, &b.score, sizeof a.score) == 0 &&
         a.deck == b.deck && memcmp(&a.x, &b.x, sizeof a.x) == 0 && memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
         memcmp(&a.energy, &b.energy, sizeof a.energy) == 0 && a.droid_type == b.droid_type &&
         a.live_droids == b.live_droids && a.state_hash == b.state_hash;
}

// A recording that cannot be saved is only logged; the caller learns nothing of it and the program
// ends as it would have.
static void FinishRecording(int status) {
  RunRecord r = {};
  r.kind = REC_END;
  ReadFinalState(&r.end, status);
  Note(&r);
  mode = RUN_LIVE;  // what the end still reads is no part of the run
  // Must be zeroed, because MakeRecordingFile begins by freeing what the buffer holds.
  ByteBuffer file = {};
  int made = MakeRecordingFile(&file, header, records) == 0;
  if (made && saver != nullptr && saver(run_path, file.data, file.size) == 0)
    DebugLog(0, "\nRecorded %u frames of the run into %s\n", frames, run_path);
  else
    DebugLog(0, "\nWARNING: the recording %s could not be written%s\n", run_path,
             made ? "" : " (the run is too long to record)");
  ResetByteBuffer(&file);
  ResetByteBuffer(&records);
}

// Does not return: the process exits with 0 for a match and with 1 through Differs.
static void FinishReplay(int status) {
  // Readings left over, whether in the gap or as a record other than the end, mean the replay
  // finished early.
  if (passes_before_due > 0 || due.kind != REC_END) Differs("the run ended before the recording did");
  RunFinalState now;
  ReadFinalState(&now, status);
  if (!SameState(now, recorded_end)) {
    char what[RECORDING_WHY_SIZE];
    snprintf(what, sizeof what,
             "the final state (score %d, deck %d, state %08x) is not the recorded one (%d, %d, %08x)", (int)now.score,
             now.deck, now.state_hash, (int)recorded_end.score, recorded_end.deck, recorded_end.state_hash);
    // Differs adds one for a frame in progress, but none is here: after 120 frames, 119 is set so
    // that 120 is printed.
    frames = frames > 0 ? frames - 1 : 0;  // the last frame is the one that differs
    Differs(what);
  }
  printf("\n%s: %u frames, score %d, deck %d, state %08x: matches the recording\n", run_path, now.frames,
         (int)now.score, now.deck, now.state_hash);
  fflush(stdout);
  exit(0);
}

// FinishRecording sets the mode back to live, so the second test fails after a recording and a
// repeated call does nothing.
void EndRun(int status) {
  if (mode == RUN_RECORDING) FinishRecording(status);
  if (mode == RUN_REPLAYING) FinishReplay(status);
}

// Exits with 1 like a difference, since the rest of the recording was not compared.
void StopReplay(void) {
  printf("\n%s: the replay was stopped at frame %u, before the end of the recording\n", run_path, frames);
  fflush(stdout);
  exit(1);
}
