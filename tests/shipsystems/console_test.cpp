// SPDX-License-Identifier: GPL-2.0-or-later
// The console driven by a scripted player: its menu, the droid database and both maps.
#include "shipsystems/console.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/frame_clock.h"
#include "app/game_loop.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/screen_hooks.h"
#include "core/types.h"
#include "world/influencer.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/picture_scaling.h"
#include "render/picture_set.h"
#include "render/takeover_sheet.h"
#include "render/video.h"
#include "shipsystems/droid_pages.h"
#include "ship_screen_fixture.h"
#include "support/pushed_input.h"
#include "support/pixel_surfaces.h"
#include "support/temp_tree.h"
#include "support/test_screen.h"

using namespace ship_screen_test;

namespace {

// Plain colours stand in for the console's pictures, so a test can tell from the
// screen which menu entry is lit and which arrows a droid page shows.
const Uint32 EntryColours[CONSOLE_ENTRIES] = {0x800000, 0x008000, 0x000080, 0x808000};
const Uint32 ArrowColours[DROID_ARROW_COUNT] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF};
const Uint32 BackgroundColour = 0x303040;

SDL_Surface *Solid(int w, int h, Uint32 colour) {
  SDL_Surface *s = MakeSurface(32, w, h);
  Fill(s, (Uint8)(colour >> 16), (Uint8)(colour >> 8), (Uint8)colour);
  return s;
}

struct ConsoleTest : ShipScreenTest {
  void SetUp() override {
    ShipScreenTest::SetUp();
    LoadGameFonts();
    ConsoleBg1Picture = Solid(640, 480, BackgroundColour);
    ConsoleBg2Picture = Solid(640, 480, BackgroundColour);
    ConsoleFgPicture = MakeSurface(32, 400, 256);
    for (int k = 0; k < CONSOLE_ENTRIES; k++) {
      SDL_Rect column = {(Sint16)(100 * k), 0, 100, 256};
      SDL_FillRect(
          ConsoleFgPicture, &column,
          Rgb(ConsoleFgPicture, (Uint8)(EntryColours[k] >> 16), (Uint8)(EntryColours[k] >> 8), (Uint8)EntryColours[k]));
    }
    ArrowUpPicture = Solid(25, 13, ArrowColours[DROID_ARROW_UP]);
    ArrowDownPicture = Solid(25, 13, ArrowColours[DROID_ARROW_DOWN]);
    ArrowLeftPicture = Solid(13, 25, ArrowColours[DROID_ARROW_LEFT]);
    ArrowRightPicture = Solid(13, 25, ArrowColours[DROID_ARROW_RIGHT]);
    Me.type = 0;
    records.clear();
    // Long after the start, so the mouse counts as unused until a test moves it.
    AdvanceVirtualClock(10000);
  }
  void TearDown() override {
    SDL_Surface **pictures[] = {&ConsoleBg1Picture, &ConsoleBg2Picture, &ConsoleFgPicture, &ArrowUpPicture,
                                &ArrowDownPicture,  &ArrowLeftPicture,  &ArrowRightPicture};
    for (SDL_Surface **p : pictures) FreePicture(p);
    ReleaseDroidPortrait();
    ReleaseGameFonts();
    ShipScreenTest::TearDown();
  }

  // What a step saw on the screen while the console ran.
  struct Record {
    int lit;
    int status;
    bool arrows[DROID_ARROW_COUNT];
    int pointer_x, pointer_y;
    int cursor_wanted;
    int block_w;
  };
  static std::vector<Record> records;

  static int LitEntry() {
    Uint32 c = ColourAt(Screen, ConsoleMenuRect.x + ConsoleMenuRect.w / 2, ConsoleMenuRect.y + 5);
    for (int k = 0; k < CONSOLE_ENTRIES; k++)
      if (c == EntryColours[k]) return k;
    return -1;
  }
  static void Look() {
    Record r = {};
    r.lit = LitEntry();
    r.status = Me.status;
    for (int a = 0; a < DROID_ARROW_COUNT; a++) {
      SDL_Rect rect = DroidPageArrowRect(a);
      r.arrows[a] = ColourAt(Screen, rect.x + rect.w / 2, rect.y + rect.h / 2) == ArrowColours[a];
    }
    SDL_GetMouseState(&r.pointer_x, &r.pointer_y);
    r.cursor_wanted = CursorWanted;
    r.block_w = BlockRect.w;
    records.push_back(r);
  }
  static void LookStep() { scripted::Then(Look); }

  void Run() {
    EnterKonsole();
    EXPECT_EQ(scripted::Pending(), 0) << "the console closed before the script ended";
  }
  std::vector<int> Lit() const {
    std::vector<int> lit;
    for (const Record &r : records) lit.push_back(r.lit);
    return lit;
  }
  // Up, down, left, right shown, as a string "udlr" with '-' for an arrow not shown.
  static std::string Arrows(const Record &r) {
    std::string s = "udlr";
    for (int a = 0; a < DROID_ARROW_COUNT; a++)
      if (!r.arrows[a]) s[a] = '-';
    return s;
  }
  std::vector<std::string> ArrowsSeen() const {
    std::vector<std::string> seen;
    for (const Record &r : records) seen.push_back(Arrows(r));
    return seen;
  }
};

std::vector<ConsoleTest::Record> ConsoleTest::records;

TEST_F(ConsoleTest, TheMenuWrapsBothWaysAndTheStatusIsLoggedInWhileOpen) {
  LookStep();
  scripted::Key(SDLK_w);  // 0 -> 3
  LookStep();
  scripted::Key(SDLK_s);  // 3 -> 0
  LookStep();
  scripted::MouseButton(SDL_BUTTON_WHEELUP);
  LookStep();
  scripted::MouseButton(SDL_BUTTON_WHEELDOWN);
  scripted::Stick(JOY_DIR_DOWN);  // 0 -> 1, once, though the wheel made the pointer follow the keys
  LookStep();
  scripted::Key(SDLK_ESCAPE);
  Run();
  EXPECT_EQ(Lit(), (std::vector<int>{0, 3, 0, 3, 1}));
  for (const Record &r : records) EXPECT_EQ(r.status, STATUS_LOGGED_IN);
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  EXPECT_EQ(UserRect.y, UserRectClassic.y);
  EXPECT_EQ(UserRect.h, UserRectClassic.h);
}

// Escape, the right button and Space on "Logout" close the console; neither of
// the first two acts on the lit entry (the droid database would wait for a key).
TEST_F(ConsoleTest, EscapeAndTheRightButtonLeaveWithoutActing) {
  const std::function<void(void)> leaves[] = {
      [] { scripted::Key(SDLK_ESCAPE); },
      [] { scripted::MouseButton(SDL_BUTTON_RIGHT); },
      [] {
        scripted::Key(SDLK_w);
        scripted::Key(SDLK_SPACE);
      },
  };
  for (const auto &leave : leaves) {
    Me.status = STATUS_ACTIVATE;
    scripted::Start(20);
    scripted::Key(SDLK_s);
    leave();
    Run();
    EXPECT_EQ(Me.status, STATUS_MOBILE);
    PushMouseButton(SDL_BUTTON_RIGHT, 0);
  }
}

TEST_F(ConsoleTest, EscapeWithSpaceOnTheDeckMapShowsTheMapFirst) {
  int block_w = BlockRect.w;
  scripted::Key(SDLK_s);
  scripted::Key(SDLK_s);
  scripted::Keys({SDLK_SPACE, SDLK_ESCAPE});
  LookStep();  // the map waits for its own key
  scripted::Key(SDLK_SPACE);
  Run();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].block_w, block_w / 4);
  EXPECT_EQ(BlockRect.w, block_w);
  EXPECT_EQ(CurLevel, decks[0]);
  EXPECT_EQ(Me.pos.x, MainShaft[0].x);
  EXPECT_EQ(Me.status, STATUS_MOBILE);
}

TEST_F(ConsoleTest, ATypeZeroInfluencerSeesOnlyTypeZeroWithoutUpOrDownArrows) {
  Me.type = 0;
  scripted::Key(SDLK_s);
  scripted::Key(SDLK_SPACE);
  LookStep();
  scripted::Key(SDLK_w);
  LookStep();
  scripted::Key(SDLK_s);
  LookStep();
  scripted::Key(SDLK_ESCAPE);  // the browser
  scripted::Key(SDLK_ESCAPE);  // the console
  Run();
  EXPECT_EQ(ArrowsSeen(), (std::vector<std::string>{"---r", "---r", "---r"}));
}

TEST_F(ConsoleTest, TheBrowserGoesFromTypeZeroToTheInfluencersOwnAndThroughThreePages) {
  Me.type = 2;
  scripted::Key(SDLK_s);
  scripted::Key(SDLK_SPACE);
  LookStep();  // type 2, page 0
  for (int k = 0; k < 3; k++) {
    scripted::Key(SDLK_s);
    LookStep();  // types 1, 0, 0
  }
  for (int k = 0; k < 3; k++) scripted::Key(SDLK_w);
  LookStep();  // type 2 again
  for (int k = 0; k < 3; k++) {
    scripted::Key(SDLK_d);
    LookStep();  // pages 1, 2, 2
  }
  SDL_Rect left = DroidPageArrowRect(DROID_ARROW_LEFT);
  scripted::Pointer(left.x, left.y + left.h);  // a corner of the arrow
  scripted::MouseButton(SDL_BUTTON_LEFT);
  LookStep();  // page 1
  scripted::Key(SDLK_a);
  LookStep();                  // page 0
  scripted::Key(SDLK_SPACE);   // the browser
  scripted::Key(SDLK_ESCAPE);  // the console
  Run();
  EXPECT_EQ(ArrowsSeen(),
            (std::vector<std::string>{"-d-r", "ud-r", "u--r", "u--r", "-d-r", "-dlr", "-dl-", "-dl-", "-dlr", "-d-r"}));
}

// A strip narrower than one frame is one still frame, with a warning.
TEST_F(ConsoleTest, APortraitNarrowerThanOneFrameStandsStillWithAWarning) {
  TempTree tree;
  SDL_Surface *narrow = Solid(100, 180, 0x20C0C0);
  ASSERT_EQ(SDL_SaveBMP(narrow, tree.Path("narrow.bmp").c_str()), 0);
  SDL_FreeSurface(narrow);
  PackedPortraits[0] = load_raw_pic(tree.Path("narrow.bmp").c_str());
  static Uint32 seen[2];
  scripted::Key(SDLK_s);
  scripted::Key(SDLK_SPACE);
  scripted::Then([] { seen[0] = ColourAt(Screen, ConsoleDroidRect.x + 50, ConsoleDroidRect.y + 90); });
  scripted::Wait(4000);  // longer than a turn
  scripted::Then([] { seen[1] = ColourAt(Screen, ConsoleDroidRect.x + 50, ConsoleDroidRect.y + 90); });
  scripted::Key(SDLK_ESCAPE);
  scripted::Key(SDLK_ESCAPE);
  StartCapture();
  Run();
  Captured c = EndCapture();
  FreeRawPic(PackedPortraits[0]);
  PackedPortraits[0] = nullptr;
  EXPECT_NE(c.err.find("WARNING: Only one frame found. Width droid-pics=100, Frame-width=132\n"), std::string::npos);
  EXPECT_EQ(seen[0], 0x20C0C0u);
  EXPECT_EQ(seen[1], 0x20C0C0u);
}

TEST_F(ConsoleTest, ThePointerFollowsTheKeysOnlyWhileTheMouseIsInUse) {
  scripted::Pointer(5, 5);
  scripted::Wait(2000);
  scripted::Key(SDLK_s);  // entry 1; the pointer goes to its middle
  LookStep();
  scripted::Wait(1500);  // 3.5 s after the real move: the warp did not count as mouse use
  LookStep();
  scripted::Key(SDLK_s);  // entry 2; the pointer stays, and hovering over entry 1 does nothing
  scripted::Wait(100);
  LookStep();
  scripted::Key(SDLK_ESCAPE);
  Run();
  ASSERT_EQ(records.size(), 3u);
  const SDL_Rect &one = ConsoleMenuItemRects[1];
  EXPECT_EQ(records[0].lit, 1);
  EXPECT_EQ(records[0].pointer_x, one.x + one.w / 2);
  EXPECT_EQ(records[0].pointer_y, one.y + one.h / 2);
  EXPECT_EQ(records[0].cursor_wanted, 1);
  EXPECT_EQ(records[1].cursor_wanted, 0);
  EXPECT_EQ(records[2].lit, 2);
  EXPECT_EQ(records[2].pointer_y, one.y + one.h / 2);
}

TEST_F(ConsoleTest, HoveringOverAnEntryLightsIt) {
  const SDL_Rect &three = ConsoleMenuItemRects[3];
  scripted::Pointer(three.x + 1, three.y + three.h);  // its bottom border
  LookStep();
  scripted::Key(SDLK_ESCAPE);
  Run();
  EXPECT_EQ(Lit(), (std::vector<int>{3}));
}

TEST_F(ConsoleTest, TheShipMapWaitsForAKeyAndReturnsToTheMenu) {
  scripted::Key(SDLK_w);
  scripted::Key(SDLK_SPACE);
  LookStep();  // the ship map: no menu strip
  scripted::MouseButton(SDL_BUTTON_RIGHT);
  LookStep();
  scripted::Key(SDLK_ESCAPE);
  Run();
  EXPECT_EQ(Lit(), (std::vector<int>{-1, 3}));
}

// The frame loop waits while the console is open; the time spent there is no frame.
TEST_F(ConsoleTest, AConsoleFromTheFrameLoopHoldsTheFrameClockAndLeavesTheInfluencerMobile) {
  static int opened = 0;
  opened = 0;
  SetKonsoleScreenHook([] {
    opened++;
    scripted::Start(20);
    scripted::Then([] { PushKey(SDLK_e, 0); });
    LookStep();
    scripted::Wait(2000);
    scripted::Key(SDLK_ESCAPE);
    EnterKonsole();
  });
  decks[0]->map[2][4] = TILE_CONSOLE_LEFT;
  StandOn(0, 4, 2);
  Frames(2, 20);
  SetKeyState('e', 1);
  float timer = Me.timer;
  for (int k = 0; k < 3; k++) RunHeadlessFrame(20);
  SetKonsoleScreenHook(nullptr);
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].status, STATUS_LOGGED_IN);
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  EXPECT_FLOAT_EQ(Me.timer - timer, 0.06f);
  EXPECT_FLOAT_EQ(FrameDuration(), 0.02f);
}

// The menu's labels as drawn, at the game's sizes: each of the four lies in
// the rows of its button, at 1.0 and on the handheld's 0.5 alike.
TEST_F(ConsoleTest, EachLabelLiesInTheRowsOfItsButton) {
  for (float scale : {1.0f, 0.5f}) {
    ResetLayoutRects();
    ResetTakeoverLayout();
    GameConfig.Vid_ScaleFactor = scale;
    // The layout scaled as the game scales it when it loads its pictures.
    ScaleRect(&ScreenRect, scale);
    ScaleLayoutRects(scale);
    ReleaseGameFonts();
    LoadGameFonts();
    SelectFont(QuilFont);
    DrawConsoleMenu(0, 0);
    // The rows of the text area holding text, as runs from top to bottom.
    const SDL_Rect &text = ConsoleTextRect;
    std::vector<std::pair<int, int>> labels;
    for (int y = text.y; y < text.y + text.h; y++) {
      bool lit = false;
      for (int x = text.x; x < text.x + text.w && !lit; x++) lit = ColourAt(Screen, x, y) != BackgroundColour;
      if (lit && (labels.empty() || labels.back().second != y - 1)) labels.push_back({y, y});
      if (lit) labels.back().second = y;
    }
    ASSERT_EQ(labels.size(), (size_t)CONSOLE_ENTRIES) << "at " << scale;
    for (int k = 0; k < CONSOLE_ENTRIES; k++) {
      const SDL_Rect &button = ConsoleMenuItemRects[k];
      EXPECT_GE(labels[k].first, button.y) << "label " << k << " at " << scale;
      EXPECT_LT(labels[k].second, button.y + button.h) << "label " << k << " at " << scale;
    }
  }
  ResetLayoutRects();
}

TEST(MouseInRectTest, BothBordersBelongToTheRectangle) {
  ASSERT_TRUE(UseTestScreen(640, 480, 8));
  const SDL_Rect rect = {10, 20, 30, 40};
  struct Case {
    int x, y;
    bool in;
  } cases[] = {{10, 20, true},  {40, 60, true},  {10, 60, true},  {25, 40, true}, {9, 20, false},
               {10, 19, false}, {41, 60, false}, {40, 61, false}, {0, 0, false}};
  for (const Case &c : cases) {
    SDL_WarpMouse((Uint16)c.x, (Uint16)c.y);
    EXPECT_EQ(MouseInRect(rect), c.in) << c.x << "," << c.y;
  }
}

TEST(DeckOverviewZoomTest, TheLargestZoomUpToAQuarterAtWhichTheDeckAndItsMarginFit) {
  Level deck = {};
  const SDL_Rect full = {0, 64, 640, 416};
  const SDL_Rect half = {0, 32, 320, 208};
  struct Case {
    int xlen, ylen;
    SDL_Rect window;
    int base;
    int tile;  // pixels at the zoom found
  } cases[] = {
      {20, 10, full, 64, 16},                         // fits at a quarter
      {29, 10, full, 64, 16},                         // 10 + 29 tiles: 624 pixels with the centre tile on the middle
      {30, 10, full, 64, 15},                         // the left side needs 20.5 tiles of 16
      {84, 30, full, 64, 6},                          // the widest deck of the ship
      {84, 30, half, 32, 3},  {20, 40, full, 64, 8},  // the height decides
      {20, 10, half, 32, 8},
  };
  for (const Case &c : cases) {
    deck.xlen = c.xlen;
    deck.ylen = c.ylen;
    float zoom = DeckOverviewZoom(&deck, c.window, c.base, c.base);
    EXPECT_LE(zoom, 0.25f);
    EXPECT_EQ((int)((float)c.base * zoom), c.tile) << c.xlen << "x" << c.ylen;
  }
}

}  // namespace
