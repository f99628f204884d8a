// SPDX-License-Identifier: GPL-2.0-or-later
// corvane-sim: plays missions headless with a scripted Influencer for a given
// stretch of simulated time, on the virtual clock and without a window, and
// prints what happened: shots, bullets ended, droids destroyed, decks cleared,
// the Influencer's energy. A mission that ends (victory or defeat) starts
// again, as in the game. Data is looked up like the game's: "../map/" first,
// then "./map/". Exits 1 when a position or an energy stops being a number.
// The random player also draws every frame, with the game's own banner and
// combat view, onto a 16-bit screen of the dummy display, and the resident
// memory is reported at the start of the run and at its end.
#include <malloc.h>
#include <unistd.h>

#include <SDL.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/random.h"
#include "core/frame_clock.h"
#include "app/game_loop.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "play/mission.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "play/enemy_movement.h"
#include "world/influencer.h"
#include "play/influencer_movement.h"
#include "render/combat_view.h"
#include "core/layout.h"
#include "render/pictures.h"
#include "render/themes.h"
#include "render/video.h"
#include "sound/sound.h"
#include "play/bullets_blasts.h"
#include "world/map_queries.h"
#include "world/ship.h"

static const char *const USAGE =
    "Usage: corvane-sim [--minutes M] [--frame-ms N | --frame-ms MIN-MAX] [--player still|wander|hunt|random]\n"
    "                   [--seed S] [--invincible] [--report-seconds R] [--debug L] [MISSION]\n"
    "Plays MISSION (default Velmora.mission) headless for M simulated minutes (default 5)\n"
    "with frames of N ms (1 to 10000, default 20; a range draws each frame's length), the Influencer\n"
    "scripted: still, wandering, or hunting (the default): wandering mostly towards the\n"
    "nearest droid, shooting at the nearest visible one, and taking a lift to a deck with\n"
    "droids once its own deck is clear. The random player (frames of 1-120 ms unless given)\n"
    "moves, fires, holds transfer mode and pauses at random, and every frame is drawn onto\n"
    "a 16-bit screen; the resident memory is reported at the start and at the end.\n";

enum { PLAYER_STILL, PLAYER_WANDER, PLAYER_HUNT, PLAYER_RANDOM };
static const char *const PLAYER_NAMES[4] = {"still", "wander", "hunt", "random"};

struct Totals {
  long frames;
  long influencer_shots;
  long droid_shots;
  long bullets_ended;
  long droids_destroyed;
  long decks_cleared;
  long victories;
  long lift_rides;
  long defeats;
  long fallbacks_outside;  // frames the Influencer spent outside its deck's grid
  float lowest_energy;
  int highest_alert;
};

static Totals totals;

// The game's own mission start, without its screens.
static void StartMission(const char *mission) {
  InitNewMission(mission);
  GameOver = 0;
}

static int LiveDroids(int deck) {
  int alive = 0;
  for (int i = 0; i < EnemySlotsInUse(); i++)
    if ((deck < 0 || AllEnemys[i].deck == deck) && AllEnemys[i].status != STATUS_TERMINATED &&
        AllEnemys[i].status != STATUS_OUT)
      alive++;
  return alive;
}

static int DestroyedDroids(void) {
  int destroyed = 0;
  for (int i = 0; i < EnemySlotsInUse(); i++) destroyed += AllEnemys[i].status == STATUS_TERMINATED;
  return destroyed;
}

static int ClearedDecks(void) {
  int cleared = 0;
  for (int i = 0; i < curShip.level_count; i++) cleared += curShip.levels[i]->empty != 0;
  return cleared;
}

static int LiveBullets(void) {
  int live = 0;
  for (const Bullet &b : AllBullets) live += b.type != STATUS_OUT;
  return live;
}

// The nearest live droid of the deck, only a visible one within 8 tiles if asked.
static int NearestDroid(int visible_only) {
  int best = -1;
  float best_distance = visible_only ? 8.0f : 1e9f;
  for (int i = 0; i < EnemySlotsInUse(); i++) {
    const Enemy &e = AllEnemys[i];
    if (e.deck != CurLevel->number || e.status == STATUS_TERMINATED || e.status == STATUS_OUT) continue;
    float d = hypotf(e.pos.x - Me.pos.x, e.pos.y - Me.pos.y);
    if (d < best_distance && (!visible_only || IsVisible(e.pos))) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

// The scripted player: a direction held for a while (with "hunt" mostly towards
// the nearest droid), and with "hunt" the pointer aimed at the nearest visible
// droid with its button down.
static void ScriptPlayer(int player, float seconds) {
  static const char *const moves[9] = {"", "w", "s", "a", "d", "wa", "wd", "sa", "sd"};
  static char chosen[3] = "";
  static float next_change = 0;
  const char keys[4] = {'w', 'a', 's', 'd'};
  for (char k : keys) SetKeyState(k, 0);
  SetMouseButtons(0, 0);
  input_axis.x = input_axis.y = 0;
  if (player == PLAYER_STILL) return;

  if (seconds >= next_change) {
    snprintf(chosen, sizeof chosen, "%s", moves[RandomUpTo(8)]);
    int prey = player == PLAYER_HUNT && RandomUpTo(9) < 6 ? NearestDroid(0) : -1;
    if (prey >= 0) {
      // Towards a distant droid, away from a near one: ramming costs energy.
      float dx = AllEnemys[prey].pos.x - Me.pos.x, dy = AllEnemys[prey].pos.y - Me.pos.y;
      if (hypotf(dx, dy) < 3) {
        dx = -dx * 2;
        dy = -dy * 2;
      }
      int n = 0;
      if (dy < -1) chosen[n++] = 'w';
      if (dy > 1) chosen[n++] = 's';
      if (dx < -1) chosen[n++] = 'a';
      if (dx > 1) chosen[n++] = 'd';
      chosen[n] = '\0';
    }
    next_change = seconds + 0.5f + RandomUpTo(20) * 0.1f;
  }
  for (const char *k = chosen; *k; k++) SetKeyState(*k, 1);
  if (player != PLAYER_HUNT) return;

  int best = NearestDroid(1);
  if (best < 0) return;
  SetMouseButtons(1, 0);
  input_axis.x = (int)((AllEnemys[best].pos.x - Me.pos.x) * 64);
  input_axis.y = (int)((AllEnemys[best].pos.y - Me.pos.y) * 64);
}

// The random player: every 0.1 to 2 s it picks one of moving in a random
// direction, firing in one (Space with the direction), transfer mode (Space
// held alone) and a pause (nothing held), and keeps to it until the next pick.
static void RandomPlayer(float seconds) {
  static const char *const directions[8] = {"w", "s", "a", "d", "wa", "wd", "sa", "sd"};
  enum { MOVE, FIRE, TRANSFER, PAUSE };
  static int action = PAUSE;
  static const char *direction = "";
  static float next_change = 0;
  const char keys[4] = {'w', 'a', 's', 'd'};
  for (char k : keys) SetKeyState(k, 0);
  SetKeyState(SDLK_SPACE, 0);
  SetMouseButtons(0, 0);
  input_axis.x = input_axis.y = 0;
  if (seconds >= next_change) {
    action = RandomUpTo(3);
    direction = directions[RandomUpTo(7)];
    next_change = seconds + 0.1f + RandomUpTo(19) * 0.1f;
  }
  if (action == MOVE || action == FIRE)
    for (const char *k = direction; *k; k++) SetKeyState(*k, 1);
  if (action == FIRE || action == TRANSFER) SetKeyState(SDLK_SPACE, 1);
}

// Resident memory of this process in kB, from /proc/self/statm; -1 when unknown.
static long ResidentKb(void) {
  FILE *f = fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  long size = 0, resident = -1;
  if (fscanf(f, "%ld %ld", &size, &resident) != 2) resident = -1;
  fclose(f);
  return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the heap has handed out and not yet taken back, in kB: unlike the
// resident figure it does not count freed memory that stays with the process
// (under AddressSanitizer: its quarantine of freed blocks).
#if defined(__SANITIZE_ADDRESS__)  // gcc
#define SIM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)  // clang
#define SIM_ASAN 1
#endif
#endif
#if defined(SIM_ASAN)
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);  // from the sanitizer's run-time library
#endif
static long HeapInUseKb(void) {
#if defined(SIM_ASAN)
  return (long)(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  return (long)(mallinfo2().uordblks / 1024);
#endif
}

// A 640 x 480 screen of 16 bits on the dummy display (whatever the display's
// own depth) with every picture and font loaded for it, as the game draws.
static bool OpenDrawing(void) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  Screen = SDL_SetVideoMode(ScreenRect.w, ScreenRect.h, 16, SDL_SWSURFACE);
  if (Screen == nullptr || Screen->format->BitsPerPixel != 16) return false;
  VideoInfo = SDL_GetVideoInfo();
  if (InitPictures() != 1) return false;
  ClearScreen();
  ShowBanner(nullptr, nullptr, BANNER_FORCE);
  return true;
}

static void DrawFrame(void) {
  ShowBanner(nullptr, nullptr, 0);
  Assemble_Combat_Picture(COMBAT_FLUSH);
}

// Once its deck is clear the player takes a lift to a deck that still has
// droids, arriving on that deck's lift stop; the ride itself, a screen, is
// skipped, but its clearing of the bullet and blast tables is done.
static int RideToNextDeck(void) {
  if (!CurLevel->empty) return 0;
  for (int label = 0; label <= curShip.lift_count && label < SHIP_MAX_LIFTS; label++) {
    const Lift &stop = curShip.lifts[label];
    if (stop.deck == CurLevel->number || stop.x == 99 || LiveDroids(stop.deck) == 0) continue;
    for (int i = 0; i < curShip.level_count; i++) {
      if (curShip.levels[i]->number != stop.deck) continue;
      DeleteAllBullets();
      ClearAllBlasts();
      CurLevel = curShip.levels[i];
      Me.pos.x = (float)stop.x;
      Me.pos.y = (float)stop.y;
      Me.speed.x = Me.speed.y = 0;
      return 1;
    }
  }
  return 0;
}

// Every number the frame produced must still be a number.
static int CheckNumbers(void) {
  int bad = 0;
  if (!std::isfinite(Me.pos.x) || !std::isfinite(Me.pos.y) || !std::isfinite(Me.energy) || !std::isfinite(Me.speed.x) ||
      !std::isfinite(Me.speed.y))
    bad = printf("ERROR: the Influencer's position, speed or energy is not a number\n");
  for (int i = 0; i < EnemySlotsInUse(); i++) {
    const Enemy &e = AllEnemys[i];
    if (!std::isfinite(e.pos.x) || !std::isfinite(e.pos.y) || !std::isfinite(e.energy) || !std::isfinite(e.phase))
      bad = printf("ERROR: droid %d has a position, energy or phase that is not a number\n", i);
  }
  for (int n = 0; n < MAX_BULLETS; n++) {
    const Bullet &b = AllBullets[n];
    if (b.type != STATUS_OUT && (!std::isfinite(b.pos.x) || !std::isfinite(b.pos.y)))
      bad = printf("ERROR: bullet %d is nowhere\n", n);
  }
  return bad == 0;
}

static void Report(float seconds) {
  printf(
      "t=%7.1fs deck %d energy %6.1f/%5.1f droids %3d/%3d shots %5ld/%5ld ended %5ld destroyed %4ld "
      "decks cleared %ld score %.0f alert %d\n",
      seconds, CurLevel->number, Me.energy, Me.health, LiveDroids(-1), EnemySlotsInUse(), totals.influencer_shots,
      totals.droid_shots, totals.bullets_ended, totals.droids_destroyed, totals.decks_cleared, Score, AlertLevel);
}

// Whole number in [low, high] and nothing after it.
static bool ParseInt(const char *text, long long low, long long high, long long *out) {
  char *end = nullptr;
  errno = 0;
  long long v = strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || v < low || v > high) return false;
  *out = v;
  return true;
}

// A number above zero and at most high (so neither nan nor inf), and nothing after it.
static bool ParsePositive(const char *text, double high, float *out) {
  char *end = nullptr;
  double v = strtod(text, &end);
  if (end == text || *end != '\0' || !(v > 0) || !(v <= high)) return false;
  *out = (float)v;
  return true;
}

// N or MIN-MAX, 1 <= MIN <= MAX <= 10000 ms: a frame of no time would never end the run.
static bool ParseFrameMs(const char *text, int *low, int *high) {
  char first[32];
  const char *dash = strchr(text, '-');
  size_t len = dash ? (size_t)(dash - text) : strlen(text);
  if (len == 0 || len >= sizeof first) return false;
  memcpy(first, text, len);
  first[len] = '\0';
  long long a = 0, b = 0;
  if (!ParseInt(first, 1, 10000, &a)) return false;
  b = a;
  if (dash && !ParseInt(dash + 1, a, 10000, &b)) return false;
  *low = (int)a;
  *high = (int)b;
  return true;
}

static int UsageError(const char *what, const char *arg) {
  fprintf(stderr, "corvane-sim: %s \"%s\"\n", what, arg);
  fputs(USAGE, stderr);
  return 2;
}

// What the command line asks for.
struct SimOptions {
  float minutes;
  int frame_min;
  int frame_max;
  int player;
  unsigned seed;
  float report_seconds;
  const char *mission;
};

// Reads the command line into *o, with the defaults of what it leaves out
// (--invincible and --debug take effect at once). Returns -1 to go on, else
// the exit status: 0 after the help, 2 for a bad command line.
static int ReadCommandLine(int argc, char **argv, SimOptions *o) {
  o->minutes = 5;
  o->frame_min = o->frame_max = 20;
  bool frame_given = false;
  o->player = PLAYER_HUNT;
  o->seed = 1;
  o->report_seconds = 30;
  o->mission = nullptr;
  debug_level = 0;
  for (int a = 1; a < argc; a++) {
    const char *arg = argv[a];
    if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
      fputs(USAGE, stdout);
      return 0;
    }
    if (strcmp(arg, "--invincible") == 0) {
      InvincibleMode = 1;
      continue;
    }
    if (arg[0] != '-') {
      if (o->mission != nullptr) return UsageError("a second mission", arg);
      o->mission = arg;
      continue;
    }
    bool takes_value = strcmp(arg, "--minutes") == 0 || strcmp(arg, "--frame-ms") == 0 ||
                       strcmp(arg, "--player") == 0 || strcmp(arg, "--seed") == 0 ||
                       strcmp(arg, "--report-seconds") == 0 || strcmp(arg, "--debug") == 0;
    if (!takes_value) return UsageError("unknown option", arg);
    if (a + 1 >= argc) return UsageError("no value after", arg);
    const char *value = argv[++a];
    long long number = 0;
    bool ok = true;
    if (strcmp(arg, "--minutes") == 0) {
      ok = ParsePositive(value, 100000.0, &o->minutes);
    } else if (strcmp(arg, "--frame-ms") == 0) {
      ok = ParseFrameMs(value, &o->frame_min, &o->frame_max);
      frame_given = true;
    } else if (strcmp(arg, "--player") == 0) {
      if (strcmp(value, "still") == 0)
        o->player = PLAYER_STILL;
      else if (strcmp(value, "wander") == 0)
        o->player = PLAYER_WANDER;
      else if (strcmp(value, "hunt") == 0)
        o->player = PLAYER_HUNT;
      else if (strcmp(value, "random") == 0)
        o->player = PLAYER_RANDOM;
      else
        ok = false;
    } else if (strcmp(arg, "--seed") == 0) {
      ok = ParseInt(value, 0, UINT_MAX, &number);
      o->seed = (unsigned)number;
    } else if (strcmp(arg, "--report-seconds") == 0) {
      ok = ParsePositive(value, 1e9, &o->report_seconds);
    } else {
      ok = ParseInt(value, 0, INT_MAX, &number);
      debug_level = (int)number;
    }
    if (!ok) {
      char what[64];
      snprintf(what, sizeof what, "bad value for %s:", arg);
      return UsageError(what, value);
    }
  }
  if (o->mission == nullptr) o->mission = "Velmora.mission";
  if (o->player == PLAYER_RANDOM && !frame_given) {
    o->frame_min = 1;
    o->frame_max = 120;
  }
  return -1;
}

// Seeds the draws, starts the mission, loads the theme (and, when drawing,
// opens the screen with every picture) and prints the opening line.
static bool PrepareRun(const SimOptions &o, bool drawing) {
  SeedRandom(o.seed);
  sound_on = 0;
  SetDefaultSettings();
  GameConfig.Droid_Talk = 1;

  StartMission(o.mission);
  // The theme gives the blasts and bullets their number of pictures.
  ScanThemes();
  if (!drawing) {
    LoadThemeConfigurationFile();
  } else if (!OpenDrawing()) {
    fprintf(stderr, "corvane-sim: no 16-bit screen to draw on: %s\n", SDL_GetError());
    return false;
  }
  printf("Mission %s: %d decks, %d droids; start on deck %d at (%.0f, %.0f); player %s, frames %d-%d ms\n", o.mission,
         curShip.level_count, DroidCount, CurLevel->number, Me.pos.x, Me.pos.y, PLAYER_NAMES[o.player], o.frame_min,
         o.frame_max);
  return true;
}

// The counts of the tables a frame is measured against.
struct TableCounts {
  int live_bullets;
  int destroyed_droids;
  int cleared_decks;
};

static TableCounts CountTables(void) { return {LiveBullets(), DestroyedDroids(), ClearedDecks()}; }

// Adds what the frame just run did to the totals: the shots fired in it (the
// bullets in their first frame), the bullets that ended, the droids destroyed,
// the decks cleared, the lowest energy, the highest alert.
static void AddFrameToTotals(const TableCounts &before) {
  totals.frames++;
  int fresh = 0;
  for (const Bullet &b : AllBullets) {
    if (b.type == STATUS_OUT || b.frames != 0) continue;
    fresh++;
    if (b.from_influencer)
      totals.influencer_shots++;
    else
      totals.droid_shots++;
  }
  totals.bullets_ended += before.live_bullets + fresh - LiveBullets();
  totals.droids_destroyed += DestroyedDroids() - before.destroyed_droids;
  totals.decks_cleared += ClearedDecks() - before.cleared_decks;
  if (Me.energy < totals.lowest_energy) totals.lowest_energy = Me.energy;
  if (AlertLevel > totals.highest_alert) totals.highest_alert = AlertLevel;
  if (TileAt(CurLevel, Me.pos.x, Me.pos.y) == TILE_VOID) totals.fallbacks_outside++;
}

// A mission that ended is counted as won or lost and starts again.
static void RestartEndedMission(double elapsed, const char *mission) {
  if (!GameOver) return;
  int won = Me.status != STATUS_TERMINATED;
  if (won)
    totals.victories++;
  else
    totals.defeats++;
  printf("t=%7.1fs mission ends in %s, score %.0f; the next mission starts\n", elapsed, won ? "victory" : "defeat",
         Score);
  StartMission(mission);
}

// Plays frames until the asked time has passed, with a report every
// report_seconds and a closing one; *elapsed_out is the simulated time played.
// False when a number stopped being one.
static bool PlayFrames(const SimOptions &o, bool drawing, double *elapsed_out) {
  long elapsed_ms = 0;
  double elapsed = 0, next_report = o.report_seconds, end = o.minutes * 60.0;
  bool reported_now = false;
  while (elapsed < end) {
    if (o.player == PLAYER_RANDOM)
      RandomPlayer((float)elapsed);
    else
      ScriptPlayer(o.player, (float)elapsed);
    TableCounts before = CountTables();
    int ms = o.frame_min + (o.frame_max > o.frame_min ? RandomUpTo(o.frame_max - o.frame_min) : 0);
    RunHeadlessFrame((uint32_t)ms);
    if (drawing) DrawFrame();
    elapsed_ms += ms;
    elapsed = elapsed_ms / 1000.0;
    AddFrameToTotals(before);
    if (!CheckNumbers()) return false;

    reported_now = elapsed >= next_report;
    if (reported_now) {
      Report((float)elapsed);
      if (drawing)
        printf("t=%7.1fs resident memory %ld kB, heap in use %ld kB\n", elapsed, ResidentKb(), HeapInUseKb());
      while (next_report <= elapsed) next_report += o.report_seconds;
    }
    if (o.player == PLAYER_HUNT && !GameOver && RideToNextDeck()) {
      totals.lift_rides++;
      printf("t=%7.1fs deck cleared; the Influencer rides to deck %d\n", elapsed, CurLevel->number);
    }
    RestartEndedMission(elapsed, o.mission);
  }
  if (!reported_now) Report((float)elapsed);  // the closing report, once
  *elapsed_out = elapsed;
  return true;
}

static void PrintSummary(double elapsed) {
  printf(
      "Summary: %.1f simulated minutes in %ld frames; Influencer shots %ld, droid shots %ld, bullets ended %ld, "
      "droids destroyed %ld, decks cleared %ld, lift rides %ld, victories %ld, defeats %ld, lowest energy %.1f, "
      "highest alert %d, frames outside the deck %ld\n",
      elapsed / 60.0, totals.frames, totals.influencer_shots, totals.droid_shots, totals.bullets_ended,
      totals.droids_destroyed, totals.decks_cleared, totals.lift_rides, totals.victories, totals.defeats,
      totals.lowest_energy, totals.highest_alert, totals.fallbacks_outside);
}

int main(int argc, char **argv) {
  SimOptions o;
  int status = ReadCommandLine(argc, argv, &o);
  if (status >= 0) return status;
  bool drawing = o.player == PLAYER_RANDOM;
  if (!PrepareRun(o, drawing)) return 1;

  totals.lowest_energy = Me.energy;
  StartHeadlessRun((uint32_t)o.frame_min);
  long resident_start = 0, heap_start = 0;
  if (drawing) {
    DrawFrame();  // the first frame makes the rotated bullet pictures of the shots in view
    resident_start = ResidentKb();
    heap_start = HeapInUseKb();
    printf("Resident memory at the start: %ld kB (heap in use %ld kB)\n", resident_start, heap_start);
  }
  double elapsed = 0;
  if (!PlayFrames(o, drawing, &elapsed)) return 1;
  PrintSummary(elapsed);
  if (drawing) {
    long resident_end = ResidentKb();
    long heap_end = HeapInUseKb();
    printf("Resident memory at the end: %ld kB, growth %ld kB (heap in use %ld kB, growth %ld kB)\n", resident_end,
           resident_end - resident_start, heap_end, heap_end - heap_start);
  }
  StopHeadlessRun();
  return 0;
}
