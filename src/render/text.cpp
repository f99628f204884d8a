// SPDX-License-Identifier: GPL-2.0-or-later
// The text terminal: the cursor, printing at it, wrapped and scrolling text
// and the text entry by character wheel.
#include "render/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "core/shutdown.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/video.h"

int TextCursorX = 0;
int TextCursorY = 0;

const char TextWheel[TEXT_WHEEL_CHARS + 3] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789*.";
enum { WHEEL_EDITING = 62, WHEEL_EMPTY = 63 };

static char cursor_text[PRINT_AT_CURSOR_BUFFER_SIZE];
// A line feed of PrintAtCursor moves down by the glyph height and 2, times this.
static const double PRINT_LINE_FACTOR = 1.1;
static TextPassHook pass_hook = nullptr;

void SetTextPassHook(TextPassHook hook) { pass_hook = hook; }

void PassOfWaitingLoop(void) {
  if (pass_hook != nullptr) pass_hook();
}

static Sint16 ClampToRect16(int v) { return (Sint16)(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

SDL_Surface *CopySurfaceArea(SDL_Surface *source, SDL_Rect area) {
  if (source == nullptr) return nullptr;
  const SDL_PixelFormat *f = source->format;
  int w = area.w > 0 ? area.w : 1;
  int h = area.h > 0 ? area.h : 1;
  SDL_Surface *copy =
      SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  if (copy == nullptr) return nullptr;
  if (f->palette != nullptr) SDL_SetPalette(copy, SDL_LOGPAL, f->palette->colors, 0, f->palette->ncolors);
  // A plain copy of the pixels: the source's own alpha and key do not apply.
  Uint32 flags = source->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY);
  Uint8 alpha = f->alpha;
  Uint32 key = f->colorkey;
  if (flags & SDL_SRCALPHA) SDL_SetAlpha(source, 0, alpha);
  if (flags & SDL_SRCCOLORKEY) SDL_SetColorKey(source, 0, key);
  SDL_BlitSurface(source, &area, copy, nullptr);
  if (flags & SDL_SRCALPHA) SDL_SetAlpha(source, SDL_SRCALPHA, alpha);
  if (flags & SDL_SRCCOLORKEY) SDL_SetColorKey(source, SDL_SRCCOLORKEY, key);
  return copy;
}

// A carriage return ends a line as a line feed does; the pair of the two
// (a line end written on another system) ends one line.
static int IsLineEnd(char c) { return c == '\n' || c == '\r'; }

void PrintAtCursor(SDL_Surface *surface, int x, int y, const char *format, ...) {
  if (x == -1) x = TextCursorX;
  if (y == -1) y = TextCursorY;
  TextCursorX = x;
  TextCursorY = y;
  va_list args;
  va_start(args, format);
  vsnprintf(cursor_text, sizeof cursor_text, format, args);
  va_end(args);
  BitmapFont *font = SelectedFont();
  int width = MeasureText(font, cursor_text);
  DrawText(surface, font, x, y, cursor_text);
  if (surface == Screen)
    UpdateDisplayArea(
        {ClampToRect16(x), ClampToRect16(y), (Uint16)(width > 65535 ? 65535 : width), (Uint16)(GlyphHeight(font) + 2)});
  size_t length = strlen(cursor_text);
  if (length > 0 && IsLineEnd(cursor_text[length - 1])) {
    TextCursorX = x;
    TextCursorY = (int)(y + (GlyphHeight(font) + 2) * PRINT_LINE_FACTOR);
  } else {
    TextCursorY = y;
    TextCursorX = x + width;
  }
}

// Draws the glyph of a code that ShownCode gave at the cursor and moves on.
static void ShowCode(int code) {
  if (code < 0) return;
  DrawGlyph(Screen, TextCursorX, TextCursorY, code);
  TextCursorX += GlyphWidth(SelectedFont(), code);
}

int PrintLineStep(void) { return (int)((GlyphHeight(SelectedFont()) + 2) * PRINT_LINE_FACTOR); }

void DisplayChar(int code) {
  if (code <= 0 || code > 255) return;
  const char one[2] = {(char)code, 0};
  int length;
  ShowCode(ShownCode(SelectedFont(), one, &length));
}

static SDL_Rect WholeScreen(void) { return {0, 0, ScreenRect.w, ScreenRect.h}; }

int linebreak_needed(const char *text, const SDL_Rect *rect) {
  if (text == nullptr) {
    DebugLog(0, "ERROR: linebreak_needed() called with NULL pointer! \n");
    ShutdownProgram(-1);
  }
  SDL_Rect area = rect != nullptr ? *rect : WholeScreen();
  if (text[0] != ' ' || text[1] == ' ' || IsLineEnd(text[1]) || text[1] == 0) return 0;
  BitmapFont *font = SelectedFont();
  int right = area.x + area.w;
  int sum = 0, length = 1;
  for (const char *p = text + 1; *p != 0 && *p != ' ' && !IsLineEnd(*p); p += length) {
    int code = ShownCode(font, p, &length);
    int w = code >= 0 ? GlyphWidth(font, code) : 0;
    sum += w;
    if (TextCursorX + sum > right - w) return 1;
  }
  return 0;
}

static void NewLine(const SDL_Rect &area) {
  TextCursorX = area.x;
  TextCursorY = (int)(TextCursorY + GlyphHeight(SelectedFont()) * 1.2);
}

int ShowWrappedText(const char *text, int x, int y, const SDL_Rect *rect) {
  if (x != -1) TextCursorX = x;
  if (y != -1) TextCursorY = y;
  int start_y = TextCursorY;
  SDL_Rect area = rect != nullptr ? *rect : WholeScreen();
  SDL_Rect old_clip = {0, 0, 0, 0};
  if (Screen != nullptr) {
    SDL_GetClipRect(Screen, &old_clip);
    if (rect != nullptr) SDL_SetClipRect(Screen, &area);
  }
  // The break test comes before each character, the first one too, so a
  // text that starts with a blank and a word too long for the line starts on
  // the next line.
  int length = 1;
  for (const char *p = text != nullptr ? text : ""; *p != 0; p += length) {
    length = 1;
    if (linebreak_needed(p, &area)) {
      NewLine(area);
      p++;  // the blank that broke the line is not drawn
    }
    if (TextCursorY >= area.y + area.h) break;
    if (IsLineEnd(*p)) {
      if (p[0] == '\r' && p[1] == '\n') length = 2;
      NewLine(area);
    } else {
      ShowCode(ShownCode(SelectedFont(), p, &length));
    }
  }
  if (Screen != nullptr) SDL_SetClipRect(Screen, &old_clip);
  return (area.y > TextCursorY || start_y > area.y + area.h) ? 0 : 1;
}

static int Elapsed(Uint32 since) { return (int)(ClockTicks() - since); }

static int ConfirmHeld(void) { return KeyHeld(SDLK_SPACE) || MouseLeftHeld(); }

int ShowScrollingText(const char *text, const SDL_Rect *rect, int seconds) {
  if (Screen == nullptr) return 0;
  SDL_Rect area = rect != nullptr ? *rect : WholeScreen();
  SDL_Surface *saved = CopySurfaceArea(Screen, {0, 0, (Uint16)Screen->w, (Uint16)Screen->h});
  Uint32 start = ClockTicks();
  long needed_ms = (long)seconds * 1000;
  float top = area.y;
  int speed = 30;  // pixels per second, upward
  int first_pass = 1;
  int result = 0;
  // The motion is measured from one move to the next, so no time between
  // passes is lost, however short they are.
  Uint32 noted = ClockTicks();
  // The text is drawn again only when it has moved by a whole pixel; between
  // those moves the pass sleeps.
  int drawn_top = 0;
  for (;;) {
    PassOfWaitingLoop();
    if (first_pass || (int)top != drawn_top) {
      if (saved != nullptr) SDL_BlitSurface(saved, nullptr, Screen, nullptr);
      // The cursor is set here rather than passed: a top at y = -1 would read as "keep the cursor".
      TextCursorX = area.x;
      TextCursorY = drawn_top = (int)top;
      if (!ShowWrappedText(text, -1, -1, &area)) {
        result = 0;
        break;
      }
      FlipDisplay();
    } else {
      ClockDelay(WAITING_PASS_MS);
    }
    if (first_pass) {
      Uint32 wait_start = ClockTicks();
      while (!ConfirmHeld() && Elapsed(wait_start) < 3500) {
        ClockDelay(10);
        PassOfWaitingLoop();
      }
      if (ConfirmHeld() && Elapsed(start) >= needed_ms) {
        result = 1;
        break;
      }
      noted = ClockTicks();
    }
    if (UpHeld() || WheelUpTaken()) {
      speed -= 5;
      if (speed < -150) speed = -150;
    }
    if (DownHeld() || WheelDownTaken()) {
      speed += 5;
      if (speed > 150) speed = 150;
    }
    if (ConfirmTaken() && Elapsed(start) >= needed_ms) {
      result = 1;
      break;
    }
    Uint32 now = ClockTicks();
    top -= (float)(now - noted) * (float)speed / 1000.0f;
    noted = now;
    // The text never sinks below the window.
    if (top > area.y + area.h) {
      top = area.y + area.h;
      if (speed < 0) speed = 0;
    }
    first_pass = 0;
  }
  if (saved != nullptr) {
    SDL_BlitSurface(saved, nullptr, Screen, nullptr);
    SDL_FreeSurface(saved);
  }
  FlipDisplay();
  return result;
}

char *GetString(int length, int echo, TextSoFar so_far) {
  if (echo == 1) {
    printf("\nGetString(): sorry, echo=1 currently not implemented!");
    return nullptr;
  }
  if (length < 0) length = 0;
  BitmapFont *font = SelectedFont();
  SDL_Rect strip = {ClampToRect16(TextCursorX), ClampToRect16(TextCursorY), ScreenRect.w, (Uint16)GlyphHeight(font)};
  SDL_Surface *saved = CopySurfaceArea(Screen, strip);
  char *text = (char *)MyMalloc((long)length + 5);
  memset(text, TextWheel[WHEEL_EMPTY], (size_t)length);
  int p = 0;
  int i = WHEEL_EDITING;
  ForgetKey('y');
  ForgetKey('n');
  ForgetKey(SDLK_RSHIFT);
  // The position being edited shows "*" from the start, so an entry ended at
  // once is empty and the text never holds an empty-position mark.
  if (p < length) text[p] = TextWheel[i];
  for (;;) {
    if (saved != nullptr && Screen != nullptr) {
      SDL_Rect target = strip;
      SDL_BlitSurface(saved, nullptr, Screen, &target);
    }
    // The field stands on black, readable over any picture.
    SDL_Rect backing = {strip.x, strip.y, (Uint16)MeasureText(font, text), strip.h};
    if (Screen != nullptr) SDL_FillRect(Screen, &backing, 0);
    DrawText(Screen, font, TextCursorX, TextCursorY, text);
    FlipDisplay();
    ClockDelay(50);
    PassOfWaitingLoop();
    // The arrow keys follow the handheld's stick; on a keyboard "w" and "s"
    // turn the wheel, as they move everywhere else.
    if (UpHeld()) {
      i = (i + 1) % TEXT_WHEEL_CHARS;
    } else if (DownHeld()) {
      i = (i + TEXT_WHEEL_CHARS - 1) % TEXT_WHEEL_CHARS;
    } else if (KeyHeld('y')) {
      ForgetKey('y');
      if (p < length && text[p] != TextWheel[WHEEL_EDITING]) p++;
      i = WHEEL_EDITING;
    } else if (KeyHeld('n')) {
      if (p < length && text[p] != TextWheel[WHEEL_EDITING]) p++;
      if (p < length) text[p] = 0;
      break;
    } else if (KeyHeld(SDLK_RSHIFT)) {
      ForgetKey(SDLK_RSHIFT);
      if (p < length) text[p] = TextWheel[WHEEL_EMPTY];
      if (p > 0) p--;
      i = WHEEL_EDITING;
    }
    if (p < length) text[p] = TextWheel[i];
    if (so_far != nullptr) {
      // As "n" would end it: the characters taken, and the one on the wheel.
      int end = p < length && text[p] != TextWheel[WHEEL_EDITING] ? p + 1 : p;
      char kept = text[end];
      text[end] = 0;
      so_far(text);
      text[end] = kept;
    }
  }
  SDL_FreeSurface(saved);
  DebugLog(2, "\n\nchar *GetString(..):  The final string is:\n%s\n\n", text);
  return text;
}
