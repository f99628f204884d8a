// SPDX-License-Identifier: GPL-2.0-or-later
// The text terminal on top of the bitmap fonts: a text cursor, formatted
// output at the cursor, word-wrapped text in a rectangle, a scrolling text
// screen and a text entry that needs no more than a stick and three buttons.
// Everything draws with the selected font, on Screen unless a surface is given.
#ifndef CORVANE_RENDER_TEXT_H
#define CORVANE_RENDER_TEXT_H

#include <SDL.h>

enum {
  PRINT_AT_CURSOR_BUFFER_SIZE = 10000,  // a text of PrintAtCursor holds at most 9999 characters
  TEXT_WHEEL_CHARS = 62                 // letters and digits on the wheel of GetString
};

// Where the next text goes (top left corner, screen pixels).
extern int TextCursorX;
extern int TextCursorY;

// The wheel of GetString, then "*" (being edited, nothing chosen) and "." (empty).
extern const char TextWheel[TEXT_WHEEL_CHARS + 3];

// Formats and draws at (x, y); -1 keeps the cursor's value. Afterwards the
// cursor stands after the text, or at the start of the next line when the
// text ends with a line end. Line ends inside the text draw nothing.
void PrintAtCursor(SDL_Surface *surface, int x, int y, const char *format, ...) __attribute__((format(printf, 4, 5)));
// How far down PrintAtCursor's line feed moves a cursor at y >= 0, with the selected font.
int PrintLineStep(void);
// Draws what the selected font shows for the byte code at the cursor and
// advances it: a tab as a blank, a byte above 127 without glyph as the
// stand-in "?", a control byte not at all.
void DisplayChar(int code);
// 1 when text starts with a single blank and the word after it does not fit
// on the cursor's line of rect (it needs the room of its last glyph to spare).
int linebreak_needed(const char *text, const SDL_Rect *rect);
// Draws the text from (x, y) (-1 keeps the cursor), wrapped at blanks inside
// rect (none: the whole screen, unclipped). A line feed, a carriage return or
// the pair of both ends a line; other characters show as ShownCode says. 0
// when the text ended above the top of rect or started below its bottom, else 1.
int ShowWrappedText(const char *text, int x, int y, const SDL_Rect *rect);
// Scrolls the text up through rect (none: the whole screen) until it has left
// the top (0) or the player ends it with Space or a click once seconds have
// passed (1). Up and down change the speed. The screen is restored afterwards.
int ShowScrollingText(const char *text, const SDL_Rect *rect, int seconds);
// A text of at most length wheel characters, entered at the cursor: up and
// down turn the wheel, "y" takes the character, right shift erases, "n" ends.
// The caller frees the text. With echo 1 there is nothing (not available).
// While the player enters it, so_far (when given) hears after every pass what
// ending the entry then would give, so an end of the program meanwhile can
// keep what was typed.
typedef void (*TextSoFar)(const char *text);
char *GetString(int length, int echo, TextSoFar so_far = nullptr);

// A new surface in the format of source (palette too) holding a copy of the
// area of source; none without a source.
SDL_Surface *CopySurfaceArea(SDL_Surface *source, SDL_Rect area);

// Test seam: called once in every pass of the screens that wait (ShowScrollingText,
// GetString, the white noise) before they read input, so a test can push the
// events of that moment or look at what was shown.
typedef void (*TextPassHook)(void);
void SetTextPassHook(TextPassHook hook);
// Each pass of such a loop calls this.
void PassOfWaitingLoop(void);

#endif
