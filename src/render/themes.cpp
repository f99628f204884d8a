// SPDX-License-Identifier: GPL-2.0-or-later
// The installed graphics themes, the one in use, and the reading of its "config.theme".
#include "render/themes.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdarg>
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

// Finds the usable graphics themes, settles which one is in use and carries the numbers of its
// config.theme into the game's tables. ScanThemes passes the entries of up to four graphics
// folders through ConsiderThemeEntry and then matches the list against the configured name.
// ReadThemeData collects a theme's values in a ThemeData, and the blast, bullet and digit tables
// change only when ApplyThemeData copies them over. The ThemeLoad handed down decides what a
// failure does: without a why buffer it goes to the fatal report, with one it leaves a short
// reason there and returns 0. The ruleset's bullet count must be known before a read, because it
// sizes the arrays.
ThemeListing ThemeList;

// ConsiderThemeEntry also spells this suffix out in its path formats, so a change here has to be
// made there too.
static const char *const THEME_SUFFIX = "_theme";

// A theme must have every one of these pictures to be listed, so a name added here drops the
// installed themes that lack it.
const char *const ThemeSheetNames[THEME_SHEETS] = {"map_blocks.png", "droids.png",  "bullet.png",  "blast.png",
                                                   "digits.png",     "to_elem.png", "ship_on.png", "ship_off.png"};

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

// The copy includes the terminator. It belongs to ThemeList, and the next ScanThemes frees it.
static char *CopyName(const char *name) {
  size_t length = strlen(name);
  char *copy = (char *)MyMalloc((long)length + 1);
  memcpy(copy, name, length + 1);
  return copy;
}

// Compares exactly, upper and lower case being different. Serves both as the test for duplicates
// and to find the configured theme; -1 means not listed.
int ThemeIndex(const char *name) {
  for (int i = 0; i < ThemeList.theme_count; i++)
    if (ThemeList.theme_names[i] != nullptr && strcmp(ThemeList.theme_names[i], name) == 0) return i;
  return -1;
}

// One entry of a graphics folder: listed when it is a folder named <theme>_theme
// that holds a readable config.theme and every picture of a theme, and is not
// listed yet.
static void ConsiderThemeEntry(const char *folder, const char *entry) {
  char path[1024];
  int n = snprintf(path, sizeof path, "%s/%s", folder, entry);
  if (n < 0 || (size_t)n >= sizeof path) return;  // a cut path would name some other file
  struct stat st;
  if (stat(path, &st) != 0) {
    DebugLog(1, "WARNING: could non stat %s!\n", path);
    return;
  }
  // stat follows symbolic links, so a link to a theme folder counts as a folder here.
  if (!S_ISDIR(st.st_mode)) return;

  const char *suffix = strstr(entry, THEME_SUFFIX);
  // The suffix must end the name: "dark_theme" gives "dark", while "dark_theme.old" is passed over
  // without a message.
  if (suffix == nullptr || suffix[strlen(THEME_SUFFIX)] != '\0') return;
  size_t length = (size_t)(suffix - entry);
  // One byte of the name buffer is kept for the terminator.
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
  // Opening the file is the whole test. Its contents are first checked by ReadThemeData, so a
  // listed theme can still be refused when it is loaded.
  FILE *file = (n < 0 || (size_t)n >= sizeof config) ? nullptr : OpenPlainFile(config, "r");
  if (file == nullptr) {
    DebugLog(0, "WARNING: config.theme of theme '%s' not readable -> discarded!\n", name);
    return;
  }
  fclose(file);
  DebugLog(1, "..and config.theme seems readable ... good! \n");
  // A theme that lacks a picture could only fail when chosen.
  for (const char *sheet : ThemeSheetNames) {
    char picture[1200];
    n = snprintf(picture, sizeof picture, "%s/%s_theme/%s", folder, name, sheet);
    if (n < 0 || (size_t)n >= sizeof picture || PathKind(picture) != PATH_PLAIN) {
      DebugLog(0, "WARNING: theme '%s' has no picture %s -> discarded!\n", name, sheet);
      return;
    }
  }

  // Duplicates are tested after the files, so an incomplete "dark" in an earlier folder does not
  // keep a complete one in a later folder off the list. Between two complete ones the first found
  // stays.
  if (ThemeIndex(name) >= 0) {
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

// Can be run again: the list is rebuilt from nothing, which makes name pointers and indexes taken
// from the old one invalid.
void ScanThemes(void) {
  // The working folder's themes, then those of the program's and the installed data.
  const char *const roots[4] = {".", "..", ProgramDataFolder, InstalledDataFolder};

  ThemeList.theme_count = 0;
  // Every slot is cleared, not just those in use, so no freed name stays behind the new count.
  // Unused slots are null, which free accepts.
  for (int i = 0; i < THEME_MAX; i++) {
    free(ThemeList.theme_names[i]);
    ThemeList.theme_names[i] = nullptr;
  }

  // The order of the roots is the order of precedence, since a theme name already listed is not
  // listed again.
  for (int r = 0; r < 4; r++) {
    // An empty root would turn into "/graphics" at the top of the file system.
    if (roots[r] == nullptr || roots[r][0] == '\0') continue;
    char folder[FIND_FILE_PATH_SIZE];
    int n = snprintf(folder, sizeof folder, "%s/graphics", roots[r]);
    if (n < 0 || (size_t)n >= sizeof folder) continue;  // a cut path would name some other folder
    DIR *dir = opendir(folder);
    // A root without a graphics folder is no error; the search fails only when none of the roots
    // yields a theme.
    if (dir == nullptr) {
      DebugLog(1, "WARNING: can't open data-directory %s...\n", folder);
      continue;
    }
    // readdir promises no sorting, so the order of themes within a folder, and with it the
    // fallback to the first one, depends on the file system. The entries "." and ".." fail the
    // suffix test.
    for (struct dirent *entry = readdir(dir); entry != nullptr; entry = readdir(dir))
      ConsiderThemeEntry(folder, entry->d_name);
    closedir(dir);
  }

  // The fallback below copies the first name in the list, so an empty list has to stop here.
  if (ThemeList.theme_count == 0) {
    DebugLog(0, "ERROR: no valid graphic-themes found!! \n");
    DebugLog(0, "You need to install at least one to run Corvane!!\n");
    ReportDataFolders();
    ShutdownProgram(-1);
  }

  ThemeList.current_theme = ThemeIndex(GameConfig.Theme_Name);
  if (ThemeList.current_theme < 0) {
    DebugLog(0, "WARNING: selected theme %s not valid! Using first theme in list.\n", GameConfig.Theme_Name);
    // The setting is overwritten as well as the index, because LoadThemeConfigurationFile goes by
    // the name and would otherwise look for the theme that was not found.
    snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", ThemeList.theme_names[0]);
    ThemeList.current_theme = 0;
  }
  DebugLog(0, "Game starts using theme: %s\n", GameConfig.Theme_Name);
}

// Returns 0 so that a reader can report and refuse in one return statement. The formatted detail
// goes to the fatal report or the log, while why gets just the file and the reason, such as
// "config.theme missing".
int ThemeProblem(const ThemeLoad *load, const char *function_line, const char *file, const char *reason,
                 const char *detail_format, ...) {
  char detail[1400];
  va_list args;
  va_start(args, detail_format);
  vsnprintf(detail, sizeof detail, detail_format, args);
  va_end(args);
  if (load->why == nullptr)
    FatalDataProblem(function_line, "A file of the graphics theme cannot be used:\n%s\n\nThe theme concerned is: %s",
                     detail, load->theme);
  DebugLog(0, "WARNING: theme %s cannot load: %s\n", load->theme, detail);
  snprintf(load->why, load->why_size, "%s %s", file, reason);
  return 0;
}

const char *FindThemeFile(const ThemeLoad *load, const char *name) {
  // The 32 extra bytes cover "graphics/" and the suffix, 15 characters together, and the
  // terminator.
  char folder[THEME_NAME_SIZE + 32];
  snprintf(folder, sizeof folder, "graphics/%s%s", load->theme, THEME_SUFFIX);
  const char *path = find_file(name, folder, PLAIN_DIR, SILENT);
  if (path == nullptr) ThemeProblem(load, THEME_FUNCTION, name, "missing", "%s not found in %s/", name, folder);
  return path;
}

// A checked read finds a marker or label itself before the data reader does,
// so that a missing one is a refusal and not the end of the program.
static const char *Locate(const ThemeLoad *load, const char *p, const char *marker) {
  if (load->why == nullptr) return LocateStringInData(p, marker);
  const char *at = strstr(p, marker);
  if (at == nullptr)
    ThemeProblem(load, THEME_FUNCTION, "config.theme", "incomplete", "config.theme lacks \"%s\"", marker);
  // This is the start of the marker, not the text behind it; ReadValue steps over the label
  // itself.
  return at;
}

// The scan fails only when nothing but blanks follows the label.
static int ReadValue(const ThemeLoad *load, const char *p, const char *label, const char *format, void *destination) {
  // The search runs from p to the end of the text and takes the first match, so the caller chooses
  // among repeated labels by where p points.
  const char *at = Locate(load, p, label);
  if (at == nullptr) return 0;
  if (load->why != nullptr) {
    at += strlen(label);
    while (isspace((unsigned char)*at)) at++;
    if (*at == '\0')
      return ThemeProblem(load, THEME_FUNCTION, "config.theme", "incomplete", "config.theme has no value after \"%s\"",
                          label);
  }
  // Gets p rather than at, because it looks for the label again itself. The destination is an
  // untyped pointer, so the compiler cannot check that format suits it.
  ReadValueFromString(p, label, format, destination);
  return 1;
}

// A phase count picks one of the 12 picture slots, so a value beyond them is
// refused before it is stored. A value that does not scan leaves 0.
static int ReadPhases(const ThemeLoad *load, const char *p, const char *label, int *phases, const char *what,
                      int index) {
  int value = 0;
  if (!ReadValue(load, p, label, "%d", &value)) return 0;
  // Both ends are allowed: 0 phases pass, and so does RULESET_MAX_PHASES itself.
  if (value < 0 || value > RULESET_MAX_PHASES)
    return ThemeProblem(load, THEME_FUNCTION, "config.theme", "out of range",
                        "config.theme gives %d animation phases for %s %d, but a sheet holds 0 to %d", value, what,
                        index, RULESET_MAX_PHASES);
  *phases = value;
  return 1;
}

// Stores values as it goes, so after a 0 the data may be partly filled and should be released, not
// applied.
static int ReadThemeText(const ThemeLoad *load, const char *text, ThemeData *data) {
  static const char *const SECTION_ENDS[] = {"*** End of themes bullet data section ***",
                                             "*** End of themes blast data section ***",
                                             "*** End of themes digit data section ***"};
  // The section ends are looked for before any value is read, so a file cut off in the middle is
  // refused before it has changed data.
  for (const char *marker : SECTION_ENDS)
    if (Locate(load, text, marker) == nullptr) return 0;

  if (!ReadPhases(load, text, "How many phases in Blast one :", &data->blast_phases[0], "blast type", 0) ||
      !ReadPhases(load, text, "How many phases in Blast two :", &data->blast_phases[1], "blast type", 1))
    return 0;

  static const char *const BULLET_LABEL = "For Bullettype Nr.=";
  // Each match starts one bullet type's block. Searching on from p + 1 leaves the current label
  // behind; from p itself the loop would find the same one forever. When a type is named twice,
  // the later block overwrites the earlier.
  for (const char *p = strstr(text, BULLET_LABEL); p != nullptr; p = strstr(p + 1, BULLET_LABEL)) {
    int index = -1;  // an index that does not scan is no bullet type either
    if (!ReadValue(load, p, BULLET_LABEL, "%d", &index)) return 0;
    // The index goes straight into arrays of bullet_count entries, so it must be checked before
    // the two reads below use it.
    if (index < 0 || index >= data->bullet_count) {
      if (load->why == nullptr) {
        DebugLog(0, "%s", BAD_BULLET_INDEX_REPORT);
        ShutdownProgram(-1);
      }
      return ThemeProblem(load, THEME_FUNCTION, "config.theme", "out of range",
                          "config.theme names bullet type %d, but the ruleset has %d", index, data->bullet_count);
    }
    // Both labels are searched from the block's own start, so in the file they must come after
    // their bullet number and before the next one.
    if (!ReadPhases(load, p, "we will use number of phases=", &data->bullet_phases[index], "bullet type", index) ||
        !ReadValue(load, p, "and number of phase changes per second=", "%f", &data->bullet_speeds[index]))
      return 0;
  }

  static const char *const DIGIT_LABELS[3][2] = {{"First digit x :", "First digit y :"},
                                                 {"Second digit x :", "Second digit y :"},
                                                 {"Third digit x :", "Third digit y :"}};
  // "%hd" writes a short, so the format and the type of digit_x and digit_y have to change
  // together.
  for (int d = 0; d < 3; d++)
    if (!ReadValue(load, text, DIGIT_LABELS[d][0], "%hd", &data->digit_x[d]) ||
        !ReadValue(load, text, DIGIT_LABELS[d][1], "%hd", &data->digit_y[d]))
      return 0;
  return 1;
}

// The whole of a file that may be broken, or none; never ends the program.
static char *ReadCheckedText(const char *path) {
  // Binary mode keeps the bytes read equal to the file's length, which the comparison below relies
  // on, even where text mode would convert line ends.
  FILE *file = OpenPlainFile(path, "rb");
  if (file == nullptr) return nullptr;
  long length = FileLength(file);
  char *text = length >= 0 ? (char *)MyMalloc(length + 1) : nullptr;
  // A short read counts as a failure, so the caller gets the complete file or null.
  if (text != nullptr && fread(text, 1, (size_t)length, file) != (size_t)length) {
    free(text);
    text = nullptr;
  }
  fclose(file);
  return text;
}

static const char *const THEME_END_MARKER = "**** End of theme data section ****";

// The text being read at start-up. A data error normally ends the program;
// where a test hook returns instead, the next read releases what the refused
// one left.
static char *theme_text = nullptr;

// Data must be zeroed or left by an earlier read, because its arrays are freed first. They are
// allocated again before anything can be refused, so the caller releases data after a 0 too.
int ReadThemeData(const ThemeLoad *load, ThemeData *data) {
  ReleaseThemeData(data);
  // A negative count is taken as 0, and then the range check refuses any bullet block in the file.
  data->bullet_count = BulletTypeCount > 0 ? BulletTypeCount : 0;
  data->bullet_phases = (int *)MyMalloc((long)data->bullet_count * (long)sizeof(int));
  data->bullet_speeds = (float *)MyMalloc((long)data->bullet_count * (long)sizeof(float));

  const char *path = FindThemeFile(load, "config.theme");
  if (path == nullptr) return 0;
  char *text;
  if (load->why == nullptr) {
    text = ReadHeldDataFile(path, THEME_END_MARKER, &theme_text);
  } else {
    text = ReadCheckedText(path);
    if (text == nullptr)
      return ThemeProblem(load, THEME_FUNCTION, "config.theme", "unreadable", "%s cannot be read", path);
    // Cutting the text at the marker keeps whatever follows it out of the label searches.
    char *end = strstr(text, THEME_END_MARKER);
    if (end == nullptr) {
      free(text);
      return ThemeProblem(load, THEME_FUNCTION, "config.theme", "incomplete", "%s lacks \"%s\"", path,
                          THEME_END_MARKER);
    }
    *end = '\0';
  }
  int read = ReadThemeText(load, text, data);
  free(text);
  // At start-up theme_text holds this same block; left set, it would make the next read free it a
  // second time.
  theme_text = nullptr;
  return read;
}

void ApplyThemeData(const ThemeData *data) {
  for (int i = 0; i < RULESET_BLAST_TYPES; i++) Blastmap[i].phases = data->blast_phases[i];
  for (int i = 0; i < BulletTypeCount; i++) {
    // The count may have changed since data was read: bullet types beyond those it covers get 0
    // phases and speed 0 instead of a read past the arrays.
    Bulletmap[i].phases = i < data->bullet_count ? data->bullet_phases[i] : 0;
    Bulletmap[i].phase_changes_per_second = i < data->bullet_count ? data->bullet_speeds[i] : 0.0f;
  }
  SDL_Rect *const digits[3] = {&FirstDigitRect, &SecondDigitRect, &ThirdDigitRect};
  for (int d = 0; d < 3; d++) {
    // Only the position comes from the theme; the width and height of the digit rectangles stay as
    // they are.
    digits[d]->x = data->digit_x[d];
    digits[d]->y = data->digit_y[d];
  }
}

void ReleaseThemeData(ThemeData *data) {
  free(data->bullet_phases);
  free(data->bullet_speeds);
  // Clearing the pointers makes a second release harmless, and the count of 0 keeps ApplyThemeData
  // away from the freed arrays.
  memset(data, 0, sizeof *data);
}

void LoadThemeConfigurationFile(void) {
  // The null why selects the start-up manner of reading, in which a data error ends the program,
  // so the result of ReadThemeData is not looked at.
  ThemeLoad load = {GameConfig.Theme_Name, nullptr, 0};
  // The zeroing is required: ReadThemeData begins by freeing the pointers it finds in data.
  ThemeData data = {};
  ReadThemeData(&load, &data);
  ApplyThemeData(&data);
  ReleaseThemeData(&data);
}
