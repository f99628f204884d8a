// Input from keys, pointer, joystick buttons and the analog stick.
#ifndef CORVANE_CORE_INPUT_H
#define CORVANE_CORE_INPUT_H

// Joystick sensitivity from the command line, 0 to 32 (validated and kept).
extern int joy_sensitivity;

#endif
