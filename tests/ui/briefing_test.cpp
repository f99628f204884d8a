// SPDX-License-Identifier: GPL-2.0-or-later
// The briefing as the player sees it: its pages come to the display one after
// the other over the title picture, and a page cut short is the last one.
#include <gtest/gtest.h>

#include <string>

#include "core/frame_clock.h"
#include "core/input.h"
#include "render/video.h"
#include "sound/sound.h"
#include "ui/mission_screens.h"
#include "world/ship.h"
#include "support/display_recorder.h"
#include "support/fixed_scene.h"
#include "support/pushed_input.h"
#include "support/temp_tree.h"

namespace {

const char *const BRIEFING =
    "** Start of Mission Briefing Text Section **\n"
    "The title song in the sound subdirectory for this mission is : Velmora_Title.mod\n"
    "The title picture in the graphics subdirectory for this mission is : Velmora_briefing.jpg\n"
    "* New Mission Briefing Text Subsection *\nThe first page.\n* End of Mission Briefing Text Subsection *\n"
    "* New Mission Briefing Text Subsection *\nThe second page.\n* End of Mission Briefing Text Subsection *\n"
    "* New Mission Briefing Text Subsection *\nThe third page.\n* End of Mission Briefing Text Subsection *\n";

struct BriefingTest : ::testing::Test {
  TempTree tree;
  int saved_sound = 1;
  void SetUp() override {
    ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
    saved_sound = sound_on;
    sound_on = 0;
    CurLevel = nullptr;
    ResetInputState();
    UseVirtualClock(1, 100000, 5);
  }
  void TearDown() override {
    UseVirtualClock(0, 0, 0);
    ResetInputState();
    sound_on = saved_sound;
  }
};

TEST_F(BriefingTest, APageCutShortIsTheLastPageShown) {
  struct Case {
    int cut;    // the page on which Space is pressed and released, 0 for none
    int shown;  // the pages that reach the display
  } cases[] = {{1, 1}, {2, 2}, {0, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cut);
    DisplayRecorder display;
    SDL_Rect screen = {0, 0, (Uint16)Screen->w, (Uint16)Screen->h};
    // The title picture under the pages, as the banner comes onto it.
    uint64_t background = 0;
    int pages = 0, on_page = 0, released = 1;
    display.on_push = [&](const DisplayPush &push) {
      if (push.kind == DISPLAY_AREA && push.area.y == 0 && background == 0) background = AreaPrint(screen);
      if (push.kind != DISPLAY_WHOLE) return;
      if (!released) {
        PushKey(SDLK_SPACE, 0);
        released = 1;
      }
      int page_up = AreaPrint(screen) != background;
      if (page_up && !on_page) {
        pages++;
        if (pages == c.cut) {
          PushKey(SDLK_SPACE, 1);
          released = 0;
        }
      }
      on_page = page_up;
    };
    Title(BRIEFING);
    ASSERT_NE(background, 0u);
    EXPECT_EQ(pages, c.shown);
    EXPECT_EQ(on_page, 0) << "the title picture is left without a page";
  }
}

}  // namespace
