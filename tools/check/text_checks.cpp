// SPDX-License-Identifier: GPL-2.0-or-later
// The text checks of corvane-check: every character of a shown text that the
// main font does not draw as it stands, with the file and line it came from.
// What counts is the game's own rule (ShownCode): a tab shows as a blank, a
// control byte as nothing, a character without glyph as the stand-in "?".
#include "text_checks.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/plain_file.h"
#include "data/marked_text.h"
#include "data/ruleset.h"
#include "play/mission.h"
#include "render/fonts.h"
#include "world/ship.h"

static int warning_count = 0;

// A data file as it lies on disk, for the line numbers; none when it cannot be read.
struct DataFile {
  char path[PATH_MAX];
  char *text;
};

static void OpenDataFile(DataFile *file, const char *name) {
  file->text = nullptr;
  const char *found = find_file(name, "map/", PLAIN_DIR, SILENT);
  snprintf(file->path, sizeof file->path, "%s", found != nullptr ? found : name);
  FILE *f = found != nullptr ? OpenPlainFile(file->path, "rb") : nullptr;
  if (f == nullptr) return;
  size_t size = 0, room = 4096;
  char *text = (char *)malloc(room + 1);
  size_t got;
  while (text != nullptr && (got = fread(text + size, 1, room - size, f)) > 0) {
    size += got;
    if (size == room) {
      room *= 2;
      char *bigger = (char *)realloc(text, room + 1);
      if (bigger == nullptr) free(text);
      text = bigger;
    }
  }
  fclose(f);
  if (text != nullptr) text[size] = 0;
  file->text = text;
}

// The line of the file at position at: one more than the line ends before it
// (a line feed, a carriage return, or the pair of both).
static int LineOf(const char *text, const char *at) {
  int line = 1;
  for (const char *p = text; p < at; p++)
    if (*p == '\n' || (*p == '\r' && p[1] != '\n')) line++;
  return line;
}

// Prints a warning for each character of shown that the font does not show as
// it stands. shown lies inside the file's text or is a copy of a piece of it.
static void CheckShownText(const DataFile *file, const char *shown, const BitmapFont *font) {
  if (shown == nullptr) return;
  const char *in_file = nullptr;  // where shown starts in the file's text, looked up at the first warning
  int looked_up = 0;
  int length = 1;
  for (const char *p = shown; *p != 0; p += length) {
    int code = ShownCode(font, p, &length);
    if (*p == '\n' || *p == '\r') continue;
    const char *what;
    char described[160];
    if (*p == '\t') {
      what = "a tab, shown as a blank";
    } else if (code < 0) {
      snprintf(described, sizeof described, "control byte 0x%02X, not shown", (unsigned char)*p);
      what = described;
    } else if (code == FONT_STAND_IN && *p != FONT_STAND_IN) {
      if (length > 1) {
        char bytes[16] = "";
        for (int i = 0; i < length && i < 4; i++)
          snprintf(bytes + 3 * i, sizeof bytes - 3 * (size_t)i, " %02X", (unsigned char)p[i]);
        snprintf(described, sizeof described, "\"%.*s\" (UTF-8%s), which the font has no glyph for, shown as \"?\"",
                 length, p, bytes);
      } else {
        snprintf(described, sizeof described,
                 "byte 0x%02X (not UTF-8), which the font has no glyph for, shown as \"?\"", (unsigned char)*p);
      }
      what = described;
    } else {
      continue;
    }
    if (!looked_up) {
      looked_up = 1;
      if (file->text != nullptr) {
        size_t size = strlen(file->text);
        in_file = shown >= file->text && shown < file->text + size ? shown : strstr(file->text, shown);
      }
    }
    if (in_file != nullptr)
      printf("warning: %s line %d: %s\n", file->path, LineOf(file->text, in_file + (p - shown)), what);
    else
      printf("warning: %s: %s\n", file->path, what);
    warning_count++;
  }
}

int RunTextChecks(const char *mission, const char *mission_text) {
  warning_count = 0;
  BitmapFont *font = LoadBitmapFont(find_file("quilfont.png", "graphics/", PLAIN_DIR, SILENT), 1.0f);

  // The mission text is the file's own text, cut at its end marker.
  DataFile file;
  const char *found = find_file(mission, "map/", PLAIN_DIR, SILENT);
  snprintf(file.path, sizeof file.path, "%s", found != nullptr ? found : mission);
  file.text = (char *)mission_text;
  CheckShownText(&file, MissionStartComment, font);
  CheckShownText(&file, EndTitleText, font);
  CheckShownText(&file, strstr(mission_text, BRIEFING_START), font);

  char name[MISSION_FILE_NAME_SIZE];
  ReadMissionName(mission_text, "Ship file to use for this mission: ", name, sizeof name);
  OpenDataFile(&file, name);
  CheckShownText(&file, curShip.area_name, font);
  for (int d = 0; d < curShip.level_count; d++) {
    CheckShownText(&file, curShip.levels[d]->name, font);
    CheckShownText(&file, curShip.levels[d]->enter_comment, font);
  }
  free(file.text);

  ReadMissionName(mission_text, "Physics ('game.dat') file to use for this mission: ", name, sizeof name);
  OpenDataFile(&file, name);
  for (int i = 0; i < DroidTypeCount; i++) {
    CheckShownText(&file, Druidmap[i].name, font);
    CheckShownText(&file, Druidmap[i].notes, font);
  }
  free(file.text);

  FreeBitmapFont(font);
  return warning_count;
}
