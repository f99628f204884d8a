// SPDX-License-Identifier: GPL-2.0-or-later
// The music of a lift ride as the player hears it: paused while the lift
// runs, and on leaving either going on where it stopped (a deck of the same
// colour) or the new deck's song from its start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shipsystems/lift_ride.h"
#include "ship_screen_fixture.h"
#include "support/sound_recorder.h"

using namespace ship_screen_test;

namespace {

struct LiftMusicTest : ShipScreenTest {};

TEST_F(LiftMusicTest, PausedDuringTheRideThenResumedOrTheNewDecksSong) {
  struct Case {
    const char *name;
    std::vector<SDLKey> keys;  // the ride, up to the key that leaves
    int arrival;               // the deck left on
    int resumed;               // 1: the paused song goes on, 0: the new deck's song starts
  } cases[] = {
      {"up one deck", {SDLK_w, SDLK_SPACE}, 1, 0},
      {"up and down again", {SDLK_w, SDLK_s, SDLK_SPACE}, 0, 1},
  };
  ASSERT_NE(decks[0]->color, decks[1]->color);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OpenSound();
    StandOn(0, MainShaft[0].x, MainShaft[0].y);
    ChangeMusic(decks[0]->music, decks[0]->color);
    ASSERT_EQ(Mix_PlayingMusic(), 1);

    SoundRecorder sound;
    int paused_in_ride = 0, passes = 0;
    scripted::Start(20);
    for (SDLKey key : c.keys) {
      scripted::Then([&] {
        passes++;
        paused_in_ride += Mix_PausedMusic();
      });
      scripted::Key(key);
    }
    EnterLift();
    EXPECT_EQ(CurLevel, decks[c.arrival]);

    EXPECT_EQ(paused_in_ride, passes) << "the music is paused all through the ride";
    int entered = sound.IndexOf(SOUND_SAMPLE_PLAYED, SOUND_ENTRY_ENTER_LIFT);
    int paused = sound.IndexOf(SOUND_MUSIC_PAUSED);
    int left = sound.IndexOf(SOUND_SAMPLE_PLAYED, SOUND_ENTRY_LEAVE_LIFT);
    ASSERT_GE(entered, 0);
    EXPECT_EQ(paused, entered + 1) << "paused as the lift is entered";
    ASSERT_GT(left, paused);
    ASSERT_EQ((int)sound.heard.size(), left + 2) << "one change of the music after leaving";
    const SoundRecord &after = sound.heard[left + 1];
    if (c.resumed) {
      EXPECT_EQ(after.kind, SOUND_MUSIC_RESUMED);
    } else {
      EXPECT_EQ(after.kind, SOUND_SONG_STARTED);
      EXPECT_EQ(after.song, SongFileNames[decks[c.arrival]->color]);
    }
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    ResetSound();
  }
}

}  // namespace
