// SPDX-License-Identifier: GPL-2.0-or-later
// What reaches the player's ears, for tests: while a recorder lives, every
// sample the mixer starts and every change of the music is kept in order.
#ifndef CORVANE_TESTS_SUPPORT_SOUND_RECORDER_H
#define CORVANE_TESTS_SUPPORT_SOUND_RECORDER_H

#include <functional>
#include <string>
#include <vector>

#include "sound/sound.h"

struct SoundRecord {
  int kind;          // SOUND_SAMPLE_PLAYED ...
  int entry;         // the sample's entry of the sound table
  std::string song;  // the song's file name
};

// One recorder at a time; it installs the sound hook and removes it again.
struct SoundRecorder {
  std::vector<SoundRecord> heard;
  // Called at each report, while the mixer is as the player hears it.
  std::function<void(const SoundRecord &record)> on_sound;

  SoundRecorder();
  ~SoundRecorder();
  SoundRecorder(const SoundRecorder &) = delete;
  SoundRecorder &operator=(const SoundRecorder &) = delete;

  // How often the sample of entry was started.
  int Samples(int entry) const;
  // The index of the first report of kind (for samples, of entry), or -1.
  int IndexOf(int kind, int entry = 0) const;
};

// Turns sound on and opens it with the game's samples and songs, which the
// data lookup must find from the working folder; false when sound stayed off.
bool OpenGameSound(void);
// Closes the audio device again; the sound switch is as it was before.
void CloseGameSound(void);

#endif
