// SPDX-License-Identifier: GPL-2.0-or-later
// The name entry after a defeat and the high-score list.
#include "ui/highscore_screens.h"

#include <SDL.h>

#include <cstdlib>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/run_recording.h"
#include "core/types.h"
#include "data/marked_text.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "render/effects.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/picture_set.h"
#include "render/text.h"
#include "render/video.h"
#include "data/highscores.h"

SDL_Rect DrawFinalDroidPicture(void) {
  SDL_Rect picture = {(Sint16)(UserRect.x + UserRect.w / 2 - PortraitRect.w / 2),
                      (Sint16)(UserRect.y + UserRect.h / 2 - PortraitRect.h / 2), PortraitRect.w, PortraitRect.h};
  SDL_Rect drawn = picture;
  if (FinalDroidPicture == nullptr) return picture;
  SDL_BlitSurface(FinalDroidPicture, nullptr, Screen, &drawn);
  // The blit leaves the part it drew; its place stays where it was meant.
  drawn.x = picture.x;
  drawn.y = picture.y;
  return drawn;
}

// A line of the name entry on a black box a little wider than it, inside the
// combat window: readable wherever it lands on the deck behind.
static void WriteOnDark(const char *text, int x, int y) {
  BitmapFont *font = SelectedFont();
  int pad = GlyphHeight(font) / 4;
  SDL_Rect box = {(Sint16)(x - pad), (Sint16)y, (Uint16)(MeasureText(font, text) + 2 * pad), (Uint16)GlyphHeight(font)};
  SDL_SetClipRect(Screen, &UserRect);
  SDL_FillRect(Screen, &box, 0);
  SDL_SetClipRect(Screen, nullptr);
  ShowWrappedText(text, x, y, &UserRect);
}

static int naming_place = -1;

static void KeepNameSoFar(const char *name) { SetHighscoreName(naming_place, name); }

void EnterHighscore(int place) {
  float score = Score;
  Score = 0;
  ShownScore = 0;
  if (score <= 0) return;
  Me.status = STATUS_DEBRIEFING;
  if (place < 0) return;

  BitmapFont *old_font = SelectedFont();
  Assemble_Combat_Picture(0);
  MakeGridOnScreen(&UserRect);
  // After the view, whose droid talk selects a font of its own.
  SelectFont(HighscoreFont);

  SDL_Rect picture = DrawFinalDroidPicture();
  int x = picture.x, y = picture.y;
  int h = GlyphHeight(QuilFont);
  WriteOnDark("Great Score !", x - h, y - h);
  WriteOnDark("Enter your name: ", x - 5 * h, y + PortraitRect.h);
  FlipDisplay();
  SDL_SetClipRect(Screen, nullptr);

  naming_place = place;
  char *name = GetString(HIGHSCORE_NAME_LENGTH, 2, KeepNameSoFar);
  naming_place = -1;
  SetHighscoreName(place, name);
  free(name);
  PrintAtCursor(Screen, -1, -1, "\n");
  SelectFont(old_font);
  // On the disk now, not only at a normal end: a handheld switched off keeps
  // it. A replay keeps nothing.
  if (!Replaying()) SaveHighscoreTable();
}

void ShowHighscoreTable(void) {
  if (Highscores[0] == nullptr) LoadHighscoreTable();
  const char *background = find_file("transfer.jpg", "graphics/", PLAIN_DIR, WARN_MISSING);
  // A picture that cannot be decoded counts as missing; without one the list
  // stands on a plain background, not over the menu it was chosen from.
  int shown = background != nullptr && ShowPictureIfReadable(background);
  if (background != nullptr && !shown)
    DebugLog(0, "WARNING: %s cannot be decoded (%s), the list is drawn without it\n", background, SDL_GetError());
  if (!shown) SDL_FillRect(Screen, nullptr, 0);
  MakeGridOnScreen(&ScreenRect);
  ShowBanner(nullptr, nullptr, BANNER_FORCE);

  BitmapFont *old_font = SelectedFont();
  SelectFont(HighscoreFont);
  int w = GlyphWidth(HighscoreFont, 'M');
  int h = GlyphHeight(HighscoreFont);
  int x0 = ScreenRect.w / 8;
  int name_x = x0 + 3 * w;
  // The score column after the widest name shown: a name of ten broad letters
  // would run into it otherwise.
  int score_x = x0 + 13 * w;
  for (int i = 0; i < HIGHSCORE_COUNT; i++) {
    int after_name = name_x + MeasureText(HighscoreFont, Highscores[i]->name) + w;
    if (after_name > score_x) score_x = after_name;
  }

  int y = UserRectFull.y + h;
  PrintCenteredText(Screen, y, "Top %d  scores\n", HIGHSCORE_COUNT);
  y += 2 * h;
  for (int i = 0; i < HIGHSCORE_COUNT; i++, y += h) {
    const HighscoreEntry *entry = Highscores[i];
    PrintText(Screen, x0, y, "%d", i + 1);
    PrintText(Screen, name_x, y, "%s", entry->name);
    if (entry->score >= 0) PrintText(Screen, score_x, y, "%ld", (long)entry->score);
  }
  FlipDisplay();

  while (!ConfirmTaken() && !KeyTaken(SDLK_ESCAPE)) ClockDelay(50);
  SelectFont(old_font);
}
