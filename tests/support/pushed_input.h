// SPDX-License-Identifier: GPL-2.0-or-later
// Real input events for tests: pushed into SDL's queue, read by PollInput as
// the game reads them. The queue needs SDL's video part (the dummy driver).
// Screens that wait call the text terminal's pass hook, where a test pushes
// the events of that moment.
#ifndef CORVANE_TESTS_SUPPORT_PUSHED_INPUT_H
#define CORVANE_TESTS_SUPPORT_PUSHED_INPUT_H

#include <SDL.h>

inline int PushEvent(SDL_Event event) { return SDL_PushEvent(&event); }

inline SDL_Event KeyEvent(int key, int down, int mod = KMOD_NONE) {
  SDL_Event e = {};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = (SDLKey)key;
  e.key.keysym.mod = (SDLMod)mod;
  return e;
}

inline SDL_Event MouseButtonEvent(int button, int down) {
  SDL_Event e = {};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = (Uint8)button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// A press and a release read in the same poll leave no press to take: push
// the release in a later pass.
inline int PushKey(int key, int down, int mod = KMOD_NONE) { return PushEvent(KeyEvent(key, down, mod)); }
inline int PushMouseButton(int button, int down) { return PushEvent(MouseButtonEvent(button, down)); }

#endif
