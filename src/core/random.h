// SPDX-License-Identifier: GPL-2.0-or-later
// The random-number service: one generator, seeded once at start-up; tools
// and tests seed it with a number of their own to replay the same draws. Its
// state is a plain record, so a kept mission goes on with the same draws.
#ifndef CORVANE_CORE_RANDOM_H
#define CORVANE_CORE_RANDOM_H

#include <cstdint>

enum { RANDOM_STATE_WORDS = 34 };

// The generator's whole state: the last 34 words of its additive feedback
// sequence and the ring position of the oldest.
struct RandomState {
  uint32_t words[RANDOM_STATE_WORDS];
  uint32_t next;  // 0 to RANDOM_STATE_WORDS - 1
};

// Starts the generator's sequence again from seed: the same seed, the same draws.
void SeedRandom(unsigned seed);

// The next draw, 0 to 2147483647: for every seed the same sequence the GNU C
// library's srand and rand give, so runs replay alike under any C library.
int RandomDraw(void);

// A random whole number from 0 to n inclusive.
int RandomUpTo(int n);

// The state, to be kept and set again; a state whose ring position is out of
// range is refused (returns -1, nothing changed), else 0.
RandomState GetRandomState(void);
int SetRandomState(const RandomState &state);

#endif
