// SPDX-License-Identifier: GPL-2.0-or-later
// Recorded runs replayed by the real program: the demos of tests/demos/
// match their recordings, twice alike; a replay keeps the player's files and
// settings as they were; a damaged recording is refused in one line naming
// the file; a run that goes otherwise names the first frame that differs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/recording.h"
#include "data/highscores.h"
#include "play/kept_mission.h"
#include "support/test_support.h"

namespace {

const std::string kDemos = CORVANE_SOURCE_DIR "/tests/demos/";

std::vector<uint8_t> ReadBytes(const std::string &path) {
  std::string text = ReadTextFile(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
  WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
}

// The game run from the source folder (where it finds its data) with a HOME of its own.
ProgramResult RunGame(const std::string &home, const std::string &arguments) {
  return RunProgram("cd '" CORVANE_SOURCE_DIR "' && HOME='" + home + "' timeout 120 " +
                    ProgramWords(CORVANE_BINARY_DIR "/corvane") + " " + arguments);
}

ProgramResult Replay(const std::string &path, const std::string &home = "") {
  return RunGame(home.empty() ? MakeTempDir() : home, "--replay '" + path + "'");
}

std::string LastLine(const std::string &text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  size_t cut = t.rfind('\n');
  return cut == std::string::npos ? t : t.substr(cut + 1);
}

struct Parsed {
  RecordingHeader header;
  std::vector<RunRecord> records;
};

Parsed Parse(const std::vector<uint8_t> &bytes) {
  Parsed p;
  RunFinalState end;
  size_t at = 0, size = 0;
  char why[RECORDING_WHY_SIZE] = "";
  EXPECT_EQ(ParseRecording(bytes.data(), bytes.size(), 1, &p.header, &at, &size, &end, why, sizeof why), 0) << why;
  for (size_t pos = at; pos < at + size;) {
    RunRecord r;
    if (ReadRecord(bytes.data(), at + size, &pos, &r) != 0) break;
    p.records.push_back(r);
  }
  return p;
}

std::vector<uint8_t> Make(const Parsed &p) {
  ByteBuffer body = {}, file = {};
  for (const RunRecord &r : p.records) AppendRecord(&body, r);
  EXPECT_EQ(MakeRecordingFile(&file, p.header, body), 0);
  std::vector<uint8_t> bytes(file.data, file.data + file.size);
  ResetByteBuffer(&body);
  ResetByteBuffer(&file);
  return bytes;
}

struct Demo {
  const char *name;
  const char *shows;
  std::function<bool(const RunFinalState &)> holds;
};

TEST(Replay, EveryDemoMatchesItsRecordingTwiceAlike) {
  const Demo demos[] = {
      {"deck_cleared", "the deck's bonus in the score",
       [](const RunFinalState &s) { return s.score >= DECK_CLEARED_BONUS; }},
      {"takeover_won", "a body taken over", [](const RunFinalState &s) { return s.droid_type != 0; }},
      {"takeover_lost", "the next mission after the defeat, its score from 0",
       [](const RunFinalState &s) { return s.droid_type == 0 && s.score == 0 && s.deck != 10; }},
      {"lift_and_console", "another deck than the start's", [](const RunFinalState &s) { return s.deck != 10; }},
  };
  for (const Demo &d : demos) {
    std::string path = kDemos + d.name + ".run";
    ProgramResult first = Replay(path), second = Replay(path);
    EXPECT_EQ(first.status, 0) << d.name << "\n" << first.out << first.err;
    std::string line = LastLine(first.out);
    EXPECT_NE(line.find(": matches the recording"), std::string::npos) << d.name << ": " << line;
    EXPECT_EQ(line.rfind(path, 0), 0u) << line;
    EXPECT_EQ(LastLine(second.out), line) << d.name;

    RecordingHeader h;
    RunFinalState end;
    size_t at = 0, size = 0;
    char why[RECORDING_WHY_SIZE] = "";
    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(ParseRecording(bytes.data(), bytes.size(), 1, &h, &at, &size, &end, why, sizeof why), 0) << why;
    EXPECT_TRUE(d.holds(end)) << d.name << " ends without " << d.shows;
    char frames[32];
    snprintf(frames, sizeof frames, ": %u frames,", end.frames);
    EXPECT_NE(line.find(frames), std::string::npos) << line;
  }
}

// The defeat of this demo enters a high score, which a played run saves at
// once; the player's settings would change the run if the replay used them,
// and a kept mission would be offered or set aside.
TEST(Replay, KeepsThePlayersFilesAndUsesTheRecordedSettings) {
  std::string home = MakeTempDir();
  RunProgram("mkdir -p '" + home + "/.corvaneClassic'");
  const std::string config =
      "Corvane Version = " CORVANE_VERSION "\nVid_ScaleFactor = 0.500000\nTakeoverActivates = 0\nFullUserRect = 0\n";
  WriteTextFile(home + "/.corvaneClassic/config", config);
  // A table of scores no run of the demo beats: with it, its defeat would enter no name.
  std::string scores(HIGHSCORE_FILE_BYTES, '\0');
  for (int i = 0; i < HIGHSCORE_COUNT; i++) {
    std::string entry(HIGHSCORE_ENTRY_BYTES, '\0');
    entry.replace(0, 4, "Best");
    entry[16] = (char)0xa0, entry[17] = (char)0x86, entry[18] = 0x01;  // 100000
    entry.replace(20, 8, "01/01/26");
    scores.replace((size_t)i * HIGHSCORE_ENTRY_BYTES, HIGHSCORE_ENTRY_BYTES, entry);
  }
  WriteTextFile(home + "/.corvaneClassic/highscores", scores);

  // A kept mission that cannot be read: a played start would set it aside
  // and say so; a replay neither offers nor touches a kept mission.
  const std::string kept = home + "/.corvaneClassic/" + KEPT_MISSION_FILE_NAME;
  WriteTextFile(kept, "no mission of ours");

  ProgramResult r = Replay(kDemos + "takeover_lost.run", home);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(LastLine(r.out).find("matches the recording"), std::string::npos) << r.out;
  EXPECT_EQ(ReadTextFile(home + "/.corvaneClassic/config"), config);
  EXPECT_EQ(ReadTextFile(home + "/.corvaneClassic/highscores"), scores);
  EXPECT_EQ(ReadTextFile(kept), "no mission of ours");
  EXPECT_EQ(RunProgram("ls '" + home + "/.corvaneClassic'").out,
            "config\nhighscores\n" + std::string(KEPT_MISSION_FILE_NAME) + "\n");
}

TEST(Replay, ADamagedRecordingIsRefusedInOneLineNamingTheFile) {
  const std::vector<uint8_t> good = ReadBytes(kDemos + "deck_cleared.run");
  std::string dir = MakeTempDir();
  struct Case {
    const char *what;
    std::function<std::vector<uint8_t>(void)> bytes;
    const char *reason;
  };
  const Case cases[] = {
      {"cut short", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + (long)good.size() / 2); },
       "cut short"},
      {"random bytes",
       [&] {
         std::vector<uint8_t> b = good;
         for (size_t i = 200; i < b.size(); i += 97) b[i] = (uint8_t)(b[i] * 31 + 7);
         return b;
       },
       "checksum"},
      {"not a recording", [] { return std::vector<uint8_t>(5000, 'x'); }, "not a recording"},
      {"another game version",
       [&] {
         Parsed p = Parse(good);
         snprintf(p.header.game_version, sizeof p.header.game_version, "0.0.1");
         return Make(p);
       },
       "recorded by Corvane 0.0.1"},
  };
  for (const Case &c : cases) {
    std::string path = dir + "/damaged.run";
    WriteBytes(path, c.bytes());
    ProgramResult r = Replay(path);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err.find("corvane: cannot replay " + path + ": "), 0u) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.what << ": " << r.err;
    EXPECT_EQ(r.out.find("matches"), std::string::npos) << c.what;
  }
  ProgramResult missing = Replay(dir + "/none.run");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find(dir + "/none.run: No such file"), std::string::npos) << missing.err;
}

// A frame's state changed in the file (its checksum made right) stands for a
// run that went otherwise from there: the replay names that frame.
TEST(Replay, ARunThatGoesOtherwiseNamesTheFirstFrameThatDiffers) {
  Parsed p = Parse(ReadBytes(kDemos + "deck_cleared.run"));
  int frame = 0;
  for (RunRecord &r : p.records)
    if (r.kind == REC_FRAME && ++frame == 100) r.hash ^= 1;
  ASSERT_GT(frame, 100);
  std::string path = MakeTempDir() + "/changed.run";
  WriteBytes(path, Make(p));
  ProgramResult r = Replay(path);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(LastLine(r.out).find(path + ": differs from the recording at frame 100:"), std::string::npos) << r.out;

  // An input that comes one poll later changes the course of the run.
  Parsed q = Parse(ReadBytes(kDemos + "deck_cleared.run"));
  for (RunRecord &rec : q.records)
    if (rec.kind == REC_EVENTS && rec.events[0].type == RUN_KEY_DOWN && rec.events[0].a == 'q') {
      rec.gap += 1;
      break;
    }
  WriteBytes(path, Make(q));
  ProgramResult later = Replay(path);
  EXPECT_EQ(later.status, 1);
  EXPECT_NE(LastLine(later.out).find("differs from the recording at frame "), std::string::npos) << later.out;
}

// A played run (scripted, on the virtual clock) is written at its end; the
// same script gives the same bytes, and they replay to a match.
TEST(Replay, ARecordedRunIsWrittenAlikeAndReplays) {
  std::string dir = MakeTempDir();
  WriteTextFile(dir + "/short.script",
                "seed 77\nwait 1500\ntap space\nwait 500\ntap space\nwait 2000\ntap right 300\ntap q\ntap y\n");
  // A kept mission of the player's is neither offered nor set aside in a recorded run.
  std::string home = MakeTempDir();
  RunProgram("mkdir -p '" + home + "/.corvaneClassic'");
  const std::string kept = home + "/.corvaneClassic/" + KEPT_MISSION_FILE_NAME;
  WriteTextFile(kept, "no mission of ours");
  auto record = [&](const std::string &out) {
    return RunProgram("cd '" CORVANE_SOURCE_DIR "' && HOME='" + home + "' timeout 120 " +
                      ProgramWords(CORVANE_BINARY_DIR "/corvane-demo") + " '" + dir + "/short.script' '" + out + "'");
  };
  ProgramResult a = record(dir + "/a.run"), b = record(dir + "/b.run");
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_NE(a.err.find("Recorded "), std::string::npos) << a.err;
  EXPECT_EQ(ReadTextFile(dir + "/a.run"), ReadTextFile(dir + "/b.run"));
  EXPECT_EQ(ReadTextFile(kept), "no mission of ours");
  ProgramResult r = Replay(dir + "/a.run");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(LastLine(r.out).find("matches the recording"), std::string::npos) << r.out;
}

}  // namespace
