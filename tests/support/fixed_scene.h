// SPDX-License-Identifier: GPL-2.0-or-later
// The fixed scene of the drawing tests: the game's own pictures and fonts on a
// small deck made in code with a door, a console, remains, two droids with
// their numbers and remarks, a bullet, a blast, the status strip and the banner.
#ifndef CORVANE_TESTS_SUPPORT_FIXED_SCENE_H
#define CORVANE_TESTS_SUPPORT_FIXED_SCENE_H

#include <initializer_list>
#include <string>

#include "support/temp_tree.h"

// Links the game's graphics and map folders into tree, enters its "run"
// folder, opens a w x h dummy display scaled by scale with Screen of the given
// depth, reads the ruleset and loads every picture of theme.
bool LoadGamePictures(TempTree &tree, float scale, int depth, const char *theme);

// Links every entry of the game's folder (relative to the source tree, such
// as "graphics" or "graphics/classic_theme") into the same folder of tree,
// except the entries named in left_out.
void LinkGameFolder(TempTree &tree, const std::string &folder, std::initializer_list<std::string> left_out = {});

// A theme folder "graphics/<name>_theme" in tree with the classic theme's
// files, where the file broken holds only the first bytes bytes of the
// classic one (0: the file is left out).
void MakeBrokenTheme(TempTree &tree, const std::string &name, const std::string &broken, long bytes);

// Puts the scene into the game's records (deck, Influencer, droids, bullet,
// blast, counters, settings).
void SetUpFixedScene(void);

// The combat view and the banner of the scene, drawn into Screen.
void DrawFixedScene(void);

// Frees the scene's deck.
void TearDownFixedScene(void);

// Makes the drawn scene one that frames can run on: the Influencer and the
// droids keep their energy, and no alert bonus moves the score.
void LiveFixedScene(void);

#endif
