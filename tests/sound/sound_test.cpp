// SPDX-License-Identifier: GPL-2.0-or-later
// Sound: what is opened, loaded and played, deck music by colour, volumes, and sound turned off.
#include "sound/sound.h"

#include <dlfcn.h>
#include <mikmod.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "support/temp_tree.h"
#include "support/test_screen.h"
#include "support/test_support.h"
#include "world/ship.h"

namespace {

// The module the mixer's tracker player is on: its title and its position
// tell a resumed song from one started again.
struct Playing {
  std::string title;
  int row = -1;  // rows from the song's start
};

Playing NowPlaying() {
  typedef MODULE *(*GetModule)(void);
  static GetModule get = (GetModule)dlsym(RTLD_DEFAULT, "Player_GetModule");
  Playing p;
  if (get == nullptr) return p;
  SDL_LockAudio();
  MODULE *m = get();
  if (m != nullptr) {
    p.title = m->songname ? m->songname : "";
    p.row = m->sngpos * 64 + m->patpos;
  }
  SDL_UnlockAudio();
  return p;
}

// Lets the music play on until it is past the given row.
int PlayUntilRow(int row) {
  uint32_t start = ClockTicks();
  while (NowPlaying().row < row && ClockTicks() - start < 5000) ClockDelay(10);
  return NowPlaying().row;
}

struct SoundTest : ::testing::Test {
  int saved_debug = 0;
  TempTree data;  // the game's samples and songs

  void SetUp() override {
    ASSERT_TRUE(data.EnterGameData());
    ResetSound();
    SetDefaultSettings();  // music 0.3, effects 0.5
    sound_on = 1;
    saved_debug = debug_level;
  }
  void TearDown() override {
    ResetSound();
    debug_level = saved_debug;
    sound_on = 1;
  }

  // Opens sound with the repository's sound/ (the tests run in the build folder).
  void Open() {
    testing::internal::CaptureStdout();
    InitSound();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(sound_on, 1);
  }
  void DeckMusic(int color) { ChangeMusic("BYCOLOR", color); }
};

TEST_F(SoundTest, WithSoundOffNothingIsOpenedReadOrPlayed) {
  sound_on = 0;
  debug_level = 3;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  InitSound();
  PlaySample(1);
  PlayFireSound(2);
  ChangeMusic("BYCOLOR", 1);
  ChangeMusic(nullptr);
  ChangeMusic("HarborMenu1.mod");
  SetMusicVolume(0.5f);
  SetSoundVolume(0.5f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nInitializing SDL Audio Systems....\n");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  for (int i = 0; i < SOUND_SAMPLE_COUNT; i++) EXPECT_EQ(SampleHandles[i], nullptr);
}

// Start-up finds every file and decodes none: a sample is decoded when it
// first sounds, with the effects volume, and of the colour songs only the
// last two played are kept.
TEST_F(SoundTest, StartUpFindsTheWholeTableAndEachFileLoadsWhenItFirstSounds) {
  debug_level = 1;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  InitSound();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Set sound volume to 64\n");
  ASSERT_EQ(sound_on, 1) << err;
  EXPECT_NE(err.find("\nSuccessfully opened SDL audio channel."), std::string::npos);
  EXPECT_NE(err.find("\nFound file Alert.wav."), std::string::npos) << err;
  EXPECT_NE(err.find("\nFound file mossgate-ombrel2_loader.mod."), std::string::npos) << err;
  EXPECT_EQ(Mix_AllocateChannels(-1), 20);
  for (int i = 0; i < SOUND_SAMPLE_COUNT; i++) EXPECT_EQ(SampleHandles[i], nullptr) << SoundFileNames[i];
  for (int i = 0; i < SOUND_SONG_COUNT; i++) EXPECT_EQ(SongHandles[i], nullptr) << SongFileNames[i];

  for (int i = 1; i < SOUND_SAMPLE_COUNT; i++) {
    PlaySample(i);
    ASSERT_NE(SampleHandles[i], nullptr) << SoundFileNames[i];
    EXPECT_EQ(Mix_VolumeChunk(SampleHandles[i], -1), 64);
    Mix_HaltChannel(-1);
  }
  EXPECT_EQ(sound_on, 1);

  struct Step {
    int color;
    const char *title;
    int kept[2];  // the colour songs loaded afterwards
  } steps[] = {{2, "The Long Haul", {2, 2}}, {5, nullptr, {2, 5}}, {6, nullptr, {5, 6}}, {5, nullptr, {5, 6}}};
  for (const Step &step : steps) {
    DeckMusic(step.color);
    if (step.title != nullptr) {
      EXPECT_EQ(NowPlaying().title, step.title);
    }
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    for (int i = 0; i < SOUND_SONG_COUNT; i++)
      EXPECT_EQ(SongHandles[i] != nullptr, i == step.kept[0] || i == step.kept[1]) << step.color << " " << i;
  }
}

// A file that was there at the start but does not decode when it first
// sounds turns sound off then, with the message of a failed load.
TEST_F(SoundTest, AFileThatDoesNotDecodeWhenItFirstSoundsTurnsSoundOff) {
  std::string dir = MakeTempDir();
  std::string repo_sound = std::string(CORVANE_SOURCE_DIR) + "/sound";
  ASSERT_EQ(system(("mkdir '" + dir + "/sound' '" + dir + "/run' && cp '" + repo_sound + "'/* '" + dir +
                    "/sound/' && echo broken > '" + dir + "/sound/Got_Hit_Sound_0.wav' && echo broken > '" + dir +
                    "/sound/quillfern.mod'")
                       .c_str()),
            0);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir((dir + "/run").c_str()), 0);
  struct Case {
    bool song;
    const char *message;
  } cases[] = {{false, "\nError: could not load Sound-sample: Got_Hit_Sound_0.wav"},
               {true, "\nError loading sound-file: quillfern.mod\n"}};
  for (const Case &c : cases) {
    ResetSound();
    sound_on = 1;
    Open();
    testing::internal::CaptureStderr();
    if (c.song)
      DeckMusic(1);
    else
      PlayHitSound();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound_on, 0) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_NE(err.find(" Continuing with sound disabled\n"), std::string::npos) << err;
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
  }
  ASSERT_EQ(chdir(here), 0);
  RemoveTree(dir);
}

TEST_F(SoundTest, AnAudioDeviceThatCannotBeOpenedTurnsSoundOff) {
  const char *saved = getenv("SDL_AUDIODRIVER");
  std::string old = saved ? saved : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  InitSound();
  std::string err = testing::internal::GetCapturedStderr();
  setenv("SDL_AUDIODRIVER", old.c_str(), 1);
  EXPECT_EQ(sound_on, 0);
  // SDL 1.2 starts audio on any driver name and fails to open the channel;
  // its compatibility layer over SDL2 already refuses to start audio.
  const char *refusal = SdlIsCompatibilityLayer()
                            ? "WARNING: SDL Sound subsystem could not be initialized.\n"
                            : "WARNING: SDL audio channel could not be opened. \nSDL Mixer Error: ";
  EXPECT_NE(err.find(refusal), std::string::npos) << err;
  EXPECT_NE(err.find("\nContinuing with sound disabled\n"), std::string::npos) << err;
  EXPECT_EQ(SampleHandles[1], nullptr);
}

// A data folder with every sound file but one, and the game running beside it.
struct MissingFile {
  const char *file;
  const char *message;
};

struct SoundMissingFileTest : SoundTest, ::testing::WithParamInterface<MissingFile> {};

TEST_P(SoundMissingFileTest, TurnsSoundOffWhereItStopsLoading) {
  const MissingFile &c = GetParam();
  std::string dir = MakeTempDir();
  std::string repo_sound = std::string(CORVANE_SOURCE_DIR) + "/sound";
  ASSERT_EQ(system(("mkdir '" + dir + "/sound' '" + dir + "/run' && cp '" + repo_sound + "'/* '" + dir +
                    "/sound/' && rm '" + dir + "/sound/" + c.file + "'")
                       .c_str()),
            0);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir((dir + "/run").c_str()), 0);
  debug_level = 1;
  testing::internal::CaptureStderr();
  InitSound();
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(chdir(here), 0);
  RemoveTree(dir);

  EXPECT_EQ(sound_on, 0);
  EXPECT_NE(err.find(c.message), std::string::npos) << err;
  EXPECT_NE(err.find(" Continuing with sound disabled\n"), std::string::npos) << err;
  for (int i = 1; i < SOUND_SAMPLE_COUNT; i++) EXPECT_EQ(SampleHandles[i], nullptr) << i;
  for (int i = 0; i < SOUND_SONG_COUNT; i++) EXPECT_EQ(SongHandles[i], nullptr) << i;
  // From now on nothing sounds, and nothing asks for a file.
  testing::internal::CaptureStderr();
  PlaySample(1);
  ChangeMusic("HarborMenu1.mod");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SoundMissingFileTest,
    ::testing::Values(MissingFile{"Alert.wav", "\nError: could not load Sound-sample: Alert.wav"},
                      MissingFile{"Blast_Sound_0.wav", "\nError: could not load Sound-sample: Blast_Sound_0.wav"},
                      MissingFile{"mossgate-talvine.mod", "\nError loading sound-file: mossgate-talvine.mod\n"}),
    [](const ::testing::TestParamInfo<MissingFile> &info) {
      std::string name;
      for (const char *c = info.param.file; *c && *c != '.'; c++) name += isalnum((unsigned char)*c) ? *c : '_';
      return name;
    });

TEST_F(SoundTest, ColourMusicPausesResumesWhereItStoppedAndRestartsForAnotherColour) {
  Open();
  DeckMusic(2);
  EXPECT_EQ(NowPlaying().title, "The Long Haul");
  EXPECT_EQ(Mix_VolumeMusic(-1), 38);  // 0.3 of 128, rounded

  int before = PlayUntilRow(8);
  ASSERT_GE(before, 8) << "the music does not advance";
  ChangeMusic(nullptr);  // into the lift
  EXPECT_EQ(Mix_PausedMusic(), 1);
  int paused_at = NowPlaying().row;
  ClockDelay(300);
  EXPECT_EQ(NowPlaying().row, paused_at) << "a paused song went on";

  DeckMusic(2);  // out on a deck of the same colour
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_EQ(NowPlaying().title, "The Long Haul");
  EXPECT_GE(NowPlaying().row, paused_at);

  PlayUntilRow(paused_at + 4);
  ChangeMusic(nullptr);
  DeckMusic(3);  // out on a red deck: its song from the start
  Playing now = NowPlaying();
  EXPECT_EQ(now.title, "Iron Vale");
  EXPECT_LT(now.row, 8);
  EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST_F(SoundTest, APausedDeckSongByNameIsResumedByItsColour) {
  Open();
  DeckMusic(1);
  EXPECT_EQ(NowPlaying().title, "Quillfern");
  ChangeMusic("Velmora_Title.mod");  // a deck with music of its own
  EXPECT_EQ(NowPlaying().title, "Velmora");
  EXPECT_EQ(Mix_VolumeMusic(-1), 38);
  PlayUntilRow(4);
  ChangeMusic(nullptr);
  DeckMusic(1);  // the colour of the last colour song: the paused song goes on
  EXPECT_EQ(NowPlaying().title, "Velmora");
  EXPECT_EQ(Mix_PausedMusic(), 0);
  DeckMusic(1);  // not paused now: the colour song starts again
  EXPECT_EQ(NowPlaying().title, "Quillfern");
}

TEST_F(SoundTest, OggMusicIsRefusedAndTheSongGoesOn) {
  Open();
  DeckMusic(0);
  debug_level = 1;
  testing::internal::CaptureStderr();
  ChangeMusic("deck_theme.ogg");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "\n\nWARNING: no ogg vorbis libs were found when configuring,\n can't play deck_theme.ogg!\n");
  EXPECT_EQ(sound_on, 1);
  EXPECT_EQ(NowPlaying().title, "Harbor Menu");
  EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST_F(SoundTest, ASongThatCannotBeLoadedTurnsSoundOff) {
  Open();
  testing::internal::CaptureStderr();
  ChangeMusic("no_such_song.mod");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sound_on, 0);
  EXPECT_NE(err.find("\nError loading sound-file: no_such_song.mod\n"), std::string::npos) << err;
}

TEST_F(SoundTest, VolumesAreRoundedFractionsOf128AndTheMixerKeepsThemInRange) {
  Open();
  struct Case {
    bool music;
    float value;
    const char *printed;
    int volume;  // what the mixer holds afterwards
  } cases[] = {
      {true, 0.3f, "Set music volume to 38\n", 38},
      {true, -0.05f, "Set music volume to -6\n", 38},  // a negative volume is ignored
      {true, 1.0f, "Set music volume to 128\n", 128},
      {false, 1.05f, "Set sound volume to 134\n", 128},  // capped
      {false, 0.0f, "Set sound volume to 0\n", 0},
      {false, -0.05f, "Set sound volume to -6\n", 0},
  };
  PlayBlastSound();  // a sample loaded before the changes, and others after each
  int later = SOUND_ENTRY_COLLISION;
  for (const Case &c : cases) {
    testing::internal::CaptureStdout();
    if (c.music)
      SetMusicVolume(c.value);
    else
      SetSoundVolume(c.value);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    if (c.music) {
      EXPECT_EQ(Mix_VolumeMusic(-1), c.volume) << c.value;
    } else {
      EXPECT_EQ(Mix_VolumeChunk(SampleHandles[SOUND_ENTRY_BLAST], -1), c.volume) << c.value;
      PlaySample(later);
      ASSERT_NE(SampleHandles[later], nullptr);
      EXPECT_EQ(Mix_VolumeChunk(SampleHandles[later], -1), c.volume) << c.value << " loaded afterwards";
      later++;
    }
  }
}

TEST_F(SoundTest, TwentySamplesSoundAtOnceAndTheNextIsDropped) {
  Open();
  testing::internal::CaptureStderr();
  for (int i = 0; i < 20; i++) PlaySample(SOUND_ENTRY_WHITE_NOISE);  // two seconds each
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Mix_Playing(-1), 20);
  testing::internal::CaptureStderr();
  PlaySample(SOUND_ENTRY_WHITE_NOISE);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("WARNING: Could not play sound-sample: WhiteNoise.wav Error: "), std::string::npos) << err;
  EXPECT_EQ(sound_on, 1);
  // Nothing outside the table is played.
  testing::internal::CaptureStderr();
  Mix_HaltChannel(-1);
  PlaySample(0);
  PlaySample(SOUND_SAMPLE_COUNT);
  PlayFireSound(6);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
