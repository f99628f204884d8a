# SPDX-License-Identifier: GPL-2.0-or-later
"""The ship side view, "ship_off.png" and "ship_on.png", for every theme.

Both pictures show the same hull; in the "on" picture every deck band,
window, shaft and the drive are lit. The lift screen copies the deck and
shaft rectangles of the lift file from the "on" picture onto the "off" one,
so bands and shafts are drawn exactly on those rectangles, and everything
else is the same in both pictures. The hull is drawn at three times the size
and reduced, so its edges are smooth while the rectangles stay on whole
pixels. Colours follow docs/art/themes.md.
"""
import os
import random

from PIL import Image, ImageDraw

from png_file import save_png

SCALE = 3

# Deck accents by deck colour (the lit band of a deck takes its colour).
THEMES = {
    "classic": {
        "space": (4, 6, 12), "star": (207, 224, 255),
        "hull": (152, 166, 182), "hull_top": (188, 200, 214), "hull_low": (112, 126, 142),
        "edge": (221, 230, 239), "shade": (75, 88, 104), "seam": (118, 132, 148),
        "band_off": (38, 46, 58), "win_off": (64, 74, 88), "win_on": (236, 248, 255),
        "shaft_off": (30, 36, 46), "shaft_on": (255, 236, 160),
        "nozzle": (92, 104, 120), "engine_off": (40, 46, 58), "engine_on": (127, 230, 255),
        "lamp_off": (70, 80, 96), "lamp_on": (255, 91, 79),
        "accents": [(111, 184, 255), (126, 227, 140), (255, 187, 68), (255, 91, 79), (185, 141, 255),
                    (95, 230, 216)],
    },
    "ember": {
        "space": (10, 6, 5), "star": (255, 226, 192),
        "hull": (168, 100, 58), "hull_top": (204, 134, 84), "hull_low": (120, 70, 40),
        "edge": (242, 185, 130), "shade": (58, 33, 22), "seam": (96, 56, 34),
        "band_off": (40, 24, 18), "win_off": (72, 46, 32), "win_on": (255, 236, 190),
        "shaft_off": (34, 20, 14), "shaft_on": (255, 200, 96),
        "nozzle": (110, 78, 56), "engine_off": (46, 30, 22), "engine_on": (255, 176, 96),
        "lamp_off": (80, 52, 36), "lamp_on": (255, 76, 42),
        "accents": [(110, 170, 220), (163, 212, 100), (255, 156, 50), (255, 76, 42), (196, 116, 228),
                    (68, 204, 168)],
    },
}


def blend(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def hull_rows(ship):
    """Per side-view row: (row, left, right, top, bottom) of the hull around its decks."""
    top, pitch, height = ship.rows
    spans = {}
    for row, x0, x1 in ship.bands:
        a, b = spans.get(row, (x0, x1))
        spans[row] = (min(a, x0), max(b, x1))
    return [(row, spans[row][0] - 6, spans[row][1] + 6, top + row * pitch - 3, top + row * pitch + height + 3)
            for row in sorted(spans)]


def prow(ship):
    """The prow: a wedge ahead of the widest rows, as (top, tip, bottom)."""
    rows = hull_rows(ship)
    widest = sorted(rows, key=lambda r: r[1])[:4]
    left = min(r[1] for r in widest)
    y0, y1 = min(r[3] for r in widest), max(r[4] for r in widest)
    return [(left + 4, y0), (left - 16, (y0 + y1) // 2), (left + 4, y1)]


def hull_outline(ship):
    rows = hull_rows(ship)
    fore = []
    for row, left, right, y0, y1 in rows:
        fore += [(left, y0), (left, y1)]
    aft = []
    for row, left, right, y0, y1 in rows:
        aft += [(right, y0), (right, y1)]
    return fore + list(reversed(aft))


def S(points):
    return [(x * SCALE, y * SCALE) for x, y in points]


def box(x0, y0, x1, y1):
    """A rectangle covering the pixels x0..x1-1, y0..y1-1 of the final picture."""
    return (x0 * SCALE, y0 * SCALE, x1 * SCALE - 1, y1 * SCALE - 1)


def draw_hull(d, ship, pal, lit):
    rows = hull_rows(ship)
    outline = hull_outline(ship)
    first, last = rows[0], rows[-1]
    # Keel fin under the lowest row, the stern block with the drive nozzles.
    keel_y = last[4]
    d.polygon(S([(last[1] + 30, keel_y - 2), (last[2] - 20, keel_y - 2), (last[2] - 50, keel_y + 10),
                 (last[1] + 60, keel_y + 10)]), fill=pal["shade"], outline=pal["seam"])
    stern = max(r[2] for r in rows)
    drive_rows = [r for r in rows if r[2] >= stern - 12]
    for row, left, right, y0, y1 in drive_rows[::2] + drive_rows[-1:]:
        cy = (y0 + y1) / 2
        d.polygon(S([(right - 2, cy - 6), (right + 14, cy - 9), (right + 14, cy + 9), (right - 2, cy + 6)]),
                  fill=pal["nozzle"], outline=pal["shade"])
        d.rectangle(S([(right + 14, cy - 8), (right + 17, cy + 8)]),
                    fill=pal["engine_on"] if lit else pal["engine_off"])
        if lit:
            for k, alpha in enumerate((0.55, 0.3, 0.15)):
                glow = blend(pal["space"], pal["engine_on"], alpha)
                d.rectangle(S([(right + 18 + 3 * k, cy - 7 + k), (right + 20 + 3 * k, cy + 7 - k)]), fill=glow)
    # The hull, lighter towards the top, with its plating seams.
    wedge = prow(ship)
    d.polygon(S(wedge), fill=pal["hull_low"], outline=pal["shade"])
    d.line(S(wedge[:2]), fill=pal["edge"], width=SCALE)
    d.polygon(S(outline), fill=pal["hull"])
    ytop = first[3]
    for k, (row, left, right, y0, y1) in enumerate(rows):
        t = k / max(1, len(rows) - 1)
        shade = blend(pal["hull_top"], pal["hull_low"], t)
        d.rectangle(box(left + 1, y0 + 1, right, y1), fill=shade)
        if k > 0:
            d.line(S([(left + 2, y0), (right - 2, y0)]), fill=pal["seam"], width=SCALE)
        for x in range(left + 24, right - 10, 44):
            d.line(S([(x, y0 + 1), (x, y0 + 2)]), fill=pal["seam"], width=1)
    d.line(S(outline + outline[:1]), fill=pal["shade"], width=SCALE)
    # Catch light on the upper edges of every row.
    for row, left, right, y0, y1 in rows:
        d.line(S([(left + 1, y0), (right - 1, y0)]), fill=pal["edge"], width=1)
    # Mast and signal lamp over the bridge.
    mx = (first[1] + first[2]) // 2
    d.rectangle(box(mx - 1, ytop - 14, mx + 1, ytop), fill=pal["hull_low"])
    d.rectangle(box(mx - 9, ytop - 10, mx + 10, ytop - 9), fill=pal["hull_low"])
    d.ellipse(S([(mx - 2.5, ytop - 19), (mx + 2.5, ytop - 14)]), fill=pal["lamp_on"] if lit else pal["lamp_off"])
    # Running lights at the prow and the keel.
    tip = wedge[1]
    d.ellipse(S([(tip[0] + 2, tip[1] - 2), (tip[0] + 6, tip[1] + 2)]), fill=pal["lamp_on"] if lit else pal["lamp_off"])


def draw_band(d, rect, pal, accent, lit):
    x, y, w, h = rect
    fill = blend(accent, pal["win_on"], 0.15) if lit else pal["band_off"]
    d.rectangle(box(x, y, x + w, y + h), fill=fill)
    dark = blend(accent, (0, 0, 0), 0.45) if lit else blend(pal["band_off"], (0, 0, 0), 0.35)
    d.rectangle(box(x, y + h - 2, x + w, y + h), fill=dark)
    win = pal["win_on"] if lit else pal["win_off"]
    for wx in range(x + 3, x + w - 3, 6):
        d.rectangle(box(wx, y + 2, wx + 3, y + h - 3), fill=win)


def draw_shaft(d, rect, pal, lit):
    x, y, w, h = rect
    d.rectangle(box(x, y, x + w, y + h), fill=pal["shade"])
    d.rectangle(box(x + 1, y + 1, x + w - 1, y + h - 1), fill=pal["shaft_on"] if lit else pal["shaft_off"])
    # The cars' guide rails.
    rail = blend(pal["shaft_on"], (255, 255, 255), 0.5) if lit else pal["shade"]
    d.rectangle(box(x + w // 2, y + 1, x + w // 2 + 1, y + h - 1), fill=rail)


def side_view(ship, decks, pal, lit):
    w, h = ship.view
    img = Image.new("RGB", (w * SCALE, h * SCALE), pal["space"])
    d = ImageDraw.Draw(img)
    rnd = random.Random(1207)
    for _ in range(90):
        sx, sy = rnd.randrange(w), rnd.randrange(h)
        bright = rnd.random()
        d.rectangle(box(sx, sy, sx + 1, sy + 1), fill=blend(pal["space"], pal["star"], 0.3 + 0.7 * bright))
    draw_hull(d, ship, pal, lit)
    # Recesses round the bands stay the same in both pictures, outside the rectangles.
    for number in range(len(ship.bands)):
        x, y, bw, bh = ship.band_rect(number)
        d.rectangle(box(x - 1, y - 1, x + bw + 1, y + bh + 1), fill=pal["shade"])
    for number, deck in enumerate(decks):
        draw_band(d, ship.band_rect(number), pal, pal["accents"][deck.color], lit)
    for shaft in ship.shafts:
        draw_shaft(d, ship.shaft_rect(shaft), pal, lit)
    return img.resize((w, h), Image.BOX)


def draw_side_views(ship, decks, out_root, repo_root):
    written = []
    for theme, pal in sorted(THEMES.items()):
        for name, lit in (("ship_off.png", False), ("ship_on.png", True)):
            rel = os.path.join("graphics", "%s_theme" % theme, name)
            save_png(side_view(ship, decks, pal, lit), os.path.join(out_root, rel))
            written.append(rel)
    return written
