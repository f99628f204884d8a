# SPDX-License-Identifier: GPL-2.0-or-later
"""The waypoint graph of a deck: the marked points, a point on each side of
every door where no marked point stands in line with it, and connections along the clear straight lines between them.

Every pair of points closer than MAX_REACH whose line a droid body can walk
(doors open) is a candidate. A candidate is dropped when a third point nearly
on its way is closer to both ends and both of its lines are clear, so droids
walk from one point to the next instead of past them; since every dropped
line is replaced by two shorter ones, the graph stays connected wherever the
candidates were. Connections go both ways.
"""
import numpy as np

import passability as P

MAX_REACH = 16.0
MAX_CONNECTIONS = 12
DOOR_REACH = 3
# A connection is left out when a third point lies this close to being on its way.
DETOUR = 1.15


def door_points(deck, radius):
    """A point on each side of every door, on its axis, unless a marked point
    already stands on that axis within DOOR_REACH tiles of the door with a
    clear way to it."""
    marked = set(deck.waypoints)
    points = []
    g = deck.grid
    opened = P.open_doors(g)
    for r in range(deck.height):
        for c in range(deck.width):
            if g[r, c] == P.TILE_DOOR_H:
                axis = (0, 1)
            elif g[r, c] == P.TILE_DOOR_V:
                axis = (1, 0)
            else:
                continue
            for side in (-1, 1):
                dx, dy = axis[0] * side, axis[1] * side
                if any((c + dx * k, r + dy * k) in marked and
                       P.segment_clear(opened, (c + dx * k, r + dy * k), (c, r), radius)
                       for k in range(1, DOOR_REACH + 1)):
                    continue
                points.append((c + dx, r + dy))
    return points


def build_points(deck, radius):
    seen = set()
    points = []
    for p in sorted(deck.waypoints, key=lambda q: (q[1], q[0])) + door_points(deck, radius):
        if p in seen:
            continue
        c, r = p
        if deck.grid[r, c] not in (P.TILE_FLOOR, P.TILE_FINE_GRID):
            deck.fail("a waypoint must stand on floor", c, r)
        seen.add(p)
        points.append(p)
    # Reading order keeps the file stable and easy to follow.
    points.sort(key=lambda q: (q[1], q[0]))
    return points


def build_graph(deck, radius):
    grid = P.open_doors(deck.grid)
    points = build_points(deck, radius)
    n = len(points)
    pairs = [(i, j) for i in range(n) for j in range(i + 1, n)
             if np.hypot(points[i][0] - points[j][0], points[i][1] - points[j][1]) <= MAX_REACH]
    ok = P.segments_clear(grid, [(points[i], points[j]) for i, j in pairs], radius)
    clear = {}
    for (i, j), good in zip(pairs, ok):
        if good:
            a, b = points[i], points[j]
            clear[(i, j)] = float(np.hypot(a[0] - b[0], a[1] - b[1]))

    def is_clear(i, j):
        return (min(i, j), max(i, j)) in clear

    edges = []
    for (i, j), d in sorted(clear.items()):
        shadowed = False
        for k in range(n):
            if k in (i, j) or not (is_clear(i, k) and is_clear(k, j)):
                continue
            dik = clear[(min(i, k), max(i, k))]
            dkj = clear[(min(k, j), max(k, j))]
            if max(dik, dkj) < d - 1e-9 and dik + dkj <= DETOUR * d:
                shadowed = True
                break
        if not shadowed:
            edges.append((i, j))
    links = [[] for _ in range(n)]
    for i, j in edges:
        links[i].append(j)
        links[j].append(i)
    for i in range(n):
        links[i].sort()
        if len(links[i]) > MAX_CONNECTIONS:
            c, r = points[i]
            deck.fail("waypoint with %d connections, at most %d" % (len(links[i]), MAX_CONNECTIONS), c, r)
    return points, links


def components(n, links):
    seen = [-1] * n
    count = 0
    for s in range(n):
        if seen[s] >= 0:
            continue
        stack = [s]
        seen[s] = count
        while stack:
            v = stack.pop()
            for w in links[v]:
                if seen[w] < 0:
                    seen[w] = count
                    stack.append(w)
        count += 1
    return count, seen


def walkable_tiles(deck, starts):
    """Tiles a body can reach from the starts, one tile step at a time (doors open)."""
    g = deck.grid
    free = np.isin(g, P.FREE_CODES) | ((g >= 18) & (g <= 31))
    reached = np.zeros(g.shape, dtype=bool)
    stack = list(starts)
    for c, r in stack:
        reached[r, c] = True
    while stack:
        c, r = stack.pop()
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            x, y = c + dc, r + dr
            if not (0 <= x < deck.width and 0 <= y < deck.height):
                deck.fail("the inside of the deck reaches its edge", c, r)
            if reached[y, x] or not free[y, x]:
                continue
            if g[y, x] == P.TILE_VOID:
                deck.fail("the inside of the deck is open to space", c, r)
            # A door is crossed along its own axis only.
            if (18 <= g[y, x] <= 22 and dc != 0) or (27 <= g[y, x] <= 31 and dr != 0):
                continue
            if (18 <= g[r, c] <= 22 and dc != 0) or (27 <= g[r, c] <= 31 and dr != 0):
                continue
            reached[y, x] = True
            stack.append((x, y))
    return reached
