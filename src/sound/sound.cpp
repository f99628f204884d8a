#include "sound/sound.h"

int sound_on = 1;
