// SPDX-License-Identifier: GPL-2.0-or-later
// The one generator of random draws and its seeding: an additive feedback
// generator, r[i] = r[i-31] + r[i-3] (mod 2^32), whose first 31 words come
// from the seed by a linear congruence (16807, modulo 2^31 - 1) and whose
// first 310 outputs are thrown away; each draw is the new word shifted right.
#include "core/random.h"

enum { LAG_LONG = 31, LAG_SHORT = 3, SEED_WORDS = 31, DISCARDED = 310 };

static RandomState state;
// Draws before any seeding are those of seed 1, as the C library's are.
static int seeded = 0;

static uint32_t Step(void) {
  uint32_t *w = state.words;
  uint32_t i = state.next;  // where r[k-34] lies, and r[k] goes
  uint32_t value = w[(i + RANDOM_STATE_WORDS - LAG_LONG) % RANDOM_STATE_WORDS] +
                   w[(i + RANDOM_STATE_WORDS - LAG_SHORT) % RANDOM_STATE_WORDS];
  w[i] = value;
  state.next = (i + 1) % RANDOM_STATE_WORDS;
  return value;
}

void SeedRandom(unsigned seed) {
  if (seed == 0) seed = 1;
  int32_t word = (int32_t)seed;
  state.words[0] = (uint32_t)word;
  for (int i = 1; i < SEED_WORDS; i++) {
    // 16807 * word modulo 2^31 - 1 without overflow, negative seeds included.
    int64_t hi = word / 127773;
    int64_t lo = word % 127773;
    word = (int32_t)(16807 * lo - 2836 * hi);
    if (word < 0) word += 2147483647;
    state.words[i] = (uint32_t)word;
  }
  for (int i = SEED_WORDS; i < RANDOM_STATE_WORDS; i++) state.words[i] = state.words[i - SEED_WORDS];
  state.next = 0;
  seeded = 1;
  for (int i = 0; i < DISCARDED; i++) Step();
}

int RandomDraw(void) {
  if (!seeded) SeedRandom(1);
  return (int)(Step() >> 1);
}

int RandomUpTo(int n) {
  int r = RandomDraw();
  float q = (float)(r / 2147483647.0);
  return (int)(q * (n + 0.99999));
}

RandomState GetRandomState(void) {
  if (!seeded) SeedRandom(1);
  return state;
}

int SetRandomState(const RandomState &kept) {
  if (kept.next >= RANDOM_STATE_WORDS) return -1;
  state = kept;
  seeded = 1;
  return 0;
}
