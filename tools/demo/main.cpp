// SPDX-License-Identifier: GPL-2.0-or-later
// corvane-demo: plays the whole game, screens and all, from a script of
// inputs on the virtual clock and records the run with the game's own
// --record, so the same script gives the same recording on the same code.
// Frames last 20 ms; the screens that wait pass the time they sleep, or
// 5 ms a pass when they do not. The inputs are real SDL events, read by the game
// as a player's.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/game_loop.h"
#include "app/startup.h"
#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/shutdown.h"
#include "render/text.h"
#include "render/video.h"
#include "sound/sound.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "world/ship.h"

// The script is read whole into a table of commands before the game starts, and the game's own
// loop then plays them through three hooks. Poll calls Drive, which starts and ends commands and
// pushes key, quit or screenshot actions; FrameStep moves the clock on by a frame and corrects the
// steering; WaitingPass moves it on at waiting screens and marks that one appeared. They share the
// index of the current command, its running flag and its end time. Only the virtual clock measures
// durations, so the hooks must keep it moving or a wait would never end.
static const char *const USAGE =
    "Usage: corvane-demo SCRIPT RECORDING\n"
    "Plays the game from SCRIPT on the virtual clock and records the run into RECORDING.\n"
    "Script lines (times in ms, one command after the other):\n"
    "  seed N               the clock's start, and so the run's random seed (first line)\n"
    "  wait MS              nothing for MS\n"
    "  tap KEY [MS] [MOD..] press KEY for MS (100) with modifiers alt, ctrl, shift; then 100 ms\n"
    "  down KEY / up KEY    press or release KEY\n"
    "  type TEXT            tap each letter or digit of TEXT\n"
    "  seek MS [firing]     steer towards the nearest droid of the deck for MS, or until a screen\n"
    "                       waits; with firing, Space is held all the while (shots where it steers)\n"
    "  shot FILE            save the screen as it is into the BMP file FILE\n"
    "  goto X Y MS          steer towards the spot X, Y of the deck until there, for at most MS\n"
    "  quit                 close the window (the end of the run; also after the last line)\n"
    "Keys: a letter or digit, space, return, escape, up, down, left, right, rshift, f12.\n";

// The run limit is 20 * 60 * 1000 = 1200000 ms, counted from clock_start. The command limit counts
// table entries, not script lines: a tap takes four and the closing quit one, so at most 127 taps
// fit.
enum { FRAME_MS = 20, MAX_RUN_MS = 20 * 60 * 1000, MAX_COMMANDS = 512 };

enum { CMD_WAIT, CMD_DOWN, CMD_UP, CMD_SEEK, CMD_GOTO, CMD_SHOT, CMD_QUIT };
// For a seek, key is the key held down throughout, or 0 for none. ms is the length of a wait but
// only the upper limit of a seek or goto.
struct Command {
  int kind;
  int key;
  int mods;
  uint32_t ms;
  char file[64];
  float x, y;  // where a goto steers to
};
static Command commands[MAX_COMMANDS];
static int command_count = 0;
static int next_command = 0;
static uint32_t command_until = 0;  // a wait or seek runs until then
static int command_running = 0;
static int screen_waited = 0;  // a pass of a waiting screen came since the seek began
// In the order left, right, up, down, matching the arrows in SteerTo; 1 means a press was sent and
// its release is still owed.
static int seek_keys[4] = {0, 0, 0, 0};
static uint32_t clock_start = 0;

// Passes the string first and the number second, so a format must use %s before %d.
[[noreturn]] static void Fail(const char *format, const char *what, int line) {
  fprintf(stderr, "corvane-demo: ");
  fprintf(stderr, format, what, line);
  fputc('\n', stderr);
  exit(2);
}

// Letters and digits need no table entry because their SDL key codes equal their ASCII codes.
// Capitals are not accepted and give -1.
static int KeyNamed(const char *name) {
  static const struct {
    const char *name;
    int key;
  } names[] = {{"space", SDLK_SPACE}, {"return", SDLK_RETURN}, {"escape", SDLK_ESCAPE},
               {"up", SDLK_UP},       {"down", SDLK_DOWN},     {"left", SDLK_LEFT},
               {"right", SDLK_RIGHT}, {"rshift", SDLK_RSHIFT}, {"f12", SDLK_F12}};
  for (const auto &n : names)
    if (strcmp(n.name, name) == 0) return n.key;
  if (strlen(name) == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
  return -1;
}

// The line number serves only the error message. File name and position start out empty;
// ReadScript fills them in afterwards in the entry just added.
static void Add(int kind, int key, int mods, uint32_t ms, int line) {
  if (command_count >= MAX_COMMANDS) Fail("%s at line %d: too many commands", "script", line);
  commands[command_count++] = Command{kind, key, mods, ms, "", 0, 0};
}

// Press and release are separate entries with waits between them, so the game gets time to see
// each. At the default 100 ms a tap takes at least 200 ms, about ten frames in play.
static void Tap(int key, int mods, uint32_t ms, int line) {
  Add(CMD_DOWN, key, mods, 0, line);
  Add(CMD_WAIT, 0, 0, ms, line);
  Add(CMD_UP, key, mods, 0, line);
  Add(CMD_WAIT, 0, 0, 100, line);
}

static uint32_t ReadScript(const char *path) {
  FILE *file = fopen(path, "r");
  if (file == nullptr) Fail("cannot read %s (line %d)", path, 0);
  uint32_t seed = 1000;
  char text[256];
  for (int line = 1; fgets(text, sizeof text, file) != nullptr; line++) {
    char *words[8];
    int count = 0;
    // strtok cuts the line in place and the words point into text, which the next line overwrites;
    // whatever a command keeps must be copied, as the file name of a shot is.
    for (char *w = strtok(text, " \t\r\n"); w != nullptr && count < 8; w = strtok(nullptr, " \t\r\n"))
      words[count++] = w;
    if (count == 0 || words[0][0] == '#') continue;
    const char *verb = words[0];
    if (strcmp(verb, "seed") == 0 && count == 2) {
      seed = (uint32_t)strtoul(words[1], nullptr, 10);
    } else if (strcmp(verb, "wait") == 0 && count == 2) {
      Add(CMD_WAIT, 0, 0, (uint32_t)strtoul(words[1], nullptr, 10), line);
    } else if ((strcmp(verb, "tap") == 0 || strcmp(verb, "down") == 0 || strcmp(verb, "up") == 0) && count >= 2) {
      int key = KeyNamed(words[1]);
      if (key < 0) Fail("unknown key %s at line %d", words[1], line);
      uint32_t ms = 100;
      int mods = 0;
      // Modifiers and duration may come in either order: "tap a ctrl 300" and "tap a 300 ctrl"
      // give the same entries.
      for (int i = 2; i < count; i++) {
        if (strcmp(words[i], "alt") == 0)
          mods |= KMOD_LALT;
        else if (strcmp(words[i], "ctrl") == 0)
          mods |= KMOD_LCTRL;
        else if (strcmp(words[i], "shift") == 0)
          mods |= KMOD_LSHIFT;
        else
          ms = (uint32_t)strtoul(words[i], nullptr, 10);
      }
      if (verb[0] == 't')
        Tap(key, mods, ms, line);
      else
        Add(verb[0] == 'd' ? CMD_DOWN : CMD_UP, key, mods, 0, line);
    } else if (strcmp(verb, "type") == 0 && count == 2) {
      for (const char *c = words[1]; *c != '\0'; c++) {
        char name[2] = {*c, '\0'};
        int key = KeyNamed(name);
        if (key < 0) Fail("no key for %s at line %d", name, line);
        Tap(key, 0, 100, line);
      }
    } else if (strcmp(verb, "seek") == 0 && (count == 2 || (count == 3 && strcmp(words[2], "firing") == 0))) {
      Add(CMD_SEEK, count == 3 ? SDLK_SPACE : 0, 0, (uint32_t)strtoul(words[1], nullptr, 10), line);
    } else if (strcmp(verb, "goto") == 0 && count == 4) {
      Add(CMD_GOTO, 0, 0, (uint32_t)strtoul(words[3], nullptr, 10), line);
      commands[command_count - 1].x = strtof(words[1], nullptr);
      commands[command_count - 1].y = strtof(words[2], nullptr);
    } else if (strcmp(verb, "shot") == 0 && count == 2) {
      Add(CMD_SHOT, 0, 0, 0, line);
      snprintf(commands[command_count - 1].file, sizeof commands[0].file, "%s", words[1]);
    } else if (strcmp(verb, "quit") == 0 && count == 1) {
      Add(CMD_QUIT, 0, 0, 0, line);
    } else {
      Fail("cannot read the command %s at line %d", verb, line);
    }
  }
  fclose(file);
  // Ends the run even when the script has no quit of its own.
  Add(CMD_QUIT, 0, 0, 0, 0);
  return seed;
}

static void PushKey(int key, int down, int mods) {
  SDL_Event e = {};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = (SDLKey)key;
  e.key.keysym.mod = (SDLMod)(down ? mods : 0);
  SDL_PushEvent(&e);
}

// The arrows towards the spot, pressed and released as they change; none
// once the Influencer is there.
static void SteerTo(float dx, float dy, float near) {
  static const int arrows[4] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
  // Each axis is judged alone: dx 0.5 and dy -0.1 with near 0.2 hold only the right arrow.
  int want[4] = {dx<-near, dx> near, dy<-near, dy> near};
  for (int k = 0; k < 4; k++)
    if (want[k] != seek_keys[k]) {
      PushKey(arrows[k], want[k], 0);
      seek_keys[k] = want[k];
    }
}

// Compares squares, 0.0225 being the limit. FrameStep lets go of the arrows within 0.1 on both
// axes, at most 0.01 + 0.01 = 0.02, so a released goto has also arrived; a wider release margin
// there could leave it standing short until its time runs out.
static int Arrived(const Command &c) {
  float dx = c.x - Me.pos.x, dy = c.y - Me.pos.y;
  return dx * dx + dy * dy < 0.15f * 0.15f;
}

// The arrows towards the nearest live droid of the deck (none when release).
static void Steer(int release) {
  if (!release && CurLevel != nullptr) {
    // 1e9 stands for no droid found. The distance is a straight line, walls not considered.
    float best = 1e9f, dx = 0, dy = 0;
    for (int i = 0; i < EnemySlotsInUse(); i++) {
      const Enemy &e = AllEnemys[i];
      if (!IsLiveStatus(e.status) || e.deck != CurLevel->number) continue;
      float x = e.pos.x - Me.pos.x, y = e.pos.y - Me.pos.y;
      if (x * x + y * y < best) {
        best = x * x + y * y;
        dx = x;
        dy = y;
      }
    }
    if (best < 1e9f) {
      SteerTo(dx, dy, 0.2f);
      return;
    }
  }
  // A zero offset wants no arrow, so this releases those still held.
  SteerTo(0, 0, 1);
}

// Runs the commands whose time has come.
static void Drive(void) {
  uint32_t now = VirtualClockNow();
  if (now - clock_start > (uint32_t)MAX_RUN_MS) Fail("%s: the run went on past %d ms", "the script", MAX_RUN_MS);
  // Commands without a duration all run in the same pass; the loop leaves early only at a timed
  // command that is not yet due.
  while (next_command < command_count) {
    const Command &c = commands[next_command];
    if (command_running) {
      if (c.kind == CMD_SEEK && !screen_waited && now < command_until) return;
      // Unlike a seek or goto, a wait is not cut short by a waiting screen.
      if (c.kind == CMD_WAIT && now < command_until) return;
      if (c.kind == CMD_GOTO && !Arrived(c) && !screen_waited && now < command_until) return;
      // Held keys are released before the next command starts, or they would stay down into it.
      if (c.kind == CMD_SEEK || c.kind == CMD_GOTO) Steer(1);
      if (c.kind == CMD_SEEK && c.key != 0) PushKey(c.key, 0, 0);
      command_running = 0;
      next_command++;
      continue;
    }
    switch (c.kind) {
      case CMD_WAIT:
      case CMD_GOTO:
      case CMD_SEEK:
        if (c.kind == CMD_SEEK && c.key != 0) PushKey(c.key, 1, 0);
        command_running = 1;
        command_until = now + c.ms;
        // Forgets screens that waited before this command, which would otherwise end it at once.
        screen_waited = 0;
        // Back to the loop's top without moving to the next command: the checks there return, or
        // finish it at once if its time is 0 or the spot is already reached.
        continue;
      case CMD_DOWN:
      case CMD_UP:
        PushKey(c.key, c.kind == CMD_DOWN, c.mods);
        break;
      case CMD_SHOT:
        if (Screen != nullptr) SDL_SaveBMP(Screen, c.file);
        break;
      case CMD_QUIT: {
        SDL_Event e = {};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        break;
      }
    }
    next_command++;
  }
}

static void FrameStep(const char *step) {
  // The hook is called with a step's name; reacting to one name alone keeps the clock from
  // advancing for the others.
  if (strcmp(step, "AdvanceFrameCounters") != 0) return;
  AdvanceVirtualClock(FRAME_MS);
  if (!command_running || next_command >= command_count || screen_waited) return;
  const Command &c = commands[next_command];
  if (c.kind == CMD_SEEK) Steer(0);
  if (c.kind == CMD_GOTO) SteerTo(c.x - Me.pos.x, c.y - Me.pos.y, 0.1f);
}

// Every poll: the commands due; a screen that polls without sleeping still
// lets time pass, a millisecond every thousand polls.
static void Poll(void) {
  static uint32_t last = 0;
  static int polls = 0;
  if (VirtualClockNow() != last) {
    last = VirtualClockNow();
    polls = 0;
  } else if (++polls >= 1000) {
    // Without this a screen that only polls would hold the clock still, and the command that
    // should end it would never come due.
    AdvanceVirtualClock(1);
    polls = 0;
  }
  Drive();
}

// A pass of a screen that waits: time passes at least 5 ms a pass, about
// what a pass that draws a board takes on the handheld.
enum { PASS_MS = 5 };
static void WaitingPass(void) {
  static uint32_t last = 0;
  // Adds time only if the clock stood still since the previous pass; last is read again afterwards
  // so that these 5 ms are not taken for a sleep.
  if (VirtualClockNow() == last) AdvanceVirtualClock(PASS_MS);
  last = VirtualClockNow();
  screen_waited = 1;
}

// What the run came to, for the one who writes the script.
static int PrintOutcome(void) {
  int live = 0;
  for (int i = 0; i < EnemySlotsInUse(); i++)
    if (IsLiveStatus(AllEnemys[i].status) && CurLevel != nullptr && AllEnemys[i].deck == CurLevel->number) live++;
  fprintf(stderr,
          "\ncorvane-demo: deck %d at %.1f, %.1f, body %d, energy %.0f, score %.0f, %d droids left on the deck\n",
          CurLevel != nullptr ? CurLevel->number : -1, Me.pos.x, Me.pos.y, Me.type, Me.energy, Score, live);
  return 0;
}

int main(int argc, char **argv) {
  if (argc != 3 || argv[1][0] == '-') {
    fputs(USAGE, argc == 2 && strcmp(argv[1], "--help") == 0 ? stdout : stderr);
    return argc == 2 && strcmp(argv[1], "--help") == 0 ? 0 : 2;
  }
  // Read first, because the clock's start comes from the script and a bad script should end with
  // status 2 before the game is set up.
  uint32_t seed = ReadScript(argv[1]);
  clock_start = seed;
  sound_on = 1;
  debug_level = 0;
  joy_sensitivity = 1;
  GameOver = 0;
  UseVirtualClock(1, seed, 0);
  UseFixedCalendar(1, 1767225600);  // 1 January 2026
  // An array, since argv entries are writable char pointers and a string literal is not.
  char record[] = "--record";
  char *game_argv[] = {argv[0], record, argv[2], nullptr};
  InitProgram(3, game_argv);
  RegisterShutdownSave(PrintOutcome);
  // Hooked in only after InitProgram, so no command is used up during startup.
  SetFrameStepHook(FrameStep);
  SetTextPassHook(WaitingPass);
  SetPollHook(Poll);
  HidePointer();
  RunMissionLoop();
}
