# SPDX-License-Identifier: GPL-2.0-or-later
"""Where a droid body may stand on a deck, worked out for many points at once.

The compiler uses this to choose waypoint connections and to catch leaks
before it writes anything; corvane-check confirms the result with the game's
own queries. The rules follow the game's movement rules tile code by tile code;
every position is taken in single precision first, as the game keeps it.
"""
import numpy as np

TILE_FLOOR = 0
TILE_CROSS = 5
TILE_WALL_H = 10
TILE_WALL_V = 11
TILE_BLOCK1, TILE_BLOCK2, TILE_BLOCK3, TILE_BLOCK4, TILE_BLOCK5 = 13, 14, 15, 16, 17
TILE_DOOR_H = 18
TILE_DOOR_H_OPEN = 22
TILE_CONSOLE_LEFT, TILE_CONSOLE_RIGHT, TILE_CONSOLE_UP, TILE_CONSOLE_DOWN = 23, 24, 25, 26
TILE_DOOR_V = 27
TILE_DOOR_V_OPEN = 31
TILE_LIFT = 32
TILE_VOID = 33
TILE_REFRESH = 34
TILE_ALERT = 38
TILE_FINE_GRID = 43

FREE_CODES = (0, 16, 17, 32, 33, 34, 35, 36, 37, 43)

NEAR_LOW = np.float32(0.0625)
NEAR_HIGH = np.float32(0.9375)


def open_doors(grid):
    """The deck with every door fully open."""
    g = grid.copy()
    g[(g >= 18) & (g <= 22)] = TILE_DOOR_H_OPEN
    g[(g >= 27) & (g <= 31)] = TILE_DOOR_V_OPEN
    return g


def _fractions(v):
    d = v.astype(np.float32).astype(np.float64) - 0.5
    return (d - np.floor(d)).astype(np.float32)


def point_passable(grid, xs, ys):
    """Body test of single points (x, y): True where the point is free."""
    xs = np.asarray(xs, dtype=np.float32)
    ys = np.asarray(ys, dtype=np.float32)
    h, w = grid.shape
    cols = np.rint(xs.astype(np.float64)).astype(np.int64)
    rows = np.rint(ys.astype(np.float64)).astype(np.int64)
    inside = (cols >= 0) & (cols < w) & (rows >= 0) & (rows < h)
    code = np.full(xs.shape, TILE_VOID, dtype=np.int64)
    code[inside] = grid[rows[inside], cols[inside]]
    gx = _fractions(xs)
    gy = _fractions(ys)
    nl, nr = gx < NEAR_LOW, gx > NEAR_HIGH
    nt, nb = gy < NEAR_LOW, gy > NEAR_HIGH

    ok = np.zeros(xs.shape, dtype=bool)
    ok |= np.isin(code, FREE_CODES)
    rules = {
        1: nl | nb | (nr & nt),
        2: nb | (nt & (nl | nr)),
        3: nr | nb | (nl & nt),
        4: nl | (nr & (nt | nb)),
        6: nr | (nl & (nt | nb)),
        7: nl | nt | (nr & nb),
        8: nt | (nb & (nl | nr)),
        9: nr | nt | (nl & nb),
        10: nt | nb,
        11: nl | nr,
        23: gx > np.float32(0.4375),
        24: gx < np.float32(0.5625),
        25: gy > np.float32(0.4375),
        26: gy < np.float32(0.5625),
    }
    for c, cond in rules.items():
        sel = code == c
        ok[sel] = cond[sel]

    # Doors: the posts always block; the leaf blocks until the door is open far enough.
    post_lo, post_hi = np.float32(0.078125), np.float32(0.921875)
    leaf_lo, leaf_hi = np.float32(0.09375), np.float32(0.90625)
    hd = (code >= 18) & (code <= 22)
    posts_h = ((gx < post_lo) | (gx > post_hi)) & (gy >= NEAR_LOW) & (gy <= NEAR_HIGH)
    leaf_h = (code >= 21) | (gy < leaf_lo) | (gy > leaf_hi)
    ok[hd] = (~posts_h & leaf_h)[hd]
    vd = (code >= 27) & (code <= 31)
    posts_v = ((gy < post_lo) | (gy > post_hi)) & (gx >= NEAR_LOW) & (gx <= NEAR_HIGH)
    leaf_v = (code >= 30) | (gx < leaf_lo) | (gx > leaf_hi)
    ok[vd] = (~posts_v & leaf_v)[vd]
    return ok


def body_passable(grid, xs, ys, radius):
    """The game's body test: the eight points around each centre, the centre itself untested."""
    xs = np.asarray(xs, dtype=np.float32)
    ys = np.asarray(ys, dtype=np.float32)
    r = np.float32(radius)
    ok = np.ones(xs.shape, dtype=bool)
    for dx, dy in ((0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1)):
        px = xs + np.float32(dx) * r
        py = ys + np.float32(dy) * r
        ok &= point_passable(grid, px, py)
    return ok


def segment_clear(grid, a, b, radius, step=0.05):
    """Whether a body can walk the straight line from a to b (tile centres), sampled every step."""
    ax, ay = a
    bx, by = b
    length = float(np.hypot(bx - ax, by - ay))
    n = max(1, int(np.ceil(length / step)))
    t = np.arange(n + 1, dtype=np.float64) / n
    xs = ax + (bx - ax) * t
    ys = ay + (by - ay) * t
    return bool(body_passable(grid, xs, ys, radius).all())


def segments_clear(grid, segments, radius, step=0.05):
    """segment_clear for many segments in one pass."""
    if not segments:
        return []
    xs, ys, starts = [], [], []
    at = 0
    for (ax, ay), (bx, by) in segments:
        length = float(np.hypot(bx - ax, by - ay))
        n = max(1, int(np.ceil(length / step)))
        t = np.arange(n + 1, dtype=np.float64) / n
        xs.append(ax + (bx - ax) * t)
        ys.append(ay + (by - ay) * t)
        starts.append(at)
        at += n + 1
    ok = body_passable(grid, np.concatenate(xs), np.concatenate(ys), radius)
    return [bool(v) for v in np.logical_and.reduceat(ok, np.array(starts))]
