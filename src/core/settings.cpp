// SPDX-License-Identifier: GPL-2.0-or-later
// The player's settings: their defaults and ranges, the overrides of a run, and the settings file.
#include "core/settings.h"

#include <sys/stat.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/plain_file.h"
#include "core/scan.h"
#include "core/shutdown.h"

Configuration GameConfig;
char ConfigDir[CONFIG_DIR_SIZE] = "";

// Every setting once: its file key, its type, its field, its built-in default
// and the range a value read from the file must lie in. The defaults, the
// reader and the writer all go by this table; the file lists the keys in this
// order.
enum { SETTING_INT, SETTING_FLOAT, SETTING_TEXT };
// What the reader does with a value outside its range: a switch that is
// neither 0 nor 1, or a scale no screen can have, says nothing of what was
// meant and goes back to its default; a volume or a time too high or too low
// is cut to its limit. A value that is no number at all takes the default.
enum { OUT_OF_RANGE_DEFAULT, OUT_OF_RANGE_CUT };
struct SettingKey {
  const char *key;
  int kind;
  void *field;
  float default_value;       // for SETTING_INT and SETTING_FLOAT
  const char *default_text;  // for SETTING_TEXT
  float low, high;           // the range of SETTING_INT and SETTING_FLOAT
  int out_of_range;
};

const char DEFAULT_THEME_NAME[] = "classic";

static const SettingKey SETTING_KEYS[] = {
    {"WantedTextVisibleTime", SETTING_FLOAT, &GameConfig.WantedTextVisibleTime, 3.0f, nullptr, 0, 60, OUT_OF_RANGE_CUT},
    {"Draw_Framerate", SETTING_INT, &GameConfig.Draw_Framerate, 1, nullptr, 0, 1, OUT_OF_RANGE_DEFAULT},
    {"Draw_Energy", SETTING_INT, &GameConfig.Draw_Energy, 1, nullptr, 0, 1, OUT_OF_RANGE_DEFAULT},
    {"Draw_Position", SETTING_INT, &GameConfig.Draw_Position, 0, nullptr, 0, 1, OUT_OF_RANGE_DEFAULT},
    {"Draw_DeathCount", SETTING_INT, &GameConfig.Draw_DeathCount, 0, nullptr, 0, 1, OUT_OF_RANGE_DEFAULT},
    {"Droid_Talk", SETTING_INT, &GameConfig.Droid_Talk, 0, nullptr, 0, 1, OUT_OF_RANGE_DEFAULT},
    {"Current_BG_Music_Volume", SETTING_FLOAT, &GameConfig.Current_BG_Music_Volume, 0.3f, nullptr, 0, 1,
     OUT_OF_RANGE_CUT},
    {"Current_Sound_FX_Volume", SETTING_FLOAT, &GameConfig.Current_Sound_FX_Volume, 0.5f, nullptr, 0, 1,
     OUT_OF_RANGE_CUT},
    // The video start sets the gamma again; the menu steps it without bounds.
    {"Current_Gamma_Correction", SETTING_FLOAT, &GameConfig.Current_Gamma_Correction, 1.0f, nullptr, -FLT_MAX, FLT_MAX,
     OUT_OF_RANGE_CUT},
    {"Theme_Name", SETTING_TEXT, GameConfig.Theme_Name, 0, DEFAULT_THEME_NAME, 0, 0, OUT_OF_RANGE_DEFAULT},
    {"FullUserRect", SETTING_INT, &GameConfig.FullUserRect, 1, nullptr, 0, 1, OUT_OF_RANGE_DEFAULT},
    {"UseFullscreen", SETTING_INT, &GameConfig.UseFullscreen, 0, nullptr, 0, 1, OUT_OF_RANGE_DEFAULT},
    {"TakeoverActivates", SETTING_INT, &GameConfig.TakeoverActivates, 1, nullptr, 0, 1, OUT_OF_RANGE_DEFAULT},
    {"ShowDecals", SETTING_INT, &GameConfig.ShowDecals, 1, nullptr, 0, 1, OUT_OF_RANGE_DEFAULT},
    {"AllMapVisible", SETTING_INT, &GameConfig.AllMapVisible, 1, nullptr, 0, 1, OUT_OF_RANGE_DEFAULT},
    {"Vid_ScaleFactor", SETTING_FLOAT, &GameConfig.Vid_ScaleFactor, 1.0f, nullptr, MIN_SCALE_FACTOR, MAX_SCALE_FACTOR,
     OUT_OF_RANGE_DEFAULT},
    {"Frame_Rate_Limit", SETTING_INT, &GameConfig.Frame_Rate_Limit, 0, nullptr, 0, 120, OUT_OF_RANGE_DEFAULT},
};
enum { SETTING_COUNT = sizeof SETTING_KEYS / sizeof SETTING_KEYS[0] };

// This run's overrides from the command line, each with the value the file keeps.
struct RunOverride {
  void *field;
  int kind;
  int kept_int;
  float kept_float;
};
static RunOverride run_overrides[SETTING_COUNT];
static int run_override_count = 0;

const int FrameRateLimits[FRAME_RATE_LIMIT_COUNT] = {0, 60, 120};

int KnownFrameRateLimit(int limit) {
  for (int known : FrameRateLimits)
    if (limit == known) return limit;
  return 0;
}

int ScaleFactorAcceptable(float factor) { return factor >= MIN_SCALE_FACTOR && factor <= MAX_SCALE_FACTOR; }

float VolumeStep(float volume, int up) {
  double v = (double)volume + (up ? VOLUME_STEP : -VOLUME_STEP);
  double steps = nearbyint(v / VOLUME_STEP);
  if (fabs(v / VOLUME_STEP - steps) < 0.001) v = steps * VOLUME_STEP;
  if (!(v > 0.0)) return 0.0f;  // also NaN
  if (v > 1.0) return 1.0f;
  return (float)v;
}

void SetDefaultSettings(void) {
  for (const SettingKey &k : SETTING_KEYS) {
    if (k.kind == SETTING_INT)
      *(int *)k.field = (int)k.default_value;
    else if (k.kind == SETTING_FLOAT)
      *(float *)k.field = k.default_value;
    else
      snprintf((char *)k.field, sizeof GameConfig.Theme_Name, "%s", k.default_text);
  }
  run_override_count = 0;
}

static RunOverride *FindOverride(const void *field) {
  for (int i = 0; i < run_override_count; i++)
    if (run_overrides[i].field == field) return &run_overrides[i];
  return nullptr;
}

// Remembers what the file keeps for field before its first override.
static void KeepForFile(void *field, int kind) {
  if (FindOverride(field) != nullptr || run_override_count >= SETTING_COUNT) return;
  RunOverride *o = &run_overrides[run_override_count++];
  o->field = field;
  o->kind = kind;
  if (kind == SETTING_INT) o->kept_int = *(int *)field;
  if (kind == SETTING_FLOAT) o->kept_float = *(float *)field;
}

void OverrideForRun(int *field, int value) {
  KeepForFile(field, SETTING_INT);
  *field = value;
}

void OverrideForRun(float *field, float value) {
  KeepForFile(field, SETTING_FLOAT);
  *field = value;
}

void SettingChosen(const void *field) {
  RunOverride *o = FindOverride(field);
  if (o != nullptr) *o = run_overrides[--run_override_count];
}

static void SwapOverrides(void) {
  for (int i = 0; i < run_override_count; i++) {
    RunOverride &o = run_overrides[i];
    if (o.kind == SETTING_INT) {
      int run = *(int *)o.field;
      *(int *)o.field = o.kept_int;
      o.kept_int = run;
    } else {
      float run = *(float *)o.field;
      *(float *)o.field = o.kept_float;
      o.kept_float = run;
    }
  }
}

int SavePlayerSettings(void) {
  SwapOverrides();
  int result = SaveSettings();
  SwapOverrides();
  return result;
}

int ReadSetting(const char *text, const char *key, const char *format, void *destination, size_t capacity) {
  // A key counts only at the start of a line, never inside another value.
  const char *hit = strstr(text, key);
  while (hit != nullptr && hit != text && hit[-1] != '\n') hit = strstr(hit + 1, key);
  if (hit == nullptr) {
    DebugLog(1, "WARNING: variable %s was not found!\n", key);
    return -1;
  }
  const char *value = hit + strlen(key);
  while (*value == ' ' || *value == '\t' || *value == '=' || *value == ':') value++;
  // A key without a value keeps its default: the scan would go on to the next line.
  if (*value == '\n' || *value == '\r' || *value == '\0') return 0;
  // A word longer than its destination is cut to fit.
  ScanBounded(value, format, destination, capacity);
  return 0;
}

// A value read outside its range is put back into it, with a warning naming
// the file, so that it is neither used nor written back.
static void KeepInRange(const SettingKey &k, const char *path) {
  if (k.kind == SETTING_TEXT) return;
  double value = k.kind == SETTING_INT ? (double)*(int *)k.field : (double)*(float *)k.field;
  // A frame rate limit the menu does not offer is no limit the player chose.
  int known = k.field != &GameConfig.Frame_Rate_Limit ||
              KnownFrameRateLimit(GameConfig.Frame_Rate_Limit) == GameConfig.Frame_Rate_Limit;
  if (known && value >= k.low && value <= k.high) return;
  double fixed = k.default_value;
  if (k.out_of_range == OUT_OF_RANGE_CUT && !std::isnan(value)) fixed = value < k.low ? k.low : k.high;
  DebugLog(0, "WARNING: illegal %s %g in config-file %s, using %g\n", k.key, value, path, fixed);
  if (k.kind == SETTING_INT)
    *(int *)k.field = (int)fixed;
  else
    *(float *)k.field = (float)fixed;
}

int LoadSettings(void) {
  const char *home = getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    DebugLog(0, "WARNING: Environment does not contain HOME variable...using local dir\n");
    home = ".";
  }
  int n = snprintf(ConfigDir, sizeof ConfigDir, "%s/.corvaneClassic", home);
  if (n < 0 || (size_t)n >= sizeof ConfigDir) {
    // A cut folder name would be some other folder: keep no settings folder at all.
    DebugLog(0, "WARNING: HOME path is too long for the settings folder, settings will not be kept\n");
    ConfigDir[0] = '\0';
    return -1;
  }

  struct stat st;
  if (stat(ConfigDir, &st) != 0) {
    DebugLog(1, "Couldn't stat Config-dir %s, I'll try to create it...", ConfigDir);
    if (mkdir(ConfigDir, 0700) != 0) {
      DebugLog(0, "WARNING: Failed to create config-dir: %s. Giving up...\n", ConfigDir);
      return -1;
    }
    DebugLog(1, "ok\n");
    return 0;
  }

  char path[CONFIG_DIR_SIZE + 16];
  snprintf(path, sizeof path, "%s/config", ConfigDir);
  // Only a plain file is read: a folder, a FIFO or a device named "config"
  // would block the start or report any length at all.
  if (PathKind(path) == PATH_NOT_PLAIN) {
    DebugLog(0, "WARNING: error in reading config-file %s\n Giving up...", path);
    return -1;
  }
  FILE *file = OpenPlainFile(path, "rb");
  if (file == nullptr) {
    DebugLog(0, "WARNING: failed to open config-file: %s\n", ConfigDir);
    return -1;
  }
  struct stat file_status;
  if (fstat(fileno(file), &file_status) != 0) {
    DebugLog(0, "WARNING: error in reading config-file %s\n Giving up...", path);
    fclose(file);
    return -1;
  }
  if (file_status.st_size > SETTINGS_FILE_MAX) {
    DebugLog(0, "WARNING: config-file %s is longer than %d bytes, using the defaults\n", path, SETTINGS_FILE_MAX);
    fclose(file);
    return -1;
  }
  long length = (long)file_status.st_size;
  char *text = (char *)MyMalloc(length + 10);
  size_t got = fread(text, 1, (size_t)length, file);
  text[got] = '\0';
  DebugLog(2, "Wanted to read %d bytes, got %d bytes\n", (int)length, (int)got);
  if ((long)got < length) {
    DebugLog(0, "WARNING: error in reading config-file %s\n Giving up...", path);
    fclose(file);
    free(text);
    return -1;
  }
  fclose(file);

  char version[100];
  if (ReadSetting(text, "Corvane Version", "%s", version, sizeof version) != 0) {
    DebugLog(0, "Version string could not be read in config-file...\n");
    free(text);
    return -1;
  }

  ReadSettingsText(text, path);
  free(text);
  return 0;
}

void ReadSettingsText(const char *text, const char *source) {
  for (const SettingKey &k : SETTING_KEYS) {
    if (k.kind == SETTING_INT)
      ReadSetting(text, k.key, "%d", k.field);
    else if (k.kind == SETTING_FLOAT)
      ReadSetting(text, k.key, "%f", k.field);
    else
      ReadSetting(text, k.key, "%s", k.field, sizeof GameConfig.Theme_Name);
    KeepInRange(k, source);
  }
}

void WriteSettingsText(FILE *file) {
  fprintf(file, "%s = %s\n", "Corvane Version", CORVANE_VERSION);
  for (const SettingKey &k : SETTING_KEYS) {
    if (k.kind == SETTING_INT)
      fprintf(file, "%s = %d\n", k.key, *(const int *)k.field);
    else if (k.kind == SETTING_FLOAT)
      fprintf(file, "%s = %f\n", k.key, *(const float *)k.field);
    else
      fprintf(file, "%s = %s\n", k.key, (const char *)k.field);
  }
}

int SaveSettings(void) {
  if (ConfigDir[0] == '\0') return -1;
  char path[CONFIG_DIR_SIZE + 16];
  snprintf(path, sizeof path, "%s/config", ConfigDir);

  // The text is made whole in memory first; the old file stays until the new one is on the disk.
  char *text = nullptr;
  size_t length = 0;
  FILE *file = open_memstream(&text, &length);
  int saved = 0;
  if (file != nullptr) {
    WriteSettingsText(file);
    if (fclose(file) == 0) {
      int lock = LockFolder(ConfigDir);
      saved = SaveFileAtomically(path, text, length) == 0;
      UnlockFolder(lock);
    }
  }
  free(text);
  if (!saved) {
    DebugLog(0, "WARNING: failed to create config-file: %s\n", path);
    return -1;
  }
  return 0;
}
