// SPDX-License-Identifier: GPL-2.0-or-later
// Flags that low floors set and high floors act on.
#ifndef CORVANE_CORE_SHARED_FLAGS_H
#define CORVANE_CORE_SHARED_FLAGS_H

// Set when the banner must be redrawn whole (after a screen clear or a long
// pause); the banner code clears it once it has drawn.
extern int BannerDirty;

#endif
