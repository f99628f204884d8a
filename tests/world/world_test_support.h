// SPDX-License-Identifier: GPL-2.0-or-later
// Small helpers for the reader tests: fixtures as text, edits of that text,
// and temporary files that the readers take by path.
#ifndef CORVANE_TESTS_WORLD_TEST_SUPPORT_H
#define CORVANE_TESTS_WORLD_TEST_SUPPORT_H

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "data/ruleset.h"
#include "support/test_support.h"

namespace world_test {

inline std::string FixturePath(const std::string &relative) { return std::string(CORVANE_FIXTURES) + "/" + relative; }

inline std::string ReadFixture(const std::string &relative) {
  std::ifstream in(FixturePath(relative), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << "missing fixture " << relative;
  return text.str();
}

// Writes text to a fresh file of this process and returns its path.
inline std::string WriteTemp(const std::string &name, const std::string &text) {
  std::string path = TestTempRoot() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return path;
}

// Replaces the first occurrence (the n-th with skip = n - 1) of from by to.
inline void ReplaceOnce(std::string &text, const std::string &from, const std::string &to, int skip = 0) {
  size_t at = text.find(from);
  while (at != std::string::npos && skip-- > 0) at = text.find(from, at + from.size());
  ASSERT_NE(at, std::string::npos) << "no " << from;
  text.replace(at, from.size(), to);
}

inline void ReplaceAll(std::string &text, const std::string &from, const std::string &to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

inline std::string Repeat(const std::string &piece, int times) {
  std::string out;
  for (int k = 0; k < times; k++) out += piece;
  return out;
}

// The 24-type ruleset of the fixtures, read afresh.
inline void LoadTestRuleset(void) {
  ReleaseRulesetTables();
  ReadRulesetFile(FixturePath("data/corvane.ruleset").c_str());
}

}  // namespace world_test

#endif
