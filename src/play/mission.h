// SPDX-License-Identifier: GPL-2.0-or-later
// The mission file: the ruleset, ship, lift and crew files it names, the
// opening remark, the end title and the start points; and the mission start.
#ifndef CORVANE_PLAY_MISSION_H
#define CORVANE_PLAY_MISSION_H

#include <cstddef>

#include "data/marked_text.h"

enum {
  MISSION_FILE_NAME_SIZE = 500,  // a data file name and its terminator
  MISSION_SONG_NAME_SIZE = 1000  // the end-title song and its terminator
};

// Played and scrolled by the victory sequence.
// The mission file every mission of the game starts from.
extern const char MAIN_MISSION[];
extern char EndTitleSong[MISSION_SONG_NAME_SIZE];
extern char *EndTitleText;  // owned; replaced by the next mission
// The Influencer's opening remark (Me.text points here while it shows); owned.
extern char *MissionStartComment;
// Start points listed in the mission file, and the position (0-based) of the chosen one.
extern int MissionStartPointCount;
extern int MissionStartPoint;
// Where the mission file being read was found, for the reports on its data.
extern char MissionFilePath[FIND_FILE_PATH_SIZE];

// The markers of the briefing section and of each of its pages.
extern const char BRIEFING_START[];
extern const char BRIEFING_PAGE_START[];
extern const char BRIEFING_PAGE_END[];

// One word after label in text into a buffer of size bytes; a longer word
// would name some other file once cut, so it is a data error.
void ReadMissionName(const char *text, const char *label, char *buffer, size_t size);

// Reads the mission file name from "map/" and everything it names: the
// ruleset, the ship, the lifts, the opening remark, the crew, the end title,
// and the start point chosen at random (CurLevel and Me.pos); every start
// point has to name a deck of the ship and a tile on it, and every briefing
// page has to end before the next begins. Opens no window.
// Returns the mission text for the briefing; the caller releases it.
// Data errors end the program.
char *LoadMission(const char *name);

// Start point k (0 for the first) of the mission text: the deck position
// (into the ship's deck table), column and row; 0, or -1 when the text has no
// start point k. A start point lacking one of its labels before the next
// start point, or a number after one, is a data error.
int ReadMissionStartPoint(const char *text, int k, int *deck, int *x, int *y);

// The whole start of a mission: resets the per-mission state, loads the
// mission, shows the briefing (when there is a screen) and places the
// Influencer on its start point.
void InitNewMission(const char *name);

#endif
