#include "core/settings.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/plain_file.h"
#include "core/scan.h"
#include "core/shutdown.h"

Configuration GameConfig;
char ConfigDir[CONFIG_DIR_SIZE] = "";

// Every setting once: its file key, its type, its field and its built-in
// default. The defaults, the reader and the writer all go by this table; the
// file lists the keys in this order.
enum { SETTING_INT, SETTING_FLOAT, SETTING_TEXT };
struct SettingKey {
  const char *key;
  int kind;
  void *field;
  float default_value;       // for SETTING_INT and SETTING_FLOAT
  const char *default_text;  // for SETTING_TEXT
};

const char DEFAULT_THEME_NAME[] = "classic";

static const SettingKey SETTING_KEYS[] = {
    {"WantedTextVisibleTime", SETTING_FLOAT, &GameConfig.WantedTextVisibleTime, 3.0f, nullptr},
    {"Draw_Framerate", SETTING_INT, &GameConfig.Draw_Framerate, 1, nullptr},
    {"Draw_Energy", SETTING_INT, &GameConfig.Draw_Energy, 1, nullptr},
    {"Draw_Position", SETTING_INT, &GameConfig.Draw_Position, 0, nullptr},
    {"Draw_DeathCount", SETTING_INT, &GameConfig.Draw_DeathCount, 0, nullptr},
    {"Droid_Talk", SETTING_INT, &GameConfig.Droid_Talk, 0, nullptr},
    {"Current_BG_Music_Volume", SETTING_FLOAT, &GameConfig.Current_BG_Music_Volume, 0.3f, nullptr},
    {"Current_Sound_FX_Volume", SETTING_FLOAT, &GameConfig.Current_Sound_FX_Volume, 0.5f, nullptr},
    // The video start sets the gamma again.
    {"Current_Gamma_Correction", SETTING_FLOAT, &GameConfig.Current_Gamma_Correction, 1.0f, nullptr},
    {"Theme_Name", SETTING_TEXT, GameConfig.Theme_Name, 0, DEFAULT_THEME_NAME},
    {"FullUserRect", SETTING_INT, &GameConfig.FullUserRect, 1, nullptr},
    {"UseFullscreen", SETTING_INT, &GameConfig.UseFullscreen, 0, nullptr},
    {"TakeoverActivates", SETTING_INT, &GameConfig.TakeoverActivates, 1, nullptr},
    {"ShowDecals", SETTING_INT, &GameConfig.ShowDecals, 1, nullptr},
    {"AllMapVisible", SETTING_INT, &GameConfig.AllMapVisible, 1, nullptr},
    {"Vid_ScaleFactor", SETTING_FLOAT, &GameConfig.Vid_ScaleFactor, 1.0f, nullptr},
};

int ScaleFactorAcceptable(float factor) { return factor > 0.0f && factor <= MAX_SCALE_FACTOR; }

void SetDefaultSettings(void) {
  for (const SettingKey &k : SETTING_KEYS) {
    if (k.kind == SETTING_INT)
      *(int *)k.field = (int)k.default_value;
    else if (k.kind == SETTING_FLOAT)
      *(float *)k.field = k.default_value;
    else
      snprintf((char *)k.field, sizeof GameConfig.Theme_Name, "%s", k.default_text);
  }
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
  // A word longer than its destination is cut to fit.
  ScanBounded(value, format, destination, capacity);
  return 0;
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

  for (const SettingKey &k : SETTING_KEYS) {
    if (k.kind == SETTING_INT)
      ReadSetting(text, k.key, "%d", k.field);
    else if (k.kind == SETTING_FLOAT)
      ReadSetting(text, k.key, "%f", k.field);
    else
      ReadSetting(text, k.key, "%s", k.field, sizeof GameConfig.Theme_Name);
  }
  // A scale no screen can have would make every later start fail: back to 1.
  if (!ScaleFactorAcceptable(GameConfig.Vid_ScaleFactor)) {
    DebugLog(0, "WARNING: illegal scale %f in config-file, using 1.0\n", GameConfig.Vid_ScaleFactor);
    GameConfig.Vid_ScaleFactor = 1.0f;
  }

  free(text);
  return 0;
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
    fprintf(file, "%s = %s\n", "Corvane Version", CORVANE_VERSION);
    for (const SettingKey &k : SETTING_KEYS) {
      if (k.kind == SETTING_INT)
        fprintf(file, "%s = %d\n", k.key, *(const int *)k.field);
      else if (k.kind == SETTING_FLOAT)
        fprintf(file, "%s = %f\n", k.key, *(const float *)k.field);
      else
        fprintf(file, "%s = %s\n", k.key, (const char *)k.field);
    }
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
