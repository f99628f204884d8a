// SPDX-License-Identifier: GPL-2.0-or-later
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

// The emulator that runs this build's programs when it is made for another
// processor: the absolute path in CORVANE_EMULATOR (scripts/arm-test.sh sets
// it, and QEMU_LD_PREFIX for the libraries), or none on a native build.
const char *TestEmulator(void);
// The quoted shell words that start one of this build's programs, with the
// emulator in front under emulation.
std::string ProgramWords(const std::string &program);

#endif
