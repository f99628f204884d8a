// SPDX-License-Identifier: GPL-2.0-or-later
// Input from keys, pointer, joystick buttons and the analog stick.
// Every query polls first; the game never looks at events itself.
#ifndef CORVANE_CORE_INPUT_H
#define CORVANE_CORE_INPUT_H

#include <SDL.h>

// Joystick sensitivity from the command line, 0 to 32 (validated and kept).
extern int joy_sensitivity;

// Pointer offset: from mouse motion the pointer relative to the centre of the
// combat window, from joystick axis events the raw axis value.
struct InputAxis {
  int x;
  int y;
};
extern InputAxis input_axis;

// Called after the volume buttons changed both volumes in GameConfig; start-up
// installs the sound's own setter, so input never calls into sound itself.
typedef void (*VolumeHook)(void);
void SetVolumeHook(VolumeHook hook);

// Joystick buttons 0 to 18; 11 to 18 are the synthetic stick directions.
enum {
  JOY_BUTTON_COUNT = 19,
  JOY_DIR_UP = 11,
  JOY_DIR_DOWN = 12,
  JOY_DIR_LEFT = 13,
  JOY_DIR_RIGHT = 14,
  JOY_DIR_UP_LEFT = 15,
  JOY_DIR_UP_RIGHT = 16,
  JOY_DIR_DOWN_LEFT = 17,
  JOY_DIR_DOWN_RIGHT = 18
};

// Opens joystick 0 if there is one; ends the program if the subsystem fails.
void InitJoystick(void);
// The axes of the open joystick; a replay takes the recorded count, so the
// stick's events aim as they did.
int JoystickAxes(void);
void UseJoystickAxes(int count);
// Drains the event queue into the key table (after pushing the stick's events).
void PollInput(void);

Uint8 KeyHeld(int key);
// Reports a press once: the entry is cleared after reading.
Uint8 KeyTaken(int key);
// Clears the entry without polling.
void ForgetKey(int key);
int ModHeld(int mask);
Uint8 MouseLeftHeld(void);
Uint8 MouseLeftTaken(void);
// The confirm of every screen: a Space press, or failing that a left click,
// taken. Called on its own it drops a confirm left pending from before.
int ConfirmTaken(void);
Uint8 MouseRightHeld(void);
Uint8 MouseRightTaken(void);
Uint8 WheelUpTaken(void);
Uint8 WheelDownTaken(void);
void ResetWheel(void);
// Menu steps: a press of the up arrow, W or a wheel step up (down arrow, S or a
// wheel step down), taken; one per call.
// A direction held: its arrow key (the stick on the handheld) or its letter.
int UpHeld(void);
int DownHeld(void);
int LeftHeld(void);
int RightHeld(void);
int MenuUpTaken(void);
int MenuDownTaken(void);
// 0 when a direction key is held or the pointer aims away from the centre.
int NoDirectionHeld(void);
// Blocks until a key goes down; returns its symbol and clears its entry.
int WaitCheatKey(void);

// 1 when a mouse event arrived in the last 3000 ms (the frame loop shows the cursor then).
extern Uint8 CursorWanted;

// Moves the pointer to the screen position (x, y) and takes the motion this
// causes at once, keeping the time of the last real mouse use: a pointer that
// follows the keyboard does not count as the player using the mouse.
void WarpPointer(int x, int y);
// Where the pointer is on the screen.
void PointerPosition(int *x, int *y);

// Turns the stick position into synthetic joystick button events in SDL's queue.
void AxisToButtons(void);
void PushJoyButton(int button, int pressed);

// Scripting seam: called as every poll begins to read the devices (never in
// a replay), where a scripted player pushes the events of that moment.
typedef void (*PollHook)(void);
void SetPollHook(PollHook hook);

// Test and scripting seams. A virtual stick replaces the joystick's axes 0 and 1
// while on; SetKeyState and SetMouseButtons write the state table directly, as a
// scripted player would; ResetInputState clears every entry, latch and count.
void UseVirtualStick(int on, Sint16 x, Sint16 y);
void SetKeyState(int key, int held);
void SetMouseButtons(int left_down, int right_down);
void ResetInputState(void);
// The joystick button entry (0 for a number outside 0 to 18).
int JoyButtonHeld(int button);

#endif
