// SPDX-License-Identifier: GPL-2.0-or-later
// Loading every picture and font of the game and the theme in use, and changing the theme.
#include "render/pictures.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "data/marked_text.h"
#include "data/ruleset.h"
#include "render/combat_view.h"
#include "render/fonts.h"
#include "render/map_blocks.h"
#include "core/layout.h"
#include "render/picture_scaling.h"
#include "render/picture_set.h"
#include "render/rescale.h"
#include "render/takeover_sheet.h"
#include "render/text.h"
#include "render/themes.h"
#include "render/video.h"
#include "play/bullets_blasts.h"

static int first_call = 1;

static const char *PlainFile(const char *name) { return find_file(name, "graphics/", PLAIN_DIR, CRITICAL); }

static void ProgressDot(void) { PrintAtCursor(Screen, -1, -1, "."); }

static const char *const PICTURES_FUNCTION = "In function 'int InitPictures ( void ):";

// A theme's config.theme and every picture of it decoded and checked, before
// any picture in use is freed.
struct ThemeFiles {
  ThemeData data;
  SDL_Surface *sheets[THEME_SHEETS];
  // A sheet the first frame does not show, checked by its size only and
  // decoded when first drawn (the file, else empty).
  char late[THEME_SHEETS][FIND_FILE_PATH_SIZE];
};

static void ReleaseThemeFiles(ThemeFiles *files) {
  ReleaseThemeData(&files->data);
  for (SDL_Surface *&sheet : files->sheets) FreePicture(&sheet);
  memset(files->late, 0, sizeof files->late);
}

// The last row and the widest row of phases a sheet of animations is cut to.
static void PhaseGrid(const int *phases, int types, int *rows, int *columns) {
  for (int t = 0; t < types; t++)
    if (phases[t] > 0) {
      *rows = t + 1;
      if (phases[t] > *columns) *columns = phases[t];
    }
}

// Whether a sheet of w x h holds every block the loader cuts from it; the
// ship views are taken whole.
static int SheetFits(const ThemeLoad *load, int sheet, int w, int h, const char *path, const ThemeData *data) {
  const char *name = ThemeSheetNames[sheet];
  int need_w = 0, need_h = 0;
  if (sheet == THEME_SHEET_TAKEOVER) {
    TakeoverSheetNeeds(&need_w, &need_h);
    if (w >= need_w && h >= need_h) return 1;
    return ThemeProblem(load, PICTURES_FUNCTION, name, "too small",
                        "%s is %d x %d, too small for the takeover pieces (needs %d x %d)", path, w, h, need_w, need_h);
  }
  int rows = 0, columns = 0;
  const SDL_Rect *block = &SourceBlockRect;
  if (sheet == THEME_SHEET_MAP_BLOCKS) {
    rows = LEVEL_COLORS;
    columns = TILE_CODE_COUNT;
  } else if (sheet == THEME_SHEET_DROIDS) {
    rows = 2;
    columns = DROID_PHASES;
  } else if (sheet == THEME_SHEET_BULLET) {
    PhaseGrid(data->bullet_phases, data->bullet_count, &rows, &columns);
  } else if (sheet == THEME_SHEET_BLAST) {
    PhaseGrid(data->blast_phases, RULESET_BLAST_TYPES, &rows, &columns);
  } else if (sheet == THEME_SHEET_DIGITS) {
    rows = 1;
    columns = 2 * DIGIT_PICTURES;
    block = &SourceDigitRect;
  }
  if (SheetHoldsGrid(w, h, rows, columns, block, &need_w, &need_h)) return 1;
  return ThemeProblem(load, PICTURES_FUNCTION, name, "too small",
                      "%s is %d x %d, too small for its grid of %d x %d blocks of %d x %d (needs %d x %d)", path, w, h,
                      rows, columns, block->w, block->h, need_w, need_h);
}

// The size a PNG file's header gives; 0 when the file is no PNG.
static int PngSize(const char *path, int *w, int *h) {
  unsigned char head[24];
  FILE *file = fopen(path, "rb");
  if (file == nullptr) return 0;
  size_t got = fread(head, 1, sizeof head, file);
  fclose(file);
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (got != sizeof head || memcmp(head, signature, 8) != 0 || memcmp(head + 12, "IHDR", 4) != 0) return 0;
  unsigned long width = (unsigned long)head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
  unsigned long height = (unsigned long)head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
  if (width == 0 || height == 0 || width > 65535 || height > 65535) return 0;
  *w = (int)width;
  *h = (int)height;
  return 1;
}

// The takeover pieces and the ship views are not on the first frame: at the
// first load a PNG of them is checked by the size in its header and decoded
// when first drawn. A theme change decodes them at once, so that a theme that
// cannot be used is refused before anything changes.
static int DecodedLater(int sheet, const char *path, int *w, int *h) {
  int late = sheet == THEME_SHEET_TAKEOVER || sheet == THEME_SHEET_SHIP_ON || sheet == THEME_SHEET_SHIP_OFF ||
             sheet == THEME_SHEET_MAP_BLOCKS;
  return late && first_call && PngSize(path, w, h);
}

// Reads the theme's config.theme and decodes and checks each of its pictures;
// 1 when all of them can be used.
static int LoadThemeFiles(const ThemeLoad *load, ThemeFiles *files) {
  if (!ReadThemeData(load, &files->data)) return 0;
  for (int sheet = 0; sheet < THEME_SHEETS; sheet++) {
    const char *found = FindThemeFile(load, ThemeSheetNames[sheet]);
    if (found == nullptr) return 0;
    char path[FIND_FILE_PATH_SIZE];
    snprintf(path, sizeof path, "%s", found);
    int w = 0, h = 0;
    if (DecodedLater(sheet, path, &w, &h)) {
      snprintf(files->late[sheet], sizeof files->late[sheet], "%s", path);
      if (!SheetFits(load, sheet, w, h, path, &files->data)) return 0;
      continue;
    }
    files->sheets[sheet] = IMG_Load(path);
    if (files->sheets[sheet] == nullptr)
      return ThemeProblem(load, PICTURES_FUNCTION, ThemeSheetNames[sheet], "unreadable", "%s cannot be decoded: %s",
                          path, IMG_GetError());
    if (!SheetFits(load, sheet, files->sheets[sheet]->w, files->sheets[sheet]->h, path, &files->data)) return 0;
  }
  return 1;
}

// Replaces *slot by block (row, column) of the held sheet; a block that cannot
// be cut counts against the whole load.
static void CutInto(SDL_Surface **slot, int row, int column, const SDL_Rect *block, int *ok) {
  FreePicture(slot);
  *slot = CutBlock(nullptr, row, column, block, 0);
  if (*slot == nullptr) *ok = 0;
}

// The whole picture of a file, converted.
static SDL_Surface *WholePicture(const char *path, int *ok) {
  SDL_Surface *picture = LoadWholePicture(path);
  if (picture == nullptr) *ok = 0;
  return picture;
}

// The pictures of the screens that the first frame does not show (console,
// takeover), decoded when their screen first draws: at start-up their files
// are found (a missing one ends the program as before) and tried for reading.
struct LateEntry {
  SDL_Surface **slot;
  const char *file;
};
static const LateEntry LateEntries[LATE_PLAIN_PICTURES] = {{&TakeoverBgPicture, "takeover_bg.jpg"},
                                                           {&ConsoleFgPicture, "console_fg.png"},
                                                           {&ConsoleBg1Picture, "console_bg1.jpg"},
                                                           {&ConsoleBg2Picture, "console_bg2.jpg"}};
static char late_paths[LATE_PICTURES][FIND_FILE_PATH_SIZE];

static void PlanLatePictures(int *ok) {
  for (int which = 0; which < LATE_PLAIN_PICTURES; which++) {
    const char *path = PlainFile(LateEntries[which].file);
    snprintf(late_paths[which], sizeof late_paths[which], "%s", path);
    FreePicture(LateEntries[which].slot);
    if (!FileReadable(late_paths[which])) {
      DebugLog(0, "ERROR: Couldn't load image %s: %s\n", late_paths[which], "the file cannot be read");
      *ok = 0;
    }
  }
}

// The theme's sheets decoded late, as the load would have made them.
static void LoadLateSheet(int which, SDL_Surface **slot) {
  SDL_Surface *decoded = IMG_Load(late_paths[which]);
  if (decoded == nullptr) {
    DebugLog(0, "ERROR: Couldn't load image %s: %s\n", late_paths[which], IMG_GetError());
    return;
  }
  if (which == LATE_TAKEOVER_SHEET) {
    LoadTakeoverPictures(decoded);
    ScaleTakeoverSheet(GameConfig.Vid_ScaleFactor);
  } else {
    *slot = decoded;  // the side views are kept as decoded
    ScalePicture(slot, GameConfig.Vid_ScaleFactor);
  }
}

void LoadLatePicture(int which) {
  if (which < 0 || which >= LATE_PICTURES) return;
  SDL_Surface **slot = which < LATE_PLAIN_PICTURES    ? LateEntries[which].slot
                       : which == LATE_TAKEOVER_SHEET ? &TakeoverElementsPicture
                       : which == LATE_SHIP_ON        ? &ShipOnPicture
                                                      : &ShipOffPicture;
  // Once tried, a picture that did not load is not tried again every frame.
  if (*slot != nullptr || late_paths[which][0] == '\0') return;
  HoldFrameDuration();
  if (which < LATE_PLAIN_PICTURES) {
    *slot = LoadWholePicture(late_paths[which]);
    if (*slot != nullptr && GameConfig.Vid_ScaleFactor != 1.0f) RescaleForScreen(slot, GameConfig.Vid_ScaleFactor, 1);
  } else {
    LoadLateSheet(which, slot);
  }
  late_paths[which][0] = '\0';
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

// Makes the decoded sheet the one CutBlock cuts from.
static void HoldThemeSheet(ThemeFiles *files, int sheet) {
  HoldCutSheet(files->sheets[sheet], ThemeSheetNames[sheet]);
  files->sheets[sheet] = nullptr;
}

// Takes a decoded picture over as it is.
static void TakeAsIs(SDL_Surface **slot, ThemeFiles *files, int sheet) {
  FreePicture(slot);
  *slot = files->sheets[sheet];
  files->sheets[sheet] = nullptr;
}

static void CutThemeSheets(ThemeFiles *files, int *ok) {
  if (files->sheets[THEME_SHEET_MAP_BLOCKS] == nullptr) {
    // Each deck colour is cut when a deck of it is first drawn.
    PlanMapBlocks(files->late[THEME_SHEET_MAP_BLOCKS], GameConfig.Vid_ScaleFactor);
  } else {
    ForgetMapBlockSheet();
    HoldThemeSheet(files, THEME_SHEET_MAP_BLOCKS);
    for (int color = 0; color < LEVEL_COLORS; color++)
      for (int tile = 0; tile < TILE_CODE_COUNT; tile++) {
        // A zoomed tile of the deck overview goes with its source.
        if (MapBlockPictures[color][tile] != MapBlockSources[color][tile]) FreePicture(&MapBlockPictures[color][tile]);
        CutInto(&MapBlockSources[color][tile], color, tile, &SourceBlockRect, ok);
        MapBlockPictures[color][tile] = MapBlockSources[color][tile];
      }
  }
  ProgressDot();

  HoldThemeSheet(files, THEME_SHEET_DROIDS);
  for (int phase = 0; phase < DROID_PHASES; phase++) {
    CutInto(&InfluencerPictures[phase], 0, phase, &SourceBlockRect, ok);
    CutInto(&EnemyPictures[phase], 1, phase, &SourceBlockRect, ok);
    // Copied onto the compose block with their alpha, not blended.
    if (InfluencerPictures[phase] != nullptr) SDL_SetAlpha(InfluencerPictures[phase], 0, SDL_ALPHA_OPAQUE);
    if (EnemyPictures[phase] != nullptr) SDL_SetAlpha(EnemyPictures[phase], 0, SDL_ALPHA_OPAQUE);
  }
  ProgressDot();

  HoldThemeSheet(files, THEME_SHEET_BULLET);
  for (int type = 0; type < BulletTypeCount; type++)
    for (int k = 0; k < RULESET_MAX_PHASES; k++) {
      // Phase slots beyond the theme's count stay empty.
      if (k < Bulletmap[type].phases)
        CutInto(&Bulletmap[type].pictures[k], type, k, &SourceBlockRect, ok);
      else
        FreePicture(&Bulletmap[type].pictures[k]);
    }
  ProgressDot();

  HoldThemeSheet(files, THEME_SHEET_BLAST);
  for (int type = 0; type < RULESET_BLAST_TYPES; type++)
    for (int k = 0; k < RULESET_MAX_PHASES; k++) {
      if (k < Blastmap[type].phases)
        CutInto(&Blastmap[type].pictures[k], type, k, &SourceBlockRect, ok);
      else
        FreePicture(&Blastmap[type].pictures[k]);
    }
  ProgressDot();

  HoldThemeSheet(files, THEME_SHEET_DIGITS);
  for (int digit = 0; digit < DIGIT_PICTURES; digit++) {
    CutInto(&InfluencerDigitPictures[digit], 0, digit, &SourceDigitRect, ok);
    CutInto(&EnemyDigitPictures[digit], 0, digit + DIGIT_PICTURES, &SourceDigitRect, ok);
  }
  ProgressDot();

  static const int late_sheets[3][2] = {{THEME_SHEET_TAKEOVER, LATE_TAKEOVER_SHEET},
                                        {THEME_SHEET_SHIP_ON, LATE_SHIP_ON},
                                        {THEME_SHEET_SHIP_OFF, LATE_SHIP_OFF}};
  for (const int *late : late_sheets)
    snprintf(late_paths[late[1]], sizeof late_paths[late[1]], "%s", files->late[late[0]]);
  if (files->sheets[THEME_SHEET_TAKEOVER] != nullptr)
    LoadTakeoverPictures(files->sheets[THEME_SHEET_TAKEOVER]);
  else
    FreePicture(&TakeoverElementsPicture);
  files->sheets[THEME_SHEET_TAKEOVER] = nullptr;
  ProgressDot();

  TakeAsIs(&ShipOnPicture, files, THEME_SHEET_SHIP_ON);
  TakeAsIs(&ShipOffPicture, files, THEME_SHEET_SHIP_OFF);
}

// The pictures no theme provides, loaded by the first call only.
static void LoadFixedPictures(int *ok) {
  ComposeBlock = MakeAlphaBlock(BlockRect.w, BlockRect.h);
  if (ComposeBlock == nullptr) *ok = 0;
  ArrowCursor = MakeCursor(ArrowCursorImage);
  CrosshairCursor = MakeCursor(CrosshairCursorImage);
  PlanLatePictures(ok);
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
    PlanPortrait(type, path);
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

// The start of every load: the frame clock held, the fonts of the first
// call, the progress line. Returns the font to select again at the end.
static BitmapFont *BeginLoading(void) {
  HoldFrameDuration();
  BitmapFont *old_font = SelectedFont();
  if (first_call) LoadGameFonts();
  SelectFont(FpsDisplayFont);
  PrintAtCursor(Screen, UserRect.x + 50, ScreenRect.h - 100, "Loading Theme config ...");
  return old_font;
}

// Replaces the theme's pictures in use by the checked files, loads what the
// first call loads, and scales everything.
static int InstallTheme(ThemeFiles *files, BitmapFont *old_font) {
  int ok = 1;
  ApplyThemeData(&files->data);
  PrintAtCursor(Screen, -1, -1, " ok\n");

  PrintAtCursor(Screen, UserRect.x + 50, -1, "Loading image data ");
  CutThemeSheets(files, &ok);
  ReleaseThemeFiles(files);
  if (first_call) LoadFixedPictures(&ok);
  ReleaseCutSheet();
  PrintAtCursor(Screen, -1, -1, " ok\n");

  RescaleAllPictures(GameConfig.Vid_ScaleFactor);
  ForgetRotatedBullets();
  // Each droid picture is composed when a droid of its type and phase is first drawn.
  ForgetComposedDroids();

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
  ForgetMapBlockSheet();
  for (char *path : late_paths) path[0] = '\0';
  ReleaseGameFonts();
  first_call = 1;
}

int InitPictures(void) {
  BitmapFont *old_font = BeginLoading();
  // At start-up a stored theme that cannot load gives way to the default one,
  // which the settings then keep.
  char why[THEME_REASON_SIZE];
  int may_fall_back =
      first_call && strcmp(GameConfig.Theme_Name, DEFAULT_THEME_NAME) != 0 && ThemeIndex(DEFAULT_THEME_NAME) >= 0;
  ThemeLoad load = {GameConfig.Theme_Name, may_fall_back ? why : nullptr, sizeof why};
  ThemeFiles files = {};
  if (!LoadThemeFiles(&load, &files)) {
    ReleaseThemeFiles(&files);
    DebugLog(0, "WARNING: the game starts with theme %s instead\n", DEFAULT_THEME_NAME);
    snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", DEFAULT_THEME_NAME);
    ThemeList.current_theme = ThemeIndex(DEFAULT_THEME_NAME);
    load.why = nullptr;  // the last resort: a problem ends the program with its report
    LoadThemeFiles(&load, &files);
  }
  return InstallTheme(&files, old_font);
}

int ChangeTheme(int index, char *why, size_t why_size) {
  if (index < 0 || index >= ThemeList.theme_count || ThemeList.theme_names[index] == nullptr) {
    if (why != nullptr) snprintf(why, why_size, "no such theme");
    return 0;
  }
  BitmapFont *old_font = BeginLoading();
  ThemeLoad load = {ThemeList.theme_names[index], why, why_size};
  ThemeFiles files = {};
  if (!LoadThemeFiles(&load, &files)) {
    ReleaseThemeFiles(&files);
    SelectFont(old_font);
    return 0;
  }
  ThemeList.current_theme = index;
  snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", ThemeList.theme_names[index]);
  return InstallTheme(&files, old_font);
}
