// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score table: its file read, a new score placed, and saves under a lock that keep other copies' scores.
#include "data/highscores.h"

#include <errno.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/plain_file.h"
#include "core/settings.h"
#include "core/shutdown.h"
#include "core/types.h"

HighscoreEntry *Highscores[HIGHSCORE_COUNT];

static void MakeEmptyEntry(HighscoreEntry *entry) {
  memset(entry, 0, sizeof *entry);
  snprintf(entry->name, sizeof entry->name, "%s", "--- empty ---");
  entry->score = -1;
  snprintf(entry->date, sizeof entry->date, "%s", " --- ");
}

// The file is little-endian whatever the host, so the bytes are put together by hand.
static void DecodeEntry(const unsigned char *bytes, HighscoreEntry *entry) {
  memcpy(entry->name, bytes, HIGHSCORE_NAME_SIZE);
  uint32_t score =
      (uint32_t)bytes[16] | (uint32_t)bytes[17] << 8 | (uint32_t)bytes[18] << 16 | (uint32_t)bytes[19] << 24;
  memcpy(&entry->score, &score, sizeof score);
  memcpy(entry->date, bytes + 20, HIGHSCORE_DATE_SIZE);
  // A damaged file may fill a text field to the brim; the table's texts stay terminated.
  entry->name[HIGHSCORE_NAME_SIZE - 1] = '\0';
  entry->date[HIGHSCORE_DATE_SIZE - 1] = '\0';
}

static void EncodeEntry(const HighscoreEntry *entry, unsigned char *bytes) {
  memcpy(bytes, entry->name, HIGHSCORE_NAME_SIZE);
  uint32_t score;
  memcpy(&score, &entry->score, sizeof score);
  for (int i = 0; i < 4; i++) bytes[16 + i] = (unsigned char)(score >> (8 * i));
  memcpy(bytes + 20, entry->date, HIGHSCORE_DATE_SIZE);
}

static int HighscorePath(char *path, size_t size) {
  int n = snprintf(path, size, "%s/highscores", ConfigDir);
  return n >= 0 && (size_t)n < size;
}

// The entries this run put into the table that no save has written yet: a
// save merges these, and only these, into the file as it finds it.
static int unsaved[HIGHSCORE_COUNT];

enum { TABLE_MISSING, TABLE_READ, TABLE_UNREADABLE };

static int ReadTableFile(const char *path, HighscoreEntry table[HIGHSCORE_COUNT]) {
  // A FIFO or a folder under the name is not waited on, read or written over.
  if (PathKind(path) == PATH_NOT_PLAIN) return TABLE_UNREADABLE;
  FILE *file = OpenPlainFile(path, "rb");
  if (file == nullptr) return errno == ENOENT ? TABLE_MISSING : TABLE_UNREADABLE;
  // A short file fills what it reaches; the rest of the bytes stay zero.
  unsigned char bytes[HIGHSCORE_FILE_BYTES];
  memset(bytes, 0, sizeof bytes);
  size_t got = fread(bytes, 1, sizeof bytes, file);
  int failed = ferror(file);
  fclose(file);
  DebugLog(2, "Read %d bytes of the highscores file\n", (int)got);
  if (failed) return TABLE_UNREADABLE;
  if (got == 0) return TABLE_MISSING;  // what a save cut short by older versions left
  for (int i = 0; i < HIGHSCORE_COUNT; i++) DecodeEntry(bytes + i * HIGHSCORE_ENTRY_BYTES, &table[i]);
  return TABLE_READ;
}

void LoadHighscoreTable(void) {
  char path[CONFIG_DIR_SIZE + 16];
  HighscoreEntry table[HIGHSCORE_COUNT];
  int kind = TABLE_MISSING;
  if (ConfigDir[0] != '\0' && HighscorePath(path, sizeof path)) {
    kind = ReadTableFile(path, table);
    if (PathKind(path) == PATH_NOT_PLAIN)
      DebugLog(0, "WARNING: highscores file %s is not a plain file, not read\n", path);
    if (kind != TABLE_READ) DebugLog(1, "WARNING: no highscores file found... \n");
  }
  for (int i = 0; i < HIGHSCORE_COUNT; i++) {
    free(Highscores[i]);
    Highscores[i] = (HighscoreEntry *)MyMalloc(sizeof(HighscoreEntry));
    if (kind == TABLE_READ)
      *Highscores[i] = table[i];
    else
      MakeEmptyEntry(Highscores[i]);
    unsaved[i] = 0;
  }
}

// The first place from the best down whose score is below score, or -1.
static int PlaceOf(const int32_t scores[HIGHSCORE_COUNT], float score) {
  for (int i = 0; i < HIGHSCORE_COUNT; i++)
    if ((float)scores[i] < score) return i;
  return -1;
}

// Puts entry into table by the place rule; the last entry drops out.
static void MergeEntry(HighscoreEntry table[HIGHSCORE_COUNT], const HighscoreEntry &entry) {
  int32_t scores[HIGHSCORE_COUNT];
  for (int i = 0; i < HIGHSCORE_COUNT; i++) scores[i] = table[i].score;
  int place = PlaceOf(scores, (float)entry.score);
  if (place < 0) return;
  for (int i = HIGHSCORE_COUNT - 1; i > place; i--) table[i] = table[i - 1];
  table[place] = entry;
}

int SaveHighscoreTable(void) {
  char path[CONFIG_DIR_SIZE + 16];
  if (ConfigDir[0] == '\0' || !HighscorePath(path, sizeof path)) {
    DebugLog(0, "WARNING: no config-dir found, cannot save highscores!\n");
    return -1;
  }
  if (Highscores[0] == nullptr) return -1;  // never loaded: nothing to keep

  // Another copy of the game on this HOME may have saved since this one read
  // the file: what it saved stays, and this run's new entries go in by score.
  int lock = LockFolder(ConfigDir);
  HighscoreEntry table[HIGHSCORE_COUNT];
  int kind = ReadTableFile(path, table);
  if (kind == TABLE_UNREADABLE) {
    UnlockFolder(lock);
    DebugLog(0, "WARNING: highscores file %s cannot be read, so it is not written over\n", path);
    DebugLog(0, "WARNING: failed to create highscores file. Giving up... \n");
    return -1;
  }
  for (int i = 0; i < HIGHSCORE_COUNT; i++) {
    if (kind == TABLE_MISSING)
      table[i] = *Highscores[i];  // this run's table, new entries and all
    else if (unsaved[i])
      MergeEntry(table, *Highscores[i]);
  }
  unsigned char bytes[HIGHSCORE_FILE_BYTES];
  for (int i = 0; i < HIGHSCORE_COUNT; i++) EncodeEntry(&table[i], bytes + i * HIGHSCORE_ENTRY_BYTES);
  int saved = SaveFileAtomically(path, bytes, sizeof bytes);
  UnlockFolder(lock);
  if (saved != 0) {
    DebugLog(0, "WARNING: failed to create highscores file. Giving up... \n");
    return -1;
  }
  for (int i = 0; i < HIGHSCORE_COUNT; i++) {
    *Highscores[i] = table[i];
    unsaved[i] = 0;
  }
  return 0;
}

void EncodeHighscoreTable(unsigned char bytes[HIGHSCORE_FILE_BYTES]) {
  if (Highscores[0] == nullptr) LoadHighscoreTable();
  for (int i = 0; i < HIGHSCORE_COUNT; i++) EncodeEntry(Highscores[i], bytes + i * HIGHSCORE_ENTRY_BYTES);
}

void UseHighscoreTable(const unsigned char bytes[HIGHSCORE_FILE_BYTES]) {
  for (int i = 0; i < HIGHSCORE_COUNT; i++) {
    free(Highscores[i]);
    Highscores[i] = (HighscoreEntry *)MyMalloc(sizeof(HighscoreEntry));
    DecodeEntry(bytes + i * HIGHSCORE_ENTRY_BYTES, Highscores[i]);
    unsaved[i] = 0;
  }
}

int InsertHighscore(float score, time_t now) {
  if (score <= 0) return -1;
  if (Highscores[0] == nullptr) LoadHighscoreTable();

  int32_t scores[HIGHSCORE_COUNT];
  for (int i = 0; i < HIGHSCORE_COUNT; i++) scores[i] = Highscores[i]->score;
  int place = PlaceOf(scores, score);
  if (place < 0) return -1;

  free(Highscores[HIGHSCORE_COUNT - 1]);
  for (int i = HIGHSCORE_COUNT - 1; i > place; i--) {
    Highscores[i] = Highscores[i - 1];
    unsaved[i] = unsaved[i - 1];
  }
  HighscoreEntry *entry = (HighscoreEntry *)MyMalloc(sizeof(HighscoreEntry));
  Highscores[place] = entry;
  unsaved[place] = 1;
  // Score and date go in at once: an end of the program before the name is
  // entered keeps the score.
  struct tm utc;
  if (gmtime_r(&now, &utc) != nullptr) {
    unsigned day = (unsigned)utc.tm_mday % 100u, month = (unsigned)(utc.tm_mon + 1) % 100u;
    unsigned year = (unsigned)((utc.tm_year % 100) + 100) % 100u;  // the year within its century
    snprintf(entry->date, sizeof entry->date, "%02u/%02u/%02u", day, month, year);
  }
  entry->score = TruncateToInt(score);  // toward zero; beyond the field its largest value
  return place;
}

void SetHighscoreName(int place, const char *name) {
  if (place < 0 || place >= HIGHSCORE_COUNT || Highscores[place] == nullptr) return;
  HighscoreEntry *entry = Highscores[place];
  char cut[HIGHSCORE_NAME_LENGTH + 1];  // taken first: name may be an entry's own text
  snprintf(cut, sizeof cut, "%s", name != nullptr ? name : "");
  memset(entry->name, 0, sizeof entry->name);
  memcpy(entry->name, cut, strlen(cut));
}
