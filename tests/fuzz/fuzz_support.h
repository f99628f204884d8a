// SPDX-License-Identifier: GPL-2.0-or-later
// Shared harness of the fuzz targets: an orderly refusal (the framed report and
// ShutdownProgram(-1)) returns to the target instead of ending the process;
// anything else the sanitizers or libFuzzer catch is a real fault.
#ifndef CORVANE_FUZZ_SUPPORT_H
#define CORVANE_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>

// Runs body(data, size) with ShutdownProgram diverted back here.
// Returns 0 when the body finished, 1 when it ended through ShutdownProgram.
int RunGuarded(void (*body)(const uint8_t *data, size_t size), const uint8_t *data, size_t size);

// The folder for the target's files: TMPDIR when set (the fuzz runner sets it
// to a folder it removes afterwards), else /tmp.
const char *FuzzTempFolder(void);

// Whether the text the whole-file readers see (the input up to its first zero
// byte) holds the marker. Without its end marker a file is refused by the
// whole-file reader itself, which keeps its buffer when the refusal returns to
// the harness: no use fuzzing that.
bool HoldsEndMarker(const uint8_t *data, size_t size, const char *marker);

// Writes the input to a fresh file and returns its path (valid until the next call).
const char *WriteFuzzFile(const uint8_t *data, size_t size, const char *name);

#endif
