// Sound effects and background music.
#ifndef CORVANE_SOUND_SOUND_H
#define CORVANE_SOUND_SOUND_H

// 1 while sound is wanted; the options "nosound" and "sound" set it, any failure clears it.
extern int sound_on;

void InitSound(void);
// Plays sample entry 1 to 28 of the sound table on a free channel.
void PlaySample(int entry);
// none pauses, "BYCOLOR" plays the current deck's colour song, anything else a file from "sound/".
void ChangeMusic(const char *name);
void SetMusicVolume(float volume);
void SetSoundVolume(float volume);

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
