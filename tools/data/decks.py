# SPDX-License-Identifier: GPL-2.0-or-later
"""Reading the deck sources and turning their drawings into tile codes.

A deck source is a few "key: value" lines and then, after the line "map:",
the deck drawn in characters, one character per tile:

    ' '  outside the hull (void)      '.'  floor           ','  fine-grid floor
    '#'  wall, its piece chosen from the walls around it
    'D'  door; it runs across the wall it sits in
    'C'  console, built against the wall next to it
    'R'  refresh point                'A'  alert light (joins the walls)
    '0'..'9'  lift platform of that shaft
    '*'  floor with a waypoint         'S'  floor with a start point
    furniture, solid: 'p' pillar  'c' crate  'k' data bank  'f' pump machine
        't' tank  's' crate stack  'g' planter  '=' table  'q' power coil
        'u' barrels  'l' module rack  'G' generator
    walkable: 'v' floor vent  'h' floor hatch
"""
import numpy as np

import passability as P

KEYS = ("name", "color", "music", "enter", "crew", "types")

SIMPLE_TILES = {
    " ": P.TILE_VOID,
    ".": P.TILE_FLOOR,
    "*": P.TILE_FLOOR,
    "S": P.TILE_FLOOR,
    ",": P.TILE_FINE_GRID,
    "R": P.TILE_REFRESH,
    "A": P.TILE_ALERT,
    "p": 12,
    "c": P.TILE_BLOCK1,
    "k": P.TILE_BLOCK2,
    "f": P.TILE_BLOCK3,
    "v": P.TILE_BLOCK4,
    "h": P.TILE_BLOCK5,
    "t": 42,
    "s": 44,
    "g": 45,
    "=": 46,
    "q": 47,
    "u": 48,
    "l": 49,
    "G": 50,
}

# What a door may open onto.
WALKABLE_CHARS = set(".*S,Rvh")

# Wall arms (up, right, down, left) to the wall piece that draws them.
WALL_PIECES = {
    (1, 1, 0, 0): 1, (1, 1, 0, 1): 2, (1, 0, 0, 1): 3, (1, 1, 1, 0): 4,
    (1, 1, 1, 1): 5, (1, 0, 1, 1): 6, (0, 1, 1, 0): 7, (0, 1, 1, 1): 8,
    (0, 0, 1, 1): 9, (0, 1, 0, 1): 10, (1, 0, 1, 0): 11,
    (0, 1, 0, 0): 10, (0, 0, 0, 1): 10, (1, 0, 0, 0): 11, (0, 0, 1, 0): 11,
}

SOLID_FOR_CONSOLE = set("#A")


class DeckError(Exception):
    pass


class Deck:
    def __init__(self, path):
        self.path = path
        self.number = None
        self.info = {}
        self.rows = []
        self.read(path)

    def fail(self, message, col=None, row=None):
        where = self.path if col is None else "%s (column %d, row %d)" % (self.path, col, row)
        raise DeckError("%s: %s" % (where, message))

    def read(self, path):
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        in_map = False
        comments = []
        for line in lines:
            if in_map:
                self.rows.append(line.rstrip())
                continue
            stripped = line.strip()
            if stripped.startswith("#"):
                comments.append(stripped.lstrip("#").strip())
                continue
            if not stripped:
                continue
            if stripped == "map:":
                in_map = True
                continue
            key, sep, value = stripped.partition(":")
            if not sep or key.strip() not in KEYS:
                self.fail("unknown line %r" % stripped)
            self.info[key.strip()] = value.strip()
        while self.rows and not self.rows[-1]:
            self.rows.pop()
        while self.rows and not self.rows[0]:
            self.rows.pop(0)
        for key in ("name", "color", "music", "enter", "crew", "types"):
            if key not in self.info:
                self.fail("missing %r" % key)
        if not self.rows:
            self.fail("no map")
        # The comment at the top says what the deck is for.
        self.purpose = " ".join(c for c in comments if c)
        self.name = self.info["name"]
        self.color = int(self.info["color"])
        self.music = self.info["music"]
        self.enter = self.info["enter"]
        crew = self.info["crew"].split()
        self.crew_min, self.crew_max = int(crew[0]), int(crew[1])
        self.crew_types = self.info["types"].split()
        for t in self.crew_types:
            if len(t) != 3 or not t.isdigit():
                self.fail("droid type names are three digits: %r" % t)
        for text in (self.name, self.enter):
            if '"' in text:
                self.fail("no double quotes in names and remarks")
        self.height = len(self.rows)
        self.width = max(len(r) for r in self.rows)
        self.chars = [r.ljust(self.width) for r in self.rows]
        if self.height > 50 or self.width > 100:
            self.fail("a deck has at most 50 rows and 100 columns, this one %d x %d" % (self.width, self.height))
        if not 0 <= self.color <= 5:
            self.fail("colour %d: decks use the colours 0 to 5" % self.color)
        if self.crew_min > self.crew_max or self.crew_min < 0:
            self.fail("crew minimum above maximum")
        if self.crew_max > 0 and not self.crew_types:
            self.fail("crew without types")
        self.build_tiles()

    def ch(self, c, r):
        if 0 <= r < self.height and 0 <= c < self.width:
            return self.chars[r][c]
        return " "

    def door_axis(self, c, r):
        """'h' for a door in a wall that runs left to right, 'v' for one in a wall top to bottom."""
        wallish = set("#AD")
        left, right = self.ch(c - 1, r) in wallish, self.ch(c + 1, r) in wallish
        up, down = self.ch(c, r - 1) in wallish, self.ch(c, r + 1) in wallish
        if left and right and not up and not down:
            return "h"
        if up and down and not left and not right:
            return "v"
        self.fail("a door needs walls on exactly two opposite sides", c, r)

    def joins(self, c, r, towards):
        """Whether the tile at (c, r) carries a wall arm towards its neighbour in direction towards."""
        k = self.ch(c, r)
        if k in "#A":
            return True
        if k == "D":
            axis = self.door_axis(c, r)
            return (axis == "h") == (towards in "lr")
        return False

    def build_tiles(self):
        grid = np.zeros((self.height, self.width), dtype=np.int64)
        self.waypoints = []
        self.starts = []
        self.lifts = {}
        for r in range(self.height):
            for c in range(self.width):
                k = self.chars[r][c]
                if k in SIMPLE_TILES:
                    grid[r, c] = SIMPLE_TILES[k]
                    if k == "*":
                        self.waypoints.append((c, r))
                    elif k == "S":
                        self.starts.append((c, r))
                elif k.isdigit():
                    grid[r, c] = P.TILE_LIFT
                    shaft = int(k)
                    if shaft in self.lifts:
                        self.fail("two platforms of shaft %d" % shaft, c, r)
                    self.lifts[shaft] = (c, r)
                elif k == "#":
                    arms = (self.joins(c, r - 1, "d"), self.joins(c + 1, r, "l"),
                            self.joins(c, r + 1, "u"), self.joins(c - 1, r, "r"))
                    arms = tuple(int(a) for a in arms)
                    if arms not in WALL_PIECES:
                        self.fail("a wall standing alone; use a pillar 'p' or a block", c, r)
                    grid[r, c] = WALL_PIECES[arms]
                elif k == "D":
                    axis = self.door_axis(c, r)
                    a, b = ((c, r - 1), (c, r + 1)) if axis == "h" else ((c - 1, r), (c + 1, r))
                    for (x, y) in (a, b):
                        if self.ch(x, y) not in WALKABLE_CHARS:
                            self.fail("a door must open onto floor on both sides", c, r)
                    grid[r, c] = P.TILE_DOOR_H if axis == "h" else P.TILE_DOOR_V
                elif k == "C":
                    if self.ch(c, r - 1) in SOLID_FOR_CONSOLE:
                        grid[r, c] = P.TILE_CONSOLE_UP
                    elif self.ch(c - 1, r) in SOLID_FOR_CONSOLE:
                        grid[r, c] = P.TILE_CONSOLE_LEFT
                    elif self.ch(c + 1, r) in SOLID_FOR_CONSOLE:
                        grid[r, c] = P.TILE_CONSOLE_RIGHT
                    elif self.ch(c, r + 1) in SOLID_FOR_CONSOLE:
                        grid[r, c] = P.TILE_CONSOLE_DOWN
                    else:
                        self.fail("a console stands against a wall", c, r)
                else:
                    self.fail("unknown character %r" % k, c, r)
        # Walls that touch only at a corner leave a gap nobody drew.
        for r in range(self.height - 1):
            for c in range(self.width - 1):
                a, b = self.ch(c, r) in "#A", self.ch(c + 1, r + 1) in "#A"
                e, f = self.ch(c + 1, r) in "#A", self.ch(c, r + 1) in "#A"
                if (a and b and not e and not f) or (e and f and not a and not b):
                    self.fail("walls meet only at a corner", c, r)
                if a and b and e and f:
                    self.fail("a wall two tiles thick", c, r)
        self.grid = grid

    def counts(self):
        g = self.grid
        return {
            "doors": int(((g == P.TILE_DOOR_H) | (g == P.TILE_DOOR_V)).sum()),
            "refresh": int((g == P.TILE_REFRESH).sum()),
            "alert": int((g == P.TILE_ALERT).sum()),
            "console": int(((g >= 23) & (g <= 26)).sum()),
        }
