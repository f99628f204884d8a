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

TEST_F(HighscoreListReferenceScene, ListShowsRankNameAndOnlyRealScores) {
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
  std::string message;
  EXPECT_TRUE(MatchesReference(Screen, CORVANE_FIXTURES "/render/reference/scene_highscores.png",
                               CORVANE_BINARY_DIR "/scene_highscores.bmp", 12, Screen->w * Screen->h / 500, &message))
      << message;
}

}  // namespace
