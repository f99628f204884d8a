/*
 * Builds SDL key and mouse events and queues them, at once or from a timed script. Starting a
 * script copies its events and makes the player the virtual clock's listener, so progress follows
 * that clock. Stopping it removes the listener and empties the script.
 */
#include "support/pushed_input.h"

#include "core/frame_clock.h"

SDL_Event KeyEvent(int key, int down, int mod) {
  SDL_Event e = {};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = (SDLKey)key;
  e.key.keysym.mod = (SDLMod)mod;
  return e;
}

SDL_Event MouseButtonEvent(int button, int down) {
  SDL_Event e = {};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = (Uint8)button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

int PushKey(int key, int down, int mod) {
  SDL_Event e = KeyEvent(key, down, mod);
  return SDL_PushEvent(&e);
}

int PushMouseButton(int button, int down) {
  SDL_Event e = MouseButtonEvent(button, down);
  return SDL_PushEvent(&e);
}

static std::vector<ScriptedEvent> script;
static size_t script_next = 0;

void PlayInputScript(uint32_t now, uint32_t) {
  // Events must be in order of time: with 10, 50 and 20 at now = 30, only the first is pushed, and
  // 20 waits behind 50.
  while (script_next < script.size() && script[script_next].at_ms <= now) {
    SDL_PushEvent(&script[script_next].event);
    script_next++;
  }
}

void StartInputScript(const std::vector<ScriptedEvent> &events) {
  script = events;
  script_next = 0;
  SetVirtualClockListener(PlayInputScript);
}

void StopInputScript(void) {
  SetVirtualClockListener(nullptr);
  script.clear();
  script_next = 0;
}

size_t InputScriptLeft(void) { return script.size() - script_next; }
