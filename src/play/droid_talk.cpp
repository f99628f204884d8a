// SPDX-License-Identifier: GPL-2.0-or-later
// The remarks of the Influencer and the droids when burnt, bumped into or hit.
#include "play/droid_talk.h"

#include <cstdio>

#include "core/debug_log.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/shutdown.h"
#include "world/enemies.h"
#include "world/influencer.h"

// With fewer strings than BURNT_REMARK_COUNT the remaining entries would be null and could still
// be picked, so text and count must change together.
const char *const InfluBurntTexts[BURNT_REMARK_COUNT] = {
    "Aaarrgh, aah, that burnt me!",
    "Hell, that blast was hot!",
    "Ghaart, I hate to stain my chassis like that.",
    "Oh no!  I think I've burnt a cable!",
    "Oh no, my poor transfer connectors smolder!",
    "I hope that didn't melt any circuits!",
    "So that gives some more black scars on me ol' dented chassis!"};

const char *const CollisionTexts[COLLISION_REMARK_COUNT] = {"Hey, I'm from MS! Walk outa my way!",
                                                            "Hey, I know the big MS boss! You better go."};

const char *const EnemyHitTexts[HIT_REMARK_COUNT] = {
    "Unhandled exception fault.  Press ok to reboot.", "System fault. Please buy a newer version.",
    "System error. Might be a virus.", "System error. Pleae buy an upgrade from MS.",
    "System error. Press any key to reboot."};

// ApplyBlastDamage calls this once per blast, guarded by burn_text_done; a call in every frame
// would keep putting text_time back to 0 and swapping the remark.
void AddInfluBurntText(void) {
  if (!GameConfig.Droid_Talk) return;
  Me.text_time = 0;
  // The argument is the highest index wanted, 6 for the seven remarks, not their number.
  int index = RandomUpTo(BURNT_REMARK_COUNT - 1);
  if (index < 0 || index >= BURNT_REMARK_COUNT) {
    printf("\nError in AddInfluBurntText! That shouldn't be happening.");
    ShutdownProgram(-1);
  }
  Me.text = InfluBurntTexts[index];
}

void AddCollisionTalk(int enemy) {
  // Only the slot number is tested, not the droid's status or deck; choosing a suitable droid is
  // left to the caller.
  if (!GameConfig.Droid_Talk || enemy < 0 || enemy >= ENEMY_SLOTS) return;
  AllEnemys[enemy].text_time = 0;
  AllEnemys[enemy].text = CollisionTexts[RandomUpTo(COLLISION_REMARK_COUNT - 1)];
}

// A flash calls this for each droid it damages, so several droids can get a remark in the same
// frame, each drawn separately.
void AddEnemyHitTalk(int enemy) {
  if (!GameConfig.Droid_Talk || enemy < 0 || enemy >= ENEMY_SLOTS) return;
  AllEnemys[enemy].text_time = 0;
  AllEnemys[enemy].text = EnemyHitTexts[RandomUpTo(HIT_REMARK_COUNT - 1)];
}
