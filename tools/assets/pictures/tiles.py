# SPDX-License-Identifier: GPL-2.0-or-later
"""The tile sheet "map_blocks.png": 7 deck colours x 51 tile codes.

Walls are drawn from a distance field of their outline on a canvas that
reaches half a tile into every neighbour, with each arm running on straight;
so a corner, junction or crossing shades exactly like the straight wall it
meets at the tile edge. Every floor texture wraps around at 64 pixels.
"""
import numpy as np
from lib import (grid, box_sd, circle_sd, bevel, coverage, over,
                 shade, signed_distance, periodic_noise, tile_noise, smoothstep,
                 clamp01, drop_shadow, to_image, rng, mix, LIGHT)
from themes import THEMES, ALERT_COLOURS

T = 64
EXT = 32
S = T + 2 * EXT
WALL_LO, WALL_HI = 4, 60           # the band a wall fills across its run

# arms of each wall code: u(p), r(ight), d(own), l(eft)
WALL_ARMS = {1: 'ur', 2: 'lru', 3: 'ul', 4: 'udr', 5: 'udlr', 6: 'udl', 7: 'dr',
             8: 'lrd', 9: 'dl', 10: 'lr', 11: 'ud'}
DOOR_OPEN = [0.0, 0.22, 0.5, 0.8, 1.0]


class Deck:
    def __init__(self, theme, colour):
        self.name = theme
        self.th = THEMES[theme]
        self.colour = colour
        self.dark = colour == 6
        self.light = 0.6 if self.dark else 1.0
        self.glow = 0.22 if self.dark else 1.0
        self.floor_col = self.th['floors'][colour]
        self.accent = self.th['accents'][colour]
        self.worn = self.th['worn']
        self.seed = self.th['seed']
        self._floor = None

    def shade(self, h, a, emissive=None, spec=0.25, **kw):
        e = None if emissive is None else emissive * self.glow
        return shade(h, a, ambient=0.40 * self.light, diffuse=0.70 * self.light,
                     spec=spec * self.light, emissive=e, **kw)

    # ------------------------------------------------------------ floor
    def floor(self):
        if self._floor is None:
            self._floor = make_floor(self)
        return self._floor.copy()


def periodic_shade(deck, h, a, spec=0.2):
    gx = (np.roll(h, -1, 1) - np.roll(h, 1, 1)) / 2.0
    gy = (np.roll(h, -1, 0) - np.roll(h, 1, 0)) / 2.0
    n = np.dstack([-gx, -gy, np.ones_like(h)])
    n /= np.linalg.norm(n, axis=2, keepdims=True)
    ndl = np.clip(np.tensordot(n, LIGHT, axes=([2], [0])), 0, 1)
    half = LIGHT + np.array([0, 0, 1.0])
    half /= np.linalg.norm(half)
    ndh = np.clip(np.tensordot(n, half, axes=([2], [0])), 0, 1)
    return a * (0.40 * deck.light + 0.70 * deck.light * ndl)[..., None] + \
        (spec * deck.light * ndh ** 20)[..., None]


def make_floor(deck):
    x, y = grid(T, T)
    base = deck.floor_col
    n1 = periodic_noise(T, 16, deck.seed + 1)
    n2 = periodic_noise(T, 2, deck.seed + 2, octaves=1)
    h = np.zeros((T, T))
    px = np.arange(T)
    seam_x = ((px % 32) == 0)[None, :].repeat(T, 0)
    seam_y = ((px % 32) == 0)[:, None].repeat(T, 1)
    if deck.worn == 0:
        # clean painted plates, 32 px, with a screw in every plate corner
        h -= 1.4 * (seam_x | seam_y)
        for cx in (4.5, 27.5, 36.5, 59.5):
            for cy in (4.5, 27.5, 36.5, 59.5):
                d = np.hypot(x - cx, y - cy)
                h += 1.2 * clamp01(1.0 - (d / 1.6) ** 2)
        alb = base[None, None, :] * (0.93 + 0.07 * n1 + 0.03 * (n2 - 0.5))[..., None]
        # faint brushed streaks along each plate
        streak = periodic_noise(T, 8, deck.seed + 3)[:, :1].repeat(T, 1)
        alb *= (0.98 + 0.04 * streak)[..., None]
        out = periodic_shade(deck, h, alb, spec=0.12)
    else:
        # soot-dark tread plate: raised slanted bumps in 8 px cells
        cu = (x % 8) - 4.0
        cv = (y % 8) - 4.0
        cell = ((x // 8) + (y // 8)) % 2
        a = np.where(cell == 0, (cu + cv), (cu - cv)) / np.sqrt(2)
        b = np.where(cell == 0, (cu - cv), (cu + cv)) / np.sqrt(2)
        h += 1.1 * clamp01(1.0 - (a / 3.2) ** 2 - (b / 1.0) ** 2)
        h -= 1.6 * (seam_x | seam_y)
        soot = periodic_noise(T, 24, deck.seed + 4)
        alb = base[None, None, :] * (0.78 + 0.34 * n1 + 0.06 * (n2 - 0.5))[..., None]
        alb *= (1.0 - 0.35 * smoothstep(0.5, 0.8, soot))[..., None]
        # rubbed bright where feet pass: bumps catch a little copper shine
        out = periodic_shade(deck, h, alb, spec=0.35)
    return out


# ---------------------------------------------------------------- objects

class Obj:
    """Height, albedo, emission and cover of things standing on the floor."""

    def __init__(self, n=T):
        self.x, self.y = grid(n, n)
        self.h = np.zeros((n, n))
        self.a = np.zeros((n, n, 3))
        self.e = np.zeros((n, n, 3))
        self.s = np.zeros((n, n))
        self.c = np.zeros((n, n))

    def paint(self, sd, height, albedo, bev=2.0, emis=None, spec=0.25, base=None, relief=None):
        cov = coverage(sd)
        b = self.h if base is None else base
        hh = b + bevel(sd, bev, height)
        if relief is not None:
            hh = hh + relief
        c3 = cov[..., None]
        self.h = self.h * (1 - cov) + hh * cov
        alb = np.broadcast_to(albedo, self.a.shape)
        self.a = self.a * (1 - c3) + alb * c3
        em = np.zeros(3) if emis is None else emis
        self.e = self.e * (1 - c3) + np.broadcast_to(em, self.e.shape) * c3
        self.s = self.s * (1 - cov) + spec * cov
        self.c = np.maximum(self.c, cov)
        return cov

    def glow(self, emis):
        self.e = self.e + emis

    def transformed(self, f):
        o = Obj(self.h.shape[0])
        o.h, o.s, o.c = f(self.h), f(self.s), f(self.c)
        o.a, o.e = f(self.a), f(self.e)
        return o

    def render(self, deck, floor, shadow=True, extra_glow=None):
        col = deck.shade(self.h, self.a, emissive=self.e, spec=self.s)
        fl = floor * (drop_shadow(self.c, strength=0.5)[..., None] if shadow else 1.0)
        out = over(fl, col, self.c)
        if extra_glow is not None:
            out = out + extra_glow * deck.glow
        return out


def flip_lr(a):
    return a[:, ::-1].copy()


def flip_ud(a):
    return a[::-1].copy()


def transpose(a):
    return np.swapaxes(a, 0, 1).copy()


# ---------------------------------------------------------------- walls

def wall_mask(arms):
    m = np.zeros((S, S), bool)
    lo, hi, mid = EXT + WALL_LO, EXT + WALL_HI, EXT + T // 2
    m[lo:hi, lo:hi] = True
    if 'u' in arms:
        m[0:mid, lo:hi] = True
    if 'd' in arms:
        m[mid:S, lo:hi] = True
    if 'l' in arms:
        m[lo:hi, 0:mid] = True
    if 'r' in arms:
        m[lo:hi, mid:S] = True
    return m


_SD_CACHE = {}


def wall_sd(arms):
    if arms not in _SD_CACHE:
        _SD_CACHE[arms] = signed_distance(wall_mask(arms))
    return _SD_CACHE[arms]


def skeleton_dist(arms):
    """Distance to the centre lines of the arms, for the light channel."""
    x, y = grid(S, S, EXT, EXT)
    d = np.hypot(x - 32.0, y - 32.0)
    far = 10.0 * S
    for a in arms:
        if a in 'ud':
            t = np.clip(y, -far, 32.0) if a == 'u' else np.clip(y, 32.0, far)
            d = np.minimum(d, np.hypot(x - 32.0, y - t))
        else:
            t = np.clip(x, -far, 32.0) if a == 'l' else np.clip(x, 32.0, far)
            d = np.minimum(d, np.hypot(x - t, y - 32.0))
    return d


def wall_layers(deck, sd, arms):
    """Colour (canvas) and cover of a wall drawn from its distance field."""
    ds = skeleton_dist(arms)
    th = deck.th
    x, y = grid(S, S, EXT, EXT)
    n1 = tile_noise((S, S), EXT, periodic_noise(T, 12, deck.seed + 11))
    n2 = tile_noise((S, S), EXT, periodic_noise(T, 3, deck.seed + 12, octaves=2))
    h = bevel(sd, 7.0, 7.0)
    h -= 1.1 * np.exp(-((sd - 12.5) / 0.9) ** 2)                 # inset panel line
    chan = 1.0 - smoothstep(5.0, 6.5, ds)                          # light channel
    h -= 2.4 * chan
    alb = th['wall'][None, None, :] * (0.94 + 0.06 * n1 + 0.03 * (n2 - 0.5))[..., None]
    alb = mix(th['wall_dark'], alb, smoothstep(0.0, 3.0, sd)[..., None])
    spec = 0.22
    core = 1.0 - smoothstep(2.2, 3.6, ds)
    if deck.worn:
        # rivets along both edges, every 8 px, on the line 6.5 px in
        wx, wy = x % 8 - 4.0, y % 8 - 4.0
        on_line = clamp01(1.0 - ((sd - 6.5) / 1.7) ** 2)
        gyy, gxx = np.gradient(sd)
        rv = on_line * np.maximum(clamp01(1 - (wx / 1.7) ** 2) * smoothstep(0.6, 0.95, np.abs(gyy)),
                                  clamp01(1 - (wy / 1.7) ** 2) * smoothstep(0.6, 0.95, np.abs(gxx)))
        rv = np.sqrt(rv)
        h += 1.3 * rv
        verd = smoothstep(0.62, 0.75, tile_noise((S, S), EXT, periodic_noise(T, 14, deck.seed + 13)))
        alb = mix(alb, th['verdigris'] * (0.8 + 0.3 * n2[..., None]), (0.75 * verd * smoothstep(3, 9, sd))[..., None])
        soot = 1.0 - 0.45 * (1.0 - smoothstep(2.0, 11.0, sd)) * (0.6 + 0.4 * n1)
        alb = alb * soot[..., None]
        scratch = tile_noise((S, S), EXT, scratches(deck.seed + 14))
        alb = alb + (th['wall_hi'] - alb) * (0.35 * scratch)[..., None]
        chan_col = th['wall_dark'] * 0.6
        flick = 0.55 + 0.45 * smoothstep(0.3, 0.7, tile_noise((S, S), EXT, periodic_noise(T, 6, deck.seed + 15)))
        emis = deck.accent[None, None, :] * (core * flick * 1.05 + 0.30 * chan)[..., None]
        spec = 0.32
    else:
        chan_col = th['wall_dark'] * 0.8
        emis = deck.accent[None, None, :] * (core * 0.85 + 0.22 * chan)[..., None]
    alb = mix(alb, chan_col, chan[..., None])
    col = deck.shade(h, alb, emissive=emis, spec=spec)
    return col, coverage(sd)


def scratches(seed):
    """A wrap-around layer of thin bright scratches."""
    r = rng(seed)
    a = np.zeros((T, T))
    x, y = grid(T, T)
    for _ in range(9):
        cx, cy = r.random(2) * T
        ang = r.random() * np.pi
        ln = 4 + r.random() * 10
        dx, dy = np.cos(ang), np.sin(ang)
        for ox in (-T, 0, T):
            for oy in (-T, 0, T):
                px, py = x - cx - ox, y - cy - oy
                t = np.clip(px * dx + py * dy, -ln, ln)
                d = np.hypot(px - t * dx, py - t * dy)
                a = np.maximum(a, clamp01(1.0 - d / 0.7) * (0.5 + 0.5 * r.random()))
    return a


def crop(a):
    return a[EXT:EXT + T, EXT:EXT + T]


def wall_ao(sd):
    return 1.0 - 0.42 * clamp01(1.0 + sd / 3.0)


def draw_wall(deck, code):
    sd = wall_sd(WALL_ARMS[code])
    col, cov = wall_layers(deck, sd, WALL_ARMS[code])
    col, cov, sdc = crop(col), crop(cov), crop(sd)
    fl = deck.floor() * wall_ao(np.minimum(sdc, 0.0))[..., None]
    return over(fl, col, cov)


# ---------------------------------------------------------------- doors

def draw_door_h(deck, phase):
    th = deck.th
    sd = wall_sd('lr')
    band, bcov = wall_layers(deck, sd, 'lr')
    band, bcov, sdc = crop(band), crop(bcov), crop(sd)
    out = deck.floor() * wall_ao(np.minimum(sdc, 0.0))[..., None]
    o = Obj()
    x, y = o.x, o.y
    # the sill the leaves run on
    sill = box_sd(x, y, 3, 8, 61, 56, 1.0)
    o.paint(sill, -1.5, th['metal_dark'] * 1.1, bev=1.0, base=np.zeros_like(x))
    groove = np.exp(-((y - 32.0) / 1.0) ** 2) * (x > 4) * (x < 60)
    o.h -= 1.0 * groove
    # hazard marks on the sill, in the deck colour, visible once open
    stripe = ((np.floor((x + y) / 5.0) % 2) == 0) & (np.abs(y - 32) > 17) & (np.abs(y - 32) < 22)
    o.a = np.where(stripe[..., None] & (sill > 0)[..., None], deck.accent * 0.6, o.a)
    open_f = DOOR_OPEN[phase]
    L = 27.5 * (1.0 - open_f)
    leaf_alb = th['door']
    for side in (0, 1):
        if L <= 0.01:
            continue
        if side == 0:
            sdl = box_sd(x, y, 0, 14, 5 + L, 50, 1.5)
        else:
            sdl = box_sd(x, y, 59 - L, 14, 64, 50, 1.5)
        cov = coverage(sdl)
        o.paint(sdl, 7.0, leaf_alb, bev=2.5, base=np.zeros_like(x), spec=0.3)
        # accent band across the leaf and the lock light at its edge
        band_m = (np.abs(y - 32) < 3.0) & (sdl > 1.5)
        o.a = np.where(band_m[..., None], deck.accent * 0.9, o.a)
        edge = (5 + L - 4) if side == 0 else (59 - L + 4)
        lamp = clamp01(1.0 - np.hypot((x - edge) / 1.6, (y - 32) / 3.2)) * cov
        lc = ALERT_COLOURS[3] if phase == 0 else ALERT_COLOURS[2]
        o.e += lamp[..., None] * lc * 1.4
    col = o.render(deck, out, shadow=False)
    # the posts: the wall band running on, with its cut face toward the gap
    post = ((x < 5) | (x > 59))
    face = np.ones_like(x)
    face = np.where((x > 3) & (x < 5), 0.62, face)
    face = np.where((x > 59) & (x < 61), 1.22, face)
    pc = bcov * post
    col = over(col, band * face[..., None], pc)
    return col


# ---------------------------------------------------------------- consoles

def console_obj(deck):
    """A console standing in the left part of its tile, screen to the right."""
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    desk = box_sd(x, y, 5, 6, 29, 58, 3.0)
    o.paint(desk, 9.0, th['metal'], bev=3.0, base=z, spec=0.3)
    # sloping screen facing right
    scr = box_sd(x, y, 12, 11, 27, 53, 1.5)
    slope = (x - 12) * -0.25
    o.paint(scr, 0.5, th['metal_dark'] * 0.6, bev=0.8, relief=slope * coverage(scr))
    r = rng(deck.seed + 40)
    lines = np.zeros_like(x)
    for i, yy in enumerate(range(15, 50, 4)):
        ln = 4 + r.integers(2, 10)
        lines += ((np.abs(y - yy) < 0.9) & (x > 14) & (x < 14 + ln)).astype(float)
    graph = np.exp(-((y - (40 + 4 * np.sin((x - 14) * 0.9))) / 0.8) ** 2) * (x > 14) * (x < 26) * (y > 34)
    glowm = clamp01(0.25 + 0.9 * lines + 0.8 * graph) * clamp01(scr - 1.0)
    o.e += glowm[..., None] * th['screen'] * 0.95
    # bezel buttons on the desk's back edge, in the deck colour
    for i, yy in enumerate((10, 18, 46, 54)):
        b = circle_sd(x, y, 8.5, yy, 1.6)
        o.paint(b, 0.8, deck.accent * 0.8, bev=0.8, emis=deck.accent * 0.7)
    return o


def screen_halo(deck):
    """Light the screen throws on the floor in front of a left console."""
    x, y = grid(T, T)
    fall = np.exp(-(((x - 29.0) / 9.0) ** 2)) * (x > 27) * np.exp(-(((y - 32.0) / 20.0) ** 4))
    return fall[..., None] * deck.th['screen'] * 0.22


def draw_console(deck, code):
    o = console_obj(deck)
    halo = screen_halo(deck)
    f = {23: lambda a: a, 24: flip_lr, 25: transpose, 26: lambda a: flip_ud(transpose(a))}[code]
    return o.transformed(f).render(deck, deck.floor(), extra_glow=f(halo))


# ---------------------------------------------------------------- lift, void, refresh, alert

def draw_lift(deck):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    r = np.hypot(x - 32, y - 32)
    rim = circle_sd(x, y, 32, 32, 28.5)
    o.paint(rim, 3.0, th['metal'], bev=2.0, base=z, spec=0.35)
    well = circle_sd(x, y, 32, 32, 23.5)
    o.paint(well, -2.0, th['metal_dark'] * 1.3, bev=1.5, base=np.full_like(x, 3.0))
    rings = np.exp(-((r - 17) / 0.8) ** 2) + np.exp(-((r - 10) / 0.8) ** 2)
    o.h -= 0.8 * rings * (r < 23)
    # lights round the rim
    for k in range(12):
        a = k * np.pi / 6
        lx, ly = 32 + 26 * np.cos(a), 32 + 26 * np.sin(a)
        d = np.hypot(x - lx, y - ly)
        o.e += (clamp01(1.2 - d / 1.4))[..., None] * deck.accent * 1.2
    # up and down chevrons in the middle
    for sgn in (-1, 1):
        cy = 32 + sgn * 8
        tip = cy + sgn * 3
        d = np.abs(y - (tip - sgn * np.abs(x - 32) * 0.75)) - 1.3
        chev = clamp01(0.5 - d) * (np.abs(x - 32) < 6.5)
        o.e += chev[..., None] * deck.accent * 1.1
    halo = np.exp(-((r - 26) / 3.0) ** 2) * (r < 31) * 0.10
    return o.render(deck, deck.floor(), extra_glow=halo[..., None] * deck.accent)


def draw_void(deck):
    th = deck.th
    x, y = grid(T, T)
    neb = periodic_noise(T, 32, deck.seed + 50)
    col = th['void'][None, None, :] * (0.8 + 0.5 * neb)[..., None]
    r = rng(deck.seed + 51)
    for i in range(9):
        sx, sy = r.random(2) * T
        b = 0.3 + 0.7 * r.random() ** 2
        size = 0.5 + (1.0 if i < 2 else 0.2) * r.random()
        for ox in (-T, 0, T):
            for oy in (-T, 0, T):
                d = np.hypot(x - sx - ox, y - sy - oy)
                col += (b * np.exp(-(d / size) ** 2))[..., None] * th['star']
    return col


def draw_refresh(deck, phase):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    r = np.hypot(x - 32, y - 32)
    rim = circle_sd(x, y, 32, 32, 27.0)
    o.paint(rim, 2.5, th['metal'] * 0.95, bev=1.5, base=z, spec=0.4)
    well = circle_sd(x, y, 32, 32, 22.0)
    o.paint(well, -1.5, th['metal_dark'] * 0.8, bev=1.0, base=np.full_like(x, 2.5))
    g = th['refresh']
    glow = np.zeros_like(x)
    for j in range(2):
        rr = 3 + 19 * ((phase / 4.0 + j / 2.0) % 1.0)
        glow += np.exp(-((r - rr) / 1.6) ** 2) * (1.0 - rr / 26.0)
    pulse = 0.65 + 0.35 * np.cos(2 * np.pi * phase / 4.0)
    glow += pulse * np.exp(-(r / 8.0) ** 2) * 1.1
    glow *= (r < 22)
    o.e += glow[..., None] * g * 1.1
    # four contact studs on the rim
    for k in range(4):
        a = np.pi / 4 + k * np.pi / 2
        d = np.hypot(x - (32 + 24.5 * np.cos(a)), y - (32 + 24.5 * np.sin(a)))
        o.e += (clamp01(1.3 - d / 1.5) * (0.5 + 0.5 * pulse))[..., None] * g
    halo = (np.exp(-(r / 20.0) ** 2) * 0.18 * pulse * (r < 31))[..., None] * g
    glow_keep = max(deck.glow, 0.6)
    col = deck.shade(o.h, o.a, emissive=o.e * glow_keep, spec=o.s)
    fl = deck.floor() * drop_shadow(o.c, strength=0.4)[..., None]
    return over(fl, col, o.c) + halo * glow_keep


def draw_alert(deck, level):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    lc = ALERT_COLOURS[level]
    base = box_sd(x, y, 14, 14, 50, 50, 6.0)
    o.paint(base, 6.0, th['metal'], bev=3.0, base=z, spec=0.35)
    ring = circle_sd(x, y, 32, 32, 14.0)
    o.paint(ring, 2.0, th['metal_dark'], bev=1.0)
    dome = circle_sd(x, y, 32, 32, 11.5)
    r = np.hypot(x - 32, y - 32)
    domeh = np.sqrt(clamp01(1 - (r / 11.5) ** 2)) * 7.0
    cov = coverage(dome)
    o.h = o.h * (1 - cov) + (8.0 + domeh) * cov
    o.a = over(o.a, lc * 0.55, cov)
    o.s = o.s * (1 - cov) + 0.9 * cov
    o.e += (cov * (0.55 + 0.6 * np.exp(-(r / 6.0) ** 2)))[..., None] * lc
    col = shade(o.h, o.a, ambient=0.40 * deck.light, diffuse=0.70 * deck.light, spec=o.s,
                emissive=o.e)
    fl = deck.floor() * drop_shadow(o.c, strength=0.4)[..., None]
    halo = (np.exp(-(r / 17.0) ** 2) * 0.55 * clamp01((31 - r) / 6.0))[..., None] * lc
    return over(fl, col, o.c) + halo * (1 - o.c[..., None] * 0.7)


def draw_fine_grid(deck):
    x, y = grid(T, T)
    fl = deck.floor()
    hole = ((x % 4) > 1.0) & ((y % 4) > 1.0)
    under = deck.accent * 0.10 * deck.glow + deck.th['metal_dark'] * 0.25
    col = np.where(hole[..., None], under[None, None, :] + 0.0 * fl, fl * 1.08)
    return col


# ---------------------------------------------------------------- further tiles

def draw_pillar(deck):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    o.paint(box_sd(x, y, 6, 6, 58, 58, 5), 12.0, th['wall'], bev=5.0, base=z)
    o.paint(circle_sd(x, y, 32, 32, 15), 3.0, th['metal'], bev=2.0)
    o.paint(circle_sd(x, y, 32, 32, 8), 2.0, th['metal_dark'], bev=1.0,
            emis=deck.accent * 0.5)
    return o.render(deck, deck.floor())


def draw_crate(deck, seed=0, rect=(6, 6, 58, 58)):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    x0, y0, x1, y1 = rect
    crate_col = th['metal'] * np.array([1.05, 0.98, 0.85]) if not deck.worn else th['door'] * 1.1
    o.paint(box_sd(x, y, x0, y0, x1, y1, 2), 10.0, crate_col, bev=2.5, base=z)
    inner = box_sd(x, y, x0 + 4, y0 + 4, x1 - 4, y1 - 4, 1)
    o.h -= 1.2 * coverage(inner)
    diag = np.abs((x - x0) - (y - y0) * (x1 - x0) / (y1 - y0)) < 2.2
    o.h += 1.2 * (diag & (inner > 0))
    stripe = (np.abs(y - (y0 + y1) / 2) < 2.5) & (inner > 2) & ~diag
    o.a = np.where(stripe[..., None], deck.accent * 0.85, o.a)
    return o


def draw_block_crate(deck):
    return draw_crate(deck).render(deck, deck.floor())


def draw_databank(deck):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    o.paint(box_sd(x, y, 5, 8, 59, 56, 3), 11.0, th['metal'], bev=3.0, base=z)
    o.paint(box_sd(x, y, 10, 13, 54, 51, 1.5), -1.0, th['metal_dark'], bev=1.0)
    r = rng(deck.seed + 60)
    for row in range(6):
        for colm in range(7):
            cx, cy = 14 + colm * 6, 17 + row * 6
            on = r.random()
            lc = deck.accent if on > 0.45 else (th['screen'] if on > 0.2 else np.array([0.9, 0.3, 0.2]))
            d = np.hypot(x - cx, y - cy)
            o.e += (clamp01(1.0 - d / 1.5) * (0.4 + 0.8 * (on > 0.3)))[..., None] * lc
    return o.render(deck, deck.floor())


def draw_machine(deck):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    o.paint(box_sd(x, y, 6, 6, 58, 58, 4), 8.0, th['metal'], bev=3.0, base=z)
    # fan housing with blades
    fan = circle_sd(x, y, 26, 30, 15)
    o.paint(fan, -2.0, th['metal_dark'], bev=1.5)
    ang = np.arctan2(y - 30, x - 26)
    r = np.hypot(x - 26, y - 30)
    blades = (np.sin(ang * 5 + r * 0.25) > 0.2) & (r < 13) & (r > 3)
    o.h += 1.5 * blades
    o.a = np.where(blades[..., None], th['metal'] * 0.9, o.a)
    # pipes down the right side
    for px in (47, 53):
        p = np.minimum(2.6 - np.abs(x - px), np.minimum(y - 9, 55 - y))
        o.paint(p, 3.0, th['wall_hi'] * 0.8 if not deck.worn else th['wall'], bev=2.6, spec=0.5)
    o.paint(circle_sd(x, y, 50, 14, 3), 2.0, deck.accent * 0.7, bev=1.0, emis=deck.accent * 0.6)
    return o.render(deck, deck.floor())


def draw_vent(deck):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    frame = box_sd(x, y, 10, 10, 54, 54, 3)
    o.paint(frame, 0.8, th['metal'] * 0.9, bev=1.0, base=z)
    for k in range(7):
        sy = 15 + k * 5.7
        slot = box_sd(x, y, 14, sy - 1.5, 50, sy + 1.5, 1.0)
        o.paint(slot, -1.5, th['metal_dark'] * 0.4, bev=0.7)
    return o.render(deck, deck.floor(), shadow=False)


def draw_hatch(deck):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    ring = circle_sd(x, y, 32, 32, 24)
    ang = np.arctan2(y - 32, x - 32)
    hazard = (np.floor(ang / (np.pi / 8)) % 2 == 0)
    alb = np.where(hazard[..., None], np.array([0.85, 0.7, 0.15]), np.array([0.12, 0.12, 0.12]))
    o.paint(ring, 0.6, alb, bev=0.6, base=z)
    o.paint(circle_sd(x, y, 32, 32, 18), 0.5, th['metal'], bev=1.0)
    for k in range(6):
        a = k * np.pi / 3
        o.paint(circle_sd(x, y, 32 + 14 * np.cos(a), 32 + 14 * np.sin(a), 1.5), 0.8, th['metal_dark'], bev=0.8)
    o.paint(box_sd(x, y, 24, 30, 40, 34, 1.5), 1.2, th['metal_dark'] * 1.5, bev=1.0)
    return o.render(deck, deck.floor(), shadow=False)


def draw_tank(deck):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    r = np.hypot(x - 32, y - 32)
    o.paint(box_sd(x, y, 4, 4, 60, 60, 3), 3.0, th['metal_dark'] * 1.4, bev=2.0, base=z)
    cov = coverage(circle_sd(x, y, 32, 32, 26))
    dome = np.sqrt(clamp01(1 - (r / 26) ** 2)) * 16
    bands = 1.0 - 0.25 * (np.abs(r - 18) < 1.2)
    alb = th['wall'] * bands[..., None] if not deck.worn else th['wall'] * (0.8 + 0.2 * bands[..., None])
    o.h = o.h * (1 - cov) + (3 + dome) * cov
    o.a = over(o.a, alb, cov)
    o.s = o.s * (1 - cov) + 0.5 * cov
    o.c = np.maximum(o.c, cov)
    o.paint(circle_sd(x, y, 32, 32, 5), 1.5, th['metal_dark'], bev=1.0, emis=deck.accent * 0.4)
    return o.render(deck, deck.floor())


def draw_crate_stack(deck):
    out = deck.floor()
    for i, rect in enumerate([(5, 5, 31, 31), (33, 7, 59, 31), (7, 33, 31, 59), (33, 33, 57, 57)]):
        c = draw_crate(deck, i, rect)
        out = c.render(deck, out)
    return out


def draw_planter(deck):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    o.paint(box_sd(x, y, 5, 5, 59, 59, 4), 7.0, th['metal'], bev=2.5, base=z)
    o.paint(box_sd(x, y, 10, 10, 54, 54, 3), -2.0, np.array([0.22, 0.15, 0.09]), bev=1.0)
    r = rng(deck.seed + 70)
    leaf_g = np.array([0.30, 0.62, 0.26]) if deck.colour != 6 else np.array([0.16, 0.3, 0.14])
    for i in range(16):
        cx, cy = 13 + r.random() * 38, 13 + r.random() * 38
        rad = 4 + r.random() * 4
        sd = circle_sd(x, y, cx, cy, rad)
        shade_v = 0.75 + 0.5 * r.random()
        o.paint(sd, 2.5 + r.random() * 3, leaf_g * shade_v, bev=rad * 0.9, spec=0.3)
    return o.render(deck, deck.floor())


def draw_table(deck):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    top_col = th['wall'] * 1.05
    o.paint(box_sd(x, y, 7, 12, 57, 52, 5), 6.0, top_col, bev=1.5, base=z, spec=0.45)
    o.paint(box_sd(x, y, 14, 18, 30, 30, 1), 0.7, np.array([0.85, 0.85, 0.8]), bev=0.5)
    o.paint(circle_sd(x, y, 44, 24, 4), 2.5, deck.accent * 0.8, bev=1.5)
    o.paint(circle_sd(x, y, 38, 42, 3.2), 2.0, th['metal_dark'], bev=1.5)
    o.paint(box_sd(x, y, 16, 36, 28, 46, 1), 1.0, th['metal_dark'] * 1.2, bev=0.6,
            emis=th['screen'] * 0.5)
    return o.render(deck, deck.floor())


def draw_coil(deck):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    r = np.hypot(x - 32, y - 32)
    o.paint(box_sd(x, y, 5, 5, 59, 59, 6), 4.0, th['metal_dark'] * 1.5, bev=2.0, base=z)
    for rad, hgt in ((24, 7), (18, 9), (12, 11)):
        ring = np.minimum(r - (rad - 3.5), (rad + 0.0) - r)
        o.paint(ring, hgt, th['wall_hi'] * 0.7 if not deck.worn else th['wall'] * 1.2, bev=1.8, spec=0.6)
    core = circle_sd(x, y, 32, 32, 6)
    o.paint(core, 3.0, deck.accent * 0.6, bev=2.0, emis=deck.accent * 1.2)
    halo = (np.exp(-(r / 9.0) ** 2) * 0.35)[..., None] * deck.accent
    return o.render(deck, deck.floor(), extra_glow=halo)


def draw_barrels(deck):
    th = deck.th
    out = deck.floor()
    for cx, cy, colv in ((20, 20, 0), (44, 22, 1), (30, 44, 2)):
        o = Obj()
        x, y = o.x, o.y
        r = np.hypot(x - cx, y - cy)
        cov = coverage(circle_sd(x, y, cx, cy, 12))
        rim = np.abs(r - 10.5) < 1.0
        h = 8 + 1.5 * rim - 1.0 * (r < 9.5)
        bcol = [th['wall'], deck.accent * 0.75, th['metal']][colv]
        o.h = h * cov
        o.a = np.broadcast_to(bcol, o.a.shape) * cov[..., None]
        o.s = 0.4 * cov
        o.c = cov
        o.paint(circle_sd(x, y, cx + 4, cy - 3, 2), 1.0, th['metal_dark'], bev=0.8)
        out = o.render(deck, out)
    return out


def draw_rack(deck):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    o.paint(box_sd(x, y, 4, 14, 60, 50, 2), 10.0, th['metal_dark'] * 1.6, bev=2.0, base=z)
    r = rng(deck.seed + 80)
    for k in range(6):
        x0 = 7 + k * 9
        o.paint(box_sd(x, y, x0, 17, x0 + 7, 47, 1), 1.0, th['metal'], bev=0.8)
        for j in range(5):
            cy = 20 + j * 6
            if r.random() > 0.35:
                d = np.hypot(x - (x0 + 3.5), y - cy)
                o.e += clamp01(1.0 - d / 1.2)[..., None] * (deck.accent if r.random() > 0.3 else th['screen'])
    return o.render(deck, deck.floor())


def draw_generator(deck):
    th = deck.th
    o = Obj()
    x, y = o.x, o.y
    z = np.zeros_like(x)
    o.paint(box_sd(x, y, 4, 6, 60, 58, 5), 12.0, th['wall'], bev=4.0, base=z)
    o.paint(box_sd(x, y, 10, 12, 54, 52, 3), -1.5, th['metal_dark'], bev=1.0)
    grille = (np.abs(((y - 12) % 5) - 2.5) < 1.2) & (x > 12) & (x < 52) & (y > 14) & (y < 50)
    o.h -= 1.0 * grille
    glow = grille * (0.35 + 0.3 * np.sin(x * 0.3) ** 2)
    o.e += glow[..., None] * deck.accent * 0.9
    for cx in (10, 54):
        for cy in (10, 54):
            o.paint(circle_sd(x, y, cx, cy, 2.0), 1.0, th['metal'], bev=1.0)
    return o.render(deck, deck.floor())


# ---------------------------------------------------------------- the sheet

def draw_tile(deck, code):
    if code == 0:
        return deck.floor()
    if code in WALL_ARMS:
        return draw_wall(deck, code)
    if 18 <= code <= 22:
        return draw_door_h(deck, code - 18)
    if 27 <= code <= 31:
        return transpose(draw_door_h(deck, code - 27))
    if 23 <= code <= 26:
        return draw_console(deck, code)
    if code == 32:
        return draw_lift(deck)
    if code == 33:
        return draw_void(deck)
    if 34 <= code <= 37:
        return draw_refresh(deck, code - 34)
    if 38 <= code <= 41:
        return draw_alert(deck, code - 38)
    if code == 43:
        return draw_fine_grid(deck)
    table = {12: draw_pillar, 13: draw_block_crate, 14: draw_databank, 15: draw_machine,
             16: draw_vent, 17: draw_hatch, 42: draw_tank, 44: draw_crate_stack,
             45: draw_planter, 46: draw_table, 47: draw_coil, 48: draw_barrels,
             49: draw_rack, 50: draw_generator}
    return table[code](deck)


def tile_images(theme):
    """rows[colour][code] as PIL RGB images."""
    rows = []
    for colour in range(7):
        deck = Deck(theme, colour)
        rows.append([to_image(draw_tile(deck, code)) for code in range(51)])
    return rows
