// SPDX-License-Identifier: GPL-2.0-or-later
// Temporary folders, files and the build's programs for the tests.
#include "support/test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// TestTempRoot settles the run's folder once, from the environment or by making and exporting a
// new one, and MakeTempDir, RemoveTree and RunProgram build on that path. RunProgram sends the
// output to files in a folder of its own and reads them back before removing it. Commands go
// through the shell, so paths stand in single quotes.
static std::string run_root;
static pid_t run_root_owner = 0;
static const char *const RUN_ROOT_VARIABLE = "CORVANE_TEST_RUN_ROOT";

static void RemoveFolder(const std::string &path) {
  std::string command = "rm -rf '" + path + "'";
  if (system(command.c_str()) != 0) fprintf(stderr, "could not remove %s\n", path.c_str());
}

static void RemoveRunRoot(void) {
  // A forked child inherits the atexit handler; comparing process ids keeps it from deleting the
  // folder under its parent.
  if (getpid() == run_root_owner && !run_root.empty()) RemoveFolder(run_root);
}

const std::string &TestTempRoot(void) {
  if (!run_root.empty()) return run_root;
  const char *inherited = getenv(RUN_ROOT_VARIABLE);
  if (inherited != nullptr && inherited[0] != '\0') {
    run_root = inherited;  // a death test's child: the parent removes the folder
    return run_root;
  }
  char name[] = "/tmp/corvane-run-XXXXXX";
  if (mkdtemp(name) == nullptr) abort();
  run_root = name;
  run_root_owner = getpid();
  setenv(RUN_ROOT_VARIABLE, name, 1);
  atexit(RemoveRunRoot);
  return run_root;
}

std::string MakeTempDir(void) {
  std::string pattern = TestTempRoot() + "/test-XXXXXX";
  char name[256];
  snprintf(name, sizeof name, "%s", pattern.c_str());
  if (mkdtemp(name) == nullptr) abort();
  return name;
}

void RemoveTree(const std::string &path) {
  // A search from position 0 can match only at the start, so this tests for a prefix; its slash
  // also refuses the root folder itself.
  if (path.rfind(TestTempRoot() + "/", 0) != 0) return;  // never anything else
  RemoveFolder(path);
}

void WriteTextFile(const std::string &path, const std::string &text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

std::string ReadTextFile(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream buffer;
  buffer << file.rdbuf();
  return buffer.str();
}

bool FileExists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

ProgramResult RunProgram(const std::string &command_line) {
  std::string dir = MakeTempDir();
  // The parentheses make the redirections cover a line of several commands; a program that reads
  // its input gets end of file at once.
  std::string command = "(" + command_line + ") >'" + dir + "/out' 2>'" + dir + "/err' </dev/null";
  int raw = system(command.c_str());
  ProgramResult result;
  // system returns a wait status, so the exit code has to be unpacked from it.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadTextFile(dir + "/out");
  result.err = ReadTextFile(dir + "/err");
  RemoveTree(dir);
  return result;
}

const char *TestEmulator(void) {
  const char *emulator = getenv("CORVANE_EMULATOR");
  return (emulator != nullptr && emulator[0] != '\0') ? emulator : nullptr;
}

std::string ProgramWords(const std::string &program) {
  const char *emulator = TestEmulator();
  std::string words = "'" + program + "'";
  return emulator != nullptr ? "'" + std::string(emulator) + "' " + words : words;
}
