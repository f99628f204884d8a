// Drawn surfaces compared with reference pictures, with pictures of the difference.
#include "support/render_support.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include "render/fonts.h"

static void PixelRGB(SDL_Surface *surface, int x, int y, Uint8 *r, Uint8 *g, Uint8 *b) {
  SDL_GetRGB(GetPixel(surface, x, y), surface->format, r, g, b);
}

bool MatchesReference(SDL_Surface *drawn, const std::string &reference, const std::string &update_path,
                      int channel_tolerance, int max_differing, std::string *message) {
  if (getenv("CORVANE_UPDATE_REFERENCES") != nullptr) {
    SDL_SaveBMP(drawn, update_path.c_str());
    *message = "reference written to " + update_path;
    return true;
  }
  SDL_Surface *expected = IMG_Load(reference.c_str());
  if (expected == nullptr) {
    *message = "cannot load the reference " + reference;
    return false;
  }
  if (expected->w != drawn->w || expected->h != drawn->h) {
    *message = "the reference " + reference + " has another size";
    SDL_FreeSurface(expected);
    return false;
  }
  SDL_Surface *diff = SDL_CreateRGBSurface(SDL_SWSURFACE, drawn->w, drawn->h, 32, 0xff0000, 0xff00, 0xff, 0);
  int differing = 0;
  SDL_LockSurface(drawn);
  SDL_LockSurface(expected);
  for (int y = 0; y < drawn->h; y++)
    for (int x = 0; x < drawn->w; x++) {
      Uint8 r1, g1, b1, r2, g2, b2;
      PixelRGB(drawn, x, y, &r1, &g1, &b1);
      PixelRGB(expected, x, y, &r2, &g2, &b2);
      bool off =
          abs(r1 - r2) > channel_tolerance || abs(g1 - g2) > channel_tolerance || abs(b1 - b2) > channel_tolerance;
      if (off) differing++;
      Uint32 shown = off ? 0xff0000 : ((Uint32)(r2 / 3) << 16 | (Uint32)(g2 / 3) << 8 | (Uint32)(b2 / 3));
      ((Uint32 *)((Uint8 *)diff->pixels + y * diff->pitch))[x] = shown;
    }
  SDL_UnlockSurface(expected);
  SDL_UnlockSurface(drawn);
  SDL_FreeSurface(expected);
  bool ok = differing <= max_differing;
  if (!ok) {
    std::string stem = reference.substr(reference.rfind('/') + 1);
    stem = stem.substr(0, stem.rfind('.'));
    std::string drawn_path = std::string(CORVANE_BINARY_DIR) + "/" + stem + "_drawn.bmp";
    std::string diff_path = std::string(CORVANE_BINARY_DIR) + "/" + stem + "_diff.bmp";
    SDL_SaveBMP(drawn, drawn_path.c_str());
    SDL_SaveBMP(diff, diff_path.c_str());
    char count[64];
    snprintf(count, sizeof count, "%d pixels differ (at most %d allowed)", differing, max_differing);
    *message = std::string(count) + "; drawn: " + drawn_path + ", difference: " + diff_path;
  }
  SDL_FreeSurface(diff);
  return ok;
}
