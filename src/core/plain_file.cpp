// SPDX-License-Identifier: GPL-2.0-or-later
// Plain-file opens that cannot block, and saves by temporary file and rename.
#include "core/plain_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/frame_clock.h"

int PathKind(const char *path) {
  struct stat st;
  if (stat(path, &st) != 0) return PATH_MISSING;
  return S_ISREG(st.st_mode) ? PATH_PLAIN : PATH_NOT_PLAIN;
}

FILE *OpenPlainFile(const char *path, const char *mode) {
  // Non-blocking, so that a FIFO cannot hold the open; the kind is checked on
  // the opened file before anything is read.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  // Back to blocking reads on the plain file.
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FILE *file = fdopen(fd, mode);
  if (file == nullptr) close(fd);
  return file;
}

static SaveRenameHook rename_hook = nullptr;

void SetSaveRenameHook(SaveRenameHook hook) { rename_hook = hook; }

// The folder of path ("." for a bare name) and where its last part starts.
static const char *SplitPath(const char *path, char *folder, size_t size) {
  const char *slash = strrchr(path, '/');
  if (slash == nullptr) {
    snprintf(folder, size, ".");
    return path;
  }
  snprintf(folder, size, "%.*s", slash == path ? 1 : (int)(slash - path), path);
  return slash + 1;
}

// "<name>.tmp.<pid>" of a process that is gone is what a save cut short left
// behind; a live process's one (another copy saving) is left alone.
static void RemoveLeftovers(const char *folder, const char *name) {
  DIR *dir = opendir(folder);
  if (dir == nullptr) return;
  size_t n = strlen(name);
  while (struct dirent *entry = readdir(dir)) {
    const char *d = entry->d_name;
    if (strncmp(d, name, n) != 0 || strncmp(d + n, ".tmp.", 5) != 0) continue;
    const char *digits = d + n + 5;
    if (*digits < '1' || *digits > '9') continue;
    char *end = nullptr;
    long pid = strtol(digits, &end, 10);
    if (*end != '\0' || pid > INT_MAX) continue;
    if (pid != (long)getpid() && (kill((pid_t)pid, 0) == 0 || errno != ESRCH)) continue;
    char leftover[PATH_MAX];
    int made = snprintf(leftover, sizeof leftover, "%s/%s", folder, d);
    if (made > 0 && (size_t)made < sizeof leftover) unlink(leftover);
  }
  closedir(dir);
}

static int SaveFailed(const char *path, const char *temp, int fd, const char *reason) {
  int err = errno;
  if (fd >= 0) close(fd);
  if (temp != nullptr) unlink(temp);
  DebugLog(0, "WARNING: could not save %s (%s: %s); the old file is kept\n", path, reason, strerror(err));
  errno = err;
  return -1;
}

int SaveFileAtomically(const char *path, const void *bytes, size_t size) {
  // The file to replace: path itself, or the target of a link at path.
  char target[PATH_MAX];
  struct stat st;
  int have_old = lstat(path, &st) == 0;
  if (have_old && S_ISLNK(st.st_mode)) {
    if (realpath(path, target) == nullptr) return SaveFailed(path, nullptr, -1, "link to nowhere");
    have_old = stat(target, &st) == 0;
  } else if ((size_t)snprintf(target, sizeof target, "%s", path) >= sizeof target) {
    errno = ENAMETOOLONG;
    return SaveFailed(path, nullptr, -1, "path");
  }
  if (have_old && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return SaveFailed(path, nullptr, -1, "not a plain file");
  }

  char folder[PATH_MAX];
  const char *name = SplitPath(target, folder, sizeof folder);
  RemoveLeftovers(folder, name);
  char temp[PATH_MAX];
  if ((size_t)snprintf(temp, sizeof temp, "%s.tmp.%d", target, (int)getpid()) >= sizeof temp) {
    errno = ENAMETOOLONG;
    return SaveFailed(path, nullptr, -1, "path");
  }
  unlink(temp);  // a leftover of an earlier process with our number
  int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return SaveFailed(path, nullptr, -1, "cannot create a temporary file");
  if (have_old) fchmod(fd, st.st_mode & 07777);  // the new file keeps the old one's access

  const char *p = (const char *)bytes;
  size_t left = size;
  while (left > 0) {
    ssize_t put = write(fd, p, left);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = ENOSPC;
      return SaveFailed(path, temp, fd, "write");
    }
    p += put;
    left -= (size_t)put;
  }
  if (fsync(fd) != 0) return SaveFailed(path, temp, fd, "flush to the disk");
  int closed = close(fd);
  fd = -1;
  if (closed != 0) return SaveFailed(path, temp, -1, "close");
  if (rename_hook != nullptr && rename_hook(temp) != 0) return SaveFailed(path, temp, -1, "test hook");
  if (rename(temp, target) != 0) return SaveFailed(path, temp, -1, "rename");

  // The rename itself reaches the disk with the folder; a failure here loses nothing.
  int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return 0;
}

enum { LOCK_TRIES = 100, LOCK_WAIT_MS = 30 };  // three seconds at most

int LockFolder(const char *folder) {
  int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  for (int tries = 0;; tries++) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if ((errno != EWOULDBLOCK && errno != EINTR) || tries >= LOCK_TRIES) break;
    ClockDelay(LOCK_WAIT_MS);
  }
  DebugLog(0, "WARNING: could not lock %s against other copies of the game (%s); saving anyway\n", folder,
           strerror(errno));
  close(fd);
  return -1;
}

void UnlockFolder(int lock) {
  if (lock < 0) return;
  flock(lock, LOCK_UN);
  close(lock);
}
