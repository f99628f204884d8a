// SPDX-License-Identifier: GPL-2.0-or-later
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

// Builds the table from "highscores" in ConfigDir; a missing or empty file
// gives ten empty entries, a short file leaves the entries it does not reach
// all zero.
void LoadHighscoreTable(void);
// Writes the table: 0 written, -1 not written (no settings folder, a file that
// cannot be read or written; the old file is then kept). Under the folder's
// lock the file is read again, so that what another copy of the game saved
// meanwhile stays: this run's new entries are merged into it, and the table
// becomes the merged one.
int SaveHighscoreTable(void);

// The table as the file holds it, and a table taken from such bytes (a
// replay plays against the table its recording started with).
void EncodeHighscoreTable(unsigned char bytes[HIGHSCORE_FILE_BYTES]);
void UseHighscoreTable(const unsigned char bytes[HIGHSCORE_FILE_BYTES]);

// The place rule of a new score: the first entry from the best down whose score
// is below it. Drops the last entry, moves the lower ones down and puts at the
// place a new entry with the score truncated toward zero, the UTC date of now
// as "%02d/%02d/%02d" and no name yet; returns the place, or -1 when the score
// is not positive or beats no stored score (the table is then unchanged).
int InsertHighscore(float score, time_t now);
// Names the entry at place: cut to HIGHSCORE_NAME_LENGTH, the rest zero.
void SetHighscoreName(int place, const char *name);

#endif
