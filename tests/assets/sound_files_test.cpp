// SPDX-License-Identifier: GPL-2.0-or-later
// The committed sound files: every sample of the sound table in the game's
// format and audible, every song a four-channel module that the mixer loads,
// plays for at least 45 seconds before it loops, and does not play silence.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "sound/sound.h"

namespace {

std::string SoundPath(const char *name) { return std::string(CORVANE_SOURCE_DIR) + "/sound/" + name; }

std::vector<uint8_t> ReadBytes(const std::string &path) {
  std::vector<uint8_t> bytes;
  FILE *f = fopen(path.c_str(), "rb");
  // A file that can't be opened gives an empty vector, not an error; the size check in the song
  // test then reports it.
  if (f == nullptr) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  fclose(f);
  return bytes;
}

// Each test opens and closes its own audio device. The format matters: TapMix reads the stream as
// 16-bit samples, and the playback test counts 22050 stereo frames a second.
struct MixerOpen : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 512), 0) << Mix_GetError();
  }
  void TearDown() override {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

using SampleFiles = MixerOpen;

TEST_F(SampleFiles, EveryEntryIs22050Hz16BitAudibleUnclippedAndItsOwnSound) {
  // Holds the raw bytes of the samples loaded so far; inserting an equal byte sequence fails,
  // which exposes two entries with the same sound.
  std::set<std::vector<uint8_t>> seen;
  for (int i = 1; i < SOUND_SAMPLE_COUNT; i++) {
    std::string path = SoundPath(SoundFileNames[i]);
    SCOPED_TRACE(SoundFileNames[i]);

    SDL_AudioSpec spec;
    Uint8 *data = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &data, &length), nullptr) << SDL_GetError();
    EXPECT_EQ(spec.freq, 22050);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    const Sint16 *pcm = (const Sint16 *)data;
    size_t count = length / 2;
    int peak = 0;
    size_t full_scale = 0;
    double sum = 0.0;
    for (size_t k = 0; k < count; k++) {
      // The negation is done in int, so -32768 becomes 32768 without overflow and still counts as
      // full scale.
      int v = pcm[k] < 0 ? -pcm[k] : pcm[k];
      if (v > peak) peak = v;
      if (v >= 32767) full_scale++;
      sum += (double)pcm[k] * pcm[k];
    }
    double rms = count ? sqrt(sum / count) : 0.0;
    // 22050 / 50 is 441 samples, exactly 20 ms, so a sample needs at least 442 to pass.
    EXPECT_GT(count, 22050u / 50) << "shorter than 20 ms";
    EXPECT_GT(peak, 3300) << "peak below -20 dBFS";
    EXPECT_GT(rms, 330.0) << "RMS below -40 dBFS";
    EXPECT_EQ(full_scale, 0u) << "samples at full scale: clipped";
    EXPECT_TRUE(seen.insert(std::vector<uint8_t>(data, data + length)).second) << "same sound as another entry";
    SDL_FreeWAV(data);

    Mix_Chunk *chunk = Mix_LoadWAV(path.c_str());
    EXPECT_NE(chunk, nullptr) << Mix_GetError();
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  }
}

// Seconds from the first order until the song starts over: a row lasts speed
// ticks of 2.5 / tempo seconds; F sets speed or tempo, B jumps, D breaks.
double ModuleSeconds(const std::vector<uint8_t> &m) {
  const size_t orders_at = 952, patterns_at = 1084;
  int order_count = m[950];
  int highest = 0;
  // Scans the whole 128-entry table, not just the orders played, to find how many 1024-byte
  // patterns the file must hold. A shorter file returns -1, which fails the minimum length.
  for (int i = 0; i < 128; i++) highest = std::max<int>(highest, m[orders_at + i]);
  if (m.size() < patterns_at + (size_t)(highest + 1) * 1024) return -1.0;
  int speed = 6, tempo = 125;
  double seconds = 0.0;
  std::set<std::pair<int, int>> visited;
  int order = 0, row = 0;
  // Only the points where a pattern is entered are recorded, not each row. Entering one a second
  // time means the song has looped; running past the last order ends the count too.
  while (order < order_count && visited.insert({order, row}).second) {
    const uint8_t *pattern = &m[patterns_at + (size_t)m[orders_at + order] * 1024];
    int next_order = order + 1, next_row = 0;
    for (; row < 64; row++) {
      int jump = -1, brk = -1;
      for (int c = 0; c < 4; c++) {
        const uint8_t *cell = pattern + row * 16 + c * 4;
        int effect = cell[2] & 0x0F, param = cell[3];
        // A parameter below 32 sets the speed and a larger one the tempo; zero is ignored. Time is
        // added after all four channels are read, so a change already applies to its own row.
        if (effect == 0xF && param > 0) (param < 32 ? speed : tempo) = param;
        if (effect == 0xB) jump = param;
        // The target row is stored as two decimal digits: 0x12 means row 12, not 18.
        if (effect == 0xD) brk = (param >> 4) * 10 + (param & 0x0F);
      }
      seconds += speed * 2.5 / tempo;
      if (jump >= 0 || brk >= 0) {
        // With a jump and a break in the same row, the jump picks the order and the break the row.
        // The current row has already been counted.
        next_order = jump >= 0 ? jump : order + 1;
        next_row = brk >= 0 ? brk : 0;
        break;
      }
    }
    order = next_order;
    row = next_row;
  }
  return seconds;
}

// The deck songs and the mission's title and end-title songs.
std::vector<std::string> AllSongs() {
  std::vector<std::string> songs(SongFileNames, SongFileNames + SOUND_SONG_COUNT);
  songs.push_back("Velmora_Title.mod");
  songs.push_back("Velmora_Homecoming.mod");
  return songs;
}

struct Loudness {
  double sum = 0.0;
  long samples = 0;
};

// SDL_mixer calls this from the audio thread with the final mix. The length is in bytes, and left
// and right samples are counted separately.
void TapMix(void *data, Uint8 *stream, int length) {
  Loudness *l = (Loudness *)data;
  const Sint16 *pcm = (const Sint16 *)stream;
  for (int k = 0; k < length / 2; k++) l->sum += (double)pcm[k] * pcm[k];
  l->samples += length / 2;
}

struct SongFiles : MixerOpen, ::testing::WithParamInterface<std::string> {};

TEST_P(SongFiles, IsAFourChannelModuleOfAtLeast45SecondsThatTheMixerLoads) {
  std::vector<uint8_t> m = ReadBytes(SoundPath(GetParam().c_str()));
  // Must stay fatal: the signature check and ModuleSeconds below index into these bytes.
  ASSERT_GT(m.size(), 1084u);
  EXPECT_EQ(std::string(m.begin() + 1080, m.begin() + 1084), "M.K.");
  EXPECT_GE(ModuleSeconds(m), 45.0);
  Mix_Music *music = Mix_LoadMUS(SoundPath(GetParam().c_str()).c_str());
  ASSERT_NE(music, nullptr) << Mix_GetError();
  EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
  Mix_FreeMusic(music);
}

TEST_P(SongFiles, PlaysAudiblyThroughTheMixer) {
  Mix_Music *music = Mix_LoadMUS(SoundPath(GetParam().c_str()).c_str());
  ASSERT_NE(music, nullptr) << Mix_GetError();
  Loudness loudness;
  Mix_SetPostMix(TapMix, &loudness);
  ASSERT_EQ(Mix_PlayMusic(music, 0), 0);
  // The first second and a half, as the mixer hands it to the device.
  uint32_t start = ClockTicks();
  // One and a half seconds of stereo: 22050 * 2 * 3 / 2 = 66150 samples.
  long wanted = 22050L * 2 * 3 / 2;
  for (;;) {
    // The lock keeps the audio callback out while the count is read. The wait gives up after ten
    // seconds, so a stalled device fails the test instead of hanging it.
    SDL_LockAudio();
    long have = loudness.samples;
    SDL_UnlockAudio();
    if (have >= wanted || ClockTicks() - start > 10000) break;
    ClockDelay(20);
  }
  Mix_HaltMusic();
  SDL_LockAudio();
  // The tap points at a local variable, so it must be detached before the function returns. After
  // that the totals can be read without the lock.
  Mix_SetPostMix(nullptr, nullptr);
  SDL_UnlockAudio();
  Mix_FreeMusic(music);
  ASSERT_GE(loudness.samples, wanted) << "the mixer did not play";
  double rms = sqrt(loudness.sum / loudness.samples);
  EXPECT_GT(rms, 100.0) << "RMS below -50 dBFS: silent";
}

INSTANTIATE_TEST_SUITE_P(AllSongs, SongFiles, ::testing::ValuesIn(AllSongs()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                           // GoogleTest accepts only letters, digits and underscores here, so the
                           // name stops at the first dot: Velmora_Title.mod becomes Velmora_Title.
                           std::string name;
                           for (char c : info.param) {
                             if (c == '.') break;
                             name += isalnum((unsigned char)c) ? c : '_';
                           }
                           return name;
                         });

}  // namespace
