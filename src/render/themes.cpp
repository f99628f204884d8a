#include "render/themes.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/plain_file.h"
#include "core/settings.h"
#include "core/shutdown.h"
#include "data/marked_text.h"
#include "data/ruleset.h"
#include "core/layout.h"

ThemeListing ThemeList;

static const char *const THEME_SUFFIX = "_theme";

static const char *const THEME_FUNCTION = "In function 'char* LoadThemeConfigurationFile ( ... ):";

static const char *const BAD_BULLET_INDEX_REPORT =
    "\n\n----------------------------------------------------------------------\n"
    "Corvane has encountered a problem:\n"
    "In function 'char* LoadThemeConfigurationFile ( ... ):\n"
    "\n"
    "There was a specification for the number of phases in a bullet type\n"
    "that does not at all exist in the ruleset.\n"
    "\n"
    "This might indicate that either the ruleset file is corrupt or the \n"
    "theme.config configuration file is corrupt or (less likely) that there\n"
    "is a severe bug in the reading function.\n"
    "\n"
    "Please check that your theme and ruleset files are properly set up.\n"
    "\n"
    "Please also don't forget, that you might have to run 'make install'\n"
    "again after you've made modifications to the data files in the source tree.\n"
    "\n"
    "Corvane will terminate now to draw attention to the data problem it could\n"
    "not resolve.... Sorry, if that interrupts a major game of yours.....\n"
    "----------------------------------------------------------------------\n"
    "\n";

static char *CopyName(const char *name) {
  size_t length = strlen(name);
  char *copy = (char *)MyMalloc((long)length + 1);
  memcpy(copy, name, length + 1);
  return copy;
}

static int ThemeListed(const char *name) {
  for (int i = 0; i < ThemeList.theme_count; i++)
    if (strcmp(ThemeList.theme_names[i], name) == 0) return 1;
  return 0;
}

// One entry of a graphics folder: listed when it is a folder named <theme>_theme
// that holds a readable config.theme and is not listed yet.
static void ConsiderThemeEntry(const char *folder, const char *entry) {
  char path[1024];
  int n = snprintf(path, sizeof path, "%s/%s", folder, entry);
  if (n < 0 || (size_t)n >= sizeof path) return;  // a cut path would name some other file
  struct stat st;
  if (stat(path, &st) != 0) {
    DebugLog(1, "WARNING: could non stat %s!\n", path);
    return;
  }
  if (!S_ISDIR(st.st_mode)) return;

  const char *suffix = strstr(entry, THEME_SUFFIX);
  if (suffix == nullptr || suffix[strlen(THEME_SUFFIX)] != '\0') return;
  size_t length = (size_t)(suffix - entry);
  if (length > THEME_NAME_SIZE - 1) {
    DebugLog(0, "WARNING: theme-name of '%s' longer than allowed 100 chars... discarded!\n", entry);
    return;
  }
  char name[THEME_NAME_SIZE];
  memcpy(name, entry, length);
  name[length] = '\0';
  DebugLog(1, "Hmm, seems we found a new theme: %s\n", name);

  char config[1200];
  n = snprintf(config, sizeof config, "%s/%s_theme/config.theme", folder, name);
  FILE *file = (n < 0 || (size_t)n >= sizeof config) ? nullptr : OpenPlainFile(config, "r");
  if (file == nullptr) {
    DebugLog(0, "WARNING: config.theme of theme '%s' not readable -> discarded!\n", name);
    return;
  }
  fclose(file);
  DebugLog(1, "..and config.theme seems readable ... good! \n");

  if (ThemeListed(name)) {
    DebugLog(1, "Theme '%s' is already listed ... \n", name);
    return;
  }
  if (ThemeList.theme_count >= THEME_MAX) {
    DebugLog(0, "WARNING: more than %d themes installed, theme '%s' discarded!\n", THEME_MAX, name);
    return;
  }
  DebugLog(0, "Found new graphics-theme: %s \n", name);
  ThemeList.theme_names[ThemeList.theme_count++] = CopyName(name);
}

void ScanThemes(void) {
  const char *const roots[3] = {".", "..", InstalledDataFolder};

  ThemeList.theme_count = 0;
  for (int i = 0; i < THEME_MAX; i++) {
    free(ThemeList.theme_names[i]);
    ThemeList.theme_names[i] = nullptr;
  }

  for (int r = 0; r < 3; r++) {
    if (roots[r] == nullptr || roots[r][0] == '\0') continue;
    char folder[FIND_FILE_PATH_SIZE];
    int n = snprintf(folder, sizeof folder, "%s/graphics", roots[r]);
    if (n < 0 || (size_t)n >= sizeof folder) continue;  // a cut path would name some other folder
    DIR *dir = opendir(folder);
    if (dir == nullptr) {
      DebugLog(1, "WARNING: can't open data-directory %s...\n", folder);
      continue;
    }
    for (struct dirent *entry = readdir(dir); entry != nullptr; entry = readdir(dir))
      ConsiderThemeEntry(folder, entry->d_name);
    closedir(dir);
  }

  if (ThemeList.theme_count == 0) {
    DebugLog(0, "ERROR: no valid graphic-themes found!! \n");
    DebugLog(0, "You need to install at least one to run Corvane!!\n");
    ShutdownProgram(-1);
  }

  ThemeList.current_theme = -1;
  for (int i = 0; i < ThemeList.theme_count; i++)
    if (strcmp(ThemeList.theme_names[i], GameConfig.Theme_Name) == 0) {
      ThemeList.current_theme = i;
      break;
    }
  if (ThemeList.current_theme < 0) {
    DebugLog(0, "WARNING: selected theme %s not valid! Using first theme in list.\n", GameConfig.Theme_Name);
    snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", ThemeList.theme_names[0]);
    ThemeList.current_theme = 0;
  }
  DebugLog(0, "Game starts using theme: %s\n", GameConfig.Theme_Name);
}

// A phase count picks one of the 12 picture slots, so a value beyond them is
// refused before it is stored. A value that does not scan keeps the old one.
static void ReadPhases(const char *p, const char *label, int *phases, const char *what, int index) {
  int value = *phases;
  ReadValueFromString(p, label, "%d", &value);
  if (value < 0 || value > RULESET_MAX_PHASES)
    FatalDataProblem(THEME_FUNCTION,
                     "The theme's config.theme gives %d animation phases for %s %d,\n"
                     "but a sheet holds between 0 and %d phases.\n\n"
                     "The theme concerned is: %s",
                     value, what, index, RULESET_MAX_PHASES, GameConfig.Theme_Name);
  *phases = value;
}

// The text being read. A data error normally ends the program; where a test
// hook returns instead, the next read releases what the refused one left.
static char *theme_text = nullptr;

void LoadThemeConfigurationFile(void) {
  char *text = ReadHeldDataFile(find_file("config.theme", "graphics/", THEME_DIR, CRITICAL),
                                "**** End of theme data section ****", &theme_text);
  LocateStringInData(text, "*** End of themes bullet data section ***");
  LocateStringInData(text, "*** End of themes blast data section ***");
  LocateStringInData(text, "*** End of themes digit data section ***");

  ReadPhases(text, "How many phases in Blast one :", &Blastmap[0].phases, "blast type", 0);
  ReadPhases(text, "How many phases in Blast two :", &Blastmap[1].phases, "blast type", 1);

  static const char *const BULLET_LABEL = "For Bullettype Nr.=";
  for (const char *p = strstr(text, BULLET_LABEL); p != nullptr; p = strstr(p + 1, BULLET_LABEL)) {
    int index = -1;  // an index that does not scan is no bullet type either
    ReadValueFromString(p, BULLET_LABEL, "%d", &index);
    if (index < 0 || index >= BulletTypeCount) {
      DebugLog(0, "%s", BAD_BULLET_INDEX_REPORT);
      ShutdownProgram(-1);
    }
    BulletSpec *bullet = &Bulletmap[index];
    ReadPhases(p, "we will use number of phases=", &bullet->phases, "bullet type", index);
    ReadValueFromString(p, "and number of phase changes per second=", "%f", &bullet->phase_changes_per_second);
  }

  ReadValueFromString(text, "First digit x :", "%hd", &FirstDigitRect.x);
  ReadValueFromString(text, "First digit y :", "%hd", &FirstDigitRect.y);
  ReadValueFromString(text, "Second digit x :", "%hd", &SecondDigitRect.x);
  ReadValueFromString(text, "Second digit y :", "%hd", &SecondDigitRect.y);
  ReadValueFromString(text, "Third digit x :", "%hd", &ThirdDigitRect.x);
  ReadValueFromString(text, "Third digit y :", "%hd", &ThirdDigitRect.y);

  free(text);
  theme_text = nullptr;
}
