// SPDX-License-Identifier: GPL-2.0-or-later
// A throw-away folder tree for tests that need data files on disk: files are
// written or linked by relative path, the test may work inside it, and the
// whole tree is removed (and the old working folder restored) at the end.
#ifndef CORVANE_TESTS_SUPPORT_TEMP_TREE_H
#define CORVANE_TESTS_SUPPORT_TEMP_TREE_H

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/test_support.h"

struct TempTree {
  std::string root;
  std::string old_cwd;

  TempTree() {
    root = MakeTempDir();
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) != nullptr) old_cwd = cwd;
  }
  ~TempTree() {
    if (!old_cwd.empty() && chdir(old_cwd.c_str()) != 0) perror("chdir");
    if (!root.empty()) nftw(root.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
  }
  TempTree(const TempTree &) = delete;
  TempTree &operator=(const TempTree &) = delete;

  std::string Path(const std::string &relative) const { return root + "/" + relative; }

  // Makes every folder on the way to relative (the last part too).
  void MakeFolder(const std::string &relative) const {
    std::string path = root;
    size_t start = 0;
    while (start <= relative.size()) {
      size_t slash = relative.find('/', start);
      if (slash == std::string::npos) slash = relative.size();
      if (slash > start) {
        path += "/" + relative.substr(start, slash - start);
        mkdir(path.c_str(), 0755);
      }
      start = slash + 1;
    }
  }
  void Write(const std::string &relative, const std::string &text) const {
    size_t slash = relative.rfind('/');
    if (slash != std::string::npos) MakeFolder(relative.substr(0, slash));
    FILE *f = fopen(Path(relative).c_str(), "wb");
    if (f == nullptr) return;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
  // A symbolic link at relative to an existing file or folder.
  void Link(const std::string &relative, const std::string &target) const {
    size_t slash = relative.rfind('/');
    if (slash != std::string::npos) MakeFolder(relative.substr(0, slash));
    if (symlink(target.c_str(), Path(relative).c_str()) != 0) perror("symlink");
  }
  // Works inside the tree: "." is relative, ".." its parent.
  bool Enter(const std::string &relative) const {
    MakeFolder(relative);
    return chdir(Path(relative).c_str()) == 0;
  }
  // The game's own data folders of the source tree linked in (each that the
  // test has not made itself), and work in run/: the game finds them under
  // "..", wherever the build folder and the working folder of the tests are.
  bool EnterGameData() const {
    for (const char *folder : {"map", "graphics", "sound"})
      if (access(Path(folder).c_str(), F_OK) != 0) Link(folder, std::string(CORVANE_SOURCE_DIR "/") + folder);
    return Enter("run");
  }

 private:
  static int RemoveOne(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }
};

#endif
