// SPDX-License-Identifier: GPL-2.0-or-later
// The generated pictures, loaded the way the game loads them (SDL_image),
// checked for the geometry the cutting and drawing code relies on.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

const char *const THEMES[] = {"classic", "ember"};
const int SHEET_GAP = 2;

std::string GraphicsPath(const std::string &name) { return std::string(CORVANE_SOURCE_DIR) + "/graphics/" + name; }

std::string ThemePath(const std::string &theme, const std::string &name) {
  return GraphicsPath(theme + "_theme/" + name);
}

struct Picture {
  SDL_Surface *surface = nullptr;
  explicit Picture(const std::string &path) : surface(IMG_Load(path.c_str())) {}
  ~Picture() {
    if (surface) SDL_FreeSurface(surface);
  }
  Picture(const Picture &) = delete;
  Picture &operator=(const Picture &) = delete;
  bool HasAlpha() const { return surface && surface->format->Amask != 0; }
  int w() const { return surface->w; }
  int h() const { return surface->h; }
  // Red, green, blue and alpha of one pixel, whatever the file's format.
  void Rgba(int x, int y, Uint8 out[4]) const {
    SDL_LockSurface(surface);
    const Uint8 *p =
        static_cast<const Uint8 *>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
    Uint32 v = 0;
    switch (surface->format->BytesPerPixel) {
      case 1:
        v = *p;
        break;
      case 2:
        v = *reinterpret_cast<const Uint16 *>(p);
        break;
      case 3:
        v = p[0] | (p[1] << 8) | (p[2] << 16);
        break;
      default:
        v = *reinterpret_cast<const Uint32 *>(p);
        break;
    }
    SDL_UnlockSurface(surface);
    SDL_GetRGBA(v, surface->format, &out[0], &out[1], &out[2], &out[3]);
  }
  int Alpha(int x, int y) const {
    Uint8 c[4];
    Rgba(x, y, c);
    return c[3];
  }
  Uint32 Raw(int x, int y) const {
    Uint8 c[4];
    Rgba(x, y, c);
    return (Uint32(c[0]) << 24) | (Uint32(c[1]) << 16) | (Uint32(c[2]) << 8) | c[3];
  }
};

int SheetSize(int blocks, int block) { return blocks * (block + SHEET_GAP) - SHEET_GAP; }

// ---------------------------------------------------------------- theme sheets

struct SheetCase {
  const char *file;
  int block_w, block_h;
  int rows, cols;  // cols 0: at least one block, width checked elsewhere
  bool alpha;
};

const SheetCase SHEETS[] = {
    {"map_blocks.png", 64, 64, 7, 51, false},
    {"droids.png", 64, 64, 2, 8, true},
    {"digits.png", 16, 18, 1, 20, true},
};

TEST(ThemeSheets, HaveTheBlockGridTheGameCuts) {
  for (const char *theme : THEMES) {
    for (const SheetCase &c : SHEETS) {
      SCOPED_TRACE(std::string(theme) + "/" + c.file);
      Picture p(ThemePath(theme, c.file));
      ASSERT_NE(p.surface, nullptr) << IMG_GetError();
      EXPECT_EQ(p.w(), SheetSize(c.cols, c.block_w));
      EXPECT_EQ(p.h(), SheetSize(c.rows, c.block_h));
      EXPECT_EQ(p.HasAlpha(), c.alpha);
    }
  }
}

// Outside the outline a droid is transparent, inside it opaque; the gaps
// between blocks are empty, so no block shows a sliver of its neighbour.
TEST(ThemeSheets, DroidBodiesHaveAnAlphaOutlineAndEmptyGaps) {
  for (const char *theme : THEMES) {
    SCOPED_TRACE(theme);
    Picture p(ThemePath(theme, "droids.png"));
    ASSERT_NE(p.surface, nullptr);
    for (int row = 0; row < 2; ++row) {
      for (int col = 0; col < 8; ++col) {
        int x = col * 66, y = row * 66;
        EXPECT_EQ(p.Alpha(x, y), 0);
        EXPECT_EQ(p.Alpha(x + 63, y), 0);
        EXPECT_EQ(p.Alpha(x + 32, y + 32), 255);
        EXPECT_EQ(p.Alpha(x + 32, y + 8), 255);
        if (col < 7) {
          for (int yy = y; yy < y + 64; yy += 7) EXPECT_EQ(p.Alpha(x + 64, yy), 0) << "gap column";
        }
      }
    }
  }
}

// Once pictures are scaled the digits are copied onto the body, alpha and
// all: a transparent pixel in a digit cell would punch a hole in the droid.
TEST(ThemeSheets, DigitCellsAreOpaque) {
  for (const char *theme : THEMES) {
    SCOPED_TRACE(theme);
    Picture p(ThemePath(theme, "digits.png"));
    ASSERT_NE(p.surface, nullptr);
    for (int d = 0; d < 20; ++d)
      for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(p.Alpha(d * 18 + x, y), 255) << "digit " << d;
  }
}

// ---------------------------------------------------------------- config.theme

struct ThemeConfig {
  int blast_phases[2] = {-1, -1};
  std::vector<int> bullet_index, bullet_phases;
  std::vector<double> bullet_speed;
  int digit[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
};

bool ReadValue(const std::string &text, size_t from, const char *label, const char *fmt, void *out) {
  size_t at = text.find(label, from);
  if (at == std::string::npos) return false;
  return std::sscanf(text.c_str() + at + std::strlen(label), fmt, out) == 1;
}

// A small reader of our own, as strict as the game's: every marker present,
// every label followed by a number.
bool ParseThemeConfig(const std::string &path, ThemeConfig *cfg) {
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  size_t end = text.find("**** End of theme data section ****");
  if (end == std::string::npos) return false;
  text.resize(end);
  for (const char *m : {"*** End of themes bullet data section ***", "*** End of themes blast data section ***",
                        "*** End of themes digit data section ***"})
    if (text.find(m) == std::string::npos) return false;
  if (!ReadValue(text, 0, "How many phases in Blast one :", "%d", &cfg->blast_phases[0])) return false;
  if (!ReadValue(text, 0, "How many phases in Blast two :", "%d", &cfg->blast_phases[1])) return false;
  const char *entry = "For Bullettype Nr.=";
  for (size_t at = text.find(entry); at != std::string::npos; at = text.find(entry, at + 1)) {
    int index = -1, phases = -1;
    float speed = -1;
    if (!ReadValue(text, at, entry, "%d", &index)) return false;
    if (!ReadValue(text, at, "we will use number of phases=", "%d", &phases)) return false;
    if (!ReadValue(text, at, "and number of phase changes per second=", "%f", &speed)) return false;
    cfg->bullet_index.push_back(index);
    cfg->bullet_phases.push_back(phases);
    cfg->bullet_speed.push_back(speed);
  }
  const char *labels[3][2] = {{"First digit x :", "First digit y :"},
                              {"Second digit x :", "Second digit y :"},
                              {"Third digit x :", "Third digit y :"}};
  for (int k = 0; k < 3; ++k)
    for (int a = 0; a < 2; ++a)
      if (!ReadValue(text, 0, labels[k][a], "%d", &cfg->digit[k][a])) return false;
  return true;
}

TEST(ThemeConfig, ParsesIntoNumbersThatFitTheSheets) {
  for (const char *theme : THEMES) {
    SCOPED_TRACE(theme);
    ThemeConfig cfg;
    ASSERT_TRUE(ParseThemeConfig(ThemePath(theme, "config.theme"), &cfg));
    // six bullet types, numbered in order, each with 1 to 12 phases
    ASSERT_EQ(cfg.bullet_index.size(), 6u);
    int most_bullet = 0;
    for (size_t t = 0; t < cfg.bullet_index.size(); ++t) {
      EXPECT_EQ(cfg.bullet_index[t], int(t));
      EXPECT_GE(cfg.bullet_phases[t], 1);
      EXPECT_LE(cfg.bullet_phases[t], 12);
      EXPECT_GT(cfg.bullet_speed[t], 0.0);
      most_bullet = std::max(most_bullet, cfg.bullet_phases[t]);
    }
    Picture bullets(ThemePath(theme, "bullet.png"));
    ASSERT_NE(bullets.surface, nullptr);
    EXPECT_TRUE(bullets.HasAlpha());
    EXPECT_EQ(bullets.h(), SheetSize(6, 64));
    EXPECT_EQ(bullets.w(), SheetSize(most_bullet, 64));
    // blast phases 1 to 12, and as many blocks in each row of blast.png
    Picture blasts(ThemePath(theme, "blast.png"));
    ASSERT_NE(blasts.surface, nullptr);
    EXPECT_TRUE(blasts.HasAlpha());
    EXPECT_EQ(blasts.h(), SheetSize(2, 64));
    for (int k = 0; k < 2; ++k) {
      EXPECT_GE(cfg.blast_phases[k], 1);
      EXPECT_LE(cfg.blast_phases[k], 12);
      EXPECT_GE(blasts.w(), SheetSize(cfg.blast_phases[k], 64));
    }
    // the three digits stand side by side inside the droid picture
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(cfg.digit[k][0], 0);
      EXPECT_GE(cfg.digit[k][1], 0);
      EXPECT_LE(cfg.digit[k][0] + 16, 64);
      EXPECT_LE(cfg.digit[k][1] + 18, 64);
      if (k > 0) {
        EXPECT_GE(cfg.digit[k][0], cfg.digit[k - 1][0] + 16) << "digits overlap";
      }
    }
  }
}

TEST(ThemeSheets, TakeoverSheetHoldsEveryPieceRectangle) {
  for (const char *theme : THEMES) {
    SCOPED_TRACE(theme);
    Picture p(ThemePath(theme, "to_elem.png"));
    ASSERT_NE(p.surface, nullptr);
    EXPECT_TRUE(p.HasAlpha());
    // the element grid reaches (66 * 10 + 64, 16 + 18 * 9 + 16), the leader piece y 214 + 38
    EXPECT_GE(p.w(), 724);
    EXPECT_GE(p.h(), 252);
    // a live wire and a dead one differ at the same place
    Uint32 dead = p.Raw(0 * 66 + 20, 16 + 18 * 0 + 8), live = p.Raw(0 * 66 + 20, 16 + 18 * 1 + 8);
    EXPECT_NE(dead, live);
    EXPECT_GT(p.Alpha(34 * 0 + 16, 7), 200) << "colour piece 0";
  }
}

// ---------------------------------------------------------------- fonts

// Glyph runs of the marker row, read like the game reads them; the picture
// may first be zoomed without smoothing (pixel i from pixel floor(i / f)).
int CountGlyphRuns(const Picture &p, double f) {
  int w = int(p.w() * f);
  auto src = [&](int x) { return std::min(p.w() - 1, int(x / f + 1e-6)); };
  Uint32 sep = p.Raw(src(0), 0);
  int runs = 0, x = 0;
  while (x < w - 1) {
    if (p.Raw(src(x), 0) == sep) {
      ++x;
      continue;
    }
    ++runs;
    while (x < w && p.Raw(src(x), 0) != sep) ++x;
  }
  return runs;
}

TEST(Fonts, MarkerRowHolds94GlyphsAtEveryScaleTheGameUses) {
  struct {
    const char *file;
    double scale;
  } cases[] = {{"quilfont.png", 1.0}, {"quilfont.png", 0.5},    {"font05.png", 1.0},
               {"font05.png", 0.8},   {"quilfont_50.png", 1.0}, {"font05_80.png", 1.0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.scale));
    Picture p(GraphicsPath(c.file));
    ASSERT_NE(p.surface, nullptr);
    EXPECT_EQ(CountGlyphRuns(p, c.scale), 94);
  }
}

TEST(Fonts, GroundIsTransparentAndTheMainFontIsReadableAtHalfScale) {
  Picture quil(GraphicsPath("quilfont.png")), small(GraphicsPath("font05.png"));
  Picture quil_half(GraphicsPath("quilfont_50.png")), small_80(GraphicsPath("font05_80.png"));
  ASSERT_NE(quil.surface, nullptr);
  ASSERT_NE(small.surface, nullptr);
  ASSERT_NE(quil_half.surface, nullptr);
  ASSERT_NE(small_80.surface, nullptr);
  for (const Picture *p : {&quil, &small, &quil_half, &small_80}) {
    EXPECT_TRUE(p->HasAlpha());
    EXPECT_EQ(p->Alpha(0, p->h() - 1), 0) << "the bottom-left pixel becomes the colour key";
  }
  EXPECT_GE(quil.h(), 22);
  EXPECT_LE(quil.h(), 28);
  EXPECT_LT(small.h(), quil.h());
}

// ---------------------------------------------------------------- portraits and pictures

const char *const DROID_NAMES[] = {"016", "108", "127", "143", "205", "234", "261", "289", "312", "338", "370", "403",
                                   "441", "476", "517", "552", "608", "646", "721", "758", "804", "833", "915", "962"};

TEST(Portraits, EveryTypeTurnsInWholeFramesAndTheLastIsAlsoAWholePicture) {
  for (const char *name : DROID_NAMES) {
    SCOPED_TRACE(name);
    // the game looks for the .jpg first, then the .png
    Picture jpg(GraphicsPath(std::string(name) + ".jpg"));
    Picture png(GraphicsPath(std::string(name) + ".png"));
    const Picture &strip = jpg.surface ? jpg : png;
    ASSERT_NE(strip.surface, nullptr);
    EXPECT_EQ(strip.h(), 180);
    EXPECT_EQ(strip.w() % 132, 0);
    EXPECT_GE(strip.w() / 132, 16);
  }
  Picture whole(GraphicsPath("962.png"));
  ASSERT_NE(whole.surface, nullptr);
  EXPECT_EQ(whole.w(), 132);
  EXPECT_EQ(whole.h(), 180);
  EXPECT_TRUE(whole.HasAlpha());
}

TEST(Pictures, SizesOfTheScreensAndTheirPieces) {
  struct {
    const char *file;
    int w, h;
    bool alpha;
  } cases[] = {
      {"title.jpg", 640, 480, false},       {"Velmora_briefing.jpg", 640, 480, false},
      {"credits.jpg", 640, 480, false},     {"transfer.jpg", 640, 480, false},
      {"takeover_bg.jpg", 640, 480, false}, {"console_bg1.jpg", 640, 480, false},
      {"console_bg2.jpg", 640, 480, false}, {"console_fg.png", 400, 256, true},
      {"arrow_up.png", 25, 13, true},       {"arrow_down.png", 25, 13, true},
      {"arrow_left.png", 13, 25, true},     {"arrow_right.png", 13, 25, true},
      {"banner.png", 640, 64, false},       {"Ashes.png", 130, 64, true},
      {"quilicon.bmp", 32, 32, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    Picture p(GraphicsPath(c.file));
    ASSERT_NE(p.surface, nullptr) << IMG_GetError();
    EXPECT_EQ(p.w(), c.w);
    EXPECT_EQ(p.h(), c.h);
    EXPECT_EQ(p.HasAlpha(), c.alpha);
  }
  // the remains keep their alpha: the middle of a block is covered, its corner is not
  Picture ashes(GraphicsPath("Ashes.png"));
  ASSERT_NE(ashes.surface, nullptr);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(ashes.Alpha(k * 66, 0), 0);
    EXPECT_GT(ashes.Alpha(k * 66 + 32, 32), 128);
  }
}

// The game decodes its PNG files at every start: each row stored
// unfiltered costs the decoder least (the predicting filter alone cost more
// than the rest of the decoding).
TEST(Pictures, EveryPngTheGameReadsStoresItsRowsUnfiltered) {
  ProgramResult r = RunProgram("/usr/bin/python3 '" CORVANE_SOURCE_DIR
                               "/tools/assets/pictures/png_filters.py' '" CORVANE_SOURCE_DIR "/graphics'");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("every row of every PNG is unfiltered"), std::string::npos) << r.out << r.err;
}

}  // namespace
