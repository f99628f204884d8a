// SPDX-License-Identifier: GPL-2.0-or-later
// Pixel effects as drawn (grid, filter, flash, white noise) and the numbered screenshots.
#include "render/effects.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <set>
#include <string>
#include <vector>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/text.h"
#include "render/video.h"
#include "support/pixel_surfaces.h"
#include "support/scratch_home.h"
#include "support/temp_tree.h"
#include "support/test_support.h"

namespace {

// Draws each effect on small surfaces put in the global Screen and reads the pixels back to
// compare them with worked-out values. The fixture takes Screen over for a test and gives the
// earlier one back afterwards, so a test replaces the surface through NewScreen and leaves the
// last one to TearDown. White noise is watched frame by frame through the text pass hook, on a
// virtual clock that makes the frame count exact. The screenshot tests run inside a temporary
// folder, and a derived fixture adds a settings folder and a font to check the notice drawn over
// the view.
struct EffectsTest : ::testing::Test {
  SDL_Surface *old_screen = nullptr;
  void SetUp() override {
    old_screen = Screen;
    Screen = nullptr;
  }
  void TearDown() override {
    // The hook is global and RecordFrame reads Screen, so it is taken out before the surface is
    // freed.
    SetTextPassHook(nullptr);
    if (Screen != nullptr) SDL_FreeSurface(Screen);
    Screen = old_screen;
    UseVirtualClock(0, 0, 0);
  }
  // Frees the surface of an earlier call, so a pointer to the old Screen must not be kept across
  // this one. The white ground makes blackened pixels stand out.
  void NewScreen(int bpp, int w, int h) {
    if (Screen != nullptr) SDL_FreeSurface(Screen);
    Screen = MakeSurface(bpp, w, h);
    Fill(Screen, 255, 255, 255);
  }
  std::set<std::pair<int, int>> BlackPixels() {
    std::set<std::pair<int, int>> black;
    for (int y = 0; y < Screen->h; y++)
      for (int x = 0; x < Screen->w; x++)
        if (ColourAt(Screen, x, y) == 0) black.insert({x, y});
    return black;
  }
};

// The parity is that of screen coordinates, not of the offset within the rectangle: {3, 2, 1, 2}
// starts at 3 + 2 = 5, which stays white, and blackens (3, 3), whose sum is 6.
TEST_F(EffectsTest, GridBlackensThePixelsWithAnEvenSumOfCoordinates) {
  typedef std::set<std::pair<int, int>> Pixels;
  struct Case {
    SDL_Rect rect;
    Pixels black;
  } cases[] = {
      {{0, 0, 2, 2}, {{0, 0}, {1, 1}}},
      {{1, 0, 3, 1}, {{2, 0}}},
      {{3, 2, 1, 2}, {{3, 3}}},
      {{-2, -2, 5, 5}, {{0, 0}, {1, 1}, {2, 0}, {0, 2}, {2, 2}}},  // cut to the screen
      {{4, 3, 10, 10}, {{5, 3}, {4, 4}, {5, 5}}},
      {{20, 20, 4, 4}, {}},
  };
  for (int bpp : {16, 32}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(bpp) + " bits, x " + std::to_string(c.rect.x));
      NewScreen(bpp, 6, 6);
      MakeGridOnScreen(&c.rect);
      EXPECT_EQ(BlackPixels(), c.black);
    }
  }
  // Without a rectangle the combat window is dimmed.
  NewScreen(32, 700, 500);
  MakeGridOnScreen(nullptr);
  EXPECT_EQ(ColourAt(Screen, UserRect.x, UserRect.y), 0u);
  EXPECT_EQ(ColourAt(Screen, UserRect.x + 1, UserRect.y), 0xFFFFFFu);
  EXPECT_EQ(ColourAt(Screen, UserRect.x, UserRect.y - 1), 0xFFFFFFu);
  EXPECT_EQ(ColourAt(Screen, UserRect.x + UserRect.w - 1, UserRect.y + UserRect.h - 1), 0u);
  // This corner has an even sum like the last pixel inside, so it is white only because the grid
  // ends at the rectangle's edge.
  EXPECT_EQ(ColourAt(Screen, UserRect.x + UserRect.w, UserRect.y + UserRect.h), 0xFFFFFFu);
}

TEST_F(EffectsTest, FilterScalesColoursAndKeepsAlphaAndTransparentPixels) {
  SDL_Surface *s = MakeAlphaSurface(3, 2);
  struct Case {
    Uint8 r, g, b, a;
    float fr, fg, fb;
    Uint8 er, eg, eb;
  } cases[] = {
      {200, 100, 50, 255, 0.5f, 1.0f, 0.0f, 100, 100, 0},
      {200, 100, 51, 128, 0.4f, 0.4f, 0.4f, 80, 40, 20},    // alpha kept, products truncated
      {10, 20, 30, 0, 0.0f, 0.0f, 0.0f, 10, 20, 30},        // wholly transparent: untouched
      {200, 100, 50, 1, 1.0f, 0.0f, 0.0f, 200, 0, 0},       // the transfer red
      {200, 100, 50, 255, 1.5f, 3.0f, -1.0f, 255, 255, 0},  // cut to a byte
      {9, 9, 9, 255, 1.0f, 1.0f, 1.0f, 9, 9, 9},
  };
  for (const Case &c : cases) {
    // Mapped with the surface's own format, so the channel order in memory does not matter to the
    // expected values.
    WritePixel(s, 0, 0, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    EXPECT_EQ(ApplyFilter(s, c.fr, c.fg, c.fb), 0);
    Uint8 r, g, b, a;
    SDL_GetRGBA(GetPixel(s, 0, 0), s->format, &r, &g, &b, &a);
    // The alpha is compared with the one put in, since the filter has factors for the three
    // colours only.
    EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({c.er, c.eg, c.eb, c.a})) << (int)c.r << "," << c.fr;
  }
  SDL_FreeSurface(s);
  // Surfaces without alpha, 16-bit with padded rows among them, are filtered whole.
  for (int bpp : {16, 24, 32}) {
    // With 248 in blue, half is 124 or 0x7C, which the mask 0xF8 turns into the expected 0x78. The
    // mask drops the low bits that 16-bit pixels cannot hold.
    SDL_Surface *opaque = MakeSurface(bpp, 3, 3);
    Fill(opaque, 248, 252, 248);
    EXPECT_EQ(ApplyFilter(opaque, 1.0f, 0.0f, 0.5f), 0);
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < 3; x++) EXPECT_EQ(ColourAt(opaque, x, y) & 0xF8F8F8u, 0xF80078u) << bpp;
    SDL_FreeSurface(opaque);
  }

  testing::internal::CaptureStderr();
  EXPECT_EQ(ApplyFilter(nullptr, 1, 1, 1), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: ApplyFilter called with NULL pointer"),
            std::string::npos);
}

TEST_F(EffectsTest, FlashAlternatesDarkAndBrightByAgeAndEndsAfterATenthOfASecond) {
  struct Case {
    float age;
    int grey;
  } cases[] = {{0.0f, 11},   {0.025f, 11}, {0.026f, 230}, {0.03f, 230}, {0.05f, 230}, {0.06f, 11},
               {0.075f, 11}, {0.09f, 230}, {0.1f, 230},   {0.11f, -1},  {0.2f, -1}};
  for (const Case &c : cases) EXPECT_EQ(FlashGrey(c.age), c.grey) << c.age;
}

// What the hook saw of the noised area after each frame.
std::vector<std::vector<Uint32>> shown_frames;
// The hook takes no arguments, so the area to read is handed to it here and must be set before the
// noise starts.
SDL_Rect noise_rect;

void RecordFrame(void) {
  std::vector<Uint32> pixels;
  for (int y = noise_rect.y; y < noise_rect.y + noise_rect.h; y++)
    for (int x = noise_rect.x; x < noise_rect.x + noise_rect.w; x++) pixels.push_back(GetPixel(Screen, x, y));
  shown_frames.push_back(pixels);
}

TEST_F(EffectsTest, WhiteNoiseNeverShowsAFrameAgainWithinFive) {
  for (int bpp : {16, 32}) {
    SCOPED_TRACE(bpp);
    NewScreen(bpp, 64, 48);
    // Blue equals none of the grey levels, so each pixel of a frame can be told as noise or as
    // background.
    Fill(Screen, 0, 0, 200);
    // This clip lies wholly outside the noise area, which begins at (10, 8). The noise has to show
    // in spite of it and leave it set as it was.
    SDL_Rect clip = {1, 1, 5, 5};
    SDL_SetClipRect(Screen, &clip);
    noise_rect = {10, 8, 30, 20};
    shown_frames.clear();
    SetTextPassHook(RecordFrame);
    UseVirtualClock(1, 1000, 0);
    ShowWhiteNoise(Screen, noise_rect, 2000);
    // One frame every 25 ms until more than 2 s have passed.
    EXPECT_EQ(shown_frames.size(), 81u);
    EXPECT_EQ(ClockTicks(), 1000u + 81u * 25u);
    // The set folds repeated frames into one, so its size is the number of different pictures
    // shown.
    std::set<std::vector<Uint32>> distinct(shown_frames.begin(), shown_frames.end());
    EXPECT_LE(distinct.size(), 8u);
    EXPECT_GE(distinct.size(), 4u);
    // Each frame is held against the next four: frame 0 must differ from frames 1 to 4, while
    // frame 5 may repeat it.
    for (size_t i = 0; i < shown_frames.size(); i++)
      for (size_t j = i + 1; j < i + 5 && j < shown_frames.size(); j++) ASSERT_NE(shown_frames[i], shown_frames[j]);
    // About 39 in 100 pixels turn grey; the rest show what was there.
    Uint32 blue = Rgb(Screen, 0, 0, 200);
    std::set<Uint32> greys;
    // The levels pass through the screen's format, so that at 16 bits they are rounded just as the
    // drawn pixels are.
    for (int level : {42, 85, 127, 170, 212, 255}) greys.insert(Rgb(Screen, level, level, level));
    size_t grey_count = 0, total = 0;
    for (const std::vector<Uint32> &frame : shown_frames) {
      for (Uint32 p : frame) {
        ASSERT_TRUE(p == blue || greys.count(p)) << std::hex << p;
        grey_count += p != blue;
        total++;
      }
    }
    EXPECT_NEAR((double)grey_count / total, 0.39, 0.05);
    // Nothing outside the area changed, and the clip rectangle is back.
    for (int y = 0; y < 48; y++)
      for (int x = 0; x < 64; x++)
        if (x < 10 || x >= 40 || y < 8 || y >= 28) {
          ASSERT_EQ(GetPixel(Screen, x, y), blue) << x << "," << y;
        }
    SDL_Rect after;
    SDL_GetClipRect(Screen, &after);
    EXPECT_EQ(std::vector<int>({after.x, after.y, after.w, after.h}), std::vector<int>({1, 1, 5, 5}));
  }
}

TEST_F(EffectsTest, WhiteNoiseOfNoDurationShowsOneFrameAndAnAreaOffTheScreenNothing) {
  NewScreen(32, 20, 20);
  shown_frames.clear();
  // The hook reads the whole screen here, so it stays inside the surface even when the noise area
  // does not.
  noise_rect = {0, 0, 20, 20};
  SetTextPassHook(RecordFrame);
  UseVirtualClock(1, 0, 0);
  ShowWhiteNoise(Screen, {15, 15, 10, 10}, 0);  // partly off the screen
  EXPECT_EQ(shown_frames.size(), 1u);
  ShowWhiteNoise(Screen, {100, 100, 10, 10}, 50);
  ShowWhiteNoise(Screen, {0, 0, 0, 10}, 50);
  ShowWhiteNoise(nullptr, {0, 0, 10, 10}, 50);
  // The three calls without a visible area add three frames between them to the one before.
  EXPECT_EQ(shown_frames.size(), 4u);
  // Only columns and rows 15 to 19 of the first area are on the screen, so the 15 by 15 block
  // before them stays white.
  for (int y = 0; y < 15; y++)
    for (int x = 0; x < 15; x++) ASSERT_EQ(ColourAt(Screen, x, y), 0xFFFFFFu);
}

TEST_F(EffectsTest, ScreenshotsAreNumberedFromZeroInTheWorkingFolder) {
  TempTree tree;
  ASSERT_TRUE(tree.Enter("run"));
  // The counter is global and keeps its value between tests, so the numbering has to be set back
  // first.
  ScreenshotCount = 0;
  for (int bpp : {16, 32}) {
    NewScreen(bpp, 8, 4);
    Fill(Screen, 0, 0, 255);
    // One red dot off the centre shows a flipped picture or swapped channels: turned upside down,
    // it would land in row 2 instead of row 1.
    SDL_Rect dot = {3, 1, 1, 1};
    SDL_FillRect(Screen, &dot, Rgb(Screen, 255, 0, 0));
    SaveScreenshot();
  }
  for (int n : {0, 1}) {
    SDL_Surface *shot = SDL_LoadBMP(tree.Path("run/Screenshot_" + std::to_string(n) + ".bmp").c_str());
    ASSERT_NE(shot, nullptr) << n;
    EXPECT_EQ(shot->w, 8);
    // 16 bits keep the top bits of each channel.
    EXPECT_EQ(ColourAt(shot, 3, 1) & 0xF8F8F8u, 0xF80000u);
    EXPECT_EQ(ColourAt(shot, 2, 1) & 0xF8F8F8u, 0x0000F8u);
    SDL_FreeSurface(shot);
  }
  EXPECT_FALSE(FileExists(tree.Path("run/Screenshot_2.bmp")));
  // Without a screen nothing is written, and the failure is reported.
  SDL_FreeSurface(Screen);
  // Cleared after the free, or TearDown would free the same surface again.
  Screen = nullptr;
  testing::internal::CaptureStderr();
  SaveScreenshot();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not write the screenshot Screenshot_2.bmp"),
            std::string::npos);
  // A failed shot does not use up its number.
  EXPECT_EQ(ScreenshotCount, 2);
  EXPECT_FALSE(FileExists(tree.Path("run/Screenshot_2.bmp")));
}

// A later run does not write over the screenshots of an earlier one, nor
// through a link that holds a number.
TEST_F(EffectsTest, ScreenshotsTakeTheNumbersNoFileHasYet) {
  TempTree tree;
  ASSERT_TRUE(tree.Enter("run"));
  tree.Write("run/Screenshot_0.bmp", "an earlier run's");
  // The link points to a file that does not exist. A test that follows links would find number 2
  // free, and writing there would create "elsewhere".
  tree.Link("run/Screenshot_2.bmp", tree.Path("elsewhere"));
  ScreenshotCount = 0;
  for (Uint8 blue : {100, 200}) {
    NewScreen(32, 8, 4);
    Fill(Screen, 0, 0, blue);
    SaveScreenshot();
  }
  EXPECT_EQ(ReadTextFile(tree.Path("run/Screenshot_0.bmp")), "an earlier run's");
  EXPECT_FALSE(FileExists(tree.Path("elsewhere")));
  int n = 0;
  for (const char *name : {"run/Screenshot_1.bmp", "run/Screenshot_3.bmp"}) {
    SDL_Surface *shot = SDL_LoadBMP(tree.Path(name).c_str());
    ASSERT_NE(shot, nullptr) << name;
    // The counter pairs the names with the blues in the order of saving: 0 is taken, so the first
    // shot gets 1; 2 is held by the link, so the second gets 3.
    EXPECT_EQ(ColourAt(shot, 0, 0), n++ == 0 ? 100u : 200u) << name;
    SDL_FreeSurface(shot);
  }
  // The count stands one past the last number used, 3 + 1.
  EXPECT_EQ(ScreenshotCount, 4);
}

// Where the working folder takes no file the screenshot goes into the settings
// folder; the name, or the failure, shows over the view for 2 s.
struct ScreenshotNoticeTest : EffectsTest {
  TempTree tree;
  ScratchHome home;
  SDL_Rect old_user_rect;
  BitmapFont *old_font = nullptr;
  // The base SetUp runs first to put the real Screen aside; TearDown undoes its own changes before
  // calling the base.
  void SetUp() override {
    EffectsTest::SetUp();
    std::string settings = home.Path(".corvaneClassic");
    mkdir(settings.c_str(), 0755);
    snprintf(ConfigDir, sizeof ConfigDir, "%s", settings.c_str());
    old_user_rect = UserRect;
    old_font = FpsDisplayFont;
    // Glyphs of many widths, so that another text draws another picture.
    std::vector<int> widths;
    // The widths run 2, 3, 4, 5, 6 and over again for the 94 codes from "!" on.
    for (int i = 0; i < 94; i++) widths.push_back(2 + i % 5);
    FpsDisplayFont = FontFromPicture(MakeFontPicture(widths, 8), 1.0f);
    UseVirtualClock(1, 10000, 0);
  }
  void TearDown() override {
    // The test's own font is freed while the global still points to it; only then does the earlier
    // font come back.
    FreeBitmapFont(FpsDisplayFont);
    FpsDisplayFont = old_font;
    UserRect = old_user_rect;
    ConfigDir[0] = '\0';
    EffectsTest::TearDown();
  }
  // The screen after drawing the notice over a blue view in the window
  // {10, 5, 280, 30}, as pixel values.
  std::vector<Uint32> Shown() {
    NewScreen(32, 300, 40);
    Fill(Screen, 0, 0, 200);
    UserRect = {10, 5, 280, 30};
    DrawScreenshotNotice();
    return Pixels();
  }
  // The same view with text printed in the notice's place on its black box.
  std::vector<Uint32> Expected(const char *text) {
    NewScreen(32, 300, 40);
    Fill(Screen, 0, 0, 200);
    // The box sits 2 pixels inside the window's corner (10, 5) and leaves 2 pixels around the
    // text: hence the text at (14, 9), the width plus 4, and 8 + 4 = 12 rows.
    SDL_Rect box = {12, 7, (Uint16)(MeasureText(FpsDisplayFont, text) + 4), 12};
    SDL_FillRect(Screen, &box, 0);
    DrawText(Screen, FpsDisplayFont, 14, 9, text);
    return Pixels();
  }
  std::vector<Uint32> Pixels() {
    std::vector<Uint32> pixels;
    for (int y = 0; y < Screen->h; y++)
      for (int x = 0; x < Screen->w; x++) pixels.push_back(ColourAt(Screen, x, y));
    return pixels;
  }
};

TEST_F(ScreenshotNoticeTest, ShotGoesToTheSettingsFolderAndItsNameShowsForTwoSeconds) {
  ASSERT_TRUE(tree.Enter("run"));
  // The process stays in the folder after it is removed, and no file can be created there whatever
  // the permissions.
  ASSERT_EQ(rmdir(tree.Path("run").c_str()), 0) << "a working folder that takes no file, even for root";
  ScreenshotCount = 0;
  NewScreen(32, 8, 4);
  Fill(Screen, 0, 200, 0);
  SaveScreenshot();
  SDL_Surface *shot = SDL_LoadBMP(home.Path(".corvaneClassic/Screenshot_0.bmp").c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(ColourAt(shot, 0, 0), 0x00C800u);
  SDL_FreeSurface(shot);

  std::vector<Uint32> plain = Expected("");
  std::vector<Uint32> named = Expected("Saved ~/.corvaneClassic/Screenshot_0.bmp");
  // Makes sure the text leaves a mark at all; otherwise the comparisons below would hold for an
  // empty box too.
  ASSERT_NE(plain, named);
  EXPECT_EQ(Shown(), named);
  // The notice still shows 1 ms before its time is up and is gone once the full time has passed.
  AdvanceVirtualClock(SCREENSHOT_NOTICE_MS - 1);
  EXPECT_EQ(Shown(), named);
  AdvanceVirtualClock(1);
  Fill(Screen, 0, 0, 200);
  std::vector<Uint32> after = Shown();
  NewScreen(32, 300, 40);
  Fill(Screen, 0, 0, 200);
  EXPECT_EQ(after, Pixels()) << "gone after 2 s";

  // With the settings folder gone as well, nothing is written and the view says so.
  snprintf(ConfigDir, sizeof ConfigDir, "%s", tree.Path("gone").c_str());
  NewScreen(32, 8, 4);
  testing::internal::CaptureStderr();
  SaveScreenshot();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(
      err.find("Could not write the screenshot Screenshot_1.bmp in the working folder or in " + tree.Path("gone")),
      std::string::npos)
      << err;
  EXPECT_EQ(Shown(), Expected("Screenshot not saved"));
  // The missing settings folder is not created on the way.
  EXPECT_FALSE(FileExists(tree.Path("gone")));
}

}  // namespace
