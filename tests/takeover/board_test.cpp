// SPDX-License-Identifier: GPL-2.0-or-later
// The circuit board's rules and one bout: capsules, current, rows, the opponent, keys and burn-out.
#include "takeover/board.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/input.h"
#include "core/random.h"
#include "support/pushed_input.h"
#include "support/test_screen.h"

namespace {

// The takeover board is tested through its global state: SetUp brings video, clock, input and an
// empty circuit to a known start, and a test then places elements and capsules on it. The rules
// are checked with GameSteps, without a bout; timing and input are checked by running
// PlayTakeoverBout on the virtual clock, with the callbacks of BoutDisplay watching the board and
// pushing events. Those callbacks are lambdas without captures, so what they share with a test is
// static and has to be reset before the bout. The invented circuits are tested without the
// fixture.
struct BoardTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(OpenTestVideo()) << SDL_GetError();
    UseVirtualClock(1, 50000, 1);
    PollInput();
    ResetInputState();
    ClearCircuit();  // every cell a dead WIRE
    for (auto &color : CapsuleTimer) {
      // -1 stands for a row without a live capsule; an expired capsule leaves the same value.
      for (int &t : color) t = -1;
    }
    // Indexed by colour, and holds the row index plus one: 5 means row 4, and 0 means that no row
    // is chosen.
    CapsuleRow[0] = CapsuleRow[1] = 0;
    // Indexed by player, not by colour: 0 is the player's own count and 1 the rival's, whichever
    // colours they have.
    CapsulesLeft[0] = CapsulesLeft[1] = 0;
    OwnColor = 0;
    RivalColor = 1;
    LeadingColor = TIE_COLOR;
  }
  void TearDown() override {
    ResetInputState();
    UseVirtualClock(0, 0, 0);
    CloseTestScreen();
  }

  // A capsule of color at row index r, as the player of that colour sets it.
  static int Capsule(int color, int r, int life = OWN_CAPSULE_LIFE) {
    CapsuleRow[color] = r + 1;
    // SetCapsule spends one from this count, so a successful set leaves it as it was before the
    // call.
    CapsulesLeft[0]++;
    return SetCapsule(color, 0, life);
  }
  // Capsules burn down before the current spreads, so a capsule with a life of 3 feeds its row in
  // two steps and is gone in the third.
  static void GameSteps(int n) {
    for (int i = 0; i < n; i++) {
      ExpireCapsules();
      SpreadCurrent();
    }
  }
};

TEST_F(BoardTest, ClearedBoardAlternatesRowsAndABoutWithoutCurrentIsATie) {
  for (int r = 0; r < BOARD_ROWS; r++) EXPECT_EQ(RowOwner[r], r % 2);
  static std::vector<std::string> shown;
  shown.clear();
  BoutDisplay display = {[](const char *text) { shown.push_back(text); }, nullptr, nullptr};
  uint32_t start = ClockTicks();
  PlayTakeoverBout(&display);
  uint32_t took = ClockTicks() - start;
  // No current flows, so the rows keep their alternating colours, six for each side.
  EXPECT_EQ(LeadingColor, TIE_COLOR);
  ASSERT_EQ(shown.size(), 100u);
  EXPECT_EQ(shown.front(), "Finish-99");
  EXPECT_EQ(shown.back(), "Finish-0");
  // 100 countdown ticks and 40 burn-out ticks of 100 ms each
  EXPECT_GE(took, 14000u);
  // Less than two ticks of slack, so a bout that runs two ticks too long fails.
  EXPECT_LT(took, 14200u);
}

TEST_F(BoardTest, CapsuleClaimsItsRowWithinOneGameStep) {
  struct Case {
    int color;
    int swapper;  // a SWAPPER in column 2 of that colour's row
    int owner;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << c.color << " swapper " << c.swapper);
    // Each case needs a fresh board. gtest calls SetUp before the first case and TearDown after
    // the last as well, so both must bear being run twice in a row.
    SetUp();
    int r = c.owner == 0 ? 3 : 2;  // a row the other colour owns at the start
    // The indexes are colour, column and row: column 0 takes the capsules, columns 1 and 2 hold
    // the elements, and column 3 is the wire that ends at the row.
    if (c.swapper) Circuit[c.color][2][r] = SWAPPER;
    ASSERT_EQ(Capsule(c.color, r), 1);
    EXPECT_EQ(CapsuleRow[c.color], 0);
    EXPECT_EQ(CapsulesLeft[0], 0);
    EXPECT_EQ(CapsuleTimer[c.color][r], OWN_CAPSULE_LIFE);
    GameSteps(1);
    EXPECT_EQ(RowOwner[r], c.owner);
    // The next row still has its starting colour, so the claim did not spill over.
    EXPECT_EQ(RowOwner[r + 1], (r + 1) % 2);
    TearDown();
  }
}

TEST_F(BoardTest, CapsuleGoesOnlyWhereTheColumnTakesOne) {
  Circuit[0][0][5] = WIRE_STOP;
  ASSERT_EQ(Capsule(0, 4), 1);
  struct Case {
    int row;  // CapsuleRow
    const char *why;
  } refused[] = {{0, "just set, no row chosen"}, {6, "WIRE_STOP in the capsule column"}, {5, "a live capsule there"}};
  for (const Case &c : refused) {
    SCOPED_TRACE(c.why);
    CapsuleRow[0] = c.row;
    // Capsules are in stock, so a refusal must come from the row; it may neither cost a capsule
    // nor lose the chosen row.
    CapsulesLeft[0] = 3;
    EXPECT_EQ(SetCapsule(0, 0, OWN_CAPSULE_LIFE), 0);
    EXPECT_EQ(CapsulesLeft[0], 3);
    EXPECT_EQ(CapsuleRow[0], c.row);
  }
}

TEST_F(BoardTest, CapsulesBurnForTheirLifeAndLatchesHoldTheirRows) {
  Circuit[1][1][4] = LATCH;  // row 4 through a latch, row 5 through plain wire
  ASSERT_EQ(Capsule(1, 4, RIVAL_CAPSULE_LIFE), 1);
  ASSERT_EQ(Capsule(1, 5, OWN_CAPSULE_LIFE), 1);
  GameSteps(RIVAL_CAPSULE_LIFE - 1);
  // A live capsule stands in the circuit as a LATCH in column 0, and its end turns the cell back
  // into WIRE.
  EXPECT_EQ(Circuit[1][0][4], LATCH);
  GameSteps(1);
  EXPECT_EQ(Circuit[1][0][4], WIRE);
  EXPECT_EQ(Activation[1][0][4], 0);
  EXPECT_EQ(CapsuleTimer[1][4], -1);
  // RIVAL_CAPSULE_LIFE steps have gone by, so this stops one step before the capsule in row 5
  // ends.
  GameSteps(OWN_CAPSULE_LIFE - RIVAL_CAPSULE_LIFE - 1);
  EXPECT_GT(Activation[1][3][5], 0);
  GameSteps(1);
  EXPECT_EQ(CapsuleTimer[1][5], -1);
  // Time for the current to drain from row 5, whose capsule is gone; only the latch can still feed
  // row 4.
  GameSteps(10);
  EXPECT_GT(Activation[1][1][4], 0) << "the latch stays live";
  EXPECT_GT(Activation[1][3][4], 0);
  EXPECT_EQ(Activation[1][3][5], 0);
  EXPECT_EQ(RowOwner[4], 1);
  EXPECT_EQ(RowOwner[5], 1) << "a row keeps its colour when its current stops";
}

TEST_F(BoardTest, JoinNeedsBothInputsAndSplitFeedsBothOutputs) {
  const int join[3] = {JOIN_TOP, JOIN_OUT, JOIN_BOTTOM}, split[3] = {SPLIT_TOP, SPLIT_IN, SPLIT_BOTTOM};
  for (int i = 0; i < 3; i++) {
    Circuit[1][1][i] = join[i];       // rows 0-2, fed from the capsule column
    Circuit[1][2][6 + i] = split[i];  // rows 6-8, fed by row 7 of column 1
  }
  // The middle row of the join gets no current from the left, so what leaves there can come only
  // from the two outer rows.
  Circuit[1][0][1] = WIRE_STOP;
  // With rows 6 and 8 blocked in column 1, the split's outputs can get current only through its
  // middle row.
  Circuit[1][1][6] = Circuit[1][1][8] = WIRE_STOP;

  ASSERT_EQ(Capsule(1, 0), 1);
  GameSteps(3);
  EXPECT_GT(Activation[1][1][0], 0);
  EXPECT_EQ(Activation[1][1][1], 0) << "one input does not pass a join";
  EXPECT_EQ(Activation[1][3][0], 0) << "a join input hands nothing to the right";
  // Row 1 has colour 1 from the start, so its owner alone cannot show whether current arrived; the
  // activation in column 3 tells that.
  EXPECT_EQ(RowOwner[1], 1);
  ASSERT_EQ(Capsule(1, 2), 1);
  GameSteps(1);
  EXPECT_GT(Activation[1][3][1], 0);
  // Rows 0 and 2 keep their starting colour although both carry a capsule, because their current
  // ends in the join.
  EXPECT_EQ(RowOwner[0], 0);
  EXPECT_EQ(RowOwner[2], 0);

  ASSERT_EQ(Capsule(1, 7), 1);
  GameSteps(1);
  // Rows 6 and 8 start with colour 0, so both have changed hands here.
  EXPECT_EQ(RowOwner[6], 1);
  EXPECT_EQ(RowOwner[8], 1);
  EXPECT_EQ(Activation[1][3][7], 0);
}

TEST_F(BoardTest, RowBothColoursClaimFlickersUnlessOneSwaps) {
  struct Case {
    int swap0, swap1;
    int fixed_owner;  // -1: flickers
  } cases[] = {{0, 0, -1}, {1, 1, -1}, {1, 0, 1}, {0, 1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "swappers " << c.swap0 << c.swap1);
    SetUp();
    // A swapper turns a claim round. With one in colour 0's half alone, both halves claim the row
    // for colour 1 and it holds still; with one in both halves the claims cross and still clash.
    if (c.swap0) Circuit[0][2][7] = SWAPPER;
    if (c.swap1) Circuit[1][2][7] = SWAPPER;
    ASSERT_EQ(Capsule(0, 7), 1);
    ASSERT_EQ(Capsule(1, 7), 1);
    std::vector<int> owners;
    for (int i = 0; i < 4; i++) {
      GameSteps(1);
      owners.push_back(RowOwner[7]);
    }
    if (c.fixed_owner >= 0) {
      EXPECT_EQ(owners, std::vector<int>(4, c.fixed_owner));
    } else {
      EXPECT_NE(owners[0], owners[1]);
      EXPECT_EQ(owners[0], owners[2]);
      EXPECT_EQ(owners[1], owners[3]);
      // RowFlicker holds the colour that contested rows show in the current step.
      EXPECT_EQ(owners[3], RowFlicker);
    }
    TearDown();
  }
}

TEST(InventCircuit, GivesWellFormedCircuitsOverManySeeds) {
  int seen[ELEMENT_CODE_COUNT] = {};
  for (unsigned seed = 1; seed <= 400; seed++) {
    SeedRandom(seed);
    InventCircuit();
    for (int s = 0; s < BOARD_COLORS; s++) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " colour " << s);
      for (int r = 0; r < BOARD_ROWS; r++) {
        int capsule = Circuit[s][0][r];
        EXPECT_TRUE(capsule == WIRE || capsule == WIRE_STOP) << "row " << r;
        EXPECT_EQ(Circuit[s][3][r], WIRE);
        EXPECT_EQ(RowOwner[r], r % 2);
        for (int L = 0; L < BOARD_COLUMNS; L++) EXPECT_EQ(Activation[s][L][r], 0);
      }
      for (int L = 1; L <= 2; L++) {
        const int *cell = Circuit[s][L], *left = Circuit[s][L - 1];
        // The loop has no step of its own, because an element takes up one row or three.
        for (int r = 0; r < BOARD_ROWS;) {
          SCOPED_TRACE(testing::Message() << "column " << L << " row " << r);
          int e = cell[r];
          // Ends the test before a code outside the range is used as an index into seen.
          ASSERT_TRUE(e >= WIRE && e <= BLANK);
          seen[e]++;
          if (e == SPLIT_TOP || e == JOIN_TOP) {
            // Keeps the two reads below inside the column: with 12 rows, a top part at row 9
            // reaches down to row 11.
            ASSERT_LE(r, BOARD_ROWS - 3);
            // The three parts of a split or join have consecutive codes from top to bottom.
            EXPECT_EQ(cell[r + 1], e + 1);
            EXPECT_EQ(cell[r + 2], e + 2);
            int outer = e == SPLIT_TOP ? 0 : 1;  // a split is fed by its middle row, a join by the outer ones
            // From the top, the cells on the left must pass current as 0, 1, 0 for a split and as
            // 1, 0, 1 for a join.
            EXPECT_EQ(PassesRight(left[r]), outer);
            EXPECT_EQ(PassesRight(left[r + 1]), 1 - outer);
            EXPECT_EQ(PassesRight(left[r + 2]), outer);
            seen[cell[r + 1]]++;
            seen[cell[r + 2]]++;
            r += 3;
            continue;
          }
          // Whole groups of three are skipped above, so a middle or bottom part met here would
          // have lost its top.
          EXPECT_NE(e, SPLIT_IN);
          EXPECT_NE(e, SPLIT_BOTTOM);
          EXPECT_NE(e, JOIN_OUT);
          EXPECT_NE(e, JOIN_BOTTOM);
          if (L == 1) {
            EXPECT_NE(e, SWAPPER);
          }
          EXPECT_EQ(e == BLANK, !PassesRight(left[r])) << "a blocked cell is blank, and only that";
          r++;
        }
      }
    }
  }
  for (int e = 0; e < ELEMENT_CODE_COUNT; e++) EXPECT_GT(seen[e], 0) << "element " << e << " never drawn";
  EXPECT_GT(seen[WIRE], 10 * seen[LATCH]) << "plain wire is by far the most common";
}

TEST_F(BoardTest, RivalWandersWithWrapAndSetsOnlyItsOwnCapsules) {
  SeedRandom(7);
  CapsulesLeft[1] = 1000;
  // The rival now plays colour 0, so it moves CapsuleRow[0] but still pays from CapsulesLeft[1].
  RivalColor = 0;
  int sets = 0, moves = 0, turns = 0;
  for (int i = 0; i < 3000; i++) {
    // Taken before the call, since afterwards the difference tells whether the rival set a
    // capsule, moved or turned.
    int row = CapsuleRow[0], dir = RivalDirection, left = CapsulesLeft[1];
    for (auto &t : CapsuleTimer[0]) t = -1;  // keep every row free for the next capsule
    // Clears the cells of earlier capsules too; a timer of -1 alone would leave them in the
    // capsule column.
    ClearCircuit();
    RivalMove();
    if (CapsulesLeft[1] != left) {
      ASSERT_EQ(CapsulesLeft[1], left - 1);
      EXPECT_GE(row, 1);
      EXPECT_EQ(CapsuleRow[0], 0);
      EXPECT_EQ(CapsuleTimer[0][row - 1], RIVAL_CAPSULE_LIFE);
      sets++;
    } else if (CapsuleRow[0] != row) {
      // The row index aimed at, by the direction held before the call. From 12 going down it is
      // 12, past the last index, and gives 1; from 0 going up it is -2 and gives 12.
      int i0 = row - 1 + dir;
      EXPECT_EQ(CapsuleRow[0], i0 > 11 ? 1 : i0 < 0 ? 12 : i0 + 1) << "from " << row << " by " << dir;
      moves++;
    } else if (RivalDirection != dir) {
      turns++;
    }
    // The player's own row is not the rival's to move.
    EXPECT_EQ(CapsuleRow[1], 0);
  }
  EXPECT_GT(sets, 100);
  EXPECT_GT(moves, 300);
  EXPECT_GT(turns, 10);
  CapsulesLeft[1] = 0;
  CapsuleRow[0] = 5;
  RivalMove();
  EXPECT_EQ(CapsuleRow[0], 5) << "no capsules, no moves";
}

// The player's capsule row moved by wheel steps during a bout.
TEST_F(BoardTest, PlayerCapsuleRowWrapsBothWays) {
  struct Case {
    int from;
    int button;
    int to;
  };
  static const Case cases[] = {{0, SDL_BUTTON_WHEELUP, 12},
                               {0, SDL_BUTTON_WHEELDOWN, 1},
                               {1, SDL_BUTTON_WHEELUP, 12},
                               {12, SDL_BUTTON_WHEELDOWN, 1},
                               {5, SDL_BUTTON_WHEELUP, 4}};
  static size_t next;
  static int waiting;
  static std::vector<int> reached;
  next = 0;
  waiting = 0;
  reached.clear();
  BoutDisplay display = {nullptr,
                         [] {
                           // A row that differs from the start means the wheel step was taken. No
                           // case ends where it began, so this cannot miss one.
                           if (waiting && CapsuleRow[0] != cases[next].from) {
                             reached.push_back(CapsuleRow[0]);
                             waiting = 0;
                             next++;
                           }
                           // Runs in the same call that recorded the last result, so next already
                           // names the new case. The new event goes out only after the old one was
                           // seen to work.
                           if (!waiting && next < sizeof cases / sizeof cases[0]) {
                             CapsuleRow[0] = cases[next].from;
                             PushMouseButton(cases[next].button, 1);
                             PushMouseButton(cases[next].button, 0);
                             waiting = 1;
                           }
                         },
                         nullptr};
  PlayTakeoverBout(&display);
  // Also guards the loop below, which uses the same index for cases.
  ASSERT_EQ(reached.size(), 5u);
  for (size_t i = 0; i < reached.size(); i++) EXPECT_EQ(reached[i], cases[i].to) << "case " << i;
}

// A held key moves the capsule after more than 110 ms, then at every game
// step; the step that finds it released still moves once more. The same for
// each key of the two directions, the keyboard's arrows among them.
TEST_F(BoardTest, HeldKeyMovesTheCapsuleAfterTheRepeatDelay) {
  struct Case {
    int key;
    int row_after;  // from row 6, after four moves
  };
  static const Case cases[] = {{'s', 10}, {'w', 2}, {SDLK_DOWN, 10}, {SDLK_UP, 2}};
  for (const Case &c : cases) {
    static int key;
    static uint32_t pressed;
    static std::vector<uint32_t> moves;
    static int last_row;
    key = c.key;
    pressed = 0;
    moves.clear();
    CapsuleRow[0] = last_row = 6;
    // The bout before this one moved the clock on by some 14 seconds; without a restart the key
    // would go down at the first call instead of after 50300.
    UseVirtualClock(1, 50000, 1);
    BoutDisplay display = {nullptr, nullptr, [] {
                             uint32_t now = ClockTicks();
                             if (pressed == 0 && now > 50300) {
                               PushKey(key, 1);
                               pressed = now;
                             }
                             // Times are kept relative to the press, so moves[0] is the repeat
                             // delay and the differences between neighbours are the game steps.
                             if (CapsuleRow[0] != last_row) {
                               moves.push_back(now - pressed);
                               last_row = CapsuleRow[0];
                             }
                             if (moves.size() == 3) PushKey(key, 0);
                           }};
    PlayTakeoverBout(&display);
    // The bout runs on for seconds after the release, so a count of four also shows that the
    // capsule then stays put.
    ASSERT_EQ(moves.size(), 4u) << "key " << c.key;
    EXPECT_GT(moves[0], 110u);
    EXPECT_LT(moves[0], 110u + GAME_STEP_MS + 10);
    for (int i = 1; i < 4; i++) EXPECT_NEAR((int)(moves[i] - moves[i - 1]), GAME_STEP_MS, 10) << "key " << c.key;
    EXPECT_EQ(CapsuleRow[0], c.row_after) << "key " << c.key;
  }
}

TEST_F(BoardTest, SpaceSetsTheInfluencersCapsuleAndItsRowDecidesTheBout) {
  OwnColor = 1;
  RivalColor = 0;
  CapsuleRow[1] = 3;
  CapsulesLeft[0] = 1;
  // Queued before the bout starts, so that its first game step finds the key.
  PushKey(SDLK_SPACE, 1);
  static int timer_seen;
  timer_seen = -1;
  BoutDisplay display = {nullptr,
                         [] {
                           // Keeps the first live value, because the timer goes on burning down in
                           // later steps.
                           if (timer_seen < 0 && CapsuleTimer[1][2] > 0) timer_seen = CapsuleTimer[1][2];
                         },
                         nullptr};
  PlayTakeoverBout(&display);
  EXPECT_EQ(timer_seen, OWN_CAPSULE_LIFE - 1) << "set in the first game step, which burns one step";
  EXPECT_EQ(CapsulesLeft[0], 0);
  EXPECT_EQ(RowOwner[2], 1);
  // Row 2 starts with colour 0; its capture turns six rows against six into seven against five,
  // and the row keeps its colour after the capsule has burnt out.
  EXPECT_EQ(LeadingColor, 1);
}

TEST_F(BoardTest, BurnOutSpendsTwoCapsuleStepsPerTick) {
  // A capsule set as the countdown ends: the 40 ticks of the burn-out take 80
  // of its steps (the last game step of the countdown may take one more).
  BoutDisplay display = {[](const char *text) {
                           if (std::string(text) != "Finish-0") return;
                           CapsuleRow[1] = 6;
                           CapsulesLeft[0] = 1;
                           // A life of 100 outlasts the burn-out, so the rest can be read
                           // afterwards: 100 - 80 leaves 20, or 19 with the extra step.
                           SetCapsule(1, 0, 100);
                         },
                         nullptr, nullptr};
  PlayTakeoverBout(&display);
  EXPECT_GE(CapsuleTimer[1][5], 19);
  EXPECT_LE(CapsuleTimer[1][5], 20);
  EXPECT_EQ(RowOwner[5], 1);
}

TEST_F(BoardTest, CtrlAltWWinsAtOnceAndPlainWIsOnlyAMove) {
  OwnColor = 1;
  RivalColor = 0;
  static int pushed;
  pushed = 0;
  BoutDisplay display = {nullptr,
                         [] {
                           if (pushed == 0 && ClockTicks() > 50500) {
                             PushKey('w', 1);  // without modifiers: no win
                             pushed = 1;
                           } else if (pushed == 1 && ClockTicks() > 51000) {
                             // The key goes up first, so the next event is a new press with the
                             // modifiers held.
                             PushKey('w', 0);
                             PushKey('w', 1, KMOD_LCTRL | KMOD_LALT);
                             pushed = 2;
                           }
                         },
                         nullptr};
  PlayTakeoverBout(&display);
  // The second stage is reached only if the bout was still running after the plain key.
  EXPECT_EQ(pushed, 2);
  EXPECT_EQ(LeadingColor, 1);
  // A bout played to its end would bring the clock to about 64000.
  EXPECT_LT(ClockTicks(), 51200u);
}

}  // namespace
