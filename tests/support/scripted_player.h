// SPDX-License-Identifier: GPL-2.0-or-later
// A scripted player for the screens that wait: a list of steps, each pushing
// real SDL events, run one after the other from the passes of the screen's
// waiting loop on the virtual clock. A step comes gap_ms after the one before
// (the first gap_ms after the first pass), so a screen that sleeps 1 ms per
// pass sees every press in a pass of its own; a step may also wait for what
// the screen shows.
#ifndef CORVANE_TESTS_SUPPORT_SCRIPTED_PLAYER_H
#define CORVANE_TESTS_SUPPORT_SCRIPTED_PLAYER_H

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace scripted {

// Starts an empty script; the virtual clock must be on (the screens sleep 1 ms a pass).
void Start(uint32_t gap_ms = 20);
// Removes the feeder and drops what is left of the script and the watcher.
void Stop(void);
// Calls watch at every pass before the steps, to see what the screen shows
// or to answer it at once; one watcher, until Start or Stop.
void EveryPass(std::function<void(void)> watch);

// Steps. A key or button is pressed and stays down until the screen takes it.
void Then(std::function<void(void)> action);
// A step that waits past its time until ready() holds at a pass, then acts.
void When(std::function<bool(void)> ready, std::function<void(void)> action);
void Key(SDLKey key);
void Keys(std::initializer_list<SDLKey> keys);  // all in one step
// A push of the stick: its direction button (JOY_DIR_UP ...) goes down, and up
// again in the next step; the arrow keys show it as the handheld's stick does.
void Stick(int direction_button);
void MouseButton(int button);  // SDL_BUTTON_LEFT, ..., SDL_BUTTON_WHEELUP ...
void Pointer(int x, int y);    // a real pointer move (SDL_WarpMouse)
void Wait(uint32_t ms);        // nothing for ms more

// Steps not yet pushed.
int Pending(void);

}  // namespace scripted

#endif
