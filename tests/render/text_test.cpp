// SPDX-License-Identifier: GPL-2.0-or-later
// The text terminal as drawn: the cursor, wrapped and scrolling text, and the text entry.
#include "render/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/input.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/video.h"
#include "support/display_recorder.h"
#include "support/pixel_surfaces.h"
#include "support/pushed_input.h"
#include "support/test_screen.h"

namespace {

enum { GLYPH_W = 10, GLYPH_H = 20 };

// Keys as the tests press them: the arrows arrive as the stick's direction
// buttons (the arrow keys mirror them), the rest as keyboard events.
enum Press { NONE, UP, DOWN, KEY_Y, KEY_N, SHIFT, SPACE, WHEEL_DOWN, KEY_W, KEY_S };

void Push(Press press, int down) {
  if (press == UP || press == DOWN) {
    PushJoyButton(press == UP ? JOY_DIR_UP : JOY_DIR_DOWN, down);
    return;
  }
  if (press == WHEEL_DOWN) {
    PushMouseButton(SDL_BUTTON_WHEELDOWN, down);
    return;
  }
  PushKey(press == KEY_Y   ? SDLK_y
          : press == KEY_N ? SDLK_n
          : press == KEY_W ? SDLK_w
          : press == KEY_S ? SDLK_s
          : press == SHIFT ? SDLK_RSHIFT
                           : SDLK_SPACE,
          down);
}

// The presses of each pass of a waiting loop, by pass or by virtual time.
std::vector<Press> pass_presses;
size_t pass_number;
Press held_press;
struct TimedPress {
  Uint32 at_ms;
  Press press;
  int down;
};
std::vector<TimedPress> timed_presses;
size_t next_timed;
std::vector<Uint32> pass_times;

void PressByPass(void) {
  Press now = pass_number < pass_presses.size() ? pass_presses[pass_number] : KEY_N;
  pass_number++;
  if (held_press != NONE && held_press != now) Push(held_press, 0);
  if (now != NONE && now != held_press) Push(now, 1);
  held_press = now;
}

void PressByTime(void) {
  Uint32 now = ClockTicks();
  pass_times.push_back(now);
  while (next_timed < timed_presses.size() && timed_presses[next_timed].at_ms <= now) {
    Push(timed_presses[next_timed].press, timed_presses[next_timed].down);
    next_timed++;
  }
}

struct TextTest : ::testing::Test {
  SDL_Surface *old_screen = nullptr;
  BitmapFont *font = nullptr;
  void SetUp() override {
    ASSERT_TRUE(OpenTestVideo()) << SDL_GetError();
    UseVirtualClock(1, 0, 1);
    PollInput();
    ResetInputState();
    old_screen = Screen;
    Screen = MakeSurface(32, 320, 240);
    Fill(Screen, 0, 0, 255);
    font = FontFromPicture(MakeFontPicture(std::vector<int>(94, GLYPH_W), GLYPH_H), 1.0f);
    ASSERT_EQ(GlyphHeight(font), GLYPH_H);
    TextCursorX = TextCursorY = 0;
    pass_presses.clear();
    pass_number = 0;
    held_press = NONE;
    timed_presses.clear();
    next_timed = 0;
    pass_times.clear();
  }
  void TearDown() override {
    SetTextPassHook(nullptr);
    FreeBitmapFont(font);
    SDL_FreeSurface(Screen);
    Screen = old_screen;
    ResetInputState();
    UseVirtualClock(0, 0, 0);
    CloseTestScreen();
  }
  bool Drawn(int x, int y) { return ColourAt(Screen, x, y) == 0xFFFFFFu; }
};

TEST_F(TextTest, PrintAtCursorMovesTheCursorAfterTheTextOrToTheNextLine) {
  // Lines are (20 + 2) * 1.1 = 24.2 pixels apart, truncated after adding.
  struct Step {
    int x, y;
    std::string text;
    int cursor_x, cursor_y;
  } steps[] = {
      {5, 7, "ab\n", 5, 31},
      {-1, -1, "cd\n", 5, 55},
      {-1, -1, "xyz", 35, 55},
      {-1, -1, "", 35, 55},
      {-1, 100, "q", 45, 100},
      {200, -1, "a\nb", 220, 100},
      {0, 120, "ef\r", 0, 144},                                // a carriage return at the end is a line end too
      {0, 200, std::string(12000, '!'), 9999 * GLYPH_W, 200},  // cut to the 10000-byte buffer
  };
  for (const Step &s : steps) {
    PrintAtCursor(Screen, s.x, s.y, "%s", s.text.c_str());
    EXPECT_EQ(TextCursorX, s.cursor_x) << s.text.substr(0, 10);
    EXPECT_EQ(TextCursorY, s.cursor_y) << s.text.substr(0, 10);
  }
  EXPECT_TRUE(Drawn(5, 7));      // "a" of the first line
  EXPECT_TRUE(Drawn(5, 31));     // "c" of the second
  EXPECT_FALSE(Drawn(5, 8));     // a transparent row of the glyph
  EXPECT_TRUE(Drawn(210, 100));  // "b" right after the line feed, which drew nothing
  EXPECT_FALSE(Drawn(220, 100));
}

TEST_F(TextTest, LinebreakIsNeededWhenTheWordLeavesNoGlyphOfRoom) {
  struct Case {
    int cursor_x;
    const char *text;
    SDL_Rect rect;
    int needed;
  } cases[] = {
      {80, " ab", {0, 0, 100, 50}, 1},          // the word would end exactly at the right edge
      {70, " ab", {0, 0, 100, 50}, 0},          // one glyph of room to spare
      {81, " a", {0, 0, 100, 50}, 1},           // a word of one glyph
      {130, " ab", {50, 0, 100, 50}, 1},        // the edge is at x + w
      {120, " ab", {50, 0, 100, 50}, 0},        // and one glyph to spare there
      {0, " abcdefghijk", {0, 0, 100, 50}, 1},  // longer than the line
      {0, "ab", {0, 0, 10, 50}, 0},             // no blank in front
      {0, "  ab", {0, 0, 10, 50}, 0},           // two blanks
      {0, " \nab", {0, 0, 10, 50}, 0},          // a line feed after the blank
      {0, " ", {0, 0, 10, 50}, 0},              // the text ends after the blank
      {0, "", {0, 0, 10, 50}, 0},               // no text at all
      {80, " ab cdefgh", {0, 0, 110, 50}, 0},   // only the first word counts
  };
  for (const Case &c : cases) {
    TextCursorX = c.cursor_x;
    EXPECT_EQ(linebreak_needed(c.text, &c.rect), c.needed) << c.cursor_x << " '" << c.text << "'";
  }
  // Without a rectangle the line is the screen's width.
  TextCursorX = ScreenRect.w - 40;
  EXPECT_EQ(linebreak_needed(" abc", nullptr), 0);
  TextCursorX++;
  EXPECT_EQ(linebreak_needed(" abc", nullptr), 1);
  EXPECT_EXIT(linebreak_needed(nullptr, nullptr), ::testing::ExitedWithCode(255),
              "linebreak_needed\\(\\) called with NULL pointer");
}

TEST_F(TextTest, WrappedTextBreaksAtBlanksAndLineFeedsInsideItsRectangle) {
  struct Case {
    const char *text;
    int x, y;
    SDL_Rect rect;
    int cursor_x, cursor_y, result;
  } cases[] = {
      {"ab\ncd", 10, 5, {10, 5, 200, 100}, 30, 29, 1},  // a line feed goes 20 * 1.2 = 24 down
      {"aaaa bbbb", 0, 0, {0, 0, 85, 100}, 40, 24, 1},  // the blank that breaks is dropped
      {" abcd", 70, 0, {0, 0, 100, 100}, 40, 24, 1},    // a leading blank breaks at once
      {"a b c", 0, 0, {0, 0, 200, 100}, 50, 0, 1},
      {"ab\n\n\n\n\nzz", 0, 0, {0, 0, 200, 50}, 0, 72, 1},  // stops below the rectangle
      {"ab", 0, 0, {0, 50, 200, 50}, 20, 0, 0},             // ended above the top
      {"ab", 0, 150, {0, 50, 200, 50}, 0, 150, 0},          // started below the bottom
      {"", -1, -1, {0, 0, 10, 10}, 0, 150, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Fill(Screen, 0, 0, 255);
    EXPECT_EQ(ShowWrappedText(c.text, c.x, c.y, &c.rect), c.result);
    EXPECT_EQ(TextCursorX, c.cursor_x);
    EXPECT_EQ(TextCursorY, c.cursor_y);
  }
  // "aaaa bbbb": the second word starts the second line without its blank.
  Fill(Screen, 0, 0, 255);
  SDL_Rect rect = {0, 0, 85, 100};
  ShowWrappedText("aaaa bbbb", 0, 0, &rect);
  EXPECT_TRUE(Drawn(0, 24));
  EXPECT_TRUE(Drawn(39, 24));
  EXPECT_FALSE(Drawn(40, 24));
  EXPECT_FALSE(Drawn(40, 0));
}

TEST_F(TextTest, WrappedTextDrawsOnlyInsideItsRectangleAndRestoresTheClip) {
  SDL_Rect old_clip = {1, 2, 300, 200};
  SDL_SetClipRect(Screen, &old_clip);
  SDL_Rect rect = {20, 10, 25, 22};
  ShowWrappedText("abcdefgh\nabcdefgh", 15, 10, &rect);
  SDL_Rect clip;
  SDL_GetClipRect(Screen, &clip);
  EXPECT_EQ(std::vector<int>({clip.x, clip.y, clip.w, clip.h}), std::vector<int>({1, 2, 300, 200}));
  for (int y = 0; y < 60; y++)
    for (int x = 0; x < 100; x++) {
      bool inside = x >= 20 && x < 45 && y >= 10 && y < 32;
      if (!inside) {
        ASSERT_FALSE(Drawn(x, y)) << x << "," << y;
      }
    }
  EXPECT_TRUE(Drawn(20, 10));
  // Without a rectangle the clip stays as it was.
  Fill(Screen, 0, 0, 255);
  ShowWrappedText("a", 0, 0, nullptr);
  EXPECT_FALSE(Drawn(0, 0));
  ShowWrappedText("a", 1, 2, nullptr);
  EXPECT_TRUE(Drawn(1, 2));
}

TEST_F(TextTest, LineEndsOfEveryKindAndCharactersWithoutGlyphKeepTheTextGoing) {
  // Texts from files written elsewhere: line ends of carriage return and line
  // feed, tabs, letters beyond the font's and stray control bytes.
  struct Case {
    const char *text;
    int cursor_x, cursor_y;
    int drawn_to, blank_from, blank_to;  // the first line is drawn from 0 up to drawn_to but for a blank
  } cases[] = {
      {"ab\r\ncd", 20, 24, 20, 0, 0},          // one line end, not two
      {"ab\rcd", 20, 24, 20, 0, 0},            // a carriage return alone ends the line too
      {"ab\r\n\r\ncd", 20, 48, 20, 0, 0},      // an empty line between
      {"a\tb", 30, 0, 30, 10, 20},             // the tab as a blank
      {"\xC3\xA9t\xC3\xA9", 30, 0, 30, 0, 0},  // "été": one stand-in for each accented letter
      {"a\x01\x1b\x7f"
       "b",
       20, 0, 20, 0, 0},             // control bytes show nothing
      {"caf\xE9", 40, 0, 40, 0, 0},  // a byte of an older encoding: one stand-in
      // Letters, not bytes, decide the break: two fit, four do not.
      {"aaaa \xC3\xA9\xC3\xA9", 70, 0, 70, 40, 50},
      {"aaaa \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 40, 24, 40, 0, 0},
  };
  SDL_Rect rect = {0, 0, 85, 100};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Fill(Screen, 0, 0, 255);
    EXPECT_EQ(ShowWrappedText(c.text, 0, 0, &rect), 1);
    EXPECT_EQ(TextCursorX, c.cursor_x);
    EXPECT_EQ(TextCursorY, c.cursor_y);
    for (int x = 0; x < 85; x++) ASSERT_EQ(Drawn(x, 0), x < c.drawn_to && (x < c.blank_from || x >= c.blank_to)) << x;
  }
  // The same rule one byte at a time.
  struct Char {
    int code, advance;
  } chars[] = {{'~', GLYPH_W}, {'\t', GLYPH_W}, {200, GLYPH_W}, {7, 0}, {'\n', 0}, {0, 0}, {300, 0}};
  for (const Char &c : chars) {
    TextCursorX = 3;
    DisplayChar(c.code);
    EXPECT_EQ(TextCursorX, 3 + c.advance) << c.code;
  }
}

struct GetStringCase {
  std::vector<Press> presses;  // one per pass; "n" once they run out
  int length;
  const char *result;
};

TEST_F(TextTest, GetStringTurnsTheWheelTakesErasesAndEnds) {
  GetStringCase cases[] = {
      {{KEY_N}, 10, ""},       // ended at once
      {{UP, KEY_N}, 10, "B"},  // the wheel starts at "*"
      {{DOWN, KEY_N}, 10, "9"},
      {{UP, UP, UP, DOWN, KEY_N}, 10, "C"},
      {{KEY_Y, UP, KEY_N}, 10, "B"},  // "y" on "*" does not advance
      {{UP, KEY_Y, UP, UP, KEY_N}, 10, "BC"},
      {{UP, KEY_Y, KEY_N}, 10, "B"},                   // ended on a fresh "*"
      {{UP, KEY_Y, SHIFT, KEY_N}, 10, ""},             // erased again
      {{UP, KEY_Y, UP, KEY_Y, KEY_N}, 2, "BB"},        // full
      {{UP, KEY_Y, UP, KEY_Y, UP, KEY_N}, 2, "BB"},    // no turning past the end
      {{UP, KEY_Y, UP, KEY_Y, SHIFT, KEY_N}, 2, "B"},  // erased at the last place
      {{UP, KEY_Y, KEY_N}, 0, ""},                     // no room at all
      {{DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, KEY_Y, KEY_N}, 3, "z"},
      // a keyboard turns the wheel with "w" and "s"
      {{KEY_W, KEY_Y, KEY_W, KEY_W, KEY_S, KEY_N}, 10, "BB"},
  };
  SetTextPassHook(PressByPass);
  for (const GetStringCase &c : cases) {
    SCOPED_TRACE(c.result);
    pass_presses = c.presses;
    pass_number = 0;
    if (held_press != NONE) Push(held_press, 0);
    held_press = NONE;
    Uint32 before = ClockTicks();
    char *text = GetString(c.length, 2);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.result);
    EXPECT_EQ(text[c.length], 0);
    free(text);
    EXPECT_GE(ClockTicks() - before, 50u * pass_number);  // about 20 passes a second
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetString(10, 1), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nGetString(): sorry, echo=1 currently not implemented!");
}

TEST_F(TextTest, GetStringShowsTheFieldAtTheCursorOverWhatWasThere) {
  TextCursorX = 30;
  TextCursorY = 40;
  SetTextPassHook(PressByPass);
  pass_presses = {UP, KEY_Y, KEY_N};
  char *text = GetString(4, 0);
  EXPECT_STREQ(text, "B");
  free(text);
  // The last pass showed "B*..": four glyphs from x 30 on row 40, nothing on the row above.
  EXPECT_TRUE(Drawn(30, 40));
  EXPECT_TRUE(Drawn(69, 40));
  EXPECT_FALSE(Drawn(70, 40));
  EXPECT_FALSE(Drawn(30, 39));
}

TEST_F(TextTest, OnTheEightBitDisplayTextIsPrintedEnteredAndFlipped) {
  SDL_Surface *own = Screen;
  ASSERT_TRUE(UseTestScreen(160, 120, 8));
  SDL_FillRect(Screen, nullptr, 0);
  PrintAtCursor(Screen, 150, 110, "abc\n");  // its display area reaches past the screen
  EXPECT_NE(GetPixel(Screen, 150, 110), 0u);
  SDL_FillRect(Screen, nullptr, 0);
  SetTextPassHook(PressByPass);
  pass_presses = {UP, KEY_N};
  char *text = GetString(3, 0);  // at the cursor of the next line, below the screen
  EXPECT_STREQ(text, "B");
  free(text);
  TextCursorX = 10;
  TextCursorY = 50;
  pass_number = 0;
  char *shown = GetString(3, 0);
  EXPECT_STREQ(shown, "B");
  free(shown);
  EXPECT_NE(GetPixel(Screen, 10, 50), 0u);
  SDL_Rect rect = {0, 0, 160, 60};
  timed_presses = {{0, SPACE, 1}};
  SetTextPassHook(PressByTime);
  EXPECT_EQ(ShowScrollingText("ab", &rect, 0), 1);
  Screen = own;
}

struct ScrollingTest : TextTest {
  SDL_Rect rect = {20, 30, 200, 100};
  void SetUp() override {
    TextTest::SetUp();
    SetTextPassHook(PressByTime);
  }
  void At(Uint32 ms, Press press, int down) { timed_presses.push_back({ms, press, down}); }
  void Tap(Uint32 ms, Press press) {
    At(ms, press, 1);
    At(ms + 30, press, 0);
  }
  // The text of lines lines of "ab", one above the other.
  static std::string Lines(int lines) {
    std::string text = "ab";
    for (int i = 1; i < lines; i++) text += "\nab";
    return text;
  }
};

TEST_F(ScrollingTest, PlayerEndsItOnlyAfterTheGivenSeconds) {
  // The text passes the top at y = -1 on its way, which must not read as "keep the cursor".
  At(0, SPACE, 1);  // held from the start: the first wait ends, but too early to finish
  At(100, SPACE, 0);
  Tap(2000, SPACE);
  Tap(5000, SPACE);
  EXPECT_EQ(ShowScrollingText(Lines(40).c_str(), &rect, 5), 1);
  Uint32 end = ClockTicks();
  EXPECT_GE(end, 5000u);
  EXPECT_LT(end, 5100u);
}

TEST_F(ScrollingTest, TextScrollsOutOfTheTopAtThirtyPixelsASecondAndTheScreenIsRestored) {
  Fill(Screen, 0, 80, 0);
  SDL_Rect box = {100, 150, 10, 10};
  SDL_FillRect(Screen, &box, Rgb(Screen, 255, 0, 0));
  // Two lines: out of the top once the second line's top (24 below) is above
  // the window, after 24 pixels at 30 a second, following the first pass's 3.5 s wait.
  EXPECT_EQ(ShowScrollingText(Lines(2).c_str(), &rect, 0), 0);
  Uint32 end = ClockTicks();
  EXPECT_GE(end, 3500u + 24000u / 30u);
  EXPECT_LT(end, 3500u + 24000u / 30u + 100u);
  EXPECT_EQ(ColourAt(Screen, 20, 30), 0x005000u);
  EXPECT_EQ(ColourAt(Screen, 100, 150), 0xFF0000u);
}

// The briefing's scroll shows a picture for each pixel the text moves, and
// between those it sleeps: on a clock that only the sleeps move, the text
// still leaves the window at thirty pixels a second.
int scroll_passes = 0;
void PassThatCountsWithoutSleeping(void) {
  // A scroll that never slept would never end on this clock: moved on, it fails on the count.
  if (++scroll_passes > 20000) AdvanceVirtualClock(1);
}

TEST_F(ScrollingTest, ScrollPushesAPictureAPixelAndSleepsBetween) {
  UseVirtualClock(1, 0, 0);
  scroll_passes = 0;
  SetTextPassHook(PassThatCountsWithoutSleeping);
  DisplayRecorder display;
  EXPECT_EQ(ShowScrollingText(Lines(2).c_str(), &rect, 0), 0);
  Uint32 end = ClockTicks();
  EXPECT_GE(end, 3500u + 24000u / 30u);
  EXPECT_LT(end, 3500u + 24000u / 30u + 100u);
  // The first picture, one for each of the 24 pixels and the one that finds the
  // text gone, and the screen given back.
  EXPECT_LE(display.Of(DISPLAY_WHOLE).size(), 1u + 25u + 1u);
}

TEST_F(ScrollingTest, HoldingDownSpeedsUpToAHundredAndFiftyPixelsASecond) {
  At(0, DOWN, 1);
  // Twenty lines leave the top after 19 * 24 + 1 = 457 pixels.
  EXPECT_EQ(ShowScrollingText(Lines(20).c_str(), &rect, 0), 0);
  Uint32 moving = ClockTicks() - 3500;
  EXPECT_GE(moving, 457000u / 150u);
  EXPECT_LT(moving, 457000u / 150u + 300u);
}

TEST_F(ScrollingTest, HoldingUpReversesItDownToTheBottomEdgeWhereItRests) {
  At(0, UP, 1);
  At(8000, UP, 0);
  // At rest on the bottom edge; six wheel steps down start it again at 30 pixels a second.
  for (int i = 0; i < 6; i++) At(8000, WHEEL_DOWN, 1);
  EXPECT_EQ(ShowScrollingText(Lines(3).c_str(), &rect, 0), 0);
  // From the bottom edge the text has 100 + 2 * 24 + 1 pixels to go.
  Uint32 moving = ClockTicks() - 8000;
  EXPECT_GE(moving, 149000u / 30u);
  EXPECT_LT(moving, 149000u / 30u + 200u);
}

}  // namespace
