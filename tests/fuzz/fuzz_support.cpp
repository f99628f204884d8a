// SPDX-License-Identifier: GPL-2.0-or-later
// The fuzz targets' harness: refusals returned to the target, the end-marker test, the input file.
#include "fuzz_support.h"

#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/shutdown.h"

static jmp_buf refusal;

static void ReturnToHarness(int status) { longjmp(refusal, status == 0 ? 1000 : 1); }

int RunGuarded(void (*body)(const uint8_t *data, size_t size), const uint8_t *data, size_t size) {
  // Reports go to standard error; keep the fuzzer's output readable.
  debug_level = -1;
  SetShutdownHook(ReturnToHarness);
  if (setjmp(refusal) != 0) return 1;
  body(data, size);
  return 0;
}

const char *FuzzTempFolder(void) {
  const char *folder = getenv("TMPDIR");
  return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

bool HoldsEndMarker(const uint8_t *data, size_t size, const char *marker) {
  const void *zero = memchr(data, 0, size);
  size_t text_size = zero == nullptr ? size : (size_t)((const uint8_t *)zero - data);
  return memmem(data, text_size, marker, strlen(marker)) != nullptr;
}

const char *WriteFuzzFile(const uint8_t *data, size_t size, const char *name) {
  static char path[512];
  snprintf(path, sizeof path, "%s/corvane-fuzz-%d-%s", FuzzTempFolder(), (int)getpid(), name);
  FILE *f = fopen(path, "wb");
  if (f == nullptr) abort();
  if (size > 0 && fwrite(data, 1, size, f) != size) abort();
  fclose(f);
  return path;
}
