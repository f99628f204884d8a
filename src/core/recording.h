// SPDX-License-Identifier: GPL-2.0-or-later
// The file of a recorded run: its header, its records and its end, written
// into a growing buffer and read back with every length and count checked.
// Pure: no file, no clock, no device; docs/recordings.md gives the layout.
#ifndef CORVANE_CORE_RECORDING_H
#define CORVANE_CORE_RECORDING_H

#include <cstddef>
#include <cstdint>

enum {
  RECORDING_FORMAT = 1,
  RECORDING_MAGIC_SIZE = 12,
  // No recording of ours is larger; a larger file is refused before it is read.
  RECORDING_MAX_BYTES = 64 * 1024 * 1024,
  RECORDING_VERSION_SIZE = 32,
  RECORDING_MISSION_SIZE = 128,
  RECORDING_SETTINGS_SIZE = 4096,
  RECORDING_SCORES_SIZE = 1024,
  // Events taken in one poll; more wait for the next poll.
  RECORDING_EVENTS_MAX = 64,
  RECORDING_WHY_SIZE = 160
};

extern const char RECORDING_MAGIC[RECORDING_MAGIC_SIZE + 1];

// What the run started from: enough to start the same run again.
struct RecordingHeader {
  char game_version[RECORDING_VERSION_SIZE];
  uint32_t seed;
  char mission[RECORDING_MISSION_SIZE];
  int32_t joystick_axes;
  char settings[RECORDING_SETTINGS_SIZE];  // the settings file's text, terminated
  uint32_t scores_size;
  uint8_t scores[RECORDING_SCORES_SIZE];  // the high-score file's bytes
};

// One input event as the game reads it (only the fields the game uses).
enum {
  RUN_KEY_DOWN = 1,
  RUN_KEY_UP = 2,
  RUN_MOUSE_MOTION = 3,
  RUN_BUTTON_DOWN = 4,
  RUN_BUTTON_UP = 5,
  RUN_JOY_AXIS = 6,
  RUN_JOY_BUTTON_DOWN = 7,
  RUN_JOY_BUTTON_UP = 8,
  RUN_QUIT = 9
};
struct RunEvent {
  uint8_t type;
  uint8_t which;  // mouse or joystick button, joystick axis
  int32_t a;      // key symbol, pointer x, axis value
  int32_t b;      // key modifiers, pointer y
};

// The state at the end of the run, compared by a replay.
struct RunFinalState {
  uint32_t frames;
  int32_t status;  // what the program ended with
  float score;
  int32_t deck;  // number of the Influencer's deck, -1 for none
  float x, y;
  float energy;
  int32_t droid_type;  // the Influencer's body, 0 its own
  uint32_t live_droids;
  uint32_t state_hash;
};

// Record kinds. Each record first gives the number of door passes since the
// one before that brought nothing new (no time passed, no input came).
enum {
  REC_CLOCK = 1,     // milliseconds since the clock reading before
  REC_EVENTS = 2,    // the input events of one poll
  REC_POINTER = 3,   // where the pointer is
  REC_CALENDAR = 4,  // seconds since 1970, for the date of a high score
  REC_FRAME = 5,     // a frame ended: its measured length and the state hash
  REC_END = 6        // the program ended: the final state
};
struct RunRecord {
  uint32_t gap;
  int kind;
  uint32_t value;  // clock: milliseconds; frame: its length in ms
  uint32_t hash;   // frame: the state hash
  int32_t x, y;    // pointer
  int64_t calendar;
  int event_count;
  RunEvent events[RECORDING_EVENTS_MAX];
  RunFinalState end;
};

// A byte buffer that grows; a failed growth or one past the largest file
// marks it full, and nothing more is added.
struct ByteBuffer {
  uint8_t *data;
  size_t size;
  size_t capacity;
  int full;
};
void ResetByteBuffer(ByteBuffer *buffer);  // frees and empties
void AppendRecord(ByteBuffer *buffer, const RunRecord &record);
// The whole file: magic, format, header, the records (ending with their
// REC_END) and the checksum. 0 made, -1 when the buffer is full.
int MakeRecordingFile(ByteBuffer *file, const RecordingHeader &header, const ByteBuffer &records);

// Reads and checks the whole file: the header into header, the records'
// span into *records_at and *records_size (the REC_END last among them), the
// final state into end. 0 when it is sound, else -1 with the reason in why.
// With check_sum 0 the checksum is not compared (the fuzz target reaches
// past it that way).
int ParseRecording(const uint8_t *data, size_t size, int check_sum, RecordingHeader *header, size_t *records_at,
                   size_t *records_size, RunFinalState *end, char *why, size_t why_size);

// Reads the record at *pos of a span already checked by ParseRecording:
// 0 and *pos past it, or -1 when the span holds no whole record there.
int ReadRecord(const uint8_t *data, size_t size, size_t *pos, RunRecord *record);

uint32_t Crc32(const uint8_t *data, size_t size);

#endif
