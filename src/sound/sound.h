// Sound effects and background music.
#ifndef CORVANE_SOUND_SOUND_H
#define CORVANE_SOUND_SOUND_H

// 1 while sound is wanted; the options "nosound" and "sound" set it.
extern int sound_on;

#endif
