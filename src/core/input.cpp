#include "core/input.h"

int joy_sensitivity = 1;
