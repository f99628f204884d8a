# SPDX-License-Identifier: GPL-2.0-or-later
"""The two bitmap fonts, rendered from DejaVu (fonts-dejavu-core), each at its
design size and again at every smaller size the game shows it at.

Format: one picture; row 0 is the marker row, its first pixel the separator
colour; every run of other pixels in row 0 spans one glyph, in code order
from 33 ('!') to 126 ('~'). Glyphs are 2 separator columns apart. The ground
is fully transparent, and the bottom-left pixel is that ground (the game
makes it the colour key).

A font zoomed down by nearest neighbour loses whole rows and columns (the dot
of the i goes first), so the sizes the game shows are drawn from the outline
font instead: "NAME_P.png" is NAME drawn at P percent, which the game takes
in place of zooming NAME by P / 100. Each is as high as the zoomed picture and
its glyphs as wide as the zoomed glyphs, so every screen laid out for the
zoomed font fits it as well.

Licence of what this draws: the glyphs are rendered from the DejaVu fonts
(DejaVu Sans Bold and DejaVu Sans Condensed Bold here; sprites.py draws the
droid digits from DejaVu Sans Mono Bold, screens.py the titles from DejaVu
Sans). The pictures made from them keep the fonts' licence, the Bitstream
Vera licence, with its notice:

    Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved.
    Bitstream Vera is a trademark of Bitstream, Inc.
    DejaVu changes are in public domain.

The permission notice that goes with it is in tools/assets/README.md and in
packaging/debian/copyright, as Debian's fonts-dejavu-core ships it. As that
licence asks of changed fonts, no font made here has "Bitstream" or "Vera"
in its name. This code itself is under the GPL, version 2 or later.
"""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFont
from lib import hexrgb

FONT_DIR = '/usr/share/fonts/truetype/dejavu/'
SEPARATOR = (255, 0, 255, 255)
MARK = (0, 255, 0, 255)
GAP = 2

FONTS = {
    # name: (face, pixel size, top colour, bottom colour, outline)
    'quilfont.png': ('DejaVuSans-Bold.ttf', 18, '#fff8e6', '#b9cde0', '#0b0f14'),
    'font05.png': ('DejaVuSansCondensed-Bold.ttf', 13, '#e4f6ff', '#a6d8f0', '#06090c'),
}

# The smaller sizes: font name -> {scale: pixel size}. The main font is halved
# at the handheld's scale 0.5; the status font is always shown at 0.8.
SCALED = {
    'quilfont.png': {0.5: 9},
    'font05.png': {0.8: 10},
}
CODES = range(33, 127)


def scaled_name(name, scale):
    """The file of font name drawn at scale: quilfont.png at 0.5 is quilfont_50.png."""
    stem, ext = name.rsplit('.', 1)
    return '%s_%d.%s' % (stem, int(round(scale * 100)), ext)


def all_fonts():
    """(file name, face, pixel size, colours, design) of every font picture;
    design is None for a design size, else (design pixel size, scale)."""
    out = []
    for name, (face, size, top, bottom, outline) in FONTS.items():
        out.append((name, face, size, (top, bottom, outline), None))
        for scale, small in sorted(SCALED.get(name, {}).items()):
            out.append((scaled_name(name, scale), face, small, (top, bottom, outline), (size, scale)))
    return out


def dilate(a, r=1):
    out = a.copy()
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx == 0 and dy == 0:
                continue
            sh = np.zeros_like(a)
            ys = slice(max(0, dy), a.shape[0] + min(0, dy))
            yd = slice(max(0, -dy), a.shape[0] + min(0, -dy))
            xs = slice(max(0, dx), a.shape[1] + min(0, dx))
            xd = slice(max(0, -dx), a.shape[1] + min(0, -dx))
            sh[ys, xs] = a[yd, xd]
            out = np.maximum(out, sh * (0.75 if dx and dy else 1.0))
    return out


def zoomed(n, scale):
    """A length zoomed by scale, rounded as the game's zoom rounds it."""
    return int(math.floor(n * scale + 0.5))


def cell_width(font, ch):
    """A glyph's width at its design size: its advance or its ink, and a
    column for the shadow."""
    bbox = font.getbbox(ch)
    return max(int(round(font.getlength(ch))), bbox[2] - min(0, bbox[0])) + 1


def render_font(face, size, top, bottom, outline, design=None):
    """The font picture of face at pixel size. With design (design pixel size,
    scale) it stands in for the design font zoomed by scale: each glyph is as
    wide as the zoomed design glyph (never narrower than its ink) and the
    picture as high as the zoomed design picture, so text takes the room it
    was laid out for, and the baseline stays where it was as far as the ink fits."""
    font = ImageFont.truetype(FONT_DIR + face, size)
    ascent, descent = font.getmetrics()
    if design is None:
        gh = ascent + descent + 2          # one pixel of outline above and below
        y0 = 1
        widths = [cell_width(font, chr(code)) for code in CODES]
    else:
        big = ImageFont.truetype(FONT_DIR + face, design[0])
        big_ascent, big_descent = big.getmetrics()
        gh = zoomed(big_ascent + big_descent + 3, design[1]) - 1
        # The baseline where the zoom puts the design font's, as far as the
        # ink and its outline rows fit.
        highest = min(font.getbbox(chr(code))[1] for code in CODES)
        lowest = max(font.getbbox(chr(code))[3] for code in CODES)
        first, last = 1 - highest, gh - 1 - lowest
        assert first <= last, '%s at %d does not fit in %d rows' % (face, size, gh)
        y0 = min(max(math.ceil((1 + big_ascent) * design[1]) - ascent, first), last)
        widths = []
        x = GAP                        # where the glyph lies in the design picture
        for code in CODES:
            w = cell_width(big, chr(code))
            # The columns a nearest-neighbour zoom keeps of columns x to x + w.
            kept = math.ceil((x + w) * design[1]) - math.ceil(x * design[1])
            bbox = font.getbbox(chr(code))
            widths.append(max(bbox[2] - min(0, bbox[0]), kept))
            x += w + GAP
    height = gh + 1                    # plus the marker row
    cells = []
    for code, w in zip(CODES, widths):
        ch = chr(code)
        left = min(0, font.getbbox(ch)[0])
        img = Image.new('L', (w, gh), 0)
        ImageDraw.Draw(img).text((-left, y0), ch, fill=255, font=font)
        cells.append(np.asarray(img, dtype=np.float64) / 255.0)
    total = GAP + sum(c.shape[1] + GAP for c in cells)
    rgba = np.zeros((height, total, 4))
    rgba[0, :, :] = np.array(SEPARATOR) / 255.0
    tcol, bcol, ocol = hexrgb(top), hexrgb(bottom), hexrgb(outline)
    ramp = np.linspace(0, 1, gh)[:, None, None]
    fill = tcol * (1 - ramp) + bcol * ramp
    x = GAP
    for a in cells:
        w = a.shape[1]
        rim = dilate(a, 1)
        shadow = np.zeros_like(a)
        shadow[1:, 1:] = a[:-1, :-1]
        back = np.maximum(rim, shadow * 0.9)
        alpha = np.maximum(a, back)
        col = ocol * (1 - a[..., None]) + fill[:, :1, :] * a[..., None]
        col = np.broadcast_to(col, (gh, w, 3))
        rgba[1:, x:x + w, :3] = col
        rgba[1:, x:x + w, 3] = alpha
        rgba[0, x:x + w, :] = np.array(MARK) / 255.0
        x += w + GAP
    out = (np.clip(rgba, 0, 1) * 255 + 0.5).astype(np.uint8)
    out[1:, :, :3] = np.where(out[1:, :, 3:4] == 0, 0, out[1:, :, :3])
    return Image.fromarray(out, 'RGBA')
