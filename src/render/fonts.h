// SPDX-License-Identifier: GPL-2.0-or-later
// Bitmap fonts: one picture holds every glyph side by side under a marker row
// that tells where each glyph begins and ends. Measuring, drawing and printing
// text, and the raw pixel access that the effects share.
#ifndef CORVANE_RENDER_FONTS_H
#define CORVANE_RENDER_FONTS_H

#include <SDL.h>

#include <cstddef>

enum {
  FONT_GLYPH_COUNT = 256,
  FONT_SPACE = 32,               // never drawn; as wide as "!"
  FONT_FIRST_GLYPH = 33,         // the first run of the marker row is "!"
  FONT_STAND_IN = '?',           // shown for a character the font has no glyph for
  PRINT_TEXT_BUFFER_SIZE = 1001  // a printed text holds at most 1000 characters
};

struct BitmapFont {
  int height;                         // glyph height: the height of the font picture
  SDL_Surface *picture;               // the glyphs, with their colour key set
  SDL_Rect glyphs[FONT_GLYPH_COUNT];  // source rectangle by character code; {0,0,0,0} without glyph
};

// The game's fonts, set by LoadGameFonts; MenuFont and HighscoreFont are QuilFont.
extern BitmapFont *QuilFont;
extern BitmapFont *FpsDisplayFont;
extern BitmapFont *MenuFont;
extern BitmapFont *HighscoreFont;

// The font of every operation that takes none; loading a font selects it.
void SelectFont(BitmapFont *font);
BitmapFont *SelectedFont(void);

int GlyphHeight(const BitmapFont *font);
// The width of the character's glyph (the space width for 32, 0 without glyph).
int GlyphWidth(const BitmapFont *font, int code);
// What the text shows for the character at p, and in *length how many bytes
// it takes (at least 1; p must not be at the terminator): the code of the
// glyph to draw, or -1 for a control byte, which shows nothing. A tab shows as
// a blank; a character the font has no glyph for (an UTF-8 sequence, taken
// whole, or a stray byte above 127) shows as the stand-in "?". A character
// below 256 that the font does have is drawn with its own glyph.
int ShownCode(const BitmapFont *font, const char *p, int *length);
// Sum of the widths of what the text shows; 0 for an empty text.
int MeasureText(const BitmapFont *font, const char *text);

// The raw pixel value at (x, y) for 1 to 4 bytes per pixel (all bits set for
// other sizes). Outside the surface nothing is read and the result is 0.
Uint32 GetPixel(SDL_Surface *surface, int x, int y);
// Writes the raw pixel value; outside the surface nothing is written. The
// caller locks the surface where it must be locked.
void WritePixel(SDL_Surface *surface, int x, int y, Uint32 value);

// Draws one character with its top left corner at (x, y), inside the surface's
// clip rectangle; returns its advance, the glyph's whole width however much of
// it the clip rectangle lets through (the space width for a blank, 0 for a
// code without glyph), so a text cut at an edge keeps its length.
int DrawGlyph(SDL_Surface *surface, BitmapFont *font, int x, int y, int code);
int DrawGlyph(SDL_Surface *surface, int x, int y, int code);
// Draws what the text shows (ShownCode) one character after the other.
void DrawText(SDL_Surface *surface, BitmapFont *font, int x, int y, const char *text);
void DrawText(SDL_Surface *surface, int x, int y, const char *text);
// Formats (cut at 1000 characters) and draws.
void PrintText(SDL_Surface *surface, BitmapFont *font, int x, int y, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
void PrintText(SDL_Surface *surface, int x, int y, const char *format, ...) __attribute__((format(printf, 4, 5)));
// Draws centred across the surface's width: x = width / 2 - text width / 2.
void DrawCenteredText(SDL_Surface *surface, BitmapFont *font, int y, const char *text);
void DrawCenteredText(SDL_Surface *surface, int y, const char *text);
void PrintCenteredText(SDL_Surface *surface, BitmapFont *font, int y, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void PrintCenteredText(SDL_Surface *surface, int y, const char *format, ...) __attribute__((format(printf, 3, 4)));

// A new font from a picture file, zoomed by scale; none when there is no file
// name or the picture cannot be used, and then, when why is given, the reason
// in why. The new font is selected.
BitmapFont *LoadBitmapFont(const char *file, float scale, char *why = nullptr, size_t why_size = 0);
// The same from a picture already loaded, which the font takes over (it is
// freed when no font comes of it). The glyph table is read from the picture
// at its own size; the zoomed glyph rectangles are where the zoom put those
// columns and rows, so no glyph is lost or shifted at any scale.
BitmapFont *FontFromPicture(SDL_Surface *picture, float scale, char *why = nullptr, size_t why_size = 0);
// Frees a font made by LoadBitmapFont; the selection is cleared if it was selected.
void FreeBitmapFont(BitmapFont *font);
// Loads the game's fonts from "graphics/", in place of those loaded before,
// each from the picture drawn at the size it is shown at when there is one,
// else zoomed from its design size. A font that cannot be used ends the
// program with its file and the reason. FpsDisplayFont is selected afterwards.
int LoadGameFonts(void);
// Frees the game's fonts and clears the four globals.
void ReleaseGameFonts(void);

#endif
