// SPDX-License-Identifier: GPL-2.0-or-later
// Pixel effects: the dimming grid, colour filters, white noise, the flash, and the screenshot.
#include "render/effects.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/input.h"
#include "core/random.h"
#include "core/settings.h"
#include "render/fonts.h"
#include "core/layout.h"
#include "render/text.h"
#include "render/video.h"
#include "sound/sound.h"

int ScreenshotCount = 0;

// The part of rect that lies on the surface (w or h 0 when none does).
static SDL_Rect CutToSurface(const SDL_Surface *surface, SDL_Rect rect) {
  int x0 = rect.x < 0 ? 0 : rect.x;
  int y0 = rect.y < 0 ? 0 : rect.y;
  int x1 = rect.x + rect.w > surface->w ? surface->w : rect.x + rect.w;
  int y1 = rect.y + rect.h > surface->h ? surface->h : rect.y + rect.h;
  if (x1 < x0) x1 = x0;
  if (y1 < y0) y1 = y0;
  return {(Sint16)x0, (Sint16)y0, (Uint16)(x1 - x0), (Uint16)(y1 - y0)};
}

void MakeGridOnScreen(const SDL_Rect *rect) {
  DebugLog(2, "\nvoid MakeGridOnScreen(...): real function call confirmed.");
  if (Screen == nullptr) return;
  SDL_Rect area = CutToSurface(Screen, rect != nullptr ? *rect : UserRect);
  int locked = SDL_MUSTLOCK(Screen) && SDL_LockSurface(Screen) == 0;
  for (int y = area.y; y < area.y + area.h; y++)
    for (int x = area.x + ((area.x + y) & 1); x < area.x + area.w; x += 2) WritePixel(Screen, x, y, 0);
  if (locked) SDL_UnlockSurface(Screen);
  DebugLog(2, "\nvoid MakeGridOnScreen(...): end of function reached.");
}

// A channel times a factor, truncated and cut to a byte.
static Uint8 Scaled(Uint8 channel, float factor) {
  float v = (float)channel * factor;
  if (!(v > 0.0f)) return 0;  // negative factors and NaN give black
  if (v >= 255.0f) return 255;
  return (Uint8)v;
}

int ApplyFilter(SDL_Surface *surface, float red, float green, float blue) {
  if (surface == nullptr) {
    DebugLog(0, "\nERROR: ApplyFilter called with NULL pointer\n");
    return -1;
  }
  int locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  const SDL_PixelFormat *f = surface->format;
  if (surface->pixels != nullptr && f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
      (f->Amask == 0 || f->Aloss == 0)) {
    // Eight bits a channel, as the droid pictures drawn every frame have: the
    // channels are taken apart in place.
    for (int y = 0; y < surface->h; y++) {
      Uint32 *row = (Uint32 *)((Uint8 *)surface->pixels + (long)y * surface->pitch);
      for (int x = 0; x < surface->w; x++) {
        Uint32 p = row[x];
        if (f->Amask != 0 && (p & f->Amask) == 0) continue;
        Uint32 r = Scaled((Uint8)((p & f->Rmask) >> f->Rshift), red);
        Uint32 g = Scaled((Uint8)((p & f->Gmask) >> f->Gshift), green);
        Uint32 b = Scaled((Uint8)((p & f->Bmask) >> f->Bshift), blue);
        row[x] = (r << f->Rshift) | (g << f->Gshift) | (b << f->Bshift) | (p & f->Amask);
      }
    }
  } else {
    for (int y = 0; y < surface->h; y++) {
      for (int x = 0; x < surface->w; x++) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(GetPixel(surface, x, y), f, &r, &g, &b, &a);
        if (a == 0) continue;
        WritePixel(surface, x, y, SDL_MapRGBA(surface->format, Scaled(r, red), Scaled(g, green), Scaled(b, blue), a));
      }
    }
  }
  if (locked) SDL_UnlockSurface(surface);
  return 0;
}

int FlashGrey(float age) {
  if (age <= 0.025f) return 11;
  if (age <= 0.05f) return 230;
  if (age <= 0.075f) return 11;
  if (age <= 0.1f) return 230;
  return -1;
}

// Every pixel of the frame becomes, with probability 39/100, one of the greys.
static void AddNoise(SDL_Surface *frame, const Uint32 greys[6]) {
  int locked = SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) == 0;
  for (int y = 0; y < frame->h; y++)
    for (int x = 0; x < frame->w; x++)
      if (RandomUpTo(99) > 60) WritePixel(frame, x, y, greys[RandomUpTo(5)]);
  if (locked) SDL_UnlockSurface(frame);
}

static int InHistory(const int history[WHITE_NOISE_HISTORY], int frame) {
  for (int i = 0; i < WHITE_NOISE_HISTORY; i++)
    if (history[i] == frame) return 1;
  return 0;
}

void ShowWhiteNoise(SDL_Surface *source, SDL_Rect rect, int duration_ms) {
  if (source == nullptr || Screen == nullptr || rect.w == 0 || rect.h == 0) return;
  SDL_Surface *work = CopySurfaceArea(source, rect);
  if (work == nullptr) return;
  // 42 and then trunc((i + 1) / 6 * 255) for i = 1 to 5.
  static const Uint8 levels[6] = {42, 85, 127, 170, 212, 255};
  Uint32 greys[6];
  for (int i = 0; i < 6; i++) greys[i] = SDL_MapRGB(work->format, levels[i], levels[i], levels[i]);
  SDL_Surface *frames[WHITE_NOISE_FRAMES];
  int made = 0;
  for (int i = 0; i < WHITE_NOISE_FRAMES; i++) {
    frames[i] = CopySurfaceArea(work, {0, 0, (Uint16)work->w, (Uint16)work->h});
    if (frames[i] == nullptr) continue;
    AddNoise(frames[i], greys);
    made++;
  }
  SDL_FreeSurface(work);
  if (made == WHITE_NOISE_FRAMES) {
    PlaySample(SOUND_ENTRY_WHITE_NOISE);
    SDL_Rect old_clip;
    SDL_GetClipRect(Screen, &old_clip);
    Uint32 start = ClockTicks();
    int history[WHITE_NOISE_HISTORY];
    for (int i = 0; i < WHITE_NOISE_HISTORY; i++) history[i] = -1;
    // Shown at least once, so a duration of 0 cannot keep the effect running for ever.
    for (;;) {
      int frame;
      do frame = RandomUpTo(WHITE_NOISE_FRAMES - 1);
      while (InHistory(history, frame));
      for (int i = WHITE_NOISE_HISTORY - 1; i > 0; i--) history[i] = history[i - 1];
      history[0] = frame;
      SDL_SetClipRect(Screen, nullptr);
      SDL_Rect target = {rect.x, rect.y, 0, 0};
      SDL_BlitSurface(frames[frame], nullptr, Screen, &target);
      UpdateDisplayArea(rect);
      ClockDelay(WHITE_NOISE_FRAME_MS);
      PassOfWaitingLoop();
      PollInput();  // a closed window ends the program here, not seconds later
      if ((long)(ClockTicks() - start) > (long)duration_ms) break;
    }
    SDL_SetClipRect(Screen, &old_clip);
  }
  for (int i = 0; i < WHITE_NOISE_FRAMES; i++) SDL_FreeSurface(frames[i]);
}

// The newest screenshot's name (or its failure), shown over the view for a
// moment after the key.
static char notice[CONFIG_DIR_SIZE + 48] = "";
static uint32_t notice_since = 0;

// The path as the player knows it: the settings folder under HOME as "~".
static void NoticeOf(const char *path) {
  const char *home = getenv("HOME");
  size_t n = home != nullptr ? strlen(home) : 0;
  if (n > 1 && strncmp(path, home, n) == 0 && path[n] == '/')
    snprintf(notice, sizeof notice, "Saved ~%s", path + n);
  else
    snprintf(notice, sizeof notice, "Saved %s", path);
}

// Writes the screen into folder (none: the working folder) under the first
// free number from ScreenshotCount on; an existing file is never written over.
// 0 when written, -1 when the folder takes no new file.
static int WriteScreenshotInto(const char *folder, char *path, size_t size) {
  for (int tries = 0; tries < SCREENSHOT_TRIES && ScreenshotCount >= 0; tries++, ScreenshotCount++) {
    if (folder != nullptr)
      snprintf(path, size, "%s/Screenshot_%d.bmp", folder, ScreenshotCount);
    else
      snprintf(path, size, "Screenshot_%d.bmp", ScreenshotCount);
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;  // an earlier run's, kept
    if (fd < 0) return -1;
    DebugLog(1, "\n\nScreenshoot function: The Filename is: %s.\n\n", path);
    FILE *file = fdopen(fd, "wb");
    SDL_RWops *out = file != nullptr ? SDL_RWFromFP(file, 0) : nullptr;
    int written = out != nullptr && SDL_SaveBMP_RW(Screen, out, 0) == 0;
    if (out != nullptr) SDL_RWclose(out);
    if (file != nullptr)
      written = fclose(file) == 0 && written;
    else
      close(fd);
    if (!written) {
      DebugLog(0, "WARNING: Could not write the screenshot %s: %s\n", path, SDL_GetError());
      unlink(path);
      return -1;
    }
    ScreenshotCount++;
    return 0;
  }
  return -1;
}

void SaveScreenshot(void) {
  DebugLog(1, "\n\nScreenshoot function called.\n\n");
  notice_since = ClockTicks();
  char path[CONFIG_DIR_SIZE + 32];
  if (Screen != nullptr && (WriteScreenshotInto(nullptr, path, sizeof path) == 0 ||
                            (ConfigDir[0] != '\0' && WriteScreenshotInto(ConfigDir, path, sizeof path) == 0))) {
    NoticeOf(path);
    return;
  }
  DebugLog(0, "WARNING: Could not write the screenshot Screenshot_%d.bmp in the working folder or in %s\n",
           ScreenshotCount, ConfigDir);
  snprintf(notice, sizeof notice, "Screenshot not saved");
}

void ResetScreenshots(void) {
  ScreenshotCount = 0;
  notice[0] = '\0';
  notice_since = 0;
}

void DrawScreenshotNotice(void) {
  if (Screen == nullptr || FpsDisplayFont == nullptr || notice[0] == '\0') return;
  if (ClockTicks() - notice_since >= SCREENSHOT_NOTICE_MS) return;
  SDL_Rect clip;
  SDL_GetClipRect(Screen, &clip);
  SDL_SetClipRect(Screen, &UserRect);
  int h = GlyphHeight(FpsDisplayFont);
  int x = UserRect.x + h / 2, y = UserRect.y + h / 2;
  SDL_Rect box = {(Sint16)(x - 2), (Sint16)(y - 2), (Uint16)(MeasureText(FpsDisplayFont, notice) + 4), (Uint16)(h + 4)};
  SDL_FillRect(Screen, &box, SDL_MapRGB(Screen->format, 0, 0, 0));
  DrawText(Screen, FpsDisplayFont, x, y, notice);
  SDL_SetClipRect(Screen, &clip);
}
