// SPDX-License-Identifier: GPL-2.0-or-later
// The combat view and the banner as drawn: tiles, droids in sight, filters, texts, frame rate.
#include "render/combat_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "core/shared_flags.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/picture_set.h"
#include "render/video.h"
#include "support/display_recorder.h"
#include "support/fixed_scene.h"
#include "support/pixel_surfaces.h"
#include "support/render_support.h"
#include "support/temp_tree.h"
#include "play/bullets_blasts.h"
#include "world/ship.h"

namespace {

// Pictures of one colour in the screen's format.
SDL_Surface *Solid(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface *s = SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE);
  SDL_Surface *cut = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, s->format->BitsPerPixel, s->format->Rmask,
                                          s->format->Gmask, s->format->Bmask, 0);
  SDL_FreeSurface(s);
  Fill(cut, r, g, b);
  return cut;
}

// A white droid body with alpha, as the loader makes them.
SDL_Surface *WhiteBody(int size) {
  SDL_Surface *body = MakeAlphaBlock(size, size);
  SDL_FillRect(body, nullptr, SDL_MapRGBA(body->format, 255, 255, 255, 255));
  SDL_SetAlpha(body, 0, SDL_ALPHA_OPAQUE);
  return body;
}

// A 3 x 2 deck of tiles 0, 10, 11 / 18, 23, 32, drawn with one colour per code.
struct CombatViewTest : ::testing::Test {
  Level level;
  uint8_t rows[2][3] = {{0, 10, 11}, {18, 23, 32}};
  DruidSpec specs[2];

  void SetUpScreen(int w, int h) {
    ASSERT_TRUE(UseTestScreen(w, h, 32));
    SetDefaultSettings();
    ResetLayoutRects();
    ResetCombatView();
    memset(&level, 0, sizeof level);
    level.xlen = 3;
    level.ylen = 2;
    level.number = 4;
    level.map[0] = rows[0];
    level.map[1] = rows[1];
    CurLevel = &level;
    for (int code = 0; code < TILE_CODE_COUNT; code++)
      MapBlockPictures[0][code] = Solid(64, 64, (Uint8)(code * 5), 100, 200);
    memset(specs, 0, sizeof specs);
    snprintf(specs[0].name, sizeof specs[0].name, "123");
    specs[0].max_energy = 100;
    Druidmap = specs;
    DroidTypeCount = 1;
    GameConfig.Draw_Framerate = GameConfig.Draw_Energy = 0;
    DroidCount = 0;
    ResetEnemyTable();
    DeleteAllBullets();
    ClearAllBlasts();
    Me = Influencer();
    Me.energy = 0;  // no Influencer unless a test wants one
  }
  void TearDown() override {
    for (int code = 0; code < TILE_CODE_COUNT; code++) FreePicture(&MapBlockPictures[0][code]);
    ForgetComposedDroids();
    Druidmap = nullptr;
    DroidTypeCount = 0;
    CurLevel = nullptr;
  }
  Uint32 TileColour(int code) { return (Uint32)(code * 5) << 16 | 100 << 8 | 200; }
};

// With the Influencer at x 0.4, columns trunc(-5.6) = -5 up to trunc(7.4) = 7
// exclusive are drawn, rows trunc(y - 5) up to trunc(y + 5) exclusive; places
// outside the deck show the void tile. A window of 1600 x 1000 shows the edges.
TEST_F(CombatViewTest, DrawsTheTileRangeAroundTheInfluencer) {
  SetUpScreen(1600, 1000);
  UserRect = {0, 0, 1600, 1000};
  Me.pos = {0.4f, 3.0f};
  Assemble_Combat_Picture(0);
  // Tile (c, r) starts at 800 + nearest((c - 0.9) * 64), 500 + nearest((r - 3.5) * 64).
  auto centre_x = [](int c) { return 800 + (int)nearbyint((c - 0.9) * 64) + 32; };
  auto centre_y = [](int r) { return 500 + (int)nearbyint((r - 3.5) * 64) + 32; };
  struct Case {
    int column, row;
    int code;  // -1: not drawn
  } cases[] = {{-6, 3, -1},       {-5, 3, TILE_VOID}, {6, 3, TILE_VOID}, {7, 3, -1}, {0, -3, -1}, {0, -2, TILE_VOID},
               {0, 7, TILE_VOID}, {0, 8, -1},         {0, 0, 0},         {2, 0, 11}, {1, 1, 23}};
  for (const Case &c : cases) {
    Uint32 expected = c.code < 0 ? 0 : TileColour(c.code);
    EXPECT_EQ(ColourAt(Screen, centre_x(c.column), centre_y(c.row)), expected) << c.column << "," << c.row;
  }
}

// Tiles sit at nearest((column - x - 0.5) * 64) from the centre, ties to even.
TEST_F(CombatViewTest, TilePlacesRoundToTheNearestPixel) {
  SetUpScreen(640, 480);
  UserRect = {0, 0, 640, 480};
  struct Case {
    float x;
    int first_pixel_of_column_1;  // 320 + nearest((0.5 - x) * 64)
  } cases[] = {{0.0f, 352}, {0.2f, 339}, {0.2578125f, 336}, {0.2734375f, 334}};
  // Columns 0 and 1 (tiles 0 and 10) show the floor colour, everything else is black.
  for (int code = 1; code < TILE_CODE_COUNT; code++) SDL_FillRect(MapBlockPictures[0][code], nullptr, 0);
  SDL_BlitSurface(MapBlockPictures[0][0], nullptr, MapBlockPictures[0][10], nullptr);
  for (const Case &c : cases) {
    SDL_FillRect(Screen, nullptr, 0);
    Me.pos = {c.x, 0.0f};
    Assemble_Combat_Picture(0);
    // Column 1 ends where column 2 (black) begins.
    EXPECT_EQ(ColourAt(Screen, c.first_pixel_of_column_1 + 63, 260), TileColour(0)) << c.x;
    EXPECT_EQ(ColourAt(Screen, c.first_pixel_of_column_1 + 64, 260), 0u) << c.x;
  }
}

// Without AllMapVisible the window is cleared and a tile is drawn only when the
// Influencer sees the point one tile nearer: the wall shows, the floor behind
// it does not.
TEST_F(CombatViewTest, HiddenTilesStayBlackWithoutAllMapVisible) {
  SetUpScreen(640, 480);
  uint8_t row[5] = {0, 0, 10, 0, 0};
  level.xlen = 5;
  level.ylen = 1;
  level.map[0] = row;
  GameConfig.AllMapVisible = 0;
  Me.pos = {0.0f, 0.0f};
  Fill(Screen, 255, 0, 0);
  Assemble_Combat_Picture(0);
  // Column c spans 288 + 64c to 351 + 64c, row 0 spans 240 to 303.
  EXPECT_EQ(ColourAt(Screen, 300 + 64 * 1, 270), TileColour(0));
  EXPECT_EQ(ColourAt(Screen, 300 + 64 * 2, 270), TileColour(10));
  EXPECT_EQ(ColourAt(Screen, 300 + 64 * 3, 270), 0u) << "behind the wall";
  EXPECT_EQ(ColourAt(Screen, 300 + 64 * 4, 270), 0u) << "behind the wall";
  EXPECT_EQ(ColourAt(Screen, 5, 5), 0xff0000u) << "the banner area is not touched";
  level.map[0] = rows[0];
}

TEST_F(CombatViewTest, FlashFillsTheWindowByAge) {
  SetUpScreen(640, 480);
  struct Case {
    float age;
    Uint32 colour;
  } cases[] = {{0.0f, 0x0b0b0b}, {0.03f, 0xe6e6e6}, {0.06f, 0x0b0b0b}, {0.09f, 0xe6e6e6}, {0.2f, 0x123456}};
  for (const Case &c : cases) {
    Fill(Screen, 0x12, 0x34, 0x56);
    AllBullets[0].type = FLASH;
    AllBullets[0].age = c.age;
    PutBullet(0);
    EXPECT_EQ(ColourAt(Screen, UserRect.x + 5, UserRect.y + 5), c.colour) << c.age;
    EXPECT_EQ(ColourAt(Screen, 5, 5), 0x123456u) << "outside the window";
  }
}

// The Influencer pulses between full and 0.4 brightness at low energy and is
// drawn in red only in transfer mode.
TEST_F(CombatViewTest, InfluencerFiltersByEnergyAndStatus) {
  SetUpScreen(640, 480);
  ComposeBlock = MakeAlphaBlock(64, 64);
  for (SDL_Surface *&body : InfluencerPictures) body = WhiteBody(64);
  struct Case {
    float energy;
    float timer;
    int status;
    Uint32 colour;
  } cases[] = {{100, 0.5f, STATUS_MOBILE, 0xffffff}, {26, 0.5f, STATUS_MOBILE, 0xffffff},
               {25, 0.5f, STATUS_MOBILE, 0x666666},  {20, 0.0f, STATUS_MOBILE, 0xffffff},
               {20, 0.25f, STATUS_MOBILE, 0xb2b2b2}, {100, 0.0f, STATUS_TRANSFER, 0xff0000},
               {20, 0.5f, STATUS_TRANSFER, 0x660000}};
  for (const Case &c : cases) {
    Fill(Screen, 0, 0, 0);
    Me.energy = c.energy;
    Me.timer = c.timer;
    Me.status = c.status;
    PutInfluence(-1, -1);
    Uint32 got = ColourAt(Screen, 320, 272);
    for (int shift : {0, 8, 16})
      EXPECT_NEAR((int)(got >> shift & 0xff), (int)(c.colour >> shift & 0xff), 2)
          << c.energy << " " << c.timer << " " << c.status;
  }
  for (SDL_Surface *&body : InfluencerPictures) FreePicture(&body);
  FreePicture(&ComposeBlock);
}

TEST_F(CombatViewTest, OnlyDroidsOfTheDeckInSightAreDrawn) {
  SetUpScreen(640, 480);
  ComposeBlock = MakeAlphaBlock(64, 64);
  for (SDL_Surface *&body : EnemyPictures) body = WhiteBody(64);
  Me.pos = {1.0f, 0.0f};
  DroidCount = 3;
  const struct {
    int deck, status;
    bool drawn;
  } droids[3] = {{4, STATUS_MOBILE, true}, {5, STATUS_MOBILE, false}, {4, STATUS_TERMINATED, false}};
  for (int i = 0; i < 3; i++) {
    Fill(Screen, 0, 0, 0);
    AllEnemys[i].type = 0;
    AllEnemys[i].deck = droids[i].deck;
    AllEnemys[i].status = droids[i].status;
    AllEnemys[i].pos = {1.0f, 0.0f};
    PutEnemy(i, -1, -1);
    EXPECT_EQ(ColourAt(Screen, 320, 272), droids[i].drawn ? 0xffffffu : 0u) << i;
  }
  for (SDL_Surface *&body : EnemyPictures) FreePicture(&body);
  FreePicture(&ComposeBlock);
}

TEST_F(CombatViewTest, DroidOfAnUnknownTypeEndsTheProgram) {
  SetUpScreen(640, 480);
  DroidCount = 1;
  AllEnemys[0] = Enemy();
  AllEnemys[0].type = 1;  // the table has one type
  AllEnemys[0].deck = 4;
  AllEnemys[0].status = STATUS_MOBILE;
  NoHiddenDroids = 1;
  EXPECT_EXIT(PutEnemy(0, -1, -1), ::testing::ExitedWithCode(255), "ERROR: nonexistant droid-type encountered: 1");
  NoHiddenDroids = 0;
}

struct BannerTest : CombatViewTest {
  TempTree tree;
  void SetUp() override {
    tree.Link("graphics", CORVANE_SOURCE_DIR "/graphics");
    ASSERT_TRUE(tree.Enter("run"));
    SetUpScreen(640, 480);
    LoadGameFonts();
    BannerPicture = Solid(640, 64, 200, 0, 0);
    BannerDirty = 0;
  }
  void TearDown() override {
    FreePicture(&BannerPicture);
    CombatViewTest::TearDown();
  }
  // Whether the banner area shows anything but the plain picture.
  bool TextShown() {
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 640; x++)
        if (ColourAt(Screen, x, y) != 0xc80000) return true;
    return false;
  }
  bool PictureShown() { return ColourAt(Screen, 2, 2) == 0xc80000; }
};

TEST_F(BannerTest, DrawsOnlyWhenSomethingChanged) {
  ShowBanner("Mobile", "42", 0);  // differs from "NOUGHT"
  EXPECT_TRUE(TextShown());
  EXPECT_STREQ(LastLeftInfo, "Mobile    ");
  EXPECT_STREQ(LastRightInfo, "42    ");

  Fill(Screen, 0, 0, 0);
  ShowBanner("Mobile", "42", 0);
  EXPECT_FALSE(PictureShown());

  // After a screen clear or a pause the picture comes back with its texts.
  Fill(Screen, 0, 0, 0);
  BannerDirty = 1;
  ShowBanner("Mobile", "42", 0);
  EXPECT_TRUE(PictureShown());
  EXPECT_TRUE(TextShown());
  EXPECT_EQ(BannerDirty, 0);

  Fill(Screen, 0, 0, 0);
  ShowBanner("Mobile", "42", BANNER_FORCE);
  EXPECT_TRUE(PictureShown());
  EXPECT_TRUE(TextShown());

  Fill(Screen, 0, 0, 0);
  ShowBanner("Mobile", "43", 0);
  EXPECT_TRUE(TextShown());
}

TEST_F(BannerTest, DefaultTextsAreTheStatusAndTheShownScore) {
  Me.status = STATUS_TRANSFER;
  ShownScore = 987;
  ShowBanner(nullptr, nullptr, 0);
  EXPECT_STREQ(LastLeftInfo, "Transfer  ");
  EXPECT_STREQ(LastRightInfo, "987   ");
  ShowBanner("0123456789", "123456", 0);  // the longest texts that fit
  EXPECT_STREQ(LastLeftInfo, "0123456789");
  EXPECT_STREQ(LastRightInfo, "123456");
}

TEST_F(BannerTest, TooLongTextsEndTheProgram) {
  // The messages go to standard output; the death test reads standard error.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        ShowBanner("Terminated!", "1", 0);
      },
      ::testing::ExitedWithCode(255), "Warning: String Terminated! too long for Left Infoline!!");
  EXPECT_EXIT(
      {
        dup2(2, 1);
        ShowBanner("Mobile", "1234567", 0);
      },
      ::testing::ExitedWithCode(255), "Warning: String 1234567 too long for Right Infoline!!");
}

// Scores carry over from mission to mission: one too long for the six places
// shows its leading digits in thousands or millions, cut, never rounded up,
// and the banner looks just as with that text given.
TEST_F(BannerTest, ScoreBeyondSixPlacesShowsItsLeadingDigits) {
  struct Case {
    int score;
    const char *shown;
  } cases[] = {{999999, "999999"},  {1000000, "1000k"},    {1234567, "1234k"},  {99999999, "99999k"},
               {100000000, "100M"}, {1000000000, "1000M"}, {INT_MAX, "2147M"},  {-99999, "-99999"},
               {-100000, "-100k"},  {-9999999, "-9999k"},  {-10000000, "-10M"}, {INT_MIN, "-2147M"}};
  SDL_Surface *expected = SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE);
  ASSERT_NE(expected, nullptr);
  for (const Case &c : cases) {
    ShowBanner("Mobile", c.shown, BANNER_FORCE | BANNER_NO_FLUSH);
    SDL_BlitSurface(Screen, nullptr, expected, nullptr);
    Fill(Screen, 0, 0, 0);
    ShownScore = c.score;
    ShowBanner("Mobile", nullptr, BANNER_FORCE | BANNER_NO_FLUSH);
    char padded[BANNER_RIGHT_CHARS + 1];
    snprintf(padded, sizeof padded, "%-6s", c.shown);
    EXPECT_STREQ(LastRightInfo, padded) << c.score;
    int differing = 0;
    for (int y = 0; y < BannerRect.h; y++)
      for (int x = 0; x < BannerRect.w; x++) differing += ColourAt(Screen, x, y) != ColourAt(expected, x, y);
    EXPECT_EQ(differing, 0) << c.score;
  }
  SDL_FreeSurface(expected);
}

// The fixed scene's status strip with the game's own fonts, which keep their
// size at every scale: the texts are looked for pixel by pixel in the strip,
// each as DrawText draws it alone.
struct StripCase {
  float scale;
  int depth;
};

struct StatusStrip : ::testing::TestWithParam<StripCase> {
  TempTree tree;
  void SetUp() override {
    ASSERT_TRUE(LoadGamePictures(tree, GetParam().scale, GetParam().depth, "classic"));
    SetUpFixedScene();
    GameConfig.FullUserRect = 0;  // the strip is cleared black under its texts
  }
  void TearDown() override {
    UseVirtualClock(0, 0, 0);
    TearDownFixedScene();
  }

  struct Found {
    int x, y, w, h;  // x -1: not found
  };
  // Where the text stands whole inside the strip, as DrawText draws it on black.
  Found FindInStrip(const char *text) {
    BitmapFont *font = FpsDisplayFont;
    Found found = {-1, -1, MeasureText(font, text), GlyphHeight(font)};
    const SDL_PixelFormat *f = Screen->format;
    SDL_Surface *alone =
        SDL_CreateRGBSurface(SDL_SWSURFACE, found.w, found.h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
    SDL_FillRect(alone, nullptr, 0);
    DrawText(alone, font, 0, 0, text);
    const SDL_Rect &strip = StatusTextRect;
    for (int y = strip.y; y + found.h <= strip.y + strip.h && found.x < 0; y++)
      for (int x = strip.x; x + found.w <= strip.x + strip.w && found.x < 0; x++) {
        bool same = true;
        for (int ty = 0; ty < found.h && same; ty++)
          for (int tx = 0; tx < found.w && same; tx++)
            same = GetPixel(Screen, x + tx, y + ty) == GetPixel(alone, tx, ty);
        if (same) {
          found.x = x;
          found.y = y;
        }
      }
    SDL_FreeSurface(alone);
    return found;
  }
};

TEST_P(StatusStrip, TextsStandWholeAndApartWithDeathAtTheRightEdge) {
  Assemble_Combat_Picture(0);
  char energy[32];
  snprintf(energy, sizeof energy, "Energy : %d", (int)Me.energy);
  const char *texts[4] = {"FPS: 10 ", "GPS: X=6 Y=4 Lev=3", energy, "Death: 17"};
  Found found[4];
  for (int i = 0; i < 4; i++) {
    found[i] = FindInStrip(texts[i]);
    ASSERT_GE(found[i].x, 0) << texts[i] << " is not shown whole";
  }
  const SDL_Rect &strip = StatusTextRect;
  EXPECT_EQ(strip.y + strip.h, UserRectFull.y + UserRectFull.h);
  EXPECT_EQ(found[3].x + found[3].w, strip.x + strip.w) << "Death ends at the strip's right edge";
  EXPECT_EQ(found[0].x, strip.x);
  for (int i = 0; i < 4; i++)
    for (int j = i + 1; j < 4; j++) {
      bool apart = found[i].x + found[i].w <= found[j].x || found[j].x + found[j].w <= found[i].x ||
                   found[i].y + found[i].h <= found[j].y || found[j].y + found[j].h <= found[i].y;
      EXPECT_TRUE(apart) << texts[i] << " and " << texts[j];
    }
  // Nothing else is drawn in the strip.
  for (int y = strip.y; y < strip.y + strip.h; y++)
    for (int x = strip.x; x < strip.x + strip.w; x++) {
      if (GetPixel(Screen, x, y) == 0) continue;
      bool inside = false;
      for (const Found &t : found) inside |= x >= t.x && x < t.x + t.w && y >= t.y && y < t.y + t.h;
      ASSERT_TRUE(inside) << x << "," << y;
    }
  // The full-size strip has room for all on one line.
  if (GetParam().scale == 1.0f) {
    for (const Found &t : found) EXPECT_EQ(t.y, found[0].y);
  }
}

// The rate shown counts the frames of the last second, whatever the single
// frames measured in whole milliseconds say.
TEST_P(StatusStrip, FrameRateCountsTheFramesOfTheLastSecond) {
  struct Case {
    std::vector<uint32_t> frame_ms;  // repeated to fill a second
    const char *shown;
  } cases[] = {
      {{20}, "FPS: 50 "}, {{10}, "FPS: 100 "}, {{15, 25}, "FPS: 50 "}, {{0, 1}, "FPS: 2000 "}, {{1}, "FPS: 1000 "}};
  for (const Case &c : cases) {
    ResetFrameClock();
    UseVirtualClock(1, 5000, 0);
    for (uint32_t elapsed = 0, i = 0; elapsed < 1000; i++) {
      uint32_t ms = c.frame_ms[i % c.frame_ms.size()];
      StartFrameTiming();
      AdvanceVirtualClock(ms);
      FinishFrameTiming();
      elapsed += ms;
    }
    Assemble_Combat_Picture(0);
    EXPECT_GE(FindInStrip(c.shown).x, 0) << c.shown;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, StatusStrip, ::testing::Values(StripCase{1.0f, 32}, StripCase{0.5f, 16}),
                         [](const ::testing::TestParamInfo<StripCase> &info) {
                           return std::string(info.param.scale == 1.0f ? "full_32bit" : "half_16bit");
                         });

// Each droid picture is composed and encoded the first time a droid of its
// type and phase is drawn, not when the pictures are loaded, and only once;
// one composed again (after the cache is dropped) looks the same.
struct ComposedDroids : ::testing::Test {
  TempTree tree;
  void TearDown() override {
    TearDownFixedScene();
    ForgetComposedDroids();
  }
  void DrawEveryTypeAndPhase(int type) {
    for (int phase = 0; phase < DROID_PHASES; phase++) {
      Me.type = type;
      Me.energy = Druidmap[type].max_energy;
      Me.phase = (float)phase;
      for (int i = 0; i < 2; i++) {
        AllEnemys[i].type = type;
        AllEnemys[i].phase = (float)((phase + i) % DROID_PHASES);
      }
      DrawFixedScene();
    }
  }
};

TEST_F(ComposedDroids, EachIsComposedWhenFirstDrawnAndOnlyOnce) {
  long before = ComposedDroidsMade();
  ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
  ASSERT_GT(DroidTypeCount, 0);
  EXPECT_EQ(ComposedDroidsMade(), before) << "the loading composes none";

  SetUpFixedScene();
  for (int type = 0; type < DroidTypeCount; type++) DrawEveryTypeAndPhase(type);
  long drawn = ComposedDroidsMade();
  int every = 2 * (DroidTypeCount < 64 ? DroidTypeCount : 64) * DROID_PHASES;
  EXPECT_EQ(drawn - before, every);
  for (int type = 0; type < DroidTypeCount; type++) DrawEveryTypeAndPhase(type);
  EXPECT_EQ(ComposedDroidsMade(), drawn) << "each is composed once";
  long loaded = drawn;

  // The scene's own droids, from the loaded cache and then composed afresh.
  TearDownFixedScene();
  SetUpFixedScene();
  DrawFixedScene();
  SDL_Surface *from_loading = SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE);
  ASSERT_NE(from_loading, nullptr);
  ForgetComposedDroids();
  DrawFixedScene();
  EXPECT_GT(ComposedDroidsMade(), loaded);
  int differing = 0;
  for (int y = 0; y < Screen->h; y++)
    for (int x = 0; x < Screen->w; x++)
      if (ColourAt(Screen, x, y) != ColourAt(from_loading, x, y)) differing++;
  EXPECT_EQ(differing, 0);
  SDL_FreeSurface(from_loading);
}

// A still view draws the deck from the kept picture; these fixtures watch
// what reaches the display when something in the view changes under it.
struct DeckPicture : CombatViewTest {
  TempTree tree;
  void SetUp() override {
    tree.Link("graphics", CORVANE_SOURCE_DIR "/graphics");
    ASSERT_TRUE(tree.Enter("run"));
    SetUpScreen(640, 480);
    LoadGameFonts();
    GameConfig.Draw_DeathCount = 1;
    DeathCount = 0;
    Me.pos = {1.0f, 0.5f};
  }
  void TearDown() override {
    for (int code = 0; code < TILE_CODE_COUNT; code++) FreePicture(&MapBlockPictures[1][code]);
    CombatViewTest::TearDown();
  }
  // The centre of tile (column, row) on the screen.
  int CentreX(int column) { return 320 + (int)nearbyint((column - Me.pos.x - 0.5) * 64) + 32; }
  int CentreY(int row) { return 272 + (int)nearbyint((row - Me.pos.y - 0.5) * 64) + 32; }
  // Draws a frame and returns the colour at (x, y) in the window as it was pushed to the display.
  Uint32 Shown(int x, int y) {
    Uint32 colour = 0xdeadbe;
    DisplayRecorder recorder;
    recorder.on_push = [&](const DisplayPush &push) {
      if (push.kind == DISPLAY_AREA && SameArea(push.area, UserRect)) colour = ColourAt(Screen, x, y);
    };
    Assemble_Combat_Picture(COMBAT_FLUSH);
    return colour;
  }
  // Frames of the still view until the kept picture is drawn from.
  void UntilKept() {
    long before = DeckPictureCopies();
    for (int i = 0; i < 3; i++) Shown(0, 0);
    ASSERT_GT(DeckPictureCopies(), before) << "the still view is drawn from the kept picture";
  }
};

TEST_F(DeckPicture, EveryChangeUnderAStillViewReachesTheDisplay) {
  struct Case {
    const char *change;
    std::function<void(DeckPicture &)> make;
    int column, row;  // the tile to look at
    int dx;           // pixels from its centre
    Uint32 colour;
  } cases[] = {
      {"a door opens", [](DeckPicture &t) { t.rows[1][0] = 19; }, 0, 1, 0, 19u * 5 << 16 | 100 << 8 | 200},
      {"a refresh point turns", [](DeckPicture &t) { t.rows[1][2] = TILE_REFRESH + 1; }, 2, 1, 0,
       (Uint32)(TILE_REFRESH + 1) * 5 << 16 | 100 << 8 | 200},
      {"the alert colour changes",
       [](DeckPicture &t) {
         for (int code = 0; code < TILE_CODE_COUNT; code++) MapBlockPictures[1][code] = Solid(64, 64, 7, 8, 9);
         t.level.color = 1;
       },
       1, 0, 0, 0x070809},
      {"the theme gives new pictures",
       [](DeckPicture &) {
         // Made right after the old one is freed, where an allocator likes to put it.
         SDL_PixelFormat f = *MapBlockPictures[0][18]->format;
         FreePicture(&MapBlockPictures[0][18]);
         MapBlockPictures[0][18] =
             SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, f.BitsPerPixel, f.Rmask, f.Gmask, f.Bmask, 0);
         Fill(MapBlockPictures[0][18], 1, 2, 3);
       },
       0, 1, 0, 0x010203},
      {"a console screen drew over the screen", [](DeckPicture &) { Fill(Screen, 50, 60, 70); }, 0, 1, 0,
       18u * 5 << 16 | 100 << 8 | 200},
      {"the Influencer moves a quarter of a tile", [](DeckPicture &) { Me.pos.x += 0.25f; }, 0, 1, 20,
       23u * 5 << 16 | 100 << 8 | 200},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.change);
    const uint8_t deck[2][3] = {{0, 10, 11}, {18, 23, 32}};
    memcpy(rows, deck, sizeof rows);
    SetUpScreen(640, 480);
    Me.pos = {1.0f, 0.5f};
    GameConfig.Draw_DeathCount = 1;
    UntilKept();
    int x = CentreX(c.column) + c.dx, y = CentreY(c.row);
    c.make(*this);
    EXPECT_EQ(Shown(x, y), c.colour);
    TearDown();
  }
}

// The strip's texts over the tiles belong to the kept picture: a new death
// count shows at once, and the kept frame is the frame drawn afresh, pixel
// for pixel, with and without the black ground and with a droid blended over it.
TEST_F(DeckPicture, KeptFrameIsTheFreshFrameAndFollowsTheStrip) {
  ComposeBlock = MakeAlphaBlock(64, 64);
  for (SDL_Surface *&body : EnemyPictures) {
    body = WhiteBody(64);
    SDL_FillRect(body, nullptr, SDL_MapRGBA(body->format, 255, 255, 255, 128));
  }
  DroidCount = 1;
  AllEnemys[0].type = 0;
  AllEnemys[0].deck = 4;
  AllEnemys[0].status = STATUS_MOBILE;
  AllEnemys[0].pos = {1.0f, 1.0f};
  for (int all_visible = 0; all_visible < 2; all_visible++) {
    GameConfig.AllMapVisible = all_visible;
    ForgetDeckPicture();
    Fill(Screen, 0, 0, 0);
    Assemble_Combat_Picture(COMBAT_FLUSH);
    SDL_Surface *fresh = SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE);
    uint64_t strip = AreaPrint(StatusTextRect);
    UntilKept();
    int differing = 0;
    for (int y = 0; y < Screen->h; y++)
      for (int x = 0; x < Screen->w; x++) differing += ColourAt(Screen, x, y) != ColourAt(fresh, x, y);
    EXPECT_EQ(differing, 0) << "AllMapVisible " << all_visible;
    SDL_FreeSurface(fresh);
    DeathCount = 5000;
    Shown(0, 0);
    EXPECT_NE(AreaPrint(StatusTextRect), strip) << "the new death count is shown";
    DeathCount = 0;
  }
  for (SDL_Surface *&body : EnemyPictures) FreePicture(&body);
  FreePicture(&ComposeBlock);
}

// A droid just beyond the window's left edge is not drawn, but its remark,
// which starts to its right, still shows in the window.
TEST_F(DeckPicture, RemarkOfADroidOutsideTheWindowStillShows) {
  ComposeBlock = MakeAlphaBlock(64, 64);
  for (SDL_Surface *&body : EnemyPictures) body = WhiteBody(64);
  GameConfig.Droid_Talk = 1;
  DroidCount = 1;
  AllEnemys[0].type = 0;
  AllEnemys[0].deck = 4;
  AllEnemys[0].status = STATUS_MOBILE;
  AllEnemys[0].pos = {-4.6f, 0.5f};  // its picture spans x -70 to -7
  SDL_Rect left = {0, 200, 120, 140};
  Assemble_Combat_Picture(0);
  uint64_t silent = AreaPrint(left);
  AllEnemys[0].text = "Halt, intruder!";
  AllEnemys[0].text_time = 0;
  Assemble_Combat_Picture(0);
  EXPECT_NE(AreaPrint(left), silent);
  for (SDL_Surface *&body : EnemyPictures) FreePicture(&body);
  FreePicture(&ComposeBlock);
}

}  // namespace
