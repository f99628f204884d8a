// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up in its fixed order, from the built-in settings to the loaded pictures, and the command line.
#include "app/startup.h"

#include <getopt.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>

#include "app/recorded_run.h"
#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "core/random.h"
#include "core/screen_hooks.h"
#include "core/settings.h"
#include "core/shutdown.h"
#include "data/marked_text.h"
#include "data/ruleset.h"
#include "devtools/cheat_menu.h"
#include "world/influencer.h"
#include "core/layout.h"
#include "render/pictures.h"
#include "render/themes.h"
#include "render/video.h"
#include "shipsystems/console.h"
#include "shipsystems/lift_ride.h"
#include "sound/sound.h"
#include "takeover/takeover.h"
#include "play/bullets_blasts.h"
#include "world/ship.h"
#include "data/highscores.h"
#include "ui/mission_screens.h"

const char *const VersionText = "Corvane " CORVANE_VERSION;

const char *const UsageText =
    "Usage: corvane [-v|--version] \n"
    "                    [-q|--nosound] \n"
    "                    [-s|--sound] \n"
    "                    [-f|--fullscreen] [-w|--window]\n"
    "                    [-j|--sensitivity]\n"
    "                    [-d|--debug=LEVEL]\n"
    "                    [-r|--scale=RESOLUTION_SCALE]\n"
    "                    [--record=FILE] [--replay=FILE]\n"
    "\n";

// A command line the game cannot follow is a failure: the usage on standard
// error and the status of a usage error.
[[noreturn]] static void BadCommandLine(void) {
  fputs(UsageText, stderr);
  exit(EXIT_BAD_COMMAND_LINE);
}

// Long options without a letter.
enum { OPTION_RECORD = 1000, OPTION_REPLAY = 1001 };

void ReadCommandLine(int argc, char **argv) {
  static const struct option long_options[] = {{"version", no_argument, nullptr, 'v'},
                                               {"help", no_argument, nullptr, 'h'},
                                               {"nosound", no_argument, nullptr, 'q'},
                                               {"sound", no_argument, nullptr, 's'},
                                               {"debug", optional_argument, nullptr, 'd'},
                                               {"window", no_argument, nullptr, 'w'},
                                               {"fullscreen", no_argument, nullptr, 'f'},
                                               {"sensitivity", required_argument, nullptr, 'j'},
                                               {"scale", required_argument, nullptr, 'r'},
                                               {"record", required_argument, nullptr, OPTION_RECORD},
                                               {"replay", required_argument, nullptr, OPTION_REPLAY},
                                               {nullptr, 0, nullptr, 0}};

  optind = 0;  // start afresh, so the parser may run more than once
  opterr = 0;  // the messages below name the fault, then the usage follows
  // The leading ':' tells a missing argument (':') from an unknown option ('?');
  // "-?" is not in the string, so it arrives as an unknown option named '?'.
  for (;;) {
    int c = getopt_long(argc, argv, ":vqst:hd::wfj:r:", long_options, nullptr);
    if (c == -1) break;
    switch (c) {
      case 'v':
        printf("%s\n", VersionText);
        printf("A top-down droid action game for the GP2X handheld and Linux desktops.\n");
        exit(0);
      case 'h':
        fputs(UsageText, stdout);
        exit(0);
      case '?':
        if (optopt == '?') {
          fputs(UsageText, stdout);
          exit(0);
        }
        if (optopt != 0)
          fprintf(stderr, "corvane: invalid option -- '%c'\n", optopt);
        else
          fprintf(stderr, "corvane: unrecognized option '%s'\n", argv[optind - 1]);
        BadCommandLine();
      case ':':
        if (argv[optind - 1][1] == '-')
          fprintf(stderr, "corvane: option '%s' requires an argument\n", argv[optind - 1]);
        else
          fprintf(stderr, "corvane: option requires an argument -- '%c'\n", optopt);
        BadCommandLine();
      case 'q':
        sound_on = 0;
        break;
      case 's':
        sound_on = 1;
        break;
      case 'd':
        debug_level = optarg != nullptr ? (int)strtol(optarg, nullptr, 10) : 1;
        break;
      case 'w':
        OverrideForRun(&GameConfig.UseFullscreen, 0);
        break;
      case 'f':
        OverrideForRun(&GameConfig.UseFullscreen, 1);
        break;
      case 'j': {
        long value = strtol(optarg, nullptr, 10);
        if (value < 0 || value > 32) {
          printf("\nJoystick sensitivity must lie in the range [0;32]\n");
          ShutdownProgram(-1);
        }
        joy_sensitivity = (int)value;
        break;
      }
      case 'r': {
        float scale = (float)atof(optarg);
        if (!ScaleFactorAcceptable(scale)) {
          DebugLog(0, "ERROR: illegal scale entered: %s\n", optarg);
          ShutdownProgram(-1);
        }
        OverrideForRun(&GameConfig.Vid_ScaleFactor, scale);
        DebugLog(1, "Graphics scale set to %f\n", GameConfig.Vid_ScaleFactor);
        break;
      }
      case OPTION_RECORD:
        WantRecording(optarg);
        break;
      case OPTION_REPLAY:
        WantReplay(optarg);
        break;
      default:
        printf("\nOption %c not implemented yet! Ignored.", c);
        break;
    }
  }
}

// The game reads keys, never composed text (the name of a high score is
// spelt on a wheel of characters), so the input method that libX11 opens
// with the video needs no table of compose sequences: parsing the locale's
// whole table cost some 50 million instructions. The player's setting is
// put back once the video is open, for whatever the program starts later.
static void OpenVideoWithoutComposeTable(void) {
  const char *players = getenv("XCOMPOSEFILE");
  char kept[FIND_FILE_PATH_SIZE];
  snprintf(kept, sizeof kept, "%s", players != nullptr ? players : "");
  setenv("XCOMPOSEFILE", "/dev/null", 1);
  OpenVideo();
  if (players != nullptr)
    setenv("XCOMPOSEFILE", kept, 1);
  else
    unsetenv("XCOMPOSEFILE");
}

void ReturnFreedMemory(void) {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void InitProgram(int argc, char **argv) {
  // The first ruleset read allocates the bullet table; no bullet has pictures yet.
  Bulletmap = nullptr;
  for (Bullet &bullet : AllBullets) bullet.pictures_made = 0;
  FrameHoldFlag = 0;

  // Closing the terminal or a kill ends the game as quitting does.
  CatchEndSignals();
  SetDefaultSettings();
  Me.text = nullptr;
  Me.text_time = 0;
  LoadSettings();
  RegisterShutdownSave(SavePlayerSettings);  // a normal end keeps them, not this run's options
  ReadCommandLine(argc, argv);
  // A replay takes its settings from the recording and keeps nothing at its end.
  BeginRecordedRun();

  UserRect = GameConfig.FullUserRect ? UserRectFull : UserRectClassic;

  ScanThemes();

  ScaleRect(&ScreenRect, GameConfig.Vid_ScaleFactor);

  OpenVideoWithoutComposeTable();
  ShowPicture(find_file("title.jpg", "graphics/", PLAIN_DIR, CRITICAL));
  FlipDisplay();

  InitSound();
  SetVolumeHook(ApplyVolumeSettings);
  InitJoystick();
  NoteJoystick();
  Init_Game_Data("corvane.ruleset");

  SeedRandom(RunSeed(ClockTicks()));

  LoadHighscoreTable();
  NoteHighscores();
  if (PlayerFilesInUse()) RegisterShutdownSave(SaveHighscoreTable);
  CurLevel = nullptr;
  HideInvisibleMap = 0;

  if (InitPictures() == 0) {
    DebugLog(1, "\n Error in InitPictures reported back...\n");
    ShutdownProgram(-1);
  }
  InstallMissionScreens();
  InstallTakeoverScreen();

  // The rules reach the ship's screens through their hooks.
  SetLiftScreenHook(EnterLift);
  SetKonsoleScreenHook(EnterKonsole);
}
