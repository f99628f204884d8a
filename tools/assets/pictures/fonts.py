"""The two bitmap fonts, rendered from DejaVu (fonts-dejavu-core).

Format: one picture; row 0 is the marker row, its first pixel the separator
colour; every run of other pixels in row 0 spans one glyph, in code order
from 33 ('!') to 126 ('~'). Glyphs are 2 separator columns apart so that
the runs survive nearest-neighbour scaling to 0.5 and 0.8. The ground is
fully transparent, and the bottom-left pixel is that ground (the game makes
it the colour key).
"""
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


def render_font(face, size, top, bottom, outline):
    font = ImageFont.truetype(FONT_DIR + face, size)
    ascent, descent = font.getmetrics()
    gh = ascent + descent + 2          # one pixel of outline above and below
    height = gh + 1                    # plus the marker row
    cells = []
    for code in range(33, 127):
        ch = chr(code)
        adv = int(round(font.getlength(ch)))
        bbox = font.getbbox(ch)
        left = min(0, bbox[0])
        w = max(adv, bbox[2] - left) + 1
        img = Image.new('L', (w, gh), 0)
        ImageDraw.Draw(img).text((-left, 1), ch, fill=255, font=font)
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
