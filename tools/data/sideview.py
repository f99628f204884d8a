"""The ship side view, "ship_off.png" and "ship_on.png", for every theme.

Both pictures have the same size and the same drawing; in the "on" picture
every deck band, window and shaft is lit. The lift screen copies the deck and
shaft rectangles of the lift file from the "on" picture onto the "off" one, so
the bands and shafts are drawn exactly on those rectangles.
"""
import os
import random

from PIL import Image, ImageDraw

from pictures import save_png

# Palettes: space, hull, hull edge, hull shade, band off, band on, window off,
# window on, shaft off, shaft on, engine off, engine on, stars.
THEMES = {
    "classic": {
        "space": (4, 6, 12), "hull": (92, 104, 122), "edge": (168, 182, 200), "shade": (62, 70, 86),
        "band_off": (30, 36, 48), "band_on": (120, 186, 236), "win_off": (52, 60, 76),
        "win_on": (226, 244, 255), "shaft_off": (22, 26, 34), "shaft_on": (250, 224, 120),
        "engine_off": (40, 44, 56), "engine_on": (130, 200, 255), "star": (120, 130, 150),
    },
    "ember": {
        "space": (10, 6, 4), "hull": (112, 74, 48), "edge": (196, 132, 76), "shade": (58, 40, 30),
        "band_off": (34, 24, 20), "band_on": (236, 150, 60), "win_off": (62, 44, 34),
        "win_on": (255, 226, 150), "shaft_off": (26, 18, 14), "shaft_on": (255, 110, 50),
        "engine_off": (48, 34, 28), "engine_on": (255, 170, 80), "star": (150, 120, 100),
    },
}


def hull_outline(ship):
    """Per side-view row the span of the hull: a little wider than the decks on it."""
    top, pitch, height = ship.rows
    spans = {}
    for row, x0, x1 in ship.bands:
        a, b = spans.get(row, (x0, x1))
        spans[row] = (min(a, x0), max(b, x1))
    return [(row, spans[row][0] - 5, spans[row][1] + 5, top + row * pitch) for row in sorted(spans)]


def draw_hull(d, ship, pal, lit):
    top, pitch, height = ship.rows
    rows = hull_outline(ship)
    # The silhouette: down the fore edge row by row, then back up the aft edge.
    fore, aft = [], []
    for row, x0, x1, y in rows:
        fore += [(x0, y - 3), (x0, y + height + 3)]
        aft += [(x1, y - 3), (x1, y + height + 3)]
    poly = fore + list(reversed(aft))
    d.polygon(poly, fill=pal["hull"], outline=pal["edge"])
    # Ribs between the rows give the hull its plating.
    for row, x0, x1, y in rows[1:]:
        d.line([(x0 + 2, y - 2), (x1 - 2, y - 2)], fill=pal["shade"])
    # A keel fin under the lowest row and a mast above the bridge.
    last = rows[-1]
    keel_y = last[3] + height + 3
    d.polygon([(last[1] + 40, keel_y), (last[2] - 30, keel_y), (last[2] - 60, keel_y + 8),
               (last[1] + 70, keel_y + 8)], fill=pal["shade"], outline=pal["edge"])
    first = rows[0]
    mx = (first[1] + first[2]) // 2
    d.line([(mx, first[3] - 3), (mx, first[3] - 14)], fill=pal["edge"], width=2)
    d.line([(mx - 10, first[3] - 10), (mx + 10, first[3] - 10)], fill=pal["edge"])
    d.ellipse((mx - 2, first[3] - 18, mx + 2, first[3] - 14), fill=pal["win_on"] if lit else pal["win_off"])
    # Drive nozzles at the stern, on the rows of the engineering decks.
    stern = max(x1 for _, _, x1, _ in rows)
    for row, x0, x1, y in rows[-5:]:
        if x1 < stern - 8:
            continue
        d.polygon([(x1, y), (x1 + 14, y - 2), (x1 + 14, y + height + 2), (x1, y + height)],
                  fill=pal["shade"], outline=pal["edge"])
        d.rectangle((x1 + 15, y + 1, x1 + 18, y + height - 1), fill=pal["engine_on"] if lit else pal["engine_off"])


def draw_band(d, rect, pal, lit):
    x, y, w, h = rect
    d.rectangle((x, y, x + w - 1, y + h - 1), fill=pal["band_on"] if lit else pal["band_off"])
    # A row of windows along the band.
    win = pal["win_on"] if lit else pal["win_off"]
    for wx in range(x + 3, x + w - 4, 7):
        d.rectangle((wx, y + 3, wx + 3, y + h - 4), fill=win)


def draw_shaft(d, rect, pal, lit):
    x, y, w, h = rect
    d.rectangle((x, y, x + w - 1, y + h - 1), fill=pal["shaft_on"] if lit else pal["shaft_off"])
    d.rectangle((x, y, x + w - 1, y + h - 1), outline=pal["edge"])


def side_view(ship, pal, lit):
    w, h = ship.view
    img = Image.new("RGB", (w, h), pal["space"])
    d = ImageDraw.Draw(img)
    rnd = random.Random(7)
    for _ in range(70):
        sx, sy = rnd.randrange(w), rnd.randrange(h)
        d.point((sx, sy), fill=pal["star"])
    draw_hull(d, ship, pal, lit)
    for number in range(len(ship.bands)):
        draw_band(d, ship.band_rect(number), pal, lit)
    for shaft in ship.shafts:
        draw_shaft(d, ship.shaft_rect(shaft), pal, lit)
    return img


def draw_side_views(ship, decks, out_root, repo_root):
    written = []
    for theme, pal in sorted(THEMES.items()):
        for name, lit in (("ship_off.png", False), ("ship_on.png", True)):
            rel = os.path.join("graphics", "%s_theme" % theme, name)
            save_png(side_view(ship, pal, lit), os.path.join(out_root, rel))
            written.append(rel)
    return written
