// SPDX-License-Identifier: GPL-2.0-or-later
// Loading the pictures at both scales, theme changes, and sheets or themes that cannot load.
#include "render/pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "data/ruleset.h"
#include "core/layout.h"
#include "render/picture_scaling.h"
#include "render/fonts.h"
#include "render/map_blocks.h"
#include "render/picture_set.h"
#include "render/takeover_sheet.h"
#include "render/themes.h"
#include "render/video.h"
#include "support/fixed_scene.h"
#include "world/ship.h"
#include "support/render_support.h"
#include "support/scripted_screen.h"
#include "support/temp_tree.h"
#include "support/test_screen.h"
#include "support/test_support.h"

namespace {

using ui_test::UseThemes;

struct PicturesTest : ::testing::Test {
  TempTree tree;
};

TEST_F(PicturesTest, EverythingLoadsAtItsDesignSizeAtScaleOne) {
  ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
  for (int color = 0; color < LEVEL_COLORS; color++)
    EXPECT_EQ(MapBlockSources[color][0], nullptr) << "cut when a deck of colour " << color << " is first drawn";
  for (int color = 0; color < LEVEL_COLORS; color++) MapBlocksReady(color);
  for (int color = 0; color < LEVEL_COLORS; color++)
    for (int tile = 0; tile < TILE_CODE_COUNT; tile++) {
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
  EXPECT_NE(FinalDroidPicture, nullptr);
  EXPECT_NE(DecalPictures[0], nullptr);
  if (VideoMakesPointers()) {  // not the compatibility layer on the dummy driver
    EXPECT_NE(ArrowCursor, nullptr);
    EXPECT_NE(CrosshairCursor, nullptr);
  }
  EXPECT_EQ(ComposeBlock->w, 64);
  EXPECT_EQ(BlockRect.w, 64);
  EXPECT_EQ(BannerPicture->w, 640);
}

// The screens that the first frame does not show get their pictures when
// they first draw: the load only finds the files. Each is then decoded once,
// at the size and in the format of the screen; the portraits are read as the
// console shows them.
TEST_F(PicturesTest, ConsoleAndTakeoverPicturesAndPortraitsLoadWhenFirstNeeded) {
  struct Case {
    float scale;
    int depth;
  } cases[] = {{1.0f, 32}, {0.5f, 16}};
  for (const Case &c : cases) {
    ASSERT_TRUE(LoadGamePictures(tree, c.scale, c.depth, "classic"));
    SDL_Surface **const late[LATE_PICTURES] = {&TakeoverBgPicture, &ConsoleFgPicture,        &ConsoleBg1Picture,
                                               &ConsoleBg2Picture, &TakeoverElementsPicture, &ShipOnPicture,
                                               &ShipOffPicture};
    const int widths[LATE_PICTURES] = {640, 400, 640, 640, 724, 540, 540};
    for (SDL_Surface **picture : late) EXPECT_EQ(*picture, nullptr) << "decoded before its screen drew";
    for (SDL_RWops *portrait : PackedPortraits) EXPECT_EQ(portrait, nullptr) << "read before it was shown";
    for (int which = 0; which < LATE_PICTURES; which++) {
      LoadLatePicture(which);
      SDL_Surface *picture = *late[which];
      ASSERT_NE(picture, nullptr) << which;
      EXPECT_EQ(picture->w, (int)(widths[which] * c.scale)) << which;
      LoadLatePicture(which);
      EXPECT_EQ(*late[which], picture) << "decoded once";
    }
    EXPECT_EQ(ConsoleBg2Picture->format->BitsPerPixel, c.depth) << "in the screen's format";
    EXPECT_NE(ConsoleFgPicture->format->Amask, 0u) << "the buttons keep their alpha";
    // The takeover pieces are cut from the sheet as it is scaled.
    EXPECT_LE(LeaderTile.x + LeaderTile.w, TakeoverElementsPicture->w);
    EXPECT_LE(FrameTiles[TO_FRAME_PIECES - 1].x + FrameTiles[TO_FRAME_PIECES - 1].w, TakeoverElementsPicture->w);
    for (int type = 0; type < PORTRAIT_COUNT; type++) {
      SDL_RWops *portrait = PortraitStream(type);
      ASSERT_NE(portrait, nullptr) << type;
      EXPECT_EQ(PortraitStream(type), portrait) << "read once";
    }
  }
}

// The first deck colour drawn is cut alone, the second brings every other
// one, and the tiles come out as cut from the whole sheet on both depths.
TEST_F(PicturesTest, DeckColoursAreCutWhenFirstDrawnAsFromTheWholeSheet) {
  for (int depth : {16, 32}) {
    ASSERT_TRUE(LoadGamePictures(tree, 1.0f, depth, "classic")) << depth;
    MapBlocksReady(2);
    for (int color = 0; color < LEVEL_COLORS; color++)
      EXPECT_EQ(MapBlockSources[color][0] != nullptr, color == 2) << "the first colour alone: " << color;
    MapBlocksReady(5);
    CutBlock(CORVANE_SOURCE_DIR "/graphics/classic_theme/map_blocks.png", 0, 0, nullptr, CUT_SHEET_ONLY);
    for (int color = 0; color < LEVEL_COLORS; color++)
      for (int tile : {0, (int)TILE_FLOOR, TILE_CODE_COUNT - 1}) {
        SDL_Surface *whole = CutBlock(nullptr, color, tile, &SourceBlockRect, 0);
        SDL_Surface *late = MapBlockPictures[color][tile];
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(late, nullptr) << "the second colour brings the rest: " << color;
        ASSERT_EQ(late->format->BitsPerPixel, depth);
        int differ = 0;
        for (int y = 0; y < whole->h; y++)
          for (int x = 0; x < whole->w; x++) differ += GetPixel(whole, x, y) != GetPixel(late, x, y);
        EXPECT_EQ(differ, 0) << "depth " << depth << " colour " << color << " tile " << tile;
        SDL_FreeSurface(whole);
      }
    ReleaseCutSheet();
    ReleasePictures();
  }
}

// The deck overview zooms every colour's tiles; a colour first cut while it
// is zoomed is drawn zoomed too, and the zoom back to 1 draws it loaded size.
TEST_F(PicturesTest, AColourCutUnderTheOverviewZoomIsDrawnZoomed) {
  ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 16, "classic"));
  ZoomMapBlocks(0.25f);
  MapBlocksReady(3);
  ASSERT_NE(MapBlockPictures[3][TILE_FLOOR], nullptr);
  EXPECT_EQ(MapBlockPictures[3][TILE_FLOOR]->w, 16);
  EXPECT_EQ(MapBlockSources[3][TILE_FLOOR]->w, 64);
  ZoomMapBlocks(1.0f);
  EXPECT_EQ(MapBlockPictures[3][TILE_FLOOR]->w, 64);
}

// A file of those screens that is missing still ends the start, as when
// everything was decoded at once.
TEST_F(PicturesTest, ALateFileThatIsMissingEndsTheStart) {
  LinkGameFolder(tree, "graphics", {"console_bg1.jpg"});
  EXPECT_EXIT(LoadGamePictures(tree, 1.0f, 32, "classic"), ::testing::ExitedWithCode(255),
              "ERROR: file console_bg1.jpg not found");
}

// Half scale halves every picture and rectangle once; a theme change then
// reloads and halves only the theme's pictures.
TEST_F(PicturesTest, HalfScaleAndThemeChangeScaleOnce) {
  ASSERT_TRUE(LoadGamePictures(tree, 0.5f, 16, "classic"));
  EXPECT_EQ(Screen->w, 320);
  EXPECT_EQ(BlockRect.w, 32);
  EXPECT_EQ(UserRect.y, 32);
  EXPECT_EQ(ConsoleMenuItemRects[1].y, 122);
  MapBlocksReady(2);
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
  ASSERT_EQ(ChangeTheme(ember, nullptr, 0), 1);
  EXPECT_STREQ(GameConfig.Theme_Name, "ember");
  EXPECT_EQ(BlockRect.w, 32);
  EXPECT_EQ(UserRect.y, 32);
  EXPECT_EQ(ConsoleMenuItemRects[1].y, 122);
  EXPECT_EQ(MapBlockPictures[2][10]->w, 32);
  ASSERT_NE(ShipOnPicture, nullptr) << "a theme change decodes all its sheets to check them";
  EXPECT_EQ(ShipOnPicture->w, 270);
  EXPECT_EQ(FirstDigitRect.x, 4) << "read again from the theme and halved again";
  EXPECT_EQ(BannerPicture, banner);
  EXPECT_EQ(ComposeBlock, compose);
  EXPECT_EQ(DecalPictures[0], decal);
  EXPECT_EQ(CrosshairCursor, cursor);
  char why[THEME_REASON_SIZE] = "";
  EXPECT_EQ(ChangeTheme(ThemeList.theme_count, why, sizeof why), 0);
  EXPECT_STREQ(why, "no such theme");
  EXPECT_STREQ(GameConfig.Theme_Name, "ember");
}

TEST_F(PicturesTest, WithoutAshesTheRemainsAreSwitchedOff) {
  LinkGameFolder(tree, "graphics", {"Ashes.png"});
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
  LoadLatePicture(LATE_CONSOLE_BG2);
  ASSERT_NE(ConsoleBg2Picture, nullptr);
  ASSERT_NE(PortraitStream(23), nullptr);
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
  // Nothing of the last load is decoded late either.
  LoadLatePicture(LATE_CONSOLE_BG2);
  EXPECT_EQ(ConsoleBg2Picture, nullptr);
  EXPECT_EQ(PortraitStream(23), nullptr);
  MapBlocksReady(6);
  EXPECT_EQ(MapBlockSources[6][50], nullptr);

  TempTree without_ashes;
  LinkGameFolder(without_ashes, "graphics", {"Ashes.png"});
  testing::internal::CaptureStderr();
  ASSERT_TRUE(LoadGamePictures(without_ashes, 1.0f, 32, "classic"));
  testing::internal::GetCapturedStderr();
  if (VideoMakesPointers()) {
    EXPECT_NE(ArrowCursor, nullptr) << "a first load again";
  }
  EXPECT_NE(QuilFont, nullptr);
  EXPECT_EQ(DecalPictures[0], nullptr);
  EXPECT_EQ(DecalPictures[1], nullptr);
  SDL_SetCursor(CrosshairCursor);
  CloseTestScreen();
  EXPECT_EQ(CrosshairCursor, nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// A digit sheet smaller than its grid of 20 digits ends the start with the
// framed report naming the file and both sizes, before anything is cut.
TEST_F(PicturesTest, SheetSmallerThanItsGridEndsTheStartNamingFileAndSizes) {
  LinkGameFolder(tree, "graphics", {"classic_theme"});
  LinkGameFolder(tree, "graphics/classic_theme", {"digits.png"});
  tree.Link("graphics/classic_theme/digits.png", CORVANE_FIXTURES "/render/sheet_rgba.png");
  EXPECT_EXIT(LoadGamePictures(tree, 1.0f, 32, "classic"), ::testing::ExitedWithCode(255),
              "Corvane has encountered a problem:\nIn function 'int InitPictures.*\n"
              "A file of the graphics theme cannot be used:\n"
              "[^\n]*classic_theme/digits.png is 16 x 10, too small for its grid of 1 x 20 blocks of 16 x 18 "
              "\\(needs 358 x 18\\)\n");
}

// A theme that cannot load, chosen while another is in use: refused with a
// short reason and one line in the log, and the game keeps every picture and
// number of the theme in use.
TEST_F(PicturesTest, ThemeThatCannotLoadLeavesTheThemeInUse) {
  LinkGameFolder(tree, "graphics");
  ASSERT_TRUE(LoadGamePictures(tree, 0.5f, 16, "classic"));
  std::string config = ReadTextFile(CORVANE_SOURCE_DIR "/graphics/classic_theme/config.theme");
  std::string thirteen = config;
  thirteen.replace(thirteen.find("phases=6"), 8, "phases=13");
  struct Case {
    const char *file;
    long bytes;               // what is left of the classic file; 0: none
    const char *replacement;  // or this picture in its place
    std::string text;         // or this text
    const char *why;
  } cases[] = {
      {"droids.png", 1000, nullptr, "", "droids.png unreadable"},
      {"ship_off.png", 0, nullptr, "", "ship_off.png missing"},
      {"map_blocks.png", 0, CORVANE_FIXTURES "/render/sheet_rgb.png", "", "map_blocks.png too small"},
      {"to_elem.png", 0, CORVANE_FIXTURES "/render/sheet_rgba.png", "", "to_elem.png too small"},
      {"config.theme", 400, nullptr, "", "config.theme incomplete"},
      {"config.theme", 0, nullptr, thirteen, "config.theme out of range"},
  };
  MapBlocksReady(0);
  SDL_Surface *tile = MapBlockSources[0][0], *droid = EnemyPictures[0], *bullet = Bulletmap[0].pictures[0],
              *ship = ShipOffPicture;
  Uint32 floor = GetPixel(MapBlockPictures[0][TILE_FLOOR], 10, 10);
  int blast_phases = Blastmap[1].phases;
  SDL_Rect digit = SecondDigitRect;
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    const Case &c = cases[i];
    std::string name = "bad" + std::to_string(i);
    MakeBrokenTheme(tree, name, c.file, c.bytes);
    std::string path = "graphics/" + name + "_theme/" + c.file;
    if (c.replacement != nullptr) tree.Link(path, c.replacement);
    if (!c.text.empty()) tree.Write(path, c.text);
    UseThemes({"classic", name.c_str()}, 0);

    char why[THEME_REASON_SIZE] = "";
    testing::internal::CaptureStderr();
    EXPECT_EQ(ChangeTheme(1, why, sizeof why), 0) << c.why;
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(why, c.why);
    size_t warning = log.find("WARNING: theme " + name + " cannot load: ");
    ASSERT_NE(warning, std::string::npos) << log;
    EXPECT_NE(log.find(c.file, warning), std::string::npos) << log;
    EXPECT_EQ(log.find('\n', warning), log.size() - 1) << "one line: " << log;
    EXPECT_STREQ(GameConfig.Theme_Name, "classic");
    EXPECT_EQ(ThemeList.current_theme, 0);
    EXPECT_EQ(MapBlockSources[0][0], tile);
    EXPECT_EQ(EnemyPictures[0], droid);
    EXPECT_EQ(Bulletmap[0].pictures[0], bullet);
    EXPECT_EQ(ShipOffPicture, ship);
    EXPECT_EQ(GetPixel(MapBlockPictures[0][TILE_FLOOR], 10, 10), floor);
    EXPECT_EQ(Blastmap[1].phases, blast_phases);
    EXPECT_EQ(SecondDigitRect.x, digit.x) << "the digit positions stay halved once";
  }
}

// A stored theme that cannot load gives way to the default theme at start-up,
// and the settings then keep the default.
TEST_F(PicturesTest, StoredThemeThatCannotLoadGivesWayToTheDefault) {
  LinkGameFolder(tree, "graphics");
  MakeBrokenTheme(tree, "bad", "droids.png", 1000);
  ASSERT_TRUE(tree.Enter("run"));
  snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "bad");
  testing::internal::CaptureStderr();
  ScanThemes();
  ASSERT_GE(ThemeIndex("bad"), 0);
  bool loaded = LoadGamePictures(tree, 0.5f, 16, "bad");
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(loaded) << log;
  EXPECT_NE(log.find("WARNING: theme bad cannot load: ../graphics/bad_theme/droids.png cannot be decoded"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("WARNING: the game starts with theme classic instead\n"), std::string::npos) << log;
  EXPECT_STREQ(GameConfig.Theme_Name, "classic");
  EXPECT_EQ(ThemeList.current_theme, ThemeIndex("classic"));
  ASSERT_NE(EnemyPictures[0], nullptr);
  EXPECT_EQ(EnemyPictures[0]->w, 32);

  snprintf(ConfigDir, sizeof ConfigDir, "%s", tree.Path("").c_str());
  ASSERT_EQ(SaveSettings(), 0);
  ConfigDir[0] = '\0';
  EXPECT_NE(ReadTextFile(tree.Path("config")).find("Theme_Name = classic\n"), std::string::npos);
}

}  // namespace
