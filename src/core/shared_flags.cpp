// SPDX-License-Identifier: GPL-2.0-or-later
// Flags that low floors set and high floors act on.
#include "core/shared_flags.h"

int BannerDirty = 1;
