// Real input events for tests: pushed into SDL's queue, read by PollInput as
// the game reads them. The queue needs SDL's video part (the dummy driver).
#ifndef CORVANE_TESTS_SUPPORT_PUSHED_INPUT_H
#define CORVANE_TESTS_SUPPORT_PUSHED_INPUT_H

#include <SDL.h>

#include <cstdint>
#include <vector>

SDL_Event KeyEvent(int key, int down, int mod = KMOD_NONE);
SDL_Event MouseButtonEvent(int button, int down);

int PushKey(int key, int down, int mod = KMOD_NONE);
int PushMouseButton(int button, int down);

// An event pushed once the virtual clock reads at least at ms.
struct ScriptedEvent {
  uint32_t at_ms;
  SDL_Event event;
};
// Plays the events (in time order) through the virtual clock's listener, so a
// test can press keys inside a screen that waits; StopInputScript ends it.
void StartInputScript(const std::vector<ScriptedEvent> &events);
void StopInputScript(void);
// The script's listener, for a test's own listener to call on.
void PlayInputScript(uint32_t now, uint32_t slept);
// Events of the script not pushed yet.
size_t InputScriptLeft(void);

#endif
