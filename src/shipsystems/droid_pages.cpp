// SPDX-License-Identifier: GPL-2.0-or-later
// The droid information pages composed and drawn, and the turning droid portrait.
#include "shipsystems/droid_pages.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "data/ruleset.h"
#include "world/influencer.h"
#include "render/combat_view.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/picture_set.h"
#include "render/pictures.h"
#include "render/rescale.h"
#include "render/text.h"
#include "render/video.h"

// Turns a droid type's numbers into page text, draws that text with its arrows on Screen, and
// plays the type's portrait strip frame by frame. ComposeDroidInfoPage looks the numbers up in the
// word tables, and its return value tells DrawDroidInfoPage whether to draw arrows.
// DrawDroidPortrait is meant to be called again on every pass: the strip, the saved background,
// the frame and its time live in static variables between calls. A change of type reloads the
// strip, while ReleaseDroidPortrait drops everything, the background and the failure notes
// included.
const char *const ClassTitleNames[CLASS_TITLE_COUNT] = {
    "Influence device", "Disposal robot", "Servant robot", "Messenger robot", "Maintenance robot",
    "Crew droid",       "Sentinel droid", "Battle droid",  "Security droid",  "Command Cyborg"};
const char *const ClassNames[CLASS_NAME_COUNT] = {"influence",   "disposal", "servant",  "messenger",
                                                  "maintenance", "crew",     "sentinel", "battle",
                                                  "security",    "command",  "error"};
const char *const DriveNames[DRIVE_NAME_COUNT] = {"none",   "tracks",  "anti-grav", "tripedal",
                                                  "wheels", "bipedal", "error"};
const char *const BrainNames[BRAIN_NAME_COUNT] = {"none", "neutronic", "primode", "error"};
// Weapon types 1 and 2 both read "lasers", so the word does not tell them apart.
const char *const WeaponNames[WEAPON_NAME_COUNT] = {"none",         "lasers",      "lasers", "disruptor",
                                                    "exterminator", "laser rifle", "error"};
const char *const SensorNames[SENSOR_NAME_COUNT] = {" - ",         "spectral", "infra-red", "subsonic",
                                                    "ultra-sonic", "radar",    "error"};
const char *const AlertNames[ALERT_NAME_COUNT] = {"green", "yellow", "amber", "red"};

// The count must be at least 1, as the last entry is the fallback. With a count of 7, the indexes
// -1 and 7 both give table[6].
const char *TableWord(const char *const *table, int count, int index) {
  if (index < 0 || index >= count) return table[count - 1];
  return table[index];
}

// This table has no "error" word, so the level is clamped at both ends: -2 gives "green" and 9
// gives "red".
const char *AlertColorName(int level) {
  if (level < 0) level = 0;
  if (level >= ALERT_NAME_COUNT) level = ALERT_NAME_COUNT - 1;
  return AlertNames[level];
}

// Both texts are emptied before the type is checked, so a caller that ignores -1 still holds valid
// strings. A buffer of size 0 is never written to.
int ComposeDroidInfoPage(int type, int page, char *title, size_t title_size, char *body, size_t body_size) {
  if (title_size > 0) title[0] = '\0';
  if (body_size > 0) body[0] = '\0';
  if (Druidmap == nullptr || type < 0 || type >= DroidTypeCount) return -1;
  const DruidSpec &spec = Druidmap[type];

  // A class beyond the titles has no title of its own; the class word says so.
  const char *class_title = spec.droid_class >= 0 && spec.droid_class < CLASS_TITLE_COUNT
                                ? ClassTitleNames[spec.droid_class]
                                : TableWord(ClassNames, CLASS_NAME_COUNT, -1);
  snprintf(title, title_size, "  Unit type %s - %s", spec.name, class_title);

  switch (page) {
    case DROID_PAGE_DATA:
      // Types count from 0 but entries from 1, so type 0 shows as "Entry : 01".
      snprintf(body, body_size, "Entry : %02d\nClass : %s\nHeight : %5.2f m\nWeight: %d kg\nDrive : %s \nBrain : %s",
               type + 1, TableWord(ClassNames, CLASS_NAME_COUNT, spec.droid_class), (double)spec.height, spec.weight,
               TableWord(DriveNames, DRIVE_NAME_COUNT, spec.drive),
               TableWord(BrainNames, BRAIN_NAME_COUNT, spec.brain));
      return 1;
    case DROID_PAGE_ARMAMENT:
      snprintf(body, body_size, "Armament : %s\nSensors  1: %s\n                    2: %s\n                    3: %s",
               TableWord(WeaponNames, WEAPON_NAME_COUNT, spec.weapon_type),
               TableWord(SensorNames, SENSOR_NAME_COUNT, spec.sensor1),
               TableWord(SensorNames, SENSOR_NAME_COUNT, spec.sensor2),
               TableWord(SensorNames, SENSOR_NAME_COUNT, spec.sensor3));
      return 1;
    case DROID_PAGE_NOTES:
      // A type may have no notes; a null pointer must not reach %s.
      snprintf(body, body_size, "Notes: %s", spec.notes != nullptr ? spec.notes : "");
      return 1;
    case DROID_PAGE_CONTROLLED:
      snprintf(body, body_size, "%s", "This is the unit that you currently control.");
      return 0;
    case DROID_PAGE_TAKEOVER:
      snprintf(body, body_size, "%s", "This is the unit that you wish to control.\n\n Prepare to takeover.");
      return 0;
    case DROID_PAGE_MISSION_START:
      snprintf(body, body_size, "%s",
               "This is the unit that you currently control. Prepare to board Robo-frighter Velmora to "
               "eliminate all rogue robots.");
      return 0;
    default:
      // Any other number, such as 3 or -4, still gets a title and a body but no arrows.
      snprintf(body, body_size, "%s", "ERROR: Page not implemented!! \nPlease report bug!");
      return 0;
  }
}

// Drawing the pages and the portrait.

SDL_Rect DroidPageArrowRect(int which) {
  // One line step is 1.2 glyph heights, cut to whole pixels: a glyph height of 20 gives 24.
  // DrawDroidInfoPage computes the same step for the title, so the two must change together.
  int l = (int)(GlyphHeight(QuilFont) * 1.2);
  const SDL_Rect &head = ConsoleHeaderRect;
  int bottom = head.y + head.h;
  SDL_Rect rect = {0, 0, 0, 0};
  switch (which) {
    case DROID_ARROW_UP:
      // Up and down share the header's left edge, half a step apart. With a step of 24 and a
      // header bottom at 200, they start at y 176 and 188.
      rect = {head.x, (Sint16)(bottom - l), 25, 13};
      break;
    case DROID_ARROW_DOWN:
      rect = {head.x, (Sint16)(bottom - 0.5 * l), 25, 13};
      break;
    case DROID_ARROW_LEFT:
      // Left and right stand side by side at the header's right end. With a step of 24 they start
      // 36 and 24 pixels before its right edge.
      rect = {(Sint16)(head.x + head.w - 1.5 * l), (Sint16)(bottom - 0.9 * l), 13, 25};
      break;
    case DROID_ARROW_RIGHT:
      rect = {(Sint16)(head.x + head.w - l), (Sint16)(bottom - 0.9 * l), 13, 25};
      break;
    default:
      // An unknown arrow keeps the empty rectangle at 0, 0.
      break;
  }
  return rect;
}

// The rectangle is a local copy because SDL_BlitSurface writes the clipped area back into it. Only
// its position matters to the blit; the picture's own size decides how much is drawn.
static void DrawArrow(SDL_Surface *picture, int which) {
  if (picture == nullptr) return;
  SDL_Rect rect = DroidPageArrowRect(which);
  SDL_BlitSurface(picture, nullptr, Screen, &rect);
}

void DrawDroidInfoPage(int type, int page, int flags) {
  LoadLatePicture(LATE_CONSOLE_BG2);
  SDL_SetClipRect(Screen, nullptr);
  SelectFont(QuilFont);
  char title[DROID_PAGE_TITLE_SIZE], body[DROID_PAGE_BODY_SIZE];
  int arrows = ComposeDroidInfoPage(type, page, title, sizeof title, body, sizeof body);
  // The texts are composed before anything is painted, so a bad type leaves the picture on the
  // screen as it was.
  if (arrows < 0) {
    DebugLog(0, "ERROR: no droid page for droid-type %d\n", type);
    return;
  }
  int l = (int)(GlyphHeight(QuilFont) * 1.2);
  const SDL_Rect &head = ConsoleHeaderRect;
  int bottom = head.y + head.h;

  // The background is blitted whole both times, and the clip rectangle limits it to one area. This
  // keeps the background aligned with the full-screen drawing without working out source offsets.
  if (flags & DROID_PAGE_TEXT_ONLY) {
    SDL_Rect text_area = ConsoleTextRect, head_area = ConsoleHeaderRect;
    SDL_SetClipRect(Screen, &text_area);
    if (ConsoleBg2Picture != nullptr) SDL_BlitSurface(ConsoleBg2Picture, nullptr, Screen, nullptr);
    SDL_SetClipRect(Screen, &head_area);
    if (ConsoleBg2Picture != nullptr) SDL_BlitSurface(ConsoleBg2Picture, nullptr, Screen, nullptr);
    SDL_SetClipRect(Screen, nullptr);
  } else {
    if (ConsoleBg2Picture != nullptr) SDL_BlitSurface(ConsoleBg2Picture, nullptr, Screen, nullptr);
    // The banner comes after the background, which would otherwise paint over it.
    ShowBanner(nullptr, nullptr, BANNER_FORCE | BANNER_NO_FLUSH);
  }

  SDL_Rect text_rect = ConsoleTextRect;
  ShowWrappedText(body, text_rect.x, text_rect.y, &text_rect);
  ShowWrappedText(title, head.x + l, (int)(bottom - 0.9 * l), nullptr);

  if (arrows) {
    // The arrows show only moves that exist. With Me.type at 5, type 5 has no up arrow and type 0
    // no down arrow; page 0 has only the right arrow, page 1 both, and page 2 only the left.
    if (type < Me.type) DrawArrow(ArrowUpPicture, DROID_ARROW_UP);
    if (type > 0) DrawArrow(ArrowDownPicture, DROID_ARROW_DOWN);
    if (page > 0) DrawArrow(ArrowLeftPicture, DROID_ARROW_LEFT);
    if (page <= 1) DrawArrow(ArrowRightPicture, DROID_ARROW_RIGHT);
  }

  if (flags & DROID_PAGE_TEXT_ONLY) {
    UpdateDisplayArea(head);
    UpdateDisplayArea(ConsoleTextRect);
  } else {
    FlipDisplay();
  }
}

// The portrait being shown: its unpacked strip and type, the screen under
// its rectangle, the frame on show and when it came. At scale 1 the strip is
// kept as decoded and each frame converted when first shown (the intro shows
// a few before the player goes on); the decoded strip goes once all are.
static SDL_Surface *portrait = nullptr;
// While this is held, portrait stays null and PortraitFrame converts from here.
static SDL_Surface *portrait_decoded = nullptr;
enum { PORTRAIT_MAX_FRAMES = 64 };
static SDL_Surface *portrait_frames[PORTRAIT_MAX_FRAMES];
// Kept from the decoding because frames are converted in later calls, which need the same choice.
static int portrait_alpha = 0;
// Zero means that no strip is loaded. The width outlives the decoded strip, as the frame count is
// still worked out from it.
static int portrait_width = 0;
static int portrait_type = -1;
// A type whose portrait did not unpack is not tried again on every pass.
static int portrait_failed_type = -1;
// A strip narrower than one frame is reported once for each type.
static unsigned char narrow_strip_reported[PORTRAIT_COUNT];
// Put back under each frame before it is drawn, so that the previous frame does not show through.
static SDL_Surface *portrait_background = nullptr;
static int portrait_frame = 0;
// The time of the last drawing, whether or not the frame advanced then.
static uint32_t portrait_frame_time = 0;

// The portrait of a type as decoded; *alpha tells whether it keeps its alpha.
static SDL_Surface *DecodeDroidPortrait(int type, int *alpha) {
  SDL_RWops *packed = PortraitStream(type);
  if (packed == nullptr) return nullptr;
  if (SDL_RWseek(packed, 0, RW_SEEK_SET) < 0) return nullptr;
  *alpha = !IMG_isJPG(packed);
  // The test for JPEG reads from the stream, and the loader must start at the first byte.
  SDL_RWseek(packed, 0, RW_SEEK_SET);
  // The 0 leaves the stream open, so a later call can rewind it and decode again.
  return IMG_Load_RW(packed, 0);
}

SDL_Surface *UnpackDroidPortrait(int type) {
  int alpha = 0;
  SDL_Surface *loaded = DecodeDroidPortrait(type, &alpha);
  if (loaded == nullptr) return nullptr;
  SDL_Surface *shown = ToScreenFormat(loaded, alpha);
  SDL_FreeSurface(loaded);
  if (shown == nullptr) return nullptr;
  if (GameConfig.Vid_ScaleFactor != 1.0f) ScalePicture(&shown, GameConfig.Vid_ScaleFactor);
  return shown;
}

// The saved background stays, since it belongs to the screen and not to the type.
static void FreePortrait(void) {
  FreePicture(&portrait);
  FreePicture(&portrait_decoded);
  for (SDL_Surface *&frame : portrait_frames) FreePicture(&frame);
  portrait_width = 0;
  portrait_type = -1;
}

// The strip of a type made ready to show; 0 when it does not unpack. A
// strip scaled to the layout is converted and scaled whole, since scaling
// each frame alone would change the pixels at their edges.
static int LoadPortrait(int type) {
  if (GameConfig.Vid_ScaleFactor == 1.0f) {
    portrait_decoded = DecodeDroidPortrait(type, &portrait_alpha);
    if (portrait_decoded == nullptr) return 0;
    portrait_width = portrait_decoded->w;
    // Strips of one or two bytes per pixel are converted whole. The frame views pass on colour
    // masks but no palette, so a palette picture would lose its colours there.
    if (portrait_decoded->format->BytesPerPixel >= 3) return 1;
    portrait = ToScreenFormat(portrait_decoded, portrait_alpha);
    FreePicture(&portrait_decoded);
  } else {
    portrait = UnpackDroidPortrait(type);
  }
  if (portrait != nullptr) portrait_width = portrait->w;
  return portrait != nullptr;
}

// The picture that holds frame (of frames) and the area of it to show.
static SDL_Surface *PortraitFrame(int frame, int frames, int frame_width, SDL_Rect *from) {
  *from = {(Sint16)(frame * frame_width), 0, PortraitRect.w, PortraitRect.h};
  // A whole strip is in use, so the area keeps its offset: frame 3 at a width of 100 starts at x
  // 300.
  if (portrait != nullptr) return portrait;
  // The frame table has no room for so many frames. The strip is converted whole once, and later
  // calls return it at the test above.
  if (frames > PORTRAIT_MAX_FRAMES) {
    portrait = ToScreenFormat(portrait_decoded, portrait_alpha);
    FreePicture(&portrait_decoded);
    return portrait;
  }
  if (portrait_frames[frame] == nullptr && portrait_decoded != nullptr) {
    // A view of the frame's columns of the decoded strip, converted alone.
    SDL_Surface *d = portrait_decoded;
    const SDL_PixelFormat *f = d->format;
    // The width is cut for a strip narrower than one frame: 80 pixels at a frame width of 100
    // count as one frame, and the view is 80 wide.
    int x = frame * frame_width, w = frame_width < d->w - x ? frame_width : d->w - x;
    // The view shares the strip's pixels and keeps its pitch, so each row steps over the other
    // frames. It must be freed before the decoded strip is.
    SDL_Surface *view = SDL_CreateRGBSurfaceFrom((Uint8 *)d->pixels + x * f->BytesPerPixel, w, d->h, f->BitsPerPixel,
                                                 d->pitch, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (view != nullptr) {
      // The new surface does not take over the strip's alpha settings by itself; copying them
      // makes a single frame convert as the whole strip would.
      SDL_SetAlpha(view, d->flags & (SDL_SRCALPHA | SDL_RLEACCELOK), f->alpha);
      portrait_frames[frame] = ToScreenFormat(view, portrait_alpha);
      SDL_FreeSurface(view);
    }
    // Every slot is checked, so the order in which frames were shown does not matter. A frame that
    // failed to convert keeps the decoded strip alive for another try.
    int all = 1;
    for (int k = 0; k < frames; k++) all = all && portrait_frames[k] != nullptr;
    if (all) FreePicture(&portrait_decoded);
  }
  // The picture holds this frame alone, so the offset into the strip no longer applies.
  from->x = 0;
  return portrait_frames[frame];
}

void ReleaseDroidPortrait(void) {
  FreePortrait();
  if (portrait_background != nullptr) SDL_FreeSurface(portrait_background);
  portrait_background = nullptr;
  // Forgetting the failed type lets its portrait be tried again.
  portrait_failed_type = -1;
  portrait_frame = 0;
  memset(narrow_strip_reported, 0, sizeof narrow_strip_reported);
}

// The screen under rect, into the saved background (made anew for another size).
static void SavePortraitBackground(SDL_Rect rect) {
  if (portrait_background != nullptr && (portrait_background->w != rect.w || portrait_background->h != rect.h)) {
    SDL_FreeSurface(portrait_background);
    portrait_background = nullptr;
  }
  if (portrait_background == nullptr) {
    portrait_background = CopySurfaceArea(Screen, rect);
    return;
  }
  SDL_Rect from = rect;
  SDL_BlitSurface(Screen, &from, portrait_background, nullptr);
}

void DrawDroidPortrait(SDL_Rect rect, int type, float cycle_time, int flags) {
  SDL_SetClipRect(Screen, &rect);
  // Whatever is on the screen now becomes the background, here and on PORTRAIT_RESTART. The page
  // must therefore be drawn first, with no portrait in the rectangle.
  if (portrait_background == nullptr) SavePortraitBackground(rect);
  if (flags & PORTRAIT_RESTART) {
    SavePortraitBackground(rect);
    portrait_frame = 0;
    portrait_frame_time = ClockTicks();
  }

  if (portrait_width == 0 || type != portrait_type) {
    FreePortrait();
    // The failed type is tested first, which skips the costly decoding. Only the latest failure is
    // remembered, and a successful load of another type clears it.
    if (type == portrait_failed_type || !LoadPortrait(type)) {
      FreePortrait();
      if (type != portrait_failed_type) DebugLog(0, "ERROR: failed to unpack droid-portraits of droid-type %d\n", type);
      portrait_failed_type = type;
      SDL_SetClipRect(Screen, nullptr);
      return;
    }
    portrait_type = type;
    portrait_failed_type = -1;
  }

  int frame_width = PortraitRect.w;
  // A strip 800 wide with frames of 100 has 8 frames. A frame width of 0 gives no frames instead
  // of a division by zero.
  int frames = frame_width > 0 ? portrait_width / frame_width : 0;
  if (frames == 0) {
    // The portrait is drawn again on every pass of a page: one report is enough.
    if (!narrow_strip_reported[type]) {
      DebugLog(0, "WARNING: Only one frame found. Width droid-pics=%d, Frame-width=%d\n", portrait_width, frame_width);
      narrow_strip_reported[type] = 1;
    }
    frames = 1;
  }
  // The frame number carries over from the type before: frame 7 starts again at 0 on a strip of 4
  // frames.
  if (portrait_frame >= frames) portrait_frame = 0;

  int advanced = 0;
  uint32_t now = ClockTicks();
  // Each frame lasts its share of the turn: 4 seconds over 8 frames is 500 ms. A call advances by
  // one frame at most, so slow passes stretch the turn and skip no frames. The unsigned
  // subtraction stays right when the tick counter wraps.
  if (cycle_time != 0 && (float)(now - portrait_frame_time) > cycle_time * 1000.0f / (float)frames) {
    portrait_frame = (portrait_frame + 1) % frames;
    advanced = 1;
  }

  // Without a flag or an advance nothing is drawn. A new type shown with a cycle_time of 0
  // therefore needs one of the flags to appear.
  if ((flags & (PORTRAIT_RESTART | PORTRAIT_REDRAW)) || advanced) {
    SDL_Rect to = rect;
    if (portrait_background != nullptr) SDL_BlitSurface(portrait_background, nullptr, Screen, &to);
    SDL_Rect from;
    SDL_Surface *shown = PortraitFrame(portrait_frame, frames, frame_width, &from);
    // The blit of the background may have clipped this rectangle, so it is set again.
    to = rect;
    if (shown != nullptr) SDL_BlitSurface(shown, &from, Screen, &to);
    UpdateDisplayArea(rect);
    // Any drawing restarts the wait for the next frame, one forced by PORTRAIT_REDRAW too.
    portrait_frame_time = now;
  }
  SDL_SetClipRect(Screen, nullptr);
}
