// Drawing in tests: the test screen, and drawn surfaces compared with
// reference pictures.
#ifndef CORVANE_TESTS_SUPPORT_RENDER_SUPPORT_H
#define CORVANE_TESTS_SUPPORT_RENDER_SUPPORT_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "support/test_screen.h"

// Compares a drawn surface with a reference picture file. A pixel differs when
// one of its channels is off by more than channel_tolerance; the comparison
// fails when more than max_differing pixels differ or the sizes differ. On a
// failure the drawn picture and a difference picture (differing pixels red on
// the dimmed reference) are written as BMP files into the build folder, and
// message says where. With CORVANE_UPDATE_REFERENCES set in the environment,
// the drawn picture is written as BMP to update_path instead and the
// comparison passes.
bool MatchesReference(SDL_Surface *drawn, const std::string &reference, const std::string &update_path,
                      int channel_tolerance, int max_differing, std::string *message);

// Expects the rectangle to be {x, y, w, h}, field by field.
inline void ExpectRect(const SDL_Rect &r, int x, int y, int w, int h) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.w, w);
  EXPECT_EQ(r.h, h);
}

#endif
