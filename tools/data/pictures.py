# SPDX-License-Identifier: GPL-2.0-or-later
"""The deck previews of docs/decks/, drawn from the ship description: every
deck with its waypoints, start points and lift stops, and all decks on one
sheet. The ship side views are sideview.py's.
"""
import os

from PIL import Image, ImageDraw

import passability as P
import tinyfont
from png_file import save_png

SHEET_BLOCK = 64
SHEET_GAP = 2
PREVIEW_TILE = 16
SHEET_TILE = 6

# Flat colours for previews while no tile sheet exists: one tint per deck colour.
FLAT_TINTS = [(70, 90, 120), (60, 100, 70), (120, 95, 50), (120, 55, 50), (90, 65, 120), (50, 105, 105)]


class TileSet:
    def __init__(self, sheet_path, size):
        self.size = size
        self.cache = {}
        self.sheet = None
        if sheet_path and os.path.exists(sheet_path):
            self.sheet = Image.open(sheet_path).convert("RGBA")

    def tile(self, color, code):
        key = (color, code)
        if key not in self.cache:
            if self.sheet is not None:
                x = code * (SHEET_BLOCK + SHEET_GAP)
                y = color * (SHEET_BLOCK + SHEET_GAP)
                block = self.sheet.crop((x, y, x + SHEET_BLOCK, y + SHEET_BLOCK))
                base = Image.new("RGBA", block.size, (0, 0, 0, 255))
                base.alpha_composite(block)
                self.cache[key] = base.convert("RGB").resize((self.size, self.size), Image.BOX)
            else:
                self.cache[key] = flat_tile(color, code, self.size)
        return self.cache[key]


def flat_tile(color, code, s):
    tint = FLAT_TINTS[color]
    floor = tuple(int(v * 0.55) for v in tint)
    img = Image.new("RGB", (s, s), floor)
    d = ImageDraw.Draw(img)
    h = s // 2
    wall = (200, 205, 215)
    arms = {1: "ur", 2: "lru", 3: "ul", 4: "udr", 5: "udlr", 6: "udl", 7: "dr", 8: "lrd", 9: "dl",
            10: "lr", 11: "ud"}
    if code == P.TILE_VOID:
        img.paste((8, 8, 12), (0, 0, s, s))
    elif code in arms:
        for a in arms[code]:
            box = {"u": (h - 2, 0, h + 1, h), "d": (h - 2, h, h + 1, s - 1),
                   "l": (0, h - 2, h, h + 1), "r": (h, h - 2, s - 1, h + 1)}[a]
            d.rectangle(box, fill=wall)
    elif 18 <= code <= 22:
        d.rectangle((0, h - 2, s - 1, h + 1), fill=(230, 170, 60))
    elif 27 <= code <= 31:
        d.rectangle((h - 2, 0, h + 1, s - 1), fill=(230, 170, 60))
    elif 23 <= code <= 26:
        box = {23: (0, 0, h - 1, s - 1), 24: (h, 0, s - 1, s - 1),
               25: (0, 0, s - 1, h - 1), 26: (0, h, s - 1, s - 1)}[code]
        d.rectangle(box, fill=(80, 200, 230))
    elif code == P.TILE_LIFT:
        d.rectangle((2, 2, s - 3, s - 3), outline=(230, 230, 120), width=2)
    elif 34 <= code <= 37:
        d.ellipse((3, 3, s - 4, s - 4), fill=(90, 230, 120))
    elif 38 <= code <= 41:
        d.rectangle((3, 3, s - 4, s - 4), fill=(240, 60, 50))
    elif code == P.TILE_FINE_GRID:
        for v in range(0, s, 4):
            d.line((v, 0, v, s - 1), fill=tint)
            d.line((0, v, s - 1, v), fill=tint)
    elif code != P.TILE_FLOOR:
        d.rectangle((2, 2, s - 3, s - 3), fill=tuple(min(255, v + 40) for v in tint))
    return img


def draw_deck(deck, tiles, overlay=True):
    s = tiles.size
    img = Image.new("RGB", (deck.width * s, deck.height * s), (0, 0, 0))
    for r in range(deck.height):
        for c in range(deck.width):
            img.paste(tiles.tile(deck.color, int(deck.grid[r, c])), (c * s, r * s))
    if not overlay:
        return img
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    centre = lambda p: (p[0] * s + s // 2, p[1] * s + s // 2)  # noqa: E731
    for i, links in enumerate(deck.links):
        for j in links:
            if j > i:
                d.line([centre(deck.points[i]), centre(deck.points[j])], fill=(255, 220, 60, 110), width=1)
    for p in deck.points:
        x, y = centre(p)
        d.ellipse((x - 2, y - 2, x + 2, y + 2), fill=(255, 220, 60, 200))
    for p in deck.starts:
        x, y = centre(p)
        d.rectangle((x - 4, y - 4, x + 4, y + 4), outline=(80, 255, 120, 255), width=2)
    for shaft, p in sorted(deck.lifts.items()):
        x, y = centre(p)
        tinyfont.draw_text(d, x - 2, y - 3, str(shaft), (255, 255, 255, 255))
    out = img.convert("RGBA")
    out.alpha_composite(layer)
    return out.convert("RGB")


def deck_sheet(decks, previews):
    """All decks on one sheet, each with its number and name."""
    cols = 3
    label_h = 12
    pad = 10
    thumbs = []
    for deck, img in zip(decks, previews):
        w, h = deck.width * SHEET_TILE, deck.height * SHEET_TILE
        thumbs.append(img.resize((w, h), Image.BOX))
    col_w = max(t.size[0] for t in thumbs) + pad
    rows = (len(thumbs) + cols - 1) // cols
    row_h = []
    for r in range(rows):
        row_h.append(max(t.size[1] for t in thumbs[r * cols:(r + 1) * cols]) + label_h + pad)
    sheet = Image.new("RGB", (cols * col_w + pad, sum(row_h) + pad), (14, 16, 22))
    d = ImageDraw.Draw(sheet)
    y = pad
    for r in range(rows):
        for k in range(cols):
            n = r * cols + k
            if n >= len(thumbs):
                break
            x = pad + k * col_w
            deck = decks[n]
            tinyfont.draw_text(d, x, y, "%02d %s" % (deck.number, deck.name), (220, 225, 235))
            sheet.paste(thumbs[n], (x, y + label_h))
        y += row_h[r]
    return sheet


def draw_previews(ship, decks, out_root, repo_root):
    sheet_path = os.path.join(repo_root, "graphics", "classic_theme", "map_blocks.png")
    tiles = TileSet(sheet_path, PREVIEW_TILE)
    previews = []
    written = []
    for deck in decks:
        img = draw_deck(deck, tiles)
        base = os.path.splitext(os.path.basename(deck.path))[0]
        rel = os.path.join("docs", "decks", base + ".png")
        save_png(img, os.path.join(out_root, rel))
        previews.append(img)
        written.append(rel)
    rel = os.path.join("docs", "decks", "all_decks.png")
    save_png(deck_sheet(decks, previews), os.path.join(out_root, rel))
    return written + [rel]

