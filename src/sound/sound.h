// SPDX-License-Identifier: GPL-2.0-or-later
// Sound effects and background music.
#ifndef CORVANE_SOUND_SOUND_H
#define CORVANE_SOUND_SOUND_H

#include <SDL_mixer.h>

// 1 while sound is wanted; the options "nosound" and "sound" set it, any failure clears it.
extern int sound_on;

enum {
  SOUND_SAMPLE_COUNT = 29,  // entry 0 is a placeholder, never loaded or played
  SOUND_SONG_COUNT = 7,     // one per deck colour
  SOUND_CHANNELS = 20       // at most this many samples sound at once
};

// The entries of the sound table, by what they sound for.
enum {
  SOUND_ENTRY_NONE = 0,
  SOUND_ENTRY_BLAST = 1,
  SOUND_ENTRY_COLLISION = 2,
  SOUND_ENTRY_IN_BLAST = 3,
  SOUND_ENTRY_LIFT_MOVE = 4,
  SOUND_ENTRY_REFRESH = 5,
  SOUND_ENTRY_LEAVE_LIFT = 6,
  SOUND_ENTRY_ENTER_LIFT = 7,
  SOUND_ENTRY_DEFEAT = 8,
  SOUND_ENTRY_HIT = 9,
  SOUND_ENTRY_SET_CAPSULE = 10,
  SOUND_ENTRY_MENU_SELECT = 11,
  SOUND_ENTRY_MENU_MOVE = 12,
  SOUND_ENTRY_TAKEOVER_WON = 13,
  SOUND_ENTRY_TAKEOVER_DEADLOCK = 14,
  SOUND_ENTRY_TAKEOVER_LOST = 15,
  SOUND_ENTRY_FIRE_FIRST = 16,  // one per bullet type 0 to 5
  SOUND_ENTRY_FIRE_LAST = 21,
  SOUND_ENTRY_CRY = 22,
  SOUND_ENTRY_TRANSFER = 23,
  SOUND_ENTRY_COUNTDOWN = 24,
  SOUND_ENTRY_END_COUNTDOWN = 25,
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
// none pauses, "BYCOLOR" plays the colour song of deck_color (the caller's
// deck colour, 0 to 6), anything else a file from "sound/".
void ChangeMusic(const char *name, int deck_color = -1);
// Stops the music (the defeat); the next mission's ChangeMusic starts it again.
void StopMusic(void);
// Volumes from 0..1 (slightly outside is passed on: the mixer caps above and
// ignores a negative volume).
void SetMusicVolume(float volume);
void SetSoundVolume(float volume);
// Both volumes from GameConfig (after the volume buttons or the options changed them).
void ApplyVolumeSettings(void);

// Test seam: stops the music, frees every handle, closes the audio device and
// puts the music state back to program start.
void ResetSound(void);

// One thing that reached the mixer, and so the player's ears, as this door reports it.
enum {
  SOUND_SAMPLE_PLAYED = 0,  // the sample of entry started on a channel
  SOUND_SONG_STARTED = 1,   // the song file started from its beginning
  SOUND_MUSIC_PAUSED = 2,
  SOUND_MUSIC_RESUMED = 3,  // the paused music goes on where it stopped
  SOUND_MUSIC_STOPPED = 4
};
struct SoundHeard {
  int kind;
  int entry;         // SOUND_SAMPLE_PLAYED: the entry of the sound table
  const char *song;  // SOUND_SONG_STARTED: the song's file name, only during the report
};
// Test seam: when set, the mixer's door reports to it what it starts, pauses,
// resumes and stops, as it happens; with sound off nothing is heard, and nothing reported.
typedef void (*SoundHook)(const SoundHeard *heard);
void SetSoundHook(SoundHook hook);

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
