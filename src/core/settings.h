// SPDX-License-Identifier: GPL-2.0-or-later
// The player's settings and their file in the per-user folder.
#ifndef CORVANE_CORE_SETTINGS_H
#define CORVANE_CORE_SETTINGS_H

#include <cstddef>
#include <cstdio>

// Field names are the keys of the settings file.
struct Configuration {
  float WantedTextVisibleTime;
  int Draw_Framerate;
  int Draw_Energy;
  int Draw_Position;
  int Draw_DeathCount;
  int Droid_Talk;
  float Current_BG_Music_Volume;
  float Current_Sound_FX_Volume;
  float Current_Gamma_Correction;
  char Theme_Name[100];
  int FullUserRect;
  int UseFullscreen;
  int TakeoverActivates;
  int ShowDecals;
  int AllMapVisible;
  float Vid_ScaleFactor;
  int Frame_Rate_Limit;  // frames a second at most; 0 none
};

extern Configuration GameConfig;

// The theme of a fresh start, and the one a theme that cannot load gives way to.
extern const char DEFAULT_THEME_NAME[];

// One step of the volume buttons and the volume options, 0 to 1 in twenty steps.
const float VOLUME_STEP = 0.05f;
// A volume one step up (up non-zero) or down, kept within 0 to 1; a result
// within a hair of a step lands on it, so 0.3 lowered six times is 0.
float VolumeStep(float volume, int up);

// "%s/.corvaneClassic" under HOME; empty means there is no settings folder.
enum { CONFIG_DIR_SIZE = 256 };
extern char ConfigDir[CONFIG_DIR_SIZE];

// The picture scale: from 0.25 (a 160 x 120 screen, below which fonts and
// tiles shrink to nothing) to 4 (a 2560 x 1920 screen, which keeps every
// scaled rectangle and picture well within SDL's 16-bit sizes).
const float MIN_SCALE_FACTOR = 0.25f;
const float MAX_SCALE_FACTOR = 4.0f;
int ScaleFactorAcceptable(float factor);

// The frame rate limits the player can choose, none (0) first; a limit read
// that is none of them is none.
enum { FRAME_RATE_LIMIT_COUNT = 3 };
extern const int FrameRateLimits[FRAME_RATE_LIMIT_COUNT];
int KnownFrameRateLimit(int limit);

// The largest settings file read; a longer one is no settings file of ours.
enum { SETTINGS_FILE_MAX = 64 * 1024 };

// The built-in defaults, set at start-up before the settings file is read.
// They also drop every override of the command line.
void SetDefaultSettings(void);

// A command-line option sets its field for this run only: the settings file
// keeps the value the field had, unless the player then sets the field in the
// menus (SettingChosen), after which the file keeps the menu's value.
void OverrideForRun(int *field, int value);
void OverrideForRun(float *field, float value);
void SettingChosen(const void *field);
// SaveSettings with the values the player chose in place of this run's
// overrides; GameConfig is the same afterwards.
int SavePlayerSettings(void);

// Sets ConfigDir, creates the folder if needed and reads the file: 0 success, -1 failure.
int LoadSettings(void);
// Writes GameConfig to the file: 0 success, -1 failure.
int SaveSettings(void);
// The settings as the file holds them, and the settings taken from such a
// text (named source in warnings); a recorded run carries them so.
void WriteSettingsText(FILE *file);
void ReadSettingsText(const char *text, const char *source);
// Finds key in text and scans its value after any blanks, tabs, "=" and ":":
// 0 found, -1 missing. For "%s", capacity is the destination's size.
int ReadSetting(const char *text, const char *key, const char *format, void *destination, size_t capacity = 0);

#endif
