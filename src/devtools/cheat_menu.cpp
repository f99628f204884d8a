// SPDX-License-Identifier: GPL-2.0-or-later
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
#include "core/layout.h"
#include "core/settings.h"
#include "core/types.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "play/enemy_movement.h"
#include "play/influencer_movement.h"
#include "world/influencer.h"
#include "world/map_queries.h"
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
  COMPLETE_LIST_PAGE = 13,  // slots per page of the complete list, where they fit
  LIST_PAGE_LINES = 20,     // lines per page of the other lists, where they fit
  LIST_HEADER_LINES = 2,
  MENU_COMMANDS = 16,  // the command lines under the position line
  MENU_LINE_SIZE = 64,
  // Where the menu writes, in the 640 x 480 layout; scaled with it.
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

static int Scaled(int layout) { return (int)((float)layout * GameConfig.Vid_ScaleFactor); }
static int TextLeft(void) { return Scaled(TEXT_LEFT); }
static int TextTop(void) { return Scaled(TEXT_TOP); }

// The line of an answer: under the prompt's, however tall the font.
static int AnswerTop(void) {
  int below_prompt = TextTop() + PrintLineStep();
  int answer = Scaled(ANSWER_TOP);
  return answer > below_prompt ? answer : below_prompt;
}

// How many lines, from the top line down, the screen shows whole.
static int LinesThatFit(void) {
  int step = PrintLineStep() > 0 ? PrintLineStep() : 1;
  int room = ScreenRect.h - TextTop() - GlyphHeight(SelectedFont());
  return room < 0 ? 0 : room / step + 1;
}

// The length of the longest start of text, broken after a blank or, without
// one, anywhere, that is at most room pixels wide; all of it when it fits.
static size_t FittingLength(const char *text, int room) {
  BitmapFont *font = SelectedFont();
  size_t length = strlen(text);
  if (MeasureText(font, text) <= room) return length;
  char part[CHEAT_TEXT_SIZE];
  size_t at_blank = 0, fitting = 0;
  for (size_t n = 1; n <= length && n < sizeof part; n++) {
    memcpy(part, text, n);
    part[n] = '\0';
    if (MeasureText(font, part) > room) break;
    fitting = n;
    if (text[n - 1] == ' ') at_blank = n;
  }
  return at_blank > 0 ? at_blank : fitting;
}

// Draws the text at (x, y), or on at the cursor, breaking it onto lines that
// start at the left margin wherever it would run past the screen's right edge.
static void WriteFitting(int x, int y, const char *text) {
  const char *rest = text;
  for (;;) {
    int from = x == CONTINUE ? TextCursorX : x;
    size_t cut = FittingLength(rest, ScreenRect.w - from);
    if (rest[cut] == '\0') {
      PrintAtCursor(Screen, x, y, "%s", rest);
      return;
    }
    // Nothing fits after what the line holds already: the text starts on the next line.
    if (cut == 0 && from <= TextLeft()) cut = 1;
    PrintAtCursor(Screen, x, y, "%.*s\n", (int)cut, rest);
    rest += cut;
    while (*rest == ' ') rest++;
    x = TextLeft();
    y = CONTINUE;
  }
}

// Every text of the menu goes through here: at (x, y), or on at the cursor for CONTINUE.
static void CheatWriteV(int x, int y, const char *format, va_list args) {
  char text[CHEAT_TEXT_SIZE];
  vsnprintf(text, sizeof text, format, args);
  WriteFitting(x, y, text);
  if (transcript != nullptr) {
    size_t used = strlen(transcript);
    if (used + 1 < transcript_size) snprintf(transcript + used, transcript_size - used, "%s", text);
  }
}

static void CheatWrite(int x, int y, const char *format, ...) __attribute__((format(printf, 3, 4)));
static void CheatWrite(int x, int y, const char *format, ...) {
  va_list args;
  va_start(args, format);
  CheatWriteV(x, y, format, args);
  va_end(args);
}

// An answer under the prompt's line; what stood there is cleared first.
static void CheatAnswer(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void CheatAnswer(const char *format, ...) {
  int top = AnswerTop();
  SDL_Rect line = {0, (Sint16)top, ScreenRect.w, (Uint16)(ScreenRect.h > top ? ScreenRect.h - top : 0)};
  SDL_FillRect(Screen, &line, 0);
  va_list args;
  va_start(args, format);
  CheatWriteV(TextLeft(), AnswerTop(), format, args);
  va_end(args);
}

// A text entered by the player at the cursor, to be freed by the caller;
// nullptr when there is none. The field has only the places that end inside
// the screen, even with the widest character in each.
static char *ReadCheatText(int length) {
  int widest = 1;
  for (const char *c = TextWheel; *c != '\0'; c++) {
    int w = GlyphWidth(SelectedFont(), (unsigned char)*c);
    if (w > widest) widest = w;
  }
  int places = (ScreenRect.w - TextCursorX) / widest;
  if (length > places) length = places > 1 ? places : 1;
  return GetString(length, 0);
}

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
  // A tile that the Influencer's body does not fit would hold it in the wall.
  Level *here = CurLevel;
  CurLevel = level;
  int fits = CheckDroidPassable((float)x, (float)y) == PASSABLE;
  CurLevel = here;
  if (!fits) return -2;
  if (level != CurLevel) {
    CurLevel = level;
    PlaceEnemiesOnWaypoints();
    ClearAllBlasts();
    DeleteAllBullets();
  }
  Me.pos.x = (float)x;
  Me.pos.y = (float)y;
  // Landed at rest, with no way back: the wall check's last resort returns to
  // a recent position, which must not be one from before the jump.
  Me.speed.x = Me.speed.y = 0;
  ResetPositionHistory();
  PlaySample(SOUND_ENTRY_LEAVE_LIFT);
  return 0;
}

// One paged list: header lines before the first entry and on every new page.
struct PagedList {
  const char *header[2];
  const char *more;
  int stopped;  // "q" at a "more" line
};

// Entries on a page: at most most, and only as many as the screen shows under
// the header with the "more" or the end line after them.
static int EntriesPerPage(int most) {
  int fit = LinesThatFit() - LIST_HEADER_LINES - 1;
  if (fit < 1) fit = 1;
  return fit < most ? fit : most;
}

static void WriteHeader(const PagedList &list) {
  ClearScreen();
  CheatWrite(TextLeft(), TextTop(), "%s", list.header[0]);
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
  int page = EntriesPerPage(COMPLETE_LIST_PAGE);
  for (int i = 0; i < count; i++) {
    const Enemy &e = AllEnemys[i];
    if (e.type < 0) continue;
    // Pages by slot number: a new page before slots 13, 26, 39 ... where 13 fit.
    if (written == 0) {
      WriteHeader(list);
    } else if (i % page == 0 && !NextPage(&list)) {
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
  int page = EntriesPerPage(LIST_PAGE_LINES);
  for (int i = 0; i < count; i++) {
    const Enemy &e = AllEnemys[i];
    if (CurLevel == nullptr || e.deck != CurLevel->number) continue;
    if (lines > 0 && lines % page == 0 && !NextPage(&list)) return;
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
  int page = EntriesPerPage(LIST_PAGE_LINES);
  for (int i = 0; i < count; i++) {
    if (i > 0 && i % page == 0 && !NextPage(&list)) return;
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
  CheatWrite(TextLeft(), TextTop(), "Current energy: %f\n", Me.energy);
  CheatWrite(CONTINUE, CONTINUE, "Enter your new energy: ");
  float energy = 0;
  if (ScanCheatText(CHEAT_INPUT_LENGTH, "%f", &energy) != 1 || !std::isfinite(energy)) return;
  Me.energy = energy;
  if (energy > Me.health) Me.health = energy;
}

static void ChangeRobotType(void) {
  ClearScreen();
  CheatWrite(TextLeft(), TextTop(), "Type number of new robot: ");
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
    CheatAnswer("You are now a %s. Have fun!\n", Druidmap[found].name);
  } else {
    CheatAnswer("Unrecognized robot-type: %s", shown);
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
  CheatWrite(TextLeft(), TextTop(), "Enter Level, X, Y: ");
  char *text = ReadCheatText(CHEAT_INPUT_LENGTH);
  int values[3] = {0, 0, 0};
  int scanned = text != nullptr && ScanThreeNumbers(text, values);
  free(text);
  if (!scanned) {
    CheatAnswer("Give the deck, X and Y, as in 3x10x5: nothing changed.\n");
    CheatKey();
    return;
  }
  int moved = MoveInfluencerToDeck(values[0], values[1], values[2]);
  if (moved == -2) {
    CheatAnswer("Tile %d, %d of deck %d has no room for the Influencer: nothing changed.\n", values[1], values[2],
                values[0]);
    CheatKey();
  } else if (moved != 0) {
    CheatAnswer("There is no tile %d, %d on a deck %d: nothing changed.\n", values[1], values[2], values[0]);
    CheatKey();
  }
}

static void ShowDeckMap(void) {
  ClearScreen();
  CheatWrite(TextLeft(), TextTop(), "\nLevelnum: ");
  int position = -1;
  if (ScanCheatText(CHEAT_INPUT_LENGTH, "%d", &position) != 1 || position < 0 || position >= curShip.level_count ||
      position >= SHIP_MAX_LEVELS || curShip.levels[position] == nullptr) {
    CheatAnswer("There is no deck at that place in the ship.\n");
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
  CheatWrite(TextLeft(), TextTop(), "Current Zoom factor: %f\n", tile_zoom);
  CheatWrite(CONTINUE, CONTINUE, "New zoom factor: ");
  float zoom = 0;
  // No tile may shrink to nothing or grow without bound.
  if (ScanCheatText(CHEAT_INPUT_LENGTH, "%f", &zoom) != 1 || !(zoom >= ZOOM_MIN && zoom <= ZOOM_MAX)) return;
  tile_zoom = zoom;
  ZoomMapBlocks(zoom);
}

// The command lines of the menu, each ending with a line feed.
static void FillCommands(char lines[MENU_COMMANDS][MENU_LINE_SIZE]) {
  const char *texts[MENU_COMMANDS] = {" a. Armageddon (alle Robots sprengen)\n",
                                      " l. robot list of current level\n",
                                      " g. complete robot list\n",
                                      " d. destroy robots on current level\n",
                                      " t. Teleportation\n",
                                      " r. change to new robot type\n",
                                      " i. Invinciblemode: %s",
                                      " e. set energy\n",
                                      " h. Hide invisible map parts: %s",
                                      " n. No hidden droids: %s",
                                      " m. Map of Deck xy\n",
                                      " s. Sound: %s",
                                      " w. Print current waypoints\n",
                                      " z. change Zoom factor\n",
                                      " f. Freeze on this positon: %s",
                                      " q. RESUME game\n"};
  const int *flags[MENU_COMMANDS] = {nullptr,         nullptr, nullptr,           nullptr,         nullptr, nullptr,
                                     &InvincibleMode, nullptr, &HideInvisibleMap, &NoHiddenDroids, nullptr, &sound_on,
                                     nullptr,         nullptr, &FreezeOnPosition, nullptr};
  for (int k = 0; k < MENU_COMMANDS; k++) {
    if (flags[k] != nullptr)
      snprintf(lines[k], MENU_LINE_SIZE, texts[k], OnOff(*flags[k]));
    else
      snprintf(lines[k], MENU_LINE_SIZE, "%s", texts[k]);
  }
}

// Commands on a page of the menu: all of them when they fit under the position
// line, else as many as leave a line for the "more" line.
static int CommandsPerPage(void) {
  int fit = LinesThatFit() - 1;
  if (fit >= MENU_COMMANDS) return MENU_COMMANDS;
  return fit > 2 ? fit - 1 : 1;
}

static int MenuPages(void) { return (MENU_COMMANDS + CommandsPerPage() - 1) / CommandsPerPage(); }

static void DrawCheatMenu(int page) {
  ClearScreen();
  int deck = CurLevel != nullptr ? CurLevel->number : -1;
  CheatWrite(TextLeft(), TextTop(), "Current position: Level=%d, X=%d, Y=%d\n", deck, (int)Me.pos.x, (int)Me.pos.y);
  char lines[MENU_COMMANDS][MENU_LINE_SIZE];
  FillCommands(lines);
  int per_page = CommandsPerPage();
  for (int k = page * per_page; k < (page + 1) * per_page && k < MENU_COMMANDS; k++)
    CheatWrite(CONTINUE, CONTINUE, "%s", lines[k]);
  // Every command works from every page; a key that is none turns the page.
  if (MenuPages() > 1) CheatWrite(CONTINUE, CONTINUE, " --- MORE: any other key ---\n");
}

static void Toggle(int *flag) { *flag = 1 - *flag; }

void RunCheatMenu(void) {
  HoldFrameDuration();
  SelectFont(FpsDisplayFont);
  int page = 0;
  for (;;) {
    DrawCheatMenu(page);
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
        ClearScreen();
        CheatWrite(TextLeft(), TextTop(), "All robots on this deck killed!\n");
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
        page = (page + 1) % MenuPages();
        break;
    }
  }
}
