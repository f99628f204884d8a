// SPDX-License-Identifier: GPL-2.0-or-later
// Opening files that must be plain files, and saving them safely. A FIFO, a
// device or a folder under a data, settings or high-score name would block the
// open or the read, so such an entry is never opened as a file. A save is
// written to a temporary file in the same folder and renamed over the old one.
#ifndef CORVANE_CORE_PLAIN_FILE_H
#define CORVANE_CORE_PLAIN_FILE_H

#include <cstddef>
#include <cstdio>

enum { PATH_MISSING = 0, PATH_PLAIN = 1, PATH_NOT_PLAIN = 2 };

// What is at path: nothing, a plain file, or something else (folders, FIFOs,
// devices, sockets). Follows symbolic links.
int PathKind(const char *path);

// Opens path for reading ("r" or "rb") without ever blocking; none when it
// cannot be opened or is not a plain file. Saves go through SaveFileAtomically.
FILE *OpenPlainFile(const char *path, const char *mode);

// Replaces the file at path with size bytes: they go to "<path>.tmp.<pid>",
// which is flushed to the disk and then renamed over path, so the old file
// stays whole until the new one is complete. 0 saved; -1 not saved, with errno
// telling why: the old file is untouched and the temporary file removed. An
// entry that is not a plain file is refused; a symbolic link is followed, and
// its target replaced. Leftovers of saves cut short by the end of their
// process are removed on the way.
int SaveFileAtomically(const char *path, const void *bytes, size_t size);

// Holds off the saves of other processes into folder (other copies of the game
// on the same HOME) while one reads, merges and saves. Waits a few seconds at
// most for another holder; returns the lock, or -1 when none could be taken
// (the caller saves anyway rather than lose what it has).
int LockFolder(const char *folder);
void UnlockFolder(int lock);

// Test seam: called with the temporary file's path once it is complete and on
// the disk, just before the rename; a non-zero result fails the save there.
typedef int (*SaveRenameHook)(const char *temp_path);
void SetSaveRenameHook(SaveRenameHook hook);

#endif
