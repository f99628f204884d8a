// SPDX-License-Identifier: GPL-2.0-or-later
// Every screen of the game as the player's display shows it, at scale 1.0
// and at the handheld's 0.5, compared with its committed reference picture:
// exactly at 32 bits (within the rounding of its blends under the
// compatibility layer over SDL2), and within a small tolerance at 16 bits,
// region by region. The screens run as in the game, with the game's own pictures,
// fonts, ship and mission, on the virtual clock with pushed input, and the
// picture is taken from what they pushed to the display while they wait for
// the player. scripts/update_reference_pictures.sh draws them all anew; run it
// only when a change of a picture is meant, and look at the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/layout.h"
#include "core/random.h"
#include "core/settings.h"
#include "data/highscores.h"
#include "data/marked_text.h"
#include "devtools/cheat_menu.h"
#include "play/mission.h"
#include "render/combat_view.h"
#include "render/picture_set.h"
#include "render/pictures.h"
#include "render/video.h"
#include "shipsystems/console.h"
#include "shipsystems/droid_pages.h"
#include "shipsystems/lift_ride.h"
#include "sound/sound.h"
#include "support/fixed_scene.h"
#include "support/loaded_mission.h"
#include "support/pushed_input.h"
#include "support/render_support.h"
#include "support/scripted_player.h"
#include "support/scripted_screen.h"
#include "support/temp_tree.h"
#include "takeover/board.h"
#include "takeover/takeover.h"
#include "ui/highscore_screens.h"
#include "ui/menus.h"
#include "ui/mission_screens.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "world/ship.h"

using namespace ui_test;

namespace {

// What the screens are shown with: the mission's text, and its start deck
// and point, for the screens of the ship.
char *mission_text = nullptr;
Level *start_deck = nullptr;
Finepoint start_point = {0, 0};

// A step that takes the picture on the display, then presses the keys.
Step TakeThen(ShownDisplay &display, std::initializer_list<int> keys) {
  Step step = Keys(keys);
  step.pushes.insert(step.pushes.begin(), [&display] { display.Take(); });
  return step;
}

// The ship's screens stand on the mission's start deck, with the Influencer
// in a body of the middle of the table, so that the droid pages have arrows.
void OnTheShip(void) {
  CurLevel = start_deck;
  Me.pos = start_point;
  Me.type = 12;
}

// The title on the display start-up has just opened, black.
void ShowTitle(ShownDisplay &display) {
  ClearScreen();
  ShowPicture(find_file("title.jpg", "graphics/", PLAIN_DIR, CRITICAL));
  FlipDisplay();
  display.Take();
}

// The first page of the briefing, as it starts to scroll: the first pass
// comes before the page is drawn, the second while it waits.
void ShowBriefing(ShownDisplay &display) {
  Script({Step{}, TakeThen(display, {SDLK_SPACE})});
  ShowMissionBriefing(mission_text);
}

// The page of the Influencer's unit with the first picture of its portrait.
void ShowIntro(ShownDisplay &display) {
  SDL_Rect portrait = ConsoleDroidRect;
  display.take_when = [portrait](const DisplayPush &push) {
    return push.kind == DISPLAY_AREA && push.area.x == portrait.x && push.area.y == portrait.y;
  };
  RunMissionIntro();
}

// The deck as a frame of play shows it: the banner, the combat window and the status strip.
void ShowDeck(ShownDisplay &display) {
  ShowBanner(nullptr, nullptr, BANNER_FORCE);
  Assemble_Combat_Picture(COMBAT_FLUSH);
  display.Take();
}

// The console from its first pass; each screen under it is chosen with keys
// and taken in its first pass, and Escape leaves it and then the console.
void ShowConsole(ShownDisplay &display, std::vector<Step> steps) {
  OnTheShip();
  steps.push_back(TakeThen(display, {SDLK_ESCAPE}));
  steps.push_back(Keys({SDLK_ESCAPE}));
  Script(steps);
  EnterKonsole();
}

// The menu after one step down: the second entry lit.
void ShowConsoleMenu(ShownDisplay &display) { ShowConsole(display, {Keys({'s'})}); }
void ShowDroidPageData(ShownDisplay &display) { ShowConsole(display, {Keys({'s'}), Keys({SDLK_SPACE})}); }
// "d" turns the page; the page is drawn in the pass after.
void ShowDroidPageArmament(ShownDisplay &display) {
  ShowConsole(display, {Keys({'s'}), Keys({SDLK_SPACE}), Keys({'d'}), Step{}});
}
void ShowDroidPageNotes(ShownDisplay &display) {
  ShowConsole(display, {Keys({'s'}), Keys({SDLK_SPACE}), Keys({'d'}), Step{}, Keys({'d'}), Step{}});
}
void ShowDeckMap(ShownDisplay &display) { ShowConsole(display, {Keys({'s'}), Keys({'s'}), Keys({SDLK_SPACE})}); }
void ShowShipMap(ShownDisplay &display) { ShowConsole(display, {Keys({'w'}), Keys({SDLK_SPACE})}); }

// The ride from the first stop of the lift file that has another above or below it.
void ShowLift(ShownDisplay &display) {
  OnTheShip();
  for (int k = 0; k <= curShip.lift_count && k < SHIP_MAX_LIFTS; k++) {
    const Lift &lift = curShip.lifts[k];
    if (lift.up < 0 && lift.down < 0) continue;
    for (int i = 0; i < curShip.level_count; i++)
      if (curShip.levels[i]->number == lift.deck) CurLevel = curShip.levels[i];
    Me.pos = {(float)lift.x, (float)lift.y};
    break;
  }
  Script({TakeThen(display, {SDLK_SPACE})});
  EnterLift();
}

// A bout some seconds in: an invented circuit for each side, capsules set on
// both, one spent, current spread and cycled, the Influencer on the left with
// 2 capsules to go, the opponent (the scene's second droid) on the right with 6.
void ShowTakeoverBoard(ShownDisplay &display) {
  TakeoverTarget = 1;
  SetTakeoverHelp(TAKEOVER_HELP_BOUT);
  SeedRandom(5);
  RowFlicker = 0;  // as at program start: both carry over between bouts
  RivalDirection = 1;
  InventCircuit();
  for (auto &color : CapsuleTimer)
    for (int &t : color) t = -1;
  OwnColor = 0;
  RivalColor = 1;
  CapsulesLeft[0] = CapsulesLeft[1] = 20;
  for (int row : {2, 6, 11}) {
    CapsuleRow[0] = row;
    SetCapsule(0, 0, OWN_CAPSULE_LIFE);
  }
  for (int row : {1, 4, 6, 9}) {
    CapsuleRow[1] = row;
    SetCapsule(1, 1, RIVAL_CAPSULE_LIFE);
  }
  CapsuleTimer[1][0] = 1;  // spent in the first step
  for (int step = 0; step < 7; step++) {
    ExpireCapsules();
    SpreadCurrent();
    if (step % 2 == 0) CycleCurrentPhases();
  }
  CapsulesLeft[0] = 3;
  CapsulesLeft[1] = 7;
  CapsuleRow[0] = 4;
  CapsuleRow[1] = 10;
  // As the takeover shows the board: its background, the banner with the bout's countdown.
  UserRect = UserRectClassic;
  LoadLatePicture(LATE_TAKEOVER_BG);
  SDL_BlitSurface(TakeoverBgPicture, nullptr, Screen, nullptr);
  ShowBanner("Finish-42", nullptr, BANNER_FORCE);
  DrawTakeoverBoard();
  display.Take();
  SetTakeoverHelp(TAKEOVER_HELP_NONE);
}

// A menu of the main menu, chosen with the keys, taken in its first pass, left with Escape.
void ShowMenu(ShownDisplay &display, std::vector<Step> steps, int nested) {
  steps.push_back(TakeThen(display, {SDLK_ESCAPE}));
  if (nested) steps.push_back(Keys({SDLK_ESCAPE}));
  Script(steps);
  RunMainMenu();
}

void ShowMainMenu(ShownDisplay &display) { ShowMenu(display, {}, 0); }
void ShowSoundMenu(ShownDisplay &display) { ShowMenu(display, {Keys({'s'}), Keys({SDLK_SPACE})}, 1); }
void ShowDisplayMenu(ShownDisplay &display) { ShowMenu(display, {Keys({'s'}), Keys({'s'}), Keys({SDLK_SPACE})}, 1); }
void ShowLegacyMenu(ShownDisplay &display) {
  ShowMenu(display, {Keys({'s'}), Keys({'s'}), Keys({'s'}), Keys({SDLK_SPACE})}, 1);
}
void ShowCreditsScreen(ShownDisplay &display) { ShowMenu(display, {Keys({'w'}), Keys({'w'}), Keys({SDLK_SPACE})}, 1); }

void ShowQuitQuestion(ShownDisplay &display) {
  Script({TakeThen(display, {'n'})});
  AskQuit();
}

// The switches as start-up leaves them.
void ShowCheatMenu(ShownDisplay &display) {
  InvincibleMode = HideInvisibleMap = NoHiddenDroids = FreezeOnPosition = 0;
  Script({TakeThen(display, {'q'})});
  RunCheatMenu();
}

// The banner as the defeat's slow motion leaves it.
void Defeated(void) {
  Me.status = STATUS_TERMINATED;
  ShowBanner(nullptr, nullptr, BANNER_FORCE);
}

// The entry after a defeat with the best score, "Kit" entered so far.
void ShowNameEntry(ShownDisplay &display) {
  Defeated();
  ConfigDir[0] = '\0';  // nothing is saved
  LoadHighscoreTable();
  Score = 5120;
  int place = InsertHighscore(Score, (time_t)1772755200);
  std::vector<Step> steps = TypeOnWheel("Kit");
  steps.back() = TakeThen(display, {'n'});
  Script(steps);
  EnterHighscore(place);
}

// Two entries, the rest empty; the list waits for Escape, pressed before.
void ShowHighscores(ShownDisplay &display) {
  ConfigDir[0] = '\0';
  LoadHighscoreTable();
  SetHighscoreName(InsertHighscore(5120.5f, (time_t)1772755200), "Quillan");
  SetHighscoreName(InsertHighscore(64.0f, (time_t)1772755200), "B");
  Me.status = STATUS_MENU;  // the banner as the menu leaves it
  ShownScore = 0;
  PushKey(SDLK_ESCAPE, 1);
  ShowHighscoreTable();
  display.Take();
}

// The defeat's last picture, as the defeat shows it.
void ShowDefeat(ShownDisplay &display) {
  Defeated();
  DrawTerminatedScreen();
  FlipDisplay();
  display.Take();
}

// The end title as it starts to scroll over the deck; it then scrolls away.
void ShowVictory(ShownDisplay &display) {
  Script({Step{}, TakeThen(display, {})});
  PlayVictorySequence();
}

struct ScreenShot {
  const char *name;
  void (*show)(ShownDisplay &display);
};

const ScreenShot Screens[] = {
    {"title", ShowTitle},
    {"briefing", ShowBriefing},
    {"intro", ShowIntro},
    {"deck", ShowDeck},
    {"console_menu", ShowConsoleMenu},
    {"droid_page_data", ShowDroidPageData},
    {"droid_page_armament", ShowDroidPageArmament},
    {"droid_page_notes", ShowDroidPageNotes},
    {"deck_map", ShowDeckMap},
    {"ship_map", ShowShipMap},
    {"lift", ShowLift},
    {"takeover_board", ShowTakeoverBoard},
    {"main_menu", ShowMainMenu},
    {"sound_menu", ShowSoundMenu},
    {"display_menu", ShowDisplayMenu},
    {"legacy_menu", ShowLegacyMenu},
    {"credits", ShowCreditsScreen},
    {"quit_question", ShowQuitQuestion},
    {"cheat_menu", ShowCheatMenu},
    {"name_entry", ShowNameEntry},
    {"highscores", ShowHighscores},
    {"defeat", ShowDefeat},
    {"victory", ShowVictory},
};

// Screens drawn at 16 bits too: the deck with its translucent talk and blasts,
// and a menu over the darkened deck.
const char *const SixteenBitScreens[] = {"deck", "main_menu"};

struct PictureCase {
  const ScreenShot *screen;
  float scale;
  int depth;
};

std::string CaseName(const PictureCase &c) {
  return std::string(c.screen->name) + (c.depth == 16 ? "_16bit" : "") + (c.scale == 1.0f ? "_full" : "_half");
}

std::vector<PictureCase> AllCases(void) {
  std::vector<PictureCase> cases;
  for (const ScreenShot &screen : Screens) {
    for (float scale : {1.0f, 0.5f}) cases.push_back({&screen, scale, 32});
    for (const char *name : SixteenBitScreens)
      if (strcmp(name, screen.name) == 0)
        for (float scale : {1.0f, 0.5f}) cases.push_back({&screen, scale, 16});
  }
  return cases;
}

struct ReferencePictures : ::testing::TestWithParam<PictureCase> {
  TempTree tree;
  void SetUp() override {
    const PictureCase &c = GetParam();
    ASSERT_TRUE(LoadGamePictures(tree, c.scale, c.depth, "classic"));
    UseThemes({"classic", "ember"}, 0);
    sound_on = 0;
    ConfigDir[0] = '\0';
    SeedRandom(1);
    mission_text = LoadMission("Velmora.mission");
    ScaleShipRects(c.scale);  // as the mission loop does after each mission start
    start_deck = CurLevel;
    start_point = Me.pos;
    SetUpFixedScene();
    AlertLevel = 1;
    Score = (float)ShownScore;
    ResetInputState();
    // Each read of the clock takes 5 ms: loops that only watch the clock end too.
    UseVirtualClock(1, 100000, 5);
    // The display shows the deck as the last frame of play left it.
    DrawFixedScene();
  }
  void TearDown() override {
    scripted::Stop();
    UseVirtualClock(0, 0, 0);
    ResetFrameClock();
    TearDownFixedScene();
    CloseTestScreen();  // the bullets' pictures before their table
    ReleaseLoadedMission();
    free(mission_text);
    mission_text = nullptr;
    AlertLevel = 0;
    Score = 0;
    TakeoverTarget = -1;
  }
};

TEST_P(ReferencePictures, ScreenMatchesItsReference) {
  const PictureCase &c = GetParam();
  ShownDisplay display;
  c.screen->show(display);
  ASSERT_NE(display.taken, nullptr) << "the screen ended before its picture was taken";
  // Banner, status strip and combat window are held to the tolerance each.
  std::vector<PictureRegion> regions = {{"banner", {0, 0, BannerRect.w, BannerRect.h}},
                                        {"status strip", StatusTextRect},
                                        {"combat window", UserRectFull}};
  PictureTolerance tolerance = c.depth == 16               ? SixteenBitPicture
                               : SdlIsCompatibilityLayer() ? CompatibilityLayerPicture
                                                           : ExactPicture;
  std::string reference = CORVANE_FIXTURES "/render/reference/" + CaseName(c) + ".png";
  std::string message;
  EXPECT_TRUE(MatchesReference(display.taken, reference, regions, tolerance, &message)) << message;
}

INSTANTIATE_TEST_SUITE_P(Screens, ReferencePictures, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<PictureCase> &info) { return CaseName(info.param); });

}  // namespace
