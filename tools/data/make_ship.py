# SPDX-License-Identifier: GPL-2.0-or-later
"""Compiles the Velmora from its sources in tools/decks/.

Writes the ship, lift, crew and mission files into map/, the ship side views
of every theme and the deck previews in docs/decks/. The output is the same,
byte for byte, for the same sources. Usage:

    make_ship.py [--out FOLDER] [--no-pictures] [--quiet]
    make_ship.py --check

FOLDER (default: the repository) receives map/, graphics/ and docs/ in the
repository's layout. --check builds into a scratch folder and reports every
generated file that differs from the committed one.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import decks as D  # noqa: E402
import waypoints as W  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
SOURCES = os.path.join(ROOT, "tools", "decks")

MAX_DROIDS = 300
MAX_STOPS = 50


class ShipError(Exception):
    pass


class Shaft:
    def __init__(self, number, x, width, decks):
        self.number, self.x, self.width, self.decks = number, x, width, decks


class Ship:
    """The ship description: decks in order, their bands in the side view, the shafts."""

    def __init__(self, path):
        self.decks = []
        self.bands = []
        self.shafts = []
        self.files = {}
        self.area = None
        self.radius = None
        self.view = None
        self.rows = None
        with open(path, encoding="utf-8") as f:
            for lineno, line in enumerate(f, 1):
                line = line.split("#", 1)[0].strip()
                if not line:
                    continue
                self.parse(line, lineno)
        for need in ("area", "radius", "view", "rows"):
            if getattr(self, need) is None:
                raise ShipError("ship.txt: missing %r" % need)

    def parse(self, line, lineno):
        w = line.split()
        try:
            if w[0] == "area:":
                self.area = line.split(":", 1)[1].strip()
            elif w[0] == "file:":
                self.files[w[1]] = w[2]
            elif w[0] == "radius:":
                self.radius = float(w[1])
            elif w[0] == "view:":
                self.view = (int(w[1]), int(w[2]))
            elif w[0] == "rows:":
                # rows: <top> <pitch> <band height>
                self.rows = (int(w[1]), int(w[2]), int(w[3]))
            elif w[0] == "deck":
                # deck <source> row <r> x <from> <to>
                self.decks.append(w[1])
                self.bands.append((int(w[3]), int(w[5]), int(w[6])))
            elif w[0] == "shaft":
                # shaft <n> x <x> width <w> decks <d> ...
                self.shafts.append(Shaft(int(w[1]), int(w[3]), int(w[5]), [int(v) for v in w[7:]]))
            else:
                raise ValueError
        except (ValueError, IndexError):
            raise ShipError("ship.txt line %d: cannot read %r" % (lineno, line))

    def band_rect(self, number):
        row, x0, x1 = self.bands[number]
        top, pitch, height = self.rows
        return (x0, top + row * pitch, x1 - x0, height)

    def shaft_rect(self, shaft):
        rows = [self.bands[d][0] for d in shaft.decks]
        top, pitch, height = self.rows
        y0 = top + min(rows) * pitch - 2
        y1 = top + max(rows) * pitch + height + 2
        return (shaft.x - shaft.width // 2, y0, shaft.width, y1 - y0)


def load(sources):
    ship = Ship(os.path.join(sources, "ship.txt"))
    decks = []
    for number, name in enumerate(ship.decks):
        deck = D.Deck(os.path.join(sources, name))
        deck.number = number
        decks.append(deck)
    return ship, decks


def stops(ship, decks):
    """Lift stops: shaft by shaft, from the top deck down; (label, deck, x, y, up, down, shaft)."""
    result = []
    served = {}
    for shaft in sorted(ship.shafts, key=lambda s: s.number):
        chain = sorted(shaft.decks, key=lambda d: ship.bands[d][0])
        rows = [ship.bands[d][0] for d in chain]
        if len(set(rows)) != len(rows):
            raise ShipError("shaft %d stops twice on one row of the side view" % shaft.number)
        first = len(result)
        for k, d in enumerate(chain):
            deck = decks[d]
            row, x0, x1 = ship.bands[d]
            if not x0 < shaft.x < x1:
                raise ShipError("shaft %d does not pass through deck %d in the side view" % (shaft.number, d))
            if shaft.number not in deck.lifts:
                raise ShipError("%s: no platform of shaft %d" % (deck.path, shaft.number))
            x, y = deck.lifts[shaft.number]
            up = first + k - 1 if k > 0 else -1
            down = first + k + 1 if k + 1 < len(chain) else -1
            result.append((len(result), d, x, y, up, down, shaft.number))
            served.setdefault(d, set()).add(shaft.number)
    for deck in decks:
        extra = set(deck.lifts) - served.get(deck.number, set())
        if extra:
            raise ShipError("%s: platform of shaft %s that does not stop here" % (deck.path, sorted(extra)))
        if deck.number not in served:
            raise ShipError("%s: no lift stops on this deck" % deck.path)
    if len(result) > MAX_STOPS:
        raise ShipError("%d lift stops, at most %d" % (len(result), MAX_STOPS))
    return result


def check_lift_reach(ship, decks, lift_stops):
    """Every deck can be reached by lift from every deck with a start point."""
    neighbours = {d.number: set() for d in decks}
    by_label = {s[0]: s for s in lift_stops}
    for s in lift_stops:
        for other in (s[4], s[5]):
            if other >= 0:
                neighbours[s[1]].add(by_label[other][1])
    for deck in decks:
        if not deck.starts:
            continue
        seen = {deck.number}
        todo = [deck.number]
        while todo:
            for n in neighbours[todo.pop()]:
                if n not in seen:
                    seen.add(n)
                    todo.append(n)
        if len(seen) != len(decks):
            raise ShipError("decks %s cannot be reached by lift from deck %d" %
                            (sorted(set(range(len(decks))) - seen), deck.number))


def compile_deck(deck, radius):
    points, links = W.build_graph(deck, radius)
    if not 10 <= len(points) <= 100:
        deck.fail("%d waypoints, a deck needs 10 to 100" % len(points))
    deck.points, deck.links = points, links
    count, comp = W.components(len(points), links)
    if count != 1:
        lonely = [points[i] for i in range(len(points)) if comp[i] != comp[0]]
        c, r = lonely[0]
        deck.fail("the waypoint graph falls into %d parts; cut off from the first point: %s" %
                  (count, " ".join("(%d,%d)" % p for p in lonely[:8])), c, r)
    reached = W.walkable_tiles(deck, list(deck.lifts.values()))
    for c, r in points + deck.starts:
        if not reached[r, c]:
            deck.fail("cannot be reached from the lifts of the deck", c, r)
    for r in range(deck.height):
        for c in range(deck.width):
            if 23 <= deck.grid[r, c] <= 26 or deck.grid[r, c] == 34:
                if not any(reached[r + dr, c + dc] for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    deck.fail("console or refresh point nobody can reach", c, r)
    counts = deck.counts()
    if counts["doors"] > 60 or counts["refresh"] > 40 or counts["alert"] > 40:
        deck.fail("too many doors, refresh points or alert lights: %s" % counts)
    if deck.crew_max > len(points):
        deck.fail("crew maximum %d above the %d waypoints" % (deck.crew_max, len(points)))
    deck.points, deck.links = points, links
    return deck


RULE = "-" * 74


def write_ship(ship, decks):
    out = [RULE,
           " The ship %s: every deck with its tiles and its waypoint graph." % ship.area,
           " Written by tools/data/build from the deck drawings in tools/decks/;",
           " edit those and build again instead of changing this file.",
           RULE, "",
           'Area name="%s"' % ship.area, ""]
    for deck in decks:
        out += ["Levelnumber: %d" % deck.number,
                "xlen of this level: %d" % deck.width,
                "ylen of this level: %d" % deck.height,
                "color of this level: %d" % deck.color,
                "Name of this level=%s" % deck.name,
                'Comment of the Influencer on entering this level="%s' % deck.enter,
                "Name of background song for this level=%s" % deck.music,
                "begin_map"]
        for r in range(deck.height):
            out.append(" ".join("%2d" % v for v in deck.grid[r]))
        out.append("begin_waypoints")
        for i, (c, r) in enumerate(deck.points):
            conns = " ".join("%d" % j for j in deck.links[i])
            out.append("Nr.=%d \t x=%d \t y=%d \t connections: %s" % (i, c, r, conns))
        out += ["end_level", ""]
    out.append("*** End of Ship Data ***")
    return "\n".join(out) + "\n"


def write_lifts(ship, decks, lift_stops):
    out = [RULE,
           " The lifts of the %s: the shaft and deck rectangles of the ship side view" % ship.area,
           " and every stop with its neighbours up and down its shaft.",
           " Written by tools/data/build from tools/decks/ship.txt.",
           RULE, "",
           "*** Beginning of elevator rectangles ***", ""]
    for shaft in sorted(ship.shafts, key=lambda s: s.number):
        x, y, w, h = ship.shaft_rect(shaft)
        out.append("Elevator Number=%d ElRowX=%d ElRowY=%d ElRowW=%d ElRowH=%d" % (shaft.number, x, y, w, h))
    out += ["", "*** End of elevator rectangles ***", ""]
    for deck in decks:
        x, y, w, h = ship.band_rect(deck.number)
        out.append("DeckNr=%d RectNumber=0 DeckX=%d DeckY=%d DeckW=%d DeckH=%d" % (deck.number, x, y, w, h))
    out += ["", "*** End of deck rectangle section ***", "", "*** Beginning of Lift Data ***", ""]
    for label, d, x, y, up, down, shaft in lift_stops:
        out.append("Label=%d Deck=%d PosX=%d PosY=%d LevelUp=%d LevelDown=%d LiftRow=%d" %
                   (label, d, x, y, up, down, shaft))
    out += ["", "*** End of Lift Connection Data ***", "", "*** End of elevator specification file ***"]
    return "\n".join(out) + "\n"


def write_crew(ship, decks):
    total = sum(d.crew_max for d in decks)
    if total > MAX_DROIDS:
        raise ShipError("crew maxima add up to %d, the ship holds %d droids" % (total, MAX_DROIDS))
    out = [RULE,
           " The droids of the %s, deck by deck: how many and of which types." % ship.area,
           " Written by tools/data/build from the deck drawings in tools/decks/.",
           RULE, ""]
    for deck in decks:
        out += ["** Beginning of new Level **",
                "Level=%d" % deck.number,
                "Maximum number of Random Droids=%d" % deck.crew_max,
                "Minimum number of Random Droids=%d" % deck.crew_min]
        for t in deck.crew_types:
            out.append("Allowed Type of Random Droid for this level: %s" % t)
        out += ["** End of this levels droid data **", ""]
    out.append("*** End of Droid Data ***")
    return "\n".join(out) + "\n"


def write_mission(ship, decks, template):
    lines = []
    for deck in decks:
        for c, r in deck.starts:
            lines.append("Possible Start Point : Level=%d XPos=%d YPos=%d" % (deck.number, c, r))
    if len({d.number for d in decks if d.starts}) < 4:
        raise ShipError("the mission needs start points on at least four decks")
    text = template
    for key in ("ruleset", "ship", "lifts", "crew"):
        text = text.replace("@%s@" % key.upper(), ship.files[key])
    if "@START_POINTS@" not in text:
        raise ShipError("mission.txt lacks @START_POINTS@")
    return text.replace("@START_POINTS@", "\n".join(lines))


COLOUR_NAMES = ["steel blue", "green", "amber", "red", "violet", "teal"]


def write_overview(ship, decks, lift_stops):
    """docs/decks/README.md: the decks at a glance, with the previews."""
    out = ["# The decks of the %s" % ship.area, "",
           "Written by tools/data/build from tools/decks/; the pictures are drawn with the",
           "classic theme's tiles, with the waypoint graph (yellow), the start points",
           "(green squares) and the shaft number on each lift platform.", "",
           "![All decks](all_decks.png)", "",
           "| deck | name | size | colour | music | waypoints | droids | doors | consoles | refresh | alert | lifts |",
           "|---:|---|---|---|---|---:|---|---:|---:|---:|---:|---|"]
    for d in decks:
        k = d.counts()
        shafts = " ".join(str(s) for s in sorted(d.lifts))
        out.append("| %d | %s | %d x %d | %d %s | %s | %d | %d-%d | %d | %d | %d | %d | %s |" %
                   (d.number, d.name, d.width, d.height, d.color, COLOUR_NAMES[d.color], d.music, len(d.points),
                    d.crew_min, d.crew_max, k["doors"], k["console"], k["refresh"], k["alert"], shafts))
    out += ["", "Droids: %d to %d in all. Lift shafts:" % (sum(d.crew_min for d in decks),
                                                         sum(d.crew_max for d in decks)), ""]
    for shaft in sorted(ship.shafts, key=lambda s: s.number):
        chain = [s for s in lift_stops if s[6] == shaft.number]
        out.append("- shaft %d, %d stops, top to bottom: %s" %
                   (shaft.number, len(chain), ", ".join(decks[s[1]].name for s in chain)))
    out += [""]
    for d in decks:
        base = os.path.splitext(os.path.basename(d.path))[0]
        out += ["## %d %s" % (d.number, d.name), "", d.purpose, "", "![%s](%s.png)" % (d.name, base), ""]
    return "\n".join(out)


def build(out_root, pictures=True, sources=SOURCES, quiet=False):
    ship, decks = load(sources)
    for deck in decks:
        compile_deck(deck, ship.radius)
    lift_stops = stops(ship, decks)
    check_lift_reach(ship, decks, lift_stops)
    with open(os.path.join(sources, "mission.txt"), encoding="utf-8") as f:
        template = f.read()
    files = {
        os.path.join("map", ship.files["ship"]): write_ship(ship, decks),
        os.path.join("map", ship.files["lifts"]): write_lifts(ship, decks, lift_stops),
        os.path.join("map", ship.files["crew"]): write_crew(ship, decks),
        os.path.join("map", ship.files["mission"]): write_mission(ship, decks, template),
        os.path.join("docs", "decks", "README.md"): write_overview(ship, decks, lift_stops),
    }
    written = []
    for rel, text in files.items():
        path = os.path.join(out_root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        written.append(rel)
    if pictures:
        import pictures as PIC
        import sideview
        written += sideview.draw_side_views(ship, decks, out_root, ROOT)
        written += PIC.draw_previews(ship, decks, out_root, ROOT)
    if not quiet:
        report(ship, decks, lift_stops)
    return written


def check_fresh():
    """Builds into a scratch folder and compares every file with the repository's copy."""
    import filecmp
    import tempfile
    with tempfile.TemporaryDirectory(prefix="velmora-") as scratch:
        written = build(scratch, quiet=True)
        stale = [rel for rel in written
                 if not os.path.exists(os.path.join(ROOT, rel)) or
                 not filecmp.cmp(os.path.join(scratch, rel), os.path.join(ROOT, rel), shallow=False)]
    for rel in stale:
        print("make_ship: %s differs from a fresh build" % rel, file=sys.stderr)
    if stale:
        print("make_ship: run tools/data/build and commit what it writes (a changed tile sheet\n"
              "redraws the previews)", file=sys.stderr)
    if not stale:
        print("make_ship: all %d generated files match a fresh build" % len(written))
    return 1 if stale else 0


def report(ship, decks, lift_stops):
    print("%-3s %-28s %7s %5s %4s %6s %5s %5s %5s %5s" %
          ("nr", "name", "size", "color", "wps", "crew", "doors", "cons", "refr", "alert"))
    for d in decks:
        k = d.counts()
        print("%-3d %-28s %3dx%-3d %5d %4d %2d-%-3d %5d %5d %5d %5d" %
              (d.number, d.name, d.width, d.height, d.color, len(d.points), d.crew_min, d.crew_max,
               k["doors"], k["console"], k["refresh"], k["alert"]))
    print("droids: %d to %d; lift stops: %d in %d shafts" %
          (sum(d.crew_min for d in decks), sum(d.crew_max for d in decks), len(lift_stops), len(ship.shafts)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=ROOT)
    parser.add_argument("--no-pictures", action="store_true")
    parser.add_argument("--quiet", action="store_true")
    parser.add_argument("--check", action="store_true",
                        help="build into a scratch folder and compare with the committed files")
    args = parser.parse_args()
    try:
        if args.check:
            return check_fresh()
        build(args.out, pictures=not args.no_pictures, quiet=args.quiet)
    except (D.DeckError, ShipError) as e:
        print("make_ship: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
