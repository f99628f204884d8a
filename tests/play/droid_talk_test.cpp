// SPDX-License-Identifier: GPL-2.0-or-later
// Droid talk: remarks come from their lists, and only with droid talk on.
#include "play/droid_talk.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/action_fixture.h"
#include "core/settings.h"
#include "world/enemies.h"
#include "world/influencer.h"

using namespace action_test;

namespace {

// The three remark functions are called first with droid talk off, when texts and the Influencer's
// text time must stay as set, then 200 times with it on, gathering what they say into sets to
// compare with the whole lists.
struct DroidTalkTest : ActionTest {
  void SetUp() override {
    ActionTest::SetUp();
    Deck({"...."});
  }
};

TEST_F(DroidTalkTest, RemarksComeFromTheirListsOnlyWithDroidTalkOn) {
  int i = AddDroid(1, 1, 0);
  AllEnemys[i].text = "";
  Me.text_time = AllEnemys[i].text_time = 5;
  AddInfluBurntText();
  AddCollisionTalk(i);
  AddEnemyHitTalk(i);
  EXPECT_STREQ(Me.text, "");
  EXPECT_STREQ(AllEnemys[i].text, "");
  EXPECT_EQ(Me.text_time, 5);

  GameConfig.Droid_Talk = 1;
  std::set<std::string> burnt, bumped, hit;
  // Remarks vary from call to call, so many rounds are needed for each to turn up; too few would
  // fail the equality below by chance.
  for (int k = 0; k < 200; k++) {
    // Starting from 5 shows that a 0 afterwards came from the call.
    Me.text_time = AllEnemys[i].text_time = 5;
    AddInfluBurntText();
    EXPECT_EQ(Me.text_time, 0);
    burnt.insert(Me.text);
    AddCollisionTalk(i);
    EXPECT_EQ(AllEnemys[i].text_time, 0);
    bumped.insert(AllEnemys[i].text);
    AddEnemyHitTalk(i);
    hit.insert(AllEnemys[i].text);
  }
  // Every remark of each list turns up, and nothing else.
  EXPECT_EQ(burnt, std::set<std::string>(InfluBurntTexts, InfluBurntTexts + BURNT_REMARK_COUNT));
  EXPECT_EQ(bumped, std::set<std::string>(CollisionTexts, CollisionTexts + COLLISION_REMARK_COUNT));
  EXPECT_EQ(hit, std::set<std::string>(EnemyHitTexts, EnemyHitTexts + HIT_REMARK_COUNT));
  EXPECT_STREQ(InfluBurntTexts[6], "So that gives some more black scars on me ol' dented chassis!");
}

}  // namespace
