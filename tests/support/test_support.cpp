#include "support/test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string MakeTempDir(void) {
  char name[] = "/tmp/corvane-test-XXXXXX";
  if (mkdtemp(name) == nullptr) abort();
  return name;
}

void RemoveTree(const std::string &path) {
  if (path.rfind("/tmp/corvane-test-", 0) != 0) return;  // never anything else
  std::string command = "rm -rf '" + path + "'";
  if (system(command.c_str()) != 0) fprintf(stderr, "could not remove %s\n", path.c_str());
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
  std::string command = "(" + command_line + ") >'" + dir + "/out' 2>'" + dir + "/err' </dev/null";
  int raw = system(command.c_str());
  ProgramResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadTextFile(dir + "/out");
  result.err = ReadTextFile(dir + "/err");
  RemoveTree(dir);
  return result;
}
