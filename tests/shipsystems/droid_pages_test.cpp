#include "shipsystems/droid_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/ruleset.h"

namespace {

// Two droid types: an ordinary one and one whose numbers all lie outside the tables.
struct DroidPageTextTest : ::testing::Test {
  DruidSpec types[3];
  char notes[32] = "Keeps the galley clean.";
  DruidSpec *old_map = nullptr;
  int old_count = 0;

  void SetUp() override {
    old_map = Druidmap;
    old_count = DroidTypeCount;
    memset(types, 0, sizeof types);
    snprintf(types[0].name, sizeof types[0].name, "%s", "001");
    snprintf(types[1].name, sizeof types[1].name, "%s", "247");
    DruidSpec &d = types[1];
    d.droid_class = 2;
    d.height = 1.255f;
    d.weight = 80;
    d.drive = 4;
    d.brain = 1;
    d.weapon_type = 5;
    d.sensor1 = 1;
    d.sensor2 = 0;
    d.sensor3 = 5;
    d.notes = notes;
    types[0].droid_class = 10;
    types[0].drive = -1;
    types[0].brain = 4;
    types[0].weapon_type = 7;
    types[0].sensor1 = 6;
    types[0].sensor2 = 99;
    types[0].sensor3 = -3;
    Druidmap = types;
    DroidTypeCount = 2;
  }
  void TearDown() override {
    Druidmap = old_map;
    DroidTypeCount = old_count;
  }
  std::string title, body;
  int Page(int type, int page) {
    char t[DROID_PAGE_TITLE_SIZE], b[DROID_PAGE_BODY_SIZE];
    int arrows = ComposeDroidInfoPage(type, page, t, sizeof t, b, sizeof b);
    title = t;
    body = b;
    return arrows;
  }
};

TEST_F(DroidPageTextTest, EveryPageOfATypeReadsItsNumbersThroughTheTables) {
  struct Case {
    int page;
    int arrows;
    const char *body;
  } cases[] = {
      {0, 1, "Entry : 02\nClass : servant\nHeight :  1.25 m\nWeight: 80 kg\nDrive : wheels \nBrain : neutronic"},
      {1, 1,
       "Armament : laser rifle\nSensors  1: spectral\n                    2:  - \n                    3: radar"},
      {2, 1, "Notes: Keeps the galley clean."},
      {-1, 0, "This is the unit that you currently control."},
      {-2, 0, "This is the unit that you wish to control.\n\n Prepare to takeover."},
      {-3, 0,
       "This is the unit that you currently control. Prepare to board Robo-frighter Velmora to eliminate all "
       "rogue robots."},
      {3, 0, "ERROR: Page not implemented!! \nPlease report bug!"},
      {-4, 0, "ERROR: Page not implemented!! \nPlease report bug!"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(Page(1, c.page), c.arrows);
    EXPECT_EQ(title, "  Unit type 247 - Servant robot");
    EXPECT_EQ(body, c.body);
  }
}

TEST_F(DroidPageTextTest, NumbersOutsideTheTablesReadAsError) {
  Page(0, 0);
  EXPECT_EQ(title, "  Unit type 001 - error");
  EXPECT_EQ(body, "Entry : 01\nClass : error\nHeight :  0.00 m\nWeight: 0 kg\nDrive : error \nBrain : error");
  Page(0, 1);
  EXPECT_EQ(body, "Armament : error\nSensors  1: error\n                    2: error\n                    3: error");
  Page(0, 2);
  EXPECT_EQ(body, "Notes: ");
  EXPECT_STREQ(AlertColorName(0), "green");
  EXPECT_STREQ(AlertColorName(3), "red");
  EXPECT_STREQ(AlertColorName(7), "red");
}

TEST_F(DroidPageTextTest, ATypeOutsideTheDroidTableGivesNoPage) {
  for (int type : {-1, 2, 1000}) {
    EXPECT_EQ(Page(type, 0), -1);
    EXPECT_EQ(title, "");
    EXPECT_EQ(body, "");
  }
}

TEST_F(DroidPageTextTest, LongNotesAreCutToTheBuffer) {
  char t[8], b[12];
  EXPECT_EQ(ComposeDroidInfoPage(1, 2, t, sizeof t, b, sizeof b), 1);
  EXPECT_STREQ(t, "  Unit ");
  EXPECT_STREQ(b, "Notes: Keep");
}

}  // namespace
