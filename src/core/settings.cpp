#include "core/settings.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/shutdown.h"
#include "data/marked_text.h"

Configuration GameConfig;
char ConfigDir[CONFIG_DIR_SIZE] = "";

void SetDefaultSettings(void) {
  GameConfig.WantedTextVisibleTime = 3.0f;
  GameConfig.Draw_Framerate = 1;
  GameConfig.Draw_Energy = 1;
  GameConfig.Draw_Position = 0;
  GameConfig.Draw_DeathCount = 0;
  GameConfig.Droid_Talk = 0;
  GameConfig.Current_BG_Music_Volume = 0.3f;
  GameConfig.Current_Sound_FX_Volume = 0.5f;
  GameConfig.Current_Gamma_Correction = 1.0f;  // the video start sets it again
  snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", "classic");
  GameConfig.FullUserRect = 1;
  GameConfig.UseFullscreen = 0;
  GameConfig.TakeoverActivates = 1;
  GameConfig.ShowDecals = 1;
  GameConfig.AllMapVisible = 1;
  GameConfig.Vid_ScaleFactor = 1.0f;
}

int ReadSetting(const char *text, const char *key, const char *format, void *destination, size_t capacity) {
  const char *hit = strstr(text, key);
  if (hit == nullptr) {
    DebugLog(1, "WARNING: variable %s was not found!\n", key);
    return -1;
  }
  const char *value = hit + strlen(key);
  while (*value == ' ' || *value == '\t' || *value == '=' || *value == ':') value++;
  if (strcmp(format, "%s") == 0) {
    // A word longer than its destination is cut to fit.
    char bounded[32];
    if (capacity < 2) return 0;
    snprintf(bounded, sizeof bounded, "%%%zus", capacity - 1);
    sscanf(value, bounded, (char *)destination);
  } else {
    sscanf(value, format, destination);
  }
  return 0;
}

int LoadSettings(void) {
  const char *home = getenv("HOME");
  if (home == nullptr) {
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
  FILE *file = fopen(path, "rb");
  if (file == nullptr) {
    DebugLog(0, "WARNING: failed to open config-file: %s\n", ConfigDir);
    return -1;
  }
  // Only a plain file has a length worth trusting: a folder or a device named
  // "config" is not read (its reported size can be anything).
  struct stat file_status;
  if (fstat(fileno(file), &file_status) != 0 || !S_ISREG(file_status.st_mode)) {
    DebugLog(0, "WARNING: error in reading config-file %s\n Giving up...", path);
    fclose(file);
    return -1;
  }
  long length = FileLength(file);
  if (length < 0) length = 0;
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

  ReadSetting(text, "Draw_Framerate", "%d", &GameConfig.Draw_Framerate);
  ReadSetting(text, "Draw_Energy", "%d", &GameConfig.Draw_Energy);
  ReadSetting(text, "Draw_Position", "%d", &GameConfig.Draw_Position);
  ReadSetting(text, "Draw_DeathCount", "%d", &GameConfig.Draw_DeathCount);
  ReadSetting(text, "Droid_Talk", "%d", &GameConfig.Droid_Talk);
  ReadSetting(text, "WantedTextVisibleTime", "%f", &GameConfig.WantedTextVisibleTime);
  ReadSetting(text, "Current_BG_Music_Volume", "%f", &GameConfig.Current_BG_Music_Volume);
  ReadSetting(text, "Current_Sound_FX_Volume", "%f", &GameConfig.Current_Sound_FX_Volume);
  ReadSetting(text, "Current_Gamma_Correction", "%f", &GameConfig.Current_Gamma_Correction);
  ReadSetting(text, "Theme_Name", "%s", GameConfig.Theme_Name, sizeof GameConfig.Theme_Name);
  ReadSetting(text, "FullUserRect", "%d", &GameConfig.FullUserRect);
  ReadSetting(text, "UseFullscreen", "%d", &GameConfig.UseFullscreen);
  ReadSetting(text, "TakeoverActivates", "%d", &GameConfig.TakeoverActivates);
  ReadSetting(text, "ShowDecals", "%d", &GameConfig.ShowDecals);
  ReadSetting(text, "AllMapVisible", "%d", &GameConfig.AllMapVisible);
  ReadSetting(text, "Vid_ScaleFactor", "%f", &GameConfig.Vid_ScaleFactor);

  free(text);
  return 0;
}

int SaveSettings(void) {
  if (ConfigDir[0] == '\0') return -1;
  char path[CONFIG_DIR_SIZE + 16];
  snprintf(path, sizeof path, "%s/config", ConfigDir);
  FILE *file = fopen(path, "w");
  if (file == nullptr) {
    DebugLog(0, "WARNING: failed to create config-file: %s\n", path);
    return -1;
  }
  const Configuration &c = GameConfig;
  fprintf(file, "%s = %s\n", "Corvane Version", CORVANE_VERSION);
  fprintf(file, "%s = %f\n", "WantedTextVisibleTime", c.WantedTextVisibleTime);
  fprintf(file, "%s = %d\n", "Draw_Framerate", c.Draw_Framerate);
  fprintf(file, "%s = %d\n", "Draw_Energy", c.Draw_Energy);
  fprintf(file, "%s = %d\n", "Draw_Position", c.Draw_Position);
  fprintf(file, "%s = %d\n", "Draw_DeathCount", c.Draw_DeathCount);
  fprintf(file, "%s = %d\n", "Droid_Talk", c.Droid_Talk);
  fprintf(file, "%s = %f\n", "Current_BG_Music_Volume", c.Current_BG_Music_Volume);
  fprintf(file, "%s = %f\n", "Current_Sound_FX_Volume", c.Current_Sound_FX_Volume);
  fprintf(file, "%s = %f\n", "Current_Gamma_Correction", c.Current_Gamma_Correction);
  fprintf(file, "%s = %s\n", "Theme_Name", c.Theme_Name);
  fprintf(file, "%s = %d\n", "FullUserRect", c.FullUserRect);
  fprintf(file, "%s = %d\n", "UseFullscreen", c.UseFullscreen);
  fprintf(file, "%s = %d\n", "TakeoverActivates", c.TakeoverActivates);
  fprintf(file, "%s = %d\n", "ShowDecals", c.ShowDecals);
  fprintf(file, "%s = %d\n", "AllMapVisible", c.AllMapVisible);
  fprintf(file, "%s = %f\n", "Vid_ScaleFactor", c.Vid_ScaleFactor);
  if (fclose(file) != 0) {
    DebugLog(0, "WARNING: failed to create config-file: %s\n", path);
    return -1;
  }
  return 0;
}
