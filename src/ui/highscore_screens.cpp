#include "ui/highscore_screens.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>

#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/input.h"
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

void EnterHighscore(void) {
  float score = Score;
  Score = 0;
  ShownScore = 0;
  if (score <= 0) return;
  Me.status = STATUS_DEBRIEFING;
  int place = InsertHighscore(score);
  if (place < 0) return;

  BitmapFont *old_font = SelectedFont();
  SelectFont(HighscoreFont);
  Assemble_Combat_Picture(0);
  MakeGridOnScreen(&UserRect);

  SDL_Rect picture = DrawFinalDroidPicture();
  int x = picture.x, y = picture.y;
  int h = GlyphHeight(QuilFont);
  ShowWrappedText("Great Score !", x - h, y - h, &UserRect);
  ShowWrappedText("Enter your name: ", x - 5 * h, y + PortraitRect.h, &UserRect);
  FlipDisplay();
  SDL_SetClipRect(Screen, nullptr);

  char *name = GetString(HIGHSCORE_NAME_LENGTH, 2);
  FillHighscoreEntry(place, name != nullptr ? name : "", score, time(nullptr));
  free(name);
  PrintAtCursor(Screen, -1, -1, "\n");
  SelectFont(old_font);
}

void ShowHighscoreTable(void) {
  if (Highscores[0] == nullptr) LoadHighscoreTable();
  const char *background = find_file("transfer.jpg", "graphics/", PLAIN_DIR, WARN_MISSING);
  if (background != nullptr) ShowPicture(background);
  MakeGridOnScreen(&ScreenRect);
  ShowBanner(nullptr, nullptr, BANNER_FORCE);

  BitmapFont *old_font = SelectedFont();
  SelectFont(HighscoreFont);
  int w = GlyphWidth(HighscoreFont, 'M');
  int h = GlyphHeight(HighscoreFont);
  int x0 = ScreenRect.w / 8;
  int name_x = x0 + 3 * w;
  int score_x = x0 + 13 * w;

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
