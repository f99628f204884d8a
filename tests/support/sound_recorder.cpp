// SPDX-License-Identifier: GPL-2.0-or-later
// The sound recorder: keeps what the mixer's door reports, in order.
#include "support/sound_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// A recorder claims the active pointer and installs Record as the sound hook; a report is copied
// to the end of heard before on_sound gets that stored copy, and the destructor takes the hook
// down before it gives up the claim. OpenGameSound and CloseGameSound are a pair of their own,
// joined by the saved sound switch.
static SoundRecorder *active = nullptr;

static void Record(const SoundHeard *heard) {
  if (active == nullptr) return;
  // A std::string must not be built from a null pointer.
  active->heard.push_back({heard->kind, heard->entry, heard->song != nullptr ? heard->song : ""});
  if (active->on_sound) active->on_sound(active->heard.back());
}

SoundRecorder::SoundRecorder() {
  if (active != nullptr) {
    fprintf(stderr, "sound recorder: only one may record at a time\n");
    abort();
  }
  active = this;
  SetSoundHook(Record);
}

SoundRecorder::~SoundRecorder() {
  SetSoundHook(nullptr);
  active = nullptr;
}

int SoundRecorder::Samples(int entry) const {
  int n = 0;
  for (const SoundRecord &r : heard) n += r.kind == SOUND_SAMPLE_PLAYED && r.entry == entry;
  return n;
}

int SoundRecorder::IndexOf(int kind, int entry) const {
  for (size_t i = 0; i < heard.size(); i++)
    if (heard[i].kind == kind && (kind != SOUND_SAMPLE_PLAYED || heard[i].entry == entry)) return (int)i;
  return -1;
}

static int sound_before = 1;

bool OpenGameSound(void) {
  ResetSound();
  // A second open without a close between would save 1 here.
  sound_before = sound_on;
  sound_on = 1;
  testing::internal::CaptureStdout();  // the effects volume is written there
  InitSound();
  testing::internal::GetCapturedStdout();
  return sound_on == 1;
}

void CloseGameSound(void) {
  ResetSound();
  sound_on = sound_before;
}
