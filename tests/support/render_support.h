// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing in tests: the test screen, what the player's display holds push by
// push, and the comparison of a picture with its committed reference, region
// by region.
#ifndef CORVANE_TESTS_SUPPORT_RENDER_SUPPORT_H
#define CORVANE_TESTS_SUPPORT_RENDER_SUPPORT_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/display_recorder.h"
#include "support/test_screen.h"

// A part of a picture that is compared on its own, so that a small change in
// it is not lost in the size of the whole.
struct PictureRegion {
  const char *name;
  SDL_Rect area;
};

// How far a drawn picture may stray from its reference. A pixel differs when
// one of its channels is more than channel_steps steps off, a step being the
// smallest change the drawn surface can hold in that channel (1 of 255 at 32
// bits, 1 of 31 or 63 at 16); a region fails when more than pixels of its
// pixels differ.
struct PictureTolerance {
  int channel_steps;
  int pixels;
};

// At 32 bits a picture must be its reference exactly: every channel keeps
// all 8 bits of what was drawn, so any difference is a change of the picture.
// At 16 bits a channel keeps 5 or 6 bits, and an SDL build may round a
// blend's result to the neighbouring step: one step a channel, and at most 4
// pixels more in each region (edge pixels of a blend rounded across two
// steps). The smallest detail the tests must see, a droid's digit at scale
// 0.5, changes some thirty pixels of its region.
const PictureTolerance ExactPicture = {0, 0};
const PictureTolerance SixteenBitPicture = {1, 4};
// The references are drawn with SDL 1.2. Its compatibility layer over SDL2
// rounds each blend's result otherwise, one step a channel, and up to three
// where blends lie over blends (a droid's talk over the droid over the
// remains), on thousands of pixels of a screen: at 32 bits a channel may
// there be 3 steps off anywhere. Every detail the tests must see changes its
// pixels by far more (a droid's digit, yellow on black, by over a hundred).
const PictureTolerance CompatibilityLayerPicture = {3, 1 << 30};

// Compares a drawn surface with a reference picture file (a path under the
// fixtures folder), in the drawn surface's own format: the reference's colours
// are mapped into it first, so a 16-bit picture compares with its own values
// whichever way an SDL build widened them to 8 bits when it was saved. Each
// pixel belongs to the first region that holds it, the others to the rest of
// the picture; every region (and the rest) is held to the tolerance on its
// own. The sizes must agree. On a failure, message names each failing region
// with its count and the box around its differing pixels, and the drawn
// picture and a difference picture (differing pixels red on the dimmed
// reference) are written into reference_failures/ of the build folder. With
// CORVANE_UPDATE_REFERENCES set in the environment, the drawn picture is
// written as BMP into reference_updates/ of the build folder, at the
// reference's path under the fixtures folder, and the comparison passes.
bool MatchesReference(SDL_Surface *drawn, const std::string &reference, const std::vector<PictureRegion> &regions,
                      PictureTolerance tolerance, std::string *message);

// What the player's display holds: every push through the display door
// copies its area of Screen into shown, so areas a screen never pushed keep
// what was shown before. Take keeps a copy of it in taken; take_when, when
// set, takes it at the first push for which it returns true.
struct ShownDisplay {
  DisplayRecorder recorder;
  SDL_Surface *shown = nullptr;
  SDL_Surface *taken = nullptr;
  std::function<bool(const DisplayPush &push)> take_when;

  // The display starts with a copy of Screen as it is now.
  ShownDisplay();
  ~ShownDisplay();
  ShownDisplay(const ShownDisplay &) = delete;
  ShownDisplay &operator=(const ShownDisplay &) = delete;
  void Take();
};

// Expects the rectangle to be {x, y, w, h}, field by field.
inline void ExpectRect(const SDL_Rect &r, int x, int y, int w, int h) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.w, w);
  EXPECT_EQ(r.h, h);
}

#endif
