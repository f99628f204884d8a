// SPDX-License-Identifier: GPL-2.0-or-later
// Input from pushed SDL events: keys, buttons, the stick, the wheel, the pointer and the window's close.
#include "core/input.h"

#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "core/settings.h"
#include "core/layout.h"
#include "support/test_screen.h"

namespace {

// Real events go through SDL's own queue: the dummy video driver gives us one.
struct InputTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(OpenTestVideo()) << SDL_GetError();
    UseVirtualClock(1, 100000, 0);
    UseVirtualStick(1, 0, 0);
    PollInput();  // drain anything SDL queued itself
    ResetInputState();
  }
  void TearDown() override {
    UseVirtualStick(0, 0, 0);
    ResetInputState();
    UseVirtualClock(0, 0, 0);
    CloseTestScreen();
  }

  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 0); }
  static void JoyButton(int button, int down) {
    SDL_Event e = {};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.button = (Uint8)button;
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
  }
  static void Key(SDLKey key, int down) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    Push(e);
  }
  static void MouseButton(int button, int down) {
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = (Uint8)button;
    Push(e);
  }
  static void MouseMotion(int x, int y) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = (Uint16)x;
    e.motion.y = (Uint16)y;
    Push(e);
  }
  struct Arrows {
    int up, down, left, right;
  };
  static Arrows ArrowsHeld() { return {KeyHeld(SDLK_UP), KeyHeld(SDLK_DOWN), KeyHeld(SDLK_LEFT), KeyHeld(SDLK_RIGHT)}; }
};

TEST_F(InputTest, FireButtonIsReportedOnceAndLeavesTheYesKey) {
  JoyButton(0, 1);
  JoyButton(0, 0);
  EXPECT_EQ(KeyTaken(SDLK_SPACE), 0);  // released in the same poll
  JoyButton(0, 1);
  EXPECT_EQ(KeyTaken(SDLK_SPACE), 1);
  EXPECT_EQ(KeyTaken(SDLK_SPACE), 0);  // still down, but already taken
  EXPECT_EQ(KeyHeld('y'), 1);
  JoyButton(0, 0);
  EXPECT_EQ(KeyHeld('y'), 1);  // stays until a reader clears it
}

TEST_F(InputTest, ButtonsTranslateToKeys) {
  struct Case {
    int button;
    int key;
  } cases[] = {{2, 'n'}, {2, SDLK_RETURN}, {3, SDLK_RSHIFT}, {5, SDLK_RETURN}, {8, SDLK_ESCAPE}, {9, 'q'}};
  for (const Case &c : cases) {
    JoyButton(c.button, 1);
    EXPECT_EQ(KeyHeld(c.key), 1) << "button " << c.button;
    JoyButton(c.button, 0);
    EXPECT_EQ(KeyHeld(c.key), 0) << "button " << c.button;
  }
  JoyButton(4, 1);
  EXPECT_EQ((PollInput(), JoyButtonHeld(4)), 1);
  JoyButton(250, 1);  // no such button: nothing is recorded anywhere
  PollInput();
  EXPECT_EQ(JoyButtonHeld(250), 0);
}

TEST_F(InputTest, StickBecomesDirectionButtonsAndArrows) {
  struct Case {
    Sint16 x, y;
    int buttons[JOY_BUTTON_COUNT];  // the set direction buttons, 0-terminated
    Arrows arrows;
  } cases[] = {
      {-32768, 0, {JOY_DIR_LEFT}, {0, 0, 1, 0}},
      {0, 0, {0}, {0, 0, 0, 0}},
      {-13000, -13000, {JOY_DIR_UP_LEFT}, {1, 0, 1, 0}},
      {-20000, -20000, {JOY_DIR_LEFT, JOY_DIR_UP, JOY_DIR_UP_LEFT}, {0, 0, 1, 0}},
      {13000, 13000, {JOY_DIR_DOWN_RIGHT}, {0, 1, 0, 1}},
      {0, 20000, {JOY_DIR_DOWN}, {0, 1, 0, 0}},
      {16384, -11586, {JOY_DIR_UP_RIGHT}, {1, 0, 0, 1}},  // the straight limit itself is not past it
  };
  for (const Case &c : cases) {
    UseVirtualStick(1, c.x, c.y);
    Arrows held = ArrowsHeld();
    int expected[JOY_BUTTON_COUNT] = {};
    for (int b : c.buttons)
      if (b) expected[b] = 1;
    for (int b = JOY_DIR_UP; b <= JOY_DIR_DOWN_RIGHT; b++)
      EXPECT_EQ(JoyButtonHeld(b), expected[b]) << "stick " << c.x << "," << c.y << " button " << b;
    EXPECT_EQ(held.up, c.arrows.up) << c.x << "," << c.y;
    EXPECT_EQ(held.down, c.arrows.down) << c.x << "," << c.y;
    EXPECT_EQ(held.left, c.arrows.left) << c.x << "," << c.y;
    EXPECT_EQ(held.right, c.arrows.right) << c.x << "," << c.y;
  }
}

TEST_F(InputTest, ReleasingTheStickSendsOneButtonUp) {
  UseVirtualStick(1, -32768, 0);
  PollInput();
  UseVirtualStick(1, 0, 0);
  AxisToButtons();
  SDL_Event events[8];
  int count = SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_ALLEVENTS);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(events[0].type, SDL_JOYBUTTONUP);
  EXPECT_EQ(events[0].jbutton.button, JOY_DIR_LEFT);
  AxisToButtons();  // unchanged stick: nothing more
  EXPECT_EQ(SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_ALLEVENTS), 0);
}

// An arrow is held while the keyboard holds it or the stick points that way,
// so a keyboard steers with or without a pad, and the stick works as alone.
TEST_F(InputTest, KeyboardArrowsMergeWithTheStick) {
  Key(SDLK_UP, 1);
  EXPECT_EQ(KeyHeld(SDLK_UP), 1);
  EXPECT_EQ(NoDirectionHeld(), 0);
  UseVirtualStick(1, -32768, 0);  // the stick left as well: both count
  Arrows held = ArrowsHeld();
  EXPECT_EQ(held.up, 1);
  EXPECT_EQ(held.left, 1);
  UseVirtualStick(1, 0, 0);  // the stick back: the key still holds its arrow
  held = ArrowsHeld();
  EXPECT_EQ(held.up, 1);
  EXPECT_EQ(held.left, 0);
  Key(SDLK_UP, 0);
  EXPECT_EQ(NoDirectionHeld(), 1);

  // A key released while the stick points the same way leaves the arrow held.
  UseVirtualStick(1, 0, 32767);
  Key(SDLK_DOWN, 1);
  EXPECT_EQ(KeyHeld(SDLK_DOWN), 1);
  Key(SDLK_DOWN, 0);
  EXPECT_EQ(KeyHeld(SDLK_DOWN), 1);
  UseVirtualStick(1, 0, 0);
  EXPECT_EQ(KeyHeld(SDLK_DOWN), 0);

  // As every other key, a press is taken once while the key stays down, other
  // events or not; a new press counts again.
  Key(SDLK_RIGHT, 1);
  EXPECT_EQ(KeyTaken(SDLK_RIGHT), 1);
  MouseMotion(5, 5);
  Key(SDLK_a, 1);
  EXPECT_EQ(KeyTaken(SDLK_RIGHT), 0);
  Key(SDLK_RIGHT, 0);
  PollInput();
  Key(SDLK_RIGHT, 1);
  EXPECT_EQ(KeyTaken(SDLK_RIGHT), 1);
  // The letters are the keyboard's alone.
  Key(SDLK_w, 1);
  EXPECT_EQ(KeyHeld('w'), 1);
}

TEST_F(InputTest, WheelStepsAreCountedAndTakenOneByOne) {
  for (int i = 0; i < 3; i++) MouseButton(SDL_BUTTON_WHEELUP, 1);
  MouseButton(SDL_BUTTON_WHEELDOWN, 1);
  EXPECT_EQ(WheelUpTaken(), 3);
  EXPECT_EQ(WheelUpTaken(), 2);
  EXPECT_EQ(WheelUpTaken(), 1);
  EXPECT_EQ(WheelUpTaken(), 0);
  EXPECT_EQ(WheelDownTaken(), 1);
  EXPECT_EQ(WheelDownTaken(), 0);
  MouseButton(SDL_BUTTON_WHEELDOWN, 1);
  PollInput();
  ResetWheel();
  EXPECT_EQ(WheelDownTaken(), 0);
}

// The handheld's volume buttons step both volumes and stop at 0 and 1.
TEST_F(InputTest, VolumeButtonsStopAtZeroAndOne) {
  static int applied;
  applied = 0;
  SetVolumeHook([] { applied++; });
  struct Case {
    int button;
    float before, after;
  } cases[] = {
      {6, 0.98f, 1.0f}, {6, 1.0f, 1.0f}, {7, 0.02f, 0.0f}, {7, 0.0f, 0.0f}, {7, 0.5f, 0.45f}, {6, 0.3f, 0.35f},
  };
  for (const Case &c : cases) {
    GameConfig.Current_BG_Music_Volume = c.before;
    GameConfig.Current_Sound_FX_Volume = c.before;
    JoyButton(c.button, 1);
    JoyButton(c.button, 0);
    PollInput();
    EXPECT_FLOAT_EQ(GameConfig.Current_BG_Music_Volume, c.after) << c.button << " from " << c.before;
    EXPECT_FLOAT_EQ(GameConfig.Current_Sound_FX_Volume, c.after) << c.button << " from " << c.before;
  }
  EXPECT_EQ(applied, 6) << "applied even where a limit stopped the step";
  SetVolumeHook(nullptr);
}

TEST_F(InputTest, LeftClickLatchAndPointerAim) {
  MouseMotion(UserRect.x + UserRect.w / 2 + 30 - 16, UserRect.y + UserRect.h / 2 - 10 - 16);
  MouseButton(SDL_BUTTON_LEFT, 1);
  EXPECT_EQ(MouseLeftHeld(), 1);
  EXPECT_EQ(input_axis.x, 30);
  EXPECT_EQ(input_axis.y, -10);
  EXPECT_EQ(NoDirectionHeld(), 0);  // the pointer aims away from the centre
  EXPECT_EQ(MouseLeftTaken(), 1);
  EXPECT_EQ(MouseLeftHeld(), 0);  // taken, although the button is still down
  EXPECT_EQ(NoDirectionHeld(), 0);
  MouseButton(SDL_BUTTON_LEFT, 0);
  PollInput();  // the button is looked at before the keys poll
  EXPECT_EQ(NoDirectionHeld(), 1);

  MouseButton(SDL_BUTTON_RIGHT, 1);
  EXPECT_EQ(MouseRightHeld(), 1);
  EXPECT_EQ(MouseRightTaken(), 1);
  EXPECT_EQ(MouseRightHeld(), 0);
  MouseButton(SDL_BUTTON_MIDDLE, 1);
  EXPECT_EQ(KeyHeld(SDLK_RSHIFT), 1);
  MouseButton(SDL_BUTTON_MIDDLE, 0);
  EXPECT_EQ(KeyHeld(SDLK_RSHIFT), 0);
}

TEST_F(InputTest, CursorDisappearsThreeSecondsAfterTheLastMouseEvent) {
  UseVirtualClock(1, 200000, 0);
  PollInput();
  EXPECT_EQ(CursorWanted, 0);
  MouseMotion(10, 10);
  PollInput();
  AdvanceVirtualClock(3000);
  PollInput();
  EXPECT_EQ(CursorWanted, 1);
  AdvanceVirtualClock(1);
  PollInput();
  EXPECT_EQ(CursorWanted, 0);
}

TEST_F(InputTest, ModifiersComeFromTheLastKeyEvent) {
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_c;
  e.key.keysym.mod = (SDLMod)(KMOD_LALT | KMOD_LCTRL | KMOD_LSHIFT);
  Push(e);
  EXPECT_EQ(ModHeld(KMOD_ALT), 1);
  EXPECT_EQ(ModHeld(KMOD_CTRL), 1);
  EXPECT_EQ(KeyTaken('c'), 1);
  e.type = SDL_KEYUP;
  e.key.keysym.mod = KMOD_NONE;
  Push(e);
  EXPECT_EQ(ModHeld(KMOD_SHIFT), 0);
}

TEST_F(InputTest, CheatKeyReaderReturnsTheKeyAndClearsIt) {
  Key(SDLK_x, 1);
  EXPECT_EQ(WaitCheatKey(), 'x');
  EXPECT_EQ(KeyHeld('x'), 0);
  Key(SDLK_SPACE, 1);
  EXPECT_EQ(WaitCheatKey(), 32);
}

TEST_F(InputTest, WindowCloseEndsTheProgramNormally) {
  EXPECT_EXIT(
      {
        SDL_Event e = {};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        PollInput();
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
