// The board drawn from the game's own sheet, compared with its committed
// reference picture (scripts/update_reference_pictures.sh regenerates it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/game_state.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "core/layout.h"
#include "core/random.h"
#include "render/picture_set.h"
#include "render/video.h"
#include "support/fixed_scene.h"
#include "support/render_support.h"
#include "support/temp_tree.h"
#include "takeover/board.h"
#include "takeover/takeover.h"
#include "world/ship.h"

namespace {

Level deck;

// A bout some seconds in: an invented circuit for each side, capsules set on
// both, one spent, current spread and cycled, the Influencer on the left
// with 2 capsules to go, the opponent on the right with 6.
void SetUpBoard(void) {
  memset(&deck, 0, sizeof deck);
  deck.xlen = 8;
  deck.ylen = 3;
  for (int row = 0; row < deck.ylen; row++) deck.map[row] = (uint8_t *)calloc(deck.xlen, 1);
  CurLevel = &deck;
  ResetEnemyTable();
  DroidCount = 1;
  AllEnemys[0].type = 23;
  AllEnemys[0].deck = 0;
  AllEnemys[0].pos = {3.4f, 1.0f};
  AllEnemys[0].status = STATUS_MOBILE;
  AllEnemys[0].energy = 50;
  memset(&Me, 0, sizeof Me);
  Me.pos = {3.0f, 1.0f};
  Me.energy = Me.health = 100;
  Me.phase = 2;
  TakeoverTarget = 0;
  ShownScore = 0;  // the banner's right-hand text

  SeedRandom(5);
  RowFlicker = 0;  // as at program start: both carry over between bouts
  RivalDirection = 1;
  InventCircuit();
  for (auto &color : CapsuleTimer) {
    for (int &t : color) t = -1;
  }
  OwnColor = 0;
  RivalColor = 1;
  CapsulesLeft[0] = CapsulesLeft[1] = 20;
  const int own_rows[] = {2, 6, 11}, rival_rows[] = {1, 4, 6, 9};
  for (int r : own_rows) {
    CapsuleRow[0] = r;
    SetCapsule(0, 0, OWN_CAPSULE_LIFE);
  }
  for (int r : rival_rows) {
    CapsuleRow[1] = r;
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
}

void TearDownBoard(void) {
  ResetEnemyTable();
  DroidCount = 0;
  TakeoverTarget = -1;
  for (int row = 0; row < deck.ylen; row++) free(deck.map[row]);
  CurLevel = nullptr;
}

TEST(TakeoverBoardPicture, MatchesTheCommittedPicture) {
  TempTree tree;
  ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
  SetUpBoard();
  SDL_Rect user_rect = UserRect;
  UserRect = UserRectClassic;
  SDL_BlitSurface(TakeoverBgPicture, nullptr, Screen, nullptr);
  ShowBanner("Finish-42", nullptr, BANNER_FORCE | BANNER_NO_FLUSH);
  DrawTakeoverBoard();
  UserRect = user_rect;
  std::string message;
  // Rounding between SDL builds may pass; a capsule one row off (2 x 196 pixels) may not.
  EXPECT_TRUE(MatchesReference(Screen, CORVANE_FIXTURES "/takeover/reference/board_32bit_full.png",
                               CORVANE_BINARY_DIR "/board_32bit_full.bmp", 12, 40, &message))
      << message;
  TearDownBoard();
}

}  // namespace
