// The console menu, a droid page and the ship map drawn with the game's own
// pictures, fonts and ship, compared with the committed reference pictures.
// scripts/update_reference_pictures.sh regenerates them; run it only when a
// change of the picture is meant.
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/video.h"
#include "shipsystems/console.h"
#include "shipsystems/droid_pages.h"
#include "shipsystems/lift_ride.h"
#include "support/fixed_scene.h"
#include "support/render_support.h"
#include "support/temp_tree.h"
#include "world/lifts.h"
#include "world/ship.h"

namespace {

struct ShipScreenPictures : ::testing::Test {
  TempTree tree;
  void SetUp() override {
    ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
    ASSERT_EQ(LoadShip("Velmora.ship"), 0);
    GetLiftConnections("Velmora.lifts");
    CurLevel = curShip.levels[0];
    UserRect = UserRectFull;
    Me.type = 0;
    Me.status = STATUS_LOGGED_IN;
    ShownScore = 0;
    AlertLevel = 1;
    SelectFont(QuilFont);
  }
  void TearDown() override {
    ReleaseDroidPortrait();
    FreeShipLevels();
    CurLevel = nullptr;
    AlertLevel = 0;
  }
  void Expect(const char *name) {
    std::string reference = std::string(CORVANE_FIXTURES "/shipsystems/reference/") + name + ".png";
    std::string update = std::string(CORVANE_BINARY_DIR "/ship_screen_") + name + ".bmp";
    std::string message;
    EXPECT_TRUE(MatchesReference(Screen, reference, update, 12, Screen->w * Screen->h / 500, &message)) << message;
  }
};

TEST_F(ShipScreenPictures, ConsoleMenu) {
  DrawConsoleMenu(CONSOLE_DECK_MAP, 0);
  Expect("console_menu");
}

TEST_F(ShipScreenPictures, DroidPage) {
  DrawDroidInfoPage(0, 0, 0);
  DrawDroidPortrait(ConsoleDroidRect, 0, 0, PORTRAIT_RESTART | PORTRAIT_REDRAW);
  Expect("droid_page");
}

TEST_F(ShipScreenPictures, ShipMap) {
  ClearScreen();
  ShowBanner(nullptr, nullptr, BANNER_FORCE);
  DrawShipSideView(CurLevel->number, -1);
  Expect("ship_map");
}

}  // namespace
