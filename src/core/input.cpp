// SPDX-License-Identifier: GPL-2.0-or-later
// Events read into the key table, the pointer, the buttons and the stick, and the queries on them.
#include "core/input.h"

#include <cstdio>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "core/shutdown.h"
#include "core/layout.h"
#include "core/run_recording.h"

int joy_sensitivity = 1;
InputAxis input_axis = {0, 0};
Uint8 CursorWanted = 0;

static VolumeHook volume_hook = nullptr;
static Uint8 key_table[SDLK_LAST];
static int modifier_mask = 0;
static int joy_buttons[JOY_BUTTON_COUNT];
static int direction_bits = 0;
static Uint8 left_click_latch = 0;
static int left_button_down = 0;
static Uint8 right_button = 0;
static int wheel_up_count = 0;
static int wheel_down_count = 0;
static Uint32 last_mouse_time = 0;
static SDL_Joystick *joystick = nullptr;
static int axis_count = 0;

// The four arrow keys as the keyboard alone would have them: set by a
// key-down, cleared by its key-up and by a reader that takes or forgets the
// press, as every other key. The key table's arrows are these merged with the
// stick's directions.
static Uint8 keyboard_up = 0, keyboard_down = 0, keyboard_left = 0, keyboard_right = 0;

static int virtual_stick_on = 0;
static Sint16 virtual_stick_x = 0;
static Sint16 virtual_stick_y = 0;

// The symbol of the newest key-down event, for the cheat menu's key reader.
static int newest_keydown = -1;

static Uint8 *KeyboardArrow(int key) {
  switch (key) {
    case SDLK_UP:
      return &keyboard_up;
    case SDLK_DOWN:
      return &keyboard_down;
    case SDLK_LEFT:
      return &keyboard_left;
    case SDLK_RIGHT:
      return &keyboard_right;
    default:
      return nullptr;
  }
}

// Key symbols outside the table are ignored rather than written past its end.
static void SetKey(int key, Uint8 value) {
  if (key >= 0 && key < SDLK_LAST) key_table[key] = value;
  if (Uint8 *arrow = KeyboardArrow(key)) *arrow = value;
}

static Uint8 GetKey(int key) { return (key >= 0 && key < SDLK_LAST) ? key_table[key] : 0; }

void InitJoystick(void) {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == -1) {
    fprintf(stderr, "Couldn't initialize SDL-Joystick: %s\n", SDL_GetError());
    ShutdownProgram(-1);
  }
  DebugLog(1, "\nSDL Joystick initialisation successful.\n");
  int count = SDL_NumJoysticks();
  DebugLog(1, " %d Joysticks found!\n", count);
  if (count > 0) joystick = SDL_JoystickOpen(0);
  if (joystick != nullptr) {
    DebugLog(1, "Identifier: %s\n", SDL_JoystickName(0));
    axis_count = SDL_JoystickNumAxes(joystick);
    DebugLog(1, "Number of Axes: %d\n", axis_count);
    DebugLog(1, "Number of Buttons: %d\n", SDL_JoystickNumButtons(joystick));
    SDL_JoystickEventState(SDL_ENABLE);
  }
  for (int i = 0; i < JOY_BUTTON_COUNT; i++) joy_buttons[i] = 0;
}

int JoystickAxes(void) { return axis_count; }
void UseJoystickAxes(int count) { axis_count = count; }

void PushJoyButton(int button, int pressed) {
  SDL_Event event;
  event.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  event.jbutton.type = event.type;
  event.jbutton.which = 0;
  event.jbutton.button = (Uint8)button;
  event.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);
}

void AxisToButtons(void) {
  int x = 0;
  int y = 0;
  if (virtual_stick_on) {
    x = virtual_stick_x;
    y = virtual_stick_y;
  } else if (joystick != nullptr) {
    SDL_JoystickUpdate();
    x = SDL_JoystickGetAxis(joystick, 0);
    y = SDL_JoystickGetAxis(joystick, 1);
  }
  // 11585 is 16384 / sqrt(2): a diagonal registers as far out as a straight push.
  int bits = 0;
  if (x < -16384) bits |= 1 << JOY_DIR_LEFT;
  if (x > 16384) bits |= 1 << JOY_DIR_RIGHT;
  if (y < -16384) bits |= 1 << JOY_DIR_UP;
  if (y > 16384) bits |= 1 << JOY_DIR_DOWN;
  if (x > 11585 && y < -11585) bits |= 1 << JOY_DIR_UP_RIGHT;
  if (x > 11585 && y > 11585) bits |= 1 << JOY_DIR_DOWN_RIGHT;
  if (x < -11585 && y > 11585) bits |= 1 << JOY_DIR_DOWN_LEFT;
  if (x < -11585 && y < -11585) bits |= 1 << JOY_DIR_UP_LEFT;
  if (bits == direction_bits) return;
  static const int order[8] = {JOY_DIR_LEFT,     JOY_DIR_RIGHT,      JOY_DIR_UP,        JOY_DIR_DOWN,
                               JOY_DIR_UP_RIGHT, JOY_DIR_DOWN_RIGHT, JOY_DIR_DOWN_LEFT, JOY_DIR_UP_LEFT};
  for (int button : order) {
    int now = (bits >> button) & 1;
    if (now != ((direction_bits >> button) & 1)) PushJoyButton(button, now);
  }
  direction_bits = bits;
}

// An arrow is held when the keyboard holds it or the stick points that way;
// of the stick's direction buttons the first match wins.
static void MergeArrowKeys(void) {
  int up = 0, down = 0, left = 0, right = 0;
  if (joy_buttons[JOY_DIR_LEFT]) {
    left = 1;
  } else if (joy_buttons[JOY_DIR_RIGHT]) {
    right = 1;
  } else if (joy_buttons[JOY_DIR_UP]) {
    up = 1;
  } else if (joy_buttons[JOY_DIR_DOWN]) {
    down = 1;
  } else if (joy_buttons[JOY_DIR_UP_LEFT]) {
    up = left = 1;
  } else if (joy_buttons[JOY_DIR_DOWN_LEFT]) {
    down = left = 1;
  } else if (joy_buttons[JOY_DIR_UP_RIGHT]) {
    up = right = 1;
  } else if (joy_buttons[JOY_DIR_DOWN_RIGHT]) {
    down = right = 1;
  }
  key_table[SDLK_UP] = (Uint8)(up || keyboard_up);
  key_table[SDLK_DOWN] = (Uint8)(down || keyboard_down);
  key_table[SDLK_LEFT] = (Uint8)(left || keyboard_left);
  key_table[SDLK_RIGHT] = (Uint8)(right || keyboard_right);
}

// Both volumes one step louder or softer, within 0 to 1.
static void StepVolumes(int up) {
  GameConfig.Current_BG_Music_Volume = VolumeStep(GameConfig.Current_BG_Music_Volume, up);
  GameConfig.Current_Sound_FX_Volume = VolumeStep(GameConfig.Current_Sound_FX_Volume, up);
  if (volume_hook != nullptr) volume_hook();
}

static void JoyButton(int button, int down) {
  switch (button) {
    case 0:
      if (down) SetKey('y', 1);  // "y" stays until a reader clears it
      SetKey(SDLK_SPACE, (Uint8)down);
      break;
    case 2:
      SetKey('n', (Uint8)down);
      SetKey(SDLK_RETURN, (Uint8)down);
      break;
    case 3:
      SetKey(SDLK_RSHIFT, (Uint8)down);
      break;
    case 5:
      SetKey(SDLK_RETURN, (Uint8)down);
      break;
    case 6:
      if (down) {
        StepVolumes(1);
      } else {
        joy_buttons[6] = 0;
      }
      break;
    case 7:
      if (down) {
        StepVolumes(0);
      } else {
        joy_buttons[7] = 0;
      }
      break;
    case 8:
      SetKey(SDLK_ESCAPE, (Uint8)down);
      break;
    case 9:
      SetKey('q', (Uint8)down);
      break;
    default:
      // A button number beyond the table is not ours to record.
      if (button >= 0 && button < JOY_BUTTON_COUNT) joy_buttons[button] = down;
      break;
  }
}

// The window closed or an end signal came: a normal end, which saves.
[[noreturn]] static void EndAsRequested(void) {
  printf("\n\nUser requestet Termination...\n\nTerminating...");
  ShutdownProgram(0);
}

// A key pressed or released, with the modifiers held at that moment; a press
// is also kept as the newest key-down.
static void KeyEvent(const SDL_KeyboardEvent &key, int down) {
  modifier_mask = key.keysym.mod;
  SetKey(key.keysym.sym, (Uint8)down);
  if (down) newest_keydown = key.keysym.sym;
}

// The pointer's offset from the centre of the combat window.
static void PointerMoved(const SDL_MouseMotionEvent &motion) {
  input_axis.x = motion.x + 16 - UserRect.x - UserRect.w / 2;
  input_axis.y = motion.y + 16 - UserRect.y - UserRect.h / 2;
  last_mouse_time = ClockTicks();
}

// The left button latches a click, the middle one stands for right Shift,
// the wheel counts its steps.
static void MouseButtonDown(int button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      left_click_latch = 1;
      left_button_down = 1;
      break;
    case SDL_BUTTON_RIGHT:
      right_button = 1;
      break;
    case SDL_BUTTON_MIDDLE:
      key_table[SDLK_RSHIFT] = 1;
      break;
    case SDL_BUTTON_WHEELUP:
      wheel_up_count++;
      break;
    case SDL_BUTTON_WHEELDOWN:
      wheel_down_count++;
      break;
    default:
      break;
  }
  last_mouse_time = ClockTicks();
}

static void MouseButtonUp(int button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      left_click_latch = 0;
      left_button_down = 0;
      break;
    case SDL_BUTTON_RIGHT:
      right_button = 0;
      break;
    case SDL_BUTTON_MIDDLE:
      key_table[SDLK_RSHIFT] = 0;
      break;
    default:
      break;
  }
}

// The stick's axes 0 and 1 (or 3 and 4 on a pad of more than four axes) aim.
static void StickMoved(const SDL_JoyAxisEvent &axis) {
  if (axis.axis == 0 || (axis_count > 4 && axis.axis == 3)) input_axis.x = axis.value;
  if (axis.axis == 1 || (axis_count > 4 && axis.axis == 4)) input_axis.y = axis.value;
}

static void HandleEvent(const SDL_Event &event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      KeyEvent(event.key, 1);
      break;
    case SDL_KEYUP:
      KeyEvent(event.key, 0);
      break;
    case SDL_MOUSEMOTION:
      PointerMoved(event.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
      MouseButtonDown(event.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      MouseButtonUp(event.button.button);
      break;
    case SDL_JOYAXISMOTION:
      StickMoved(event.jaxis);
      break;
    case SDL_JOYBUTTONDOWN:
      JoyButton(event.jbutton.button, 1);
      break;
    case SDL_JOYBUTTONUP:
      JoyButton(event.jbutton.button, 0);
      break;
    case SDL_QUIT:
      EndAsRequested();
      break;
    default:
      break;
  }
}

// The events the game acts on, as the run's door carries them; the others
// (window exposure, focus) do nothing and are left out.
static int ToRunEvent(const SDL_Event &e, RunEvent *r) {
  *r = RunEvent{};
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      r->type = e.type == SDL_KEYDOWN ? RUN_KEY_DOWN : RUN_KEY_UP;
      r->a = e.key.keysym.sym & 0xffff;
      r->b = e.key.keysym.mod & 0xffff;
      return 1;
    case SDL_MOUSEMOTION:
      r->type = RUN_MOUSE_MOTION;
      r->a = e.motion.x;
      r->b = e.motion.y;
      return 1;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      r->type = e.type == SDL_MOUSEBUTTONDOWN ? RUN_BUTTON_DOWN : RUN_BUTTON_UP;
      r->which = e.button.button;
      return 1;
    case SDL_JOYAXISMOTION:
      r->type = RUN_JOY_AXIS;
      r->which = e.jaxis.axis;
      r->a = e.jaxis.value;
      return 1;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      r->type = e.type == SDL_JOYBUTTONDOWN ? RUN_JOY_BUTTON_DOWN : RUN_JOY_BUTTON_UP;
      r->which = e.jbutton.button;
      return 1;
    case SDL_QUIT:
      r->type = RUN_QUIT;
      return 1;
    default:
      return 0;
  }
}

static SDL_Event FromRunEvent(const RunEvent &r) {
  SDL_Event e = {};
  switch (r.type) {
    case RUN_KEY_DOWN:
    case RUN_KEY_UP:
      e.type = r.type == RUN_KEY_DOWN ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.sym = (SDLKey)r.a;
      e.key.keysym.mod = (SDLMod)r.b;
      break;
    case RUN_MOUSE_MOTION:
      e.type = SDL_MOUSEMOTION;
      e.motion.x = (Uint16)r.a;
      e.motion.y = (Uint16)r.b;
      break;
    case RUN_BUTTON_DOWN:
    case RUN_BUTTON_UP:
      e.type = r.type == RUN_BUTTON_DOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = r.which;
      break;
    case RUN_JOY_AXIS:
      e.type = SDL_JOYAXISMOTION;
      e.jaxis.axis = r.which;
      e.jaxis.value = (Sint16)r.a;
      break;
    case RUN_JOY_BUTTON_DOWN:
    case RUN_JOY_BUTTON_UP:
      e.type = r.type == RUN_JOY_BUTTON_DOWN ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      e.jbutton.button = r.which;
      break;
    default:
      e.type = SDL_QUIT;
      break;
  }
  return e;
}

// The events of this poll from the devices: the stick's, then SDL's queue;
// an end signal stands for a closed window. A replay drops what the devices
// give (a closed window stops it) and takes the recording's events instead.
static PollHook poll_hook = nullptr;
void SetPollHook(PollHook hook) { poll_hook = hook; }

static int DeviceEvents(RunEvent *events) {
  SDL_Event event;
  int count = 0;
  if (poll_hook != nullptr && !Replaying()) poll_hook();
  if (Replaying()) {
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) StopReplay();
    if (EndSignalCaught()) StopReplay();
    return 0;
  }
  if (EndSignalCaught()) {
    events[count] = RunEvent{};
    events[count++].type = RUN_QUIT;
    return count;
  }
  AxisToButtons();
  while (count < RECORDING_EVENTS_MAX && SDL_PollEvent(&event))
    if (ToRunEvent(event, &events[count])) count++;
  return count;
}

void PollInput(void) {
  CursorWanted = (Uint8)(ClockTicks() - last_mouse_time <= 3000);
  RunEvent events[RECORDING_EVENTS_MAX];
  int count = RunEvents(events, DeviceEvents(events));
  for (int i = 0; i < count; i++) {
    HandleEvent(FromRunEvent(events[i]));
    MergeArrowKeys();
  }
}

void WarpPointer(int x, int y) {
  Uint32 kept = last_mouse_time;
  // A replay has the motion this caused in its recording.
  if (!Replaying()) SDL_WarpMouse((Uint16)(x < 0 ? 0 : x), (Uint16)(y < 0 ? 0 : y));
  PollInput();
  last_mouse_time = kept;
}

void SetVolumeHook(VolumeHook hook) { volume_hook = hook; }

void PointerPosition(int *x, int *y) {
  *x = *y = 0;
  if (!Replaying()) SDL_GetMouseState(x, y);
  RunPointer(x, y);
}

Uint8 KeyHeld(int key) {
  PollInput();
  return GetKey(key);
}

Uint8 KeyTaken(int key) {
  PollInput();
  Uint8 held = GetKey(key);
  SetKey(key, 0);
  return held;
}

void ForgetKey(int key) { SetKey(key, 0); }

int ModHeld(int mask) {
  PollInput();
  return (modifier_mask & mask) != 0;
}

Uint8 MouseLeftHeld(void) {
  PollInput();
  return left_click_latch;
}

Uint8 MouseLeftTaken(void) {
  PollInput();
  Uint8 latch = left_click_latch;
  left_click_latch = 0;
  return latch;
}

int ConfirmTaken(void) { return KeyTaken(SDLK_SPACE) || MouseLeftTaken(); }

Uint8 MouseRightHeld(void) {
  PollInput();
  return right_button;
}

Uint8 MouseRightTaken(void) {
  PollInput();
  Uint8 held = right_button;
  right_button = 0;
  return held;
}

// A pending step is never reported as 0, even past 255 steps.
static Uint8 TakeWheelStep(int *count) {
  PollInput();
  if (*count <= 0) return 0;
  int before = (*count)--;
  return (Uint8)(before > 255 ? 255 : before);
}

Uint8 WheelUpTaken(void) { return TakeWheelStep(&wheel_up_count); }

Uint8 WheelDownTaken(void) { return TakeWheelStep(&wheel_down_count); }

void ResetWheel(void) {
  wheel_up_count = 0;
  wheel_down_count = 0;
}

int UpHeld(void) { return KeyHeld(SDLK_UP) || KeyHeld('w'); }
int DownHeld(void) { return KeyHeld(SDLK_DOWN) || KeyHeld('s'); }
int LeftHeld(void) { return KeyHeld(SDLK_LEFT) || KeyHeld('a'); }
int RightHeld(void) { return KeyHeld(SDLK_RIGHT) || KeyHeld('d'); }

int MenuUpTaken(void) { return KeyTaken(SDLK_UP) || KeyTaken('w') || WheelUpTaken(); }

int MenuDownTaken(void) { return KeyTaken(SDLK_DOWN) || KeyTaken('s') || WheelDownTaken(); }

int NoDirectionHeld(void) {
  if (left_button_down && (input_axis.x != 0 || input_axis.y != 0)) return 0;
  static const int keys[8] = {SDLK_DOWN, 's', SDLK_UP, 'w', SDLK_LEFT, 'a', SDLK_RIGHT, 'd'};
  for (int key : keys)
    if (KeyHeld(key)) return 0;
  return 1;
}

int WaitCheatKey(void) {
  newest_keydown = -1;
  for (;;) {
    PollInput();
    if (newest_keydown >= 0) break;
    ClockDelay(1);
  }
  int key = newest_keydown;
  SetKey(key, 0);
  return key;
}

void UseVirtualStick(int on, Sint16 x, Sint16 y) {
  virtual_stick_on = on;
  virtual_stick_x = x;
  virtual_stick_y = y;
}

void SetKeyState(int key, int held) { SetKey(key, held ? 1 : 0); }

void SetMouseButtons(int left_down, int right_down) {
  left_click_latch = left_down ? 1 : 0;
  left_button_down = left_down ? 1 : 0;
  right_button = right_down ? 1 : 0;
}

void ResetInputState(void) {
  for (Uint8 &entry : key_table) entry = 0;
  for (int &entry : joy_buttons) entry = 0;
  keyboard_up = keyboard_down = keyboard_left = keyboard_right = 0;
  modifier_mask = 0;
  direction_bits = 0;
  left_click_latch = 0;
  left_button_down = 0;
  right_button = 0;
  wheel_up_count = 0;
  wheel_down_count = 0;
  last_mouse_time = 0;
  input_axis.x = 0;
  input_axis.y = 0;
  newest_keydown = -1;
}

int JoyButtonHeld(int button) { return (button >= 0 && button < JOY_BUTTON_COUNT) ? joy_buttons[button] : 0; }
