#include "data/highscores.h"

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

void LoadHighscoreTable(void) {
  char path[CONFIG_DIR_SIZE + 16];
  FILE *file = nullptr;
  if (ConfigDir[0] != '\0' && HighscorePath(path, sizeof path)) {
    // A FIFO or a folder under the name is not waited on, read or written over.
    if (PathKind(path) == PATH_NOT_PLAIN)
      DebugLog(0, "WARNING: highscores file %s is not a plain file, not read\n", path);
    else
      file = OpenPlainFile(path, "rb");
    if (file == nullptr) DebugLog(1, "WARNING: no highscores file found... \n");
  }

  // A short file fills what it reaches; the rest of the bytes stay zero.
  unsigned char bytes[HIGHSCORE_FILE_BYTES];
  memset(bytes, 0, sizeof bytes);
  if (file != nullptr) {
    size_t got = fread(bytes, 1, sizeof bytes, file);
    DebugLog(2, "Read %d bytes of the highscores file\n", (int)got);
  }

  for (int i = 0; i < HIGHSCORE_COUNT; i++) {
    free(Highscores[i]);
    Highscores[i] = (HighscoreEntry *)MyMalloc(sizeof(HighscoreEntry));
    if (file != nullptr)
      DecodeEntry(bytes + i * HIGHSCORE_ENTRY_BYTES, Highscores[i]);
    else
      MakeEmptyEntry(Highscores[i]);
  }
  if (file != nullptr) fclose(file);
}

int SaveHighscoreTable(void) {
  char path[CONFIG_DIR_SIZE + 16];
  if (ConfigDir[0] == '\0' || !HighscorePath(path, sizeof path)) {
    DebugLog(0, "WARNING: no config-dir found, cannot save highscores!\n");
    return -1;
  }
  if (Highscores[0] == nullptr) return -1;  // never loaded: nothing to keep

  unsigned char bytes[HIGHSCORE_FILE_BYTES];
  for (int i = 0; i < HIGHSCORE_COUNT; i++) EncodeEntry(Highscores[i], bytes + i * HIGHSCORE_ENTRY_BYTES);

  FILE *file = OpenPlainFile(path, "wb");
  if (file == nullptr) {
    DebugLog(0, "WARNING: failed to create highscores file. Giving up... \n");
    return -1;
  }
  size_t put = fwrite(bytes, 1, sizeof bytes, file);
  if (fclose(file) != 0 || put != sizeof bytes) {
    DebugLog(0, "WARNING: failed to create highscores file. Giving up... \n");
    return -1;
  }
  return 0;
}

int InsertHighscore(float score) {
  if (score <= 0) return -1;
  if (Highscores[0] == nullptr) LoadHighscoreTable();

  int place = -1;
  for (int i = 0; i < HIGHSCORE_COUNT; i++)
    if ((float)Highscores[i]->score < score) {
      place = i;
      break;
    }
  if (place < 0) return -1;

  free(Highscores[HIGHSCORE_COUNT - 1]);
  for (int i = HIGHSCORE_COUNT - 1; i > place; i--) Highscores[i] = Highscores[i - 1];
  Highscores[place] = (HighscoreEntry *)MyMalloc(sizeof(HighscoreEntry));
  return place;
}

void FillHighscoreEntry(int place, const char *name, float score, time_t now) {
  if (place < 0 || place >= HIGHSCORE_COUNT || Highscores[place] == nullptr) return;
  HighscoreEntry *entry = Highscores[place];
  char cut[HIGHSCORE_NAME_LENGTH + 1];  // taken first: name may be an entry's own text
  snprintf(cut, sizeof cut, "%s", name != nullptr ? name : "");
  memset(entry->name, 0, sizeof entry->name);
  memcpy(entry->name, cut, strlen(cut));
  struct tm utc;
  memset(entry->date, 0, sizeof entry->date);
  if (gmtime_r(&now, &utc) != nullptr) {
    unsigned day = (unsigned)utc.tm_mday % 100u, month = (unsigned)(utc.tm_mon + 1) % 100u;
    unsigned year = (unsigned)((utc.tm_year % 100) + 100) % 100u;  // the year within its century
    snprintf(entry->date, sizeof entry->date, "%02u/%02u/%02u", day, month, year);
  }
  // Truncated toward zero; a score beyond the field's range keeps its largest value.
  entry->score = TruncateToInt(score);
}
