// SPDX-License-Identifier: GPL-2.0-or-later
// corvane-bench: the cost of drawing a frame. For each configuration (640x480
// and 320x240, at 16 and 32 bits) a child process loads the game's pictures
// and the Velmora mission on the dummy display, builds a busy scene on the
// Velmora's roomiest deck (at least twelve droids in view, bullets in flight,
// blasts, droid remarks, the status strip and a banner whose score changes
// every frame), draws it frame after frame with the game's own
// ShowBanner and Assemble_Combat_Picture, then blits a full-window picture
// onto the same screen as often, and prints
//   640x480x32 drawn at 32 bits frame_us=... blit_us=... ratio=...
// where the depth drawn is that of the screen the frames were drawn on, and
// the pictures are checked to be in its format.
// Options: --frames N (default 2000), --config WxHxD (only that one, in this
// process), --droids N: instead, N droids (at most 300) walk the waypoints of
// the Velmora's deck with the most waypoints, the Influencer standing among
// them, invincible, and a frame is the game's whole frame (movement, contacts,
// attacks, bullets, drawing) of 20 ms on the virtual clock:
//   640x480x16 drawn at 16 bits droids=100 in view ... frame_us=...
// Under callgrind, DrawBenchFrames, BlitBenchFrames and DroidBenchFrames are
// the functions to collect (docs/performance.md has the commands).
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/game_loop.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/settings.h"
#include "play/mission.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "render/map_blocks.h"
#include "render/combat_view.h"
#include "core/layout.h"
#include "render/picture_set.h"
#include "render/pictures.h"
#include "render/video.h"
#include "sound/sound.h"
#include "play/bullets_blasts.h"
#include "world/map_queries.h"
#include "world/ship.h"

struct BenchConfig {
  int w, h, depth;
};

static const BenchConfig CONFIGS[] = {{640, 480, 32}, {640, 480, 16}, {320, 240, 32}, {320, 240, 16}};
static const int SCENE_DROIDS = 14;
static const int SCENE_BULLETS = 8;
static const int SCENE_BLASTS = 4;
static const int BENCH_ROUNDS = 10;
static const uint32_t DROID_FRAME_MS = 20;

static double NowSeconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// Floor tiles of the window around (x, y) that the Influencer there can see.
static int VisibleFloor(float x, float y, Finepoint *spots, int max_spots) {
  Finepoint saved = Me.pos;
  Me.pos = {x, y};
  int count = 0;
  for (int row = (int)(y - 3); row <= (int)(y + 3); row++)
    for (int col = (int)(x - 4); col <= (int)(x + 4); col++) {
      if (col == (int)x && row == (int)y) continue;
      Finepoint p = {(float)col, (float)row};
      if (TileAt(CurLevel, p.x, p.y) != TILE_FLOOR || !IsVisible(p)) continue;
      if (spots != nullptr && count < max_spots) spots[count] = p;
      count++;
    }
  Me.pos = saved;
  return count;
}

// The deck and waypoint with the most visible floor around it becomes the scene.
static void ChooseRoomiestPlace(void) {
  int best = -1;
  Level *best_level = CurLevel;
  Finepoint best_pos = Me.pos;
  for (int d = 0; d < curShip.level_count; d++) {
    Level *level = curShip.levels[d];
    if (level == nullptr) continue;
    CurLevel = level;
    for (int k = 0; k < level->waypoint_count; k++) {
      float x = level->waypoints[k].x, y = level->waypoints[k].y;
      int n = VisibleFloor(x, y, nullptr, 0);
      if (n > best) {
        best = n;
        best_level = level;
        best_pos = {x, y};
      }
    }
  }
  CurLevel = best_level;
  Me.pos = best_pos;
}

static void BuildBusyScene(void) {
  ChooseRoomiestPlace();
  Finepoint spots[64];
  int n = VisibleFloor(Me.pos.x, Me.pos.y, spots, 64);
  // Every other visible floor tile, nearest rows first, gets a droid.
  int placed = 0;
  for (int i = 0; i < EnemySlotsInUse() && placed < SCENE_DROIDS && placed * 2 < n; i++) {
    Enemy &e = AllEnemys[i];
    if (e.status == STATUS_OUT) continue;
    e.deck = CurLevel->number;
    e.status = STATUS_MOBILE;
    e.pos = spots[placed * 2];
    e.phase = (float)(placed % 8);
    e.text = placed == 0 ? "Halt, intruder!" : nullptr;
    e.text_time = 0;
    placed++;
  }
  // The rest of this deck's droids lie destroyed in a corner of the view.
  for (int i = 0; i < EnemySlotsInUse(); i++) {
    Enemy &e = AllEnemys[i];
    if (e.deck == CurLevel->number && i >= placed && e.status != STATUS_OUT) {
      e.status = STATUS_TERMINATED;
      e.pos = spots[1];
    }
  }
  DeleteAllBullets();
  for (int b = 0; b < SCENE_BULLETS; b++) {
    Bullet &bullet = AllBullets[b];
    bullet.type = (Uint8)(b % 3);
    bullet.pos = {Me.pos.x + 0.7f * (float)cos(b * 0.8), Me.pos.y + 0.7f * (float)sin(b * 0.8) * 2};
    bullet.angle = (float)(b * 45);
    bullet.age = 0;
  }
  ClearAllBlasts();
  for (int b = 0; b < SCENE_BLASTS; b++) {
    Blast &blast = AllBlasts[b];
    blast.type = b % 2;
    blast.pos = spots[(2 * b + 3) % (n > 0 ? n : 1)];
    blast.phase = 0;
  }
  Me.text = "Nothing can stop me.";
  Me.text_time = 0;
  Me.energy = Druidmap[Me.type].max_energy;
  Me.status = STATUS_MOBILE;
  GameConfig.Droid_Talk = 1;
  GameConfig.WantedTextVisibleTime = 1e9f;
  GameConfig.Draw_Framerate = 1;
  GameConfig.Draw_Energy = 1;
  GameConfig.Draw_DeathCount = 1;
  int in_view = 0;
  for (int i = 0; i < EnemySlotsInUse(); i++)
    in_view += AllEnemys[i].deck == CurLevel->number && AllEnemys[i].status == STATUS_MOBILE;
  fprintf(stderr, "scene: deck %d at (%.0f, %.0f), %d droids in view, %d bullets, %d blasts\n", CurLevel->number,
          Me.pos.x, Me.pos.y, in_view, SCENE_BULLETS, SCENE_BLASTS);
}

// The deck with the most waypoints, the Influencer at its waypoint with the
// most visible floor, and count droids there, one on each waypoint in turn,
// each setting out along the waypoint's first connection.
static int BuildDroidScene(int count) {
  Level *crowded = nullptr;
  for (int d = 0; d < curShip.level_count; d++) {
    Level *level = curShip.levels[d];
    if (level != nullptr && (crowded == nullptr || level->waypoint_count > crowded->waypoint_count)) crowded = level;
  }
  if (crowded == nullptr || crowded->waypoint_count <= 0) return 0;
  CurLevel = crowded;
  int best = -1;
  for (int k = 0; k < crowded->waypoint_count; k++) {
    float x = crowded->waypoints[k].x, y = crowded->waypoints[k].y;
    int n = VisibleFloor(x, y, nullptr, 0);
    if (n > best) {
      best = n;
      Me.pos = {x, y};
    }
  }
  int waypoints = crowded->waypoint_count;
  for (int i = 0; i < ENEMY_SLOTS; i++) {
    Enemy &e = AllEnemys[i];
    if (i >= count) {
      if (e.deck == crowded->number) e.status = STATUS_OUT;
      continue;
    }
    int w = i % waypoints;
    const Waypoint &here = crowded->waypoints[w];
    if (e.type < 0 || e.type >= DroidTypeCount) e.type = i % DroidTypeCount;
    e.deck = crowded->number;
    e.status = STATUS_MOBILE;
    e.energy = Druidmap[e.type].max_energy;
    e.pos = {(float)here.x, (float)here.y};
    e.speed = {0, 0};
    e.previous_waypoint = w;
    e.target_waypoint = here.connection_count > 0 ? here.connections[0] : w;
    e.wait_time = 0;
    e.text = nullptr;
  }
  if (DroidCount < count) DroidCount = count;
  DeleteAllBullets();
  ClearAllBlasts();
  InvincibleMode = 1;
  Me.energy = Druidmap[Me.type].max_energy;
  Me.status = STATUS_MOBILE;
  GameConfig.Draw_Framerate = 1;
  GameConfig.Draw_Energy = 1;
  GameConfig.Draw_DeathCount = 1;
  return crowded->number;
}

// The droids in the Influencer's window (whether seen or not).
static int DroidsInView(void) {
  int in_view = 0;
  for (int i = 0; i < EnemySlotsInUse(); i++) {
    const Enemy &e = AllEnemys[i];
    in_view += e.deck == CurLevel->number && IsLiveStatus(e.status) && fabsf(e.pos.x - Me.pos.x) < 6.5f &&
               fabsf(e.pos.y - Me.pos.y) < 4.5f;
  }
  return in_view;
}

// A digest of where the droids and the Influencer are and what they do, so
// that runs of two builds can be told to have played the same.
static unsigned long PlayDigest(void) {
  unsigned long digest = 5381;
  auto mix = [&digest](const void *bytes, size_t size) {
    for (size_t k = 0; k < size; k++) digest = digest * 33 + ((const unsigned char *)bytes)[k];
  };
  for (int i = 0; i < EnemySlotsInUse(); i++) {
    const Enemy &e = AllEnemys[i];
    mix(&e.pos, sizeof e.pos);
    mix(&e.status, sizeof e.status);
    mix(&e.energy, sizeof e.energy);
    mix(&e.target_waypoint, sizeof e.target_waypoint);
    mix(&e.wait_time, sizeof e.wait_time);
  }
  mix(&Me.pos, sizeof Me.pos);
  mix(&Me.energy, sizeof Me.energy);
  return digest;
}

// Whole frames of the game, each 20 ms long on the virtual clock.
__attribute__((noinline)) void DroidBenchFrames(int frames) {
  for (int i = 0; i < frames; i++) {
    StartFrameTiming();
    RunFrameSteps(FRAME_FULL);
    AdvanceVirtualClock(DROID_FRAME_MS);
    FinishFrameTiming();
  }
}

// The tiles of the current deck's colour are cut when first drawn; a scene
// cuts them before its frames are measured (and counted by callgrind).
static int ReadyDeckTiles(void) {
  int color = CurLevel->color >= 0 && CurLevel->color < LEVEL_COLORS ? CurLevel->color : 0;
  MapBlocksReady(color);
  return color;
}

static void RunDroidScene(const BenchConfig &c, int droids, int frames) {
  int deck = BuildDroidScene(droids);
  ReadyDeckTiles();
  StartHeadlessRun(DROID_FRAME_MS);
  ClearScreen();
  DroidBenchFrames(10);
  int in_view = DroidsInView();
  double frame_us = 1e30;
  int per_round = frames / BENCH_ROUNDS > 0 ? frames / BENCH_ROUNDS : 1;
  for (int round = 0; round < BENCH_ROUNDS; round++) {
    double start = NowSeconds();
    DroidBenchFrames(per_round);
    double us = (NowSeconds() - start) * 1e6 / per_round;
    if (us < frame_us) frame_us = us;
  }
  int live = 0;
  for (int i = 0; i < EnemySlotsInUse(); i++) live += AllEnemys[i].deck == deck && IsLiveStatus(AllEnemys[i].status);
  printf(
      "%dx%dx%d drawn at %d bits droids=%d on deck %d (%d waypoints), %d in view after 10 frames, %d live at the end "
      "(play %08lx) frame_us=%.1f\n",
      c.w, c.h, c.depth, Screen->format->BitsPerPixel, droids, deck, CurLevel->waypoint_count, in_view, live,
      PlayDigest() & 0xffffffffUL, frame_us);
  fflush(stdout);
}

// The animation moves on a little each frame; nothing else changes.
static void AnimateScene(void) {
  for (int b = 0; b < SCENE_BULLETS; b++) AllBullets[b].age += 0.02f;
  for (int b = 0; b < SCENE_BLASTS; b++) {
    Blast &blast = AllBlasts[b];
    int phases = Blastmap[blast.type].phases > 0 ? Blastmap[blast.type].phases : 1;
    blast.phase = fmodf(blast.phase + 0.25f, (float)phases);
  }
  ShownScore++;
}

__attribute__((noinline)) void DrawBenchFrames(int frames) {
  for (int i = 0; i < frames; i++) {
    AnimateScene();
    ShowBanner(nullptr, nullptr, 0);
    Assemble_Combat_Picture(COMBAT_FLUSH);
  }
}

__attribute__((noinline)) void BlitBenchFrames(SDL_Surface *picture, int frames) {
  for (int i = 0; i < frames; i++) {
    SDL_BlitSurface(picture, nullptr, Screen, nullptr);
    FlipDisplay();
  }
}

// Whether the pictures the frame copies (tiles and banner) are in the
// screen's own format, so that the frame is measured on the depth it names.
static int PicturesInScreenFormat(void) {
  int color = ReadyDeckTiles();
  SDL_Surface *pictures[] = {MapBlockPictures[color][TILE_FLOOR], BannerPicture};
  for (SDL_Surface *picture : pictures)
    if (picture == nullptr || picture->format->BitsPerPixel != Screen->format->BitsPerPixel) return 0;
  return 1;
}

static int RunConfig(const BenchConfig &c, int frames, int droids) {
  SetDefaultSettings();
  sound_on = 0;
  GameConfig.Vid_ScaleFactor = (float)c.w / 640.0f;
  ScaleRect(&ScreenRect, GameConfig.Vid_ScaleFactor);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return 1;
  Screen = SDL_SetVideoMode(ScreenRect.w, ScreenRect.h, c.depth, 0);
  // The dummy display is 8 bits deep; asked for a depth, SDL gives the screen that depth.
  if (Screen == nullptr || Screen != SDL_GetVideoSurface() || Screen->format->BitsPerPixel != c.depth) {
    fprintf(stderr, "no %dx%dx%d video mode\n", c.w, c.h, c.depth);
    return 1;
  }
  VideoInfo = SDL_GetVideoInfo();
  SeedRandom(1);
  UseVirtualClock(1, 0, 0);
  Init_Game_Data("corvane.ruleset");
  if (InitPictures() != 1) return 1;
  InitNewMission("Velmora.mission");
  if (!PicturesInScreenFormat()) {
    fprintf(stderr, "the pictures are not in the screen's format (%d bits)\n", Screen->format->BitsPerPixel);
    return 1;
  }
  if (droids > 0) {
    RunDroidScene(c, droids, frames);
    return 0;
  }
  BuildBusyScene();
  ReadyDeckTiles();
  ClearScreen();
  ShowBanner(nullptr, nullptr, BANNER_FORCE);

  DrawBenchFrames(10);  // the bullets' rotated pictures are made in the first frame
  SDL_Surface *picture = SDL_ConvertSurface(Screen, Screen->format, SDL_SWSURFACE);
  if (picture == nullptr) return 1;
  BlitBenchFrames(picture, 10);
  // The two alternate in rounds, and each keeps its fastest round: other work
  // on the machine slows single rounds, never speeds them up.
  double frame_us = 1e30, blit_us = 1e30;
  int per_round = frames / BENCH_ROUNDS > 0 ? frames / BENCH_ROUNDS : 1;
  for (int round = 0; round < BENCH_ROUNDS; round++) {
    double start = NowSeconds();
    DrawBenchFrames(per_round);
    double us = (NowSeconds() - start) * 1e6 / per_round;
    if (us < frame_us) frame_us = us;
    start = NowSeconds();
    BlitBenchFrames(picture, per_round);
    us = (NowSeconds() - start) * 1e6 / per_round;
    if (us < blit_us) blit_us = us;
  }
  SDL_FreeSurface(picture);

  printf("%dx%dx%d drawn at %d bits frame_us=%.1f blit_us=%.1f ratio=%.2f\n", c.w, c.h, c.depth,
         Screen->format->BitsPerPixel, frame_us, blit_us, blit_us > 0 ? frame_us / blit_us : 0.0);
  fflush(stdout);
  return 0;
}

static int Usage(void) {
  fprintf(stderr, "Usage: corvane-bench [--frames N] [--config WxHxD] [--droids N]\n");
  return 2;
}

int main(int argc, char **argv) {
  int frames = 2000, droids = 0;
  int only_w = 0, only_h = 0, only_depth = 0;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = atoi(argv[++i]);
    } else if (strcmp(argv[i], "--droids") == 0 && i + 1 < argc) {
      droids = atoi(argv[++i]);
      if (droids <= 0 || droids > ENEMY_SLOTS) return Usage();
    } else if (strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
      if (sscanf(argv[++i], "%dx%dx%d", &only_w, &only_h, &only_depth) != 3) only_w = -1;
    } else {
      return Usage();
    }
  }
  if (frames <= 0 || only_w < 0) return Usage();
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (only_w != 0) {
    // One configuration runs in this process (as callgrind wants it).
    for (const BenchConfig &c : CONFIGS)
      if (c.w == only_w && c.h == only_h && c.depth == only_depth) return RunConfig(c, frames, droids);
    fprintf(stderr, "no such configuration: %dx%dx%d\n", only_w, only_h, only_depth);
    return 2;
  }
  int status = 0;
  for (const BenchConfig &c : CONFIGS) {
    // Each configuration in a process of its own: the layout is scaled once per run.
    pid_t child = fork();
    if (child == 0) _exit(RunConfig(c, frames, droids));
    int child_status = 1;
    if (child < 0 || waitpid(child, &child_status, 0) < 0 || !WIFEXITED(child_status) || WEXITSTATUS(child_status) != 0)
      status = 1;
  }
  return status;
}
