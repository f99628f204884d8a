#include "render/fonts.h"

#include <SDL_image.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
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

int MeasureText(const BitmapFont *font, const char *text) {
  if (text == nullptr) return 0;
  int width = 0;
  for (const unsigned char *p = (const unsigned char *)text; *p != 0; p++) width += GlyphWidth(font, *p);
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
  if (code == FONT_SPACE) return font->glyphs[FONT_SPACE].w;
  // Rectangles hold 16-bit positions; a glyph beyond them could only wrap round.
  if (surface == nullptr || font->picture == nullptr || x < -32768 || x > 32767 || y < -32768 || y > 32767) return 0;
  SDL_Rect source = font->glyphs[code];
  if (source.w == 0) return 0;
  SDL_Rect target = {(Sint16)x, (Sint16)y, font->glyphs[FONT_SPACE].w, (Uint16)font->height};
  if (SDL_BlitSurface(font->picture, &source, surface, &target) != 0) return 0;
  return target.w;
}

int DrawGlyph(SDL_Surface *surface, int x, int y, int code) { return DrawGlyph(surface, selected_font, x, y, code); }

void DrawText(SDL_Surface *surface, BitmapFont *font, int x, int y, const char *text) {
  if (text == nullptr) return;
  for (const unsigned char *p = (const unsigned char *)text; *p != 0; p++) x += DrawGlyph(surface, font, x, y, *p);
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

// Reads the marker row: each run of pixels unlike the separator at (0, 0) is
// the next glyph from "!" on. Runs past code 255, or starting beyond what a
// rectangle's 16-bit x can hold, are cut.
static void BuildGlyphTable(BitmapFont *font) {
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
  if (code == FONT_FIRST_GLYPH) DebugLog(0, "BitmapFont: The font picture holds no glyphs.\n");
  font->glyphs[FONT_SPACE] = {0, 0, font->glyphs[FONT_FIRST_GLYPH].w, (Uint16)picture->h};
  Uint32 key = GetPixel(picture, 0, picture->h - 1);
  if (locked) SDL_UnlockSurface(picture);
  font->height = picture->h;
  SDL_SetColorKey(picture, SDL_SRCCOLORKEY, key);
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

BitmapFont *FontFromPicture(SDL_Surface *picture, float scale) {
  if (picture == nullptr) return nullptr;
  if (!UsablePicture(picture)) {
    SDL_FreeSurface(picture);
    return nullptr;
  }
  ScalePicture(&picture, scale);
  // Picture heights beyond a rectangle's 16-bit height cannot be drawn.
  if (picture == nullptr || picture->w < 1 || picture->h < 1 || picture->h > 65535) {
    SDL_FreeSurface(picture);
    return nullptr;
  }
  BitmapFont *font = (BitmapFont *)MyMalloc(sizeof(BitmapFont));
  font->picture = picture;
  memset(font->glyphs, 0, sizeof font->glyphs);
  BuildGlyphTable(font);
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

BitmapFont *LoadBitmapFont(const char *file, float scale) {
  if (file == nullptr) return nullptr;
  return FontFromPicture(IMG_Load(file), scale);
}

void FreeBitmapFont(BitmapFont *font) {
  if (font == nullptr) return;
  if (selected_font == font) selected_font = nullptr;
  SDL_FreeSurface(font->picture);
  free(font);
}

static BitmapFont *LoadGameFont(const char *name, float scale) {
  BitmapFont *font = LoadBitmapFont(find_file(name, "graphics/", PLAIN_DIR, CRITICAL), scale);
  if (font == nullptr) {
    DebugLog(0, "ERROR: font file named %s was not found.\n", name);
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
