// SPDX-License-Identifier: GPL-2.0-or-later
// The crew file: how many droids of which types populate each deck; drawn
// at random into the droid table at every mission start.
#ifndef CORVANE_WORLD_CREW_H
#define CORVANE_WORLD_CREW_H

enum { CREW_MAX_TYPES_PER_SECTION = 1000, CREW_MAX_SECTIONS = 64 };

// What each section of the last crew file asked for, in file order, for the
// data checker. CrewSectionCount counts every section read; only the first
// CREW_MAX_SECTIONS are kept.
struct CrewSection {
  int deck;
  int minimum;
  int maximum;
  int type_count;
};
extern CrewSection CrewSections[CREW_MAX_SECTIONS];
extern int CrewSectionCount;

// Clears the droid table and fills it from the crew file in "map/"; always 0.
// The ship comes first: a section for a deck it lacks is a data error.
int GetCrew(const char *filename);
// The table from a path that has already been looked up, whatever the ship.
int ReadCrewFile(const char *path);
// One deck section; text is the section after its start marker. The text is
// cut at the section's end while it is read and restored afterwards.
void ReadLevelCrewSection(char *text);

#endif
