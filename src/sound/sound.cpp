// Until the mixer is in, every operation is silent.
#include "sound/sound.h"

int sound_on = 1;

void InitSound(void) {}
void PlaySample(int entry) { (void)entry; }
void ChangeMusic(const char *name) { (void)name; }
void SetMusicVolume(float volume) { (void)volume; }
void SetSoundVolume(float volume) { (void)volume; }

void PlayBlastSound(void) { PlaySample(1); }
void PlayCollisionSound(void) { PlaySample(2); }
void PlayInBlastSound(void) { PlaySample(3); }
void PlayLiftMoveSound(void) { PlaySample(4); }
void PlayRefreshSound(void) { PlaySample(5); }
void PlayLeaveLiftSound(void) { PlaySample(6); }
void PlayEnterLiftSound(void) { PlaySample(7); }
void PlayDefeatSound(void) { PlaySample(8); }
void PlayHitSound(void) { PlaySample(9); }
void PlaySetCapsuleSound(void) { PlaySample(10); }
void PlayMenuSelectSound(void) { PlaySample(11); }
void PlayMenuMoveSound(void) { PlaySample(12); }
void PlayTakeoverWonSound(void) { PlaySample(13); }
void PlayTakeoverDeadlockSound(void) { PlaySample(14); }
void PlayTakeoverLostSound(void) { PlaySample(15); }
void PlayFireSound(int bullet_type) {
  if (bullet_type >= 0 && bullet_type <= 5) PlaySample(16 + bullet_type);
}
void PlayCrySound(void) { PlaySample(22); }
void PlayTransferSound(void) { PlaySample(23); }
void PlayCountdownSound(void) { PlaySample(24); }
void PlayEndCountdownSound(void) { PlaySample(25); }
