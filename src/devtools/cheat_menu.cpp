// The cheat menu: droid and waypoint lists, teleport, a new body, energy and switches, for testing.
#include "devtools/cheat_menu.h"

#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/frame_clock.h"
#include "core/input.h"
#include "core/types.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "play/enemy_movement.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "render/fonts.h"
#include "render/picture_scaling.h"
#include "render/text.h"
#include "render/video.h"
#include "shipsystems/console.h"
#include "sound/sound.h"
#include "play/bullets_blasts.h"
#include "world/ship.h"

int HideInvisibleMap = 0;
int FreezeOnPosition = 0;

enum {
  CHEAT_TEXT_SIZE = 1000,
  CHEAT_INPUT_LENGTH = 40,
  COMPLETE_LIST_PAGE = 13,  // slots per page of the complete list
  LIST_PAGE_LINES = 20,     // lines per page of the other lists
  TEXT_LEFT = 50,
  TEXT_TOP = 20,
  ANSWER_TOP = 40,
  CONTINUE = -1  // a coordinate that continues at the text cursor
};

// The tile zoom the z command may set.
static const float ZOOM_MIN = 0.1f;
static const float ZOOM_MAX = 4.0f;

static char *transcript = nullptr;
static size_t transcript_size = 0;

void SetCheatTranscript(char *buffer, size_t size) {
  transcript = size > 0 ? buffer : nullptr;
  transcript_size = size;
  if (transcript != nullptr) transcript[0] = '\0';
}

// Every text of the menu goes through here: at (x, y), or on at the cursor for CONTINUE.
static void CheatWrite(int x, int y, const char *format, ...) __attribute__((format(printf, 3, 4)));
static void CheatWrite(int x, int y, const char *format, ...) {
  char text[CHEAT_TEXT_SIZE];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  PrintAtCursor(Screen, x, y, "%s", text);
  if (transcript != nullptr) {
    size_t used = strlen(transcript);
    if (used + 1 < transcript_size) snprintf(transcript + used, transcript_size - used, "%s", text);
  }
}

// A text entered by the player, to be freed by the caller; nullptr when there is none.
static char *ReadCheatText(int length) { return GetString(length, 0); }

// The next key, as a pass of a screen that waits.
static int CheatKey(void) {
  PassOfWaitingLoop();
  return WaitCheatKey();
}

static const char *OnOff(int value) { return value ? "ON\n" : "OFF\n"; }

static const char *StatusName(int status) { return status >= 0 && status < STATUS_COUNT ? StatusNames[status] : "?"; }

static Level *DeckNumbered(int number) {
  for (int i = 0; i < curShip.level_count && i < SHIP_MAX_LEVELS; i++)
    if (curShip.levels[i] != nullptr && curShip.levels[i]->number == number) return curShip.levels[i];
  return nullptr;
}

int MoveInfluencerToDeck(int deck, int x, int y) {
  Level *level = DeckNumbered(deck);
  if (level == nullptr) return -1;
  if (x < 0 || y < 0 || x >= level->xlen || y >= level->ylen) return -1;
  if (level != CurLevel) {
    CurLevel = level;
    PlaceEnemiesOnWaypoints();
    ClearAllBlasts();
    DeleteAllBullets();
  }
  Me.pos.x = (float)x;
  Me.pos.y = (float)y;
  PlaySample(SOUND_ENTRY_LEAVE_LIFT);
  return 0;
}

// One paged list: header lines before the first entry and on every new page.
struct PagedList {
  const char *header[2];
  const char *more;
  int stopped;  // "q" at a "more" line
};

static void WriteHeader(const PagedList &list) {
  ClearScreen();
  CheatWrite(TEXT_LEFT, TEXT_TOP, "%s", list.header[0]);
  CheatWrite(CONTINUE, CONTINUE, "%s", list.header[1]);
}

// At a full page: the "more" line and a key; "q" stops the list, any other key starts a new page.
static int NextPage(PagedList *list) {
  CheatWrite(CONTINUE, CONTINUE, "%s", list->more);
  if (CheatKey() == 'q') {
    list->stopped = 1;
    return 0;
  }
  WriteHeader(*list);
  return 1;
}

static void EndList(const char *end_line) {
  CheatWrite(CONTINUE, CONTINUE, "%s", end_line);
  CheatKey();
}

void ShowCompleteDroidList(void) {
  PagedList list = {
      {"Nr.  Lev. ID  Energy  Status.\n", "------------------------------\n"}, " --- MORE --- ('q' to quit)\n", 0};
  int count = EnemySlotsInUse();
  int written = 0;
  for (int i = 0; i < count; i++) {
    const Enemy &e = AllEnemys[i];
    if (e.type < 0) continue;
    // Pages by slot number: a new page before slots 13, 26, 39 ...
    if (written == 0) {
      WriteHeader(list);
    } else if (i % COMPLETE_LIST_PAGE == 0 && !NextPage(&list)) {
      return;
    }
    CheatWrite(CONTINUE, CONTINUE, "%d  %d  %s  %d  %s\n", i, e.deck, DroidSpecOf(e.type).name, (int)e.energy,
               StatusName(e.status));
    written++;
  }
  if (written == 0) WriteHeader(list);
  EndList(" --- END ---\n");
}

void ShowDeckDroidList(void) {
  PagedList list = {{" NR.   ID  X    Y   ENERGY   Status\n", "---------------------------------------------\n"},
                    " --- MORE --- \n",
                    0};
  WriteHeader(list);
  int count = EnemySlotsInUse();
  int lines = 0;
  for (int i = 0; i < count; i++) {
    const Enemy &e = AllEnemys[i];
    if (CurLevel == nullptr || e.deck != CurLevel->number) continue;
    if (lines > 0 && lines % LIST_PAGE_LINES == 0 && !NextPage(&list)) return;
    const char *state = e.status == STATUS_OUT ? "OUT" : e.status == STATUS_TERMINATED ? "DEAD" : "ACTIVE";
    CheatWrite(CONTINUE, CONTINUE, "%d.   %s   %d   %d   %d    %s.\n", i, DroidSpecOf(e.type).name, (int)e.pos.x,
               (int)e.pos.y, (int)e.energy, state);
    lines++;
  }
  EndList(" --- END --- \n");
}

void ShowWaypointList(void) {
  PagedList list = {
      {"Nr.   X   Y      C1  C2  C3  C4\n", "------------------------------------\n"}, " ---- MORE -----\n", 0};
  WriteHeader(list);
  int count = CurLevel != nullptr ? CurLevel->waypoint_count : 0;
  if (count > MAX_WAYPOINTS_ON_LEVEL) count = MAX_WAYPOINTS_ON_LEVEL;
  for (int i = 0; i < count; i++) {
    if (i > 0 && i % LIST_PAGE_LINES == 0 && !NextPage(&list)) return;
    const Waypoint &w = CurLevel->waypoints[i];
    // The first four connection slots, whatever the count says.
    CheatWrite(CONTINUE, CONTINUE, "%2d   %2d  %2d      %2d  %2d  %2d  %2d\n", i, w.x, w.y, w.connections[0],
               w.connections[1], w.connections[2], w.connections[3]);
  }
  EndList(" --- END ---\n");
}

// Reads an entry and scans it with format into the arguments; returns the number scanned.
static int ScanCheatText(int length, const char *format, ...) {
  char *text = ReadCheatText(length);
  if (text == nullptr) return 0;
  va_list args;
  va_start(args, format);
  int scanned = vsscanf(text, format, args);
  va_end(args);
  free(text);
  return scanned < 0 ? 0 : scanned;
}

static void SetEnergy(void) {
  ClearScreen();
  CheatWrite(TEXT_LEFT, TEXT_TOP, "Current energy: %f\n", Me.energy);
  CheatWrite(CONTINUE, CONTINUE, "Enter your new energy: ");
  float energy = 0;
  if (ScanCheatText(CHEAT_INPUT_LENGTH, "%f", &energy) != 1 || !std::isfinite(energy)) return;
  Me.energy = energy;
  if (energy > Me.health) Me.health = energy;
}

static void ChangeRobotType(void) {
  ClearScreen();
  CheatWrite(TEXT_LEFT, TEXT_TOP, "Type number of new robot: ");
  char *name = ReadCheatText(CHEAT_INPUT_LENGTH);
  const char *shown = name != nullptr ? name : "";
  int found = -1;
  for (int i = 0; i < DroidTypeCount && Druidmap != nullptr; i++)
    if (strcmp(Druidmap[i].name, shown) == 0) {
      found = i;
      break;
    }
  if (found >= 0) {
    Me.type = found;
    Me.energy = Me.health = Druidmap[found].max_energy;
    CheatWrite(TEXT_LEFT, ANSWER_TOP, "You are now a %s. Have fun!\n", Druidmap[found].name);
  } else {
    CheatWrite(TEXT_LEFT, ANSWER_TOP, "Unrecognized robot-type: %s", shown);
  }
  free(name);
  CheatKey();
}

// Three whole numbers in the text, apart by anything but digits and minus
// signs: "3, 10, 5" as typed, or "3x10x5" from the character wheel, which has no
// comma. 1 when there are exactly three, each within int.
static int ScanThreeNumbers(const char *text, int values[3]) {
  int count = 0;
  const char *p = text;
  while (*p != '\0') {
    if (!isdigit((unsigned char)*p) && !(*p == '-' && isdigit((unsigned char)p[1]))) {
      p++;
      continue;
    }
    char *end = nullptr;
    errno = 0;
    long value = strtol(p, &end, 10);
    if (errno != 0 || value < INT_MIN || value > INT_MAX || count == 3) return 0;
    values[count++] = (int)value;
    p = end;
  }
  return count == 3;
}

static void Teleport(void) {
  ClearScreen();
  CheatWrite(TEXT_LEFT, TEXT_TOP, "Enter Level, X, Y: ");
  char *text = ReadCheatText(CHEAT_INPUT_LENGTH);
  int values[3] = {0, 0, 0};
  int scanned = text != nullptr && ScanThreeNumbers(text, values);
  free(text);
  if (!scanned) {
    CheatWrite(TEXT_LEFT, ANSWER_TOP, "Give the deck, X and Y, as in 3x10x5: nothing changed.\n");
    CheatKey();
    return;
  }
  if (MoveInfluencerToDeck(values[0], values[1], values[2]) != 0) {
    CheatWrite(TEXT_LEFT, ANSWER_TOP, "There is no tile %d, %d on a deck %d: nothing changed.\n", values[1], values[2],
               values[0]);
    CheatKey();
  }
}

static void ShowDeckMap(void) {
  CheatWrite(CONTINUE, CONTINUE, "\nLevelnum: ");
  int position = -1;
  if (ScanCheatText(CHEAT_INPUT_LENGTH, "%d", &position) != 1 || position < 0 || position >= curShip.level_count ||
      position >= SHIP_MAX_LEVELS || curShip.levels[position] == nullptr) {
    CheatWrite(TEXT_LEFT, ANSWER_TOP, "There is no deck at that place in the ship.\n");
    CheatKey();
    return;
  }
  ShowDeckOverview(curShip.levels[position]);
  CheatKey();
}

// The tile zoom last set here; the deck overview sets 1.0 again when it closes.
static float tile_zoom = 1.0f;

static void ChangeZoom(void) {
  ClearScreen();
  CheatWrite(TEXT_LEFT, TEXT_TOP, "Current Zoom factor: %f\n", tile_zoom);
  CheatWrite(CONTINUE, CONTINUE, "New zoom factor: ");
  float zoom = 0;
  // No tile may shrink to nothing or grow without bound.
  if (ScanCheatText(CHEAT_INPUT_LENGTH, "%f", &zoom) != 1 || !(zoom >= ZOOM_MIN && zoom <= ZOOM_MAX)) return;
  tile_zoom = zoom;
  ZoomMapBlocks(zoom);
}

static void DrawCheatMenu(void) {
  ClearScreen();
  int deck = CurLevel != nullptr ? CurLevel->number : -1;
  CheatWrite(TEXT_LEFT, TEXT_TOP, "Current position: Level=%d, X=%d, Y=%d\n", deck, (int)Me.pos.x, (int)Me.pos.y);
  CheatWrite(CONTINUE, CONTINUE, " a. Armageddon (alle Robots sprengen)\n");
  CheatWrite(CONTINUE, CONTINUE, " l. robot list of current level\n");
  CheatWrite(CONTINUE, CONTINUE, " g. complete robot list\n");
  CheatWrite(CONTINUE, CONTINUE, " d. destroy robots on current level\n");
  CheatWrite(CONTINUE, CONTINUE, " t. Teleportation\n");
  CheatWrite(CONTINUE, CONTINUE, " r. change to new robot type\n");
  CheatWrite(CONTINUE, CONTINUE, " i. Invinciblemode: %s", OnOff(InvincibleMode));
  CheatWrite(CONTINUE, CONTINUE, " e. set energy\n");
  CheatWrite(CONTINUE, CONTINUE, " h. Hide invisible map parts: %s", OnOff(HideInvisibleMap));
  CheatWrite(CONTINUE, CONTINUE, " n. No hidden droids: %s", OnOff(NoHiddenDroids));
  CheatWrite(CONTINUE, CONTINUE, " m. Map of Deck xy\n");
  CheatWrite(CONTINUE, CONTINUE, " s. Sound: %s", OnOff(sound_on));
  CheatWrite(CONTINUE, CONTINUE, " w. Print current waypoints\n");
  CheatWrite(CONTINUE, CONTINUE, " z. change Zoom factor\n");
  CheatWrite(CONTINUE, CONTINUE, " f. Freeze on this positon: %s", OnOff(FreezeOnPosition));
  CheatWrite(CONTINUE, CONTINUE, " q. RESUME game\n");
}

static void Toggle(int *flag) { *flag = 1 - *flag; }

void RunCheatMenu(void) {
  HoldFrameDuration();
  SelectFont(FpsDisplayFont);
  for (;;) {
    DrawCheatMenu();
    int key = CheatKey();
    int count = EnemySlotsInUse();
    switch (key) {
      case ' ':
      case 'q':
        ClearScreen();
        PollInput();
        return;
      case 'a':
        // Every droid leaves play, without blasts or score.
        for (int i = 0; i < count; i++) {
          AllEnemys[i].energy = 0;
          AllEnemys[i].status = STATUS_OUT;
        }
        ClearScreen();
        PollInput();
        return;
      case 'd':
        // The droid step of the next frame destroys them.
        for (int i = 0; i < count; i++)
          if (CurLevel != nullptr && AllEnemys[i].deck == CurLevel->number) AllEnemys[i].energy = -100;
        CheatWrite(CONTINUE, CONTINUE, "All robots on this deck killed!\n");
        CheatKey();
        break;
      case 'e':
        SetEnergy();
        break;
      case 'g':
        ShowCompleteDroidList();
        break;
      case 'l':
        ShowDeckDroidList();
        break;
      case 'm':
        ShowDeckMap();
        break;
      case 'r':
        ChangeRobotType();
        break;
      case 't':
        Teleport();
        break;
      case 'w':
        ShowWaypointList();
        break;
      case 'z':
        ChangeZoom();
        break;
      case 'i':
        Toggle(&InvincibleMode);
        break;
      case 's':
        Toggle(&sound_on);
        break;
      case 'h':
        Toggle(&HideInvisibleMap);
        break;
      case 'n':
        Toggle(&NoHiddenDroids);
        break;
      case 'f':
        Toggle(&FreezeOnPosition);
        break;
      default:
        break;
    }
  }
}
