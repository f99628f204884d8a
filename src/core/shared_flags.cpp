#include "core/shared_flags.h"

int BannerDirty = 1;
