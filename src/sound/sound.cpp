// SPDX-License-Identifier: GPL-2.0-or-later
// Sound effects and background music through SDL_mixer. Sound is optional:
// every failure logs why and turns it off for the rest of the run, and while
// it is off every operation here does nothing.
#include "sound/sound.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/settings.h"
#include "data/marked_text.h"

int sound_on = 1;

const char *const SoundFileNames[SOUND_SAMPLE_COUNT] = {
    "ERRORSOUND_NILL.NOWAV",
    "Blast_Sound_0.wav",
    "Collision_Sound_0.wav",
    "GotIntoBlast_Sound_0.wav",
    "MoveElevator_Sound_0.wav",
    "Refresh_Sound_0.wav",
    "LeaveElevator_Sound_0.wav",
    "EnterElevator_Sound_0.wav",
    "ThouArtDefeated_Sound_0.wav",
    "Got_Hit_Sound_0.wav",
    "TakeoverSetCapsule_Sound_0.wav",
    "Menu_Item_Selected_Sound_0.wav",
    "Move_Menu_Position_Sound_0.wav",
    "Takeover_Game_Won_Sound_0.wav",
    "Takeover_Game_Deadlock_Sound_0.wav",
    "Takeover_Game_Lost_Sound_0.wav",
    "Fire_Bullet_Pulse_Sound_0.wav",
    "Fire_Bullet_Single_Pulse_Sound_0.wav",
    "Fire_Bullet_Military_Sound_0.wav",
    "Fire_Bullet_Flash_Sound_0.wav",
    "Fire_Bullet_Exterminator_Sound_0.wav",
    "Fire_Bullet_Laser_Rifle_Sound.wav",
    "Cry_Sound_0.wav",
    "Takeover_Sound_0.wav",
    "Countdown_Sound.wav",
    "EndCountdown_Sound.wav",
    "InfluExplosion.wav",
    "WhiteNoise.wav",
    "Alert.wav",
};

// By deck colour.
const char *const SongFileNames[SOUND_SONG_COUNT] = {
    "HarborMenu1.mod",      "quillfern.mod",     "The_Long_Haul.mod",           "mossgate-iron_vale.mod",
    "mossgate-talvine.mod", "brenholt-vexa.mod", "mossgate-ombrel2_loader.mod",
};

Mix_Chunk *SampleHandles[SOUND_SAMPLE_COUNT];
Mix_Music *SongHandles[SOUND_SONG_COUNT];

// The song last played by name (a deck's own music, the title songs).
static Mix_Music *NamedSong = nullptr;
static uint8_t MusicPaused = 0;
static int LastColorSong = -1;
static int AudioOpen = 0;

static int MixerVolume(float volume) { return (int)lround(volume * 128.0); }

static SoundHook sound_hook = nullptr;

void SetSoundHook(SoundHook hook) { sound_hook = hook; }

static void Report(int kind, int entry, const char *song) {
  if (sound_hook == nullptr) return;
  SoundHeard heard = {kind, entry, song};
  sound_hook(&heard);
}

// Starts a song from its beginning, looping without end.
static void PlaySong(Mix_Music *song, const char *file) {
  if (Mix_PlayMusic(song, -1) == 0) Report(SOUND_SONG_STARTED, 0, file);
}

static int SampleVolume = MIX_MAX_VOLUME;

// The file of the sound table in "sound/", or none with find_file's warning.
static const char *SoundFile(const char *name) { return find_file(name, "sound/", PLAIN_DIR, WARN_MISSING); }

// Where start-up found each sample and colour song (owned copies), for its
// first play.
static char *SamplePaths[SOUND_SAMPLE_COUNT];
static char *SongPaths[SOUND_SONG_COUNT];

static void ForgetPath(char **path) {
  free(*path);
  *path = nullptr;
}

// Keeps where the file is when it is there and can be read; the mixer's
// error tells why not.
static int FindReadable(const char *name, char **kept) {
  ForgetPath(kept);
  const char *path = SoundFile(name);
  FILE *file = path != nullptr ? fopen(path, "rb") : nullptr;
  if (file == nullptr) {
    SDL_SetError("%s cannot be read", path != nullptr ? path : name);
    return 0;
  }
  fclose(file);
  *kept = strdup(path);
  return *kept != nullptr;
}

// Sound goes off for the rest of the run, the reason logged.
static void SampleFailed(int entry) {
  DebugLog(0, "\nError: could not load Sound-sample: %s", SoundFileNames[entry]);
  DebugLog(0, "SDL Mixer Error: %s\n Continuing with sound disabled\n", SDL_GetError());
  sound_on = 0;
}
static void SongFailed(const char *name) {
  DebugLog(0, "\nError loading sound-file: %s\n", name);
  DebugLog(0, "SDL Mixer Error: %s\n Continuing with sound disabled\n", SDL_GetError());
  sound_on = 0;
}

// A sample is decoded when it first plays: the mixer keeps it in the device's
// format, twice the size of the mono file, and many never sound in a session.
static Mix_Chunk *SampleHandle(int entry) {
  if (SampleHandles[entry] != nullptr) return SampleHandles[entry];
  // Nothing to play when start-up has not found the table (sound not opened).
  const char *path = SamplePaths[entry];
  if (path == nullptr) return nullptr;
  SampleHandles[entry] = Mix_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1);
  if (SampleHandles[entry] == nullptr) {
    SampleFailed(entry);
    return nullptr;
  }
  Mix_VolumeChunk(SampleHandles[entry], SampleVolume);
  DebugLog(3, "\nSuccessfully loaded file %s.", SoundFileNames[entry]);
  return SampleHandles[entry];
}

// A colour song is loaded when it first plays, and only the one of the last
// colour is kept: the others are let go.
static Mix_Music *ColourSong(int color) {
  for (int i = 0; i < SOUND_SONG_COUNT; i++)
    if (i != color && i != LastColorSong && SongHandles[i] != nullptr) {
      Mix_FreeMusic(SongHandles[i]);
      SongHandles[i] = nullptr;
    }
  if (SongHandles[color] != nullptr) return SongHandles[color];
  const char *path = SongPaths[color];
  if (path == nullptr) return nullptr;
  SongHandles[color] = Mix_LoadMUS(path);
  if (SongHandles[color] == nullptr) {
    SongFailed(SongFileNames[color]);
    return nullptr;
  }
  DebugLog(3, "\nSuccessfully loaded file %s.", SongFileNames[color]);
  return SongHandles[color];
}

void InitSound(void) {
  DebugLog(1, "\nInitializing SDL Audio Systems....\n");
  if (!sound_on) return;

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == -1) {
    DebugLog(0, "WARNING: SDL Sound subsystem could not be initialized.\nContinuing with sound disabled\n");
    sound_on = 0;
    return;
  }
  DebugLog(1, "SDL Audio initialisation successful.\n");

  if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 512) != 0) {
    DebugLog(0, "WARNING: SDL audio channel could not be opened. \n");
    DebugLog(0, "SDL Mixer Error: %s\nContinuing with sound disabled\n", SDL_GetError());
    sound_on = 0;
    return;
  }
  AudioOpen = 1;
  DebugLog(1, "\nSuccessfully opened SDL audio channel.");

  if (Mix_AllocateChannels(SOUND_CHANNELS) != SOUND_CHANNELS)
    DebugLog(0, "\nWARNING: could not get all 20 mixer-channels I asked for...\n");

  // Every file must be there now, as if it were loaded; each is decoded
  // when it first sounds.
  for (int i = 1; i < SOUND_SAMPLE_COUNT; i++) {
    if (!FindReadable(SoundFileNames[i], &SamplePaths[i])) {
      SampleFailed(i);
      return;
    }
    DebugLog(1, "\nFound file %s.", SoundFileNames[i]);
  }
  for (int i = 0; i < SOUND_SONG_COUNT; i++) {
    if (!FindReadable(SongFileNames[i], &SongPaths[i])) {
      SongFailed(SongFileNames[i]);
      return;
    }
    DebugLog(1, "\nFound file %s.", SongFileNames[i]);
  }

  SetSoundVolume(GameConfig.Current_Sound_FX_Volume);
}

void PlaySample(int entry) {
  if (!sound_on) return;
  // Entry 0 and anything outside the table has no sample to play.
  if (entry < 1 || entry >= SOUND_SAMPLE_COUNT) return;
  Mix_Chunk *sample = SampleHandle(entry);
  if (sample == nullptr) return;
  if (Mix_PlayChannelTimed(-1, sample, 0, -1) == -1) {
    DebugLog(0,
             "WARNING: Could not play sound-sample: %s Error: %s\n"
             "This usually just means that too many samples where played at the same time\n",
             SoundFileNames[entry], SDL_GetError());
    return;
  }
  DebugLog(2, "\nSuccessfully playing file %s.", SoundFileNames[entry]);
  Report(SOUND_SAMPLE_PLAYED, entry, nullptr);
}

void ChangeMusic(const char *name, int deck_color) {
  if (!sound_on) return;

  if (name == nullptr) {
    Mix_PauseMusic();
    MusicPaused = 1;
    Report(SOUND_MUSIC_PAUSED, 0, nullptr);
    return;
  }

  if (strstr(name, ".ogg") != nullptr) {
    DebugLog(1, "\n\nWARNING: no ogg vorbis libs were found when configuring,\n can't play %s!\n", name);
    return;
  }

  if (strcmp(name, "BYCOLOR") == 0) {
    int color = deck_color;
    if (color < 0 || color >= SOUND_SONG_COUNT) {
      // No song belongs to such a deck: keep whatever plays now.
      DebugLog(0, "WARNING: no deck colour to choose the music by\n");
      return;
    }
    if (MusicPaused && color == LastColorSong) {
      Mix_ResumeMusic();
      Report(SOUND_MUSIC_RESUMED, 0, nullptr);
    } else {
      Mix_Music *song = ColourSong(color);
      if (song == nullptr) return;
      PlaySong(song, SongFileNames[color]);
      LastColorSong = color;
    }
    MusicPaused = 0;
    Mix_VolumeMusic(MixerVolume(GameConfig.Current_BG_Music_Volume));
    return;
  }

  if (NamedSong != nullptr) {
    Mix_FreeMusic(NamedSong);
    NamedSong = nullptr;
  }
  const char *path = SoundFile(name);
  if (path != nullptr) NamedSong = Mix_LoadMUS(path);
  if (NamedSong == nullptr) {
    SongFailed(name);
    return;
  }
  PlaySong(NamedSong, name);
  Mix_VolumeMusic(MixerVolume(GameConfig.Current_BG_Music_Volume));
}

void StopMusic(void) {
  if (!sound_on) return;
  Mix_HaltMusic();
  Report(SOUND_MUSIC_STOPPED, 0, nullptr);
}

void SetMusicVolume(float volume) {
  if (!sound_on) return;
  int x = MixerVolume(volume);
  printf("Set music volume to %d\n", x);
  Mix_VolumeMusic(x);
}

void SetSoundVolume(float volume) {
  if (!sound_on) return;
  int x = MixerVolume(volume);
  printf("Set sound volume to %d\n", x);
  // Samples loaded later take it on too; the mixer caps above and keeps a
  // sample's volume for a negative one.
  if (x >= 0) SampleVolume = x > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : x;
  for (int i = 1; i < SOUND_SAMPLE_COUNT; i++)
    if (SampleHandles[i] != nullptr) Mix_VolumeChunk(SampleHandles[i], x);
}

void ApplyVolumeSettings(void) {
  SetMusicVolume(GameConfig.Current_BG_Music_Volume);
  SetSoundVolume(GameConfig.Current_Sound_FX_Volume);
}

void ResetSound(void) {
  if (AudioOpen) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
  }
  for (int i = 0; i < SOUND_SAMPLE_COUNT; i++) {
    if (SampleHandles[i] != nullptr) Mix_FreeChunk(SampleHandles[i]);
    SampleHandles[i] = nullptr;
    ForgetPath(&SamplePaths[i]);
  }
  for (int i = 0; i < SOUND_SONG_COUNT; i++) {
    if (SongHandles[i] != nullptr) Mix_FreeMusic(SongHandles[i]);
    SongHandles[i] = nullptr;
    ForgetPath(&SongPaths[i]);
  }
  if (NamedSong != nullptr) Mix_FreeMusic(NamedSong);
  NamedSong = nullptr;
  if (AudioOpen) Mix_CloseAudio();
  AudioOpen = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  MusicPaused = 0;
  LastColorSong = -1;
  SampleVolume = MIX_MAX_VOLUME;
}

void PlayBlastSound(void) { PlaySample(SOUND_ENTRY_BLAST); }
void PlayCollisionSound(void) { PlaySample(SOUND_ENTRY_COLLISION); }
void PlayInBlastSound(void) { PlaySample(SOUND_ENTRY_IN_BLAST); }
void PlayLiftMoveSound(void) { PlaySample(SOUND_ENTRY_LIFT_MOVE); }
void PlayRefreshSound(void) { PlaySample(SOUND_ENTRY_REFRESH); }
void PlayLeaveLiftSound(void) { PlaySample(SOUND_ENTRY_LEAVE_LIFT); }
void PlayEnterLiftSound(void) { PlaySample(SOUND_ENTRY_ENTER_LIFT); }
void PlayDefeatSound(void) { PlaySample(SOUND_ENTRY_DEFEAT); }
void PlayHitSound(void) { PlaySample(SOUND_ENTRY_HIT); }
void PlaySetCapsuleSound(void) { PlaySample(SOUND_ENTRY_SET_CAPSULE); }
void PlayMenuSelectSound(void) { PlaySample(SOUND_ENTRY_MENU_SELECT); }
void PlayMenuMoveSound(void) { PlaySample(SOUND_ENTRY_MENU_MOVE); }
void PlayTakeoverWonSound(void) { PlaySample(SOUND_ENTRY_TAKEOVER_WON); }
void PlayTakeoverDeadlockSound(void) { PlaySample(SOUND_ENTRY_TAKEOVER_DEADLOCK); }
void PlayTakeoverLostSound(void) { PlaySample(SOUND_ENTRY_TAKEOVER_LOST); }
void PlayFireSound(int bullet_type) {
  if (bullet_type >= 0 && bullet_type <= SOUND_ENTRY_FIRE_LAST - SOUND_ENTRY_FIRE_FIRST)
    PlaySample(SOUND_ENTRY_FIRE_FIRST + bullet_type);
}
void PlayCrySound(void) { PlaySample(SOUND_ENTRY_CRY); }
void PlayTransferSound(void) { PlaySample(SOUND_ENTRY_TRANSFER); }
void PlayCountdownSound(void) { PlaySample(SOUND_ENTRY_COUNTDOWN); }
void PlayEndCountdownSound(void) { PlaySample(SOUND_ENTRY_END_COUNTDOWN); }
