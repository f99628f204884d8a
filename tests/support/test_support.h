// Small helpers shared by the tests: temporary folders, files, and running
// the real programs of the build folder.
#ifndef CORVANE_TEST_SUPPORT_H
#define CORVANE_TEST_SUPPORT_H

#include <string>

// Every file a test writes lives under one folder of the test process, made
// at the first use and removed with all it holds when the process ends (a
// death test's child shares its parent's folder and leaves it to the parent).
const std::string &TestTempRoot(void);
// A fresh empty folder under TestTempRoot; RemoveTree removes it earlier.
std::string MakeTempDir(void);
void RemoveTree(const std::string &path);

void WriteTextFile(const std::string &path, const std::string &text);
std::string ReadTextFile(const std::string &path);
bool FileExists(const std::string &path);

struct ProgramResult {
  int status;  // exit status 0..255, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs a shell command line, capturing standard output and standard error.
ProgramResult RunProgram(const std::string &command_line);

#endif
