// SPDX-License-Identifier: GPL-2.0-or-later
// The in-game menu, its option menus, the credits and the quit question.
#include "ui/menus.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/shared_flags.h"
#include "core/shutdown.h"
#include "core/types.h"
#include "data/marked_text.h"
#include "play/kept_mission.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "render/effects.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/pictures.h"
#include "render/text.h"
#include "render/themes.h"
#include "render/video.h"
#include "sound/sound.h"
#include "ui/highscore_screens.h"

enum { MENU_TEXT_SIZE = 120, MENU_MAX_LINES = 8, START_NOTE_MS = 8000 };

// The darkened game picture behind every menu; replaced by each PrepareMenuScreen.
static SDL_Surface *menu_background = nullptr;
static int line_height = 0;

// The game picture under a menu: banner and combat view, darkened.
static void DrawGamePicture(int with_droids) {
  ShowBanner(nullptr, nullptr, BANNER_FORCE | BANNER_NO_FLUSH);
  Assemble_Combat_Picture(with_droids ? 0 : COMBAT_MAP_ONLY);
  SDL_SetClipRect(Screen, nullptr);
  MakeGridOnScreen(&ScreenRect);
}

static void DrawMenuText(int x, int y, const char *text) { DrawText(Screen, MenuFont, x, y, text); }

static void DrawMenuCursor(int x, int y) { PutInfluence(x, y); }

static const char *OnOff(int value) { return value ? "ON" : "OFF"; }

static const char *FrameRateLimitText(int limit) {
  switch (KnownFrameRateLimit(limit)) {
    case 60:
      return "60";
    case 120:
      return "120";
    default:
      return "none";
  }
}

// The limit steps further along none, 60, 120 (negative steps back), round.
static int StepFrameRateLimit(int limit, int steps) {
  int at = 0;
  for (int k = 0; k < FRAME_RATE_LIMIT_COUNT; k++)
    if (FrameRateLimits[k] == KnownFrameRateLimit(limit)) at = k;
  at = ((at + steps) % FRAME_RATE_LIMIT_COUNT + FRAME_RATE_LIMIT_COUNT) % FRAME_RATE_LIMIT_COUNT;
  return FrameRateLimits[at];
}

int MenuCursorStep(int cursor, int line_count, int delta) {
  cursor += delta;
  if (cursor < 1) return line_count;
  if (cursor > line_count) return 1;
  return cursor;
}

int ToggledSetting(int value) { return value == 0 ? 1 : 0; }

// The screen as it is now becomes the menu background; the menu font is set.
static void KeepMenuBackground(void) {
  if (menu_background != nullptr) SDL_FreeSurface(menu_background);
  // A copy in the screen's own format, so drawing it back changes no pixel.
  menu_background = Screen != nullptr ? SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE) : nullptr;
  ResetWheel();
  HidePointer();
  SelectFont(MenuFont);
  line_height = GlyphHeight(MenuFont) + 2;
}

void PrepareMenuScreen(int with_droids) {
  HoldFrameDuration();
  SDL_SetClipRect(Screen, nullptr);
  Me.status = STATUS_MENU;
  ClearScreen();
  DrawGamePicture(with_droids);
  KeepMenuBackground();
}

// The background, the Influencer in front of the selected line, every line, flipped.
static void DrawMenu(const char lines[][MENU_TEXT_SIZE], int line_count, int cursor) {
  if (menu_background != nullptr) SDL_BlitSurface(menu_background, nullptr, Screen, nullptr);
  DrawMenuCursor(MenuRect.x, (int)(MenuRect.y + (cursor - 1.5) * line_height));
  for (int k = 1; k <= line_count; k++)
    DrawMenuText(OptionsMenuRect.x, MenuRect.y + (k - 1) * line_height, lines[k - 1]);
  FlipDisplay();
}

// Up and down with keys, "w"/"s" and the wheel; returns 1 when the cursor moved.
static int MoveMenuCursor(int *cursor, int line_count) {
  int moved = 0;
  if (MenuUpTaken()) {
    PlaySample(SOUND_ENTRY_MENU_MOVE);
    *cursor = MenuCursorStep(*cursor, line_count, -1);
    moved = 1;
  }
  if (MenuDownTaken()) {
    PlaySample(SOUND_ENTRY_MENU_MOVE);
    *cursor = MenuCursorStep(*cursor, line_count, +1);
    moved = 1;
  }
  return moved;
}

// The loop of the main and the display menu: fill writes the line texts, act
// runs the action of a selected line and returns 1 to leave the menu.
typedef void (*FillLines)(char lines[][MENU_TEXT_SIZE]);
typedef int (*LineAction)(int line);

static void RunMenuLoop(int line_count, uint32_t delay, FillLines fill, LineAction act) {
  char lines[MENU_MAX_LINES][MENU_TEXT_SIZE];
  int cursor = 1;
  int leave = 0;
  while (!leave) {
    fill(lines);
    DrawMenu(lines, line_count, cursor);
    int happened = 0;
    while (!happened) {
      ClockDelay(delay);
      PassOfWaitingLoop();
      if (KeyTaken(SDLK_ESCAPE)) leave = happened = 1;
      if (ConfirmTaken()) {
        PlaySample(SOUND_ENTRY_MENU_SELECT);
        if (act(cursor)) leave = 1;
        happened = 1;
      }
      if (MoveMenuCursor(&cursor, line_count)) happened = 1;
    }
  }
}

static void FillMainLines(char lines[][MENU_TEXT_SIZE]) {
  static const char *const texts[7] = {"Back to Game", "Graphics & Sound", "On-Screen Displays", "Legacy Options",
                                       "Highscores",   "Credits",          "Quit Game"};
  for (int i = 0; i < 7; i++) snprintf(lines[i], MENU_TEXT_SIZE, "%s", texts[i]);
}

static int MainAction(int line) {
  switch (line) {
    case 1:
      return 1;
    case 2:
      RunSoundGraphicsMenu();
      break;
    case 3:
      RunDisplayMenu();
      break;
    case 4:
      RunLegacyMenu();
      break;
    case 5:
      ShowHighscoreTable();
      break;
    case 6:
      ShowCredits();
      break;
    case 7:
      AskQuit();
      break;
    default:
      break;
  }
  return 0;
}

void RunMainMenu(void) {
  PrepareMenuScreen(1);
  RunMenuLoop(7, 10, FillMainLines, MainAction);
  ClearScreen();
  Me.status = STATUS_MOBILE;
  BannerDirty = 1;
  ShowPointer();
}

void RunSoundGraphicsMenu(void) {
  enum { LINE_MUSIC = 1, LINE_EFFECTS, LINE_GAMMA, LINE_FULLSCREEN, LINE_FRAME_LIMIT, LINE_BACK, LINES = LINE_BACK };
  char lines[MENU_MAX_LINES][MENU_TEXT_SIZE];
  int cursor = 1;
  int leave = 0;
  while (!leave) {
    snprintf(lines[0], MENU_TEXT_SIZE, "Background Music: %1.2f", GameConfig.Current_BG_Music_Volume);
    snprintf(lines[1], MENU_TEXT_SIZE, "Sound Effects: %1.2f", GameConfig.Current_Sound_FX_Volume);
    snprintf(lines[2], MENU_TEXT_SIZE, "Gamma: %1.2f", GameConfig.Current_Gamma_Correction);
    snprintf(lines[3], MENU_TEXT_SIZE, "Fullscreen Mode: %s", OnOff(GameConfig.UseFullscreen));
    snprintf(lines[4], MENU_TEXT_SIZE, "Frame rate limit: %s", FrameRateLimitText(GameConfig.Frame_Rate_Limit));
    snprintf(lines[5], MENU_TEXT_SIZE, "Back");
    DrawMenu(lines, LINES, cursor);
    int happened = 0;
    while (!happened) {
      ClockDelay(WAITING_PASS_MS);
      PassOfWaitingLoop();
      if (KeyTaken(SDLK_ESCAPE)) leave = happened = 1;
      // Only the line under the cursor reads its keys.
      int increase = 0, decrease = 0;
      if (cursor >= LINE_MUSIC && cursor <= LINE_GAMMA) {
        increase = KeyTaken(SDLK_RIGHT) || KeyTaken('d') || MouseRightTaken();
        decrease = KeyTaken(SDLK_LEFT) || KeyTaken('a') || MouseLeftTaken();
      }
      for (int step = 0; step < 2; step++) {
        int up = step == 0;
        if (!(up ? increase : decrease)) continue;
        happened = 1;
        if (cursor == LINE_MUSIC) {
          GameConfig.Current_BG_Music_Volume = VolumeStep(GameConfig.Current_BG_Music_Volume, up);
          SetMusicVolume(GameConfig.Current_BG_Music_Volume);
        } else if (cursor == LINE_EFFECTS) {
          GameConfig.Current_Sound_FX_Volume = VolumeStep(GameConfig.Current_Sound_FX_Volume, up);
          SetSoundVolume(GameConfig.Current_Sound_FX_Volume);
        } else {
          // Gamma has no bounds either way.
          float g = (float)((double)GameConfig.Current_Gamma_Correction + (up ? 0.05 : -0.05));
          GameConfig.Current_Gamma_Correction = g;
          SetDisplayGamma(g);
        }
        PlaySample(SOUND_ENTRY_MENU_MOVE);
      }
      switch (cursor) {
        case LINE_MUSIC:
        case LINE_EFFECTS:
        case LINE_GAMMA:
          break;
        case LINE_FULLSCREEN:
          if (ConfirmTaken()) {
            ToggleFullscreen();
            GameConfig.UseFullscreen = ToggledSetting(GameConfig.UseFullscreen);
            SettingChosen(&GameConfig.UseFullscreen);  // the file keeps it, whatever the command line said
            PlaySample(SOUND_ENTRY_MENU_SELECT);
            happened = 1;
          }
          break;
        case LINE_FRAME_LIMIT: {
          // Select and right go on to the next limit, left back to the one before.
          int next = ConfirmTaken() + KeyTaken(SDLK_RIGHT) + KeyTaken('d') + MouseRightTaken();
          int previous = KeyTaken(SDLK_LEFT) + KeyTaken('a');
          if (next || previous) {
            GameConfig.Frame_Rate_Limit = StepFrameRateLimit(GameConfig.Frame_Rate_Limit, next - previous);
            PlaySample(next ? SOUND_ENTRY_MENU_SELECT : SOUND_ENTRY_MENU_MOVE);
            happened = 1;
          }
          break;
        }
        case LINE_BACK:
          if (ConfirmTaken()) {
            PlaySample(SOUND_ENTRY_MENU_SELECT);
            leave = happened = 1;
          }
          break;
        default:
          DebugLog(0, "WARNING: illegal menu selection: %d\n", cursor);
          break;
      }
      if (MoveMenuCursor(&cursor, LINES)) happened = 1;
    }
  }
}

static void FillDisplayLines(char lines[][MENU_TEXT_SIZE]) {
  snprintf(lines[0], MENU_TEXT_SIZE, "Show Position: %s", OnOff(GameConfig.Draw_Position));
  snprintf(lines[1], MENU_TEXT_SIZE, "Show Framerate: %s", OnOff(GameConfig.Draw_Framerate));
  snprintf(lines[2], MENU_TEXT_SIZE, "Show Energy: %s", OnOff(GameConfig.Draw_Energy));
  snprintf(lines[3], MENU_TEXT_SIZE, "Show DeathCount: %s", OnOff(GameConfig.Draw_DeathCount));
  snprintf(lines[4], MENU_TEXT_SIZE, "Back");
}

static int DisplayAction(int line) {
  int *setting = nullptr;
  switch (line) {
    case 1:
      setting = &GameConfig.Draw_Position;
      break;
    case 2:
      setting = &GameConfig.Draw_Framerate;
      break;
    case 3:
      setting = &GameConfig.Draw_Energy;
      break;
    case 4:
      setting = &GameConfig.Draw_DeathCount;
      break;
    default:
      return 1;
  }
  *setting = ToggledSetting(*setting);
  // The background shows the change at once.
  PrepareMenuScreen(1);
  return 0;
}

void RunDisplayMenu(void) { RunMenuLoop(5, WAITING_PASS_MS, FillDisplayLines, DisplayAction); }

void SetStrictlyClassic(void) {
  GameConfig.Droid_Talk = 0;
  GameConfig.ShowDecals = 0;
  GameConfig.TakeoverActivates = 1;
  GameConfig.AllMapVisible = 1;
  GameConfig.FullUserRect = 0;
  UserRect = UserRectClassic;
}

int ApplyTheme(int chosen, char *note, size_t note_size) {
  int reloaded = 0;
  if (chosen >= 0 && chosen < ThemeList.theme_count && chosen != ThemeList.current_theme &&
      ThemeList.theme_names[chosen] != nullptr) {
    char why[THEME_REASON_SIZE];
    // A theme that cannot load leaves the one in use as it was.
    reloaded = ChangeTheme(chosen, why, sizeof why) == 1;
    if (!reloaded && note != nullptr)
      snprintf(note, note_size, "Theme %s cannot load: %s", ThemeList.theme_names[chosen], why);
  }
  PrepareMenuScreen(1);
  return reloaded;
}

// A note under the menu lines, centred, in the menu font where it fits the
// screen and in the small font where it does not.
static void DrawMenuNote(int line_count, const char *note) {
  BitmapFont *font = MeasureText(MenuFont, note) <= Screen->w - 8 ? MenuFont : FpsDisplayFont;
  DrawCenteredText(Screen, font, MenuRect.y + line_count * line_height, note);
  FlipDisplay();
}

static const char *ThemeNameAt(int index) {
  if (index < 0 || index >= ThemeList.theme_count || ThemeList.theme_names[index] == nullptr) return "";
  return ThemeList.theme_names[index];
}

// The lines of the legacy menu, from the top (1).
enum {
  LEGACY_CLASSIC = 1,
  LEGACY_WINDOW,
  LEGACY_THEME,
  LEGACY_TALK,
  LEGACY_DECALS,
  LEGACY_MAP,
  LEGACY_TRANSFER,
  LEGACY_BACK,
  LEGACY_LINES = LEGACY_BACK
};

static void FillLegacyLines(char lines[][MENU_TEXT_SIZE]) {
  snprintf(lines[0], MENU_TEXT_SIZE, "Set to Strictly Classic");
  snprintf(lines[1], MENU_TEXT_SIZE, "Combat window: %s", GameConfig.FullUserRect ? "Full" : "Classic");
  snprintf(lines[2], MENU_TEXT_SIZE, "Graphics theme: %s", ThemeNameAt(ThemeList.current_theme));
  snprintf(lines[3], MENU_TEXT_SIZE, "Droid Talk : %s", OnOff(GameConfig.Droid_Talk));
  snprintf(lines[4], MENU_TEXT_SIZE, "Show Decals : %s", OnOff(GameConfig.ShowDecals));
  snprintf(lines[5], MENU_TEXT_SIZE, "All Map Visible: %s", OnOff(GameConfig.AllMapVisible));
  snprintf(lines[6], MENU_TEXT_SIZE, "Transfer = Activate: %s", GameConfig.TakeoverActivates ? "YES" : "NO");
  snprintf(lines[7], MENU_TEXT_SIZE, "Back");
}

// The theme a choice of the legacy menu goes to, and whether one was chosen.
struct ThemeChoice {
  int chosen;
  int count;
  int made;
};

// A selection on a line of the legacy menu; 1 when it leaves the menu.
static int LegacyAction(int line, ThemeChoice *theme) {
  switch (line) {
    case LEGACY_CLASSIC:
      SetStrictlyClassic();
      theme->chosen = 0;
      theme->made = 1;
      return 0;
    case LEGACY_WINDOW:
      GameConfig.FullUserRect = ToggledSetting(GameConfig.FullUserRect);
      UserRect = GameConfig.FullUserRect == 1 ? UserRectFull : UserRectClassic;
      PrepareMenuScreen(1);
      return 0;
    case LEGACY_THEME:
      theme->chosen = (theme->chosen + theme->count - 1) % theme->count;
      theme->made = 1;
      PlaySample(SOUND_ENTRY_MENU_MOVE);
      return 0;
    case LEGACY_TALK:
      GameConfig.Droid_Talk = ToggledSetting(GameConfig.Droid_Talk);
      return 0;
    case LEGACY_DECALS:
      GameConfig.ShowDecals = ToggledSetting(GameConfig.ShowDecals);
      PrepareMenuScreen(1);
      return 0;
    case LEGACY_MAP:
      GameConfig.AllMapVisible = ToggledSetting(GameConfig.AllMapVisible);
      PrepareMenuScreen(1);
      return 0;
    case LEGACY_TRANSFER:
      GameConfig.TakeoverActivates = ToggledSetting(GameConfig.TakeoverActivates);
      return 0;
    default:
      return 1;
  }
}

// Left and right are taken on every line; only the theme line acts on them.
// Whether they stepped the theme.
static int ThemeStepTaken(int line, ThemeChoice *theme) {
  int previous = KeyTaken(SDLK_LEFT) || KeyTaken('a');
  int next = KeyTaken(SDLK_RIGHT) || KeyTaken('d') || MouseRightTaken();
  int stepped = 0;
  if (line == LEGACY_THEME && previous) {
    theme->chosen = (theme->chosen + theme->count - 1) % theme->count;
    theme->made = stepped = 1;
    PlaySample(SOUND_ENTRY_MENU_MOVE);
  }
  if (line == LEGACY_THEME && next) {
    theme->chosen = (theme->chosen + 1) % theme->count;
    theme->made = stepped = 1;
    PlaySample(SOUND_ENTRY_MENU_SELECT);
  }
  return stepped;
}

void RunLegacyMenu(void) {
  char lines[MENU_MAX_LINES][MENU_TEXT_SIZE];
  int cursor = 1;
  int leave = 0;
  // Why the chosen theme did not load, shown once; room for the longest name and reason.
  char note[THEME_NAME_SIZE + THEME_REASON_SIZE + 32] = "";
  int refused = -1;  // that theme: the next choice goes on from it
  while (!leave) {
    FillLegacyLines(lines);
    DrawMenu(lines, LEGACY_LINES, cursor);
    if (note[0] != '\0') DrawMenuNote(LEGACY_LINES, note);
    note[0] = '\0';

    ThemeChoice theme = {refused >= 0 ? refused : ThemeList.current_theme,
                         ThemeList.theme_count > 0 ? ThemeList.theme_count : 1, 0};
    int happened = 0;
    while (!happened) {
      ClockDelay(WAITING_PASS_MS);
      PassOfWaitingLoop();
      if (KeyTaken(SDLK_ESCAPE)) leave = happened = 1;
      if (ConfirmTaken()) {
        PlaySample(SOUND_ENTRY_MENU_SELECT);
        happened = 1;
        if (LegacyAction(cursor, &theme)) leave = 1;
      }
      if (ThemeStepTaken(cursor, &theme)) happened = 1;
      if (MoveMenuCursor(&cursor, LEGACY_LINES)) {
        ForgetKey(SDLK_RIGHT);
        ForgetKey(SDLK_LEFT);
        happened = 1;
      }
    }
    if (theme.made) {
      int changed = ApplyTheme(theme.chosen, note, sizeof note);
      refused = !changed && note[0] != '\0' ? theme.chosen : -1;
    }
  }
}

// Our own work, and the lettering's source, in two columns under the title,
// each heading over its lines: seven lines a column end above the droids'
// line-up in the lower part of the picture.
struct CreditSection {
  int column;  // 0 at the left, 1 at the right
  const char *heading;
  const char *lines[6];
};
static const CreditSection Credits[] = {
    {0, "PROGRAMMING:", {"The Corvane team", nullptr}},
    {0, "ARTWORK:", {"The Corvane team", "Lettering: DejaVu", "(c) Bitstream, Inc.", nullptr}},
    {1,
     "MUSIC MODULES:",
     {"The Corvane team", "Velmora, Vexa", "Homecoming, Quillfern", "Ombrel, Iron Vale", "Talvine, The Long Haul",
      "Harbor Menu"}},
};

void ShowCredits(void) {
  SDL_SetClipRect(Screen, nullptr);
  ShowPicture(find_file("credits.jpg", "graphics/", PLAIN_DIR, CRITICAL));
  MakeGridOnScreen(&ScreenRect);
  SelectFont(MenuFont);
  int h = GlyphHeight(MenuFont);
  int w = GlyphWidth(MenuFont, 'm');
  PrintAtCursor(Screen, UserRect.x + UserRect.w / 2 - 2 * w, h, "CREDITS\n");
  // The left column starts a letter in from the edge; the right one ends as far from the other edge.
  int widest = 0;
  for (const CreditSection &section : Credits) {
    if (section.column == 0) continue;
    widest = std::max(widest, MeasureText(MenuFont, section.heading));
    for (const char *line : section.lines)
      if (line != nullptr) widest = std::max(widest, MeasureText(MenuFont, line));
  }
  const int x[2] = {w, ScreenRect.w - w - widest};
  const int top = TextCursorY;
  int y[2] = {top, top};
  for (const CreditSection &section : Credits) {
    int c = section.column;
    if (y[c] > top) y[c] += PrintLineStep();  // a blank line after the section above
    PrintAtCursor(Screen, x[c], y[c], "%s\n", section.heading);
    for (const char *line : section.lines) {
      if (line == nullptr) break;
      PrintAtCursor(Screen, x[c], -1, "%s\n", line);
    }
    y[c] = TextCursorY;
  }
  FlipDisplay();
  for (;;) {
    if (ConfirmTaken() || KeyTaken(SDLK_ESCAPE)) break;
    ClockDelay(50);
    PassOfWaitingLoop();
  }
}

void AskQuit(void) {
  PrepareMenuScreen(1);
  ForgetKey('y');
  ForgetKey('n');
  const char *question = "Do you really want to quit? (y - A /n - B) ";
  // A tenth into the window where the question fits after it, else centred in
  // the window; a window narrower than the question breaks it at blanks.
  int width = MeasureText(MenuFont, question);
  int right = UserRect.x + UserRect.w;
  int x = UserRect.x + UserRect.w / 10;
  int y = UserRect.y + UserRect.h / 2;
  if (x + width > right) x = UserRect.x + (UserRect.w - width) / 2;
  if (x < UserRect.x) x = UserRect.x;
  if (x + width <= right)
    DrawMenuText(x, y, question);
  else
    ShowWrappedText(question, x, y, &UserRect);
  FlipDisplay();
  for (;;) {
    if (KeyHeld('y')) {
      KeepMissionOnQuit();  // only while a mission is in play
      ShutdownProgram(0);
    }
    if (KeyHeld('n')) return;
    ClockDelay(WAITING_PASS_MS);
    PassOfWaitingLoop();
  }
}

// The title picture, clean of the start-up's progress lines, darkened: the
// background of a menu drawn before any deck is shown.
static void PrepareStartMenuScreen(void) {
  HoldFrameDuration();
  SDL_SetClipRect(Screen, nullptr);
  ShowPicture(find_file("title.jpg", "graphics/", PLAIN_DIR, CRITICAL));
  MakeGridOnScreen(&ScreenRect);
  KeepMenuBackground();
}

int AskResumeMission(void) {
  PrepareStartMenuScreen();
  char lines[MENU_MAX_LINES][MENU_TEXT_SIZE];
  snprintf(lines[0], MENU_TEXT_SIZE, "Resume mission");
  snprintf(lines[1], MENU_TEXT_SIZE, "New mission");
  int cursor = 1;
  ConfirmTaken();  // a press left from before the screen does not choose
  for (;;) {
    DrawMenu(lines, 2, cursor);
    int happened = 0;
    while (!happened) {
      ClockDelay(10);
      PassOfWaitingLoop();
      // Escape chooses nothing: a new mission would lose the kept one.
      if (ConfirmTaken()) {
        PlaySample(SOUND_ENTRY_MENU_SELECT);
        ClearScreen();
        return cursor == 1;
      }
      if (MoveMenuCursor(&cursor, 2)) happened = 1;
    }
  }
}

void ShowStartNote(const char *note) {
  PrepareStartMenuScreen();
  if (menu_background != nullptr) SDL_BlitSurface(menu_background, nullptr, Screen, nullptr);
  SDL_Rect text = {(Sint16)(ScreenRect.x + ScreenRect.w / 16), (Sint16)(ScreenRect.y + ScreenRect.h / 3),
                   (Uint16)(ScreenRect.w - ScreenRect.w / 8), (Uint16)(ScreenRect.h - ScreenRect.h / 3)};
  ShowWrappedText(note, text.x, text.y, &text);
  FlipDisplay();
  ConfirmTaken();
  uint32_t t0 = ClockTicks();
  while (ClockTicks() - t0 < START_NOTE_MS && !ConfirmTaken()) {
    ClockDelay(10);
    PassOfWaitingLoop();
  }
  ClearScreen();
}
