// SPDX-License-Identifier: GPL-2.0-or-later
// The menus driven by scripted input and seen in the pictures flipped: options, themes, the quit question.
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/shared_flags.h"
#include "core/shutdown.h"
#include "app/startup.h"
#include "core/types.h"
#include "data/marked_text.h"
#include "world/influencer.h"
#include "render/map_blocks.h"
#include "render/combat_view.h"
#include "render/effects.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/picture_set.h"
#include "render/pictures.h"
#include "render/text.h"
#include "render/themes.h"
#include "render/video.h"
#include "sound/sound.h"
#include "support/display_recorder.h"
#include "support/fixed_scene.h"
#include "support/pixel_surfaces.h"
#include "support/pushed_input.h"
#include "support/scratch_home.h"
#include "support/scripted_player.h"
#include "support/scripted_screen.h"
#include "support/temp_tree.h"
#include "support/test_support.h"
#include "data/highscores.h"
#include "world/ship.h"

using namespace ui_test;

namespace {

struct MenuTest : ScriptedScreenTest {};

TEST(MenuCursor, WrapsAtBothEnds) {
  struct Case {
    int cursor, lines, delta, expected;
  } cases[] = {{1, 7, -1, 7}, {7, 7, +1, 1}, {3, 7, +1, 4}, {3, 7, -1, 2}, {1, 5, -1, 5}, {8, 8, +1, 1}};
  for (const Case &c : cases)
    EXPECT_EQ(MenuCursorStep(c.cursor, c.lines, c.delta), c.expected) << c.cursor << " " << c.delta;
}

TEST(MenuOptions, VolumeStepsStopAtZeroAndOne) {
  struct Case {
    float volume;
    int up;
    float expected;
  } cases[] = {{1.0f, 1, 1.0f},  {0.95f, 1, 1.0f}, {0.0f, 0, 0.0f},
               {0.05f, 0, 0.0f}, {0.5f, 1, 0.55f}, {0.5f, 0, 0.45f}};
  // Steps are exact where it matters: 1.0 stays 1.0 and 0.95 becomes exactly 1.0.
  EXPECT_EQ(VolumeStep(1.0f, 1), 1.0f);
  EXPECT_EQ(VolumeStep(0.95f, 1), 1.0f);
  for (const Case &c : cases) EXPECT_NEAR(VolumeStep(c.volume, c.up), c.expected, 1e-6) << c.volume << " " << c.up;
  // From the default 0.3 the steps end exactly at 1 and at 0, and there they stop.
  float v = 0.3f;
  for (int i = 0; i < 20; i++) v = VolumeStep(v, 1);
  EXPECT_EQ(v, 1.0f);
  v = 0.3f;
  for (int i = 0; i < 6; i++) v = VolumeStep(v, 0);
  EXPECT_EQ(v, 0.0f) << "0.3 lowered six times";
  EXPECT_EQ(VolumeStep(v, 0), 0.0f) << "and once more";
  EXPECT_EQ(VolumeStep(std::nanf(""), 1), 0.0f);
}

TEST(MenuOptions, ToggleTurnsZeroIntoOneAndAnythingElseIntoZero) {
  EXPECT_EQ(ToggledSetting(0), 1);
  EXPECT_EQ(ToggledSetting(1), 0);
  EXPECT_EQ(ToggledSetting(7), 0);
  EXPECT_EQ(ToggledSetting(-1), 0);
}

// The game's own pictures on a 16-bit screen at a scale, the fixed scene behind the menus.
struct MenuPicturesTest : ::testing::Test {
  TempTree tree;
  void Load(float scale) {
    ASSERT_TRUE(LoadGamePictures(tree, scale, 16, "classic"));
    UseThemes({"classic", "ember"}, 0);
    SetUpFixedScene();
    UseVirtualClock(1, 100000, 0);
    StartScriptFeeder();
  }
  void TearDown() override {
    scripted::Stop();
    UseVirtualClock(0, 0, 0);
    ResetFrameClock();
    ResetInputState();
    TearDownFixedScene();
  }
  // The floor tile of the deck colour 0 as the theme draws it.
  static Uint32 FloorPixel(void) {
    MapBlocksReady(0);
    return GetPixel(MapBlockSources[0][TILE_FLOOR], 20, 20);
  }
};

// The menu pictures that reached the display, read as the line the cursor
// stands at: the Influencer's opaque pixels (those that come out the same on
// black and on white) are looked for in front of each line.
struct MenuCursorShown {
  DisplayRecorder display;
  struct Pixel {
    int x, y;
    Uint32 colour;
  };
  std::vector<Pixel> droid;  // the opaque pixels, relative to the picture
  std::vector<int> lines;    // the cursor line of every menu picture flipped

  MenuCursorShown() {
    SDL_SetClipRect(Screen, nullptr);
    SDL_Rect block = {0, 0, BlockRect.w, BlockRect.h};
    std::vector<Uint32> on[2];
    for (int white = 0; white < 2; white++) {
      SDL_FillRect(Screen, &block, white ? SDL_MapRGB(Screen->format, 255, 255, 255) : 0);
      PutInfluence(0, 0);
      for (int y = 0; y < block.h; y++)
        for (int x = 0; x < block.w; x++) on[white].push_back(GetPixel(Screen, x, y));
    }
    for (int i = 0; i < block.w * block.h; i++)
      if (on[0][i] == on[1][i]) droid.push_back({i % block.w, i / block.w, on[0][i]});
    display.on_push = [this](const DisplayPush &push) {
      if (push.kind != DISPLAY_WHOLE) return;
      int line = LineShown();
      if (line != 0) lines.push_back(line);
    };
  }
  int LineShown() const {
    int line_height = GlyphHeight(MenuFont) + 2;
    for (int k = 1; k <= 8; k++) {
      int x = MenuRect.x, y = (int)(MenuRect.y + (k - 1.5) * line_height);
      bool all = !droid.empty();
      for (const Pixel &p : droid)
        if (GetPixel(Screen, x + p.x, y + p.y) != p.colour) {
          all = false;
          break;
        }
      if (all) return k;
    }
    return 0;
  }
};

// Navigation in the main menu: each step is one waiting pass of the menu, and
// every move shows the cursor at its new line.
TEST_F(MenuPicturesTest, MainMenuCursorMovesAndWraps) {
  Load(1.0f);
  struct Case {
    const char *name;
    std::vector<Step> steps;
    std::vector<int> shown;
  } cases[] = {
      {"up from line 1", {Keys({'w'})}, {1, 7}},
      {"down from the last line", {Keys({'w'}), Keys({'s'})}, {1, 7, 1}},
      {"two down", {Keys({'s'}), Keys({'s'})}, {1, 2, 3}},
      {"wheel up", {WheelUp(1)}, {1, 7}},
      {"a pass without input draws nothing new", {WheelDown(1), Step{}}, {1, 2}},
  };
  for (Case &c : cases) {
    c.steps.push_back(Keys({SDLK_ESCAPE}));
    Script(c.steps);
    MenuCursorShown cursor;
    RunMainMenu();
    EXPECT_EQ(cursor.lines, c.shown) << c.name;
    EXPECT_FALSE(ScriptOverran()) << c.name;
  }
}

TEST_F(MenuPicturesTest, ThreeWheelStepsMoveOneLinePerDrawingPass) {
  Load(1.0f);
  Script({WheelDown(3), Step{}, Step{}, Keys({SDLK_ESCAPE})});
  MenuCursorShown cursor;
  RunMainMenu();
  EXPECT_EQ(cursor.lines, (std::vector<int>{1, 2, 3, 4}));
}

// The quit line of the main menu asks the same question; "n" comes back to the menu on that line.
TEST_F(MenuPicturesTest, QuitGameLineAsksTheQuestion) {
  Load(1.0f);
  Script({Keys({'w'}), Keys({SDLK_SPACE}), Step{}, Keys({'n'}), Keys({SDLK_ESCAPE})});
  MenuCursorShown cursor;
  RunMainMenu();
  EXPECT_EQ(cursor.lines, (std::vector<int>{1, 7, 7}));
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(MenuTest, LeavingTheMainMenuResumesTheGame) {
  Me.status = STATUS_MOBILE;
  Script({Keys({SDLK_SPACE})});  // "Back to Game"
  RunMainMenu();
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  EXPECT_EQ(BannerDirty, 1);
  EXPECT_EQ(FrameHoldFlag, 1);
  EXPECT_FALSE(ScriptOverran());
}

// Graphics & Sound, from the main menu: line 2.
std::vector<Step> IntoSoundMenu(std::vector<Step> then) {
  std::vector<Step> steps = {Keys({'s'}), Keys({SDLK_SPACE})};
  steps.insert(steps.end(), then.begin(), then.end());
  steps.push_back(Keys({SDLK_ESCAPE}));  // and out of the main menu
  return steps;
}

TEST_F(MenuTest, VolumesStepAtTheEdges) {
  GameConfig.Current_BG_Music_Volume = 1.0f;
  GameConfig.Current_Sound_FX_Volume = 0.95f;
  Script(IntoSoundMenu({Keys({'d'}), Keys({'s'}), Keys({'d'}), Keys({SDLK_ESCAPE})}));
  RunMainMenu();
  EXPECT_EQ(GameConfig.Current_BG_Music_Volume, 1.0f);
  EXPECT_EQ(GameConfig.Current_Sound_FX_Volume, 1.0f);
  EXPECT_FALSE(ScriptOverran());
}

// The keyboard's arrow keys move the cursor and change the values.
TEST_F(MenuTest, ArrowKeysOfTheKeyboardWorkInTheMenus) {
  GameConfig.Current_BG_Music_Volume = 0.5f;
  GameConfig.Current_Sound_FX_Volume = 0.5f;
  Script(IntoSoundMenu({Keys({SDLK_RIGHT}), Keys({SDLK_DOWN}), Keys({SDLK_LEFT}), Keys({SDLK_ESCAPE})}));
  RunMainMenu();
  EXPECT_FLOAT_EQ(GameConfig.Current_BG_Music_Volume, 0.55f);
  EXPECT_FLOAT_EQ(GameConfig.Current_Sound_FX_Volume, 0.45f);
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(MenuTest, LeftClickLowersTheVolumeAndRightClickRaisesIt) {
  GameConfig.Current_BG_Music_Volume = 0.5f;
  Script(IntoSoundMenu({Click(SDL_BUTTON_LEFT), Click(SDL_BUTTON_LEFT), Click(SDL_BUTTON_RIGHT), Keys({SDLK_ESCAPE})}));
  RunMainMenu();
  EXPECT_FLOAT_EQ(GameConfig.Current_BG_Music_Volume, 0.45f);
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(MenuTest, GammaHasNoLowerBound) {
  GameConfig.Current_Gamma_Correction = 0.05f;
  Script(IntoSoundMenu({Keys({'s'}), Keys({'s'}), Keys({'a'}), Keys({'a'}), Keys({SDLK_ESCAPE})}));
  DisplayRecorder display;
  RunMainMenu();
  EXPECT_NEAR(GameConfig.Current_Gamma_Correction, -0.05f, 1e-6);
  std::vector<DisplayPush> gamma = display.Of(DISPLAY_GAMMA);  // each step reaches the display
  ASSERT_EQ(gamma.size(), 2u);
  EXPECT_NEAR(gamma[0].gamma, 0.0f, 1e-6);
  EXPECT_NEAR(gamma[1].gamma, -0.05f, 1e-6);
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(MenuTest, FullscreenLineTogglesTheSetting) {
  GameConfig.UseFullscreen = 0;
  Script(IntoSoundMenu({Keys({'s'}), Keys({'s'}), Keys({'s'}), Keys({SDLK_SPACE}), Keys({SDLK_ESCAPE})}));
  DisplayRecorder display;
  RunMainMenu();
  EXPECT_EQ(GameConfig.UseFullscreen, 1);
  EXPECT_EQ(display.Of(DISPLAY_FULLSCREEN).size(), 1u);
  EXPECT_FALSE(ScriptOverran());
}

// Fullscreen chosen in the menu is the player's and is saved, even in a run
// whose command line set it: here the file says on, "-w" off, and the menu
// turns it on and off again.
TEST_F(MenuTest, FullscreenChosenInTheMenuIsSavedOverTheCommandLine) {
  ScratchHome home;
  LoadSettings();
  GameConfig.UseFullscreen = 1;
  OverrideForRun(&GameConfig.UseFullscreen, 0);
  Script(IntoSoundMenu(
      {Keys({'s'}), Keys({'s'}), Keys({'s'}), Keys({SDLK_SPACE}), Keys({SDLK_SPACE}), Keys({SDLK_ESCAPE})}));
  RunMainMenu();
  EXPECT_FALSE(ScriptOverran());
  ASSERT_EQ(SavePlayerSettings(), 0);
  std::string config = ReadTextFile(home.Dir() + "/.corvaneClassic/config");
  EXPECT_NE(config.find("\nUseFullscreen = 0\n"), std::string::npos) << config;
}

// The frame rate limit line, one above "Back": select and right step on
// through none, 60 and 120, left steps back, round at both ends; the file
// keeps the limit, and the line shows it.
TEST_F(MenuPicturesTest, FrameRateLimitLineCyclesAndIsSaved) {
  Load(1.0f);
  struct Case {
    std::vector<int> keys;
    const char *saved;
  } cases[] = {{{SDLK_SPACE}, "60"},
               {{SDLK_SPACE, SDLK_SPACE}, "120"},
               {{SDLK_SPACE, SDLK_SPACE, SDLK_SPACE}, "0"},
               {{'d'}, "60"},
               {{SDLK_RIGHT, SDLK_RIGHT}, "120"},
               {{'a'}, "120"},
               {{SDLK_LEFT, SDLK_LEFT}, "60"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.saved);
    ScratchHome home;
    LoadSettings();
    GameConfig.Frame_Rate_Limit = 0;
    // Each step notes the menu on the display before its key acts.
    uint64_t shown = 0;
    std::vector<uint64_t> before;
    auto noting = [&](int key) {
      Step step = Keys({key});
      step.pushes.insert(step.pushes.begin(), [&] { before.push_back(shown); });
      return step;
    };
    std::vector<Step> steps = {Keys({'w'}), Keys({'w'})};
    for (int key : c.keys) steps.push_back(noting(key));
    steps.push_back(noting(SDLK_ESCAPE));
    Script(IntoSoundMenu(steps));
    DisplayRecorder display;
    display.on_push = [&](const DisplayPush &push) {
      if (push.kind == DISPLAY_WHOLE) shown = AreaPrint({0, 0, (Uint16)Screen->w, (Uint16)Screen->h});
    };
    RunMainMenu();
    EXPECT_FALSE(ScriptOverran());
    ASSERT_EQ(SavePlayerSettings(), 0);
    std::string config = ReadTextFile(home.Dir() + "/.corvaneClassic/config");
    EXPECT_NE(config.find(std::string("\nFrame_Rate_Limit = ") + c.saved + "\n"), std::string::npos) << config;
    ASSERT_EQ(before.size(), c.keys.size() + 1);
    for (size_t k = 0; k < c.keys.size(); k++) EXPECT_NE(before[k + 1], before[k]) << "the line shows each step";
  }
}

// A player's tap: the press, and its release in the next pass.
std::vector<Step> Tap(std::function<void(int down)> push) {
  Step press, release;
  press.pushes.push_back([push] { push(1); });
  release.pushes.push_back([push] { push(0); });
  return {press, release};
}

// Left and right on the fullscreen line belong to no setting: whatever the
// keys or buttons, no setting changes and nothing new reaches the display.
TEST_F(MenuTest, LeftAndRightOnTheFullscreenLineChangeNothing) {
  GameConfig.UseFullscreen = 0;
  GameConfig.Current_Gamma_Correction = 1.0f;
  GameConfig.Current_BG_Music_Volume = 0.5f;
  GameConfig.Current_Sound_FX_Volume = 0.5f;
  std::vector<Step> steps = {Keys({'s'}), Keys({'s'}), Keys({'s'})};  // down to "Fullscreen Mode: OFF"
  // The stick right and left (the arrow keys follow it), the keys "d" and "a", the right button.
  std::vector<std::function<void(int down)>> pushes = {
      [](int down) { PushJoyButton(JOY_DIR_RIGHT, down); }, [](int down) { PushJoyButton(JOY_DIR_LEFT, down); },
      [](int down) { PushKey('d', down); }, [](int down) { PushKey('a', down); },
      [](int down) { PushMouseButton(SDL_BUTTON_RIGHT, down); }};
  for (const std::function<void(int down)> &push : pushes) {
    std::vector<Step> tap = Tap(push);
    steps.insert(steps.end(), tap.begin(), tap.end());
  }
  steps.push_back(Keys({'w'}));  // onto the gamma line, where nothing may have waited
  steps.push_back(Step{});
  steps.push_back(Keys({SDLK_ESCAPE}));
  Script(IntoSoundMenu(steps));
  DisplayRecorder display;
  RunMainMenu();
  EXPECT_EQ(GameConfig.UseFullscreen, 0);
  EXPECT_EQ(GameConfig.Current_Gamma_Correction, 1.0f);
  EXPECT_EQ(GameConfig.Current_BG_Music_Volume, 0.5f);
  EXPECT_EQ(GameConfig.Current_Sound_FX_Volume, 0.5f);
  EXPECT_TRUE(display.Of(DISPLAY_GAMMA).empty());
  EXPECT_TRUE(display.Of(DISPLAY_FULLSCREEN).empty());
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(MenuTest, DisplayTogglesTakeANewBackground) {
  GameConfig.Draw_Framerate = 1;
  GameConfig.Draw_DeathCount = 0;
  // Line 3 of the main menu, then "Show Framerate" (2) and "Show DeathCount" (4).
  Script({Keys({'s'}), Keys({'s'}), Keys({SDLK_SPACE}), Keys({'s'}), Keys({SDLK_SPACE}), Keys({'s'}), Keys({'s'}),
          Keys({SDLK_SPACE}), Keys({'s'}), Keys({SDLK_SPACE}), Keys({SDLK_ESCAPE})});
  RunMainMenu();
  EXPECT_EQ(GameConfig.Draw_Framerate, 0);
  EXPECT_EQ(GameConfig.Draw_DeathCount, 1);
  EXPECT_FALSE(ScriptOverran());
}

// Legacy Options, from the main menu: line 4.
std::vector<Step> IntoLegacyMenu(std::vector<Step> then) {
  std::vector<Step> steps = {Keys({'s'}), Keys({'s'}), Keys({'s'}), Keys({SDLK_SPACE})};
  steps.insert(steps.end(), then.begin(), then.end());
  steps.push_back(Keys({SDLK_ESCAPE}));  // and out of the main menu
  return steps;
}

TEST_F(MenuPicturesTest, StrictlyClassicSetsTheClassicRulesAndTheFirstTheme) {
  Load(1.0f);
  UseThemes({"classic", "ember"}, 1);
  ASSERT_EQ(ChangeTheme(1, nullptr, 0), 1);
  Uint32 ember_floor = FloorPixel();
  GameConfig.Droid_Talk = 1;
  GameConfig.ShowDecals = 1;
  GameConfig.TakeoverActivates = 0;
  GameConfig.AllMapVisible = 0;
  GameConfig.FullUserRect = 1;
  UserRect = UserRectFull;
  Script(IntoLegacyMenu({Keys({SDLK_SPACE}), Keys({SDLK_ESCAPE})}));
  RunMainMenu();
  EXPECT_EQ(GameConfig.Droid_Talk, 0);
  EXPECT_EQ(GameConfig.ShowDecals, 0);
  EXPECT_EQ(GameConfig.TakeoverActivates, 1);
  EXPECT_EQ(GameConfig.AllMapVisible, 1);
  EXPECT_EQ(GameConfig.FullUserRect, 0);
  EXPECT_EQ(UserRect.y, UserRectClassic.y);
  EXPECT_EQ(UserRect.w, UserRectClassic.w);
  EXPECT_EQ(ThemeList.current_theme, 0);
  EXPECT_STREQ(GameConfig.Theme_Name, "classic");
  EXPECT_NE(FloorPixel(), ember_floor);  // the first theme's pictures are back
  EXPECT_FALSE(ScriptOverran());
}

// At scale 0.5 the theme's pictures are reloaded and scaled once; the layout,
// already scaled at start-up, stays as it is.
TEST_F(MenuPicturesTest, ThemeChangeReloadsOnceAndKeepsTheScaledLayout) {
  Load(0.5f);
  SDL_Rect menu = MenuRect, block = BlockRect, user = UserRect;
  Uint32 classic_floor = FloorPixel();
  int tile_w = MapBlockSources[0][TILE_FLOOR]->w;
  EXPECT_EQ(ApplyTheme(0), 0);  // the current theme: nothing is reloaded
  EXPECT_EQ(FloorPixel(), classic_floor);
  EXPECT_EQ(ApplyTheme(1), 1);
  EXPECT_STREQ(GameConfig.Theme_Name, "ember");
  EXPECT_NE(FloorPixel(), classic_floor);
  EXPECT_EQ(ApplyTheme(1), 0);
  EXPECT_EQ(ApplyTheme(2), 0);  // an index that names no theme changes nothing
  EXPECT_EQ(ApplyTheme(-1), 0);
  EXPECT_EQ(ThemeList.current_theme, 1);
  EXPECT_EQ(tile_w, 32);
  EXPECT_EQ(MapBlockSources[0][TILE_FLOOR]->w, tile_w);
  EXPECT_EQ(BlockRect.w, block.w);
  EXPECT_EQ(MenuRect.x, menu.x);
  EXPECT_EQ(MenuRect.y, menu.y);
  EXPECT_EQ(UserRect.w, user.w);
}

TEST_F(MenuPicturesTest, ThemeLineWrapsBothWays) {
  Load(1.0f);
  // Down to line 3; "a" goes back from the first theme to the last.
  Script(IntoLegacyMenu({Keys({'s'}), Keys({'s'}), Keys({'a'}), Keys({SDLK_ESCAPE})}));
  RunMainMenu();
  EXPECT_EQ(ThemeList.current_theme, 1);
  EXPECT_STREQ(GameConfig.Theme_Name, "ember");
  // "d" goes on from the last to the first; Space goes back one.
  Script(IntoLegacyMenu({Keys({'s'}), Keys({'s'}), Keys({'d'}), Keys({SDLK_ESCAPE})}));
  RunMainMenu();
  EXPECT_EQ(ThemeList.current_theme, 0);
  Script(IntoLegacyMenu({Keys({'s'}), Keys({'s'}), Keys({SDLK_SPACE}), Keys({SDLK_ESCAPE})}));
  RunMainMenu();
  EXPECT_EQ(ThemeList.current_theme, 1);
  // On another line the left and right keys do nothing.
  Script(IntoLegacyMenu({Keys({'d'}), Keys({SDLK_ESCAPE})}));
  RunMainMenu();
  EXPECT_EQ(ThemeList.current_theme, 1);
  EXPECT_FALSE(ScriptOverran());
}

// A copy of the screen as the player sees it at that pass.
Step Snapshot(SDL_Surface **into) {
  return Step{{[into] { *into = SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE); }}};
}

int DifferingPixels(SDL_Surface *a, SDL_Surface *b) {
  int differing = 0;
  for (int y = 0; y < a->h; y++)
    for (int x = 0; x < a->w; x++) differing += GetPixel(a, x, y) != GetPixel(b, x, y);
  return differing;
}

// A theme that cannot load, chosen in the menu at either scale: the deck of
// the theme in use stays behind the menu, a line under the menu says why
// for one drawing, and the next choice goes on past the refused theme.
struct MenuThemeRefusal : MenuPicturesTest, ::testing::WithParamInterface<float> {};

TEST_P(MenuThemeRefusal, SaysWhyAndKeepsTheThemeInUse) {
  LinkGameFolder(tree, "graphics");
  MakeBrokenTheme(tree, "broken", "droids.png", 1000);
  Load(GetParam());
  UseThemes({"classic", "ember", "broken"}, 0);
  SDL_Surface *before = nullptr, *refused = nullptr, *after = nullptr;
  // To the theme line; "a" goes back from the first theme to "broken", then on to "ember".
  Script(IntoLegacyMenu({Keys({'s'}), Keys({'s'}), Snapshot(&before), Keys({'a'}), Snapshot(&refused), Keys({'w'}),
                         Keys({'s'}), Snapshot(&after), Keys({'a'}), Keys({SDLK_ESCAPE})}));
  testing::internal::CaptureStderr();
  RunMainMenu();
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(before, nullptr);
  ASSERT_NE(refused, nullptr);
  ASSERT_NE(after, nullptr);

  // The refused choice: the same menu over the same deck, with the note added.
  const char *note = "Theme broken cannot load: droids.png unreadable";
  // The menu font where it fits with a margin, else the small one.
  BitmapFont *font = MeasureText(MenuFont, note) <= Screen->w - 8 ? MenuFont : FpsDisplayFont;
  SDL_Surface *expected = SDL_ConvertSurface(before, before->format, SDL_SWSURFACE);
  DrawCenteredText(expected, font, MenuRect.y + 8 * (GlyphHeight(MenuFont) + 2), note);
  EXPECT_GT(DifferingPixels(before, expected), 100);
  EXPECT_EQ(DifferingPixels(refused, expected), 0);
  EXPECT_EQ(DifferingPixels(before, after), 0) << "the note is gone at the next drawing";
  EXPECT_GE(MeasureText(font, note), Screen->w / 2) << "readable";
  EXPECT_LE(MeasureText(font, note), Screen->w);
  for (SDL_Surface *s : {before, refused, after, expected}) SDL_FreeSurface(s);

  EXPECT_NE(log.find("WARNING: theme broken cannot load: ../graphics/broken_theme/droids.png"), std::string::npos)
      << log;
  EXPECT_STREQ(GameConfig.Theme_Name, "ember");
  EXPECT_EQ(ThemeList.current_theme, 1);
  EXPECT_FALSE(ScriptOverran());
}

INSTANTIATE_TEST_SUITE_P(Scales, MenuThemeRefusal, ::testing::Values(1.0f, 0.5f));

// The quit question in the classic window, with the game's menu font and
// with wider ones (font_scale: the size the menu font is drawn at, 0 the
// game's own): all of it is drawn, on one line as wide as the question alone,
// or broken onto two lines where the window is narrower than the question,
// and nothing of it outside the window.
struct QuitQuestionCase {
  float scale, font_scale;
  int lines;
};
struct QuitQuestionInTheWindow : MenuPicturesTest, ::testing::WithParamInterface<QuitQuestionCase> {};

// The first and last columns of a surface that differ from another of its size, or from black; the rows too.
struct Drawn {
  int left = 1 << 30, right = -1;
  std::vector<int> rows;
};
Drawn DrawnPart(SDL_Surface *s, SDL_Surface *behind) {
  Drawn d;
  for (int y = 0; y < s->h; y++)
    for (int x = 0; x < s->w; x++) {
      if (GetPixel(s, x, y) == (behind != nullptr ? GetPixel(behind, x, y) : 0)) continue;
      d.left = std::min(d.left, x);
      d.right = std::max(d.right, x);
      if (d.rows.empty() || d.rows.back() != y) d.rows.push_back(y);
    }
  return d;
}

TEST_P(QuitQuestionInTheWindow, EveryCharacterIsDrawnInsideTheWindow) {
  Load(GetParam().scale);
  GameConfig.Draw_Framerate = 0;  // a rate shown could change between two drawings
  GameConfig.FullUserRect = 0;
  UserRect = UserRectClassic;
  BitmapFont *game_font = MenuFont;
  BitmapFont *wide = nullptr;
  if (GetParam().font_scale > 0) {
    wide = LoadBitmapFont("../graphics/quilfont.png", GetParam().font_scale);
    ASSERT_NE(wide, nullptr);
    MenuFont = wide;
  }
  const char *question = "Do you really want to quit? (y - A /n - B) ";
  SDL_Surface *alone = MakeSurface(16, 4 * Screen->w, GlyphHeight(MenuFont));
  DrawText(alone, MenuFont, 0, 0, question);
  Drawn whole = DrawnPart(alone, nullptr);
  SDL_FreeSurface(alone);

  PrepareMenuScreen(1);
  SDL_Surface *behind = SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE);
  SDL_Surface *shown = nullptr;
  Script({Snapshot(&shown), Keys({'n'})});
  AskQuit();
  ASSERT_NE(shown, nullptr);
  Drawn drawn = DrawnPart(shown, behind);
  ASSERT_FALSE(drawn.rows.empty());
  EXPECT_GE(drawn.left, UserRect.x);
  EXPECT_LT(drawn.right, UserRect.x + UserRect.w);
  EXPECT_GE(drawn.rows.front(), UserRect.y);
  EXPECT_LT(drawn.rows.back(), UserRect.y + UserRect.h);
  // Lines are runs of rows.
  int lines = 1;
  for (size_t i = 1; i < drawn.rows.size(); i++) lines += drawn.rows[i] != drawn.rows[i - 1] + 1;
  EXPECT_EQ(lines, GetParam().lines);
  if (GetParam().lines == 1) {
    EXPECT_EQ(drawn.right - drawn.left, whole.right - whole.left) << "a character cut";
  }
  SDL_FreeSurface(shown);
  SDL_FreeSurface(behind);
  MenuFont = game_font;
  if (wide != nullptr) FreeBitmapFont(wide);
  EXPECT_FALSE(ScriptOverran());
}

INSTANTIATE_TEST_SUITE_P(Fonts, QuitQuestionInTheWindow,
                         ::testing::Values(QuitQuestionCase{1.0f, 0, 1}, QuitQuestionCase{0.5f, 0, 1},
                                           QuitQuestionCase{0.5f, 0.6f, 1}, QuitQuestionCase{0.5f, 1.0f, 2}));

// The credits over their picture: the text ends as far from the right edge
// as the headings start from the left, and all of it above the droids'
// line-up, whose top is the first row of the darkened picture with a few
// bright pixels (the stars above it stand alone).
struct CreditsScreen : MenuPicturesTest, ::testing::WithParamInterface<float> {};

TEST_P(CreditsScreen, TextStandsClearOfTheRightEdgeAndOfTheLineUp) {
  Load(GetParam());
  SDL_SetClipRect(Screen, nullptr);
  ShowPicture(find_file("credits.jpg", "graphics/", PLAIN_DIR, CRITICAL));
  MakeGridOnScreen(&ScreenRect);
  SDL_Surface *behind = SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE);
  int line_up = -1;
  for (int y = 0; y < behind->h && line_up < 0; y++) {
    int bright = 0;
    for (int x = 0; x < behind->w; x++) {
      Uint32 c = ColourAt(behind, x, y);
      bright += std::max({c >> 16, (c >> 8) & 0xFF, c & 0xFF}) > 100;
    }
    if (bright > 2) line_up = y;
  }
  ASSERT_GT(line_up, ScreenRect.h / 2);
  SDL_Surface *shown = nullptr;
  Script({Snapshot(&shown), Keys({SDLK_ESCAPE})});
  ShowCredits();
  ASSERT_NE(shown, nullptr);
  Drawn text = DrawnPart(shown, behind);
  ASSERT_FALSE(text.rows.empty());
  EXPECT_LT(text.rows.back(), line_up) << "the text reaches into the line-up";
  EXPECT_GE(ScreenRect.w - 1 - text.right, text.left - 1) << "the right margin is narrower than the left";
  SDL_FreeSurface(shown);
  SDL_FreeSurface(behind);
  EXPECT_FALSE(ScriptOverran());
}

INSTANTIATE_TEST_SUITE_P(Scales, CreditsScreen, ::testing::Values(1.0f, 0.5f));

TEST_F(MenuTest, LegacyTogglesAndTheCombatWindow) {
  GameConfig.FullUserRect = 1;
  UserRect = UserRectFull;
  GameConfig.Droid_Talk = 0;
  GameConfig.ShowDecals = 1;
  GameConfig.AllMapVisible = 1;
  GameConfig.TakeoverActivates = 1;
  Script(IntoLegacyMenu({Keys({'s'}), Keys({SDLK_SPACE}), Keys({'s'}), Keys({'s'}), Keys({SDLK_SPACE}), Keys({'s'}),
                         Keys({SDLK_SPACE}), Keys({'s'}), Keys({SDLK_SPACE}), Keys({'s'}), Keys({SDLK_SPACE}),
                         Keys({'s'}), Keys({SDLK_SPACE})}));
  RunMainMenu();
  EXPECT_EQ(GameConfig.FullUserRect, 0);
  EXPECT_EQ(UserRect.x, UserRectClassic.x);
  EXPECT_EQ(GameConfig.Droid_Talk, 1);
  EXPECT_EQ(GameConfig.ShowDecals, 0);
  EXPECT_EQ(GameConfig.AllMapVisible, 0);
  EXPECT_EQ(GameConfig.TakeoverActivates, 0);
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(MenuTest, QuitQuestionAnsweredNoReturns) {
  Script({Step{}, Keys({'n'})});
  AskQuit();
  EXPECT_EQ(Me.status, STATUS_MENU);
  EXPECT_FALSE(ScriptOverran());
}

// "y" ends the program normally: status 0, the settings and the high scores on disk.
TEST_F(MenuTest, QuitQuestionAnsweredYesEndsNormallyAndSavesBoth) {
  ScratchHome home;
  LoadSettings();
  LoadHighscoreTable();
  RegisterShutdownSave(SaveSettings);
  RegisterShutdownSave(SaveHighscoreTable);
  GameConfig.Draw_Position = 1;
  Script({Step{}, Keys({'y'})});
  EXPECT_EXIT(AskQuit(), ::testing::ExitedWithCode(0), "Thank you for playing Corvane");
  std::string config = ReadTextFile(home.Dir() + "/.corvaneClassic/config");
  EXPECT_NE(config.find("Draw_Position = 1"), std::string::npos) << config;
  EXPECT_TRUE(FileExists(home.Dir() + "/.corvaneClassic/highscores"));
}

// The darkened game picture behind a menu: every other pixel black, the rest the game's.
TEST_F(MenuPicturesTest, MenuBackgroundIsTheDarkenedGamePicture) {
  Load(1.0f);
  PrepareMenuScreen(1);
  int black = 0, lit_odd = 0;
  for (int y = 70; y < 400; y += 7)
    for (int x = 10; x < 600; x += 13) {
      if ((x + y) % 2 == 0 && GetPixel(Screen, x, y) == 0) black++;
      if ((x + y) % 2 == 1 && GetPixel(Screen, x, y) != 0) lit_odd++;
    }
  EXPECT_GT(black, 0);
  EXPECT_GT(lit_odd, 1000);
  EXPECT_EQ(Me.status, STATUS_MENU);
}

static std::vector<Uint32> StripPixels(SDL_Rect r) {
  std::vector<Uint32> pixels;
  for (int y = r.y; y < r.y + r.h; y++)
    for (int x = r.x; x < r.x + r.w; x++) pixels.push_back(GetPixel(Screen, x, y));
  return pixels;
}

TEST_F(MenuPicturesTest, FramerateToggleShowsAtOnceBehindTheMenu) {
  Load(1.0f);
  GameConfig.Draw_Framerate = 0;
  PrepareMenuScreen(1);
  SDL_Rect fps = {0, (Sint16)(UserRectFull.y + UserRectFull.h - 30), 100, 30};  // where "FPS:" stands
  std::vector<Uint32> before = StripPixels(fps);
  Script({Keys({'s'}), Keys({SDLK_SPACE}), Keys({SDLK_ESCAPE})});
  RunDisplayMenu();
  EXPECT_EQ(GameConfig.Draw_Framerate, 1);
  EXPECT_NE(StripPixels(fps), before);
  EXPECT_FALSE(ScriptOverran());
}

// The settings survive a normal end and the next start: the real start-up, the
// menus, the quit question; then the real start-up again, and the window-close
// event as the second normal end.
TEST(MenuSettings, RoundTripThroughStartUpAndNormalEnd) {
  ScratchHome home;
  TempTree data;
  ASSERT_TRUE(data.EnterGameData());
  static char arg0[] = "corvane", arg1[] = "-q";
  static char *argv[] = {arg0, arg1, nullptr};
  std::string config_path = home.Dir() + "/.corvaneClassic/config";
  std::string first_theme;

  EXPECT_EXIT(
      {
        InitProgram(2, argv);
        UseVirtualClock(1, 100000, 0);
        StartScriptFeeder();
        Script({// Graphics & Sound: music down one step
                Keys({'s'}), Keys({SDLK_SPACE}), Keys({'a'}), Keys({SDLK_ESCAPE}),
                // Legacy Options: the classic window, the next theme
                Keys({'s'}), Keys({'s'}), Keys({SDLK_SPACE}), Keys({'s'}), Keys({SDLK_SPACE}), Keys({'s'}), Keys({'d'}),
                Keys({SDLK_ESCAPE}),
                // On-Screen Displays: the position on
                Keys({'w'}), Keys({SDLK_SPACE}), Keys({SDLK_SPACE}), Keys({SDLK_ESCAPE}),
                // up from line 3 over the top to "Quit Game", "y"
                Keys({'w'}), Keys({'w'}), Keys({'w'}), Keys({SDLK_SPACE}), Step{}, Keys({'y'})});
        RunMainMenu();
      },
      ::testing::ExitedWithCode(0), "Thank you for playing Corvane");
  std::string config = ReadTextFile(config_path);
  EXPECT_NE(config.find("Current_BG_Music_Volume = 0.250000\n"), std::string::npos) << config;
  EXPECT_NE(config.find("FullUserRect = 0\n"), std::string::npos) << config;
  EXPECT_NE(config.find("Draw_Position = 1\n"), std::string::npos) << config;
  EXPECT_NE(config.find("Theme_Name = ember\n"), std::string::npos) << config;
  EXPECT_TRUE(FileExists(home.Dir() + "/.corvaneClassic/highscores"));

  // The next start reads them back; the window-close event ends it normally again.
  EXPECT_EXIT(
      {
        InitProgram(2, argv);
        int restored = GameConfig.Current_BG_Music_Volume == 0.25f && GameConfig.FullUserRect == 0 &&
                       GameConfig.Draw_Position == 1 && strcmp(GameConfig.Theme_Name, "ember") == 0 &&
                       UserRect.w == UserRectClassic.w &&
                       strcmp(ThemeList.theme_names[ThemeList.current_theme], "ember") == 0;
        if (!restored) exit(3);
        GameConfig.Droid_Talk = 1;
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        PollInput();
      },
      ::testing::ExitedWithCode(0), "Thank you for playing Corvane");
  EXPECT_NE(ReadTextFile(config_path).find("Droid_Talk = 1\n"), std::string::npos);
}

}  // namespace
