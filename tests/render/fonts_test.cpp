#include "render/fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debug_log.h"
#include "core/settings.h"
#include "render/video.h"
#include "support/pixel_surfaces.h"
#include "support/temp_tree.h"
#include "support/test_screen.h"

namespace {

const std::string GRAPHICS = std::string(CORVANE_SOURCE_DIR) + "/graphics/";

struct FontTest : ::testing::Test {
  std::vector<BitmapFont *> fonts;
  std::vector<SDL_Surface *> surfaces;
  void TearDown() override {
    for (BitmapFont *f : fonts) FreeBitmapFont(f);
    for (SDL_Surface *s : surfaces) SDL_FreeSurface(s);
    SelectFont(nullptr);
  }
  BitmapFont *Font(const std::vector<int> &widths, int height) {
    BitmapFont *f = FontFromPicture(MakeFontPicture(widths, height), 1.0f);
    if (f != nullptr) fonts.push_back(f);
    return f;
  }
  SDL_Surface *Surface(int bpp, int w, int h) {
    SDL_Surface *s = MakeSurface(bpp, w, h);
    surfaces.push_back(s);
    Fill(s, 0, 0, 255);
    return s;
  }
};

TEST_F(FontTest, GameFontPictureDefinesTheNinetyFourPrintableCodes) {
  struct Case {
    const char *file;
    int height;
    SDL_Rect bang, quote;
  } cases[] = {
      {"quilfont.png", 25, {2, 1, 9, 25}, {13, 1, 10, 25}},
      {"font05.png", 20, {2, 1, 6, 20}, {10, 1, 7, 20}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    BitmapFont *f = LoadBitmapFont((GRAPHICS + c.file).c_str(), 1.0f);
    ASSERT_NE(f, nullptr);
    fonts.push_back(f);
    EXPECT_EQ(SelectedFont(), f);
    EXPECT_EQ(GlyphHeight(f), c.height);
    const SDL_Rect &bang = f->glyphs['!'];
    EXPECT_EQ(std::vector<int>({bang.x, bang.y, bang.w, bang.h}),
              std::vector<int>({c.bang.x, c.bang.y, c.bang.w, c.bang.h}));
    EXPECT_EQ(f->glyphs['"'].x, c.quote.x);
    EXPECT_EQ(f->glyphs['"'].w, c.quote.w);
    // The space has the width of "!" and its own rectangle at the origin.
    EXPECT_EQ(f->glyphs[' '].x, 0);
    EXPECT_EQ(f->glyphs[' '].y, 0);
    EXPECT_EQ(GlyphWidth(f, ' '), c.bang.w);
    for (int code = 0; code < 256; code++) {
      bool printable = code >= 33 && code <= 126;
      if (code != ' ') {
        EXPECT_EQ(GlyphWidth(f, code) > 0, printable) << code;
      }
    }
    EXPECT_EQ(GlyphWidth(f, 256), 0);
    EXPECT_EQ(GlyphWidth(f, -1), 0);
  }
}

TEST_F(FontTest, MeasureTextSumsGlyphWidths) {
  BitmapFont *f = Font({3, 5, 7}, 6);  // "!" 3, '"' 5, "#" 7
  ASSERT_NE(f, nullptr);
  struct Case {
    const char *text;
    int width;
  } cases[] = {
      {"", 0}, {"!", 3}, {"!\"#", 15}, {" ", 3}, {"# #", 17}, {"$\n\t\x7f\xff", 0}, {nullptr, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(MeasureText(f, c.text), c.width) << (c.text ? c.text : "(none)");
  EXPECT_EQ(MeasureText(nullptr, "!!"), 0);
  EXPECT_EQ(GlyphHeight(nullptr), 0);
}

TEST_F(FontTest, MarkerRowsOfAnyShapeStayInsideTheTable) {
  struct Case {
    std::vector<int> widths;
    int glyphs;       // codes from 33 on that get a glyph
    int space_width;  // the width of "!"
  } cases[] = {
      {{}, 0, 0},                          // no glyph runs at all
      {{1}, 1, 1},                         // one run one pixel wide
      {std::vector<int>(223, 1), 223, 1},  // exactly fills codes 33 to 255
      {std::vector<int>(300, 2), 223, 2},  // runs beyond code 255 are cut
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.widths.size());
    testing::internal::CaptureStderr();
    BitmapFont *f = Font(c.widths, 4);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(f, nullptr);
    int glyphs = 0;
    for (int code = 33; code < 256; code++) glyphs += f->glyphs[code].w > 0;
    EXPECT_EQ(glyphs, c.glyphs);
    EXPECT_EQ(GlyphWidth(f, ' '), c.space_width);
    for (int code = 0; code < 32; code++) EXPECT_EQ(GlyphWidth(f, code), 0);
    EXPECT_EQ(log.find("holds no glyphs") != std::string::npos, c.glyphs == 0) << log;
    // Drawing every code touches nothing outside the surface.
    SDL_Surface *s = Surface(32, 8, 8);
    for (int code = 0; code < 256; code++) DrawGlyph(s, f, 4, 4, code);
  }
  // A picture one pixel wide has no room for a run.
  SDL_Surface *narrow = MakeSurface(32, 1, 3);
  BitmapFont *f = FontFromPicture(narrow, 1.0f);
  ASSERT_NE(f, nullptr);
  fonts.push_back(f);
  EXPECT_EQ(GlyphWidth(f, '!'), 0);
}

TEST_F(FontTest, GlyphsDrawTheirImageWithTheTransparentColourLeftOut) {
  for (int bpp : {16, 32}) {
    SCOPED_TRACE(bpp);
    BitmapFont *f = Font({2, 3}, 5);  // rows 1 and 3 white, rows 2 and 4 transparent
    SDL_Surface *s = Surface(bpp, 20, 10);
    EXPECT_EQ(DrawGlyph(s, f, 4, 2, '"'), 3);
    for (int y = 0; y < 10; y++) {
      for (int x = 0; x < 20; x++) {
        bool white = x >= 4 && x < 7 && (y == 2 || y == 4);
        EXPECT_EQ(ColourAt(s, x, y), white ? 0xFFFFFFu : 0x0000FFu) << x << "," << y;
      }
    }
    // The space advances by the width of "!" and draws nothing; codes without glyph draw nothing.
    Fill(s, 0, 0, 255);
    EXPECT_EQ(DrawGlyph(s, f, 0, 0, ' '), 2);
    EXPECT_EQ(DrawGlyph(s, f, 0, 0, 'A'), 0);
    EXPECT_EQ(DrawGlyph(s, f, 0, 0, 200), 0);
    for (int y = 0; y < 10; y++)
      for (int x = 0; x < 20; x++) ASSERT_EQ(ColourAt(s, x, y), 0x0000FFu);
  }
}

TEST_F(FontTest, WithTheDisplayOpenGlyphsAreConvertedAndKeepTheirTransparency) {
  ASSERT_TRUE(UseTestScreen(32, 16, 8));
  SDL_Surface *display = Screen;  // the dummy driver's 8-bit display
  BitmapFont *key_font = Font({2, 3}, 5);
  BitmapFont *alpha_font = LoadBitmapFont((GRAPHICS + "font05.png").c_str(), 1.0f);
  ASSERT_NE(alpha_font, nullptr);
  fonts.push_back(alpha_font);
  for (BitmapFont *f : {key_font, alpha_font}) EXPECT_NE(f->picture->format->Amask, 0u);
  for (int bpp : {16, 32}) {
    SDL_Surface *s = Surface(bpp, 10, 6);
    EXPECT_EQ(DrawGlyph(s, key_font, 1, 1, '"'), 3);
    EXPECT_EQ(ColourAt(s, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(ColourAt(s, 1, 2), 0x0000FFu);
    EXPECT_EQ(ColourAt(s, 0, 1), 0x0000FFu);
  }
  SDL_FillRect(display, nullptr, 0);
  DrawText(display, key_font, 0, 0, "\"");
  EXPECT_NE(GetPixel(display, 0, 0), GetPixel(display, 0, 1));
  EXPECT_EQ(GetPixel(display, 0, 1), 0u);
  for (BitmapFont *f : fonts) FreeBitmapFont(f);
  fonts.clear();
}

TEST_F(FontTest, GlyphsCutByTheClipRectangleAdvanceByWhatIsVisible) {
  BitmapFont *f = Font({4}, 3);
  SDL_Surface *s = Surface(32, 40, 20);
  SDL_Rect clip = {10, 5, 10, 5};
  SDL_SetClipRect(s, &clip);
  struct Case {
    int x, y, advance;
  } cases[] = {
      {12, 6, 4},   // wholly inside
      {18, 6, 2},   // cut at the right edge
      {20, 6, 0},   // wholly right of it
      {8, 6, 2},    // cut at the left edge
      {12, 0, 0},   // above it
      {12, 10, 0},  // below it
      {-40000, 6, 0}, {40000, 6, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(DrawGlyph(s, f, c.x, c.y, '!'), c.advance) << c.x << "," << c.y;
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 40; x++)
      if (x < 10 || x >= 20 || y < 5 || y >= 10) {
        ASSERT_EQ(ColourAt(s, x, y), 0x0000FFu) << x << "," << y;
      }
  // Text advances glyph by glyph by the drawn widths: "!!!!" from x 12 fills 12 to 19 and no more.
  SDL_SetClipRect(s, nullptr);
  Fill(s, 0, 0, 255);
  SDL_SetClipRect(s, &clip);
  SelectFont(f);
  DrawText(s, 12, 6, "!!!!");
  EXPECT_EQ(ColourAt(s, 19, 6), 0xFFFFFFu);
  EXPECT_EQ(ColourAt(s, 11, 6), 0x0000FFu);
}

TEST_F(FontTest, CentredTextStartsAtHalfTheWidthLessHalfTheText) {
  BitmapFont *f = Font({101, 1}, 3);
  SDL_Surface *s = Surface(32, 640, 4);
  DrawCenteredText(s, f, 0, "!");
  EXPECT_EQ(ColourAt(s, 269, 0), 0x0000FFu);
  EXPECT_EQ(ColourAt(s, 270, 0), 0xFFFFFFu);
  EXPECT_EQ(ColourAt(s, 370, 0), 0xFFFFFFu);
  EXPECT_EQ(ColourAt(s, 371, 0), 0x0000FFu);
  // The formatted form with the selected font: 101 + 1 + 1 = 103 wide starts at 320 - 51.
  Fill(s, 0, 0, 255);
  SelectFont(f);
  PrintCenteredText(s, 0, "!%s", "\"\"");
  EXPECT_EQ(ColourAt(s, 268, 0), 0x0000FFu);
  EXPECT_EQ(ColourAt(s, 269, 0), 0xFFFFFFu);
}

TEST_F(FontTest, PrintedTextIsCutAtAThousandCharacters) {
  BitmapFont *f = Font({1}, 3);
  SDL_Surface *s = Surface(32, 1200, 2);
  std::string long_text(1500, '!');
  PrintText(s, f, 0, 0, "%s", long_text.c_str());
  EXPECT_EQ(ColourAt(s, 999, 0), 0xFFFFFFu);
  EXPECT_EQ(ColourAt(s, 1000, 0), 0x0000FFu);
  Fill(s, 0, 0, 255);
  SelectFont(f);
  PrintText(s, 190, 0, "%s%d", long_text.c_str(), 7);
  EXPECT_EQ(ColourAt(s, 1189, 0), 0xFFFFFFu);
  EXPECT_EQ(ColourAt(s, 1190, 0), 0x0000FFu);
}

TEST_F(FontTest, PixelsReadAndWriteAtEveryDepthAndNeverOutsideTheSurface) {
  struct Case {
    int bpp;
    Uint32 value;
  } cases[] = {{8, 0xA5}, {16, 0xBEEF}, {24, 0x123456}, {32, 0x00ABCDEF}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bpp);
    SDL_Surface *s = MakeSurface(c.bpp, 3, 2);
    surfaces.push_back(s);
    SDL_FillRect(s, nullptr, 0);
    WritePixel(s, 2, 1, c.value);
    EXPECT_EQ(GetPixel(s, 2, 1), c.value);
    EXPECT_EQ(GetPixel(s, 1, 1), 0u);
    if (c.bpp == 24) {
      const Uint8 *p = (const Uint8 *)s->pixels + s->pitch + 6;
      EXPECT_EQ(std::vector<int>({p[0], p[1], p[2]}), std::vector<int>({0x56, 0x34, 0x12}));
    }
    for (int xy : {-1, 3, 100000}) {
      WritePixel(s, xy, 0, 0xFFFFFFFF);
      WritePixel(s, 0, xy, 0xFFFFFFFF);
      EXPECT_EQ(GetPixel(s, xy, 0), 0u);
      EXPECT_EQ(GetPixel(s, 0, xy), 0u);
    }
    EXPECT_EQ(GetPixel(s, 0, 0), 0u);
  }
  EXPECT_EQ(GetPixel(nullptr, 0, 0), 0u);
  WritePixel(nullptr, 0, 0, 1);

  int old_level = debug_level;
  debug_level = 2;
  testing::internal::CaptureStderr();
  GetPixel(surfaces[0], -1, 0);
  GetPixel(surfaces[0], 3, 0);
  std::string log = testing::internal::GetCapturedStderr();
  debug_level = old_level;
  EXPECT_NE(log.find("x too small in GetPixel!"), std::string::npos);
  EXPECT_NE(log.find("x too big in GetPixel!"), std::string::npos);
}

TEST_F(FontTest, LoadingRefusesMissingNamesAndUnreadablePictures) {
  TempTree tree;
  tree.Write("garbage.png", "not a picture");
  EXPECT_EQ(LoadBitmapFont(nullptr, 1.0f), nullptr);
  EXPECT_EQ(LoadBitmapFont(tree.Path("missing.png").c_str(), 1.0f), nullptr);
  EXPECT_EQ(LoadBitmapFont(tree.Path("garbage.png").c_str(), 1.0f), nullptr);
  EXPECT_EQ(FontFromPicture(nullptr, 1.0f), nullptr);
  // A BMP whose bit count reads as one byte per pixel without a palette.
  SDL_Surface *grey = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 3, 8, 0, 0, 0, 0);
  ASSERT_EQ(SDL_SaveBMP(grey, tree.Path("odd.bmp").c_str()), 0);
  SDL_FreeSurface(grey);
  std::string bmp = ReadTextFile(tree.Path("odd.bmp"));
  ASSERT_GT(bmp.size(), 30u);
  bmp[28] = 0x08;
  bmp[29] = 0x40;
  tree.Write("odd.bmp", bmp);
  for (float scale : {1.0f, 2.0f}) EXPECT_EQ(LoadBitmapFont(tree.Path("odd.bmp").c_str(), scale), nullptr);
  BitmapFont *f = Font({2}, 3);
  EXPECT_EQ(SelectedFont(), f);
  fonts.clear();
  FreeBitmapFont(f);
  EXPECT_EQ(SelectedFont(), nullptr);
  // Nothing selected: the operations without a font draw and measure nothing.
  SDL_Surface *s = Surface(32, 4, 4);
  EXPECT_EQ(DrawGlyph(s, 0, 0, '!'), 0);
  DrawText(s, 0, 0, "!!");
  PrintCenteredText(s, 0, "%d", 1);
  EXPECT_EQ(ColourAt(s, 0, 0), 0x0000FFu);
}

struct GameFontsTest : ::testing::Test {
  TempTree tree;
  void SetUp() override {
    SetDefaultSettings();
    ASSERT_TRUE(tree.Enter("run"));
  }
  void TearDown() override {
    SetDefaultSettings();
    SelectFont(nullptr);
  }
};

TEST_F(GameFontsTest, MainFontFollowsTheScaleAndTheStatusFontStaysAtFourFifths) {
  tree.Link("graphics/quilfont.png", GRAPHICS + "quilfont.png");
  tree.Link("graphics/font05.png", GRAPHICS + "font05.png");
  GameConfig.Vid_ScaleFactor = 0.5f;
  EXPECT_EQ(LoadGameFonts(), 0);
  ASSERT_NE(QuilFont, nullptr);
  ASSERT_NE(FpsDisplayFont, nullptr);
  EXPECT_EQ(MenuFont, QuilFont);
  EXPECT_EQ(HighscoreFont, QuilFont);
  EXPECT_EQ(SelectedFont(), FpsDisplayFont);
  EXPECT_EQ(GlyphHeight(QuilFont), 13);        // 25 * 0.5, rounded by the zoom
  EXPECT_EQ(GlyphHeight(FpsDisplayFont), 16);  // 20 * 0.8
  EXPECT_GT(GlyphWidth(QuilFont, '~'), 0);
  FreeBitmapFont(QuilFont);
  FreeBitmapFont(FpsDisplayFont);
  QuilFont = MenuFont = HighscoreFont = FpsDisplayFont = nullptr;
}

TEST_F(GameFontsTest, UnreadableFontPictureEndsTheProgramWithItsName) {
  tree.Link("graphics/quilfont.png", GRAPHICS + "quilfont.png");
  tree.Write("graphics/font05.png", "no picture");
  EXPECT_EXIT(LoadGameFonts(), ::testing::ExitedWithCode(255), "ERROR: font file named font05.png was not found.");
}

}  // namespace
