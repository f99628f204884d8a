// SPDX-License-Identifier: GPL-2.0-or-later
// The cheat menu driven by scripted keys: its lists, switches, teleport, new body and energy.
#include "devtools/cheat_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/types.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "core/layout.h"
#include "core/settings.h"
#include "render/fonts.h"
#include "render/video.h"
#include "sound/sound.h"
#include "support/action_fixture.h"
#include "support/display_recorder.h"
#include "support/pixel_surfaces.h"
#include "support/scripted_screen.h"
#include "support/temp_tree.h"
#include "play/bullets_blasts.h"
#include "play/influencer_movement.h"
#include "world/ship.h"

using namespace action_test;
using namespace ui_test;

namespace {

// The menu takes its keys from a script and writes what it shows into the text buffer, so a test
// lays down the whole session beforehand, runs it, and then reads the buffer and the game's
// globals.
struct CheatTest : ActionTest {
  // These are 65536 zero bytes, so Written() is an empty string before the menu has written. SetUp
  // hands out the address, so the vector must not be resized while a test runs.
  std::vector<char> text = std::vector<char>(1 << 16);

  void SetUp() override {
    ActionTest::SetUp();
    OpenScriptedScreen();
    SetCheatTranscript(text.data(), text.size());
    Deck({"..........", "..........", "..........", ".........."}, 0);
    PlaceInfluencer(2, 1);
  }
  // The transcript is detached first, since the buffer goes away with the fixture; the rest is
  // undone in the reverse order of SetUp.
  void TearDown() override {
    SetCheatTranscript(nullptr, 0);
    CloseScriptedScreen();
    ActionTest::TearDown();
  }
  std::string Written() const { return std::string(text.data()); }
  // The search resumes behind each match, so overlapping ones are not counted. The part must not
  // be empty: it would match at the same place without end.
  static int Count(const std::string &text, const std::string &part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) n++;
    return n;
  }
  // The number of lines containing part between each pair of page breaks.
  static std::vector<int> PageCounts(const std::string &text, const std::string &header, const std::string &part) {
    // Each header opens a page that runs up to the next header. The last page runs to the end of
    // the text, anything before the first header is left out, and a text without a header gives an
    // empty list.
    std::vector<int> pages;
    size_t at = text.find(header);
    while (at != std::string::npos) {
      size_t next = text.find(header, at + header.size());
      pages.push_back(Count(text.substr(at, next == std::string::npos ? std::string::npos : next - at), part));
      at = next;
    }
    return pages;
  }
};

TEST_F(CheatTest, UnknownKeyRedrawsAndChangesNothing) {
  int i = AddDroid(3, 4, 2);
  Script({Keys({'x'}), Keys({'q'})});
  RunCheatMenu();
  EXPECT_EQ(Count(Written(), "Current position: Level=0, X=2, Y=1\n"), 2);
  EXPECT_EQ(AllEnemys[i].status, STATUS_MOBILE);
  EXPECT_EQ(Me.pos.x, 2);
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(CheatTest, SwitchesToggleAndShowTheirState) {
  InvincibleMode = 0;
  sound_on = 0;
  HideInvisibleMap = 0;
  FreezeOnPosition = 0;
  NoHiddenDroids = 0;
  // 'i' comes twice and ends where it began, the other switches once each. The blank leaves the
  // menu just as 'q' does elsewhere.
  Script({Keys({'i'}), Keys({'i'}), Keys({'s'}), Keys({'h'}), Keys({'n'}), Keys({'f'}), Keys({' '})});
  RunCheatMenu();
  EXPECT_EQ(InvincibleMode, 0);  // twice is as before
  EXPECT_EQ(sound_on, 1);
  EXPECT_EQ(HideInvisibleMap, 1);
  EXPECT_EQ(FreezeOnPosition, 1);
  EXPECT_EQ(NoHiddenDroids, 1);
  NoHiddenDroids = 0;
  std::string w = Written();
  EXPECT_NE(w.find(" i. Invinciblemode: ON\n e. set energy\n"), std::string::npos);
  EXPECT_NE(w.find(" f. Freeze on this positon: ON\n q. RESUME game\n"), std::string::npos);
  sound_on = 0;
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(CheatTest, ArmageddonEmptiesTheShipAndReturnsToTheGame) {
  AddDroid(3, 4, 2);
  AddDroid(5, 6, 2, 7);
  // No 'q' follows, because this command ends the menu by itself. The second droid is on deck 7,
  // so a deck other than the current one is covered too, and the score gains nothing.
  Script({Keys({'a'})});
  RunCheatMenu();
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(AllEnemys[i].status, STATUS_OUT);
    EXPECT_EQ(AllEnemys[i].energy, 0);
  }
  EXPECT_EQ(Score, 0);
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(CheatTest, DestroyHitsOnlyTheCurrentDeck) {
  int here = AddDroid(3, 4, 2);
  int there = AddDroid(5, 6, 2, 7);
  Script({Keys({'d'}), Keys({'x'}), Keys({'q'})});
  RunCheatMenu();
  EXPECT_EQ(AllEnemys[here].energy, -100);
  EXPECT_EQ(AllEnemys[there].energy, TestDroidTypes[5].max_energy);
  EXPECT_NE(Written().find("All robots on this deck killed!\n"), std::string::npos);
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(CheatTest, DeckListOf45DroidsPagesBy20) {
  for (int i = 0; i < 45; i++) AddDroid(1, 1 + i % 8, 1 + i / 16);
  AddDroid(2, 3, 3, 7);  // another deck: not listed
  // 45 droids need three pages: two 'x' pass the MORE lines, the third passes the END line, and
  // 'q' leaves the menu.
  Script({Keys({'l'}), Keys({'x'}), Keys({'x'}), Keys({'x'}), Keys({'q'})});
  RunCheatMenu();
  std::string w = Written();
  std::vector<int> pages = PageCounts(w, " NR.   ID  X    Y   ENERGY   Status\n", "ACTIVE.\n");
  EXPECT_EQ(pages, (std::vector<int>{20, 20, 5}));
  EXPECT_EQ(Count(w, " --- MORE --- \n"), 2);
  EXPECT_EQ(Count(w, " --- END --- \n"), 1);
  EXPECT_NE(w.find("0.   101   1   1   30    ACTIVE.\n"), std::string::npos);
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(CheatTest, QAtTheFirstMoreLineEndsTheList) {
  for (int i = 0; i < 45; i++) AddDroid(1, 1 + i % 8, 1 + i / 16);
  Script({Keys({'l'}), Keys({'q'}), Keys({'q'})});
  RunCheatMenu();
  std::string w = Written();
  EXPECT_EQ(Count(w, "ACTIVE.\n"), 20);
  EXPECT_EQ(Count(w, " --- END --- \n"), 0);
  EXPECT_EQ(Count(w, "Current position:"), 2);  // back to the menu, then resumed
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(CheatTest, DeckListNamesDeadAndOutSlots) {
  AddDroid(1, 1, 1);
  // AddDroid returns the slot in AllEnemys. Only the status is changed, so the energies 40 and 50
  // of these two types are still listed.
  AllEnemys[AddDroid(2, 2, 1)].status = STATUS_TERMINATED;
  AllEnemys[AddDroid(3, 3, 1)].status = STATUS_OUT;
  Script({Keys({'l'}), Keys({'x'}), Keys({'q'})});
  RunCheatMenu();
  std::string w = Written();
  EXPECT_NE(w.find("0.   101   1   1   30    ACTIVE.\n"), std::string::npos);
  EXPECT_NE(w.find("1.   102   2   1   40    DEAD.\n"), std::string::npos);
  EXPECT_NE(w.find("2.   103   3   1   50    OUT.\n"), std::string::npos);
}

TEST_F(CheatTest, CompleteListPagesBySlotNumber) {
  for (int i = 0; i < 30; i++) AddDroid(i % 4, 1, 1, i % 3);
  AllEnemys[5].type = -1;  // a slot without a type is left out
  Script({Keys({'g'}), Keys({'x'}), Keys({'x'}), Keys({'x'}), Keys({'q'})});
  RunCheatMenu();
  std::string w = Written();
  std::vector<int> pages = PageCounts(w, "Nr.  Lev. ID  Energy  Status.\n", "  Mobile\n");
  // Pages break by slot number, 13 slots each, not by lines shown: slots 0 to 12 without slot 5
  // give 12, slots 13 to 25 give 13, and slots 26 to 29 give 4.
  EXPECT_EQ(pages, (std::vector<int>{12, 13, 4}));
  EXPECT_EQ(Count(w, " --- MORE --- ('q' to quit)\n"), 2);
  EXPECT_NE(w.find("\n13  1  101  30  Mobile\n"), std::string::npos);
  EXPECT_EQ(w.find("\n5  "), std::string::npos);
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(CheatTest, WaypointListShowsTheFirstFourConnectionSlots) {
  int a = AddWaypoint(1, 1, {1});
  AddWaypoint(5, 2, {0, 2});
  AddWaypoint(7, 3, {1});
  CurLevel->waypoints[a].connections[2] = 9;  // beyond the count, shown as it is
  Script({Keys({'w'}), Keys({'x'}), Keys({'q'})});
  RunCheatMenu();
  std::string w = Written();
  // The waypoint has one connection, yet four slots are printed: the target 1, an untouched 0, the
  // 9 put in above and another 0.
  EXPECT_NE(w.find(" 0    1   1       1   0   9   0\n"), std::string::npos) << w;
  EXPECT_NE(w.find(" 1    5   2       0   2   0   0\n"), std::string::npos);
  EXPECT_NE(w.find(" --- END ---\n"), std::string::npos);
}

TEST_F(CheatTest, MoveToDeckRefusesWhatNamesNoDeckOrTile) {
  Level *first = CurLevel;
  Level *second = Deck({".....", "....."}, 4);
  CurLevel = first;
  AddDroid(1, 1, 1, 4);
  // This blast serves as a telltale: it must outlast the refusals and a move within the deck, and
  // becomes STATUS_OUT once the deck changes.
  AllBlasts[0].type = 0;
  // Deck 4 has five columns and two rows, so x = 5 and y = 2 are the first values outside it. 9
  // and -1 name no deck, and a negative x is refused as well.
  struct Case {
    int deck, x, y, result;
  } refused[] = {{9, 1, 1, -1}, {-1, 1, 1, -1}, {4, 5, 1, -1}, {4, 1, 2, -1}, {4, -1, 0, -1}};
  for (const Case &c : refused) {
    EXPECT_EQ(MoveInfluencerToDeck(c.deck, c.x, c.y), c.result) << c.deck << " " << c.x << " " << c.y;
    EXPECT_EQ(CurLevel, first);
    EXPECT_EQ(Me.pos.x, 2);
    EXPECT_EQ(Me.pos.y, 1);
  }
  EXPECT_EQ(AllBlasts[0].type, 0);
  // The same deck: only the position changes.
  EXPECT_EQ(MoveInfluencerToDeck(0, 7, 3), 0);
  EXPECT_EQ(CurLevel, first);
  EXPECT_EQ(AllBlasts[0].type, 0);
  // Another deck: its droids are placed anew, the shots and blasts are gone.
  EXPECT_EQ(MoveInfluencerToDeck(4, 3, 1), 0);
  EXPECT_EQ(CurLevel, second);
  EXPECT_EQ(Me.pos.x, 3);
  EXPECT_EQ(Me.pos.y, 1);
  EXPECT_EQ(AllBlasts[0].type, STATUS_OUT);
  // It lands at rest, and the recent positions the wall check falls back on
  // are all where it landed, none from the deck it came from.
  Me.speed = {3.0f, 0};
  EXPECT_EQ(MoveInfluencerToDeck(0, 5, 2), 0);
  EXPECT_EQ(Me.speed.x, 0);
  for (int n = 0; n < 3; n++) {
    EXPECT_EQ(PositionHistoryPoint(n).x, 5) << n;
    EXPECT_EQ(PositionHistoryPoint(n).y, 2) << n;
  }
  // The last move made deck 0 current, so this walls up its tile x = 3, y = 1; the map is indexed
  // by row first. The answer is then -2, distinct from the -1 for a tile that does not exist.
  CurLevel->map[1][3] = TILE_WALL_H;
  // A wall tile has no room for the Influencer's body.
  EXPECT_EQ(MoveInfluencerToDeck(0, 3, 1), -2);
  EXPECT_EQ(CurLevel, first);
}

// A command letter, a text entered on the character wheel, then the given keys.
std::vector<Step> Command(int key, const std::string &entry, std::vector<Step> then) {
  std::vector<Step> steps = {Keys({key})};
  std::vector<Step> typed = TypeOnWheel(entry);
  steps.insert(steps.end(), typed.begin(), typed.end());
  steps.insert(steps.end(), then.begin(), then.end());
  return steps;
}

TEST_F(CheatTest, EnergyRaisesTheHealthOnlyWhenLarger) {
  // Energy starts at 30 and health at 40. An entry of 50 lifts both, 10 lowers the energy but
  // leaves the health, and "abc" is no number, so both stay.
  struct Case {
    const char *entry;
    float energy, health;
  } cases[] = {{"50", 50, 50}, {"10", 10, 40}, {"abc", 30, 40}};
  for (const Case &c : cases) {
    Me.energy = 30;
    Me.health = 40;
    Script(Command('e', c.entry, {Keys({'q'})}));
    RunCheatMenu();
    EXPECT_EQ(Me.energy, c.energy) << c.entry;
    EXPECT_EQ(Me.health, c.health) << c.entry;
    EXPECT_NE(Written().find("Current energy: 30.000000\nEnter your new energy: "), std::string::npos);
    EXPECT_FALSE(ScriptOverran()) << c.entry;
  }
}

TEST_F(CheatTest, NewRobotTypeByItsName) {
  Me.type = 0;
  Script(Command('r', "999", {Keys({'x'}), Keys({'q'})}));
  RunCheatMenu();
  EXPECT_EQ(Me.type, 0);
  EXPECT_NE(Written().find("Unrecognized robot-type: 999"), std::string::npos);
  // The name 103 belongs to entry 3 of the type table. The new body starts with that type's full
  // energy and health, whatever the old one had left.
  Script(Command('r', "103", {Keys({'x'}), Keys({'q'})}));
  RunCheatMenu();
  EXPECT_EQ(Me.type, 3);
  EXPECT_EQ(Me.energy, TestDroidTypes[3].max_energy);
  EXPECT_EQ(Me.health, TestDroidTypes[3].max_energy);
  EXPECT_NE(Written().find("You are now a 103. Have fun!\n"), std::string::npos);
  EXPECT_FALSE(ScriptOverran());
}

TEST_F(CheatTest, TeleportRefusesWhatNamesNoDeckAndMovesOtherwise) {
  Level *first = CurLevel;
  // The '#' puts a wall at x = 4, y = 0. That tile exists but has no room, which gets an answer of
  // its own.
  Level *second = Deck({"....#", "....."}, 4);
  CurLevel = first;
  struct Case {
    const char *entry;
    const char *answer;
  } refused[] = {{"9x1x1", "There is no tile 1, 1 on a deck 9: nothing changed.\n"},
                 {"7", "Give the deck, X and Y, as in 3x10x5: nothing changed.\n"},
                 {"4x9x1", "There is no tile 9, 1 on a deck 4: nothing changed.\n"},
                 {"4x4x0", "Tile 4, 0 of deck 4 has no room for the Influencer: nothing changed.\n"}};
  for (const Case &c : refused) {
    Script(Command('t', c.entry, {Keys({'x'}), Keys({'q'})}));
    RunCheatMenu();
    EXPECT_NE(Written().find(c.answer), std::string::npos) << c.entry;
    EXPECT_EQ(CurLevel, first) << c.entry;
    EXPECT_EQ(Me.pos.x, 2) << c.entry;
    EXPECT_FALSE(ScriptOverran()) << c.entry;
  }
  // A successful move shows no message to dismiss, so 'q' follows directly where the refusals need
  // an 'x' first.
  Script(Command('t', "4x3x1", {Keys({'q'})}));
  RunCheatMenu();
  EXPECT_EQ(CurLevel, second);
  EXPECT_EQ(Me.pos.x, 3);
  EXPECT_EQ(Me.pos.y, 1);
  EXPECT_FALSE(ScriptOverran());
}

// Entries that name no deck or no sensible zoom are refused and change nothing.
TEST_F(CheatTest, MapAndZoomRefuseWhatTheyCannotShow) {
  SDL_Rect block = BlockRect;
  struct Case {
    int key;
    const char *entry;
    std::vector<Step> then;
  } cases[] = {{'m', "1", {Keys({'x'}), Keys({'q'})}},  // the ship has one deck, at place 0
               {'m', "x", {Keys({'x'}), Keys({'q'})}},
               {'z', "0", {Keys({'q'})}},
               {'z', "9", {Keys({'q'})}}};
  for (Case &c : cases) {
    Script(Command(c.key, c.entry, c.then));
    RunCheatMenu();
    EXPECT_EQ(BlockRect.w, block.w) << c.entry;
    EXPECT_EQ(CurLevel, curShip.levels[0]) << c.entry;
    EXPECT_FALSE(ScriptOverran()) << c.entry;
  }
  // The transcript goes on across the four runs, so these totals are for the whole loop: two map
  // entries and two zoom entries.
  EXPECT_EQ(Count(Written(), "There is no deck at that place in the ship.\n"), 2);
  EXPECT_EQ(Count(Written(), "Current Zoom factor: 1.000000\nNew zoom factor: "), 2);
}

// The menu on the handheld's 320 x 240 with the game's fonts, drawn into a
// surface twice as large: whatever the menu would lose beyond the screen's
// edges stays on the surface, where the test sees it.
struct CheatOnHandheldTest : CheatTest {
  TempTree data_tree;  // the game's fonts
  SDL_Surface *display = nullptr;
  SDL_Surface *surface = nullptr;
  DisplayRecorder recorder;
  std::set<int> line_tops;  // the tops of the lines written since the screen was last cleared
  std::vector<std::string> faults;
  // Counted so that a run in which Look() was hardly called cannot pass for one without faults.
  int looks = 0;

  // ScreenRect is halved before the surface is made, as the surface takes its size from it, and
  // the data folder is entered before the fonts are loaded from there. The screen that was in use
  // is kept in display for TearDown.
  void SetUp() override {
    CheatTest::SetUp();
    GameConfig.Vid_ScaleFactor = 0.5f;
    ScaleRect(&ScreenRect, 0.5f);
    ASSERT_TRUE(data_tree.EnterGameData());
    LoadGameFonts();
    display = Screen;
    surface = MakeSurface(16, 2 * ScreenRect.w, 2 * ScreenRect.h);
    Screen = surface;
    // An area push stands for a line written and is noted by its top edge. A push of the whole
    // screen empties the set only if no pixel is lit, which tells a cleared page from one that
    // still shows text.
    recorder.on_push = [this](const DisplayPush &push) {
      if (push.kind == DISPLAY_AREA) line_tops.insert(push.area.y);
      if (push.kind == DISPLAY_WHOLE && Lit(0, 0, Screen->w, Screen->h) == 0) line_tops.clear();
    };
  }
  void TearDown() override {
    // Screen points back at its former surface before the test's own is freed, so the base
    // TearDown does not work on released memory. The layout rectangles are reset because SetUp
    // scaled ScreenRect in place.
    Screen = display;
    SDL_FreeSurface(surface);
    ReleaseGameFonts();
    ResetLayoutRects();
    CheatTest::TearDown();
  }
  static int Lit(int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) lit += GetPixel(Screen, x, y) != 0;
    return lit;
  }
  // At a pass, with what the menu has shown: nothing beyond the screen's
  // edges, and inside them one band of text rows for every line written.
  void Look() {
    looks++;
    int w = ScreenRect.w, h = ScreenRect.h;
    // The last 60 characters tell where in the menu it happened. The size is tested first because
    // the subtraction is unsigned and would wrap on a shorter text.
    std::string at = "after \"" + Written().substr(Written().size() > 60 ? Written().size() - 60 : 0) + "\"";
    // The two areas, right of the screen over the full height and below it up to its width, cover
    // the outside without overlap.
    if (Lit(w, 0, Screen->w, Screen->h) + Lit(0, h, w, Screen->h) > 0)
      faults.push_back("drawn beyond the screen " + at);
    int bands = 0;
    bool in_band = false;
    // A band is a run of rows with lit pixels: rows 3 to 9 and 11 to 17 make two. Lines that touch
    // or overlap merge into one band, and a line left blank gives none, so either leaves fewer
    // bands than tops.
    for (int y = 0; y < h; y++) {
      bool lit = Lit(0, y, w, y + 1) > 0;
      if (lit && !in_band) bands++;
      in_band = lit;
    }
    if (bands != (int)line_tops.size())
      faults.push_back(std::to_string(line_tops.size()) + " lines written, " + std::to_string(bands) + " seen apart " +
                       at);
  }
  // The steps, with a look at the screen at each of them.
  void ScriptLooking(std::vector<Step> steps) {
    // The look goes before the step's other pushes, so it sees the screen as the menu left it, not
    // as those pushes change it.
    for (Step &step : steps) step.pushes.insert(step.pushes.begin(), [this] { Look(); });
    Script(steps);
  }
};

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step> &more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

std::vector<Step> Presses(int key, int count) { return std::vector<Step>((size_t)count, Keys({key})); }

TEST_F(CheatOnHandheldTest, EveryPageListPromptAndAnswerIsSeenWholeOnTheScreen) {
  for (int i = 0; i < 45; i++) AddDroid(1, 1 + i % 8, 1 + i / 16);
  for (int i = 0; i < 25; i++) AddWaypoint(i % 10, i % 4, {(i + 1) % 25});
  // Any key that is no command turns the menu's page; the lists take any key
  // for more, and after their end the spare ones turn the menu's pages.
  std::vector<Step> steps = Presses('x', 3);
  for (int list : {'l', 'g', 'w'}) steps = Then(Then(steps, {Keys({list})}), Presses('x', 7));
  steps = Then(steps, {Keys({'d'}), Keys({'x'})});
  steps = Then(steps, Command('m', "x", {Keys({'x'})}));
  steps = Then(steps, Command('t', "9x1x1", {Keys({'x'})}));
  steps = Then(steps, Command('r', "999", {Keys({'x'})}));
  // No key follows the entry, since a new energy brings up no message to pass.
  steps = Then(steps, Command('e', "50", {}));
  steps = Then(steps, Command('z', "0", {Keys({'q'})}));
  ScriptLooking(steps);
  RunCheatMenu();
  EXPECT_FALSE(ScriptOverran());
  EXPECT_GT(looks, 40);
  EXPECT_EQ(faults.size(), 0u) << "first: " << (faults.empty() ? "" : faults[0]);
  // Every command of the menu was on one of its pages.
  std::string w = Written();
  for (const char *command :
       {" a. Armageddon", " m. Map of Deck xy\n", " f. Freeze on this positon: ", " q. RESUME game\n"})
    EXPECT_NE(w.find(command), std::string::npos) << command;
  EXPECT_NE(w.find("All robots on this deck killed!\n"), std::string::npos);
  EXPECT_NE(w.find("There is no deck at that place in the ship.\n"), std::string::npos);
  EXPECT_EQ(Me.energy, 50);
}

}  // namespace
