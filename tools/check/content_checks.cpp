// SPDX-License-Identifier: GPL-2.0-or-later
// The content checks of corvane-check: what the readers accept but the game
// would still trip over. Droids walk straight from waypoint to waypoint and
// never test the walls, so every connection has to be a clear walk; the
// Influencer has to be able to reach every droid and every lift; lifts and
// start points have to stand where the game will put the Influencer.
// Everything is asked of the game's own readers and map queries.
#include "content_checks.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/settings.h"
#include "core/shutdown.h"
#include "data/marked_text.h"
#include "play/mission.h"
#include "data/ruleset.h"
#include "world/enemies.h"
#include "render/themes.h"
#include "world/crew.h"
#include "world/influencer.h"
#include "world/map_queries.h"
#include "world/ship.h"

// Connections are walked in steps of at most this many tiles.
static const float SEGMENT_STEP = 0.05f;
// The Influencer's reach is flooded on a lattice of this many points per tile.
enum { REACH_LATTICE = 16 };
// Lattice points are tested this far off: a point exactly on a tile edge
// takes its tile from the rounding and its place in the tile from the other
// side of the edge, a position the moving Influencer practically never has.
static const float REACH_NUDGE = 1.0f / 1024;

// RunContentChecks sets this to zero and returns it at the end; Problem alone raises it, so the
// checks themselves have nothing to return.
static int problem_count = 0;

// One line: where (a deck and tile, or the ship), then what.
static void Report(const char *kind, const Level *level, int x, int y, const char *format, va_list args) {
  // The caller starts and ends args, and vprintf uses it up, so it can be printed once per call.
  // Without a deck the line begins "ship:" and x and y are ignored.
  printf("%s", kind);
  if (level != nullptr)
    printf("deck %d (%d, %d): ", level->number, x, y);
  else
    printf("ship: ");
  vprintf(format, args);
  printf("\n");
}

// The attribute lets the compiler check callers' arguments against the format string: the format
// is parameter 4 and the values begin at 5. Both numbers have to follow if a parameter is added in
// front.
static void Problem(const Level *level, int x, int y, const char *format, ...) __attribute__((format(printf, 4, 5)));
static void Problem(const Level *level, int x, int y, const char *format, ...) {
  va_list args;
  va_start(args, format);
  Report("", level, x, y, format, args);
  va_end(args);
  problem_count++;
}

// What the game copes with but a player would rather not meet; not counted as a problem.
static void Warning(const Level *level, int x, int y, const char *format, ...) __attribute__((format(printf, 4, 5)));
static void Warning(const Level *level, int x, int y, const char *format, ...) {
  va_list args;
  va_start(args, format);
  Report("warning: ", level, x, y, format, args);
  va_end(args);
}

// Anything outside the deck reads as TILE_VOID, so positions taken straight from the lift or
// mission data can be asked for without a bounds test. The map is stored by rows, hence y before
// x.
static int TileCode(const Level *level, int x, int y) {
  if (x < 0 || y < 0 || x >= level->xlen || y >= level->ylen) return TILE_VOID;
  return level->map[y][x];
}

// Every door of the deck fully open, as the droids find them; RestoreDoors puts the codes back.
static uint8_t *OpenDoors(Level *level) {
  // One byte per tile, row after row. The caller holds the buffer until it hands it to
  // RestoreDoors, which frees it.
  uint8_t *saved = (uint8_t *)MyMalloc((long)level->xlen * level->ylen);
  for (int y = 0; y < level->ylen; y++)
    for (int x = 0; x < level->xlen; x++) {
      // Both door tests look at this copy and not at the map, so a tile rewritten by the first
      // test is not judged again by the second. Codes already at the open value fall outside both
      // ranges and stay as they are.
      uint8_t code = level->map[y][x];
      saved[y * level->xlen + x] = code;
      if (code >= TILE_DOOR_H && code < TILE_DOOR_H_OPEN) level->map[y][x] = TILE_DOOR_H_OPEN;
      if (code >= TILE_DOOR_V && code < TILE_DOOR_V_OPEN) level->map[y][x] = TILE_DOOR_V_OPEN;
    }
  return saved;
}

// Writes back every tile, not just the doors, so a change made to the map between the two calls is
// lost. The deck's size must be the same as when OpenDoors ran, and saved is gone afterwards.
static void RestoreDoors(Level *level, uint8_t *saved) {
  for (int y = 0; y < level->ylen; y++)
    for (int x = 0; x < level->xlen; x++) level->map[y][x] = saved[y * level->xlen + x];
  free(saved);
}

// Numbering, sizes, tile codes and the special tiles the readers only count or skip.
static void CheckTiles(const Level *level, int position) {
  // Here position is the index in curShip.levels. The lift and crew checks compare level->number
  // instead, so the two have to agree for a deck to mean the same thing everywhere.
  if (level->number != position)
    Problem(level, 0, 0,
            "the deck at position %d of the ship file is numbered %d; lifts and crew find decks by "
            "number, the mission by position",
            position, level->number);
  if (level->xlen <= 0 || level->ylen <= 0 || level->ylen > LEVEL_MAX_ROWS || level->xlen > LEVEL_MAX_COLUMNS)
    Problem(level, 0, 0, "a deck of %d x %d tiles; decks have 1 to %d rows and 1 to %d columns", level->xlen,
            level->ylen, LEVEL_MAX_ROWS, LEVEL_MAX_COLUMNS);
  // The count passes MAX_ALERTS_ON_LEVEL + 1 just once, so a deck with many lights too many gets
  // one line, at the first extra one in row order.
  int alerts = 0;
  for (int y = 0; y < level->ylen; y++)
    for (int x = 0; x < level->xlen; x++) {
      // This has to read the codes as stored. After OpenDoors has run, every ordinary closed door
      // would be taken for one stored open.
      int code = level->map[y][x];
      if (code >= TILE_CODE_COUNT)
        Problem(level, x, y, "tile code %d; the tile sheet has codes 0 to %d", code, TILE_CODE_COUNT - 1);
      else if ((code > TILE_DOOR_H && code <= TILE_DOOR_H_OPEN) || (code > TILE_DOOR_V && code <= TILE_DOOR_V_OPEN))
        Problem(level, x, y, "a door stored open or half open (code %d) is not listed and never moves", code);
      else if (code > TILE_REFRESH && code < TILE_ALERT)
        Problem(level, x, y, "a refresh point stored in phase %d is not listed and never glows", code - TILE_REFRESH);
      else if (code > TILE_ALERT && code < TILE_ALERT + 4)
        Problem(level, x, y, "an alert light stored lit (code %d) is not listed and never changes", code);
      else if (code == TILE_ALERT && ++alerts == MAX_ALERTS_ON_LEVEL + 1)
        Problem(level, x, y, "more than %d alert lights; the rest stay dark", MAX_ALERTS_ON_LEVEL);
    }
}

// Waypoints where a body fits, connections that exist and are clear all the way.
static void CheckWaypoints(const Level *level) {
  // CheckDroidPassable is given no deck and works on CurLevel, so the caller must have made this
  // deck current, with its doors opened, before the walk starts.
  for (int i = 0; i < level->waypoint_count; i++) {
    const Waypoint *w = &level->waypoints[i];
    if (w->x >= level->xlen || w->y >= level->ylen) {
      Problem(level, w->x, w->y, "waypoint %d lies outside the deck", i);
      // A waypoint off the deck gets this one line; walking its connections would only repeat the
      // complaint along each of them.
      continue;
    }
    if (CheckDroidPassable(w->x, w->y) != PASSABLE)
      Problem(level, w->x, w->y, "waypoint %d: a droid body does not fit here", i);
    for (int k = 0; k < w->connection_count; k++) {
      int j = w->connections[k];
      // Tested before the index is used. A connection to a missing waypoint is reported and the
      // remaining ones are still walked.
      if (j < 0 || j >= level->waypoint_count) {
        Problem(level, w->x, w->y, "waypoint %d connects to waypoint %d, which the deck lacks", i, j);
        continue;
      }
      const Waypoint *v = &level->waypoints[j];
      float dx = (float)v->x - w->x, dy = (float)v->y - w->y;
      // From (2, 3) to (5, 7) the distance is 5, which at 0.05 tiles a step makes 100 steps and,
      // with both ends included, 101 tested points.
      int steps = (int)ceilf(sqrtf(dx * dx + dy * dy) / SEGMENT_STEP);
      // Two waypoints on the same spot give a distance of 0; without this the division by steps
      // below would be 0 by 0.
      if (steps < 1) steps = 1;
      for (int s = 0; s <= steps; s++) {
        float px = w->x + dx * s / steps, py = w->y + dy * s / steps;
        if (CheckDroidPassable(px, py) != PASSABLE) {
          Problem(level, (int)lroundf(px), (int)lroundf(py),
                  "the way from waypoint %d (%d, %d) to waypoint %d (%d, %d) is blocked here", i, w->x, w->y, j, v->x,
                  v->y);
          // One line per connection, at the first blocked point. Connections are one-way entries,
          // so a blocked way listed from both ends is reported from each of them.
          break;
        }
      }
    }
  }
}

// Marks in seen every waypoint reachable from waypoint 0 along the connections,
// or, reversed, every waypoint from which waypoint 0 can be reached.
static void FollowConnections(const Level *level, int reversed, char *seen) {
  // A waypoint is marked in seen at the moment it is pushed, so it goes on the stack once at most
  // and one slot per waypoint is enough.
  int stack[MAX_WAYPOINTS_ON_LEVEL];
  int top = 0;
  memset(seen, 0, MAX_WAYPOINTS_ON_LEVEL);
  seen[0] = 1;
  stack[top++] = 0;
  while (top > 0) {
    int v = stack[--top];
    for (int u = 0; u < level->waypoint_count; u++) {
      if (seen[u]) continue;
      // Forward, the question is whether v lists u; reversed, whether u lists v. If waypoint 0
      // lists 1 but 1 does not list 0, the forward pass marks 1 and the reversed pass does not.
      const Waypoint *from = &level->waypoints[reversed ? u : v];
      int to = reversed ? v : u;
      for (int k = 0; k < from->connection_count; k++)
        if (from->connections[k] == to) {
          seen[u] = 1;
          stack[top++] = u;
          break;
        }
    }
  }
}

// Two passes from waypoint 0 are enough for the whole deck: if every waypoint can be reached from
// 0 and can reach 0, then any of them leads to any other by way of 0.
static void CheckStronglyConnected(const Level *level) {
  if (level->waypoint_count == 0) {
    Problem(level, 0, 0, "no waypoints: the droids of this deck are taken out of play");
    // FollowConnections starts from waypoint 0 without asking whether it exists, so an empty deck
    // has to stop here.
    return;
  }
  char forward[MAX_WAYPOINTS_ON_LEVEL], backward[MAX_WAYPOINTS_ON_LEVEL];
  FollowConnections(level, 0, forward);
  FollowConnections(level, 1, backward);
  for (int i = 0; i < level->waypoint_count; i++) {
    const Waypoint *w = &level->waypoints[i];
    if (!forward[i]) Problem(level, w->x, w->y, "waypoint %d cannot be walked to from waypoint 0", i);
    if (!backward[i]) Problem(level, w->x, w->y, "waypoint 0 cannot be walked to from waypoint %d", i);
  }
}

// Where the Influencer's body can go from the deck's lift stops, on a lattice of
// REACH_LATTICE points per tile that runs a tile beyond the deck on every side.
struct Reach {
  // Counted in lattice points, not tiles.
  int width, height;
  // One byte per point, by rows: 1 is reached, 2 is tested and blocked. FloodFromLifts allocates
  // it and its caller frees it.
  unsigned char *reached;
  int leak_x, leak_y;  // the first space tile reached, nearest the lifts; -1000 for none
};

static int LatticeIndex(const Reach *r, float x, float y) {
  int i = (int)lroundf((x + 1.0f) * REACH_LATTICE), j = (int)lroundf((y + 1.0f) * REACH_LATTICE);
  if (i < 0 || j < 0 || i >= r->width || j >= r->height) return -1;
  return j * r->width + i;
}

// The inverse of LatticeIndex along one axis: 56 / 16 - 1 = 2.5. Both axes have the same scale and
// border, so it serves for rows as well.
static float LatticeX(int i) { return (float)i / REACH_LATTICE - 1.0f; }

static void FloodFromLifts(const Level *level, Reach *r) {
  // A deck 10 tiles wide gets (10 + 2) * 16 + 1 = 193 columns, from -1 to 11; the extra one closes
  // the far edge.
  r->width = (level->xlen + 2) * REACH_LATTICE + 1;
  r->height = (level->ylen + 2) * REACH_LATTICE + 1;
  long n = (long)r->width * r->height;
  r->reached = (unsigned char *)MyMalloc(n);
  r->leak_x = r->leak_y = -1000;
  // Points are marked when they are queued, so none is queued twice and n entries can hold the
  // whole flood.
  int *queue = (int *)MyMalloc(n * (long)sizeof(int));
  long head = 0, tail = 0;
  // lift_count is the highest label, not the number of stops, hence <=. The second bound is needed
  // because CheckLiftStops, which judges lift_count, runs only after the deck checks.
  for (int l = 0; l <= curShip.lift_count && l < SHIP_MAX_LIFTS; l++) {
    const Lift *lift = &curShip.lifts[l];
    if (lift->deck != level->number || lift->x == 99) continue;
    int at = LatticeIndex(r, (float)lift->x, (float)lift->y);
    // Skips a stop off the lattice, and a second stop on a point that is already a start of the
    // flood.
    if (at < 0 || r->reached[at]) continue;
    // A stop is tested at its exact position, without the nudge, and one that does not fit is
    // reported and starts no flood. The other stops of the deck still do.
    if (CheckDroidPassable((float)lift->x, (float)lift->y) != PASSABLE) {
      Problem(level, lift->x, lift->y, "the Influencer does not fit on lift stop %d", l);
      continue;
    }
    r->reached[at] = 1;
    queue[tail++] = at;
  }
  // 2 marks a lattice point already found blocked.
  while (head < tail) {
    int at = queue[head++];
    int i = at % r->width, j = at / r->width;
    const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
    for (int k = 0; k < 4; k++) {
      // Only the four direct neighbours are tried, so the body cannot slip diagonally between two
      // blocked points.
      int ni = i + di[k], nj = j + dj[k];
      if (ni < 0 || nj < 0 || ni >= r->width || nj >= r->height) continue;
      int next = nj * r->width + ni;
      // Both marks are non-zero, so a point found blocked is not tested again from its other
      // neighbours. With 256 points to a tile this keeps the flood to one passability test per
      // point.
      if (r->reached[next]) continue;
      if (CheckDroidPassable(LatticeX(ni) + REACH_NUDGE, LatticeX(nj) + REACH_NUDGE) != PASSABLE) {
        r->reached[next] = 2;
        continue;
      }
      r->reached[next] = 1;
      queue[tail++] = next;
      // Stops are queued first and the flood spreads evenly from them, so the first void point met
      // is among the fewest steps from a stop. Later ones leave leak_x and leak_y alone, and a
      // deck gets one line however wide its opening.
      if (r->leak_x == -1000 && TileAt(level, LatticeX(ni), LatticeX(nj)) == TILE_VOID) {
        r->leak_x = (int)lroundf(LatticeX(ni));
        r->leak_y = (int)lroundf(LatticeX(nj));
      }
    }
  }
  free(queue);
}

// Blocked points, marked 2, do not count, nor does anything outside the lattice.
static int Reached(const Reach *r, float x, float y) {
  int at = LatticeIndex(r, x, y);
  return at >= 0 && r->reached[at] == 1;
}

static void CheckInfluencerReach(const Level *level, const char *mission_text) {
  // The same condition as for the starts in FloodFromLifts. With no stop the flood would be empty
  // and every waypoint, console and start point would be reported, so a single line takes their
  // place.
  int has_stop = 0;
  for (int l = 0; l <= curShip.lift_count && l < SHIP_MAX_LIFTS; l++)
    if (curShip.lifts[l].deck == level->number && curShip.lifts[l].x != 99) has_stop = 1;
  if (!has_stop) {
    Problem(level, 0, 0, "no lift stops here: the Influencer can neither come nor leave by lift");
    return;
  }
  Reach r;
  FloodFromLifts(level, &r);
  for (int i = 0; i < level->waypoint_count; i++) {
    const Waypoint *w = &level->waypoints[i];
    if (!Reached(&r, w->x, w->y))
      Problem(level, w->x, w->y, "waypoint %d cannot be reached by the Influencer from the lifts of the deck", i);
  }
  // The Influencer has to get onto every console and refresh point: some reached
  // lattice point has to lie on the tile.
  for (int y = 0; y < level->ylen; y++)
    for (int x = 0; x < level->xlen; x++) {
      // The map has its doors open at this point, but OpenDoors changes only door codes, so
      // consoles and refresh points read as they are stored.
      int code = level->map[y][x];
      int console = code >= TILE_CONSOLE_LEFT && code <= TILE_CONSOLE_DOWN;
      if (!console && !(code >= TILE_REFRESH && code < TILE_ALERT)) continue;
      // The offsets run from -8 to 7 sixteenths: for x = 5 that is 4.5 to 5.4375. The point at 5.5
      // is left out because it is the first of tile 6.
      int stood = 0;
      for (int j = -REACH_LATTICE / 2; j < REACH_LATTICE / 2 && !stood; j++)
        for (int i = -REACH_LATTICE / 2; i < REACH_LATTICE / 2 && !stood; i++)
          stood = Reached(&r, x + (float)i / REACH_LATTICE, y + (float)j / REACH_LATTICE);
      if (!stood) Problem(level, x, y, "the Influencer cannot get onto this %s", console ? "console" : "refresh point");
    }
  // A deck must not open onto space.
  if (r.leak_x != -1000) Problem(level, r.leak_x, r.leak_y, "the Influencer can walk off the deck into space here");
  // Start points on this deck have to lead to the lifts too.
  int n = CountOccurrences(mission_text, "Possible Start Point : ");
  // Here d is a position in curShip.levels, not a deck number. Entries that cannot be read are
  // passed over, and positions the ship lacks are left for CheckStartPoints to report.
  for (int k = 0; k < n; k++) {
    int d, x, y;
    if (ReadMissionStartPoint(mission_text, k, &d, &x, &y) != 0) continue;
    if (d >= 0 && d < curShip.level_count && curShip.levels[d] == level && !Reached(&r, (float)x, (float)y))
      Problem(level, x, y, "start point %d cannot reach the lifts of its deck", k);
  }
  // The return for a deck without stops comes before the flood, so this is the one place where the
  // map of points has to be freed.
  free(r.reached);
}

// The mission start puts every droid on a waypoint: from a start point in sight
// of one, a droid sees the Influencer, and may shoot, before the player has
// moved. Sight is the game's own test from the start point, with the doors of
// the deck open, as a droid passing through holds them.
static void CheckStartPointSight(const Level *level, const char *mission_text) {
  // IsVisible looks from Me.pos, so the Influencer is moved to each start point in turn and put
  // back at the end. A return added between the two would leave it displaced.
  Finepoint saved = Me.pos;
  int n = CountOccurrences(mission_text, "Possible Start Point : ");
  for (int k = 0; k < n; k++) {
    int d, x, y;
    if (ReadMissionStartPoint(mission_text, k, &d, &x, &y) != 0) continue;
    if (d < 0 || d >= curShip.level_count || curShip.levels[d] != level) continue;
    Me.pos.x = (float)x;
    Me.pos.y = (float)y;
    // nearest stays -1 until a waypoint is seen, so it is a valid index whenever seen is above 0,
    // the only case in which it is used.
    int seen = 0, nearest = -1;
    float nearest_distance = 0;
    for (int i = 0; i < level->waypoint_count; i++) {
      Finepoint at = {(float)level->waypoints[i].x, (float)level->waypoints[i].y};
      if (!IsVisible(at)) continue;
      float distance = hypotf(at.x - (float)x, at.y - (float)y);
      // The comparison is strict, so of two waypoints equally far away the one with the lower
      // index is named.
      if (nearest < 0 || distance < nearest_distance) {
        nearest = i;
        nearest_distance = distance;
      }
      seen++;
    }
    if (seen > 0)
      Warning(level, x, y,
              "start point %d is in sight of %d waypoint%s, the nearest %d at (%d, %d): a droid placed there "
              "sees the Influencer at the start",
              k, seen, seen == 1 ? "" : "s", nearest, level->waypoints[nearest].x, level->waypoints[nearest].y);
  }
  Me.pos = saved;
}

static void CheckLiftStops(void) {
  // lift_count is itself a label, so a value equal to SHIP_MAX_LIFTS is already one too many. The
  // loops below index by it without a further bound, which is why the function returns here.
  if (curShip.lift_count < 0 || curShip.lift_count >= SHIP_MAX_LIFTS) {
    Problem(nullptr, 0, 0, "lift stop labels run to %d; the ship holds labels 0 to %d", curShip.lift_count,
            SHIP_MAX_LIFTS - 1);
    return;
  }
  for (int l = 0; l <= curShip.lift_count; l++) {
    const Lift *lift = &curShip.lifts[l];
    const Level *level = DeckWithNumber(lift->deck);
    if (level == nullptr) continue;  // the lift reader refuses a stop on a deck the ship lacks
    // A stop off the deck reads as TILE_VOID and so fails the same test.
    if (lift->x != 99 && TileCode(level, lift->x, lift->y) != TILE_LIFT)
      Problem(level, lift->x, lift->y, "lift stop %d does not stand on a lift platform", l);
    if (lift->lift_row < 0 || lift->lift_row >= SHIP_MAX_LIFT_ROWS)
      Problem(level, lift->x, lift->y, "lift stop %d lies in shaft %d; shafts are 0 to %d", l, lift->lift_row,
              SHIP_MAX_LIFT_ROWS - 1);
    // Both directions go through one loop: entry 0 is the stop above, entry 1 the one below, each
    // with the words its messages need.
    struct {
      int other;
      const char *side, *back;
    } ends[2] = {{lift->up, "above", "below"}, {lift->down, "below", "above"}};
    for (int e = 0; e < 2; e++) {
      int other = ends[e].other;
      // -1 means that the shaft ends here in this direction.
      if (other == -1) continue;
      if (other < 0 || other > curShip.lift_count) {
        Problem(level, lift->x, lift->y, "lift stop %d names stop %d %s it, which does not exist", l, other,
                ends[e].side);
        continue;
      }
      const Lift *o = &curShip.lifts[other];
      // Links have to be mutual: if stop 3 names 4 above it, stop 4 must name 3 below it. Shafts
      // are compared only for mutual links, so such a pair in different shafts is reported from
      // both of its stops.
      if ((e == 0 ? o->down : o->up) != l)
        Problem(level, lift->x, lift->y, "lift stop %d names stop %d %s it, but that stop does not name it %s", l,
                other, ends[e].side, ends[e].back);
      else if (o->lift_row != lift->lift_row)
        Problem(level, lift->x, lift->y, "lift stops %d and %d follow each other but lie in different shafts", l,
                other);
    }
  }
  // Every lift platform belongs to a stop, or the lift says it is out of order.
  for (int d = 0; d < curShip.level_count; d++) {
    // The opposite direction to the loop above: that one goes from stops to tiles and cannot
    // notice a platform that has no stop.
    const Level *level = curShip.levels[d];
    for (int y = 0; y < level->ylen; y++)
      for (int x = 0; x < level->xlen; x++) {
        if (level->map[y][x] != TILE_LIFT) continue;
        int named = 0;
        for (int l = 0; l <= curShip.lift_count; l++)
          if (curShip.lifts[l].deck == level->number && curShip.lifts[l].x == x && curShip.lifts[l].y == y) named = 1;
        if (!named) Problem(level, x, y, "a lift platform that no lift stop names");
      }
    // deck_rect_counts is indexed by deck number, not position, so the number is checked against
    // the array first.
    if (level->number >= 0 && level->number < SHIP_MAX_LEVELS && curShip.deck_rect_counts[level->number] == 0)
      Problem(level, 0, 0, "the ship side view has no rectangle for this deck");
  }
}

static void CheckLiftReach(const char *mission_text) {
  int n = CountOccurrences(mission_text, "Possible Start Point : ");
  for (int k = 0; k < n; k++) {
    int d, x, y;
    if (ReadMissionStartPoint(mission_text, k, &d, &x, &y) != 0 || d < 0 || d >= curShip.level_count) continue;
    // seen and stack hold deck positions while lifts name decks by number, so the search converts
    // on the way out and back again on the way in.
    char seen[SHIP_MAX_LEVELS] = {0};
    int stack[SHIP_MAX_LEVELS], top = 0;
    seen[d] = 1;
    stack[top++] = d;
    while (top > 0) {
      int number = curShip.levels[stack[--top]]->number;
      // Reaching a deck opens all of its stops to the search; walking from one stop to another is
      // not looked at here.
      for (int l = 0; l <= curShip.lift_count && l < SHIP_MAX_LIFTS; l++) {
        const Lift *lift = &curShip.lifts[l];
        if (lift->deck != number || lift->x == 99) continue;
        int ends[2] = {lift->up, lift->down};
        for (int e = 0; e < 2; e++) {
          // This also drops the -1 of a shaft's end, as well as links to labels beyond the last
          // and to entries with x = 99.
          if (ends[e] < 0 || ends[e] > curShip.lift_count || curShip.lifts[ends[e]].x == 99) continue;
          for (int p = 0; p < curShip.level_count; p++)
            if (!seen[p] && curShip.levels[p]->number == curShip.lifts[ends[e]].deck) {
              seen[p] = 1;
              stack[top++] = p;
            }
        }
      }
    }
    // Each start point has a search of its own, so a deck cut off from all of them gets one line
    // for each.
    for (int p = 0; p < curShip.level_count; p++)
      if (!seen[p])
        Problem(curShip.levels[p], 0, 0, "cannot be reached by lift from start point %d on deck %d", k,
                curShip.levels[d]->number);
  }
}

static void CheckStartPoints(const char *mission_text) {
  int n = CountOccurrences(mission_text, "Possible Start Point : ");
  for (int k = 0; k < n; k++) {
    int d, x, y;
    if (ReadMissionStartPoint(mission_text, k, &d, &x, &y) != 0) continue;
    if (d < 0 || d >= curShip.level_count) {
      Problem(nullptr, 0, 0, "start point %d names deck position %d; the ship has %d decks", k, d, curShip.level_count);
      continue;
    }
    Level *level = curShip.levels[d];
    // Outside the deck this is TILE_VOID, which also gives the message a code to print.
    int code = TileCode(level, x, y);
    Level *saved = CurLevel;
    // CheckDroidPassable works on CurLevel. The deck's doors are back as stored by now, unlike in
    // the deck checks.
    CurLevel = level;
    int fits = CheckDroidPassable((float)x, (float)y) == PASSABLE;
    CurLevel = saved;
    // Being passable is not enough: a lift, a console or an open door may let a body through, but
    // only these four codes are accepted under a start point.
    int floor = code == TILE_FLOOR || code == TILE_FINE_GRID || code == TILE_BLOCK4 || code == TILE_BLOCK5;
    if (x < 0 || y < 0 || x >= level->xlen || y >= level->ylen || !floor || !fits)
      Problem(level, x, y, "start point %d is not on free floor (tile code %d)", k, code);
  }
}

static void CheckCrew(void) {
  if (CrewSectionCount > CREW_MAX_SECTIONS)
    Problem(nullptr, 0, 0, "the crew file has %d sections; only the first %d are checked", CrewSectionCount,
            CREW_MAX_SECTIONS);
  // CrewSectionCount may be larger than the table, so every loop over CrewSections has to stop at
  // kept.
  int kept = CrewSectionCount < CREW_MAX_SECTIONS ? CrewSectionCount : CREW_MAX_SECTIONS;
  long total = 0;
  for (int s = 0; s < kept; s++) total += CrewSections[s].maximum;
  for (int d = 0; d < curShip.level_count; d++) {
    const Level *level = curShip.levels[d];
    // Several sections may name the same deck, so their maxima add up: 6 and 5 droids on a deck
    // with 10 waypoints make 11, one too many.
    int most = 0;
    for (int s = 0; s < kept; s++)
      if (CrewSections[s].deck == level->number) most += CrewSections[s].maximum;
    if (most > level->waypoint_count)
      Problem(level, 0, 0, "a crew of up to %d droids, but only %d waypoints to place them on", most,
              level->waypoint_count);
  }
  // The total counts every kept section, including those whose deck the ship lacks, and is held
  // against the table shared by all decks.
  if (total > ENEMY_SLOTS)
    Problem(nullptr, 0, 0, "the crew file asks for up to %ld droids; the droid table holds %d", total, ENEMY_SLOTS);
}

static void CheckFilePresent(const char *what, const char *name, const char *folder) {
  if (find_file(name, folder, PLAIN_DIR, SILENT) == nullptr)
    Problem(nullptr, 0, 0, "%s \"%s\" is missing from %s", what, name, folder);
}

static void CheckFiles(const char *mission_text) {
  CheckFilePresent("the end-title song", EndTitleSong, "sound/");
  const char *briefing = strstr(mission_text, "** Start of Mission Briefing Text Section **");
  if (briefing == nullptr) {
    Problem(nullptr, 0, 0, "the mission file has no briefing section");
  } else {
    // The buffer serves both names in turn, so the song has to be checked before the picture's
    // name is read into it.
    char name[MISSION_FILE_NAME_SIZE];
    ReadValueFromString(briefing, "The title song in the sound subdirectory for this mission is : ", "%s", name,
                        sizeof name);
    CheckFilePresent("the title song", name, "sound/");
    ReadValueFromString(briefing, "The title picture in the graphics subdirectory for this mission is : ", "%s", name,
                        sizeof name);
    CheckFilePresent("the title picture", name, "graphics/");
  }
  for (int d = 0; d < curShip.level_count; d++) {
    const Level *level = curShip.levels[d];
    // BYCOLOR stands in place of a file name, so there is no file to look for.
    if (strcmp(level->music, "BYCOLOR") == 0) continue;
    if (find_file(level->music, "sound/", PLAIN_DIR, SILENT) == nullptr)
      Problem(level, 0, 0, "its song \"%s\" is missing from sound/", level->music);
  }
}

// A rectangle may touch the far edge: in a picture 640 wide, x = 600 with w = 40 fits and w = 41
// does not.
static int InsideOf(const SDL_Rect *r, int w, int h) {
  return r->x >= 0 && r->y >= 0 && r->x + r->w <= w && r->y + r->h <= h;
}

// The lift screen copies the lift file's rectangles out of each theme's side view.
static void CheckSideViews(void) {
  // The loop puts each theme's name into GameConfig so that find_file looks in that theme's
  // folder. The player's own choice is kept here and put back after the last theme.
  char saved[sizeof GameConfig.Theme_Name];
  snprintf(saved, sizeof saved, "%s", GameConfig.Theme_Name);
  for (int t = 0; t < ThemeList.theme_count; t++) {
    snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", ThemeList.theme_names[t]);
    int w[2] = {0, 0}, h[2] = {0, 0};
    const char *names[2] = {"ship_off.png", "ship_on.png"};
    int found = 0;
    for (int k = 0; k < 2; k++) {
      const char *path = find_file(names[k], "graphics/", THEME_DIR, SILENT);
      // A picture that is not found is passed over without a line; one that is there but does not
      // load is reported below.
      if (path == nullptr) continue;
      SDL_Surface *picture = IMG_Load(path);
      if (picture == nullptr) {
        Problem(nullptr, 0, 0, "theme %s: %s cannot be loaded", ThemeList.theme_names[t], names[k]);
        continue;
      }
      w[k] = picture->w;
      h[k] = picture->h;
      SDL_FreeSurface(picture);
      found++;
    }
    // With either picture missing there is no pair to compare, so the rectangles are not checked
    // for this theme.
    if (found < 2) continue;
    if (w[0] != w[1] || h[0] != h[1])
      Problem(nullptr, 0, 0, "theme %s: ship_off.png is %d x %d, ship_on.png %d x %d", ThemeList.theme_names[t], w[0],
              h[0], w[1], h[1]);
    // The rectangles are measured against ship_on.png, index 1; a ship_off.png of another size has
    // had its own line just above.
    for (int d = 0; d < curShip.level_count; d++) {
      const Level *level = curShip.levels[d];
      if (level->number < 0 || level->number >= SHIP_MAX_LEVELS) continue;
      for (int k = 0; k < curShip.deck_rect_counts[level->number] && k < SHIP_MAX_DECK_RECTS; k++)
        if (!InsideOf(&curShip.deck_rects[level->number][k], w[1], h[1]))
          Problem(level, 0, 0, "side view rectangle %d lies outside the %d x %d ship_on.png of theme %s", k, w[1], h[1],
                  ThemeList.theme_names[t]);
    }
    for (int l = 0; l <= curShip.lift_count && l < SHIP_MAX_LIFTS; l++) {
      // Shafts are looked up through their stops, so a bad shaft rectangle is reported once for
      // each stop in that shaft.
      int row = curShip.lifts[l].lift_row;
      if (row >= 0 && row < SHIP_MAX_LIFT_ROWS && !InsideOf(&curShip.lift_row_rects[row], w[1], h[1]))
        Problem(nullptr, 0, 0, "the rectangle of shaft %d lies outside the %d x %d ship_on.png of theme %s", row, w[1],
                h[1], ThemeList.theme_names[t]);
    }
  }
  snprintf(GameConfig.Theme_Name, sizeof GameConfig.Theme_Name, "%s", saved);
}

// Needs the ship, crew, themes and settings loaded, since the checks read them from the game's
// globals. CurLevel, the doors, Me.pos and the theme name are changed on the way and put back, so
// the game's state is the same afterwards.
int RunContentChecks(const char *mission_text) {
  problem_count = 0;
  Level *saved = CurLevel;
  for (int d = 0; d < curShip.level_count; d++) {
    Level *level = curShip.levels[d];
    // Before OpenDoors, because this check judges the door codes as they are stored.
    CheckTiles(level, d);
    CurLevel = level;
    // The four checks up to RestoreDoors rely on both the open doors and CurLevel; a new one that
    // tests passability or sight on a deck belongs between these two calls.
    uint8_t *doors = OpenDoors(level);
    CheckWaypoints(level);
    CheckStronglyConnected(level);
    CheckInfluencerReach(level, mission_text);
    CheckStartPointSight(level, mission_text);
    RestoreDoors(level, doors);
  }
  CurLevel = saved;
  CheckLiftStops();
  CheckLiftReach(mission_text);
  CheckStartPoints(mission_text);
  CheckCrew();
  CheckFiles(mission_text);
  CheckSideViews();
  // Warnings are not in this number, so a ship with nothing but warnings gives 0.
  return problem_count;
}
