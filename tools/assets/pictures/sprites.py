# SPDX-License-Identifier: GPL-2.0-or-later
"""Droid bodies, digits, bullets, blasts and remains.

Droid bodies are seen from above: a round shell with a dark outline in the
alpha channel, a sensor dome, a number plate across the middle where the
three type digits go, and eight rim lights, one of which runs round with the
animation phase. Digit cells are fully opaque (they are copied, not blended,
once the pictures are scaled), their ground the same as the number plate.
"""
import numpy as np
from PIL import Image, ImageDraw, ImageFont
from lib import (grid, clamp01, smoothstep, coverage, shade, to_image, rng, hexrgb,
                 periodic_noise, gaussian_blur, box_sd, bevel, over)

FONT_DIR = '/usr/share/fonts/truetype/dejavu/'

# where the three digits stand on a droid picture (written to config.theme)
DIGIT_POS = [(8, 23), (24, 23), (40, 23)]
DIGIT_W, DIGIT_H = 16, 18
PLATE = hexrgb('#0d151d')

DROID_STYLE = {
    'classic': {
        'influencer': dict(body=hexrgb('#e6edf3'), trim=hexrgb('#8fa3b8'), light=hexrgb('#7ff0ff'),
                           dome=hexrgb('#4fb8ff'), digit=hexrgb('#a8f4ff')),
        'enemy': dict(body=hexrgb('#8d949e'), trim=hexrgb('#4a515c'), light=hexrgb('#ff5040'),
                      dome=hexrgb('#c03a30'), digit=hexrgb('#ffc24c')),
    },
    'ember': {
        'influencer': dict(body=hexrgb('#e2bd7c'), trim=hexrgb('#8c5a30'), light=hexrgb('#fff0a0'),
                           dome=hexrgb('#ffa040'), digit=hexrgb('#ffe9a0')),
        'enemy': dict(body=hexrgb('#6e625a'), trim=hexrgb('#3a2c24'), light=hexrgb('#ff4420'),
                      dome=hexrgb('#b02a18'), digit=hexrgb('#ff8a3a')),
    },
}


def unpremultiply(emis):
    """An additive glow as colour and alpha for ordinary blending."""
    a = clamp01(emis.max(axis=2))
    col = np.where(a[..., None] > 1e-4, emis / np.maximum(a[..., None], 1e-4), 0.0)
    return clamp01(col), a


# ---------------------------------------------------------------- droids

def droid_body(style, phase, size=64):
    x, y = grid(size, size)
    cx = cy = size / 2.0
    dx, dy = x - cx, y - cy
    r = np.hypot(dx, dy)
    R = 27.0
    # shell: a flattened dome with a rim groove
    t = clamp01(r / R)
    h = 9.0 * np.sqrt(clamp01(1.0 - t ** 2.2)) + 1.0
    h -= 1.2 * np.exp(-((r - 21.5) / 0.9) ** 2)
    alb = np.broadcast_to(style['body'], (size, size, 3)).copy()
    alb = np.where((r > 21.5)[..., None], style['body'] * 0.92, alb)
    emis = np.zeros((size, size, 3))
    spec = np.full((size, size), 0.55)
    # sensor dome in the upper half
    dome_sd = 11.0 - np.hypot(dx, (dy + 11.0) * 1.15)
    dc = coverage(dome_sd) * (y < 23)
    dh = 10.0 + 3.5 * np.sqrt(clamp01(dome_sd / 11.0))
    h = h * (1 - dc) + dh * dc
    alb = over(alb, style['dome'] * 0.6, dc)
    spec = spec * (1 - dc) + 1.0 * dc
    # scanner line turning inside the dome
    ang = phase * np.pi / 4.0
    sx, sy = np.cos(ang), np.sin(ang)
    ldist = np.abs(dx * sy - (dy + 11.0) * sx)
    along = dx * sx + (dy + 11.0) * sy
    scan = clamp01(1.0 - ldist / 1.3) * (along > 0) * dc
    emis += scan[..., None] * style['light'] * 0.8
    emis += (dc * 0.18)[..., None] * style['dome']
    # lower grille
    gr = (y > 43) & (y < 52) & (np.abs(dx) < 12) & ((np.floor(y) % 3) == 0)
    h -= 0.8 * gr
    alb = np.where(gr[..., None], style['trim'] * 0.6, alb)
    # number plate across the middle (the digits sit exactly on it)
    x0, y0 = DIGIT_POS[0]
    x1, y1 = DIGIT_POS[2][0] + DIGIT_W, y0 + DIGIT_H
    frame = box_sd(x, y, x0 - 2, y0 - 2, x1 + 2, y1 + 2, 2.0)
    fc = coverage(frame)
    h = h * (1 - fc) + 11.0 * fc
    alb = over(alb, style['trim'], fc)
    plate = (x >= x0) & (x < x1) & (y >= y0) & (y < y1)
    # rim lights, one running round with the phase
    for k in range(8):
        a = k * np.pi / 4.0 - np.pi / 2.0
        lx, ly = cx + 24.2 * np.cos(a), cy + 24.2 * np.sin(a)
        d = np.hypot(x - lx, y - ly)
        lit = 0.22 + 0.78 * max(0.0, np.cos((k - phase) * np.pi / 4.0)) ** 6
        if (k - phase) % 8 == 7:
            lit = max(lit, 0.45)
        spot = clamp01(1.25 - d / 2.0)
        emis += (spot * lit * 1.7)[..., None] * style['light']
        emis += (np.exp(-(d / 3.2) ** 2) * lit * 0.35)[..., None] * style['light']
        alb = np.where((d < 2.4)[..., None], style['trim'] * 0.45, alb)
    col = shade(h, alb, ambient=0.42, diffuse=0.68, spec=spec, shininess=30, emissive=emis)
    col = np.where(plate[..., None], PLATE, col)
    # dark outline and a soft shadow, both in the alpha channel
    body = coverage(R - r)
    outline = coverage(R + 1.6 - r)
    col = col * body[..., None] + hexrgb('#07090c') * (1 - body[..., None])
    sh = np.zeros((size, size))
    sh[3:, 3:] = outline[:-3, :-3]
    sh = gaussian_blur(sh, 1.2) * 0.38
    alpha = np.maximum(outline, sh)
    col = np.where((outline > 0)[..., None], col, 0.0)
    return col, alpha


def droid_sheet(theme):
    st = DROID_STYLE[theme]
    rows = []
    for who in ('influencer', 'enemy'):
        row = []
        for ph in range(8):
            col, a = droid_body(st[who], ph)
            row.append(to_image(col, a))
        rows.append(row)
    return rows


# ---------------------------------------------------------------- digits

def digit_cell(d, colour):
    """One digit, 16 x 18, opaque, on the number plate's ground."""
    scale = 4
    W, H = DIGIT_W * scale, DIGIT_H * scale
    img = Image.new('L', (W, H), 0)
    dr = ImageDraw.Draw(img)
    font = ImageFont.truetype(FONT_DIR + 'DejaVuSansMono-Bold.ttf', 16 * scale)
    txt = str(d)
    box = dr.textbbox((0, 0), txt, font=font)
    tw, th = box[2] - box[0], box[3] - box[1]
    dr.text(((W - tw) / 2 - box[0], (H - th) / 2 - box[1]), txt, fill=255, font=font)
    a = np.asarray(img.resize((DIGIT_W, DIGIT_H), Image.BOX), dtype=np.float64) / 255.0
    glow = gaussian_blur(a, 1.0)
    col = PLATE[None, None, :] * (1 - a[..., None]) + colour * a[..., None]
    col = col + (glow * 0.25)[..., None] * colour
    return to_image(clamp01(col), np.ones_like(a))


def digit_sheet(theme):
    st = DROID_STYLE[theme]
    cells = [digit_cell(d, st['influencer']['digit']) for d in range(10)]
    cells += [digit_cell(d, st['enemy']['digit']) for d in range(10)]
    return [cells]


# ---------------------------------------------------------------- bullets

# per bullet type: (phases, changes per second); type 3 is the flash
BULLET_PHASES = [(4, 12.0), (4, 10.0), (4, 14.0), (1, 1.0), (6, 12.0), (4, 16.0)]

BULLET_COL = {
    'classic': [hexrgb(h) for h in ('#ff5a3c', '#6cff7a', '#c890ff', '#ffffff', '#ffa030', '#8ad8ff')],
    'ember': [hexrgb(h) for h in ('#ff6a28', '#d8ff58', '#ff7ad0', '#fff4e0', '#ff8818', '#ffe080')],
}


def bolt(x, y, length, width, cy=32.0):
    """Glow of a bolt pointing up, centred in the block."""
    ty = np.clip(y, cy - length / 2, cy + length / 2)
    d = np.hypot((x - 32.0) / width, (y - ty) / width)
    return np.exp(-d ** 2)


def bullet_picture(theme, btype, phase):
    x, y = grid(64, 64)
    c = BULLET_COL[theme][btype]
    white = np.ones(3)
    e = np.zeros((64, 64, 3))
    fl = 0.85 + 0.15 * np.cos(phase * np.pi / 2)
    if btype == 0:          # short pulse
        core = bolt(x, y, 13, 1.7)
        halo = bolt(x, y, 15, 3.8)
        e = core[..., None] * white * fl + halo[..., None] * c * (0.9 * fl)
    elif btype == 1:        # twin bolts
        for ox in (-4.0, 4.0):
            core = bolt(x - ox, y, 11, 1.5)
            halo = bolt(x - ox, y, 12, 3.2)
            e += core[..., None] * white * fl + halo[..., None] * c * 0.9
    elif btype == 2:        # heavy streak with a trailing tail
        core = bolt(x, y + 2, 16, 1.8)
        halo = bolt(x, y + 2, 20, 4.2)
        tail = bolt(x, y - 10, 10, 2.0) * clamp01((y - 32) / 14.0)
        e = core[..., None] * white + halo[..., None] * c * fl + tail[..., None] * c * 0.6
    elif btype == 3:        # the flash has no picture of its own
        halo = np.exp(-((x - 32) ** 2 + (y - 32) ** 2) / 40.0)
        e = halo[..., None] * white * 0.6
    elif btype == 4:        # spinning fireball
        r = np.hypot(x - 32, y - 32)
        ang = np.arctan2(y - 32, x - 32) + phase * np.pi / 3
        swirl = 0.5 + 0.5 * np.sin(ang * 3 + r * 0.6)
        ball = np.exp(-(r / 6.0) ** 2)
        halo = np.exp(-(r / 10.0) ** 2) * (0.6 + 0.4 * swirl)
        e = ball[..., None] * white + halo[..., None] * c * 1.1
    else:                   # long rifle beam
        core = bolt(x, y, 26, 0.9)
        halo = bolt(x, y, 28, 2.4)
        rings = (0.7 + 0.3 * np.cos((y + phase * 4) * np.pi / 4))
        e = core[..., None] * white + (halo * rings)[..., None] * c
    col, a = unpremultiply(e)
    return to_image(col, a)


def bullet_sheet(theme):
    return [[bullet_picture(theme, t, k) for k in range(ph)] for t, (ph, _) in enumerate(BULLET_PHASES)]


# ---------------------------------------------------------------- blasts

BLAST_PHASES = [6, 10]


def fire_ramp(v, theme):
    """Fire colour from heat 0..1."""
    if theme == 'ember':
        stops = [(0.0, '#1a0a04'), (0.3, '#8a1e06'), (0.55, '#ff5a0a'), (0.8, '#ffb030'), (1.0, '#fff6d8')]
    else:
        stops = [(0.0, '#12141c'), (0.3, '#7a2410'), (0.55, '#ff6a1a'), (0.8, '#ffc848'), (1.0, '#fffbe8')]
    xs = np.array([s[0] for s in stops])
    cols = np.array([hexrgb(s[1]) for s in stops])
    out = np.zeros(v.shape + (3,))
    for ch in range(3):
        out[..., ch] = np.interp(v, xs, cols[:, ch])
    return out


def blast_picture(theme, kind, phase):
    n = BLAST_PHASES[kind]
    t = (phase + 0.5) / n
    x, y = grid(64, 64)
    r = np.hypot(x - 32, y - 32)
    noise = periodic_noise(64, 8, 700 + kind, octaves=3)
    noise2 = periodic_noise(64, 4, 710 + kind + phase, octaves=2)
    if kind == 0:
        # small spark burst of a bullet on a wall
        rad = 4 + 16 * t
        heat = clamp01(1.0 - r / rad) * (1.0 - t) * 1.6
        sparks = np.zeros_like(r)
        ang = np.arctan2(y - 32, x - 32)
        for k in range(10):
            a0 = k * 2 * np.pi / 10 + 0.3 * np.sin(k * 7.1)
            dang = np.abs(((ang - a0) + np.pi) % (2 * np.pi) - np.pi)
            ray = np.exp(-(dang * r / 1.2) ** 2) * np.exp(-((r - rad * 1.1) / (3 + 4 * t)) ** 2)
            sparks = np.maximum(sparks, ray)
        heat = clamp01(heat * (0.7 + 0.5 * noise) + sparks * (1.0 - t) * 1.2)
        col = fire_ramp(heat, theme)
        a = clamp01(heat * 2.2)
        return to_image(col, a)
    # large droid blast: flash, fireball, smoke
    rad = 8 + 22 * min(1.0, t * 1.6)
    d = r / rad + (noise - 0.5) * 0.5 + (noise2 - 0.5) * 0.25
    dens = clamp01(1.0 - d) ** 0.7
    cool = smoothstep(0.15, 1.0, t)
    heat = dens * (1.25 - 1.1 * cool) - (noise2 - 0.5) * 0.3 * cool
    heat = clamp01(heat)
    col = fire_ramp(heat, theme)
    smoke = hexrgb('#2a2624') * (0.6 + 0.6 * noise[..., None])
    col = col * (heat[..., None] > 0.25) + over(smoke, col, clamp01(heat * 3.0)) * (heat[..., None] <= 0.25)
    a = clamp01(dens * 2.5) * (1.0 - smoothstep(0.7, 1.0, t) * 0.85)
    if phase < 2:
        ring = np.exp(-((r - (12 + 14 * phase)) / 2.0) ** 2) * (0.8 - 0.3 * phase)
        col = over(col, np.ones(3), ring[..., None])
        a = np.maximum(a, ring)
    a = a * clamp01((31.5 - r) / 3.0)
    return to_image(clamp01(col), a)


def blast_sheet(theme):
    return [[blast_picture(theme, k, p) for p in range(BLAST_PHASES[k])] for k in range(2)]


# ---------------------------------------------------------------- remains

def ashes_block(variant):
    x, y = grid(64, 64)
    r = np.hypot(x - 32, y - 32)
    n = periodic_noise(64, 10, 800 + variant, octaves=3)
    n2 = periodic_noise(64, 3, 810 + variant, octaves=2)
    splat = clamp01((26 + 12 * (n - 0.5) * 2 - r) / 7.0)
    scorch = hexrgb('#0c0a09')
    col = np.broadcast_to(scorch, (64, 64, 3)).copy()
    a = splat * 0.85
    # twisted debris
    rr = rng(820 + variant)
    h = np.zeros((64, 64))
    alb = np.broadcast_to(hexrgb('#5a5652'), (64, 64, 3)).copy()
    dcov = np.zeros((64, 64))
    for k in range(9):
        cx, cy = 32 + rr.normal(0, 8, 2)
        w, hh = 2 + rr.random() * 5, 1.5 + rr.random() * 3
        ang = rr.random() * np.pi
        u = (x - cx) * np.cos(ang) + (y - cy) * np.sin(ang)
        v = -(x - cx) * np.sin(ang) + (y - cy) * np.cos(ang)
        sd = np.minimum(w - np.abs(u), hh - np.abs(v))
        c = coverage(sd)
        h = np.maximum(h, bevel(sd, 1.5, 2.5) * c)
        shadev = 0.5 + 0.6 * rr.random()
        alb = over(alb, hexrgb('#6a6660') * shadev, c)
        dcov = np.maximum(dcov, c)
    deb = shade(h, alb, ambient=0.4, diffuse=0.7, spec=0.3)
    col = over(col, deb, dcov)
    # a few embers still glowing
    emb = clamp01((n2 - 0.72) * 8) * splat * (1 - dcov)
    col = col + emb[..., None] * hexrgb('#ff6a20')
    a = np.maximum(a, dcov)
    return to_image(clamp01(col), a)
