// The table of the ten best scores and its file in the settings folder.
#ifndef CORVANE_DATA_HIGHSCORES_H
#define CORVANE_DATA_HIGHSCORES_H

#include <cstdint>
#include <ctime>

enum {
  HIGHSCORE_COUNT = 10,
  HIGHSCORE_NAME_SIZE = 16,
  HIGHSCORE_DATE_SIZE = 16,
  HIGHSCORE_NAME_LENGTH = 10,  // longest name the player may enter
  HIGHSCORE_ENTRY_BYTES = 36,  // one entry in the file
  HIGHSCORE_FILE_BYTES = HIGHSCORE_COUNT * HIGHSCORE_ENTRY_BYTES
};

// One entry, laid out as in the file: name, score (-1 empty), date "dd/mm/yy".
struct HighscoreEntry {
  char name[HIGHSCORE_NAME_SIZE];
  int32_t score;
  char date[HIGHSCORE_DATE_SIZE];
};

// Best first; every slot holds its own allocated entry once the table is loaded.
extern HighscoreEntry *Highscores[HIGHSCORE_COUNT];

// Builds the table from "highscores" in ConfigDir; a missing file gives ten
// empty entries, a short file leaves the entries it does not reach all zero.
void LoadHighscoreTable(void);
// Writes the table: 0 written, -1 not written (no settings folder, no file).
int SaveHighscoreTable(void);

// The place rule of a new score: the first entry from the best down whose score
// is below it. Drops the last entry, moves the lower ones down and puts a new
// zero-filled entry at the place, which it returns; -1 when the score is not
// positive or beats no stored score (the table is then unchanged).
int InsertHighscore(float score);
// Fills the entry at place: the name (cut to HIGHSCORE_NAME_LENGTH), the score
// truncated toward zero and the UTC date of now as "%02d/%02d/%02d".
void FillHighscoreEntry(int place, const char *name, float score, time_t now);

#endif
