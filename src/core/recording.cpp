// SPDX-License-Identifier: GPL-2.0-or-later
// The recording's bytes: numbers as little-endian words and 7-bit varints,
// texts with their length first, and a CRC-32 of everything at the end.
#include "core/recording.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Numbers and texts are appended to a byte buffer by small Put functions and read back by Get
// functions that mirror them field for field, so a change to one side needs the same change to the
// other. AppendRecord collects the records of a run, and MakeRecordingFile sets the header before
// them and the checksum after. ParseRecording walks a whole file through a Reader and checks it
// down to the last byte; ReadRecord then takes single records from the checked span. Faults stick
// on both sides, as full in the buffer and failed in the Reader, so callers test once after many
// steps.
const char RECORDING_MAGIC[RECORDING_MAGIC_SIZE + 1] = "CORVANE RUN\n";

// The struct must be zero-filled before its first reset, since data goes straight to free.
void ResetByteBuffer(ByteBuffer *buffer) {
  free(buffer->data);
  buffer->data = nullptr;
  buffer->size = buffer->capacity = 0;
  buffer->full = 0;
}

// Adds all count bytes or none. Once full is set, later calls return at once, so the buffer never
// holds a later piece after a gap.
static void PutBytes(ByteBuffer *b, const void *bytes, size_t count) {
  if (b->full) return;
  if (b->size + count > (size_t)RECORDING_MAX_BYTES) {
    b->full = 1;
    return;
  }
  if (b->size + count > b->capacity) {
    // Doubling keeps the number of reallocations low: 4000 bytes held and 200 to add need 4200, so
    // a capacity of 4096 becomes 8192.
    size_t capacity = b->capacity ? b->capacity * 2 : 4096;
    while (capacity < b->size + count) capacity *= 2;
    // The result goes to a separate pointer because a failed realloc leaves the old block
    // allocated, and data must still point to it for ResetByteBuffer.
    uint8_t *grown = (uint8_t *)realloc(b->data, capacity);
    if (grown == nullptr) {
      b->full = 1;
      return;
    }
    b->data = grown;
    b->capacity = capacity;
  }
  memcpy(b->data + b->size, bytes, count);
  b->size += count;
}

static void PutByte(ByteBuffer *b, unsigned value) {
  uint8_t byte = (uint8_t)value;
  PutBytes(b, &byte, 1);
}

// Shifts fix the byte order whatever the machine's own: 0x01020304 is stored as 04 03 02 01.
static void PutWord(ByteBuffer *b, uint32_t value) {
  uint8_t bytes[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16), (uint8_t)(value >> 24)};
  PutBytes(b, bytes, 4);
}

// Seven bits go into each byte, lowest first, and the top bit says that more follow. 300 gives ac
// 02: its low seven bits are 0x2c, marked with 0x80, and 300 >> 7 is 2.
static void PutVarint(ByteBuffer *b, uint32_t value) {
  while (value >= 0x80) {
    PutByte(b, (value & 0x7f) | 0x80);
    value >>= 7;
  }
  PutByte(b, value);
}

// Signed numbers keep small magnitudes short: 0, -1, 1, -2 ... become 0, 1, 2, 3 ...
static void PutSigned(ByteBuffer *b, int32_t value) { PutVarint(b, ((uint32_t)value << 1) ^ (uint32_t)(value >> 31)); }

// The bits are stored, not a rounded value, so a replay can compare floats exactly.
static void PutFloat(ByteBuffer *b, float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  PutWord(b, bits);
}

// Stores at most capacity - 1 bytes and no terminator, which is the longest text GetText accepts
// for an array of the same size.
static void PutText(ByteBuffer *b, const char *text, size_t capacity) {
  size_t length = strnlen(text, capacity - 1);
  PutVarint(b, (uint32_t)length);
  PutBytes(b, text, length);
}

// The type byte decides which fields follow; GetEvent must read the same ones, since no length is
// stored to skip an event by.
static void PutEvent(ByteBuffer *b, const RunEvent &e) {
  PutByte(b, e.type);
  switch (e.type) {
    case RUN_KEY_DOWN:
    case RUN_KEY_UP:
    case RUN_MOUSE_MOTION:
      PutVarint(b, (uint32_t)e.a);
      PutVarint(b, (uint32_t)e.b);
      break;
    case RUN_JOY_AXIS:
      PutByte(b, e.which);
      PutSigned(b, e.a);
      break;
    case RUN_BUTTON_DOWN:
    case RUN_BUTTON_UP:
    case RUN_JOY_BUTTON_DOWN:
    case RUN_JOY_BUTTON_UP:
      PutByte(b, e.which);
      break;
    default:
      break;
  }
}

// The order of the fields here is the file format, and GetRecord reads them in the same order.
// Changing it makes existing recordings unreadable under the same RECORDING_FORMAT.
void AppendRecord(ByteBuffer *b, const RunRecord &r) {
  PutVarint(b, r.gap);
  PutByte(b, (unsigned)r.kind);
  switch (r.kind) {
    case REC_CLOCK:
      PutVarint(b, r.value);
      break;
    case REC_EVENTS:
      PutByte(b, (unsigned)r.event_count);
      for (int i = 0; i < r.event_count; i++) PutEvent(b, r.events[i]);
      break;
    case REC_POINTER:
      PutVarint(b, (uint32_t)r.x);
      PutVarint(b, (uint32_t)r.y);
      break;
    case REC_CALENDAR:
      // The 64-bit time is split into two words, low half first, and made unsigned so that the
      // shift is well defined for negative times too.
      PutWord(b, (uint32_t)(uint64_t)r.calendar);
      PutWord(b, (uint32_t)((uint64_t)r.calendar >> 32));
      break;
    case REC_FRAME:
      PutVarint(b, r.value);
      PutWord(b, r.hash);
      break;
    case REC_END:
      PutVarint(b, r.end.frames);
      PutSigned(b, r.end.status);
      PutFloat(b, r.end.score);
      PutSigned(b, r.end.deck);
      PutFloat(b, r.end.x);
      PutFloat(b, r.end.y);
      PutFloat(b, r.end.energy);
      PutSigned(b, r.end.droid_type);
      PutVarint(b, r.end.live_droids);
      PutWord(b, r.end.state_hash);
      break;
    default:
      break;
  }
}

// Builds the file from scratch, dropping what the buffer held. The records must already end with
// their REC_END, as none is added here.
int MakeRecordingFile(ByteBuffer *file, const RecordingHeader &h, const ByteBuffer &records) {
  ResetByteBuffer(file);
  PutBytes(file, RECORDING_MAGIC, RECORDING_MAGIC_SIZE);
  PutByte(file, RECORDING_FORMAT & 0xff);
  PutByte(file, RECORDING_FORMAT >> 8);
  PutText(file, h.game_version, sizeof h.game_version);
  PutWord(file, h.seed);
  PutText(file, h.mission, sizeof h.mission);
  PutVarint(file, (uint32_t)h.joystick_axes);
  PutText(file, h.settings, sizeof h.settings);
  // A size beyond the array is cut to it, so the copy below stays inside scores.
  uint32_t scores = h.scores_size <= sizeof h.scores ? h.scores_size : (uint32_t)sizeof h.scores;
  PutVarint(file, scores);
  PutBytes(file, h.scores, scores);
  PutBytes(file, records.data, records.size);
  // Checked before the checksum is made, so that a truncated set of records never gets a valid
  // one.
  if (records.full || file->full) return -1;
  PutWord(file, Crc32(file->data, file->size));
  // The four checksum bytes can themselves pass the size limit, so full is tested again.
  return file->full ? -1 : 0;
}

// The usual reflected CRC-32, one table lookup per byte; the text 123456789 gives cbf43926. The
// table is filled on the first call.
uint32_t Crc32(const uint8_t *data, size_t size) {
  static uint32_t table[256];
  static int made = 0;
  if (!made) {
    for (uint32_t n = 0; n < 256; n++) {
      uint32_t c = n;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    made = 1;
  }
  uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < size; i++) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return crc ^ 0xffffffffu;
}

// Reading: every step checks that its bytes are there; the first fault stops.
struct Reader {
  const uint8_t *data;
  size_t size;
  // Next byte to read; GetByte and GetText advance it only over bytes that are there.
  size_t pos;
  // Set by the first fault and not cleared by the Get functions.
  int failed;
};

// After a fault it returns 0 and leaves pos alone, so a caller may read several fields in a row
// and test failed at the end.
static unsigned GetByte(Reader *r) {
  if (r->failed || r->pos >= r->size) {
    r->failed = 1;
    return 0;
  }
  return r->data[r->pos++];
}

static uint32_t GetWord(Reader *r) {
  uint32_t value = 0;
  for (int i = 0; i < 4; i++) value |= (uint32_t)GetByte(r) << (8 * i);
  return value;
}

// At most five bytes, and the value fits 32 bits.
static uint32_t GetVarint(Reader *r) {
  uint32_t value = 0;
  for (int i = 0; i < 5; i++) {
    unsigned byte = GetByte(r);
    // The fifth byte supplies bits 28 to 31, so only 0 to 15 fit; a continuation bit there fails
    // the same test.
    if (i == 4 && byte > 0x0f) r->failed = 1;
    value |= (uint32_t)(byte & 0x7f) << (7 * i);
    if (!(byte & 0x80) || r->failed) return r->failed ? 0 : value;
  }
  r->failed = 1;
  return 0;
}

// Gives 0 on a fault, so the result stays within limit even before the caller looks at failed.
static uint32_t GetBounded(Reader *r, uint32_t limit) {
  uint32_t value = GetVarint(r);
  if (value > limit) r->failed = 1;
  return r->failed ? 0 : value;
}

// Undoes PutSigned: 3 has its low bit set, so 1 is xored with all ones and gives -2.
static int32_t GetSigned(Reader *r) {
  uint32_t z = GetVarint(r);
  return (int32_t)((z >> 1) ^ (0u - (z & 1)));
}

static float GetFloat(Reader *r) {
  uint32_t bits = GetWord(r);
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

// A text of fewer bytes than capacity, without zero bytes, terminated.
static void GetText(Reader *r, char *text, size_t capacity) {
  // The limit leaves room for the terminator: an array of 32 takes at most 31 bytes.
  uint32_t length = GetBounded(r, (uint32_t)capacity - 1);
  // The length is compared with the bytes left before anything is copied; subtracting avoids a sum
  // that could overflow.
  if (r->failed || length > r->size - r->pos || memchr(r->data + r->pos, 0, length) != nullptr) {
    r->failed = 1;
    text[0] = '\0';
    return;
  }
  memcpy(text, r->data + r->pos, length);
  text[length] = '\0';
  r->pos += length;
}

static void GetEvent(Reader *r, RunEvent *e) {
  *e = RunEvent{};
  e->type = (uint8_t)GetByte(r);
  switch (e->type) {
    case RUN_KEY_DOWN:
    case RUN_KEY_UP:
    case RUN_MOUSE_MOTION:
      e->a = (int32_t)GetBounded(r, 0xffff);
      e->b = (int32_t)GetBounded(r, 0xffff);
      break;
    case RUN_JOY_AXIS:
      e->which = (uint8_t)GetByte(r);
      e->a = GetSigned(r);
      if (e->a < -32768 || e->a > 32767) r->failed = 1;
      break;
    case RUN_BUTTON_DOWN:
    case RUN_BUTTON_UP:
    case RUN_JOY_BUTTON_DOWN:
    case RUN_JOY_BUTTON_UP:
      e->which = (uint8_t)GetByte(r);
      break;
    case RUN_QUIT:
      break;
    default:
      // An unknown type has an unknown length, so nothing after it could be found.
      r->failed = 1;
      break;
  }
}

// Only event_count is cleared beforehand. Fields that do not belong to the kind read keep what the
// caller's record held before.
static void GetRecord(Reader *r, RunRecord *rec) {
  rec->gap = GetVarint(r);
  rec->kind = (int)GetByte(r);
  rec->event_count = 0;
  switch (rec->kind) {
    case REC_CLOCK:
      rec->value = GetVarint(r);
      break;
    case REC_EVENTS:
      rec->event_count = (int)GetByte(r);
      // An empty poll is counted in a gap and not recorded, so zero events are a fault, as are
      // more than the array holds.
      if (rec->event_count < 1 || rec->event_count > RECORDING_EVENTS_MAX) {
        r->failed = 1;
        rec->event_count = 0;
      }
      for (int i = 0; i < rec->event_count && !r->failed; i++) GetEvent(r, &rec->events[i]);
      break;
    case REC_POINTER:
      rec->x = (int32_t)GetBounded(r, 0xffff);
      rec->y = (int32_t)GetBounded(r, 0xffff);
      break;
    case REC_CALENDAR: {
      uint64_t low = GetWord(r);
      uint64_t high = GetWord(r);
      rec->calendar = (int64_t)(low | (high << 32));
      break;
    }
    case REC_FRAME:
      rec->value = GetVarint(r);
      rec->hash = GetWord(r);
      break;
    case REC_END:
      rec->end.frames = GetVarint(r);
      rec->end.status = GetSigned(r);
      rec->end.score = GetFloat(r);
      rec->end.deck = GetSigned(r);
      rec->end.x = GetFloat(r);
      rec->end.y = GetFloat(r);
      rec->end.energy = GetFloat(r);
      rec->end.droid_type = GetSigned(r);
      rec->end.live_droids = GetVarint(r);
      rec->end.state_hash = GetWord(r);
      break;
    default:
      r->failed = 1;
      break;
  }
}

// *pos moves only on success, but a failed read may already have changed parts of record.
int ReadRecord(const uint8_t *data, size_t size, size_t *pos, RunRecord *record) {
  Reader r = {data, size, *pos, 0};
  GetRecord(&r, record);
  if (r.failed) return -1;
  *pos = r.pos;
  return 0;
}

static int Refuse(char *why, size_t why_size, const char *reason) {
  snprintf(why, why_size, "%s", reason);
  return -1;
}

// The checks run from the start of the file to its end, so the reason given is the first fault
// met. On a refusal h, *records_at or both may already be written; only a result of 0 makes the
// outputs usable.
int ParseRecording(const uint8_t *data, size_t size, int check_sum, RecordingHeader *h, size_t *records_at,
                   size_t *records_size, RunFinalState *end, char *why, size_t why_size) {
  if (size < RECORDING_MAGIC_SIZE || memcmp(data, RECORDING_MAGIC, RECORDING_MAGIC_SIZE) != 0)
    return Refuse(why, why_size, "it is not a recording of a Corvane run");
  if (size > (size_t)RECORDING_MAX_BYTES) return Refuse(why, why_size, "it is larger than any recording");
  Reader r = {data, size, RECORDING_MAGIC_SIZE, 0};
  unsigned format = GetByte(&r);
  format |= GetByte(&r) << 8;
  if (r.failed) return Refuse(why, why_size, "it is cut short");
  if (format != RECORDING_FORMAT) {
    snprintf(why, why_size, "it is in recording format %u, this game reads format %d", format, RECORDING_FORMAT);
    return -1;
  }
  memset(h, 0, sizeof *h);
  GetText(&r, h->game_version, sizeof h->game_version);
  h->seed = GetWord(&r);
  GetText(&r, h->mission, sizeof h->mission);
  h->joystick_axes = (int32_t)GetBounded(&r, 255);
  GetText(&r, h->settings, sizeof h->settings);
  h->scores_size = GetBounded(&r, sizeof h->scores);
  // scores_size must be tested against the bytes left, as GetBounded only compares it with the
  // array.
  if (!r.failed && h->scores_size <= r.size - r.pos) {
    memcpy(h->scores, r.data + r.pos, h->scores_size);
    r.pos += h->scores_size;
  } else {
    r.failed = 1;
  }
  // A fault in the header of a file whose checksum holds is damage all the same.
  if (r.failed) return Refuse(why, why_size, r.size - r.pos < 4 ? "it is cut short" : "its header is damaged");
  // Without four bytes for the checksum, size - 4 would lie before the first record.
  if (size < r.pos + 4) return Refuse(why, why_size, "it is cut short");
  uint32_t stored = (uint32_t)data[size - 4] | (uint32_t)data[size - 3] << 8 | (uint32_t)data[size - 2] << 16 |
                    (uint32_t)data[size - 1] << 24;
  // Only noted here; a mismatch is reported after the walk, so that a cut file is called cut short
  // and not damaged.
  int sum_holds = !check_sum || Crc32(data, size - 4) == stored;
  *records_at = r.pos;
  r.size = size - 4;  // the records end where the checksum starts
  uint32_t frames = 0;
  RunRecord record;
  // The records are read first: a file that ends in the middle of one, or
  // before its end record, is cut short, whatever its last bytes say.
  for (;;) {
    // Reaching the checksum without a REC_END means the end is missing. As each record takes at
    // least two bytes, the loop must come to an end.
    if (r.pos >= r.size) return Refuse(why, why_size, "it is cut short (it has no end record)");
    GetRecord(&r, &record);
    // A read that ran out of bytes leaves pos at size, which tells a cut record from a damaged one
    // further in.
    if (r.failed && r.pos >= r.size) return Refuse(why, why_size, "it is cut short (it has no end record)");
    if (r.failed && !sum_holds) return Refuse(why, why_size, "it is damaged (its checksum does not match)");
    if (r.failed) {
      snprintf(why, why_size, "it is damaged: a record it cannot read at byte %zu", r.pos);
      return -1;
    }
    if (record.kind == REC_FRAME) frames++;
    if (record.kind == REC_END) break;
  }
  if (!sum_holds) return Refuse(why, why_size, "it is damaged (its checksum does not match)");
  // The walk stops at the first REC_END, so that record must also finish exactly where the
  // checksum starts.
  if (r.pos != r.size) return Refuse(why, why_size, "it is damaged: bytes follow its end record");
  // Guards the frame count a replay later compares with its own.
  if (record.end.frames != frames)
    return Refuse(why, why_size, "it is damaged: its end counts other frames than it holds");
  *records_size = r.pos - *records_at;
  *end = record.end;
  return 0;
}
