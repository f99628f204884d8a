// SPDX-License-Identifier: GPL-2.0-or-later
// corvane-check: reads "corvane.ruleset", then "Velmora.mission" (or the
// mission file named as the argument) and every file it names, and every
// installed theme's "config.theme", with the game's own readers and lookup
// ("..", ".", next to the program, installed). A data error ends with the
// game's report and status 255; otherwise a summary is printed and the
// content checks run, then the texts the game shows are looked at for
// characters its fonts cannot draw (warnings, which leave the status as it is).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content_checks.h"
#include "text_checks.h"
#include "core/debug_log.h"
#include "core/random.h"
#include "core/settings.h"
#include "data/marked_text.h"
#include "play/mission.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "render/themes.h"
#include "world/ship.h"

static const char *const USAGE =
    "Usage: corvane-check [MISSION]\n"
    "Reads corvane.ruleset, the mission file MISSION (default Velmora.mission)\n"
    "and every file it names from map/, and config.theme of every theme in\n"
    "graphics/, looked up as the game does: under \"..\", then \".\", then in the\n"
    "data folder next to the program and in the installed one.\n";

static void PrintSummary(void) {
  printf("Area: %s\n", curShip.area_name);
  printf("Decks: %d\n", curShip.level_count);
  for (int i = 0; i < curShip.level_count; i++) {
    const Level *level = curShip.levels[i];
    printf("  deck %d \"%s\": %d x %d tiles, colour %d, %d waypoints\n", level->number, level->name, level->xlen,
           level->ylen, level->color, level->waypoint_count);
  }
  printf("Droid types: %d:", DroidTypeCount);
  for (int i = 0; i < DroidTypeCount; i++) printf(" %s", Druidmap[i].name);
  printf("\n");
  printf("Bullet types: %d\n", BulletTypeCount);
  printf("Lift stops: %d, lift shafts: %d\n", curShip.lift_count + 1, curShip.lift_row_count);

  // Droids per deck number as drawn from the crew file.
  int per_deck[SHIP_MAX_LEVELS] = {0};
  int elsewhere = 0;
  for (int i = 0; i < DroidCount; i++) {
    int deck = AllEnemys[i].deck;
    if (deck >= 0 && deck < SHIP_MAX_LEVELS)
      per_deck[deck]++;
    else
      elsewhere++;
  }
  printf("Crew: %d droids", DroidCount);
  for (int d = 0; d < SHIP_MAX_LEVELS; d++)
    if (per_deck[d] > 0) printf(", deck %d: %d", d, per_deck[d]);
  if (elsewhere > 0) printf(", on no deck of the table: %d", elsewhere);
  printf("\n");
  printf("Start points: %d\n", MissionStartPointCount);

  printf("Themes: %d:", ThemeList.theme_count);
  for (int i = 0; i < ThemeList.theme_count; i++) printf(" %s", ThemeList.theme_names[i]);
  printf("\n");
}

int main(int argc, char **argv) {
  if (argc > 2 || (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0))) {
    fputs(USAGE, argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 2;
  }
  const char *mission = argc == 2 ? argv[1] : "Velmora.mission";

  debug_level = 0;
  LocateDataNextToProgram();  // installed anywhere, it checks the data beside it
  SeedRandom(1);              // the crew draw, and so the summary, is the same on every run
  SetDefaultSettings();

  Init_Game_Data("corvane.ruleset");
  char *mission_text = LoadMission(mission);

  // Every theme's configuration against the mission's ruleset.
  ScanThemes();
  for (int i = 0; i < ThemeList.theme_count; i++) {
    snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", ThemeList.theme_names[i]);
    LoadThemeConfigurationFile();
  }

  PrintSummary();
  fflush(stdout);
  int problems = RunContentChecks(mission_text);
  int warnings = RunTextChecks(mission, mission_text);
  free(mission_text);
  if (warnings != 0) printf("%d warning%s.\n", warnings, warnings == 1 ? "" : "s");
  if (problems != 0) {
    printf("%d problem%s found.\n", problems, problems == 1 ? "" : "s");
    return 1;
  }
  printf("No problems found.\n");
  return 0;
}
