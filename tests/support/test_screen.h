// SPDX-License-Identifier: GPL-2.0-or-later
// The test screen: SDL video on the dummy driver, opened by the test that
// needs it and closed again at its end with everything loaded on it, so the
// next test starts without video, as if in a process of its own. The
// pictures go first: SDL frees the cursor in use itself when video closes.
#ifndef CORVANE_TESTS_SUPPORT_TEST_SCREEN_H
#define CORVANE_TESTS_SUPPORT_TEST_SCREEN_H

// Starts SDL video and timer where they are not running, empties the event
// queue and resets the game's input state: for tests that push real events.
bool OpenTestVideo(void);

// OpenTestVideo with a w x h display of the driver's own depth (8 bits on the
// dummy driver), and Screen a fresh surface of that size and depth (16, 24 or
// 32, as MakeSurface makes it), or the display itself for depth 8.
bool UseTestScreen(int w, int h, int depth);

// OpenTestVideo with Screen the display itself, w x h at depth (the dummy
// driver gives the depth asked for): for tests that look at what is flipped.
bool UseTestDisplay(int w, int h, int depth);

// Ends a test's use of video: releases every picture, font and cursor loaded
// and the droid portrait on show; puts the layout, its scale, the banner's
// last texts and the screenshots' numbers and notice back to the program's
// start; frees the work surface, clears Screen, empties the event queue,
// resets the input state and closes video and timer. Safe to call twice.
void CloseTestScreen(void);

// Whether the SDL 1.2 in use is the compatibility layer over SDL2 (Debian's
// libsdl1.2-compat, the SDL 1.2 of newer systems) rather than SDL 1.2
// itself: the layer's versions start at 1.2.50.
bool SdlIsCompatibilityLayer(void);

// Whether the video driver in use makes mouse pointers: SDL 1.2 draws them
// itself on any driver, the compatibility layer over SDL2 makes none on the
// dummy driver (needs video open).
bool VideoMakesPointers(void);

#endif
