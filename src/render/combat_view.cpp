// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing the combat view (deck, remains, droids, bullets, blasts, status strip) and the banner.
#include "render/combat_view.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "core/shared_flags.h"
#include "core/shutdown.h"
#include "core/types.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "render/effects.h"
#include "render/fonts.h"
#include "render/map_blocks.h"
#include "core/layout.h"
#include "render/picture_copy.h"
#include "render/picture_set.h"
#include "render/rescale.h"
#include "render/text.h"
#include "render/video.h"
#include "sound/sound.h"
#include "play/bullets_blasts.h"
#include "world/map_queries.h"
#include "world/ship.h"

char LastLeftInfo[BANNER_LEFT_CHARS + 1] = "NOUGHT";
char LastRightInfo[BANNER_RIGHT_CHARS + 1] = "NOUGHT";
int NoHiddenDroids = 0;
SDL_Rect StatusTextRect;

void ResetCombatView(void) {
  snprintf(LastLeftInfo, sizeof LastLeftInfo, "NOUGHT");
  snprintf(LastRightInfo, sizeof LastRightInfo, "NOUGHT");
}

// The Influencer stands at the centre of the combat window.
static int CentreX(void) { return UserRect.x + UserRect.w / 2; }
static int CentreY(void) { return UserRect.y + UserRect.h / 2; }

// Top left corner of a block-sized picture of an object at (px, py).
static int ScreenX(float px) { return (int)(CentreX() + (px - Me.pos.x) * BlockRect.w - BlockRect.w / 2); }
static int ScreenY(float py) { return (int)(CentreY() + (py - Me.pos.y) * BlockRect.h - BlockRect.h / 2); }

static void BlitAt(SDL_Surface *picture, int x, int y) { DrawPicture(picture, nullptr, Screen, x, y); }

void FillRectRGB(SDL_Rect rect, Uint8 red, Uint8 green, Uint8 blue) {
  SDL_FillRect(Screen, &rect, SDL_MapRGB(Screen->format, red, green, blue));
}

// A picture index from a float phase, kept inside the slots that exist.
static int PhaseIndex(float phase, int count) {
  int index = (int)phase;
  if (index < 0 || count <= 0) return 0;
  return index < count ? index : count - 1;
}

// Body picture of the phase, with the three digits of the type number on it.
static void ComposeDroid(SDL_Surface *body, SDL_Surface *const digits[DIGIT_PICTURES], int type) {
  if (ComposeBlock == nullptr) return;
  if (body != nullptr)
    SDL_BlitSurface(body, nullptr, ComposeBlock, nullptr);
  else
    SDL_FillRect(ComposeBlock, nullptr, 0);
  if (type < 0 || type >= DroidTypeCount) return;
  const SDL_Rect *places[3] = {&FirstDigitRect, &SecondDigitRect, &ThirdDigitRect};
  const char *name = Druidmap[type].name;
  for (int i = 0; i < 3 && name[i] != '\0'; i++) {
    // Only the digits 0 to 9 have pictures.
    if (name[i] < '0' || name[i] > '9') continue;
    SDL_Surface *digit = digits[name[i] - '0'];
    if (digit == nullptr) continue;
    BlendKeepingAlpha(digit, ComposeBlock, places[i]->x, places[i]->y);
  }
}

// A droid picture depends only on its body, its phase and its type's number,
// so each one is composed once and kept run-length encoded: blending it is
// then a fraction of blending the compose block, which changes every time.
// Entries are checked against the type's name, which a new ruleset may change.
enum { COMPOSED_TYPES = 64, COMPOSED_KINDS = 2 };  // kind 0 the Influencer, 1 the enemies
struct ComposedDroid {
  SDL_Surface *picture;
  char name[RULESET_NAME_SIZE];
};
static ComposedDroid composed[COMPOSED_KINDS][COMPOSED_TYPES][DROID_PHASES];
static long composed_count = 0;

void ForgetComposedDroids(void) {
  ForgetDeckPicture();
  for (auto &kind : composed)
    for (auto &type : kind)
      for (ComposedDroid &entry : type) {
        FreePicture(&entry.picture);
        entry.name[0] = '\0';
      }
}

static SDL_Surface *ComposedPicture(int kind, int type, int phase) {
  SDL_Surface *const *bodies = kind == 0 ? InfluencerPictures : EnemyPictures;
  SDL_Surface *const *digits = kind == 0 ? InfluencerDigitPictures : EnemyDigitPictures;
  if (type < 0 || type >= COMPOSED_TYPES || type >= DroidTypeCount || ComposeBlock == nullptr) {
    ComposeDroid(bodies[phase], digits, type);
    return ComposeBlock;
  }
  ComposedDroid &entry = composed[kind][type][phase];
  if (entry.picture != nullptr && strcmp(entry.name, Druidmap[type].name) == 0) return entry.picture;
  FreePicture(&entry.picture);
  ComposeDroid(bodies[phase], digits, type);
  entry.picture = SDL_ConvertSurface(ComposeBlock, ComposeBlock->format, SDL_SWSURFACE);
  if (entry.picture == nullptr) return ComposeBlock;
  composed_count++;
  SDL_SetAlpha(entry.picture, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
  snprintf(entry.name, sizeof entry.name, "%s", Druidmap[type].name);
  return entry.picture;
}

long ComposedDroidsMade(void) { return composed_count; }

// Whether a picture at (x, y) would put any pixel inside the screen's clip.
static int InClip(const SDL_Surface *picture, int x, int y) {
  if (picture == nullptr) return 0;
  const SDL_Rect &clip = Screen->clip_rect;
  return x < clip.x + clip.w && x + picture->w > clip.x && y < clip.y + clip.h && y + picture->h > clip.y;
}

static int TalkVisible(float text_time, const char *text) {
  return text != nullptr && text_time < GameConfig.WantedTextVisibleTime && GameConfig.Droid_Talk;
}

void PutInfluence(int x, int y) {
  DebugLog(2, "\nvoid PutInfluence(void): real function call confirmed.");
  int phase = PhaseIndex(floorf(Me.phase), DROID_PHASES);
  int bw = BlockRect.w, bh = BlockRect.h;
  if (x == -1) {
    int cx = CentreX(), cy = CentreY();
    float max_energy = (Me.type >= 0 && Me.type < DroidTypeCount) ? Druidmap[Me.type].max_energy : 0;
    int low_energy = max_energy > 0 && Me.energy * 100 / max_energy <= 25;
    // The filters change the picture: those frames compose it afresh.
    SDL_Surface *picture = ComposeBlock;
    if (low_energy || Me.status == STATUS_TRANSFER)
      ComposeDroid(InfluencerPictures[phase], InfluencerDigitPictures, Me.type);
    else
      picture = ComposedPicture(0, Me.type, phase);
    if (low_energy) {
      // Pulses between full and 0.4 brightness once a second.
      float t = fmodf(Me.timer, 1.0f);
      float v = t < 0.5f ? 1 - 2 * t : 2 * t - 1;
      float f = v * 0.6f + 0.4f;
      ApplyFilter(ComposeBlock, f, f, f);
      if (Me.cry_time > 2.0f) {
        Me.cry_time = 0;
        PlayCrySound();
      }
    }
    if (Me.status == STATUS_TRANSFER) {
      ApplyFilter(ComposeBlock, 1.0f, 0.0f, 0.0f);
      if (Me.transfer_sound_time > 1.1f) {
        Me.transfer_sound_time = 0;
        PlayTransferSound();
      }
    }
    BlitAt(picture, cx - bw / 2, cy - bh / 2);
    if (TalkVisible(Me.text_time, Me.text)) {
      SelectFont(FpsDisplayFont);
      SDL_Rect room = {(Sint16)(cx + bw / 3), (Sint16)(cy - bh / 2), (Uint16)(UserRect.w / 2 - bw / 3),
                       (Uint16)(UserRect.h / 2)};
      ShowWrappedText(Me.text, cx + bw / 3, cy - bh / 2, &room);
    }
  } else {
    BlitAt(ComposedPicture(0, Me.type, phase), x, y);
  }
  DebugLog(2, "\nvoid PutInfluence(void): enf of function reached.");
}

void PutEnemy(int index, int x, int y) {
  if (index < 0 || index >= ENEMY_SLOTS || CurLevel == nullptr) return;
  const Enemy &e = AllEnemys[index];
  if (e.status == STATUS_OUT || e.status == STATUS_TERMINATED || e.deck != CurLevel->number) return;
  // A droid whose picture falls outside the window and that has no remark
  // showing draws nothing: its sight test, the costly part, is spared.
  if (x == -1 && e.type >= 0 && e.type < DroidTypeCount && !TalkVisible(e.text_time, e.text) &&
      !InClip(ComposeBlock, ScreenX(e.pos.x), ScreenY(e.pos.y)))
    return;
  if (!NoHiddenDroids && !IsVisible(e.pos)) {
    DebugLog(3, "\nvoid PutEnemy(int Enum): ONSCREEN=FALSE --> usual end of function reached.\n");
    return;
  }
  if (e.type < 0 || e.type >= DroidTypeCount) {
    DebugLog(0, "ERROR: nonexistant droid-type encountered: %d\n", e.type);
    ShutdownProgram(-1);
  }
  SDL_Surface *picture = ComposedPicture(1, e.type, PhaseIndex(e.phase, DROID_PHASES));
  if (x == -1) {
    BlitAt(picture, ScreenX(e.pos.x), ScreenY(e.pos.y));
    if (TalkVisible(e.text_time, e.text)) {
      int tx = (int)(CentreX() + BlockRect.w / 3 + (e.pos.x - Me.pos.x) * BlockRect.w);
      int ty = (int)(CentreY() - BlockRect.h / 2 + (e.pos.y - Me.pos.y) * BlockRect.h);
      DrawText(Screen, FpsDisplayFont, tx, ty, e.text);
    }
  } else {
    BlitAt(picture, x, y);
  }
  DebugLog(2, "\nvoid PutEnemy(int Enum): ENEMY HAS BEEN PUT --> usual end of function reached.\n");
}

void PutBullet(int index) {
  if (index < 0 || index >= MAX_BULLETS) return;
  Bullet &b = AllBullets[index];
  DebugLog(2, "\nvoid PutBullet(int BulletNummer): real function call confirmed.\n");
  if (b.type == FLASH) {
    // No picture: the whole window flashes while the flash is young.
    int grey = FlashGrey(b.age);
    if (grey >= 0) FillRectRGB(UserRect, (Uint8)grey, (Uint8)grey, (Uint8)grey);
    return;
  }
  if (!IsValidBulletType(b.type)) return;
  const BulletSpec &spec = Bulletmap[b.type];
  // A type without phases (the theme names none) has nothing to show.
  int phases = spec.phases < BULLET_PICTURE_SLOTS ? spec.phases : BULLET_PICTURE_SLOTS;
  if (phases <= 0) return;
  if (!b.pictures_made) {
    for (int k = 0; k < phases; k++) {
      b.pictures[k] = spec.pictures[k] != nullptr ? RotatedPicture(spec.pictures[k], b.angle) : nullptr;
      // Drawn unchanged in every frame of its flight: run-length encoded once.
      // The rotation's colour key would stand in the way; the alpha marks the corners.
      if (b.pictures[k] != nullptr && b.pictures[k]->format->Amask != 0) {
        SDL_SetColorKey(b.pictures[k], 0, 0);
        SDL_SetAlpha(b.pictures[k], SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
      }
    }
    DebugLog(1, "\nvoid PutBullet(i): This was the first time for this bullet, so images were generated... angle=%f",
             b.angle);
    b.pictures_made = 1;
  }
  int phase = (int)(b.age * spec.phase_changes_per_second) % phases;
  if (phase < 0) phase = 0;
  SDL_Surface *picture = b.pictures[phase];
  if (picture != nullptr) {
    int x = (int)(CentreX() - (Me.pos.x - b.pos.x) * BlockRect.w - picture->w / 2);
    int y = (int)(CentreY() - (Me.pos.y - b.pos.y) * BlockRect.h - picture->h / 2);
    BlitAt(picture, x, y);
  }
  DebugLog(1, "\nvoid PutBullet(int BulletNummer): end of function reched.\n");
}

void PutBlast(int index) {
  if (index < 0 || index >= MAX_BLASTS) return;
  const Blast &blast = AllBlasts[index];
  if (blast.type < 0 || blast.type >= RULESET_BLAST_TYPES) return;
  const BlastSpec &spec = Blastmap[blast.type];
  int phases = spec.phases < RULESET_MAX_PHASES ? spec.phases : RULESET_MAX_PHASES;
  if (phases <= 0) return;
  BlitAt(spec.pictures[PhaseIndex(floorf(blast.phase), phases)], ScreenX(blast.pos.x), ScreenY(blast.pos.y));
}

void PutDecal(float px, float py) {
  if (!GameConfig.ShowDecals) return;
  BlitAt(DecalPictures[0], ScreenX(px), ScreenY(py));
}

static int TileInSight(int column, int row) {
  Finepoint probe = {(float)column, (float)row};
  float dx = Me.pos.x - probe.x, dy = Me.pos.y - probe.y;
  float d = sqrtf(dx * dx + dy * dy) + 0.01f;
  // A wall tile is seen from the tile before it, one step towards the Influencer.
  if (d > 0.5f) {
    probe.x += dx / d;
    probe.y += dy / d;
  }
  return IsVisible(probe);
}

// The tiles of one frame as they are drawn, in order: which picture where.
enum { PLANNED_TILES = 24 * 16 };
struct TileDraw {
  SDL_Surface *picture;
  int x, y;
};
struct TilePlan {
  int count;
  int black;  // the window is cleared first
  // The plain tiles meet edge to edge and cover the whole window, so that
  // nothing of what lay on the screen before shows between them.
  int covers;
  TileDraw tiles[PLANNED_TILES];
};

// Walks the tiles of the view in drawing order, leaving out those wholly
// outside the clip, which would draw nothing: without a plan they are drawn,
// with one they are put in it (count -1 when they do not fit).
static void WalkTiles(int mask, TilePlan *plan) {
  int first_row, end_row, first_col, end_col;
  if (mask & COMBAT_WHOLE_DECK) {
    first_row = -5;
    end_row = CurLevel->ylen + 5;
    first_col = -5;
    end_col = CurLevel->xlen + 5;
  } else {
    first_row = (int)(Me.pos.y - 5);
    end_row = (int)(Me.pos.y + 5);
    first_col = (int)(Me.pos.x - 6);
    end_col = (int)(Me.pos.x + 7);
  }
  if (plan != nullptr) {
    plan->count = 0;
    plan->black = !GameConfig.AllMapVisible;
    plan->covers = 1;
  }
  int color = CurLevel->color;
  if (color < 0 || color >= LEVEL_COLORS) {
    if (plan != nullptr) plan->covers = 0;
    return;
  }
  MapBlocksReady(color);
  int test_sight = !GameConfig.AllMapVisible && !(mask & COMBAT_WHOLE_DECK);
  int cx = CentreX(), cy = CentreY();
  int bw = BlockRect.w, bh = BlockRect.h;
  const SDL_Rect clip = Screen->clip_rect;
  // The edges the plain tiles reach, and where the next one must begin.
  int reach_top = INT_MAX, reach_bottom = INT_MIN, next_y = INT_MIN;
  for (int row = first_row; row < end_row; row++) {
    int y = cy + (int)nearbyint(((double)row - Me.pos.y - 0.5) * bh);
    if (y >= clip.y + clip.h || y + bh <= clip.y) continue;
    int reach_left = INT_MAX, reach_right = INT_MIN, next_x = INT_MIN;
    for (int col = first_col; col < end_col; col++) {
      int x = cx + (int)nearbyint(((double)col - Me.pos.x - 0.5) * bw);
      if (x >= clip.x + clip.w || x + bw <= clip.x) continue;
      SDL_Surface *picture = nullptr;
      if (!test_sight || TileInSight(col, row)) {
        int code = TileAt(CurLevel, (float)col, (float)row);
        if (code >= 0 && code < TILE_CODE_COUNT) picture = MapBlockPictures[color][code];
      }
      if (plan == nullptr) {
        BlitAt(picture, x, y);
        continue;
      }
      if (plan->count >= PLANNED_TILES) {
        plan->count = -1;
        return;
      }
      // Plain tiles of the block's size, each where the one before ended.
      int plain = picture != nullptr && picture->w == bw && picture->h == bh && IsPlainCopy(picture, Screen) &&
                  (next_x == INT_MIN || x == next_x);
      if (!plain) plan->covers = 0;
      if (reach_left == INT_MAX) reach_left = x;
      reach_right = x + bw;
      next_x = x + bw;
      if (picture != nullptr) plan->tiles[plan->count++] = {picture, x, y};
    }
    if (plan == nullptr) continue;
    if (reach_left > clip.x || reach_right < clip.x + clip.w || (next_y != INT_MIN && y != next_y)) plan->covers = 0;
    if (reach_top == INT_MAX) reach_top = y;
    reach_bottom = y + bh;
    next_y = y + bh;
  }
  if (plan != nullptr && (reach_top > clip.y || reach_bottom < clip.y + clip.h)) plan->covers = 0;
}

static void DrawTilePlan(const TilePlan &plan) {
  for (int i = 0; i < plan.count; i++) BlitAt(plan.tiles[i].picture, plan.tiles[i].x, plan.tiles[i].y);
}

// One text of the status strip and its place.
enum { STRIP_TEXTS = 4, STRIP_TEXT_SIZE = 64 };
struct StripText {
  char text[STRIP_TEXT_SIZE];
  int width;
  int anchor;         // its own x, where there is room for it
  int right_aligned;  // it ends at the strip's right edge instead
  int x, line;
};

// The status strip of one frame: its rectangle, whether it is cleared, and its texts.
struct StripPlan {
  SDL_Rect rect;
  int black;
  BitmapFont *font;
  int count;
  StripText texts[STRIP_TEXTS];
  int line_y[2];
};

// Places the texts on one line between left and right, each at its own place
// where it fits and moved aside for its neighbours, gap apart. Whether they fit.
static int PlaceOnLine(StripText *texts, int count, int line, int left, int right, int gap) {
  if (count <= 0) return 1;
  for (int i = 0; i < count; i++) {
    StripText &t = texts[i];
    t.line = line;
    t.x = t.right_aligned ? right - t.width : t.anchor;
    int free_from = i == 0 ? left : texts[i - 1].x + texts[i - 1].width + gap;
    if (t.x < free_from) t.x = free_from;
  }
  if (texts[count - 1].x + texts[count - 1].width > right) texts[count - 1].x = right - texts[count - 1].width;
  for (int i = count - 2; i >= 0; i--) {
    int room_to = texts[i + 1].x - gap;
    if (texts[i].x + texts[i].width > room_to) texts[i].x = room_to - texts[i].width;
  }
  if (texts[0].x >= left) return 1;
  // Too wide for the line: the strip's clip cuts what is left over on the right.
  texts[0].x = left;
  for (int i = 1; i < count; i++)
    if (texts[i].x < texts[i - 1].x + texts[i - 1].width + gap) texts[i].x = texts[i - 1].x + texts[i - 1].width + gap;
  return 0;
}

// The status texts under the combat window: the frame rate on the left, the
// position, the energy, and the death count at the right edge. The font keeps
// its size at every scale, so the places come from the measured widths; when
// one line cannot hold them, the first half goes onto the strip's upper line.
// Sets StatusTextRect.
static void PlanStatusStrip(int mask, StripPlan *strip) {
  BitmapFont *font = FpsDisplayFont;
  int glyph_height = GlyphHeight(font);
  int left = UserRectFull.x, width = UserRectFull.w, bottom = UserRectFull.y + UserRectFull.h;
  StripText *texts = strip->texts;
  int count = 0;
  auto add = [&](int anchor, int right_aligned) -> StripText & {
    StripText &t = texts[count++];
    memset(&t, 0, sizeof t);
    t.anchor = anchor;
    t.right_aligned = right_aligned;
    return t;
  };
  int show_all = !(mask & COMBAT_MAP_ONLY);
  // The places of the full-size layout (640 wide), in proportion to the strip.
  if (show_all && GameConfig.Draw_Framerate)
    snprintf(add(left, 0).text, STRIP_TEXT_SIZE, "FPS: %d ", FramesPerSecond());
  if (GameConfig.Draw_Position)
    snprintf(add(left + width / 6, 0).text, STRIP_TEXT_SIZE, "GPS: X=%d Y=%d Lev=%d", (int)lroundf(Me.pos.x),
             (int)lroundf(Me.pos.y), CurLevel->number);
  if (show_all && GameConfig.Draw_Energy)
    snprintf(add(left + width / 2 + width * 48 / 640, 0).text, STRIP_TEXT_SIZE, "Energy : %d",
             TruncateToInt(Me.energy));
  if (show_all && GameConfig.Draw_DeathCount)
    snprintf(add(left + width, 1).text, STRIP_TEXT_SIZE, "Death: %d", TruncateToInt(DeathCount));
  for (int i = 0; i < count; i++) texts[i].width = MeasureText(font, texts[i].text);

  int gap = 2 * GlyphWidth(font, FONT_SPACE);
  int two_lines = !PlaceOnLine(texts, count, 0, left, left + width, gap) && count > 1;
  if (two_lines) {
    int upper = (count + 1) / 2;
    PlaceOnLine(texts, upper, 0, left, left + width, gap);
    PlaceOnLine(texts + upper, count - upper, 1, left, left + width, gap);
  }

  // The strip reaches 16 pixels above one line, and holds two lines when needed.
  int height = glyph_height + 16;
  if (two_lines && height < 2 * glyph_height) height = 2 * glyph_height;
  StatusTextRect.x = UserRectFull.x;
  StatusTextRect.y = (Sint16)(bottom - height);
  StatusTextRect.w = UserRectFull.w;
  StatusTextRect.h = (Uint16)height;
  strip->rect = StatusTextRect;
  strip->black = !GameConfig.FullUserRect;
  strip->font = font;
  strip->count = count;
  // One line stands 5 pixels above the bottom; two fill the strip.
  strip->line_y[0] = two_lines ? bottom - height : bottom - glyph_height - 5;
  strip->line_y[1] = bottom - glyph_height;
}

static void DrawStatusStrip(const StripPlan &strip) {
  SDL_SetClipRect(Screen, &strip.rect);
  if (strip.black) SDL_FillRect(Screen, &StatusTextRect, 0);
  for (int i = 0; i < strip.count; i++)
    DrawText(Screen, strip.font, strip.texts[i].x, strip.line_y[strip.texts[i].line], strip.texts[i].text);
}

// A picture of the window as the tiles and the status strip over them left
// it, kept while the view stays still: a frame whose tiles and strip are
// those of the kept picture copies it in one go. The key is everything that
// decides those pixels (each tile picture and its place, the clip, the
// strip's texts and font), and the kept picture holds a reference to each
// surface in the key, so that none is freed and another made at its address
// while it is kept: a changed tile, door, refresh, alert colour, deck, theme
// or scale changes the key. It is filled in the second frame of a still view,
// so that a moving view pays no extra copy.
struct DeckPicture {
  SDL_Surface *picture;
  int filled;
  int in_use;  // the key is set and holds its references
  SDL_Rect clip;
  TilePlan tiles;
  int with_strip;
  StripPlan strip;
  SDL_Surface *font_picture;
};
static DeckPicture kept;
static TilePlan frame_tiles;
static StripPlan frame_strip;
static long kept_copies = 0;

static void HoldKey(int hold) {
  for (int i = 0; i < kept.tiles.count; i++) {
    if (hold)
      kept.tiles.tiles[i].picture->refcount++;
    else
      SDL_FreeSurface(kept.tiles.tiles[i].picture);
  }
  if (kept.font_picture == nullptr) return;
  if (hold)
    kept.font_picture->refcount++;
  else
    SDL_FreeSurface(kept.font_picture);
}

void ForgetDeckPicture(void) {
  if (kept.in_use) HoldKey(0);
  FreePicture(&kept.picture);
  memset(&kept, 0, sizeof kept);
}

long DeckPictureCopies(void) { return kept_copies; }

static int SameRect(const SDL_Rect &a, const SDL_Rect &b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

static int SameStrip(const StripPlan &a, const StripPlan &b) {
  if (!SameRect(a.rect, b.rect) || a.black != b.black || a.font != b.font || a.count != b.count) return 0;
  if (a.line_y[0] != b.line_y[0] || a.line_y[1] != b.line_y[1]) return 0;
  for (int i = 0; i < a.count; i++)
    if (a.texts[i].x != b.texts[i].x || a.texts[i].line != b.texts[i].line ||
        strcmp(a.texts[i].text, b.texts[i].text) != 0)
      return 0;
  return 1;
}

static int SameKey(const SDL_Rect &clip, int with_strip) {
  if (!kept.in_use || !SameRect(kept.clip, clip) || kept.with_strip != with_strip) return 0;
  if (kept.tiles.count != frame_tiles.count || kept.tiles.black != frame_tiles.black) return 0;
  for (int i = 0; i < frame_tiles.count; i++) {
    const TileDraw &a = kept.tiles.tiles[i], &b = frame_tiles.tiles[i];
    if (a.picture != b.picture || a.x != b.x || a.y != b.y) return 0;
  }
  if (!with_strip) return 1;
  SDL_Surface *font_picture = frame_strip.font != nullptr ? frame_strip.font->picture : nullptr;
  return kept.font_picture == font_picture && SameStrip(kept.strip, frame_strip);
}

static void SetKey(const SDL_Rect &clip, int with_strip) {
  if (kept.in_use) HoldKey(0);
  kept.clip = clip;
  kept.tiles = frame_tiles;
  kept.with_strip = with_strip;
  kept.strip = frame_strip;
  kept.font_picture = with_strip && frame_strip.font != nullptr ? frame_strip.font->picture : nullptr;
  kept.in_use = 1;
  kept.filled = 0;
  HoldKey(1);
}

// A surface of the clip's size in the screen's format, made anew when either changes.
static int KeepRoomFor(const SDL_Rect &clip) {
  const SDL_PixelFormat *f = Screen->format;
  SDL_Surface *p = kept.picture;
  if (p != nullptr && p->w == clip.w && p->h == clip.h && IsPlainCopy(Screen, p)) return 1;
  FreePicture(&kept.picture);
  kept.picture =
      SDL_CreateRGBSurface(SDL_SWSURFACE, clip.w, clip.h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  return kept.picture != nullptr && IsPlainCopy(Screen, kept.picture);
}

// The tiles and the status strip, from the kept picture where it holds them.
static void DrawDeckAndStrip(int mask) {
  SDL_Rect clip = Screen->clip_rect;
  int keep = !(mask & COMBAT_WHOLE_DECK) && Screen->format->BytesPerPixel >= 2;
  if (!keep) {
    if (!GameConfig.AllMapVisible) SDL_FillRect(Screen, &UserRect, 0);
    WalkTiles(mask, nullptr);
    PlanStatusStrip(mask, &frame_strip);
    DrawStatusStrip(frame_strip);
    return;
  }
  WalkTiles(mask, &frame_tiles);
  PlanStatusStrip(mask, &frame_strip);
  // The strip belongs to the picture when it lies inside the window; one
  // that lies across its edge would be drawn twice over itself.
  SDL_SetClipRect(Screen, &frame_strip.rect);
  SDL_Rect strip = Screen->clip_rect;
  SDL_SetClipRect(Screen, &clip);
  int with_strip = strip.x >= clip.x && strip.y >= clip.y && strip.x + strip.w <= clip.x + clip.w &&
                   strip.y + strip.h <= clip.y + clip.h;
  int apart = strip.w == 0 || strip.h == 0 || strip.x >= clip.x + clip.w || strip.x + strip.w <= clip.x ||
              strip.y >= clip.y + clip.h || strip.y + strip.h <= clip.y;
  // Without the black ground, only tiles that cover the window leave nothing of the screen before.
  int reusable = frame_tiles.count >= 0 && (frame_tiles.black || frame_tiles.covers) && clip.w > 0 && clip.h > 0 &&
                 (with_strip || apart);
  if (reusable && SameKey(clip, with_strip) && kept.filled && IsPlainCopy(kept.picture, Screen)) {
    DrawPicture(kept.picture, nullptr, Screen, clip.x, clip.y);
    kept_copies++;
    if (!with_strip) DrawStatusStrip(frame_strip);
    SDL_SetClipRect(Screen, &frame_strip.rect);
    return;
  }
  if (frame_tiles.black) SDL_FillRect(Screen, &UserRect, 0);
  if (frame_tiles.count >= 0)
    DrawTilePlan(frame_tiles);
  else
    WalkTiles(mask, nullptr);
  DrawStatusStrip(frame_strip);
  if (!reusable) return;
  if (!SameKey(clip, with_strip)) {
    SetKey(clip, with_strip);
    return;
  }
  // The second frame of the same view: kept from now on.
  if (!KeepRoomFor(clip)) return;
  SDL_SetClipRect(kept.picture, nullptr);
  DrawPicture(Screen, &clip, kept.picture, 0, 0);
  kept.filled = 1;
}

void Assemble_Combat_Picture(int mask) {
  DebugLog(2, "\nvoid Assemble_Combat_Picture(...): Real function call confirmed.");
  if (Screen == nullptr || CurLevel == nullptr) return;
  SDL_SetClipRect(Screen, &UserRect);
  DrawDeckAndStrip(mask);

  if (!(mask & COMBAT_MAP_ONLY)) {
    SDL_SetClipRect(Screen, &UserRect);
    int count = DroidCount < ENEMY_SLOTS ? DroidCount : ENEMY_SLOTS;
    for (int i = 0; i < count; i++) {
      const Enemy &e = AllEnemys[i];
      // Remains outside the window, or not shown at all, need no sight test.
      if (e.status == STATUS_TERMINATED && e.deck == CurLevel->number && GameConfig.ShowDecals &&
          InClip(DecalPictures[0], ScreenX(e.pos.x), ScreenY(e.pos.y)) && IsVisible(e.pos))
        PutDecal(e.pos.x, e.pos.y);
    }
    for (int i = 0; i < count; i++) {
      const Enemy &e = AllEnemys[i];
      if (e.deck == CurLevel->number && e.status != STATUS_OUT && e.status != STATUS_TERMINATED) PutEnemy(i, -1, -1);
    }
    if (Me.energy > 0) PutInfluence(-1, -1);
    for (int i = 0; i < MAX_BULLETS; i++)
      if (AllBullets[i].type != STATUS_OUT) PutBullet(i);
    for (int i = 0; i < MAX_BLASTS; i++)
      if (AllBlasts[i].type != STATUS_OUT) PutBlast(i);
  }

  if (mask & COMBAT_FLUSH) {
    DrawScreenshotNotice();
    UpdateDisplayArea(UserRect);
    UpdateDisplayArea(StatusTextRect);
  }
  SDL_SetClipRect(Screen, nullptr);
}

// The score in the six places of the banner: in full while it fits, then in
// whole thousands ("1234k") or millions ("2147M"), cut and never rounded up, so
// the leading digits, which tell a score from another, always show.
static void FormatBannerScore(int score, char *out, size_t size) {
  static const char suffixes[] = {'k', 'M', 'G'};
  long long value = score;
  snprintf(out, size, "%lld", value);
  for (char suffix : suffixes) {
    if (strlen(out) <= BANNER_RIGHT_CHARS) return;
    value /= 1000;
    snprintf(out, size, "%lld%c", value, suffix);
  }
}

void ShowBanner(const char *left, const char *right, int flags) {
  char score[32];
  if (left == nullptr) left = (Me.status >= 0 && Me.status < STATUS_COUNT) ? StatusNames[Me.status] : "";
  if (right == nullptr) {
    FormatBannerScore(ShownScore, score, sizeof score);
    right = score;
  }
  if (strlen(left) > BANNER_LEFT_CHARS) {
    printf("\nWarning: String %s too long for Left Infoline!!", left);
    ShutdownProgram(-1);
  }
  if (strlen(right) > BANNER_RIGHT_CHARS) {
    printf("\nWarning: String %s too long for Right Infoline!!", right);
    ShutdownProgram(-1);
  }
  char left_box[BANNER_LEFT_CHARS + 1];
  char right_box[BANNER_RIGHT_CHARS + 1];
  snprintf(left_box, sizeof left_box, "%-10.10s", left);
  snprintf(right_box, sizeof right_box, "%-6.6s", right);
  int changed = strcmp(left_box, LastLeftInfo) != 0 || strcmp(right_box, LastRightInfo) != 0;
  if (!BannerDirty && !(flags & BANNER_FORCE) && !changed) return;

  SDL_SetClipRect(Screen, nullptr);
  BlitAt(BannerPicture, 0, 0);
  // The picture covers the old texts, so a redraw always prints them again: a
  // banner made dirty by a pause or a screen clear would otherwise stay empty
  // until a text changes.
  int glyph_height = GlyphHeight(QuilFont);
  DrawText(Screen, QuilFont, LeftInfoPos.x, LeftInfoPos.y - glyph_height, left_box);
  snprintf(LastLeftInfo, sizeof LastLeftInfo, "%s", left_box);
  // The right text stays in its room up to the banner's edge, whatever its width.
  SDL_Rect right_room = {RightInfoPos.x, (Sint16)(RightInfoPos.y - glyph_height),
                         (Uint16)(BannerRect.w > RightInfoPos.x ? BannerRect.w - RightInfoPos.x : 0),
                         (Uint16)glyph_height};
  SDL_SetClipRect(Screen, &right_room);
  DrawText(Screen, QuilFont, RightInfoPos.x, RightInfoPos.y - glyph_height, right_box);
  SDL_SetClipRect(Screen, nullptr);
  snprintf(LastRightInfo, sizeof LastRightInfo, "%s", right_box);
  if (!(flags & BANNER_NO_FLUSH)) UpdateDisplayArea({0, 0, BannerRect.w, BannerRect.h});
  BannerDirty = 0;
}
