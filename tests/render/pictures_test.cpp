#include "render/pictures.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "data/ruleset.h"
#include "core/layout.h"
#include "render/picture_scaling.h"
#include "render/fonts.h"
#include "render/picture_set.h"
#include "render/takeover_sheet.h"
#include "render/themes.h"
#include "render/video.h"
#include "support/fixed_scene.h"
#include "support/render_support.h"
#include "support/temp_tree.h"

namespace {

struct PicturesTest : ::testing::Test {
  TempTree tree;
};

TEST_F(PicturesTest, EverythingLoadsAtItsDesignSizeAtScaleOne) {
  ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
  for (int color = 0; color < DECK_COLORS; color++)
    for (int tile = 0; tile < TILE_CODES; tile++) {
      ASSERT_NE(MapBlockPictures[color][tile], nullptr);
      EXPECT_EQ(MapBlockPictures[color][tile], MapBlockSources[color][tile]);
      EXPECT_EQ(MapBlockPictures[color][tile]->w, 64);
    }
  for (int phase = 0; phase < DROID_PHASES; phase++) {
    ASSERT_NE(EnemyPictures[phase], nullptr);
    EXPECT_FALSE(EnemyPictures[phase]->flags & SDL_SRCALPHA) << "bodies are copied onto the compose block";
    EXPECT_NE(EnemyPictures[phase]->format->Amask, 0u);
  }
  for (int digit = 0; digit < DIGIT_PICTURES; digit++) {
    ASSERT_NE(InfluencerDigitPictures[digit], nullptr);
    EXPECT_EQ(InfluencerDigitPictures[digit]->w, 16);
    EXPECT_TRUE(InfluencerDigitPictures[digit]->flags & SDL_SRCALPHA) << "digits are blended at scale 1.0";
  }
  for (int type = 0; type < BulletTypeCount; type++)
    for (int k = 0; k < RULESET_MAX_PHASES; k++)
      EXPECT_EQ(Bulletmap[type].pictures[k] != nullptr, k < Bulletmap[type].phases) << type << " " << k;
  for (int k = 0; k < Blastmap[1].phases; k++) ASSERT_NE(Blastmap[1].pictures[k], nullptr);
  for (SDL_RWops *portrait : PackedPortraits) EXPECT_NE(portrait, nullptr);
  EXPECT_NE(FinalDroidPicture, nullptr);
  EXPECT_NE(DecalPictures[0], nullptr);
  EXPECT_NE(ArrowCursor, nullptr);
  EXPECT_NE(CrosshairCursor, nullptr);
  EXPECT_NE(ShipOnPicture, nullptr);
  EXPECT_EQ(ComposeBlock->w, 64);
  EXPECT_EQ(BlockRect.w, 64);
  EXPECT_EQ(BannerPicture->w, 640);
}

// Half scale halves every picture and rectangle once; a theme change then
// reloads and halves only the theme's pictures.
TEST_F(PicturesTest, HalfScaleAndThemeChangeScaleOnce) {
  ASSERT_TRUE(LoadGamePictures(tree, 0.5f, 16, "classic"));
  EXPECT_EQ(Screen->w, 320);
  EXPECT_EQ(BlockRect.w, 32);
  EXPECT_EQ(UserRect.y, 32);
  EXPECT_EQ(ConsoleMenuItemRects[1].y, 122);
  EXPECT_EQ(MapBlockPictures[2][10]->w, 32);
  EXPECT_EQ(MapBlockPictures[2][10]->format->BitsPerPixel, 16) << "converted back to the screen's format";
  EXPECT_EQ(EnemyPictures[0]->w, 32);
  EXPECT_FALSE(EnemyDigitPictures[4]->flags & SDL_SRCALPHA) << "digits are copied after a rescale";
  EXPECT_EQ(BannerPicture->w, 320);
  EXPECT_EQ(ComposeBlock->w, 32);
  EXPECT_EQ(FirstDigitRect.x, 4);

  SDL_Surface *banner = BannerPicture, *compose = ComposeBlock, *decal = DecalPictures[0];
  SDL_Cursor *cursor = CrosshairCursor;
  ScanThemes();
  int ember = -1;
  for (int i = 0; i < ThemeList.theme_count; i++)
    if (std::string(ThemeList.theme_names[i]) == "ember") ember = i;
  ASSERT_GE(ember, 0);
  ASSERT_EQ(ChangeTheme(ember), 1);
  EXPECT_STREQ(GameConfig.Theme_Name, "ember");
  EXPECT_EQ(BlockRect.w, 32);
  EXPECT_EQ(UserRect.y, 32);
  EXPECT_EQ(ConsoleMenuItemRects[1].y, 122);
  EXPECT_EQ(MapBlockPictures[2][10]->w, 32);
  EXPECT_EQ(FirstDigitRect.x, 4) << "read again from the theme and halved again";
  EXPECT_EQ(BannerPicture, banner);
  EXPECT_EQ(ComposeBlock, compose);
  EXPECT_EQ(DecalPictures[0], decal);
  EXPECT_EQ(CrosshairCursor, cursor);
  EXPECT_EQ(ChangeTheme(ThemeList.theme_count), 0) << "no such theme";
  EXPECT_STREQ(GameConfig.Theme_Name, "ember");
}

// A graphics folder of links to the game's, with one file left out or replaced.
void LinkGraphicsExcept(TempTree &tree, const std::string &folder, const std::string &left_out,
                        const std::string &replacement = "") {
  std::string source = std::string(CORVANE_SOURCE_DIR "/") + folder;
  DIR *dir = opendir(source.c_str());
  ASSERT_NE(dir, nullptr);
  tree.MakeFolder(folder);
  for (dirent *entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || name == "classic_theme" || name == "ember_theme") continue;
    if (name == left_out) {
      if (!replacement.empty()) tree.Link(folder + "/" + name, replacement);
      continue;
    }
    tree.Link(folder + "/" + name, source + "/" + name);
  }
  closedir(dir);
}

TEST_F(PicturesTest, WithoutAshesTheRemainsAreSwitchedOff) {
  LinkGraphicsExcept(tree, "graphics", "Ashes.png");
  tree.Link("graphics/classic_theme", CORVANE_SOURCE_DIR "/graphics/classic_theme");
  testing::internal::CaptureStderr();
  ASSERT_TRUE(LoadGamePictures(tree, 0.5f, 32, "classic"));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("WARNING: deactivated display of droid-decals"), std::string::npos);
  EXPECT_EQ(GameConfig.ShowDecals, 0);
  EXPECT_EQ(DecalPictures[0], nullptr);
  EXPECT_EQ(DecalPictures[1], nullptr);
}

// The release leaves no picture, font or cursor behind, even with a cursor in
// use and video closed after it; the next load is a first one and keeps
// nothing of the last, such as the remains when "Ashes.png" is gone.
TEST_F(PicturesTest, ReleaseClearsEverythingAndTheNextLoadKeepsNothingOfTheLast) {
  ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
  ASSERT_NE(DecalPictures[0], nullptr);
  SDL_SetCursor(ArrowCursor);  // as the console does
  ReleasePictures();
  const void *const globals[] = {QuilFont,
                                 FpsDisplayFont,
                                 MapBlockSources[6][50],
                                 MapBlockPictures[0][0],
                                 InfluencerPictures[7],
                                 EnemyDigitPictures[9],
                                 Bulletmap[0].pictures[0],
                                 Blastmap[1].pictures[0],
                                 TakeoverElementsPicture,
                                 ComposeBlock,
                                 ConsoleBg2Picture,
                                 PackedPortraits[23],
                                 FinalDroidPicture,
                                 DecalPictures[1],
                                 ArrowCursor,
                                 CrosshairCursor};
  for (size_t i = 0; i < sizeof globals / sizeof *globals; i++) EXPECT_EQ(globals[i], nullptr) << i;

  TempTree without_ashes;
  LinkGraphicsExcept(without_ashes, "graphics", "Ashes.png");
  without_ashes.Link("graphics/classic_theme", CORVANE_SOURCE_DIR "/graphics/classic_theme");
  testing::internal::CaptureStderr();
  ASSERT_TRUE(LoadGamePictures(without_ashes, 1.0f, 32, "classic"));
  testing::internal::GetCapturedStderr();
  EXPECT_NE(ArrowCursor, nullptr) << "a first load again";
  EXPECT_NE(QuilFont, nullptr);
  EXPECT_EQ(DecalPictures[0], nullptr);
  EXPECT_EQ(DecalPictures[1], nullptr);
  SDL_SetCursor(CrosshairCursor);
  CloseTestScreen();
  EXPECT_EQ(CrosshairCursor, nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// A digit sheet smaller than its grid of 20 digits: the load reports failure,
// and nothing is read outside the sheet.
TEST_F(PicturesTest, SheetSmallerThanItsGridFailsTheLoad) {
  LinkGraphicsExcept(tree, "graphics/classic_theme", "digits.png", CORVANE_FIXTURES "/render/sheet_rgba.png");
  LinkGraphicsExcept(tree, "graphics", "");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadGamePictures(tree, 1.0f, 32, "classic"));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("lies outside the picture sheet of 16 x 10"), std::string::npos) << log;
}

}  // namespace
