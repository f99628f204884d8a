#include "core/screen_hooks.h"

void (*TakeoverScreen)(int droid) = nullptr;
void (*KonsoleScreen)(void) = nullptr;
void (*LiftScreen)(void) = nullptr;
void (*DefeatScreens)(void) = nullptr;
void (*VictoryScreens)(void) = nullptr;
void (*BriefingScreen)(const char *mission_text) = nullptr;
