// SPDX-License-Identifier: GPL-2.0-or-later
// The lift ride: stops, stops out of order, the arrival on another deck, the held frame clock.
#include "shipsystems/lift_ride.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "app/game_loop.h"
#include "core/screen_hooks.h"
#include "core/input.h"
#include "world/influencer.h"
#include "ship_screen_fixture.h"
#include "core/layout.h"
#include "render/picture_set.h"
#include "render/video.h"
#include "support/pixel_surfaces.h"
#include "support/pushed_input.h"
#include "support/test_support.h"
#include "world/lifts.h"
#include "play/bullets_blasts.h"

using namespace ship_screen_test;

namespace {

// Rides driven by a script: a test queues keys, stick or mouse actions first, then Ride() runs
// EnterLift, which takes them as input and returns once the lift is left. What happened is read
// from the captured output and from the global game state.
struct LiftTest : ShipScreenTest {
  // Starts a ride with the script so far and returns what it wrote.
  Captured Ride() {
    // At this level the log on standard error names the sample files played, and the tests count
    // sounds by those names.
    debug_level = 2;
    StartCapture();
    EnterLift();
    Captured c = EndCapture();
    debug_level = saved_debug;
    EXPECT_EQ(scripted::Pending(), 0) << "the lift was left before the script ended";
    return c;
  }
  // Counts matches of part, overlapping ones too, as the search goes on one character after each
  // match. The part must not be empty.
  static int Count(const std::string &text, const std::string &part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
  }
  static void FireTestBullet() {
    // Any type other than STATUS_OUT makes the slot count as a live bullet.
    AllBullets[0].type = 0;
    AllBullets[0].pos = {3, 3};
  }
  static int LiveBullets() {
    int n = 0;
    for (const Bullet &b : AllBullets) n += b.type != STATUS_OUT;
    return n;
  }
  static int LiveBlasts() {
    int n = 0;
    for (const Blast &b : AllBlasts) n += b.type != STATUS_OUT;
    return n;
  }
};

const char *const MoveSound = "MoveElevator_Sound_0.wav";

TEST_F(LiftTest, UpAtTheTopStopDoesNothingAndPlaysNothing) {
  OpenSound();
  StandOn(2, MainShaft[2].x, MainShaft[2].y);
  // The stop on deck 2 has -1 for the way up, so the key has nowhere to lead.
  scripted::Key(SDLK_w);
  scripted::Key(SDLK_SPACE);
  Captured c = Ride();
  EXPECT_EQ(Count(c.err, MoveSound), 0);
  EXPECT_EQ(Count(c.err, "EnterElevator_Sound_0.wav"), 1);
  EXPECT_EQ(Count(c.err, "LeaveElevator_Sound_0.wav"), 1);
  EXPECT_EQ(CurLevel, decks[2]);
  EXPECT_FLOAT_EQ(Me.pos.x, MainShaft[2].x);
  EXPECT_FLOAT_EQ(Me.pos.y, MainShaft[2].y);
}

TEST_F(LiftTest, AStopOutOfOrderCannotBePassedEitherWay) {
  OpenSound();
  StandOn(0, SideStop.x, SideStop.y);
  // The side stop leads up to an entry whose x is 99, and that is the mark of a stop out of order.
  scripted::Key(SDLK_w);
  scripted::Key(SDLK_SPACE);
  Captured c = Ride();
  EXPECT_EQ(Count(c.err, "Lift out of order, so sorry .."), 1);
  EXPECT_EQ(Count(c.err, MoveSound), 0);
  EXPECT_EQ(CurLevel, decks[0]);
  EXPECT_FLOAT_EQ(Me.pos.x, SideStop.x);

  // Below: the same refusal, on standard output.
  curShip.lifts[0].x = 99;
  StandOn(1, MainShaft[1].x, MainShaft[1].y);
  scripted::Key(SDLK_s);
  scripted::Key(SDLK_SPACE);
  c = Ride();
  EXPECT_EQ(c.out, "Lift Out of order, so sorry ..");
  EXPECT_EQ(Count(c.err, MoveSound), 0);
  EXPECT_EQ(CurLevel, decks[1]);
}

TEST_F(LiftTest, UpTwoAndDownTwoLeavesDeckAndPlaceButShowsTheEntryRemark) {
  OpenSound();
  StandOn(0, 2.2f, 0.9f);  // near the middle of the lift tile, not on it exactly
  FireTestBullet();
  Me.text = "something else";
  Me.text_time = 5;
  // The ride goes over decks 0, 1, 2, 1 and 0, which makes four moves and four move sounds.
  scripted::Key(SDLK_w);
  scripted::Key(SDLK_w);
  scripted::Key(SDLK_s);
  scripted::Key(SDLK_s);
  scripted::Key(SDLK_SPACE);
  Captured c = Ride();
  EXPECT_EQ(Count(c.err, MoveSound), 4);
  EXPECT_EQ(CurLevel, decks[0]);
  // Leaving on the deck of entry must not pull the Influencer to the exact stop at 2, 1.
  EXPECT_FLOAT_EQ(Me.pos.x, 2.2f);
  EXPECT_FLOAT_EQ(Me.pos.y, 0.9f);
  EXPECT_STREQ(Me.text, "Cargo below.");
  EXPECT_EQ(Me.text_time, 0);
  EXPECT_EQ(Me.status, STATUS_MOBILE);
  EXPECT_EQ(LiveBullets(), 1) << "a ride back to the same deck keeps its bullets";
}

// Held E calls the lift every frame: the game goes on as before, and says why once.
TEST_F(LiftTest, ALiftTileMissingFromTheLiftFileIsOutOfOrder) {
  // The last tile of the 8 by 4 deck becomes a lift, but no entry of curShip.lifts stands at 7, 3.
  decks[0]->map[3][7] = TILE_LIFT;
  StandOn(0, 7, 3);
  SetLiftScreenHook(EnterLift);
  Frames(2, 20);
  SetKeyState('e', 1);
  StartCapture();
  for (int frame = 0; frame < 4; frame++) RunHeadlessFrame(40);
  Captured c = EndCapture();
  SetKeyState('e', 0);
  SetLiftScreenHook(nullptr);
  // The whole output is compared, so a second message during the four frames would fail the test.
  EXPECT_EQ(c.out, "Lift out of order, I'm so sorry !\n");
  // No ride took place: a ride would have ended with STATUS_MOBILE.
  EXPECT_EQ(Me.status, STATUS_ACTIVATE);
  EXPECT_FLOAT_EQ(FrameDuration(), 0.04f) << "the frame clock was held";
  EXPECT_EQ(CurLevel, decks[0]);
  EXPECT_FLOAT_EQ(Me.pos.x, 7);
}

// Every way of going up and of leaving takes the Influencer onto the next deck's stop.
TEST_F(LiftTest, ArrivalIsOnTheNewDecksStopWithNoShotsOrBlastsLeft) {
  struct Way {
    std::function<void(void)> up;
    std::function<void(void)> leave;
  } ways[] = {
      {[] { scripted::Stick(JOY_DIR_UP); }, [] { scripted::Key(SDLK_SPACE); }},
      {[] { scripted::Key(SDLK_w); }, [] { scripted::MouseButton(SDL_BUTTON_LEFT); }},
      {[] { scripted::MouseButton(SDL_BUTTON_WHEELUP); }, [] { scripted::Key(SDLK_SPACE); }},
  };
  for (const Way &way : ways) {
    // The start is a little off the stop, so an arrival that carried the offset over would show in
    // the exact comparison of the position below.
    StandOn(0, MainShaft[0].x + 0.1f, MainShaft[0].y);
    FireTestBullet();
    SpawnBlast(3, 3, BULLET_BLAST);
    ASSERT_EQ(LiveBlasts(), 1);
    Me.status = STATUS_ACTIVATE;
    way.up();
    way.leave();
    Ride();
    EXPECT_EQ(CurLevel, decks[1]);
    EXPECT_EQ(Me.pos.x, MainShaft[1].x);
    EXPECT_EQ(Me.pos.y, MainShaft[1].y);
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_EQ(LiveBlasts(), 0);
    EXPECT_STREQ(Me.text, "Smells of soup.");
    EXPECT_EQ(Me.status, STATUS_MOBILE);
    MouseLeftTaken();
    // The script has been played to its end by Ride(), so the next way begins with a fresh one.
    scripted::Start(20);
  }
}

TEST_F(LiftTest, AStopOnADeckTheShipLacksLeavesTheInfluencerWhereItWas) {
  // The entry above the starting stop now names deck 7, while the ship has just decks 0 to 2. The
  // move is reported on standard error and leaving keeps the old deck and place.
  curShip.lifts[1].deck = 7;
  scripted::Key(SDLK_w);
  scripted::Key(SDLK_SPACE);
  Captured c = Ride();
  EXPECT_NE(c.err.find("deck 7, which the ship does not have"), std::string::npos) << c.err;
  EXPECT_EQ(CurLevel, decks[0]);
  EXPECT_FLOAT_EQ(Me.pos.x, MainShaft[0].x);
  EXPECT_EQ(Me.status, STATUS_MOBILE);
}

// At half scale every shaft is lit where the halved picture shows it, also
// one whose number leaves a gap in the lift file.
TEST_F(LiftTest, ShaftsNumberedWithAGapAreLitInPlaceAtHalfScale) {
  const std::string path = TestTempRoot() + "/gap.lifts";
  WriteTextFile(path,
                "*** Beginning of elevator rectangles ***\n"
                "Elevator Number=0 ElRowX=20 ElRowY=10 ElRowW=8 ElRowH=60\n"
                "Elevator Number=2 ElRowX=100 ElRowY=10 ElRowW=8 ElRowH=60\n"
                "*** End of elevator rectangles ***\n"
                "DeckNr=0 RectNumber=0 DeckX=0 DeckY=80 DeckW=200 DeckH=18\n"
                "*** End of deck rectangle section ***\n"
                "*** Beginning of Lift Data ***\n"
                "Label=0 Deck=0 PosX=2 PosY=1 LevelUp=-1 LevelDown=-1 LiftRow=2\n"
                "*** End of Lift Connection Data ***\n"
                "*** End of elevator specification file ***\n");
  ASSERT_EQ(ReadLiftFile(path.c_str()), 0);
  // Shaft 2 goes from x 100, y 10, 8 by 60 to x 50, y 5, 4 by 30. It then covers x 50 to 53 and y
  // 5 to 34, while shaft 0 covers x 10 to 13.
  ScaleShipRects(0.5f);
  // The side views as the picture loader gives them at half scale: 270 x 100.
  ShipOffPicture = MakeSurface(32, 270, 100);
  ShipOnPicture = MakeSurface(32, 270, 100);
  Fill(ShipOnPicture, 255, 255, 255);
  DrawShipSideView(-1, curShip.lifts[0].lift_row);
  // The side view's top left corner on the screen; the points below are offsets from it.
  int ox = UserRect.x + UserRect.w / 20, oy = UserRect.y + UserRect.h / 5;
  EXPECT_EQ(ColourAt(Screen, ox + 51, oy + 20), 0xFFFFFFu) << "shaft 2 is not lit where the picture shows it";
  // Row 36 is just below the scaled shaft, which ends at row 34, so an unscaled height would light
  // it.
  EXPECT_EQ(ColourAt(Screen, ox + 51, oy + 36), 0u);
  EXPECT_EQ(ColourAt(Screen, ox + 101, oy + 20), 0u) << "shaft 2 is lit at its unscaled place";
  EXPECT_EQ(ColourAt(Screen, ox + 11, oy + 20), 0u) << "only the ridden shaft is lit";
  SDL_FreeSurface(ShipOffPicture);
  SDL_FreeSurface(ShipOnPicture);
  // Nulled after freeing, so that nothing later draws from or frees the old surfaces.
  ShipOffPicture = ShipOnPicture = nullptr;
}

// The frame loop waits while the lift runs, and the ride's time is not taken for one long frame.
TEST_F(LiftTest, ARideFromTheFrameLoopHoldsTheFrameClock) {
  // The hook is a plain function pointer, so its lambda cannot capture and the counter must be
  // static. It is reset because a static keeps its value when the test is run again in the same
  // process.
  static int rides = 0;
  rides = 0;
  SetLiftScreenHook([] {
    rides++;
    scripted::Start(20);
    // E is released during the ride, or the frames after it would call the lift again.
    scripted::Then([] { PushKey(SDLK_e, 0); });
    scripted::Key(SDLK_w);
    scripted::Wait(500);
    scripted::Key(SDLK_SPACE);
    EnterLift();
  });
  Frames(2, 20);
  ASSERT_FLOAT_EQ(FrameDuration(), 0.02f);
  SetKeyState('e', 1);  // activate
  float timer = Me.timer;
  RunHeadlessFrame(20);
  EXPECT_EQ(rides, 1);
  EXPECT_EQ(scripted::Pending(), 0);
  EXPECT_EQ(CurLevel, decks[1]);
  RunHeadlessFrame(20);
  RunHeadlessFrame(20);
  SetLiftScreenHook(nullptr);
  EXPECT_EQ(rides, 1);
  // Three frames of 20 ms make 0.06 seconds; the 500 ms waited inside the lift must not appear in
  // the timer.
  EXPECT_FLOAT_EQ(Me.timer - timer, 0.06f);
  EXPECT_FLOAT_EQ(FrameDuration(), 0.02f);
}

}  // namespace
