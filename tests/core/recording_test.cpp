// SPDX-License-Identifier: GPL-2.0-or-later
// The recording's file: what is written reads back the same, and a damaged
// file is refused with its reason, whatever is wrong and wherever.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/recording.h"

namespace {

// Builds a recording in memory from a small header and one record of each kind, then parses it
// back whole, truncated or altered. FileOf turns header and records into bytes. The round trip
// compares each field after ParseRecording has found the record section and ReadRecord has walked
// it. The damage tests go through Refusal, which turns the parser's verdict into a string, empty
// when the file was accepted. An alteration meant to be caught by a later check than the checksum
// has to be followed by Reseal.
RecordingHeader SmallHeader(void) {
  RecordingHeader h = {};
  snprintf(h.game_version, sizeof h.game_version, "9.9.9");
  h.seed = 4242;
  snprintf(h.mission, sizeof h.mission, "Test.mission");
  h.joystick_axes = 6;
  snprintf(h.settings, sizeof h.settings, "Vid_ScaleFactor = 0.500000\n");
  // Must match the number of bytes set in scores below; the round trip compares just these three.
  h.scores_size = 3;
  h.scores[0] = 1, h.scores[1] = 0, h.scores[2] = 255;
  return h;
}

// One record of every kind, with values at the ends of their ranges.
std::vector<RunRecord> EveryKind(void) {
  std::vector<RunRecord> all;
  RunRecord r = {};
  r.kind = REC_CLOCK;
  r.gap = 0;
  r.value = 0xffffffffu;
  all.push_back(r);
  // Cleared before each kind, so no value of the previous record stays in fields the next one
  // doesn't use.
  r = {};
  r.kind = REC_EVENTS;
  r.gap = 300000;
  // The damage test finds this record by its kind, the count 10 and a first event of RUN_KEY_DOWN.
  // Adding or removing an event, or changing the first, means changing that search too.
  const RunEvent events[] = {{RUN_KEY_DOWN, 0, 323, 0x4001},  {RUN_KEY_UP, 0, 'q', 0},
                             {RUN_MOUSE_MOTION, 0, 639, 479}, {RUN_BUTTON_DOWN, 5, 0, 0},
                             {RUN_BUTTON_UP, 1, 0, 0},        {RUN_JOY_AXIS, 3, -32768, 0},
                             {RUN_JOY_AXIS, 1, 32767, 0},     {RUN_JOY_BUTTON_DOWN, 18, 0, 0},
                             {RUN_JOY_BUTTON_UP, 0, 0, 0},    {RUN_QUIT, 0, 0, 0}};
  r.event_count = (int)(sizeof events / sizeof events[0]);
  memcpy(r.events, events, sizeof events);
  all.push_back(r);
  r = {};
  r.kind = REC_POINTER;
  r.x = 65535;
  r.y = 0;
  all.push_back(r);
  r = {};
  r.kind = REC_CALENDAR;
  // Negative and too large for 32 bits, so a narrowed or unsigned value would not read back equal.
  r.calendar = -1234567890123LL;
  all.push_back(r);
  r = {};
  r.kind = REC_FRAME;
  r.value = 16;
  r.hash = 0xdeadbeef;
  all.push_back(r);
  r = {};
  r.kind = REC_END;
  // The frame count in here is 1, matching the single REC_FRAME above. The record has to stay
  // last: the parser refuses bytes after the end, and a later test reaches it with back().
  r.end = {1, -1, 1234.5f, 10, 25.5f, -2.25f, 99.0f, 7, 12, 0x01020304};
  all.push_back(r);
  return all;
}

std::vector<uint8_t> FileOf(const RecordingHeader &h, const std::vector<RunRecord> &records) {
  ByteBuffer body = {}, file = {};
  for (const RunRecord &r : records) AppendRecord(&body, r);
  // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function returning
  // void.
  EXPECT_EQ(MakeRecordingFile(&file, h, body), 0);
  // Copied out before the buffers are reset below.
  std::vector<uint8_t> bytes(file.data, file.data + file.size);
  ResetByteBuffer(&body);
  ResetByteBuffer(&file);
  return bytes;
}

// The checksum made right again after a change, so the reader looks further.
void Reseal(std::vector<uint8_t> *bytes) {
  // The checksum covers everything but the last four bytes, which hold it lowest byte first:
  // 0x01020304 is stored as 04 03 02 01. The file must therefore have at least four bytes.
  uint32_t crc = Crc32(bytes->data(), bytes->size() - 4);
  for (int i = 0; i < 4; i++) (*bytes)[bytes->size() - 4 + i] = (uint8_t)(crc >> (8 * i));
}

// Passing 0 as check_sum lets a test see what the parser finds without the checksum. A refusal
// that gives no reason fails the test here.
std::string Refusal(const std::vector<uint8_t> &bytes, int check_sum = 1) {
  RecordingHeader h;
  RunFinalState end;
  size_t at = 0, size = 0;
  char why[RECORDING_WHY_SIZE] = "";
  if (ParseRecording(bytes.data(), bytes.size(), check_sum, &h, &at, &size, &end, why, sizeof why) == 0) return "";
  EXPECT_NE(why[0], '\0');
  return why;
}

TEST(Recording, EveryRecordReadsBackAsWritten) {
  RecordingHeader h = SmallHeader();
  std::vector<RunRecord> written = EveryKind();
  std::vector<uint8_t> bytes = FileOf(h, written);

  RecordingHeader got;
  RunFinalState end;
  size_t at = 0, size = 0;
  char why[RECORDING_WHY_SIZE] = "";
  ASSERT_EQ(ParseRecording(bytes.data(), bytes.size(), 1, &got, &at, &size, &end, why, sizeof why), 0) << why;
  EXPECT_STREQ(got.game_version, "9.9.9");
  EXPECT_EQ(got.seed, 4242u);
  EXPECT_STREQ(got.mission, "Test.mission");
  EXPECT_EQ(got.joystick_axes, 6);
  EXPECT_STREQ(got.settings, h.settings);
  ASSERT_EQ(got.scores_size, 3u);
  EXPECT_EQ(memcmp(got.scores, h.scores, 3), 0);
  EXPECT_EQ(end.score, 1234.5f);
  EXPECT_EQ(end.state_hash, 0x01020304u);

  // Starts at the record section's offset in the file; each ReadRecord moves it on to the next
  // record. The limit passed is the end offset at + size, not the section's length.
  size_t pos = at;
  for (const RunRecord &w : written) {
    RunRecord r;
    ASSERT_EQ(ReadRecord(bytes.data(), at + size, &pos, &r), 0);
    EXPECT_EQ(r.kind, w.kind);
    EXPECT_EQ(r.gap, w.gap);
    switch (w.kind) {
      case REC_CLOCK:
        EXPECT_EQ(r.value, w.value);
        break;
      case REC_EVENTS:
        // Stops the test on a wrong count, before the loop compares events that were never read.
        ASSERT_EQ(r.event_count, w.event_count);
        for (int i = 0; i < w.event_count; i++) {
          EXPECT_EQ(r.events[i].type, w.events[i].type) << i;
          EXPECT_EQ(r.events[i].which, w.events[i].which) << i;
          EXPECT_EQ(r.events[i].a, w.events[i].a) << i;
          EXPECT_EQ(r.events[i].b, w.events[i].b) << i;
        }
        break;
      case REC_POINTER:
        EXPECT_EQ(r.x, w.x);
        EXPECT_EQ(r.y, w.y);
        break;
      case REC_CALENDAR:
        EXPECT_EQ(r.calendar, w.calendar);
        break;
      case REC_FRAME:
        EXPECT_EQ(r.value, w.value);
        EXPECT_EQ(r.hash, w.hash);
        break;
      default:
        // Just REC_END is left for this branch. Comparing bytes requires the floats to return with
        // identical bits.
        EXPECT_EQ(memcmp(&r.end, &w.end, sizeof r.end), 0);
        break;
    }
  }
  EXPECT_EQ(pos, at + size);  // the end record is the last
}

TEST(Recording, AFileCutAnywhereIsRefused) {
  std::vector<uint8_t> whole = FileOf(SmallHeader(), EveryKind());
  // Runs from the empty file to the one lacking just its last byte.
  for (size_t length = 0; length < whole.size(); length++) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + (long)length);
    EXPECT_NE(Refusal(cut), "") << length;
    // Without the checksum the structure alone refuses it.
    if (length > RECORDING_MAGIC_SIZE) {
      EXPECT_NE(Refusal(cut, 0), "") << length;
    }
  }
}

TEST(Recording, DamageIsRefusedWithItsReason) {
  const std::vector<uint8_t> good = FileOf(SmallHeader(), EveryKind());
  struct Case {
    const char *what;
    void (*damage)(std::vector<uint8_t> *);
    const char *reason;
  };
  // The first and third cases leave the checksum wrong. The first shows that the file's opening
  // bytes are judged before the checksum, the third that the checksum itself catches a flipped
  // bit. The others reseal, so their own reason is reported.
  const Case cases[] = {
      {"another file", [](std::vector<uint8_t> *b) { (*b)[0] = 'X'; }, "not a recording"},
      {"another format", [](std::vector<uint8_t> *b) { (*b)[RECORDING_MAGIC_SIZE] = 2, Reseal(b); }, "format 2"},
      {"a byte changed", [](std::vector<uint8_t> *b) { (*b)[b->size() / 2] ^= 0x40; }, "checksum"},
      {"bytes after the end", [](std::vector<uint8_t> *b) { b->insert(b->end() - 4, 7), Reseal(b); }, "follow its end"},
      // The events record: its count byte set to 200, far past what a poll takes.
      {"an absurd count",
       [](std::vector<uint8_t> *b) {
         // If the pattern were not found, the file would stay good, Refusal would return an empty
         // string and the case would fail rather than pass unnoticed.
         for (size_t i = 0; i + 2 < b->size(); i++)
           if ((*b)[i] == REC_EVENTS && (*b)[i + 1] == 10 && (*b)[i + 2] == RUN_KEY_DOWN) {
             (*b)[i + 1] = 200;
             break;
           }
         Reseal(b);
       },
       "cannot read"},
      {"an absurd text length",
       [](std::vector<uint8_t> *b) {
         (*b)[RECORDING_MAGIC_SIZE + 2] = 0xff;  // the game version's length
         Reseal(b);
       },
       "header"},
  };
  for (const Case &c : cases) {
    // A fresh copy for each case, so damage does not add up.
    std::vector<uint8_t> bytes = good;
    c.damage(&bytes);
    std::string why = Refusal(bytes);
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

TEST(Recording, AnEndCountingOtherFramesIsRefused) {
  std::vector<RunRecord> records = EveryKind();
  records.back().end.frames = 2;  // the file holds one frame
  // FileOf expects the writing to succeed here too: the frame count and the end record are checked
  // by the parser, not when the file is made.
  EXPECT_NE(Refusal(FileOf(SmallHeader(), records)).find("other frames"), std::string::npos);
  records.pop_back();  // and none at all
  EXPECT_NE(Refusal(FileOf(SmallHeader(), records)).find("no end record"), std::string::npos);
}

}  // namespace
