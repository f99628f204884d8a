// Real input events for tests: pushed into SDL's queue, read by PollInput as
// the game reads them. The queue needs SDL's video part (the dummy driver).
#ifndef CORVANE_TESTS_SUPPORT_PUSHED_INPUT_H
#define CORVANE_TESTS_SUPPORT_PUSHED_INPUT_H

#include <SDL.h>

inline int PushEvent(SDL_Event event) { return SDL_PushEvent(&event); }

inline int PushKey(int key, int down, int mod = KMOD_NONE) {
  SDL_Event e = {};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = (SDLKey)key;
  e.key.keysym.mod = (SDLMod)mod;
  return PushEvent(e);
}

// A press and its release, read in the same poll as a press taken at once.
inline void PushKeyTap(int key, int mod = KMOD_NONE) {
  PushKey(key, 1, mod);
  PushKey(key, 0, mod);
}

inline int PushMouseButton(int button, int down) {
  SDL_Event e = {};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = (Uint8)button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  return PushEvent(e);
}

#endif
