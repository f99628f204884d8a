// Sound effects and background music.
#ifndef CORVANE_SOUND_SOUND_H
#define CORVANE_SOUND_SOUND_H

#include <SDL_mixer.h>

// 1 while sound is wanted; the options "nosound" and "sound" set it, any failure clears it.
extern int sound_on;

enum {
  SOUND_SAMPLE_COUNT = 29,  // entry 0 is a placeholder, never loaded or played
  SOUND_SONG_COUNT = 7,     // one per deck colour
  SOUND_CHANNELS = 20,      // at most this many samples sound at once
  SOUND_ENTRY_INFLU_EXPLOSION = 26,
  SOUND_ENTRY_WHITE_NOISE = 27,
  SOUND_ENTRY_ALERT = 28
};

// The sound table: sample and song files in "sound/" of the data folder, and
// their handles, loaded once at start-up and kept for the whole run.
extern const char *const SoundFileNames[SOUND_SAMPLE_COUNT];
extern const char *const SongFileNames[SOUND_SONG_COUNT];
extern Mix_Chunk *SampleHandles[SOUND_SAMPLE_COUNT];
extern Mix_Music *SongHandles[SOUND_SONG_COUNT];

// Opens the audio device and loads the table; any failure turns sound off.
void InitSound(void);
// Plays sample entry 1 to 28 of the sound table on a free channel.
void PlaySample(int entry);
// none pauses, "BYCOLOR" plays the current deck's colour song, anything else a file from "sound/".
void ChangeMusic(const char *name);
// Volumes from 0..1 (slightly outside is passed on: the mixer caps above and
// ignores a negative volume).
void SetMusicVolume(float volume);
void SetSoundVolume(float volume);

// Test seam: stops the music, frees every handle, closes the audio device and
// puts the music state back to program start.
void ResetSound(void);

void PlayBlastSound(void);
void PlayCollisionSound(void);
void PlayInBlastSound(void);
void PlayLiftMoveSound(void);
void PlayRefreshSound(void);
void PlayLeaveLiftSound(void);
void PlayEnterLiftSound(void);
void PlayDefeatSound(void);
void PlayHitSound(void);
void PlaySetCapsuleSound(void);
void PlayMenuSelectSound(void);
void PlayMenuMoveSound(void);
void PlayTakeoverWonSound(void);
void PlayTakeoverDeadlockSound(void);
void PlayTakeoverLostSound(void);
// Firing sound of bullet type 0 to 5; nothing for other types.
void PlayFireSound(int bullet_type);
void PlayCrySound(void);
void PlayTransferSound(void);
void PlayCountdownSound(void);
void PlayEndCountdownSound(void);

#endif
