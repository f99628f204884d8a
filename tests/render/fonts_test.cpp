// SPDX-License-Identifier: GPL-2.0-or-later
// Bitmap fonts: the glyph table, measuring and drawing, clipping, pixel access and refusals.
#include "render/fonts.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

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
      {"", 0}, {"!", 3}, {"!\"#", 15}, {" ", 3}, {"# #", 17}, {"$\n\r\x01\x7f", 0}, {"\t", 3}, {nullptr, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(MeasureText(f, c.text), c.width) << (c.text ? c.text : "(none)");
  EXPECT_EQ(MeasureText(nullptr, "!!"), 0);
  EXPECT_EQ(GlyphHeight(nullptr), 0);
}

// Glyph widths by code: every glyph 2 wide but "?" 7 and "e" 3, so a width
// tells which glyphs a text shows.
std::vector<int> StandInWidths(int glyphs) {
  std::vector<int> widths(glyphs, 2);
  widths['?' - FONT_FIRST_GLYPH] = 7;
  widths['e' - FONT_FIRST_GLYPH] = 3;
  return widths;
}

TEST_F(FontTest, CharactersWithoutGlyphShowOneStandInEachAndTabsShowAsBlanks) {
  BitmapFont *ascii = Font(StandInWidths(94), 3);  // codes 33 to 126, as the game's fonts
  std::vector<int> latin = StandInWidths(223);     // codes 33 to 255
  latin[0xE9 - FONT_FIRST_GLYPH] = 5;              // its own "é"
  BitmapFont *full = Font(latin, 3);
  ASSERT_NE(ascii, nullptr);
  ASSERT_NE(full, nullptr);
  struct Case {
    const char *text;
    int ascii_width, full_width;
  } cases[] = {
      {"e", 3, 3},
      {"\xC3\xA9", 7, 5},  // "é" in UTF-8: one character, one glyph
      {"Br\xC3\xBC"
       "cke",
       18, 13},                     // "Brücke": "ü" as "?", or its own glyph, 2 wide
      {"\xE9", 7, 5},               // "é" as a single byte of an older encoding
      {"\xE2\x82\xAC", 7, 7},       // a three-byte character is beyond every font
      {"\xF0\x9F\x98\x80!", 9, 9},  // four bytes, then "!"
      {"\xC3"
       "e",
       10, 5},         // a sequence cut short: a stray byte, then "e"
      {"\xC3", 7, 2},  // cut short by the end of the text
      {"a\tb", 6, 6},  // the tab as wide as a blank
      {"a\x01\x1b\x7f"
       "b",
       4, 4},  // control bytes show nothing
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MeasureText(ascii, c.text), c.ascii_width);
    EXPECT_EQ(MeasureText(full, c.text), c.full_width);
  }
  // Drawn, "é" is the stand-in's glyph, 7 wide, and the "e" after it stands right behind it.
  SDL_Surface *s = Surface(32, 20, 4);
  DrawText(s, ascii, 0, 0,
           "\xC3\xA9"
           "e");
  for (int x = 0; x < 12; x++) EXPECT_EQ(ColourAt(s, x, 0), x < 10 ? 0xFFFFFFu : 0x0000FFu) << x;
  EXPECT_EQ(ColourAt(s, 7, 1), 0x0000FFu);  // a transparent row: the glyphs, not a box, were drawn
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

TEST_F(FontTest, GlyphsCutByTheClipRectangleStillAdvanceByTheirWholeWidth) {
  BitmapFont *f = Font({4}, 3);
  SDL_Surface *s = Surface(32, 40, 20);
  SDL_Rect clip = {10, 5, 10, 5};
  SDL_SetClipRect(s, &clip);
  struct Case {
    int x, y;
  } cases[] = {
      {12, 6},   // wholly inside
      {18, 6},   // cut at the right edge
      {20, 6},   // wholly right of it
      {8, 6},    // cut at the left edge
      {2, 6},    // wholly left of it
      {12, 0},   // above it
      {12, 10},  // below it
      {-40000, 6}, {40000, 6},
  };
  for (const Case &c : cases) EXPECT_EQ(DrawGlyph(s, f, c.x, c.y, '!'), 4) << c.x << "," << c.y;
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 40; x++)
      if (x < 10 || x >= 20 || y < 5 || y >= 10) {
        ASSERT_EQ(ColourAt(s, x, y), 0x0000FFu) << x << "," << y;
      }
  // A text that starts left of the clip edge keeps its length: "!!!!" from x 4
  // is hidden up to 10 and shows from there to 20, where its fourth glyph ends.
  SDL_SetClipRect(s, nullptr);
  Fill(s, 0, 0, 255);
  SDL_SetClipRect(s, &clip);
  SelectFont(f);
  DrawText(s, 4, 6, "!!!!");
  for (int x = 8; x < 22; x++) EXPECT_EQ(ColourAt(s, x, 6), x >= 10 && x < 20 ? 0xFFFFFFu : 0x0000FFu) << x;
}

// A font picture whose glyphs are told apart by colour: a magenta marker row
// with a green run over each glyph, separated by one magenta column, and each
// glyph's rows below filled with its own colour; black ground.
SDL_Surface *ColouredFontPicture(int glyphs, int width, int height) {
  SDL_Surface *s = MakeFontPicture(std::vector<int>(glyphs, width), height);
  for (int i = 0; i < glyphs; i++) {
    SDL_Rect body = {(Sint16)(1 + i * (width + 1)), 1, (Uint16)width, (Uint16)(height - 1)};
    SDL_FillRect(s, &body, Rgb(s, (Uint8)(40 + 2 * i), (Uint8)(200 - i), 100));
  }
  return s;
}

TEST_F(FontTest, ZoomedFontsKeepEveryGlyphInItsPlaceAtAnyScale) {
  // Separators one column wide vanish in a zoom below 1, and at 1.5 the
  // marker row takes two rows; the glyph table is read before the zoom.
  enum { GLYPHS = 94, WIDTH = 5, HEIGHT = 11 };
  for (float scale : {0.25f, 0.4f, 0.5f, 0.8f, 1.5f, 2.0f, 3.0f}) {
    SCOPED_TRACE(scale);
    SDL_Surface *picture = ColouredFontPicture(GLYPHS, WIDTH, HEIGHT);
    int zoomed_w = (int)(picture->w * scale + 0.5f), zoomed_h = (int)(HEIGHT * scale + 0.5f);
    BitmapFont *f = FontFromPicture(picture, scale);
    ASSERT_NE(f, nullptr);
    fonts.push_back(f);
    EXPECT_EQ(f->picture->w, zoomed_w);
    EXPECT_EQ(GlyphHeight(f), zoomed_h);
    int width = 0;
    for (int i = 0; i < GLYPHS; i++) width += GlyphWidth(f, FONT_FIRST_GLYPH + i);
    EXPECT_NEAR(width, GLYPHS * WIDTH * scale, GLYPHS * 0.5 + 1);
    EXPECT_EQ(GlyphWidth(f, ' '), GlyphWidth(f, '!'));
    // Each code draws its own glyph's colour and nothing else: no piece of a
    // neighbour, no marker row, no separator.
    SDL_Surface *s = Surface(32, 40, 40);
    for (int i = 0; i < GLYPHS; i++) {
      int code = FONT_FIRST_GLYPH + i;
      Fill(s, 0, 0, 255);
      int advance = DrawGlyph(s, f, 0, 0, code);
      ASSERT_GE(advance, 1) << code;
      Uint32 own = (Uint32)(40 + 2 * i) << 16 | (Uint32)(200 - i) << 8 | 100;
      int drawn = 0;
      for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++) {
          Uint32 c = ColourAt(s, x, y);
          if (c == 0x0000FFu) continue;
          ASSERT_EQ(c, own) << "code " << code << " at " << x << "," << y;
          ASSERT_LT(x, advance);
          drawn++;
        }
      EXPECT_GT(drawn, 0) << code;
    }
  }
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

// Rows of the glyph drawn on grey that hold some of its light body, in runs:
// the dot of an "i" and its stem are two runs.
int BodyRuns(BitmapFont *font, int code) {
  SDL_Surface *s = MakeSurface(32, 40, 40);
  Fill(s, 64, 64, 64);
  DrawGlyph(s, font, 0, 0, code);
  int runs = 0, before = 0;
  for (int y = 0; y < 40; y++) {
    int lit = 0;
    for (int x = 0; x < 40; x++) {
      Uint32 c = ColourAt(s, x, y);
      if ((c >> 16 & 0xFF) >= 150 && (c >> 8 & 0xFF) >= 150 && (c & 0xFF) >= 150) lit = 1;
    }
    runs += lit && !before;
    before = lit;
  }
  SDL_FreeSurface(s);
  return runs;
}

int PictureWidth(const std::string &file) {
  SDL_Surface *p = IMG_Load(file.c_str());
  int w = p != nullptr ? p->w : -1;
  SDL_FreeSurface(p);
  return w;
}

void FreeGameFonts(void) {
  FreeBitmapFont(QuilFont);
  if (FpsDisplayFont != QuilFont) FreeBitmapFont(FpsDisplayFont);
  QuilFont = MenuFont = HighscoreFont = FpsDisplayFont = nullptr;
}

TEST_F(GameFontsTest, EachFontComesFromThePictureDrawnAtItsSizeOrElseIsZoomed) {
  tree.Link("graphics/quilfont.png", GRAPHICS + "quilfont.png");
  tree.Link("graphics/font05.png", GRAPHICS + "font05.png");
  const int zoomed_main = (int)(PictureWidth(GRAPHICS + "quilfont.png") * 0.5 + 0.5);
  const int zoomed_status = (int)(PictureWidth(GRAPHICS + "font05.png") * 0.8 + 0.5);
  const int small_main = PictureWidth(GRAPHICS + "quilfont_50.png");
  const int small_status = PictureWidth(GRAPHICS + "font05_80.png");
  const char *const SAMPLE = "Mobile Droid Info: Transfer";
  BitmapFont *zoomed = LoadBitmapFont((GRAPHICS + "quilfont.png").c_str(), 0.5f);
  ASSERT_NE(zoomed, nullptr);
  const int zoomed_sample = MeasureText(zoomed, SAMPLE);
  FreeBitmapFont(zoomed);
  struct Case {
    const char *name;
    const char *small_file;  // what graphics/ holds as quilfont_50.png and font05_80.png: none, "" the real ones
    int main_width, status_width;
    const char *log;  // part of the log at the default level
  } cases[] = {
      {"drawn at their sizes", "", small_main, small_status, nullptr},
      {"an older graphics folder", nullptr, zoomed_main, zoomed_status, nullptr},
      {"small pictures empty", "empty", zoomed_main, zoomed_status,
       "quilfont_50.png cannot be used: the file is empty; quilfont.png is zoomed instead.\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (const char *small : {"quilfont_50.png", "font05_80.png"}) {
      unlink(tree.Path(std::string("graphics/") + small).c_str());
      if (c.small_file == nullptr) continue;
      if (c.small_file[0] == 0)
        tree.Link(std::string("graphics/") + small, GRAPHICS + small);
      else
        tree.Write(std::string("graphics/") + small, "");
    }
    GameConfig.Vid_ScaleFactor = 0.5f;
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGameFonts(), 0);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(QuilFont, nullptr);
    ASSERT_NE(FpsDisplayFont, nullptr);
    EXPECT_EQ(MenuFont, QuilFont);
    EXPECT_EQ(HighscoreFont, QuilFont);
    EXPECT_EQ(SelectedFont(), FpsDisplayFont);
    EXPECT_EQ(QuilFont->picture->w, c.main_width);
    EXPECT_EQ(FpsDisplayFont->picture->w, c.status_width);
    // Drawn or zoomed, the fonts take the room the screens were laid out for.
    EXPECT_EQ(GlyphHeight(QuilFont), 13);        // 25 * 0.5
    EXPECT_EQ(GlyphHeight(FpsDisplayFont), 16);  // 20 * 0.8
    EXPECT_NEAR(MeasureText(QuilFont, SAMPLE), zoomed_sample, 2);
    if (c.small_file != nullptr && c.small_file[0] == 0) {
      // The half-size main font keeps the dot of the i and of the j, and both dots of the colon.
      EXPECT_EQ(BodyRuns(QuilFont, 'i'), 2);
      EXPECT_EQ(BodyRuns(QuilFont, 'j'), 2);
      EXPECT_EQ(BodyRuns(QuilFont, ':'), 2);
    }
    if (c.log != nullptr) {
      EXPECT_NE(log.find(c.log), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
    FreeGameFonts();
  }
  // At scale 1.0 the main font is the design picture; the status font is still shown at 0.8.
  GameConfig.Vid_ScaleFactor = 1.0f;
  for (const char *small : {"quilfont_50.png", "font05_80.png"}) {
    unlink(tree.Path(std::string("graphics/") + small).c_str());
    tree.Link(std::string("graphics/") + small, GRAPHICS + small);
  }
  LoadGameFonts();
  EXPECT_EQ(QuilFont->picture->w, PictureWidth(GRAPHICS + "quilfont.png"));
  EXPECT_EQ(GlyphHeight(QuilFont), 25);
  EXPECT_EQ(FpsDisplayFont->picture->w, small_status);
  FreeGameFonts();
}

TEST_F(GameFontsTest, AFontThatCannotBeUsedEndsTheProgramWithItsFileAndTheReason) {
  tree.Link("graphics/quilfont.png", GRAPHICS + "quilfont.png");
  struct Case {
    const char *content;
    const char *reason;
  } cases[] = {
      {"", "the file is empty\\."},
      {"no picture", "not a picture that can be read"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reason);
    tree.Write("graphics/font05.png", c.content);
    EXPECT_EXIT(LoadGameFonts(), ::testing::ExitedWithCode(255),
                std::string("ERROR: font file [^\n]*graphics/+font05\\.png cannot be used: ") + c.reason);
  }
}

}  // namespace
