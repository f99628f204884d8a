// SPDX-License-Identifier: GPL-2.0-or-later
// The play state as bytes and the kept mission's file: a mission read back
// goes on as if never left, damaged or foreign files are refused and set
// aside, and the file comes and goes with the mission.
#include "play/kept_mission.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/types.h"
#include "play/bullets_blasts.h"
#include "play/mission.h"
#include "support/loaded_mission.h"
#include "support/scratch_home.h"
#include "support/temp_tree.h"
#include "support/test_support.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "world/ship.h"

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes PlayState(void) {
  Bytes bytes(WritePlayState(nullptr, 0));
  EXPECT_EQ(WritePlayState(bytes.data(), bytes.size()), bytes.size());
  return bytes;
}

Bytes KeptFile(void) {
  Bytes bytes(WriteKeptMission(nullptr, 0));
  WriteKeptMission(bytes.data(), bytes.size());
  return bytes;
}

void WriteFile(const std::string &path, const std::string &bytes) {
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// Frames of lengths from 5 to 60 ms, the same lengths for the same start.
void PlayFrames(int count, unsigned seed) {
  for (int i = 0; i < count; i++) RunHeadlessFrame(5 + (seed * 7919u + (unsigned)i * 104729u) % 56);
}

// The game's own mission on its own ship, played for a while: droids walk
// through doors and shoot, some are destroyed and burn, remarks show.
struct KeptMissionTest : ::testing::Test {
  TempTree tree;
  ScratchHome home;
  std::string config;

  void SetUp() override {
    ASSERT_TRUE(tree.EnterGameData());
    SetDefaultSettings();
    config = home.Path(".corvaneClassic");
    mkdir(config.c_str(), 0700);
    snprintf(ConfigDir, sizeof ConfigDir, "%s", config.c_str());
    SeedRandom(3);
    InitNewMission("Velmora.mission");
    NoteMissionIdentity("Velmora.mission");
    Score = 0;
    ShownScore = 0;
    GameOver = 0;  // as the mission's intro leaves it
    StartHeadlessRun(20);
    PlayFrames(150, 1);
    // Two droids of the deck destroyed, one burning, a shot in flight, remarks.
    int destroyed = 0;
    for (int i = 0; i < DroidCount && destroyed < 2; i++) {
      Enemy &e = AllEnemys[i];
      if (e.deck != CurLevel->number || !IsLiveStatus(e.status)) continue;
      e.status = STATUS_TERMINATED;
      SpawnBlast(e.pos.x, e.pos.y, DROID_BLAST);
      destroyed++;
    }
    for (int i = 0; i < DroidCount; i++)
      if (AllEnemys[i].deck == CurLevel->number && IsLiveStatus(AllEnemys[i].status)) {
        AllEnemys[i].text = "A remark of no table";
        AllEnemys[i].text_time = 0;
        break;
      }
    Me.text = "Ahhh, that feels so good...";
    Me.speed = Finepoint{0.5f, 0.25f};
    int slot = FindFreeBulletSlot();
    LaunchBullet(slot, Me.pos, Finepoint{0, -6}, 0);
    AllBullets[slot].from_influencer = 1;
    Score = 123.5f;
    PlayFrames(20, 2);
    MissionInPlay = 1;
  }
  void TearDown() override {
    MissionInPlay = 0;
    StopHeadlessRun();
    ConfigDir[0] = '\0';
    ReleaseLoadedMission();
  }
  std::string KeptPath() const { return config + "/kept-mission"; }
  // As at the next start: everything loaded afresh with other draws.
  void LoadAfresh() {
    ReleaseLoadedMission();
    SeedRandom(12345);
    free(LoadMission("Velmora.mission"));
    NoteMissionIdentity("Velmora.mission");
  }
};

TEST_F(KeptMissionTest, StateReadBackGivesTheSameBytesAndTheSameFrames) {
  Bytes kept = PlayState();
  StartHeadlessRun(20);
  PlayFrames(400, 3);
  Bytes played_on = PlayState();
  ASSERT_NE(played_on, kept);

  LoadAfresh();
  ASSERT_NE(PlayState(), kept);
  char reason[KEPT_REASON_SIZE];
  ASSERT_EQ(ReadPlayState(kept.data(), kept.size(), reason, sizeof reason), 0) << reason;
  EXPECT_EQ(PlayState(), kept);
  EXPECT_STREQ(Me.text, "Ahhh, that feels so good...");
  StartHeadlessRun(20);
  PlayFrames(400, 3);
  EXPECT_EQ(PlayState(), played_on);
}

TEST_F(KeptMissionTest, QuitKeepsTheFileThatResumesAndForgettingRemovesIt) {
  MissionInPlay = 0;
  EXPECT_EQ(KeepMissionOnQuit(), -1);  // no mission in play: nothing kept
  EXPECT_FALSE(FileExists(KeptPath()));

  MissionInPlay = 1;
  Bytes kept = PlayState();
  ASSERT_EQ(KeepMissionOnQuit(), 0);
  ASSERT_TRUE(FileExists(KeptPath()));
  std::string file = ReadTextFile(KeptPath());
  EXPECT_EQ(Bytes(file.begin(), file.end()), KeptFile());

  StartHeadlessRun(20);
  PlayFrames(100, 4);
  ReleaseLoadedMission();
  ASSERT_EQ(PrepareKeptMission("Velmora.mission"), KEPT_READY) << KeptMissionNote();
  ASSERT_EQ(ResumePreparedMission(), 0);
  EXPECT_EQ(PlayState(), kept);
  EXPECT_TRUE(FileExists(KeptPath()));  // kept until the mission ends or another begins

  ForgetKeptMission();
  EXPECT_FALSE(FileExists(KeptPath()));
  EXPECT_EQ(PrepareKeptMission("Velmora.mission"), KEPT_NONE);
}

// What the play state refuses, made through the game's records: a refusal
// names the fault and changes nothing.
TEST_F(KeptMissionTest, StateOutsideTheGameIsRefusedAndChangesNothing) {
  struct Case {
    const char *what;
    std::function<void(void)> spoil;
    const char *reason;
  } cases[] = {
      {"type", [] { Me.type = DroidTypeCount; }, "Influencer's type"},
      {"destroyed", [] { Me.status = STATUS_TERMINATED; }, "destroyed"},
      {"tile", [] { curShip.levels[1]->map[2][3] = TILE_CODE_COUNT; }, "tile code"},
      {"deck", [] { AllEnemys[0].deck = 77; }, "deck 77"},
      {"energy", [] { AllEnemys[3].energy = NAN; }, "not a number of the game"},
      {"far off", [] { AllEnemys[4].pos.x = 1e6f; }, "a droid lies at (1e+06"},
      {"shot off", [] { AllBullets[0].pos.y = -50; }, "a shot lies at"},
      {"blast", [] { AllBlasts[0].type = 7; }, "blast has the type 7"},
      {"shot", [] { AllBullets[99].type = 200; }, "shot has the type 200"},
      {"door",
       [] {
         CurLevel->door_tiles[0] = TileSpot{-3, 4};
       },
       "off the deck"},
      {"count", [] { DroidCount = ENEMY_SLOTS + 1; }, "droid count"},
  };
  Bytes good = PlayState();
  for (const Case &c : cases) {
    ASSERT_EQ(ReadPlayState(good.data(), good.size(), nullptr, 0), 0);
    c.spoil();
    Bytes spoilt = PlayState();
    ASSERT_EQ(ReadPlayState(good.data(), good.size(), nullptr, 0), 0);
    char reason[KEPT_REASON_SIZE] = "";
    EXPECT_EQ(ReadPlayState(spoilt.data(), spoilt.size(), reason, sizeof reason), -1) << c.what;
    EXPECT_NE(strstr(reason, c.reason), nullptr) << c.what << ": " << reason;
    EXPECT_EQ(PlayState(), good) << c.what;
  }
}

// A kept file that cannot be resumed is refused with its reason, renamed
// beside itself with its bytes, and a new mission is due.
TEST_F(KeptMissionTest, UnreadableFilesAreSetAsideWithTheirReason) {
  Bytes file = KeptFile();
  auto with = [&](size_t at, unsigned char value) {
    Bytes b = file;
    b[at] = value;
    return b;
  };
  struct Case {
    const char *what;
    Bytes bytes;
    const char *reason;
  } cases[] = {
      {"empty", Bytes(), "cut short"},
      {"cut in the header", Bytes(file.begin(), file.begin() + 20), "cut short"},
      {"cut in the state", Bytes(file.begin(), file.begin() + file.size() / 2), "cut short"},
      {"one byte short", Bytes(file.begin(), file.end() - 1), "cut short"},
      {"a byte more",
       [&] {
         Bytes b = file;
         b.push_back(0);
         return b;
       }(),
       "bytes after its end"},
      {"another file", with(0, 'X'), "no kept mission"},
      {"another version", with(8, 2), "another version"},
      {"a byte changed", with(file.size() - 100, (unsigned char)(file[file.size() - 100] ^ 0x10)), "damaged"},
  };
  int n = 0;
  for (const Case &c : cases) {
    char reason[KEPT_REASON_SIZE] = "";
    EXPECT_EQ(ReadKeptMission(c.bytes.data(), c.bytes.size(), 0, reason, sizeof reason), -1) << c.what;
    EXPECT_NE(strstr(reason, c.reason), nullptr) << c.what << ": " << reason;

    WriteFile(KeptPath(), std::string(c.bytes.begin(), c.bytes.end()));
    ASSERT_EQ(PrepareKeptMission("Velmora.mission"), KEPT_SET_ASIDE) << c.what;
    std::string aside = KeptPath() + (n == 0 ? ".unreadable" : ".unreadable-" + std::to_string(n + 1));
    EXPECT_FALSE(FileExists(KeptPath())) << c.what;
    EXPECT_EQ(ReadTextFile(aside), std::string(c.bytes.begin(), c.bytes.end())) << c.what;
    std::string note = KeptMissionNote(), shown_aside = aside.substr(aside.rfind('/') + 1);
    EXPECT_NE(note.find("~/.corvaneClassic/kept-mission cannot be resumed"), std::string::npos) << note;
    EXPECT_NE(note.find(reason), std::string::npos) << note;
    EXPECT_NE(note.find("set aside as ~/.corvaneClassic/" + shown_aside + "."), std::string::npos) << note;
    n++;
  }
}

// A kept mission of another mission, or of a ship whose files have changed
// since, is not resumed into the ship loaded now.
TEST_F(KeptMissionTest, AMissionOfAnotherShipIsRefused) {
  Bytes file = KeptFile();
  char reason[KEPT_REASON_SIZE] = "";
  NoteMissionIdentity("Other.mission");
  EXPECT_EQ(ReadKeptMission(file.data(), file.size(), 0, reason, sizeof reason), -1);
  EXPECT_NE(strstr(reason, "mission of Velmora.mission, not of Other.mission"), nullptr) << reason;

  LoadAfresh();
  curShip.levels[4]->map[1][1] ^= 1;  // the ship file has changed since
  NoteMissionIdentity("Velmora.mission");
  EXPECT_EQ(ReadKeptMission(file.data(), file.size(), 0, reason, sizeof reason), -1);
  EXPECT_NE(strstr(reason, "another ship"), nullptr) << reason;
}

}  // namespace
