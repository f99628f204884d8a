// SPDX-License-Identifier: GPL-2.0-or-later
// The name entry after a defeat, as the player sees it over the deck.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/layout.h"
#include "core/settings.h"
#include "data/highscores.h"
#include "render/fonts.h"
#include "render/text.h"
#include "render/video.h"
#include "support/fixed_scene.h"
#include "support/pixel_surfaces.h"
#include "support/scripted_player.h"
#include "support/scripted_screen.h"
#include "support/temp_tree.h"
#include "ui/highscore_screens.h"

using namespace ui_test;

namespace {

struct NameEntryTest : ::testing::TestWithParam<float> {
  TempTree tree;
  void SetUp() override {
    ASSERT_TRUE(LoadGamePictures(tree, GetParam(), 16, "classic"));
    SetUpFixedScene();
    UseVirtualClock(1, 100000, 0);
    StartScriptFeeder();
    ConfigDir[0] = '\0';
    LoadHighscoreTable();
  }
  void TearDown() override {
    scripted::Stop();
    UseVirtualClock(0, 0, 0);
    ResetFrameClock();
    ResetInputState();
    TearDownFixedScene();
  }
};

// Where text lies on the screen, its pixels are those of the text drawn in
// the high-score font alone on black: the deck behind shows nowhere between
// the glyphs.
void ExpectOnBlack(const char *text, int x, int y) {
  BitmapFont *font = HighscoreFont;
  int w = MeasureText(font, text), h = GlyphHeight(font);
  SDL_Surface *alone = MakeSurface(Screen->format->BitsPerPixel, w, h);
  DrawText(alone, font, 0, 0, text);
  int differing = 0;
  for (int row = 0; row < h; row++)
    for (int column = 0; column < w; column++)
      differing += GetPixel(Screen, x + column, y + row) != GetPixel(alone, column, row);
  SDL_FreeSurface(alone);
  EXPECT_EQ(differing, 0) << "\"" << text << "\" at " << x << ", " << y << " of " << w * h << " pixels";
}

TEST_P(NameEntryTest, PromptAndWheelStandOnBlack) {
  Score = 500;
  int place = InsertHighscore(Score, time(nullptr));
  ASSERT_EQ(place, 0);
  bool looked = false;
  // At the wheel's first pass: the prompt left of the field, the field at the cursor.
  Step look{{[&looked] {
    looked = true;
    SDL_Rect picture = {(Sint16)(UserRect.x + UserRect.w / 2 - PortraitRect.w / 2),
                        (Sint16)(UserRect.y + UserRect.h / 2 - PortraitRect.h / 2), 0, 0};
    int h = GlyphHeight(QuilFont);
    ExpectOnBlack("Enter your name: ", picture.x - 5 * h, picture.y + PortraitRect.h);
    ExpectOnBlack("Great Score !", picture.x - h, picture.y - h);
    ExpectOnBlack("*.........", TextCursorX, TextCursorY);
  }}};
  Script({look, Keys({'n'})});
  testing::internal::CaptureStderr();  // no settings folder: the table is not saved, with a warning
  EnterHighscore(place);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(looked);
  EXPECT_FALSE(ScriptOverran());
}

INSTANTIATE_TEST_SUITE_P(Scales, NameEntryTest, ::testing::Values(1.0f, 0.5f));

}  // namespace
