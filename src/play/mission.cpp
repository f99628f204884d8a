// SPDX-License-Identifier: GPL-2.0-or-later
// The mission file read and a mission started: its data files, the start point, the droids placed.
#include "play/mission.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/random.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/screen_hooks.h"
#include "core/shutdown.h"
#include "core/types.h"
#include "data/marked_text.h"
#include "data/ruleset.h"
// Reading a mission sets the decks, the droid table and the Influencer.
#include "world/enemies.h"
#include "play/enemy_movement.h"
#include "world/influencer.h"
#include "play/influencer_movement.h"
#include "play/special_fields.h"
#include "play/bullets_blasts.h"
#include "world/crew.h"
#include "world/lifts.h"
#include "world/map_queries.h"
#include "world/ship.h"
// The mission start also starts the deck's music.
#include "sound/sound.h"

const char MAIN_MISSION[] = "Velmora.mission";

char EndTitleSong[MISSION_SONG_NAME_SIZE] = "";
char *EndTitleText = nullptr;
char *MissionStartComment = nullptr;
int MissionStartPointCount = 0;
int MissionStartPoint = 0;
char MissionFilePath[FIND_FILE_PATH_SIZE] = "";

static const char *const MISSION_FUNCTION = "In function 'char* LoadMission ( char* MissionName ):";
static const char *const MISSION_END = "*** End of Mission File ***";
static const char *const START_POINT = "Possible Start Point : ";
const char BRIEFING_START[] = "** Start of Mission Briefing Text Section **";
const char BRIEFING_PAGE_START[] = "* New Mission Briefing Text Subsection *";
const char BRIEFING_PAGE_END[] = "* End of Mission Briefing Text Subsection *";

// One word after label into a buffer of size bytes. A longer word would name
// some other file once cut, so it is refused.
void ReadMissionName(const char *text, const char *label, char *buffer, size_t size) {
  char *word = (char *)MyMalloc((long)size + 1);
  ReadValueFromString(text, label, "%s", word, size + 1);
  size_t length = strlen(word);
  if (length >= size) {
    free(word);
    FatalDataProblem(MISSION_FUNCTION,
                     "The mission file names a file or song of more than %d characters,\n"
                     "which is longer than any name Corvane can keep.\n\n"
                     "The label of the name is: %s",
                     (int)size - 1, label);
  }
  memcpy(buffer, word, length + 1);
  free(word);
}

// Where the entry's label stands, searched from p up to end (the next entry);
// none when the entry lacks it.
static const char *FindInEntry(const char *p, const char *end, const char *label) {
  const char *at = strstr(p, label);
  return at != nullptr && at < end ? at : nullptr;
}

// The number after the entry's label, searched from p; returns the position
// just after the label. An entry without the label, or without a number after
// it, would take another entry's value or none: a data error.
static const char *ReadStartValue(const char *p, const char *end, const char *label, int *value, int k, int n) {
  const char *at = FindInEntry(p, end, label);
  if (at == nullptr)
    FatalDataProblem(MISSION_FUNCTION, "Start point %d of %d in the mission file %s has no %s of its own.", k + 1, n,
                     MissionFilePath, label);
  at += strlen(label);
  if (sscanf(at, "%d", value) != 1)
    FatalDataProblem(MISSION_FUNCTION, "Start point %d of %d in the mission file %s has no number after %s.", k + 1, n,
                     MissionFilePath, label);
  return at;
}

int ReadMissionStartPoint(const char *text, int k, int *deck, int *x, int *y) {
  int n = CountOccurrences(text, START_POINT);
  if (k < 0 || k >= n) return -1;
  const char *p = text;
  for (int i = 0; i <= k; i++) p = strstr(p, START_POINT) + strlen(START_POINT);
  const char *end = strstr(p, START_POINT);
  if (end == nullptr) end = p + strlen(p);
  p = ReadStartValue(p, end, "Level=", deck, k, n);
  p = ReadStartValue(p, end, "XPos=", x, k, n);
  ReadStartValue(p, end, "YPos=", y, k, n);
  return 0;
}

// Every start point has to name a deck of the ship and a tile on it, whichever
// is chosen this time.
static void RequireStartPoints(const char *text, int n) {
  for (int k = 0; k < n; k++) {
    int d = -1, x = 0, y = 0;
    ReadMissionStartPoint(text, k, &d, &x, &y);
    if (d < 0 || d >= curShip.level_count)
      FatalDataProblem(MISSION_FUNCTION,
                       "Start point %d of %d in the mission file %s names the deck at position %d of the ship "
                       "file, but the ship has only %d decks (positions 0 to %d).",
                       k + 1, n, MissionFilePath, d, curShip.level_count, curShip.level_count - 1);
    const Level *level = curShip.levels[d];
    if (x < 0 || y < 0 || x >= level->xlen || y >= level->ylen)
      FatalDataProblem(MISSION_FUNCTION,
                       "Start point %d of %d in the mission file %s lies at (%d, %d), outside the %d x %d tiles of "
                       "the deck at position %d.",
                       k + 1, n, MissionFilePath, x, y, level->xlen, level->ylen, d);
  }
}

static void ChooseStartPoint(const char *text) {
  int n = CountOccurrences(text, START_POINT);
  if (n == 0) {
    DebugLog(0, "\n\nERROR! NOT EVEN ONE SINGLE STARTING POINT ENTRY FOUND!  TERMINATING!");
    ShutdownProgram(-1);
  }
  DebugLog(1, "\nFound %d different starting points for the mission in the mission file.", n);
  RequireStartPoints(text, n);

  int k = RandomUpTo(n - 1);
  if (k < 0) k = 0;
  if (k > n - 1) k = n - 1;
  int d = 0, x = 0, y = 0;
  ReadMissionStartPoint(text, k, &d, &x, &y);

  MissionStartPointCount = n;
  MissionStartPoint = k;
  CurLevel = curShip.levels[d];
  Me.pos.x = (float)x;
  Me.pos.y = (float)y;
  DebugLog(1, "\nFinal starting position: Level=%d XPos=%d YPos=%d.", d, x, y);
}

// Each briefing page has to end before the next one begins: the briefing
// would otherwise end the program at that page, or show the markers, only
// once the player has read that far.
static void RequireBriefingPages(const char *text) {
  const char *p = strstr(text, BRIEFING_START);
  if (p == nullptr) return;  // the briefing refuses a mission without it
  for (p = strstr(p, BRIEFING_PAGE_START); p != nullptr; p = strstr(p, BRIEFING_PAGE_START)) {
    p += strlen(BRIEFING_PAGE_START);
    const char *end = strstr(p, BRIEFING_PAGE_END);
    const char *next = strstr(p, BRIEFING_PAGE_START);
    if (end == nullptr || (next != nullptr && next < end))
      FatalDataProblem(MISSION_FUNCTION, "The mission file %s has a briefing page without its end marker \"%s\".",
                       MissionFilePath, BRIEFING_PAGE_END);
  }
}

// The text being read. A data error normally ends the program; where a test
// hook returns instead, the next read releases what the refused one left.
static char *mission_text = nullptr;

char *LoadMission(const char *name) {
  const char *path = find_file(name, "map/", PLAIN_DIR, CRITICAL);
  snprintf(MissionFilePath, sizeof MissionFilePath, "%s", path != nullptr ? path : name);
  char *text = ReadHeldDataFile(path, MISSION_END, &mission_text);
  char file_name[MISSION_FILE_NAME_SIZE];

  ReadMissionName(text, "Physics ('game.dat') file to use for this mission: ", file_name, sizeof file_name);
  Init_Game_Data(file_name);

  ReadMissionName(text, "Ship file to use for this mission: ", file_name, sizeof file_name);
  if (LoadShip(file_name) == -1) {
    DebugLog(0, "Error in LoadShip\n");
    ShutdownProgram(-1);
  }

  ReadMissionName(text, "Lift file to use for this mission: ", file_name, sizeof file_name);
  if (GetLiftConnections(file_name) == -1) {
    DebugLog(1, "\nError in GetLiftConnections ");
    ShutdownProgram(-1);
  }

  char *comment = ReadAndMalocStringFromData(text, "Influs mission start comment=\"", "\"");
  free(MissionStartComment);
  MissionStartComment = comment;
  Me.text = MissionStartComment;
  Me.text_time = 0;

  ReadMissionName(text, "Crew file to use for this mission: ", file_name, sizeof file_name);
  if (GetCrew(file_name) == -1) {
    DebugLog(1, "\nInitNewGame(): ERROR: Initialization of enemys failed...");
    ShutdownProgram(-1);
  }

  ReadMissionName(text, "Song name to play in the end title if the mission is completed: ", EndTitleSong,
                  sizeof EndTitleSong);
  free(EndTitleText);
  EndTitleText = nullptr;
  EndTitleText = ReadAndMalocStringFromData(text, "** Beginning of End Title Text Section **",
                                            "** End of End Title Text Section **");

  RequireBriefingPages(text);
  ChooseStartPoint(text);
  mission_text = nullptr;  // the caller's now
  return text;
}

void InitNewMission(const char *name) {
  DebugLog(2, "\nvoid InitNewMission( char *MissionName ): real function call confirmed...");
  DebugLog(2, "\nA new mission is being initialized from file %s.\n", name);
  HoldFrameDuration();

  InBlastSoundTimer = 2.0f;
  RefreshSoundTimer = 2.0f;
  DeathCount = 0;
  DoorTimer = 0;

  DeleteAllBullets();
  DebugLog(2, "\nvoid InitNewMission( ... ): All bullets have been deleted...");
  ClearAllBlasts();
  DebugLog(2, "\nvoid InitNewMission( ... ): All blasts have been deleted...");

  char *text = LoadMission(name);
  Level *start = CurLevel;

  for (int i = 0; i < curShip.level_count; i++) curShip.levels[i]->empty = 0;
  DebugLog(2, "\nvoid InitNewMission( ... ): All levels have been set to 'active'...");
  ResetPositionHistory();

  OpenBriefingScreen(text);

  ChangeMusic(start->music, start->color);

  // Every deck gets its droids on its own waypoints.
  for (int i = 0; i < curShip.level_count; i++) {
    CurLevel = curShip.levels[i];
    PlaceEnemiesOnWaypoints();
  }

  CurLevel = start;
  Me.speed.x = 0;
  Me.speed.y = 0;
  Me.type = 0;
  Me.status = STATUS_MOBILE;
  Me.energy = Druidmap[0].max_energy;
  Me.health = Druidmap[0].max_energy;
  Me.timer = 0;
  Me.phase = 0;

  DebugLog(1, "done.");
  free(text);
}
