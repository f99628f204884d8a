// SPDX-License-Identifier: GPL-2.0-or-later
// The fixed scene of the drawing tests, on the game's own pictures.
#include "support/fixed_scene.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "core/layout.h"
#include "render/picture_scaling.h"
#include "render/pictures.h"
#include "render/takeover_sheet.h"
#include "render/themes.h"
#include "render/video.h"
#include "support/render_support.h"
#include "support/test_support.h"
#include "play/bullets_blasts.h"
#include "world/ship.h"

namespace {

// 13 x 9 tiles: a room in the void with a door in its top and in its right
// wall, a console, a refresh point, a lift, an alert light and a floor grid.
const int SCENE_COLUMNS = 13, SCENE_ROWS = 9;
// Indexed by row, then column: SCENE_MAP[1][6] is the 18 in the top wall and SCENE_MAP[4][11] the
// 31 in the right one.
const unsigned char SCENE_MAP[SCENE_ROWS][SCENE_COLUMNS] = {
    {33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33}, {33, 3, 10, 10, 10, 10, 18, 10, 10, 10, 10, 1, 33},
    {33, 11, 0, 25, 0, 0, 0, 0, 38, 0, 0, 11, 33},        {33, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 33},
    {33, 11, 0, 0, 0, 0, 0, 0, 0, 43, 43, 31, 33},        {33, 11, 0, 0, 0, 0, 0, 0, 0, 43, 43, 11, 33},
    {33, 11, 34, 0, 0, 0, 0, 0, 0, 0, 32, 11, 33},        {33, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 7, 33},
    {33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33}};

// CurLevel points here while the scene is up. The struct is static, but its map rows are heap
// memory, owned from SetUpFixedScene to TearDownFixedScene.
Level scene_level;

}  // namespace

void LinkGameFolder(TempTree &tree, const std::string &folder, std::initializer_list<std::string> left_out) {
  std::string source = std::string(CORVANE_SOURCE_DIR "/") + folder;
  DIR *dir = opendir(source.c_str());
  // A failed ASSERT returns from this function only. The caller runs on, with the test marked as
  // failed and the folder not made.
  ASSERT_NE(dir, nullptr) << source;
  tree.MakeFolder(folder);
  for (dirent *entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
    std::string name = entry->d_name;
    bool skip = name == "." || name == "..";
    for (const std::string &out : left_out) skip = skip || name == out;
    if (!skip) tree.Link(folder + "/" + name, source + "/" + name);
  }
  closedir(dir);
}

void MakeBrokenTheme(TempTree &tree, const std::string &name, const std::string &broken, long bytes) {
  const std::string classic = CORVANE_SOURCE_DIR "/graphics/classic_theme/";
  // The sheets and the configuration are handled alike, so broken may name either. A name that
  // matches none of them gives a complete theme.
  std::vector<std::string> files(std::begin(ThemeSheetNames), std::end(ThemeSheetNames));
  files.push_back("config.theme");
  for (const std::string &file : files) {
    std::string path = "graphics/" + name + "_theme/" + file;
    if (file != broken)
      tree.Link(path, classic + file);
    else if (bytes > 0)
      tree.Write(path, ReadTextFile(classic + file).substr(0, (size_t)bytes));
  }
}

bool LoadGamePictures(TempTree &tree, float scale, int depth, const char *theme) {
  // The defaults go in before the scale and the theme name, which are then the values the pictures
  // load with.
  SetDefaultSettings();
  ResetLayoutRects();
  ResetTakeoverLayout();
  ResetPictureScaling();
  ReleasePictures();  // a second load in one test starts as the first
  ResetCombatView();
  GameConfig.Vid_ScaleFactor = scale;
  snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", theme);
  // A test may have made a graphics folder of its own.
  if (!tree.EnterGameData()) return false;
  // This scales the global rectangle in place, which is why ResetLayoutRects has to run first:
  // without it, a second load at 0.5 would open a screen at a quarter of the size.
  ScaleRect(&ScreenRect, scale);
  if (!UseTestScreen(ScreenRect.w, ScreenRect.h, depth)) return false;
  ReleaseRulesetTables();  // read afresh, as at start-up
  Init_Game_Data("corvane.ruleset");
  return InitPictures() == 1;
}

// Call it after LoadGamePictures, because the Influencer's energy is read from the ruleset's
// Druidmap. Each set-up needs its TearDownFixedScene before the next one: the memset below forgets
// the row pointers without freeing them.
void SetUpFixedScene(void) {
  memset(&scene_level, 0, sizeof scene_level);
  scene_level.number = 3;
  scene_level.xlen = SCENE_COLUMNS;
  scene_level.ylen = SCENE_ROWS;
  scene_level.color = 0;
  for (int row = 0; row < SCENE_ROWS; row++) {
    // The rows are copies, so code that changes a tile of the deck leaves SCENE_MAP as it was for
    // the next test.
    scene_level.map[row] = (uint8_t *)calloc(SCENE_COLUMNS, 1);
    memcpy(scene_level.map[row], SCENE_MAP[row], SCENE_COLUMNS);
  }
  CurLevel = &scene_level;

  ResetFrameClock();  // the frame rate shown is that of the clock's first frame
  GameConfig.Draw_Framerate = 1;
  GameConfig.Draw_Energy = 1;
  GameConfig.Draw_Position = 1;
  GameConfig.Draw_DeathCount = 1;
  GameConfig.Droid_Talk = 1;
  GameConfig.AllMapVisible = 1;
  // Only the shown score is set here; LiveFixedScene brings Score into line with it.
  ShownScore = 1234;
  DeathCount = 17;

  Me.type = 0;
  Me.status = STATUS_MOBILE;
  Me.pos = {6.0f, 4.0f};
  Me.energy = Druidmap[0].max_energy;
  Me.phase = 2;
  Me.timer = 0;
  Me.text = "All clear here.";
  Me.text_time = 0;

  // The table is emptied first, because the loop below fills just the first three slots.
  ResetEnemyTable();
  DroidCount = 3;
  const struct {
    int type;
    Finepoint pos;
    int status;
    const char *text;
  } droids[3] = {{5, {3.4f, 3.2f}, STATUS_MOBILE, "Intruder!"},
                 {12, {9.2f, 5.4f}, STATUS_MOBILE, nullptr},
                 {3, {4.5f, 5.6f}, STATUS_TERMINATED, nullptr}};
  for (int i = 0; i < 3; i++) {
    Enemy &e = AllEnemys[i];
    e.type = droids[i].type;
    e.deck = scene_level.number;
    e.pos = droids[i].pos;
    e.status = droids[i].status;
    // The droids get the phases 0, 3 and 6, so they are not all drawn from the same one. The first
    // has a remark and a text_time of 0.5; the two without a remark get 100.
    e.phase = (float)(i * 3);
    e.text = droids[i].text;
    e.text_time = droids[i].text != nullptr ? 0.5f : 100.0f;
  }

  DeleteAllBullets();
  Bullet &bullet = AllBullets[0];
  bullet = Bullet{};  // at rest, whatever an earlier test left in the slot (its pictures are freed)
  bullet.type = 0;
  bullet.pos = {7.6f, 3.4f};
  bullet.angle = -60.0f;
  bullet.age = 0.1f;

  ClearAllBlasts();
  Blast &blast = AllBlasts[0];
  blast = Blast{};
  blast.type = DROID_BLAST;
  blast.pos = {8.6f, 2.6f};
  blast.phase = 3.5f;
}

void DrawFixedScene(void) {
  // Pixels that neither the view nor the banner touches are then 0, not remains of an earlier
  // picture.
  SDL_FillRect(Screen, nullptr, 0);
  Assemble_Combat_Picture(0);
  ShowBanner(nullptr, nullptr, BANNER_FORCE | BANNER_NO_FLUSH);
}

// The rows are set to null once freed, so a second call frees nothing twice, and CurLevel no
// longer points at the deck. The settings, the counters and the Influencer keep the scene's
// values.
void TearDownFixedScene(void) {
  DeleteAllBullets();
  ClearAllBlasts();
  ResetEnemyTable();
  DroidCount = 0;
  for (int row = 0; row < SCENE_ROWS; row++) {
    free(scene_level.map[row]);
    scene_level.map[row] = nullptr;
  }
  CurLevel = nullptr;
}

// Call it after SetUpFixedScene, whose DroidCount, droid types and Me.energy it reads. It changes
// the death count from 17 to 0 and sets Score to the 1234 already shown, so the two scores start
// equal.
void LiveFixedScene(void) {
  Me.health = Me.energy;
  for (int i = 0; i < DroidCount; i++) AllEnemys[i].energy = DroidSpecOf(AllEnemys[i].type).max_energy;
  DeathCount = 0;
  Score = (float)ShownScore;
}
