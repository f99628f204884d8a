// SPDX-License-Identifier: GPL-2.0-or-later
// The ruleset reader: its tables, searches within records, a later read, and data errors.
#include "data/ruleset.h"

#include <gtest/gtest.h>

#include <cstring>

#include "world/world_test_support.h"

using namespace world_test;

namespace {

struct RulesetTest : ::testing::Test {
  void SetUp() override { ReleaseRulesetTables(); }
  void TearDown() override { ReleaseRulesetTables(); }

  static std::string Base() { return ReadFixture("data/corvane.ruleset"); }
  static void Read(const std::string &text) { ReadRulesetFile(WriteTemp("test.ruleset", text).c_str()); }
  // Two bullet types: the third marker goes (its values stay as a harmless
  // remainder) and no droid uses the third type.
  static std::string TwoBulletTypes() {
    std::string text = Base();
    ReplaceOnce(text, "** Start of new bullet specification subsection **", "", 2);
    ReplaceAll(text, "Weapon type this droid uses: 2", "Weapon type this droid uses: 1");
    return text;
  }
};

TEST_F(RulesetTest, ReadsTheTablesWithCalibrationAndASpareEntry) {
  Read(Base());

  ASSERT_EQ(DroidTypeCount, 24);
  EXPECT_STREQ(Druidmap[0].name, "016");
  EXPECT_STREQ(Druidmap[23].name, "962");
  EXPECT_STREQ(Druidmap[0].notes, "Test droid 016 of class 0.");
  // maxspeed factor 2.0: 1.5 becomes 3.0; aggression factor 0.5: 3 becomes 1; score factor 10.
  EXPECT_FLOAT_EQ(Druidmap[0].max_speed, 3.0f);
  EXPECT_EQ(Druidmap[0].aggression_rate, 0);
  EXPECT_EQ(Druidmap[4].aggression_rate, 1);
  EXPECT_EQ(Druidmap[4].score, 300);
  EXPECT_EQ(Druidmap[23].droid_class, 9);
  EXPECT_EQ(Druidmap[23].weight, 50 + 20 * 23);
  EXPECT_EQ(Druidmap[23].sensor2, 3);
  // The spare entry after the last type is all zero.
  static const DruidSpec zero = {};
  EXPECT_EQ(memcmp(&Druidmap[24], &zero, sizeof zero), 0);

  ASSERT_EQ(BulletTypeCount, 3);
  EXPECT_FLOAT_EQ(Bulletmap[1].recharge_time, 0.6f);
  EXPECT_FLOAT_EQ(Bulletmap[1].speed, 10.0f);
  EXPECT_EQ(Bulletmap[0].damage, 22);  // 15 x 1.5 truncated
  EXPECT_EQ(Bulletmap[2].blast_type, 1);
  EXPECT_FLOAT_EQ(Blastmap[0].animation_time, 0.6f);
  EXPECT_FLOAT_EQ(Blastmap[1].animation_time, 0.6f);

  EXPECT_FLOAT_EQ(DeathCountDrainRate, 0.5f);
  EXPECT_EQ(AlertStep, 100);
  EXPECT_FLOAT_EQ(AlertBonusRate, 1.25f);
  EXPECT_FLOAT_EQ(CollisionEnergyFactor, 2.0f);
  EXPECT_FLOAT_EQ(BlastDamageRadius, 0.7f);
  EXPECT_FLOAT_EQ(DroidBodyRadius, 0.25f);
  EXPECT_FLOAT_EQ(BlastDamageRate, 30.0f);
  EXPECT_FLOAT_EQ(DoorStepTime, 0.05f);
}

TEST_F(RulesetTest, SearchesStartWhereTheirRecordStarts) {
  std::string text = Base();
  // Type 5 lacks its weight and takes that of type 6.
  ReplaceOnce(text, "Weight of this droid : 150\n", "");
  // The bullet calibration is searched from the start of the whole text.
  ReplaceOnce(text, "Common factor for all bullet's damage values: 1.5\n", "");
  text = "Common factor for all bullet's damage values: 2.0\n" + text;
  // A robot marker before the section is counted but never read.
  text = "** Start of new Robot: **\n" + text;
  Read(text);

  EXPECT_EQ(Druidmap[5].weight, 170);
  EXPECT_EQ(Druidmap[6].weight, 170);
  EXPECT_EQ(Bulletmap[0].damage, 30);
  ASSERT_EQ(DroidTypeCount, 25);
  EXPECT_STREQ(Druidmap[23].name, "962");
  EXPECT_STREQ(Druidmap[24].name, "");
}

TEST_F(RulesetTest, ALaterReadKeepsTheBulletTableInPlace) {
  Read(Base());
  Bulletmap[2].phases = 7;  // as the theme would set it
  std::string fewer = TwoBulletTypes();
  BulletSpec *table = Bulletmap;
  Read(fewer);

  EXPECT_EQ(Bulletmap, table);
  EXPECT_EQ(BulletTypeCount, 2);
  EXPECT_EQ(Bulletmap[2].phases, 7);
  EXPECT_EQ(Bulletmap[2].damage, 67);  // untouched since the first read: 45 x 1.5
}

TEST_F(RulesetTest, ALaterReadWithMoreBulletTypesIsRefused) {
  std::string fewer = TwoBulletTypes();
  std::string more = Base();
  more = "** Start of new bullet specification subsection **\n" + more;
  EXPECT_EXIT(
      {
        Read(fewer);
        Read(more);
      },
      ::testing::ExitedWithCode(255), "4 bullet types, but the bullet table was made for\nthe 2 types");
}

TEST_F(RulesetTest, DataErrorsEndTheProgram) {
  struct Case {
    const char *from, *to;
    int skip;
    const char *report;
  } cases[] = {
      // The last entry lacks a label: nothing later can lend it one.
      {"Weight of this droid : 510\n", "", 0, "The string that couldn't be located was: Weight of this droid : "},
      {"** Start of new Robot: **", "", 0, "defines 23 droid types, but the game needs at least 24"},
      {"Weapon type this droid uses: 0", "Weapon type this droid uses: 3", 0, "uses weapon type 3"},
      {"Weapon type this droid uses: 0", "Weapon type this droid uses: -1", 0, "uses weapon type -1"},
      {"against a wall : 1", "against a wall : 2", 0, "causes blast type 2"},
      {"Score gained for destroying one of this type: 10\n",
       "Score gained for destroying one of this type: 2000000000\n", 0, "calibrated score of type 0"},
      {"First alert threshold = 100", "First alert threshold = 0", 0, "first alert threshold of the ruleset is 0"},
      {"*** Start of Bullet Data Section: ***", "", 0, "located was: \\*\\*\\* Start of Bullet Data Section"},
  };
  for (const Case &c : cases) {
    std::string text = Base();
    ReplaceOnce(text, c.from, c.to, c.skip);
    EXPECT_EXIT(Read(text), ::testing::ExitedWithCode(255), c.report) << c.from << " -> " << c.to;
  }
}

}  // namespace
