// SPDX-License-Identifier: GPL-2.0-or-later
// The display as the player sees it, and drawn pictures compared with their
// references region by region, with pictures of the difference.
#include "support/render_support.h"

#include <SDL_image.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/fonts.h"
#include "render/video.h"
#include "support/pixel_surfaces.h"

// Makes every folder on the way to the file at path.
static void MakeFoldersFor(const std::string &path) {
  // The search starts at 1 to pass over the slash of an absolute path. For "/a/b/c.bmp" it makes
  // "/a" and "/a/b", not the last part. The result of mkdir is ignored, since a folder that
  // already exists is the usual case.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0755);
}

// The reference's path under the fixtures folder, without its extension.
static std::string ReferenceStem(const std::string &reference) {
  std::string fixtures = CORVANE_FIXTURES "/";
  // Under the fixtures folder the subfolders are kept, so "x/y.png" there gives "x/y". Any other
  // path gives its bare file name, and "/tmp/y.png" becomes "y".
  std::string stem = reference.compare(0, fixtures.size(), fixtures) == 0 ? reference.substr(fixtures.size())
                                                                          : reference.substr(reference.rfind('/') + 1);
  return stem.substr(0, stem.rfind('.'));
}

// One channel of a pixel in its own precision (0 to 31 for 5 bits).
static int Channel(Uint32 pixel, Uint32 mask, Uint8 shift) { return (int)((pixel & mask) >> shift); }

static bool InRect(const SDL_Rect &r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

namespace {
struct RegionCount {
  std::string name;
  int differing = 0;
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the box around the differing pixels
};
}  // namespace

bool MatchesReference(SDL_Surface *drawn, const std::string &reference, const std::vector<PictureRegion> &regions,
                      PictureTolerance tolerance, std::string *message) {
  // Decided before the reference is loaded, so a picture that has no reference yet can be written
  // too.
  if (getenv("CORVANE_UPDATE_REFERENCES") != nullptr) {
    std::string update = std::string(CORVANE_BINARY_DIR "/reference_updates/") + ReferenceStem(reference) + ".bmp";
    MakeFoldersFor(update);
    SDL_SaveBMP(drawn, update.c_str());
    *message = "reference written to " + update;
    return true;
  }
  SDL_Surface *expected = IMG_Load(reference.c_str());
  if (expected == nullptr) {
    *message = "cannot load the reference " + reference;
    return false;
  }
  if (expected->w != drawn->w || expected->h != drawn->h) {
    char sizes[96];
    snprintf(sizes, sizeof sizes, " is %d x %d, the picture drawn %d x %d", expected->w, expected->h, drawn->w,
             drawn->h);
    *message = "the reference " + reference + sizes;
    SDL_FreeSurface(expected);
    return false;
  }
  // One counter more than there are regions: the last one takes the pixels that lie in none of
  // them.
  std::vector<RegionCount> counts(regions.size() + 1);
  for (size_t i = 0; i < regions.size(); i++) counts[i].name = regions[i].name;
  counts.back().name = regions.empty() ? "picture" : "rest of the picture";

  // The comparison reads channels through these masks, so the drawn surface must have them, as 16,
  // 24 and 32-bit surfaces do and palette surfaces do not.
  const SDL_PixelFormat *f = drawn->format;
  SDL_Surface *diff = SDL_CreateRGBSurface(SDL_SWSURFACE, drawn->w, drawn->h, 32, 0xff0000, 0xff00, 0xff, 0);
  SDL_LockSurface(drawn);
  SDL_LockSurface(expected);
  for (int y = 0; y < drawn->h; y++)
    for (int x = 0; x < drawn->w; x++) {
      Uint8 r, g, b;
      SDL_GetRGB(GetPixel(expected, x, y), expected->format, &r, &g, &b);
      // At 5 bits a reference red of 128 and one of 132 both map to 16, and so count as equal.
      Uint32 want = SDL_MapRGB(drawn->format, r, g, b), got = GetPixel(drawn, x, y);
      bool off =
          abs(Channel(want, f->Rmask, f->Rshift) - Channel(got, f->Rmask, f->Rshift)) > tolerance.channel_steps ||
          abs(Channel(want, f->Gmask, f->Gshift) - Channel(got, f->Gmask, f->Gshift)) > tolerance.channel_steps ||
          abs(Channel(want, f->Bmask, f->Bshift) - Channel(got, f->Bmask, f->Bshift)) > tolerance.channel_steps;
      if (off) {
        // The first region that holds the pixel wins, so where regions overlap, list the smaller
        // one first. Without a match k ends at regions.size(), the index of the rest.
        size_t k = 0;
        while (k < regions.size() && !InRect(regions[k].area, x, y)) k++;
        RegionCount &c = counts[k];
        // The first differing pixel sets the whole box. Widening from the initial zeros would
        // stretch every box to the top left corner.
        if (c.differing++ == 0) {
          c.x0 = c.x1 = x;
          c.y0 = c.y1 = y;
        }
        c.x0 = x < c.x0 ? x : c.x0;
        c.x1 = x > c.x1 ? x : c.x1;
        c.y0 = y < c.y0 ? y : c.y0;
        c.y1 = y > c.y1 ? y : c.y1;
      }
      // Dimmed to a third, a channel reaches at most 85, so full red stands out even on a white
      // reference.
      Uint32 shown = off ? 0xff0000 : ((Uint32)(r / 3) << 16 | (Uint32)(g / 3) << 8 | (Uint32)(b / 3));
      ((Uint32 *)((Uint8 *)diff->pixels + y * diff->pitch))[x] = shown;
    }
  SDL_UnlockSurface(expected);
  SDL_UnlockSurface(drawn);
  SDL_FreeSurface(expected);

  std::string failed;
  for (const RegionCount &c : counts) {
    // The limit itself still passes: with 4 allowed, 4 differing pixels are accepted and 5 fail. A
    // region without differences is skipped here, so its empty box is not printed.
    if (c.differing <= tolerance.pixels) continue;
    char line[160];
    snprintf(line, sizeof line, "%s: %d pixels differ (at most %d allowed), within x %d..%d, y %d..%d; ",
             c.name.c_str(), c.differing, tolerance.pixels, c.x0, c.x1, c.y0, c.y1);
    failed += line;
  }
  if (!failed.empty()) {
    std::string stem = std::string(CORVANE_BINARY_DIR "/reference_failures/") + ReferenceStem(reference);
    MakeFoldersFor(stem);
    SDL_SaveBMP(drawn, (stem + "_drawn.bmp").c_str());
    SDL_SaveBMP(diff, (stem + "_diff.bmp").c_str());
    *message = failed + "drawn: " + stem + "_drawn.bmp, difference: " + stem + "_diff.bmp";
  }
  SDL_FreeSurface(diff);
  return failed.empty();
}

// A plain copy of an area between two surfaces of one format.
static void CopyArea(SDL_Surface *from, SDL_Surface *to, SDL_Rect area) {
  // Bytes are copied unconverted, row by row because the two pitches may differ. Only the bottom
  // edge is cut to the source; the left, top and right edges must already lie within both
  // surfaces.
  int bytes = from->format->BytesPerPixel;
  SDL_LockSurface(from);
  SDL_LockSurface(to);
  for (int y = area.y; y < area.y + area.h && y < from->h; y++)
    memcpy((Uint8 *)to->pixels + y * to->pitch + area.x * bytes,
           (Uint8 *)from->pixels + y * from->pitch + area.x * bytes, (size_t)(area.w * bytes));
  SDL_UnlockSurface(to);
  SDL_UnlockSurface(from);
}

// The copy has the same depth and masks, so the raw bytes keep their meaning. The caller owns it.
static SDL_Surface *CopyOf(SDL_Surface *s) {
  SDL_Surface *copy = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, s->format->BitsPerPixel, s->format->Rmask,
                                           s->format->Gmask, s->format->Bmask, s->format->Amask);
  CopyArea(s, copy, {0, 0, (Uint16)s->w, (Uint16)s->h});
  return copy;
}

// Screen must be open already. The recorder is a member, so its hook is installed before this body
// runs. The callback holds this, so the object must stay where it is.
ShownDisplay::ShownDisplay() {
  shown = CopyOf(Screen);
  recorder.on_push = [this](const DisplayPush &push) {
    // The door cuts areas to the screen; the screen's size is the display's.
    if (push.kind != DISPLAY_WHOLE && push.kind != DISPLAY_AREA) return;
    // A Screen reopened at another size or depth no longer fits shown, and a raw copy could run
    // past its rows; such pushes are left out.
    if (Screen == nullptr || Screen->w != shown->w || Screen->h != shown->h ||
        Screen->format->BitsPerPixel != shown->format->BitsPerPixel)
      return;
    CopyArea(Screen, shown, push.area);
    // Asked after the copy, so the picture taken includes the push that matched. The condition is
    // dropped only once its call has returned, and later pushes leave taken alone.
    if (take_when && take_when(push)) {
      Take();
      take_when = nullptr;
    }
  };
}

ShownDisplay::~ShownDisplay() {
  SDL_FreeSurface(shown);
  if (taken != nullptr) SDL_FreeSurface(taken);
}

// Replaces and frees the earlier copy, so a pointer to the old taken must not be used after this.
void ShownDisplay::Take() {
  if (taken != nullptr) SDL_FreeSurface(taken);
  taken = CopyOf(shown);
}
