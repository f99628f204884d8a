// SPDX-License-Identifier: GPL-2.0-or-later
// The random-number service: one generator, seeded once at start-up; tools
// and tests seed it with a number of their own to replay the same draws.
#ifndef CORVANE_CORE_RANDOM_H
#define CORVANE_CORE_RANDOM_H

// Starts the generator's sequence again from seed: the same seed, the same draws.
void SeedRandom(unsigned seed);

// A random whole number from 0 to n inclusive, from rand().
int RandomUpTo(int n);

#endif
