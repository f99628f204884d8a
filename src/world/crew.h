// The crew file: how many droids of which types populate each deck; drawn
// at random into the droid table at every mission start.
#ifndef CORVANE_WORLD_CREW_H
#define CORVANE_WORLD_CREW_H

enum { CREW_MAX_TYPES_PER_SECTION = 1000 };

// Clears the droid table and fills it from the crew file in "map/"; always 0.
int GetCrew(const char *filename);
// The same on a path that has already been looked up.
int ReadCrewFile(const char *path);
// One deck section; text is the section after its start marker. The text is
// cut at the section's end while it is read and restored afterwards.
void ReadLevelCrewSection(char *text);

#endif
