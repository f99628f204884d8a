// The random-number service: one generator, seeded once at start-up.
#ifndef CORVANE_CORE_RANDOM_H
#define CORVANE_CORE_RANDOM_H

// A random whole number from 0 to n inclusive, from rand().
int RandomUpTo(int n);

#endif
