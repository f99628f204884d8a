// SPDX-License-Identifier: GPL-2.0-or-later
// The crew file read, and the droids of each deck drawn into the droid table.
#include "world/crew.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/random.h"
#include "core/shutdown.h"
#include "data/marked_text.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "world/ship.h"

// The text being read. A data error normally ends the program; where a test
// hook returns instead, the next read releases what the broken one left.
static char *reading_text = nullptr;

// The decks the sections of the file being read are for.
static bool section_for_deck[SHIP_MAX_LEVELS];
// The file being read, named in every refusal of its sections.
static char reading_path[FIND_FILE_PATH_SIZE] = "";

CrewSection CrewSections[CREW_MAX_SECTIONS];
int CrewSectionCount = 0;

static const char *const CREW_FUNCTION = "In function 'int GetCrew ( char* filename ):";
static const char *const SECTION_START = "** Beginning of new Level **";
static const char *const SECTION_END = "** End of this levels droid data **";
static const char *const ALLOWED_TYPE = "Allowed Type of Random Droid for this level: ";

// The type whose name is exactly name, or -1.
static int DroidTypeNamed(const char *name) {
  if (Druidmap == nullptr) return -1;
  for (int t = 0; t < DroidTypeCount; t++)
    if (strcmp(Druidmap[t].name, name) == 0) return t;
  return -1;
}

void ReadLevelCrewSection(char *text) {
  char *end = LocateStringInData(text, SECTION_END);
  char saved = *end;
  *end = '\0';

  int deck = 0, maximum = 0, minimum = 0;
  ReadValueFromString(text, "Level=", "%d", &deck);
  ReadValueFromString(text, "Maximum number of Random Droids=", "%d", &maximum);
  ReadValueFromString(text, "Minimum number of Random Droids=", "%d", &minimum);
  if (deck < 0 || deck >= SHIP_MAX_LEVELS)
    FatalDataProblem(CREW_FUNCTION, "The crew file %s has a section for level %d, but level numbers lie from 0 to %d.",
                     reading_path, deck, SHIP_MAX_LEVELS - 1);
  if (minimum < 0 || maximum < minimum)
    FatalDataProblem(CREW_FUNCTION,
                     "The crew file %s: the section of level %d asks for at least %d and at most %d droids, but\n"
                     "the minimum must not be negative nor above the maximum.",
                     reading_path, deck, minimum, maximum);

  int types[CREW_MAX_TYPES_PER_SECTION];
  int n = 0;
  for (const char *p = strstr(text, ALLOWED_TYPE); p != nullptr; p = strstr(p + 1, ALLOWED_TYPE)) {
    // The three characters after the label are the name (fewer where the section ends).
    char name[4] = {0, 0, 0, 0};
    const char *q = p + strlen(ALLOWED_TYPE);
    for (int k = 0; k < 3 && q[k] != '\0'; k++) name[k] = q[k];
    int type = DroidTypeNamed(name);
    if (type < 0) {
      DebugLog(0, "ERROR: unknown droid type: %s found in data file for level %d\n", name, deck);
      ShutdownProgram(-1);
    }
    if (n == CREW_MAX_TYPES_PER_SECTION)
      FatalDataProblem(CREW_FUNCTION,
                       "The crew file %s: the section of level %d lists more than %d allowed droid types.",
                       reading_path, deck, CREW_MAX_TYPES_PER_SECTION);
    DebugLog(1, "\nType indication string %s translated to type Nr.%d.", name, type);
    types[n++] = type;
  }
  DebugLog(1, "\nFound %d different allowed random types for this level. ", n);
  if (n == 0 && maximum > 0)
    FatalDataProblem(CREW_FUNCTION,
                     "The crew file %s: the section of level %d asks for up to %d droids, but lists no\n"
                     "allowed droid type for them.",
                     reading_path, deck, maximum);

  section_for_deck[deck] = true;
  if (CrewSectionCount < CREW_MAX_SECTIONS) {
    CrewSection *kept = &CrewSections[CrewSectionCount];
    kept->deck = deck;
    kept->minimum = minimum;
    kept->maximum = maximum;
    kept->type_count = n;
  }
  CrewSectionCount++;

  int count = minimum + RandomUpTo(maximum - minimum);
  for (int d = 0; d < count; d++) {
    int slot = 0;
    while (slot < ENEMY_SLOTS && AllEnemys[slot].status != STATUS_OUT) slot++;
    if (slot == ENEMY_SLOTS) {
      printf("\n\n No more free position to fill random droids into in GetCrew...Terminating....");
      fflush(stdout);
      ShutdownProgram(-1);
    }
    AllEnemys[slot].type = types[RandomUpTo(n - 1)];
    AllEnemys[slot].deck = deck;
    AllEnemys[slot].status = STATUS_MOBILE;
  }
  *end = saved;
}

int ReadCrewFile(const char *path) {
  ResetEnemyTable();
  DroidCount = 0;
  CrewSectionCount = 0;
  memset(section_for_deck, 0, sizeof section_for_deck);
  if (path == nullptr) ShutdownProgram(-1);  // find_file has said why
  snprintf(reading_path, sizeof reading_path, "%s", path);
  char *text = ReadHeldDataFile(path, "*** End of Droid Data ***", &reading_text);

  for (char *start = strstr(text, SECTION_START); start != nullptr; start = strstr(start, SECTION_START)) {
    DebugLog(2, "\nFound another levels droids description starting point entry!");
    char *end = strstr(start, SECTION_END);
    if (end == nullptr) {
      printf("\nGetCrew:  Unterminated droid section encountered!!\n\nTerminating....");
      fflush(stdout);
      ShutdownProgram(-1);
    }
    ReadLevelCrewSection(start + strlen(SECTION_START));
    start = end + 1;
  }

  int used = 0;
  for (int i = 0; i < ENEMY_SLOTS; i++) {
    if (AllEnemys[i].type == -1) continue;
    AllEnemys[i].energy = Druidmap[AllEnemys[i].type].max_energy;
    AllEnemys[i].status = STATUS_MOBILE;
    used++;
  }
  DroidCount = used;
  free(text);
  reading_text = nullptr;
  return 0;
}

int GetCrew(const char *filename) {
  const char *path = find_file(filename, "map/", PLAIN_DIR, CRITICAL);
  ReadCrewFile(path);
  // The ship is read first; droids on a deck it lacks could never be reached,
  // and the mission never won.
  for (int d = 0; d < SHIP_MAX_LEVELS; d++)
    if (section_for_deck[d] && DeckWithNumber(d) == nullptr)
      FatalDataProblem(CREW_FUNCTION,
                       "The crew file %s has a section for deck %d, which the ship does not have.\n\n"
                       "The ship file names %d decks; the crew finds them by their level numbers.",
                       path, d, curShip.level_count);
  return 0;
}
