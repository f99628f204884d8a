// SPDX-License-Identifier: GPL-2.0-or-later
// The briefing, the intro page of the Influencer's unit, the victory and the defeat screens.
#include "ui/mission_screens.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/screen_hooks.h"
#include "core/shutdown.h"
#include "core/types.h"
#include "data/highscores.h"
#include "data/marked_text.h"
#include "play/kept_mission.h"
#include "play/mission.h"
#include "play/enemy_movement.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "render/effects.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/picture_set.h"
#include "render/text.h"
#include "render/video.h"
#include "shipsystems/droid_pages.h"
#include "sound/sound.h"
#include "ui/highscore_screens.h"
#include "play/bullets_blasts.h"
#include "world/ship.h"

enum {
  INTRO_MS = 3500,
  VICTORY_AFTERMATH_MS = 2000,
  END_TITLE_SECONDS = 6,
  DEFEAT_AFTERMATH_MS = 2000,
  WHITE_NOISE_MS = 2000,
  TERMINATED_MS = 3500,
  AFTERMATH_FRAME_RATE = 60  // the deck going on after the end, at a display's pace
};

void Title(const char *briefing) {
  char name[MISSION_FILE_NAME_SIZE];
  ReadMissionName(briefing, "The title song in the sound subdirectory for this mission is : ", name, sizeof name);
  ChangeMusic(name, CurLevel != nullptr ? CurLevel->color : 0);

  SDL_SetClipRect(Screen, nullptr);
  ReadMissionName(briefing, "The title picture in the graphics subdirectory for this mission is : ", name, sizeof name);
  ShowPicture(find_file(name, "graphics/", PLAIN_DIR, CRITICAL));
  MakeGridOnScreen(&ScreenRect);
  Me.status = STATUS_BRIEFING;
  SelectFont(QuilFont);
  ShowBanner(nullptr, nullptr, BANNER_FORCE);

  SDL_Rect rect = UserRectFull;
  rect.x += 10;
  rect.w -= 10;
  const char *p = briefing;
  for (;;) {
    const char *start = strstr(p, BRIEFING_PAGE_START);
    if (start == nullptr) break;
    const char *text = start + strlen(BRIEFING_PAGE_START);
    const char *end = strstr(text, BRIEFING_PAGE_END);
    if (end == nullptr)
      FatalDataProblem("In function 'void Title ( char* MissionBriefingPointer ):",
                       "The mission file %s has a briefing page without its end marker \"%s\".", MissionFilePath,
                       BRIEFING_PAGE_END);
    size_t length = (size_t)(end - text);
    char *page = (char *)MyMalloc((long)length + 1);
    memcpy(page, text, length);
    int cut_short = ShowScrollingText(page, &rect, 0);
    free(page);
    if (cut_short == 1) break;
    p = text;
  }
}

void ShowMissionBriefing(const char *mission_text) {
  Title(LocateStringInData(mission_text, BRIEFING_START));
  ClearScreen();
  ShowBanner(nullptr, nullptr, BANNER_FORCE);
}

void RunMissionIntro(void) {
  ConfirmTaken();  // a press left from before the screen does not end it
  int type = Me.type;
  DrawDroidInfoPage(type, DROID_PAGE_MISSION_START, 0);
  DrawDroidPortrait(ConsoleDroidRect, type, 3.0f, PORTRAIT_RESTART);
  uint32_t t0 = ClockTicks();
  while (ClockTicks() - t0 < INTRO_MS) {
    if (ConfirmTaken()) break;
    DrawDroidPortrait(ConsoleDroidRect, type, 3.0f, 0);
    ClockDelay(WAITING_PASS_MS);
  }
  ShowDeckAfresh();
}

void ShowDeckAfresh(void) {
  ClearScreen();
  ShowBanner(nullptr, nullptr, BANNER_FORCE | BANNER_NO_FLUSH);
  FlipDisplay();
  GameOver = 0;
  SetPointerShape(CrosshairCursor);
  ShowPointer();
}

void PlayVictorySequence(void) {
  ForgetKeptMission();  // the mission is over
  ChangeMusic(EndTitleSong, CurLevel != nullptr ? CurLevel->color : 0);
  HidePointer();
  ShownScore = TruncateToInt(Score);
  Me.status = STATUS_VICTORY;
  ShowBanner(nullptr, nullptr, BANNER_FORCE);
  ConfirmTaken();  // a press left from before the screen does not end it

  // The deck goes on: blasts burn out and shots fly on, but nobody moves.
  // Each pass is a measured frame, so they fly at their speed at any pace.
  uint32_t t0 = ClockTicks();
  while (ClockTicks() - t0 < VICTORY_AFTERMATH_MS) {
    StartFrameTiming();
    ShowBanner(nullptr, nullptr, 0);
    AdvanceBlasts();
    AdvanceBullets();
    Assemble_Combat_Picture(COMBAT_FLUSH);
    KeepFrameRate(AFTERMATH_FRAME_RATE);
    FinishFrameTiming();
  }

  SDL_Rect rect = UserRectFull;
  SDL_SetClipRect(Screen, nullptr);
  MakeGridOnScreen(&rect);
  FlipDisplay();
  rect.x += 10;
  rect.w -= 20;
  // The title rolls above the status strip, whose texts stay under the grid.
  if (StatusTextRect.h > 0 && StatusTextRect.y > rect.y && StatusTextRect.y < rect.y + rect.h)
    rect.h = (Uint16)(StatusTextRect.y - rect.y);
  SelectFont(QuilFont);
  ShowScrollingText(EndTitleText != nullptr ? EndTitleText : "", &rect, END_TITLE_SECONDS);
  ConfirmTaken();  // a press left from before the screen does not end it
}

void DrawTerminatedScreen(void) {
  Assemble_Combat_Picture(COMBAT_FLUSH);
  MakeGridOnScreen(&UserRect);

  SDL_Rect picture = DrawFinalDroidPicture();
  int x = picture.x, y = picture.y;

  SelectFont(QuilFont);
  int h = GlyphHeight(QuilFont);
  ShowWrappedText("Transmission", x - h, y - h, &UserRect);
  // Right under the part of the picture that was drawn.
  ShowWrappedText("Terminated", x - h, y + picture.h, &UserRect);
  PrintAtCursor(Screen, -1, -1, "\n");
}

void RunDefeatScreens(void) {
  HidePointer();
  ForgetKeptMission();  // the mission is over
  // The score is in the table from the moment of the defeat, nameless: a quit
  // or a closed window from here on keeps it.
  int place = InsertHighscore(Score, (time_t)CalendarNow());

  // Slow motion: every frame counts half its length; droids walk and shoot,
  // but shots hit nothing. Input is read only for the end of the program.
  uint32_t t0 = ClockTicks();
  while (ClockTicks() - t0 < DEFEAT_AFTERMATH_MS) {
    DoubleFrameRate();
    StartFrameTiming();
    ShowBanner(nullptr, nullptr, 0);
    AdvanceBlasts();
    AdvanceBullets();
    MoveAllEnemies();
    Assemble_Combat_Picture(COMBAT_FLUSH);
    KeepFrameRate(AFTERMATH_FRAME_RATE);
    FinishFrameTiming();
    PassOfWaitingLoop();
    PollInput();
  }
  StopMusic();
  HoldFrameDuration();

  ShowWhiteNoise(Screen, UserRect, WHITE_NOISE_MS);
  DrawTerminatedScreen();
  PlayDefeatSound();
  FlipDisplay();

  // Not skippable: the keys are read only for the end of the program.
  uint32_t t1 = ClockTicks();
  while (ClockTicks() - t1 < TERMINATED_MS) {
    ClockDelay(WAITING_PASS_MS);
    PassOfWaitingLoop();
    PollInput();
  }

  EnterHighscore(place);
}

void InstallMissionScreens(void) {
  SetBriefingScreenHook(ShowMissionBriefing);
  SetVictoryScreensHook(PlayVictorySequence);
  SetDefeatScreensHook(RunDefeatScreens);
}
