// SPDX-License-Identifier: GPL-2.0-or-later
// Bitmap fonts: the glyph table of a font picture, at any scale, and measuring,
// drawing and loading the game's fonts.
#include "render/fonts.h"

#include <SDL_image.h>

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/plain_file.h"
#include "core/settings.h"
#include "core/shutdown.h"
#include "data/marked_text.h"
#include "render/rescale.h"

BitmapFont *QuilFont = nullptr;
BitmapFont *FpsDisplayFont = nullptr;
BitmapFont *MenuFont = nullptr;
BitmapFont *HighscoreFont = nullptr;

static BitmapFont *selected_font = nullptr;

void SelectFont(BitmapFont *font) { selected_font = font; }

BitmapFont *SelectedFont(void) { return selected_font; }

int GlyphHeight(const BitmapFont *font) { return font != nullptr ? font->height : 0; }

int GlyphWidth(const BitmapFont *font, int code) {
  if (font == nullptr || code < 0 || code >= FONT_GLYPH_COUNT) return 0;
  return font->glyphs[code].w;
}

// The length of the well-formed UTF-8 sequence at p, or 0 when p does not
// start one (a stray byte above 127, or a sequence cut short).
static int Utf8Length(const unsigned char *p) {
  int n = p[0] >= 0xC2 && p[0] <= 0xDF ? 2 : p[0] >= 0xE0 && p[0] <= 0xEF ? 3 : p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : 0;
  for (int i = 1; i < n; i++)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return n;
}

int ShownCode(const BitmapFont *font, const char *p, int *length) {
  const unsigned char *s = (const unsigned char *)p;
  *length = 1;
  if (s[0] == '\t') return FONT_SPACE;
  if (s[0] < 32 || s[0] == 127) return -1;
  if (s[0] < 128) return s[0];
  int code = s[0];
  int n = Utf8Length(s);
  if (n > 0) {
    *length = n;
    // Only the two-byte sequences led by C2 and C3 stand for codes below 256.
    code = s[0] <= 0xC3 ? (s[0] & 0x1F) << 6 | (s[1] & 0x3F) : FONT_GLYPH_COUNT;
  }
  return GlyphWidth(font, code) > 0 ? code : FONT_STAND_IN;
}

int MeasureText(const BitmapFont *font, const char *text) {
  if (text == nullptr) return 0;
  int width = 0, length = 1;
  for (const char *p = text; *p != 0; p += length) {
    int code = ShownCode(font, p, &length);
    if (code >= 0) width += GlyphWidth(font, code);
  }
  return width;
}

// The address of pixel (x, y), or none outside the surface.
static Uint8 *PixelAddress(SDL_Surface *surface, int x, int y) {
  if (surface == nullptr || surface->pixels == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
    return nullptr;
  return (Uint8 *)surface->pixels + (long)y * surface->pitch + (long)x * surface->format->BytesPerPixel;
}

Uint32 GetPixel(SDL_Surface *surface, int x, int y) {
  if (surface != nullptr) {
    if (x < 0) DebugLog(2, "x too small in GetPixel!");
    if (x >= surface->w) DebugLog(2, "x too big in GetPixel!");
  }
  Uint8 *p = PixelAddress(surface, x, y);
  if (p == nullptr) return 0;
  switch (surface->format->BytesPerPixel) {
    case 1:
      return *p;
    case 2:
      return *(Uint16 *)p;
    case 3: {
      const SDL_PixelFormat *f = surface->format;
      return SDL_MapRGB(surface->format, p[f->Rshift / 8], p[f->Gshift / 8], p[f->Bshift / 8]);
    }
    case 4:
      return *(Uint32 *)p;
    default:
      return 0xFFFFFFFFu;
  }
}

void WritePixel(SDL_Surface *surface, int x, int y, Uint32 value) {
  Uint8 *p = PixelAddress(surface, x, y);
  if (p == nullptr) return;
  switch (surface->format->BytesPerPixel) {
    case 1:
      *p = (Uint8)value;
      break;
    case 2:
      *(Uint16 *)p = (Uint16)value;
      break;
    case 3:
      p[0] = (Uint8)value;
      p[1] = (Uint8)(value >> 8);
      p[2] = (Uint8)(value >> 16);
      break;
    case 4:
      *(Uint32 *)p = value;
      break;
    default:
      break;
  }
}

int DrawGlyph(SDL_Surface *surface, BitmapFont *font, int x, int y, int code) {
  if (font == nullptr || code < 0 || code >= FONT_GLYPH_COUNT) return 0;
  int advance = font->glyphs[code].w;
  // Rectangles hold 16-bit positions; a glyph beyond them could only wrap round.
  if (code == FONT_SPACE || advance == 0 || surface == nullptr || font->picture == nullptr || x < -32768 || x > 32767 ||
      y < -32768 || y > 32767)
    return advance;
  SDL_Rect source = font->glyphs[code];
  SDL_Rect target = {(Sint16)x, (Sint16)y, font->glyphs[FONT_SPACE].w, (Uint16)font->height};
  SDL_BlitSurface(font->picture, &source, surface, &target);
  return advance;
}

int DrawGlyph(SDL_Surface *surface, int x, int y, int code) { return DrawGlyph(surface, selected_font, x, y, code); }

void DrawText(SDL_Surface *surface, BitmapFont *font, int x, int y, const char *text) {
  if (text == nullptr) return;
  int length = 1;
  for (const char *p = text; *p != 0; p += length) {
    int code = ShownCode(font, p, &length);
    if (code >= 0) x += DrawGlyph(surface, font, x, y, code);
  }
}

void DrawText(SDL_Surface *surface, int x, int y, const char *text) { DrawText(surface, selected_font, x, y, text); }

// The formatted text, cut to the print buffer, drawn at (x, y) or, with
// centred set, centred on the surface at y.
static void PrintFormatted(SDL_Surface *surface, BitmapFont *font, int x, int y, int centred, const char *format,
                           va_list args) {
  char text[PRINT_TEXT_BUFFER_SIZE];
  vsnprintf(text, sizeof text, format, args);
  if (centred)
    DrawCenteredText(surface, font, y, text);
  else
    DrawText(surface, font, x, y, text);
}

void PrintText(SDL_Surface *surface, BitmapFont *font, int x, int y, const char *format, ...) {
  va_list args;
  va_start(args, format);
  PrintFormatted(surface, font, x, y, 0, format, args);
  va_end(args);
}

void PrintText(SDL_Surface *surface, int x, int y, const char *format, ...) {
  va_list args;
  va_start(args, format);
  PrintFormatted(surface, selected_font, x, y, 0, format, args);
  va_end(args);
}

void DrawCenteredText(SDL_Surface *surface, BitmapFont *font, int y, const char *text) {
  if (surface == nullptr) return;
  DrawText(surface, font, surface->w / 2 - MeasureText(font, text) / 2, y, text);
}

void DrawCenteredText(SDL_Surface *surface, int y, const char *text) {
  DrawCenteredText(surface, selected_font, y, text);
}

void PrintCenteredText(SDL_Surface *surface, BitmapFont *font, int y, const char *format, ...) {
  va_list args;
  va_start(args, format);
  PrintFormatted(surface, font, 0, y, 1, format, args);
  va_end(args);
}

void PrintCenteredText(SDL_Surface *surface, int y, const char *format, ...) {
  va_list args;
  va_start(args, format);
  PrintFormatted(surface, selected_font, 0, y, 1, format, args);
  va_end(args);
}

// Puts the reason a picture gives no font into why, when there is room for it.
static void Refuse(char *why, size_t why_size, const char *format, ...) __attribute__((format(printf, 3, 4)));
static void Refuse(char *why, size_t why_size, const char *format, ...) {
  if (why == nullptr || why_size == 0) return;
  va_list args;
  va_start(args, format);
  vsnprintf(why, why_size, format, args);
  va_end(args);
}

// Reads the marker row: each run of pixels unlike the separator at (0, 0) is
// the next glyph from "!" on. Runs past code 255, or starting beyond what a
// rectangle's 16-bit x can hold, are cut.
static void ReadGlyphTable(BitmapFont *font) {
  SDL_Surface *picture = font->picture;
  if (picture == nullptr) {
    fprintf(stderr, "BitmapFont: The font has not been loaded!\n");
    exit(1);
  }
  int locked = SDL_MUSTLOCK(picture) && SDL_LockSurface(picture) == 0;
  Uint32 separator = GetPixel(picture, 0, 0);
  int width = picture->w;
  int code = FONT_FIRST_GLYPH;
  int x = 0;
  while (x < width - 1 && code < FONT_GLYPH_COUNT && x <= 32767) {
    if (GetPixel(picture, x, 0) == separator) {
      x++;
      continue;
    }
    int first = x;
    while (x < width && GetPixel(picture, x, 0) != separator) x++;
    int run = x - first;
    if (run > 65535) run = 65535;
    font->glyphs[code] = {(Sint16)first, 1, (Uint16)run, (Uint16)picture->h};
    code++;
  }
  if (locked) SDL_UnlockSurface(picture);
  if (code == FONT_FIRST_GLYPH) DebugLog(0, "BitmapFont: The font picture holds no glyphs.\n");
  font->glyphs[FONT_SPACE] = {0, 0, font->glyphs[FONT_FIRST_GLYPH].w, (Uint16)picture->h};
}

// For each of the zoomed positions of a picture side of length positions,
// the position of the unzoomed picture it shows. A strip whose pixels hold
// their own position goes through the same zoom as the picture, so the
// answer is whatever rounding the zoom has; proportional where that fails.
static int *ZoomedSources(int length, int zoomed, float scale, int across) {
  int *source = (int *)MyMalloc((long)zoomed * (long)sizeof(int));
  for (int i = 0; i < zoomed; i++) source[i] = (int)((long)i * length / zoomed);
  if (length > 0xFFFFFF) return source;
  SDL_Surface *strip = SDL_CreateRGBSurface(SDL_SWSURFACE, across ? length : 1, across ? 1 : length, 32, 0xFF0000,
                                            0x00FF00, 0x0000FF, 0xFF000000u);
  if (strip == nullptr) return source;
  for (int i = 0; i < length; i++) WritePixel(strip, across ? i : 0, across ? 0 : i, 0xFF000000u | (Uint32)i);
  ScalePicture(&strip, scale);
  if (strip != nullptr && (across ? strip->w : strip->h) == zoomed) {
    for (int i = 0; i < zoomed; i++) {
      int from = (int)(GetPixel(strip, across ? i : 0, across ? 0 : i) & 0xFFFFFF);
      if (from < length) source[i] = from;
    }
  }
  SDL_FreeSurface(strip);
  return source;
}

// The first zoomed position at or after i that shows an unzoomed position of
// at least from; zoomed when there is none.
static int FirstShowing(const int *source, int zoomed, int i, int from) {
  while (i < zoomed && source[i] < from) i++;
  return i;
}

// Moves the glyph table, read at the unzoomed size w x h, onto the picture
// zoomed to zw x zh: each glyph spans the zoomed columns that show its
// columns (one at least), and starts at the first row below the marker row.
static void ZoomGlyphTable(BitmapFont *font, int w, int h, int zw, int zh, float scale) {
  int *columns = ZoomedSources(w, zw, scale, 1);
  int *rows = ZoomedSources(h, zh, scale, 0);
  int top = FirstShowing(rows, zh, 0, 1);
  if (top > 32767) top = 32767;
  int i = 0;
  for (int code = FONT_FIRST_GLYPH; code < FONT_GLYPH_COUNT; code++) {
    SDL_Rect &r = font->glyphs[code];
    if (r.w == 0) continue;
    i = FirstShowing(columns, zw, i, r.x);
    int end = FirstShowing(columns, zw, i, r.x + r.w);
    int x = i < zw ? i : zw - 1;
    int run = end - x > 1 ? end - x : 1;
    if (x > 32767) {
      r = {0, 0, 0, 0};
      continue;
    }
    r = {(Sint16)x, (Sint16)top, (Uint16)(run > 65535 ? 65535 : run), (Uint16)zh};
  }
  font->glyphs[FONT_SPACE] = {0, 0, font->glyphs[FONT_FIRST_GLYPH].w, (Uint16)zh};
  free(columns);
  free(rows);
}

// A picture of one byte per pixel needs a palette of at most 256 colours:
// zooming and converting it look its colours up there. A damaged file can
// give neither.
static int UsablePicture(const SDL_Surface *picture) {
  const SDL_PixelFormat *f = picture->format;
  if (f->BytesPerPixel < 1 || f->BytesPerPixel > 4) return 0;
  if (f->BytesPerPixel == 1 && (f->palette == nullptr || f->palette->ncolors < 1 || f->palette->ncolors > 256))
    return 0;
  return 1;
}

// Picture heights beyond a rectangle's 16-bit height cannot be drawn.
static int DrawableSize(const SDL_Surface *picture) {
  return picture != nullptr && picture->w >= 1 && picture->h >= 1 && picture->h <= 65535;
}

BitmapFont *FontFromPicture(SDL_Surface *picture, float scale, char *why, size_t why_size) {
  if (picture == nullptr) {
    Refuse(why, why_size, "there is no picture");
    return nullptr;
  }
  if (!UsablePicture(picture) || !DrawableSize(picture)) {
    Refuse(why, why_size, "a picture of %d x %d pixels at %d bits per pixel%s cannot be a font", picture->w, picture->h,
           picture->format->BitsPerPixel, picture->format->BytesPerPixel == 1 ? " without a usable palette" : "");
    SDL_FreeSurface(picture);
    return nullptr;
  }
  BitmapFont *font = (BitmapFont *)MyMalloc(sizeof(BitmapFont));
  font->picture = picture;
  memset(font->glyphs, 0, sizeof font->glyphs);
  ReadGlyphTable(font);
  int w = picture->w, h = picture->h;
  ScalePicture(&font->picture, scale);
  picture = font->picture;
  if (!DrawableSize(picture)) {
    Refuse(why, why_size, "zoomed by %g the picture is too large for a font", scale);
    SDL_FreeSurface(picture);
    free(font);
    return nullptr;
  }
  if (picture->w != w || picture->h != h) ZoomGlyphTable(font, w, h, picture->w, picture->h, scale);
  font->height = picture->h;
  SDL_SetColorKey(picture, SDL_SRCCOLORKEY, GetPixel(picture, 0, picture->h - 1));
  // Once the display is open every frame blits glyphs: convert them to its
  // format now (the colour key turns into transparent alpha).
  if (SDL_GetVideoSurface() != nullptr) {
    SDL_Surface *converted = SDL_DisplayFormatAlpha(font->picture);
    if (converted != nullptr) {
      SDL_FreeSurface(font->picture);
      font->picture = converted;
    }
  }
  SelectFont(font);
  return font;
}

BitmapFont *LoadBitmapFont(const char *file, float scale, char *why, size_t why_size) {
  if (file == nullptr) {
    Refuse(why, why_size, "no file name");
    return nullptr;
  }
  struct stat status;
  int kind = PathKind(file);
  if (kind != PATH_PLAIN || stat(file, &status) != 0) {
    Refuse(why, why_size, "%s", kind == PATH_MISSING ? "the file is missing" : "it is not a plain file");
    return nullptr;
  }
  if (status.st_size == 0) {
    Refuse(why, why_size, "the file is empty");
    return nullptr;
  }
  SDL_Surface *picture = IMG_Load(file);
  if (picture == nullptr) {
    Refuse(why, why_size, "not a picture that can be read (%s)", IMG_GetError());
    return nullptr;
  }
  return FontFromPicture(picture, scale, why, why_size);
}

void FreeBitmapFont(BitmapFont *font) {
  if (font == nullptr) return;
  if (selected_font == font) selected_font = nullptr;
  SDL_FreeSurface(font->picture);
  free(font);
}

// The file name of font name drawn at scale, taken instead of zooming name:
// "quilfont.png" at 0.5 is "quilfont_50.png". Empty at scale 1.0 or at a
// scale that is no whole percentage.
static void ScaledFontName(const char *name, float scale, char *buffer, size_t size) {
  if (size == 0) return;
  buffer[0] = 0;
  if (name == nullptr) return;
  double percent = scale * 100.0;
  long whole = lround(percent);
  if (whole <= 0 || whole == 100 || fabs(percent - (double)whole) > 0.01) return;
  const char *dot = strrchr(name, '.');
  int stem = dot != nullptr ? (int)(dot - name) : (int)strlen(name);
  int n = snprintf(buffer, size, "%.*s_%ld%s", stem, name, whole, dot != nullptr ? dot : "");
  if (n < 0 || (size_t)n >= size) buffer[0] = 0;  // a cut name would be some other file
}

// The font name shown at scale: from the picture drawn at that size when
// "graphics/" has one that can be used, else the design picture zoomed. A
// design picture that cannot be used ends the program.
static BitmapFont *LoadGameFont(const char *name, float scale) {
  char why[300] = "";
  char path[PATH_MAX];
  char small[256];
  ScaledFontName(name, scale, small, sizeof small);
  const char *found = small[0] != 0 ? find_file(small, "graphics/", PLAIN_DIR, SILENT) : nullptr;
  if (found != nullptr) {
    snprintf(path, sizeof path, "%s", found);
    BitmapFont *font = LoadBitmapFont(path, 1.0f, why, sizeof why);
    if (font != nullptr) return font;
    DebugLog(0, "WARNING: font file %s cannot be used: %s; %s is zoomed instead.\n", path, why, name);
  }
  found = find_file(name, "graphics/", PLAIN_DIR, CRITICAL);
  snprintf(path, sizeof path, "%s", found != nullptr ? found : name);
  BitmapFont *font = LoadBitmapFont(found != nullptr ? path : nullptr, scale, why, sizeof why);
  if (font == nullptr) {
    DebugLog(0, "ERROR: font file %s cannot be used: %s.\n", path, why);
    ShutdownProgram(-1);
  }
  return font;
}

void ReleaseGameFonts(void) {
  if (FpsDisplayFont != QuilFont) FreeBitmapFont(FpsDisplayFont);
  FreeBitmapFont(QuilFont);
  QuilFont = FpsDisplayFont = MenuFont = HighscoreFont = nullptr;
}

int LoadGameFonts(void) {
  ReleaseGameFonts();
  QuilFont = LoadGameFont("quilfont.png", GameConfig.Vid_ScaleFactor);
  DebugLog(1, "\nSDL Quil Font initialisation successful.\n");
  MenuFont = QuilFont;
  FpsDisplayFont = LoadGameFont("font05.png", 0.8f);
  DebugLog(1, "\nSDL FPS Display Font initialisation successful.\n");
  HighscoreFont = QuilFont;
  return 0;
}
