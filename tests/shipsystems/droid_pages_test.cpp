// SPDX-License-Identifier: GPL-2.0-or-later
// The droid pages' text and pictures, and the turning portrait.
#include "shipsystems/droid_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/types.h"
#include "data/ruleset.h"
#include "world/influencer.h"
#include "core/layout.h"
#include "render/picture_set.h"
#include "render/text.h"
#include "render/video.h"
#include "support/fixed_scene.h"
#include "support/pixel_surfaces.h"
#include "support/render_support.h"
#include "support/temp_tree.h"

namespace {

// Two droid types: an ordinary one and one whose numbers all lie outside the tables.
struct DroidPageTextTest : ::testing::Test {
  // The third entry stays zeroed and lies past the DroidTypeCount of 2 set below, so type 2 is
  // real memory that must still be refused by the count.
  DruidSpec types[3];
  char notes[32] = "Keeps the galley clean.";
  DruidSpec *old_map = nullptr;
  int old_count = 0;

  void SetUp() override {
    // The table pointer and its count are globals. They are kept here and put back in TearDown,
    // because Druidmap would otherwise point into a fixture object that is gone after the test.
    old_map = Druidmap;
    old_count = DroidTypeCount;
    // Zeroing also leaves the notes of types[0] null, and its page 2 must then read as a bare
    // "Notes: ".
    memset(types, 0, sizeof types);
    snprintf(types[0].name, sizeof types[0].name, "%s", "001");
    snprintf(types[1].name, sizeof types[1].name, "%s", "247");
    DruidSpec &d = types[1];
    d.droid_class = 2;
    // As a float this lies just below 1.255, so two decimals give 1.25 and not 1.26.
    d.height = 1.255f;
    d.weight = 80;
    d.drive = 4;
    d.brain = 1;
    d.weapon_type = 5;
    d.sensor1 = 1;
    d.sensor2 = 0;
    d.sensor3 = 5;
    d.notes = notes;
    // Numbers below zero and numbers past the end are both used, so a lookup that checks just one
    // side would read outside its table.
    types[0].droid_class = 10;
    types[0].drive = -1;
    types[0].brain = 4;
    types[0].weapon_type = 7;
    types[0].sensor1 = 6;
    types[0].sensor2 = 99;
    types[0].sensor3 = -3;
    Druidmap = types;
    DroidTypeCount = 2;
  }
  void TearDown() override {
    Druidmap = old_map;
    DroidTypeCount = old_count;
  }
  std::string title, body;
  // Composes one page into local buffers and keeps the texts in title and body for the checks. The
  // buffers start uninitialised, so even a refused type must leave terminated strings in them. The
  // result is the arrows value, or -1 for no page.
  int Page(int type, int page) {
    char t[DROID_PAGE_TITLE_SIZE], b[DROID_PAGE_BODY_SIZE];
    int arrows = ComposeDroidInfoPage(type, page, t, sizeof t, b, sizeof b);
    title = t;
    body = b;
    return arrows;
  }
};

TEST_F(DroidPageTextTest, EveryPageOfATypeReadsItsNumbersThroughTheTables) {
  struct Case {
    int page;
    int arrows;
    const char *body;
  } cases[] = {
      {0, 1, "Entry : 02\nClass : servant\nHeight :  1.25 m\nWeight: 80 kg\nDrive : wheels \nBrain : neutronic"},
      {1, 1, "Armament : laser rifle\nSensors  1: spectral\n                    2:  - \n                    3: radar"},
      {2, 1, "Notes: Keeps the galley clean."},
      {-1, 0, "This is the unit that you currently control."},
      {-2, 0, "This is the unit that you wish to control.\n\n Prepare to takeover."},
      {-3, 0,
       "This is the unit that you currently control. Prepare to board Robo-frighter Velmora to eliminate all "
       "rogue robots."},
      {3, 0, "ERROR: Page not implemented!! \nPlease report bug!"},
      {-4, 0, "ERROR: Page not implemented!! \nPlease report bug!"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(Page(1, c.page), c.arrows);
    // The title depends on the type alone, so it is the same even for the page numbers that give
    // the error text.
    EXPECT_EQ(title, "  Unit type 247 - Servant robot");
    EXPECT_EQ(body, c.body);
  }
}

TEST_F(DroidPageTextTest, NumbersOutsideTheTablesReadAsError) {
  Page(0, 0);
  EXPECT_EQ(title, "  Unit type 001 - error");
  EXPECT_EQ(body, "Entry : 01\nClass : error\nHeight :  0.00 m\nWeight: 0 kg\nDrive : error \nBrain : error");
  Page(0, 1);
  EXPECT_EQ(body, "Armament : error\nSensors  1: error\n                    2: error\n                    3: error");
  Page(0, 2);
  EXPECT_EQ(body, "Notes: ");
  EXPECT_STREQ(AlertColorName(0), "green");
  EXPECT_STREQ(AlertColorName(3), "red");
  // A level past 3 still reads as red, not as an error like the droid tables.
  EXPECT_STREQ(AlertColorName(7), "red");
}

TEST_F(DroidPageTextTest, ATypeOutsideTheDroidTableGivesNoPage) {
  // One below the table, the first past its end, and one far outside.
  for (int type : {-1, 2, 1000}) {
    EXPECT_EQ(Page(type, 0), -1);
    EXPECT_EQ(title, "");
    EXPECT_EQ(body, "");
  }
}

TEST_F(DroidPageTextTest, LongNotesAreCutToTheBuffer) {
  // Room for 7 and 11 characters plus the terminator: "  Unit " is 7 long and "Notes: Keep" is 11.
  // The return value is still 1, so a cut text does not count as a failure.
  char t[8], b[12];
  EXPECT_EQ(ComposeDroidInfoPage(1, 2, t, sizeof t, b, sizeof b), 1);
  EXPECT_STREQ(t, "  Unit ");
  EXPECT_STREQ(b, "Notes: Keep");
}

}  // namespace

// Drawn with the game's own pictures and fonts.
namespace {

struct DroidPageReferenceScene : ::testing::Test {
  TempTree tree;
  void SetUp() override {
    ASSERT_TRUE(LoadGamePictures(tree, 1.0f, 32, "classic"));
    // The portrait is remembered between draws, so it is dropped here and in TearDown to keep one
    // test's strip and frame from reaching the next.
    ReleaseDroidPortrait();
    Me.type = 23;  // every type below is open to the browser: all four arrows
    Me.status = STATUS_LOGGED_IN;
    ShownScore = 1234;
    SDL_FillRect(Screen, nullptr, 0);
  }
  void TearDown() override { ReleaseDroidPortrait(); }
};

TEST_F(DroidPageReferenceScene, PortraitTurnsByItsCycleAndKeepsTheScreenUnderIt) {
  SDL_FillRect(Screen, nullptr, SDL_MapRGB(Screen->format, 0, 0, 200));
  Uint32 blue = ColourAt(Screen, ConsoleDroidRect.x, ConsoleDroidRect.y);
  UseVirtualClock(1, 1000, 0);
  DrawDroidPortrait(ConsoleDroidRect, 0, 3.0f, PORTRAIT_RESTART);
  SDL_Surface *first = CopySurfaceArea(Screen, ConsoleDroidRect);
  AdvanceVirtualClock(10);  // far less than one frame's share of three seconds
  DrawDroidPortrait(ConsoleDroidRect, 0, 3.0f, 0);
  SDL_Surface *same = CopySurfaceArea(Screen, ConsoleDroidRect);
  // Time for a whole turn passes in one step, yet the picture is expected to differ from the
  // first. Reducing the elapsed 3010 ms by the 3000 ms cycle would land on the first frame again
  // and fail here.
  AdvanceVirtualClock(3000);
  DrawDroidPortrait(ConsoleDroidRect, 0, 3.0f, 0);
  SDL_Surface *next = CopySurfaceArea(Screen, ConsoleDroidRect);
  // The virtual clock is switched off before the first ASSERT, which returns from the test at once
  // when it fails and would leave the clock on for later tests.
  UseVirtualClock(0, 0, 0);
  ASSERT_NE(first, nullptr);
  // Counts the pixels that differ. It walks the size of the first surface, so both must be equally
  // large, as copies of the same screen area are.
  auto differing = [](SDL_Surface *a, SDL_Surface *b) {
    int count = 0;
    for (int y = 0; y < a->h; y++)
      for (int x = 0; x < a->w; x++) count += ColourAt(a, x, y) != ColourAt(b, x, y);
    return count;
  };
  EXPECT_EQ(differing(first, same), 0);
  EXPECT_GT(differing(first, next), 0);
  // The corner of the frame is see-through: the saved screen shows there.
  EXPECT_EQ(ColourAt(Screen, ConsoleDroidRect.x, ConsoleDroidRect.y), blue);
  SDL_FreeSurface(first);
  SDL_FreeSurface(same);
  SDL_FreeSurface(next);
}

// Each frame is converted when first shown, yet every frame of a full turn
// and the first again come out as the frame of the strip unpacked whole.
TEST_F(DroidPageReferenceScene, EachFrameShownIsTheFrameOfTheWholeStrip) {
  // The caller owns the unpacked strip and frees it at the end. Its frames lie side by side, so
  // the whole width divided by the width of one frame gives their number.
  SDL_Surface *strip = UnpackDroidPortrait(0);
  ASSERT_NE(strip, nullptr);
  const SDL_Rect rect = ConsoleDroidRect;
  int frames = strip->w / PortraitRect.w;
  // A single frame could not show any turning, and none at all would make the remainder below a
  // division by zero.
  ASSERT_GT(frames, 1);
  SDL_FillRect(Screen, nullptr, SDL_MapRGB(Screen->format, 30, 60, 90));
  UseVirtualClock(1, 1000, 0);
  DrawDroidPortrait(rect, 0, 3.0f, PORTRAIT_RESTART);
  // The loop runs one step past the full turn: with 4 frames the steps are 0 to 4, and step 4
  // compares with frame 0 again.
  for (int step = 0; step <= frames; step++) {
    // The screen's own colour masks make the pixel values comparable, and the same background
    // colour is filled in because it shows through the transparent parts of a frame.
    SDL_Surface *expected = SDL_CreateRGBSurface(SDL_SWSURFACE, rect.w, rect.h, 32, Screen->format->Rmask,
                                                 Screen->format->Gmask, Screen->format->Bmask, 0);
    SDL_FillRect(expected, nullptr, SDL_MapRGB(expected->format, 30, 60, 90));
    // The remainder is taken before the multiplication, so this is the left edge of the frame
    // within the strip.
    SDL_Rect from = {(Sint16)(step % frames * PortraitRect.w), 0, PortraitRect.w, PortraitRect.h};
    SDL_BlitSurface(strip, &from, expected, nullptr);
    int differ = 0;
    for (int y = 0; y < rect.h; y++)
      for (int x = 0; x < rect.w; x++) differ += ColourAt(Screen, rect.x + x, rect.y + y) != ColourAt(expected, x, y);
    EXPECT_EQ(differ, 0) << "frame " << step % frames;
    SDL_FreeSurface(expected);
    // The division rounds down, so one millisecond is added to get past a frame's share: with 7
    // frames the share is 428.57 ms and the step is 429 ms.
    AdvanceVirtualClock(3000 / frames + 1);
    DrawDroidPortrait(rect, 0, 3.0f, 0);
  }
  UseVirtualClock(0, 0, 0);
  SDL_FreeSurface(strip);
}

TEST_F(DroidPageReferenceScene, PortraitThatDoesNotUnpackDrawsNothingAndIsReportedOnce) {
  static const char garbage[] = "not a picture at all";
  SDL_RWops *kept = PackedPortraits[5];
  // The stream reads straight from the array without copying it, so the array must outlive the
  // stream.
  PackedPortraits[5] = SDL_RWFromConstMem(garbage, sizeof garbage);
  SDL_FillRect(Screen, nullptr, SDL_MapRGB(Screen->format, 0, 0, 200));
  Uint32 blue = ColourAt(Screen, 0, 0);

  testing::internal::CaptureStderr();
  DrawDroidPortrait(ConsoleDroidRect, 5, 3.0f, PORTRAIT_RESTART);
  // The second draw must not repeat the message, although there is still no picture to show.
  DrawDroidPortrait(ConsoleDroidRect, 5, 3.0f, PORTRAIT_REDRAW);
  std::string err = testing::internal::GetCapturedStderr();
  SDL_RWclose(PackedPortraits[5]);
  PackedPortraits[5] = kept;

  std::string message = "ERROR: failed to unpack droid-portraits of droid-type 5\n";
  EXPECT_NE(err.find(message), std::string::npos) << err;
  // The first and the last match are at the same place, so the message was written exactly once.
  EXPECT_EQ(err.find(message), err.rfind(message));
  for (int y = ConsoleDroidRect.y; y < ConsoleDroidRect.y + ConsoleDroidRect.h; y += 7)
    for (int x = ConsoleDroidRect.x; x < ConsoleDroidRect.x + ConsoleDroidRect.w; x += 7)
      ASSERT_EQ(ColourAt(Screen, x, y), blue) << x << "," << y;
  // A type outside the packed pictures is no more than another failure.
  testing::internal::CaptureStderr();
  // The count is the first number past the packed pictures, and the message shows it to be 24.
  DrawDroidPortrait(ConsoleDroidRect, PORTRAIT_COUNT, 3.0f, PORTRAIT_RESTART);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("droid-type 24"), std::string::npos);
}

// A portrait strip narrower than one frame is drawn still and reported once
// for its type, however often the page draws it again.
TEST_F(DroidPageReferenceScene, NarrowPortraitStripIsReportedOnceForItsType) {
  // The two widths differ so that the warnings, which name the width and not the type, can be told
  // apart.
  struct Strip {
    int type, width;
    std::vector<char> bytes;
    SDL_RWops *kept;
  } strips[2] = {{5, 40, std::vector<char>(65536), nullptr}, {6, 50, std::vector<char>(65536), nullptr}};
  // Taken by reference, since the stream made below keeps pointing into the vector's bytes and the
  // original stream is stored in the entry for the way back.
  for (Strip &strip : strips) {
    SDL_Surface *picture = MakeSurface(24, strip.width, PortraitRect.h);
    Fill(picture, 0, 200, 0);
    SDL_RWops *out = SDL_RWFromMem(strip.bytes.data(), (int)strip.bytes.size());
    ASSERT_EQ(SDL_SaveBMP_RW(picture, out, 0), 0);
    // After saving, the write position stands at the end of the picture, which gives its size
    // within the larger buffer.
    int size = SDL_RWtell(out);
    SDL_RWclose(out);
    SDL_FreeSurface(picture);
    strip.kept = PackedPortraits[strip.type];
    PackedPortraits[strip.type] = SDL_RWFromConstMem(strip.bytes.data(), size);
  }
  UseVirtualClock(1, 1000, 0);
  testing::internal::CaptureStderr();
  // Type 5 comes back after type 6, so remembering just the last reported type would warn a second
  // time.
  for (int type : {5, 6, 5}) {
    DrawDroidPortrait(ConsoleDroidRect, type, 3.0f, PORTRAIT_RESTART);
    // 50 passes of 100 ms make 5 seconds, more than one whole cycle of 3 seconds.
    for (int pass = 0; pass < 50; pass++) {
      AdvanceVirtualClock(100);
      DrawDroidPortrait(ConsoleDroidRect, type, 3.0f, PORTRAIT_REDRAW);
    }
  }
  std::string err = testing::internal::GetCapturedStderr();
  UseVirtualClock(0, 0, 0);
  // Green 200 is 0xc8, and the point 5 pixels in lies well inside the 40 pixel strip.
  EXPECT_EQ(ColourAt(Screen, ConsoleDroidRect.x + 5, ConsoleDroidRect.y + 5), 0x00c800u);
  for (Strip &strip : strips) {
    SDL_RWclose(PackedPortraits[strip.type]);
    PackedPortraits[strip.type] = strip.kept;
    char message[100];
    snprintf(message, sizeof message, "WARNING: Only one frame found. Width droid-pics=%d, Frame-width=%d\n",
             strip.width, PortraitRect.w);
    EXPECT_NE(err.find(message), std::string::npos) << err;
    EXPECT_EQ(err.find(message), err.rfind(message)) << message;
  }
}

}  // namespace
