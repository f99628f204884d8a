// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score list as drawn, and the list without a usable transfer picture.
#include "ui/highscore_screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/types.h"
#include "core/settings.h"
#include "world/influencer.h"
#include "render/fonts.h"
#include "render/video.h"
#include "support/fixed_scene.h"
#include "support/pixel_surfaces.h"
#include "support/pushed_input.h"
#include "support/render_support.h"
#include "support/temp_tree.h"
#include "data/highscores.h"

namespace {

// The list over the game's own transfer picture: two entries, the rest empty.
struct HighscoreListReferenceScene : ::testing::Test {
  TempTree tree;
};

// The list's picture is among the reference pictures of every screen.
TEST_F(HighscoreListReferenceScene, ListGivesBackTheFontItFound) {
  ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
  ConfigDir[0] = '\0';
  LoadHighscoreTable();
  SetHighscoreName(InsertHighscore(5120.5f, (time_t)1772755200), "Quillan");
  SetHighscoreName(InsertHighscore(64.0f, (time_t)1772755200), "B");
  Me.status = STATUS_MENU;  // the banner as the menu leaves it
  ShownScore = 0;
  SelectFont(FpsDisplayFont);
  ResetInputState();
  PushKey(SDLK_ESCAPE, 1);  // the list waits for Space, a click or Escape
  ShowHighscoreTable();
  EXPECT_EQ(SelectedFont(), FpsDisplayFont);
}

// The list shown with the given first row, as 0xRRGGBB pixels.
std::vector<Uint32> ListWithFirstRow(const char *name, int32_t score) {
  LoadHighscoreTable();
  snprintf(Highscores[0]->name, sizeof Highscores[0]->name, "%s", name);
  Highscores[0]->score = score;
  ResetInputState();
  PushKey(SDLK_ESCAPE, 1);
  ShowHighscoreTable();
  std::vector<Uint32> pixels;
  for (int y = 0; y < Screen->h; y++)
    for (int x = 0; x < Screen->w; x++) pixels.push_back(ColourAt(Screen, x, y));
  return pixels;
}

// The first and the last column where two pictures of the display differ.
std::pair<int, int> ColumnsThatDiffer(const std::vector<Uint32> &a, const std::vector<Uint32> &b) {
  int first = Screen->w, last = -1;
  for (size_t i = 0; i < a.size() && i < b.size(); i++)
    if (a[i] != b[i]) {
      int x = (int)(i % (size_t)Screen->w);
      first = x < first ? x : first;
      last = x > last ? x : last;
    }
  return {first, last};
}

// Ten of the broadest letter reach past the place of a score put after
// thirteen "M": the score goes after the widest name instead, whole on the display.
TEST_F(HighscoreListReferenceScene, ScoreStandsClearOfTheWidestName) {
  ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
  ConfigDir[0] = '\0';
  Me.status = STATUS_MENU;
  std::vector<Uint32> name_only = ListWithFirstRow("WWWWWWWWWW", -1);
  std::pair<int, int> name = ColumnsThatDiffer(name_only, ListWithFirstRow("", -1));
  std::pair<int, int> score = ColumnsThatDiffer(ListWithFirstRow("WWWWWWWWWW", 1234567), name_only);
  ASSERT_LE(name.first, name.second);
  ASSERT_LE(score.first, score.second);
  EXPECT_GT(score.first, name.second + GlyphWidth(HighscoreFont, 'M') / 2);
  EXPECT_LT(score.second, Screen->w - 1);
}

// The list chosen over a white screen, copied as the player sees it.
SDL_Surface *ListAsShown(void) {
  SDL_FillRect(Screen, nullptr, 0xffffffff);
  ResetInputState();
  PushKey(SDLK_ESCAPE, 1);
  ShowHighscoreTable();
  return SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE);
}

// A transfer picture that is there but cannot be decoded counts as missing:
// the list is drawn just as without it, on a plain background, and the game
// goes on.
TEST(HighscoreList, UndecodableTransferPictureCountsAsMissing) {
  TempTree tree;
  LinkGameFolder(tree, "graphics", {"transfer.jpg"});
  ASSERT_TRUE(LoadGamePictures(tree, 0.5f, 16, "classic"));
  ConfigDir[0] = '\0';
  LoadHighscoreTable();
  SetHighscoreName(InsertHighscore(870.0f, (time_t)1772755200), "Quillan");
  testing::internal::CaptureStderr();
  SDL_Surface *missing = ListAsShown();
  tree.Write("graphics/transfer.jpg", "\xff\xd8\xff\xe0 no picture after all");
  SDL_Surface *broken = ListAsShown();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("/transfer.jpg cannot be decoded"), std::string::npos) << log;
  int differing = 0, lit = 0;
  for (int y = 0; y < Screen->h; y++)
    for (int x = 0; x < Screen->w; x++) {
      differing += GetPixel(missing, x, y) != GetPixel(broken, x, y);
      lit += GetPixel(broken, x, y) != 0;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(lit, 1000) << "the banner and the list are drawn";
  for (int y = Screen->h - 20; y < Screen->h; y++)
    for (int x = Screen->w - 40; x < Screen->w; x++)
      ASSERT_EQ(GetPixel(broken, x, y), 0u) << "plain at " << x << "," << y;
  SDL_FreeSurface(missing);
  SDL_FreeSurface(broken);
}

}  // namespace
