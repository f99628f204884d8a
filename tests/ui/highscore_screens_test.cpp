#include "ui/highscore_screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "core/input.h"
#include "core/types.h"
#include "core/settings.h"
#include "world/influencer.h"
#include "render/fonts.h"
#include "render/video.h"
#include "support/fixed_scene.h"
#include "support/pushed_input.h"
#include "support/render_support.h"
#include "support/temp_tree.h"
#include "data/highscores.h"

namespace {

// The list over the game's own transfer picture: two entries, the rest empty.
struct HighscoreListReferenceScene : ::testing::Test {
  TempTree tree;
};

TEST_F(HighscoreListReferenceScene, ListShowsRankNameAndOnlyRealScores) {
  ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
  ConfigDir[0] = '\0';
  LoadHighscoreTable();
  FillHighscoreEntry(InsertHighscore(5120.5f), "Quillan", 5120.5f, (time_t)1772755200);
  FillHighscoreEntry(InsertHighscore(64.0f), "B", 64.0f, (time_t)1772755200);
  Me.status = STATUS_MENU;  // the banner as the menu leaves it
  ShownScore = 0;
  SelectFont(FpsDisplayFont);
  ResetInputState();
  PushKey(SDLK_ESCAPE, 1);  // the list waits for Space, a click or Escape
  ShowHighscoreTable();
  EXPECT_EQ(SelectedFont(), FpsDisplayFont);
  std::string message;
  EXPECT_TRUE(MatchesReference(Screen, CORVANE_FIXTURES "/render/reference/scene_highscores.png",
                               CORVANE_BINARY_DIR "/scene_highscores.bmp", 12, Screen->w * Screen->h / 500, &message))
      << message;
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
  FillHighscoreEntry(InsertHighscore(870.0f), "Quillan", 870.0f, (time_t)1772755200);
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
