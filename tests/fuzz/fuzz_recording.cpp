// SPDX-License-Identifier: GPL-2.0-or-later
// The recording's reader on any file: it refuses with a reason or reads a
// file whose every record a replay can walk to the end record; what it read
// is written again and reads back the same.
#include <cstdlib>
#include <cstring>

#include "core/recording.h"

static void WalkAndWriteAgain(const uint8_t *data, const RecordingHeader &h, size_t at, size_t size,
                              const RunFinalState &end) {
  ByteBuffer body = {}, file = {};
  size_t pos = at;
  RunRecord r = {};
  while (pos < at + size) {
    if (ReadRecord(data, at + size, &pos, &r) != 0) abort();  // a replay would stop short
    AppendRecord(&body, r);
  }
  if (r.kind != REC_END) abort();
  if (MakeRecordingFile(&file, h, body) != 0) abort();
  RecordingHeader again;
  RunFinalState end_again;
  size_t at_again = 0, size_again = 0;
  char why[RECORDING_WHY_SIZE];
  if (ParseRecording(file.data, file.size, 1, &again, &at_again, &size_again, &end_again, why, sizeof why) != 0)
    abort();
  if (memcmp(&end, &end_again, sizeof end) != 0 || again.seed != h.seed || strcmp(again.settings, h.settings) != 0)
    abort();
  ResetByteBuffer(&body);
  ResetByteBuffer(&file);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // With the checksum compared, and past it, as a file crafted to match would go.
  for (int check_sum = 1; check_sum >= 0; check_sum--) {
    RecordingHeader h;
    RunFinalState end;
    size_t at = 0, records = 0;
    char why[RECORDING_WHY_SIZE] = "";
    if (ParseRecording(data, size, check_sum, &h, &at, &records, &end, why, sizeof why) != 0) {
      if (why[0] == '\0' || strlen(why) >= sizeof why) abort();  // a refusal always says why
      continue;
    }
    if (at + records + 4 != size) abort();
    WalkAndWriteAgain(data, h, at, records, end);
  }
  return 0;
}
