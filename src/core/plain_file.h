// Opening files that must be plain files. A FIFO, a device or a folder under a
// data, settings or high-score name would block the open or the read, so such
// an entry is never opened as a file.
#ifndef CORVANE_CORE_PLAIN_FILE_H
#define CORVANE_CORE_PLAIN_FILE_H

#include <cstdio>

enum { PATH_MISSING = 0, PATH_PLAIN = 1, PATH_NOT_PLAIN = 2 };

// What is at path: nothing, a plain file, or something else (folders, FIFOs,
// devices, sockets). Follows symbolic links.
int PathKind(const char *path);

// Opens path for reading ("r"/"rb") or writing ("w"/"wb") without ever
// blocking; none when it cannot be opened or is not a plain file (an entry
// that is not a plain file is left as it is, never truncated).
FILE *OpenPlainFile(const char *path, const char *mode);

#endif
