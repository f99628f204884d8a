// SPDX-License-Identifier: GPL-2.0-or-later
// The frame loop: the steps of one frame in their fixed order, the per-frame counters, the victory test.
#include "app/game_loop.h"

#include "app/startup.h"

#include <SDL.h>

#include <climits>
#include <cmath>

#include "core/frame_clock.h"
#include "core/input.h"
#include "core/screen_hooks.h"
#include "core/settings.h"
#include "play/kept_mission.h"
#include "play/mission.h"
#include "data/ruleset.h"
#include "devtools/cheat_menu.h"
#include "world/enemies.h"
#include "play/enemy_movement.h"
#include "world/influencer.h"
#include "play/influencer_movement.h"
#include "play/special_fields.h"
#include "render/combat_view.h"
#include "render/effects.h"
#include "core/layout.h"
#include "render/picture_set.h"
#include "render/text.h"
#include "render/video.h"
#include "sound/sound.h"
#include "ui/menus.h"
#include "ui/mission_screens.h"
#include "play/bullets_blasts.h"
#include "world/map_queries.h"
#include "world/ship.h"

enum { ALERT_LEVEL_MAX = 3, DECK_COLOR_DARK = 6 };

void AdvanceFrameCounters(void) {
  // FrameDuration is fetched anew at each use: it changes when the hold flag is cleared.
  InBlastSoundTimer += FrameDuration();
  RefreshSoundTimer += FrameDuration();
  Me.cry_time += FrameDuration();
  Me.timer += FrameDuration();
  if (CurLevel != nullptr && CurLevel->light_timer >= 0) CurLevel->light_timer -= FrameDuration();
  Me.transfer_sound_time += FrameDuration();
  Me.text_time += FrameDuration();
  DoorTimer += FrameDuration();

  // The timers above used the duration from before a hold; from here on it measures again.
  if (FrameHoldFlag) FrameHoldFlag = 0;

  if (Me.reload_wait > 0) {
    Me.reload_wait -= FrameDuration();
    if (Me.reload_wait < 0) Me.reload_wait = 0;
  }

  // The shown score follows the score by at most one point per frame.
  if ((float)ShownScore < Score && ShownScore < INT_MAX) ShownScore++;
  if (Score < (float)ShownScore && ShownScore > INT_MIN) ShownScore--;

  if (DeathCount > 0) {
    DeathCount -= FrameDuration() * DeathCountDrainRate;
    if (DeathCount < 0) DeathCount = 0;
  }
  // A ruleset without an alert step goes to the top level at the first kill.
  float alert = AlertStep > 0 ? DeathCount / (float)AlertStep : (DeathCount > 0 ? ALERT_LEVEL_MAX : 0);
  AlertLevel = alert >= ALERT_LEVEL_MAX ? ALERT_LEVEL_MAX : (int)alert;
  Score += AlertLevel * AlertBonusRate * FrameDuration();

  for (Enemy &e : AllEnemys) {
    if (e.status == STATUS_OUT) continue;
    if (e.wait_time > 0) {
      e.wait_time -= FrameDuration();
      if (e.wait_time < 0) e.wait_time = 0;
    }
    if (e.reload_wait > 0) {
      e.reload_wait -= FrameDuration();
      if (e.reload_wait <= 0) e.reload_wait = 0;
    }
    e.text_time += FrameDuration();
  }
}

// What the paused deck shows that the animation changes: the pictures of the
// Influencer, of the droids on the deck and of the refresh tiles, and the rate
// shown; the pause draws the deck again only when this changes.
static uint32_t PausedPictureState(void) {
  uint32_t h = 2166136261u;
  auto mix = [&h](int value) { h = (h ^ (uint32_t)value) * 16777619u; };
  mix((int)Me.phase);
  mix((int)((long)nearbyintf(RefreshPhaseCounter) % 4));
  int count = EnemySlotsInUse();
  for (int i = 0; i < count; i++) {
    const Enemy &e = AllEnemys[i];
    if (e.status != STATUS_OUT && CurLevel != nullptr && e.deck == CurLevel->number) mix((int)e.phase);
  }
  if (GameConfig.Draw_Framerate) mix(FramesPerSecond());
  return h;
}

// The paused deck is drawn at most this often: the droids turn some twenty
// pictures a second, each at its own moment.
enum { PAUSE_REDRAW_MS = 30 };

// Still the picture of the deck until Space: everything animates in place,
// nothing moves; "c" holds even the animation, for screenshots. Between the
// animation's pictures the pause only sleeps.
void PauseGame(void) {
  Me.status = STATUS_PAUSE;
  Assemble_Combat_Picture(COMBAT_FLUSH);
  uint32_t shown = PausedPictureState();
  uint32_t drawn_at = ClockTicks();
  int cheese = 0;
  for (;;) {
    PassOfWaitingLoop();
    StartFrameTiming();
    if (!cheese) {
      AdvanceInfluencePhase();
      AnimateRefresh();
      AdvanceEnemyPhases();
    }
    ShowBanner(nullptr, nullptr, 0);
    uint32_t state = PausedPictureState();
    uint32_t now = ClockTicks();
    if (state != shown && now - drawn_at >= PAUSE_REDRAW_MS) {
      Assemble_Combat_Picture(COMBAT_FLUSH);
      shown = state;
      drawn_at = now;
    }
    ClockDelay(WAITING_PASS_MS);
    FinishFrameTiming();
    if (KeyTaken('c')) {
      cheese = !cheese;
      Me.status = cheese ? STATUS_CHEESE : STATUS_PAUSE;
    }
    if (KeyTaken(SDLK_SPACE)) break;
  }
}

void HandleSpecialKeys(void) {
  // Each key is taken every frame, so a press is never kept for later.
  if (KeyTaken('q')) AskQuit();
  if (KeyTaken('c') && ModHeld(KMOD_ALT) && ModHeld(KMOD_CTRL) && ModHeld(KMOD_SHIFT)) RunCheatMenu();
  if (KeyTaken(SDLK_ESCAPE)) RunMainMenu();
  if (KeyTaken('p')) PauseGame();
  if (KeyTaken(SDLK_F12)) {
    // Drawn again unflushed, so the picture holds the view without the name of
    // a shot taken a moment before.
    Assemble_Combat_Picture(0);
    SaveScreenshot();
  }
}

void DarkenClearedDeck(void) {
  if (CurLevel->empty == 1 && CurLevel->light_timer <= 0 && CurLevel->color != DECK_COLOR_DARK) {
    CurLevel->color = DECK_COLOR_DARK;
    ChangeMusic("BYCOLOR", CurLevel->color);
  }
}

void DetectMissionVictory(void) {
  // A frame that has begun the defeat is not won as well.
  if (GameOver || Me.status == STATUS_TERMINATED) return;
  int count = EnemySlotsInUse();
  for (int i = 0; i < count; i++)
    if (IsLiveStatus(AllEnemys[i].status)) return;
  // A ship without any droid is won at once.
  Score += MISSION_BONUS;
  OpenVictoryScreens();
  GameOver = 1;
}

static FrameStepHook frame_step_hook = nullptr;

void SetFrameStepHook(FrameStepHook hook) { frame_step_hook = hook; }

static void Step(const char *name) {
  if (frame_step_hook != nullptr) frame_step_hook(name);
}

void RunFrameSteps(int mode) {
  Step("AdvanceFrameCounters");
  AdvanceFrameCounters();
  if (mode == FRAME_FULL) {
    Step("HandleSpecialKeys");
    HandleSpecialKeys();
    ShowPointerIfWanted();
  }
  Step("OperateDoors");
  OperateDoors();
  Step("AnimateRefresh");
  AnimateRefresh();
  Step("AdvanceBlasts");
  AdvanceBlasts();
  Step("UpdateAlertTiles");
  UpdateAlertTiles();
  if (mode == FRAME_FULL) {
    Step("ShowBanner");
    ShowBanner(nullptr, nullptr, 0);
  }
  Step("AdvanceBullets");
  AdvanceBullets();
  // What is drawn is the state after the last frame's movement, before this frame's hits.
  if (mode == FRAME_FULL) {
    Step("Assemble_Combat_Picture");
    Assemble_Combat_Picture(COMBAT_FLUSH);
  }
  Step("CheckBulletHits");
  for (int n = 0; n < MAX_BULLETS; n++) CheckBulletHits(n);
  Step("MoveInfluence");
  MoveInfluence();
  Step("MoveAllEnemies");
  MoveAllEnemies();
  Step("ResolveInfluenceWallContact");
  ResolveInfluenceWallContact();
  Step("CheckInfluenceDroidContacts");
  CheckInfluenceDroidContacts();
  Step("DarkenClearedDeck");
  DarkenClearedDeck();
  Step("DetectMissionVictory");
  DetectMissionVictory();
}

void RunFrame(void) {
  StartFrameTiming();
  RunFrameSteps(FRAME_FULL);
  // The sleep is part of the frame's length, so every motion still keeps its speed.
  KeepFrameRate(KnownFrameRateLimit(GameConfig.Frame_Rate_Limit));
  FinishFrameTiming();
}

// The ship's pictures of the lift and console screens follow the picture scale.
void ScaleShipRects(float factor) {
  if (factor == 1.0f) return;
  // By deck number, as the side view lights them, whatever the numbers.
  for (int d = 0; d < SHIP_MAX_LEVELS; d++)
    for (int r = 0; r < curShip.deck_rect_counts[d] && r < SHIP_MAX_DECK_RECTS; r++)
      ScaleRect(&curShip.deck_rects[d][r], factor);
  // Shafts are stored by their own numbers, which may leave gaps; the ones
  // the lift file leaves out are empty.
  for (int r = 0; r < SHIP_MAX_LIFT_ROWS; r++) ScaleRect(&curShip.lift_row_rects[r], factor);
}

// A mission kept by the last run's quit question is offered before the
// briefing; one that cannot be read is reported and set aside. 1 resumed.
static int ResumeKeptMission(void) {
  int kept = PrepareKeptMission(MAIN_MISSION);
  if (kept == KEPT_SET_ASIDE) ShowStartNote(KeptMissionNote());
  if (kept != KEPT_READY || !AskResumeMission()) return 0;
  return ResumePreparedMission() == 0;
}

void StartNextMission(int first) {
  int resumed = first && ResumeKeptMission();
  if (!resumed) {
    ForgetKeptMission();  // a new mission replaces a kept one
    InitNewMission(MAIN_MISSION);
    NoteMissionIdentity(MAIN_MISSION);
  }
  ScaleShipRects(GameConfig.Vid_ScaleFactor);
  if (resumed)
    ShowDeckAfresh();
  else
    RunMissionIntro();
  MissionInPlay = 1;
}

void RunMissionLoop(void) {
  for (int first = 1;; first = 0) {
    StartNextMission(first);
    ReturnFreedMemory();
    while (!GameOver) RunFrame();
    MissionInPlay = 0;
  }
}

void StartHeadlessRun(uint32_t frame_ms) {
  ResetFrameClock();
  UseVirtualClock(1, 0, 0);
  StartFrameTiming();
  AdvanceVirtualClock(frame_ms);
  FinishFrameTiming();
}

void RunHeadlessFrame(uint32_t frame_ms) {
  StartFrameTiming();
  RunFrameSteps(FRAME_HEADLESS);
  AdvanceVirtualClock(frame_ms);
  FinishFrameTiming();
}

void StopHeadlessRun(void) { UseVirtualClock(0, 0, 0); }
