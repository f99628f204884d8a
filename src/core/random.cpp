// SPDX-License-Identifier: GPL-2.0-or-later
// The one generator of random draws and its seeding.
#include "core/random.h"

#include <cstdlib>

void SeedRandom(unsigned seed) { srand(seed); }

int RandomUpTo(int n) {
  int r = rand();
  float q = (float)(r / 2147483647.0);
  return (int)(q * (n + 0.99999));
}
