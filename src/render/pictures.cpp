#include "render/pictures.h"

#include <SDL_image.h>

#include <cstdio>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "data/marked_text.h"
#include "data/ruleset.h"
#include "render/combat_view.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/picture_scaling.h"
#include "render/picture_set.h"
#include "render/takeover_sheet.h"
#include "render/text.h"
#include "render/themes.h"
#include "render/video.h"
#include "play/bullets_blasts.h"

static int first_call = 1;

static const char *ThemeFile(const char *name) { return find_file(name, "graphics/", THEME_DIR, CRITICAL); }
static const char *PlainFile(const char *name) { return find_file(name, "graphics/", PLAIN_DIR, CRITICAL); }

static void ProgressDot(void) { PrintAtCursor(Screen, -1, -1, "."); }

// Replaces *slot by block (row, column) of the held sheet; a block that cannot
// be cut counts against the whole load.
static void CutInto(SDL_Surface **slot, int row, int column, const SDL_Rect *block, int *ok) {
  FreePicture(slot);
  *slot = CutBlock(nullptr, row, column, block, 0);
  if (*slot == nullptr) *ok = 0;
}

// The whole picture of a file, converted; nothing held for the next cut.
static SDL_Surface *WholePicture(const char *path, int *ok) {
  SDL_Surface *picture = CutBlock(path, 0, 0, nullptr, 0);
  if (picture == nullptr) *ok = 0;
  return picture;
}

// Pictures kept as loaded, not converted.
static SDL_Surface *LoadAsIs(const char *path, int *ok) {
  SDL_Surface *picture = IMG_Load(path);
  if (picture == nullptr) {
    DebugLog(0, "ERROR: Couldn't load image %s: %s\n", path, IMG_GetError());
    *ok = 0;
  }
  return picture;
}

static void LoadThemeSheets(int *ok) {
  CutBlock(ThemeFile("map_blocks.png"), 0, 0, nullptr, CUT_SHEET_ONLY);
  for (int color = 0; color < DECK_COLORS; color++)
    for (int tile = 0; tile < TILE_CODES; tile++) {
      // A zoomed tile of the deck overview goes with its source.
      if (MapBlockPictures[color][tile] != MapBlockSources[color][tile]) FreePicture(&MapBlockPictures[color][tile]);
      CutInto(&MapBlockSources[color][tile], color, tile, &SourceBlockRect, ok);
      MapBlockPictures[color][tile] = MapBlockSources[color][tile];
    }
  ProgressDot();

  CutBlock(ThemeFile("droids.png"), 0, 0, nullptr, CUT_SHEET_ONLY);
  for (int phase = 0; phase < DROID_PHASES; phase++) {
    CutInto(&InfluencerPictures[phase], 0, phase, &SourceBlockRect, ok);
    CutInto(&EnemyPictures[phase], 1, phase, &SourceBlockRect, ok);
    // Copied onto the compose block with their alpha, not blended.
    if (InfluencerPictures[phase] != nullptr) SDL_SetAlpha(InfluencerPictures[phase], 0, SDL_ALPHA_OPAQUE);
    if (EnemyPictures[phase] != nullptr) SDL_SetAlpha(EnemyPictures[phase], 0, SDL_ALPHA_OPAQUE);
  }
  ProgressDot();

  CutBlock(ThemeFile("bullet.png"), 0, 0, nullptr, CUT_SHEET_ONLY);
  for (int type = 0; type < BulletTypeCount; type++)
    for (int k = 0; k < RULESET_MAX_PHASES; k++) {
      // Phase slots beyond the theme's count stay empty.
      if (k < Bulletmap[type].phases)
        CutInto(&Bulletmap[type].pictures[k], type, k, &SourceBlockRect, ok);
      else
        FreePicture(&Bulletmap[type].pictures[k]);
    }
  ProgressDot();

  CutBlock(ThemeFile("blast.png"), 0, 0, nullptr, CUT_SHEET_ONLY);
  for (int type = 0; type < RULESET_BLAST_TYPES; type++)
    for (int k = 0; k < RULESET_MAX_PHASES; k++) {
      if (k < Blastmap[type].phases)
        CutInto(&Blastmap[type].pictures[k], type, k, &SourceBlockRect, ok);
      else
        FreePicture(&Blastmap[type].pictures[k]);
    }
  ProgressDot();

  CutBlock(ThemeFile("digits.png"), 0, 0, nullptr, CUT_SHEET_ONLY);
  for (int digit = 0; digit < DIGIT_PICTURES; digit++) {
    CutInto(&InfluencerDigitPictures[digit], 0, digit, &SourceDigitRect, ok);
    CutInto(&EnemyDigitPictures[digit], 0, digit + DIGIT_PICTURES, &SourceDigitRect, ok);
  }
  ProgressDot();

  LoadTakeoverPictures();
  ProgressDot();

  FreePicture(&ShipOnPicture);
  ShipOnPicture = LoadAsIs(ThemeFile("ship_on.png"), ok);
  FreePicture(&ShipOffPicture);
  ShipOffPicture = LoadAsIs(ThemeFile("ship_off.png"), ok);
}

// The pictures no theme provides, loaded by the first call only.
static void LoadFixedPictures(int *ok) {
  ComposeBlock = MakeAlphaBlock(BlockRect.w, BlockRect.h);
  if (ComposeBlock == nullptr) *ok = 0;
  TakeoverBgPicture = WholePicture(PlainFile("takeover_bg.jpg"), ok);
  ArrowCursor = MakeCursor(ArrowCursorImage);
  CrosshairCursor = MakeCursor(CrosshairCursorImage);
  ConsoleFgPicture = WholePicture(PlainFile("console_fg.png"), ok);
  ConsoleBg1Picture = WholePicture(PlainFile("console_bg1.jpg"), ok);
  ConsoleBg2Picture = WholePicture(PlainFile("console_bg2.jpg"), ok);
  ProgressDot();
  ArrowUpPicture = LoadAsIs(PlainFile("arrow_up.png"), ok);
  ArrowDownPicture = LoadAsIs(PlainFile("arrow_down.png"), ok);
  ArrowRightPicture = LoadAsIs(PlainFile("arrow_right.png"), ok);
  ArrowLeftPicture = LoadAsIs(PlainFile("arrow_left.png"), ok);
  BannerPicture = WholePicture(PlainFile("banner.png"), ok);
  ProgressDot();

  // Always the first 24 droid types, whatever the ruleset holds beyond them.
  for (int type = 0; type < PORTRAIT_COUNT; type++) {
    char name[RULESET_NAME_SIZE + 8];
    const char *type_name = type < DroidTypeCount ? Druidmap[type].name : "";
    snprintf(name, sizeof name, "%s.jpg", type_name);
    const char *path = find_file(name, "graphics/", PLAIN_DIR, SILENT);
    if (path == nullptr) {
      snprintf(name, sizeof name, "%s.png", type_name);
      path = PlainFile(name);
    }
    FreeRawPic(PackedPortraits[type]);
    PackedPortraits[type] = load_raw_pic(path);
  }
  {
    char name[RULESET_NAME_SIZE + 8];
    snprintf(name, sizeof name, "%s.png", PORTRAIT_COUNT - 1 < DroidTypeCount ? Druidmap[PORTRAIT_COUNT - 1].name : "");
    FinalDroidPicture = WholePicture(PlainFile(name), ok);
  }

  const char *ashes = find_file("Ashes.png", "graphics/", PLAIN_DIR, WARN_MISSING);
  if (ashes != nullptr) {
    CutBlock(ashes, 0, 0, nullptr, CUT_SHEET_ONLY);
    CutInto(&DecalPictures[0], 0, 0, &SourceBlockRect, ok);
    CutInto(&DecalPictures[1], 0, 1, &SourceBlockRect, ok);
  } else {
    DebugLog(0, "WARNING: deactivated display of droid-decals\n");
    GameConfig.ShowDecals = 0;
    for (SDL_Surface *&decal : DecalPictures) FreePicture(&decal);
  }
}

// The rotated pictures of the bullets in flight were made from the old set.
static void ForgetRotatedBullets(void) {
  for (Bullet &bullet : AllBullets) {
    if (bullet.pictures_made)
      for (SDL_Surface *&picture : bullet.pictures) FreePicture(&picture);
    bullet.pictures_made = 0;
  }
}

int InitPictures(void) {
  int ok = 1;
  HoldFrameDuration();
  BitmapFont *old_font = SelectedFont();
  if (first_call) LoadGameFonts();

  SelectFont(FpsDisplayFont);
  PrintAtCursor(Screen, UserRect.x + 50, ScreenRect.h - 100, "Loading Theme config ...");
  LoadThemeConfigurationFile();
  PrintAtCursor(Screen, -1, -1, " ok\n");

  PrintAtCursor(Screen, UserRect.x + 50, -1, "Loading image data ");
  LoadThemeSheets(&ok);
  if (first_call) LoadFixedPictures(&ok);
  ReleaseCutSheet();
  PrintAtCursor(Screen, -1, -1, " ok\n");

  RescaleAllPictures(GameConfig.Vid_ScaleFactor);
  ForgetRotatedBullets();
  ForgetComposedDroids();
  // Play draws droids of every type: their pictures are made now, not mid-game.
  ComposeAllDroids();

  SelectFont(old_font);
  first_call = 0;
  return ok;
}

void ReleasePictures(void) {
  ForgetRotatedBullets();
  ForgetComposedDroids();
  for (int type = 0; Bulletmap != nullptr && type < BulletTypeCount; type++)
    for (SDL_Surface *&picture : Bulletmap[type].pictures) FreePicture(&picture);
  for (BlastSpec &blast : Blastmap)
    for (SDL_Surface *&picture : blast.pictures) FreePicture(&picture);
  FreePicture(&TakeoverElementsPicture);
  ReleasePictureSet();
  ReleaseGameFonts();
  first_call = 1;
}

int ChangeTheme(int index) {
  if (index < 0 || index >= ThemeList.theme_count || ThemeList.theme_names[index] == nullptr) return 0;
  ThemeList.current_theme = index;
  snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", ThemeList.theme_names[index]);
  return InitPictures();
}
