// The fixed scene of the drawing tests: the game's own pictures and fonts on a
// small deck made in code with a door, a console, remains, two droids with
// their numbers and remarks, a bullet, a blast, the status strip and the banner.
#ifndef CORVANE_TESTS_SUPPORT_FIXED_SCENE_H
#define CORVANE_TESTS_SUPPORT_FIXED_SCENE_H

#include "support/temp_tree.h"

// Links the game's graphics and map folders into tree, enters its "run"
// folder, opens a w x h dummy display scaled by scale with Screen of the given
// depth, reads the ruleset and loads every picture of theme.
bool LoadGamePictures(TempTree &tree, float scale, int depth, const char *theme);

// Puts the scene into the game's records (deck, Influencer, droids, bullet,
// blast, counters, settings).
void SetUpFixedScene(void);

// The combat view and the banner of the scene, drawn into Screen.
void DrawFixedScene(void);

// Frees the scene's deck.
void TearDownFixedScene(void);

#endif
