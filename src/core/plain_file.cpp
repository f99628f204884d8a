#include "core/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int PathKind(const char *path) {
  struct stat st;
  if (stat(path, &st) != 0) return PATH_MISSING;
  return S_ISREG(st.st_mode) ? PATH_PLAIN : PATH_NOT_PLAIN;
}

FILE *OpenPlainFile(const char *path, const char *mode) {
  bool writing = mode[0] == 'w';
  // Non-blocking, so that a FIFO cannot hold the open; the kind is checked on
  // the opened file before anything is truncated or read.
  int fd = open(path, (writing ? O_WRONLY | O_CREAT : O_RDONLY) | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  if (writing && ftruncate(fd, 0) != 0) {
    close(fd);
    return nullptr;
  }
  // Back to blocking reads and writes on the plain file.
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FILE *file = fdopen(fd, mode);
  if (file == nullptr) close(fd);
  return file;
}
