# SPDX-License-Identifier: GPL-2.0-or-later
"""The 640 x 480 pictures, the banner, the console pieces, arrows and icon.

Space scenes share one starfield and nebula; the ship Velmora is drawn as a
long side view with lit windows. Console screens are metal bezels with dark
glass where the game writes its text, laid out on the game's rectangles.
"""
import numpy as np
from PIL import Image, ImageDraw, ImageFont
from lib import (hexrgb, clamp01, grid, rng, to_image, periodic_noise, gaussian_blur, box_sd,
                 circle_sd, bevel, coverage, shade, over, smoothstep, downsample)

SW, SH = 640, 480
FONT_DIR = '/usr/share/fonts/truetype/dejavu/'

# the game's layout rectangles (x, y, w, h) in the 640 x 480 layout
BANNER = (0, 0, 640, 64)
LEFT_INFO = (26, 44)
RIGHT_INFO = (484, 44)
CONSOLE_HEADER = (75, 104, 560, 71)
CONSOLE_MENU = (60, 180, 100, 256)
CONSOLE_TEXT = (180, 180, 455, 295)
CONSOLE_DROID = (30, 190, 132, 180)
USER_CLASSIC = (32, 150, 576, 256)
QUIL_HEIGHT = 25


def noise_img(w, h, scale, seed, octaves=4):
    n = max(w, h)
    size = 1
    while size < n:
        size *= 2
    return periodic_noise(size, scale, seed, octaves)[:h, :w]


def starfield(w, h, seed, density=1.0):
    r = rng(seed)
    col = np.zeros((h, w, 3))
    neb = noise_img(w, h, 160, seed + 1, 5)
    neb2 = noise_img(w, h, 70, seed + 2, 4)
    c1, c2 = hexrgb('#3a2a6a'), hexrgb('#1a5a7a')
    col += (smoothstep(0.45, 0.85, neb) * 0.5)[..., None] * c1
    col += (smoothstep(0.5, 0.9, neb2) * 0.35 * neb)[..., None] * c2
    col += hexrgb('#03040a')
    n = int(w * h / 900 * density)
    xs, ys = r.random(n) * w, r.random(n) * h
    bs = r.random(n) ** 3
    flat = col.reshape(-1, 3)
    for x, y, b in zip(xs, ys, bs):
        xi, yi = int(x), int(y)
        tint = np.array([0.85 + 0.15 * r.random(), 0.9, 1.0])
        flat[yi * w + xi] += tint * (0.3 + 0.7 * b)
        if b > 0.5:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if 0 <= xi + dx < w and 0 <= yi + dy < h:
                    flat[(yi + dy) * w + xi + dx] += tint * 0.3 * b
    return col


def planet(col, cx, cy, r, base, atmo, light_dir=(-0.7, -0.5)):
    h, w = col.shape[:2]
    x, y = grid(h, w)
    dx, dy = (x - cx) / r, (y - cy) / r
    d2 = dx * dx + dy * dy
    z = np.sqrt(clamp01(1 - d2))
    lx, ly = light_dir
    lz = 0.5
    ll = np.sqrt(lx * lx + ly * ly + lz * lz)
    ndl = clamp01((dx * lx + dy * ly + z * lz) / ll)
    bands = noise_img(w, h, 40, 91, 4)
    surf = base * (0.6 + 0.6 * bands[..., None]) * (0.08 + 1.0 * ndl[..., None])
    a = coverage((1 - np.sqrt(d2)) * r)
    col = over(col, surf, a)
    rim = np.exp(-((np.sqrt(d2) - 1.0) * r / 5.0) ** 2) * clamp01(0.3 + ndl * 2 + (1 - z))
    col = col + rim[..., None] * atmo * 0.8
    return col


def ship(w, h, lit=True, seed=5):
    """The Velmora from the side: a long hull in three stepped sections, a
    command tower, engine block at the back, rows of lit windows."""
    S = 3
    W, H = w * S, h * S
    img = Image.new('L', (W, H), 0)
    d = ImageDraw.Draw(img)
    cy = H * 0.55
    L = W * 0.96
    x0 = W * 0.02
    # hull outline (nose on the right)
    hull = [(x0, cy - H * 0.16), (x0 + L * 0.12, cy - H * 0.22), (x0 + L * 0.55, cy - H * 0.22),
            (x0 + L * 0.62, cy - H * 0.30), (x0 + L * 0.74, cy - H * 0.30), (x0 + L * 0.80, cy - H * 0.18),
            (x0 + L * 0.97, cy - H * 0.05), (x0 + L, cy + H * 0.02), (x0 + L * 0.93, cy + H * 0.12),
            (x0 + L * 0.60, cy + H * 0.20), (x0 + L * 0.20, cy + H * 0.22), (x0 + L * 0.05, cy + H * 0.18),
            (x0, cy + H * 0.12)]
    d.polygon(hull, fill=255)
    # engine block and fins
    d.rectangle([x0 - W * 0.0, cy - H * 0.12, x0 + L * 0.04, cy + H * 0.10], fill=255)
    d.polygon([(x0 + L * 0.06, cy - H * 0.20), (x0 + L * 0.02, cy - H * 0.40), (x0 + L * 0.10, cy - H * 0.40),
               (x0 + L * 0.20, cy - H * 0.22)], fill=255)
    d.polygon([(x0 + L * 0.06, cy + H * 0.18), (x0 + L * 0.03, cy + H * 0.36), (x0 + L * 0.11, cy + H * 0.36),
               (x0 + L * 0.22, cy + H * 0.21)], fill=255)
    mask = np.asarray(img, dtype=np.float64) / 255.0
    mask = downsample(mask, S)
    y, x = np.mgrid[0:h, 0:w].astype(float)
    # shading: a long rounded hull lit from above, darker underneath
    inside = mask > 0.5
    has = inside.any(axis=0)
    top = np.where(has, inside.argmax(axis=0), 0)
    bot = np.where(has, h - 1 - inside[::-1].argmax(axis=0), 1)
    v = clamp01((y - top[None, :]) / np.maximum(bot - top, 1)[None, :])
    tone = 0.42 + 0.75 * np.exp(-((v - 0.25) / 0.2) ** 2) + 0.25 * (1 - v) - 0.2 * v * v
    tone *= (0.88 + 0.12 * noise_img(w, h, 12, seed + 3, 2))
    edge = clamp01((1.0 - gaussian_blur(mask, 1.0)) * 2.5) * mask
    tone *= 1.0 - 0.6 * edge
    base = hexrgb('#9aa8b8')
    col = base * tone[..., None]
    panels = ((x % 37) < 1.0) | ((y % 11) < 1.0)
    col = np.where(panels[..., None], col * 0.75, col)
    # windows: rows along the decks
    r = rng(seed)
    win = np.zeros((h, w))
    for row in range(-3, 4):
        wy = cy / S + row * h * 0.055
        for wx in np.arange(w * 0.08, w * 0.93, 6.0):
            if r.random() < (0.55 if lit else 0.12):
                win[int(wy), int(wx):int(wx) + 3] = 0.6 + 0.4 * r.random()
    win *= (mask > 0.99)
    wcol = hexrgb('#ffe6a0') if lit else hexrgb('#6080a0')
    glow_w = gaussian_blur(win, 1.0)
    col = col * (1 - win[..., None]) + win[..., None] * wcol + glow_w[..., None] * wcol * 0.4
    # engine glow
    eng = np.exp(-(((x - w * 0.015) / (w * 0.02)) ** 2 + ((y - cy / S) / (h * 0.08)) ** 2))
    ecol = hexrgb('#7fd8ff')
    return col, mask, eng[..., None] * ecol * (1.2 if lit else 0.0)


def place(dst, src_col, src_mask, x, y, extra=None):
    h, w = src_mask.shape
    region = dst[y:y + h, x:x + w]
    out = over(region, src_col, src_mask)
    if extra is not None:
        out = out + extra
    dst[y:y + h, x:x + w] = out
    return dst


def text_layer(w, h, text, size, pos, face='DejaVuSans-Bold.ttf', spacing=0, anchor='la'):
    img = Image.new('L', (w, h), 0)
    d = ImageDraw.Draw(img)
    font = ImageFont.truetype(FONT_DIR + face, size)
    if spacing:
        x, y = pos
        if anchor == 'ma':
            total = sum(font.getlength(c) + spacing for c in text) - spacing
            x -= total / 2
        for c in text:
            d.text((x, y), c, fill=255, font=font)
            x += font.getlength(c) + spacing
    else:
        d.text(pos, text, fill=255, font=font, anchor=anchor)
    return np.asarray(img, dtype=np.float64) / 255.0


def title_text(col, text, size, y, top, bottom, glow_col, spacing=6):
    h, w = col.shape[:2]
    a = text_layer(w, h, text, size, (w / 2, y), spacing=spacing, anchor='ma')
    ys = np.nonzero(a.max(axis=1) > 0)[0]
    t0, t1 = (ys.min(), ys.max()) if len(ys) else (0, 1)
    ramp = clamp01((np.arange(h) - t0) / max(1, t1 - t0))[:, None, None]
    fill = hexrgb(top) * (1 - ramp) + hexrgb(bottom) * ramp
    outline = np.maximum(a, gaussian_blur(a, 1.2) * 3.0).clip(0, 1)
    glow_a = gaussian_blur(a, 5.0)
    col = col + glow_a[..., None] * hexrgb(glow_col) * 0.9
    col = over(col, hexrgb('#05070c') * np.ones((h, w, 1)), outline)
    col = over(col, fill, a)
    return col


# ---------------------------------------------------------------- scenes

def title_picture():
    col = starfield(SW, SH, 300)
    col = planet(col, 560, 620, 300, hexrgb('#3a6a8a'), hexrgb('#7fc8ff'))
    sc, sm, se = ship(520, 150)
    col = place(col, sc, sm, 60, 150, se)
    col = title_text(col, 'CORVANE', 84, 34, '#fff4d8', '#8fb8e0', '#3a8aff', spacing=10)
    sub = text_layer(SW, SH, 'aboard the Velmora', 22, (SW / 2, 128), face='DejaVuSans.ttf', anchor='ma')
    col = over(col, hexrgb('#c8daf0') * np.ones((SH, SW, 1)), sub * 0.9)
    return to_image(col)


def briefing_picture():
    col = starfield(SW, SH, 310, density=1.3)
    col = planet(col, 120, 520, 230, hexrgb('#8a5a3a'), hexrgb('#ffb070'), light_dir=(0.6, -0.6))
    sc, sm, se = ship(600, 170)
    col = place(col, sc, sm, 20, 200, se)
    # sun glare in the upper right
    x, y = grid(SH, SW)
    glare = np.exp(-((x - 600) ** 2 + (y - 90) ** 2) / (2 * 60.0 ** 2))
    col = col + glare[..., None] * hexrgb('#fff0c8') * 0.8
    col = title_text(col, 'VELMORA', 46, 96, '#fff0d0', '#d0a070', '#ff9040', spacing=8)
    return to_image(col)


def transfer_picture():
    """Behind the high-score list: current running through a circuit."""
    col = np.zeros((SH, SW, 3)) + hexrgb('#05080c')
    x, y = grid(SH, SW)
    n = noise_img(SW, SH, 60, 320)
    col += (0.04 + 0.05 * n)[..., None] * hexrgb('#3060a0')
    r = rng(321)
    img = Image.new('L', (SW, SH), 0)
    d = ImageDraw.Draw(img)
    for k in range(70):
        yy = r.integers(0, SH // 8) * 8 + 4
        xx = r.integers(0, SW // 8) * 8
        length = r.integers(6, 30) * 8
        pts = [(xx, yy)]
        for s in range(3):
            if r.random() < 0.5:
                xx += length // 3
            else:
                xx += length // 6
                yy += (r.integers(-2, 3)) * 8
            pts.append((xx, yy))
        d.line(pts, fill=int(80 + 170 * r.random()), width=2)
        d.ellipse([pts[-1][0] - 3, pts[-1][1] - 3, pts[-1][0] + 3, pts[-1][1] + 3], fill=255)
    tr = np.asarray(img, dtype=np.float64) / 255.0
    pulse = 0.5 + 0.5 * np.sin(x * 0.05 + y * 0.02)
    c0, c1 = hexrgb('#ffd444'), hexrgb('#a878ff')
    side = smoothstep(200, 440, x)[..., None]
    cc = c0 * (1 - side) + c1 * side
    col = col + tr[..., None] * cc * (0.35 + 0.65 * pulse[..., None]) * 0.8
    col = col + gaussian_blur(tr, 3.0)[..., None] * cc * 0.5
    return to_image(col)


def takeover_background():
    col = np.zeros((SH, SW, 3))
    x, y = grid(SH, SW)
    n = noise_img(SW, SH, 24, 330, 3)
    metal = hexrgb('#3a4350') * (0.85 + 0.25 * n)[..., None]
    plates = ((x % 80) < 1.5) | ((y % 60) < 1.5)
    metal = np.where(plates[..., None], metal * 0.6, metal)
    col = metal
    # the board: a dark glass panel behind the circuit
    ux, uy, uw, uh = USER_CLASSIC
    sd = box_sd(x, y, ux - 6, uy - 10, ux + uw + 6, uy + uh + 8, 10)
    h = bevel(-sd, 4, 4) * (sd < 0) + bevel(sd, 5, -3) * (sd > 0)
    col = shade(h, col, ambient=0.6, diffuse=0.6, spec=0.2)
    inside = coverage(sd)
    board = hexrgb('#0b1018') + (0.02 * n)[..., None]
    gridl = (((x - ux) % 16) < 1.0) | (((y - uy) % 16) < 1.0)
    board = np.where(gridl[..., None], board + hexrgb('#0e1a28'), board)
    # the two halves carry a hint of their colour
    left = smoothstep(ux + 260, ux + 200, x) * 0.06
    right = smoothstep(ux + 310, ux + 370, x) * 0.06
    board = board + left[..., None] * hexrgb('#ffd444') + right[..., None] * hexrgb('#a878ff')
    col = over(col, board, inside)
    # rivets round the panel
    for k in range(0, 640, 40):
        for yy in (110, 440):
            rv = circle_sd(x, y, k + 20, yy, 3)
            col = over(col, hexrgb('#8090a0') * np.ones((SH, SW, 1)), coverage(rv) * 0.8)
    return to_image(clamp01(col))


# ---------------------------------------------------------------- console

def bezel(w, h, seed):
    x, y = grid(h, w)
    n = noise_img(w, h, 30, seed, 3)
    base = hexrgb('#354150') * (0.85 + 0.25 * n)[..., None]
    brushed = noise_img(w, h, 2, seed + 1, 1)[:, :1].repeat(w, 1)
    base *= (0.96 + 0.06 * brushed)[..., None]
    return x, y, base


def glass(col, x, y, rect, radius=8, tint='#0a1a24'):
    rx, ry, rw, rh = rect
    sd = box_sd(x, y, rx - 4, ry - 4, rx + rw + 4, ry + rh + 4, radius)
    h = -bevel(sd, 4, 4) * (sd > 0)
    lip = box_sd(x, y, rx - 9, ry - 9, rx + rw + 9, ry + rh + 9, radius + 4)
    h += bevel(lip, 3, 2.5) * (sd <= 0)
    col = shade(h, col, ambient=0.7, diffuse=0.5, spec=0.3)
    g = hexrgb(tint) * np.ones(col.shape)
    scan = 0.9 + 0.1 * ((y % 3) < 1)
    g = g * scan[..., None]
    vign = clamp01(sd / 30.0)
    g = g + (vign * 0.03)[..., None] * hexrgb('#40a0c0')
    return over(col, g, coverage(sd - 4))


def console_bg(kind):
    x, y, col = bezel(SW, SH, 340 + kind)
    col = glass(col, x, y, (CONSOLE_HEADER[0], CONSOLE_HEADER[1], CONSOLE_HEADER[2], CONSOLE_HEADER[3]))
    col = glass(col, x, y, CONSOLE_TEXT)
    if kind == 1:
        # a slot for the button strip
        mx, my, mw, mh = CONSOLE_MENU
        sd = box_sd(x, y, mx - 4, my - 4, mx + mw + 4, my + mh + 4, 6)
        col = shade(-bevel(sd, 3, 3) * (sd > 0), col, ambient=0.75, diffuse=0.4, spec=0.2)
        col = over(col, hexrgb('#14181e') * np.ones(col.shape), coverage(sd - 3))
    else:
        # a display window for the turning droid portrait
        col = glass(col, x, y, CONSOLE_DROID, radius=6, tint='#0d1620')
        dx, dy, dw, dh = CONSOLE_DROID
        floor_glow = np.exp(-(((x - dx - dw / 2) / 50.0) ** 2 + ((y - dy - dh + 12) / 10.0) ** 2))
        inside = (x >= dx) & (x < dx + dw) & (y >= dy) & (y < dy + dh)
        col = col + (floor_glow * inside * 0.25)[..., None] * hexrgb('#40b0ff')
    # status lamps and screws along the bottom
    for k in range(6):
        lx = 34 + k * 20
        lamp = circle_sd(x, y, lx, 458, 3.5)
        lc = hexrgb(['#40ff80', '#40ff80', '#ffd040', '#40c0ff', '#40ff80', '#ff5040'][k])
        col = over(col, lc * np.ones(col.shape), coverage(lamp))
    for sx in (14, 626):
        for sy in (78, 466):
            col = over(col, hexrgb('#9aa6b4') * np.ones(col.shape), coverage(circle_sd(x, y, sx, sy, 4)))
    return to_image(clamp01(col))


def portrait_ground():
    """The part of console_bg2.jpg behind the portrait, for portraits that
    have no alpha channel of their own."""
    im = console_bg(2)
    dx, dy, dw, dh = CONSOLE_DROID
    return im.crop((dx, dy, dx + dw, dy + dh))


def icon_shape(kind, x, y):
    """Signed distance of a button icon, centred at 0, 0 in a 100 x 64 band."""
    if kind == 0:     # log out: a door with an arrow leaving it
        door = np.minimum(box_sd(x, y, -26, -20, -2, 20, 2), -box_sd(x, y, -22, -16, -6, 20, 1))
        shaft = box_sd(x, y, -10, -3, 16, 3, 1)
        head = 9 - (np.abs(y) + (x - 14)) * 0.9
        head = np.minimum(head, x - 12)
        return np.maximum(door, np.maximum(shaft, head))
    if kind == 1:     # droid info: a droid head with an eye
        head = circle_sd(x, y, 0, 0, 18)
        eye = -circle_sd(x, y, 0, -2, 6)
        visor = -box_sd(x, y, -11, 8, 11, 11, 1)
        ant = box_sd(x, y, -1.5, -26, 1.5, -17, 1)
        return np.maximum(np.minimum(np.minimum(head, eye), visor), ant)
    if kind == 2:     # deck map: a floor plan
        outer = np.minimum(box_sd(x, y, -28, -20, 28, 20, 1), -box_sd(x, y, -25, -17, 25, 17, 1))
        inner1 = box_sd(x, y, -4, -17, -1, 6, 0.5)
        inner2 = box_sd(x, y, -1, 3, 25, 6, 0.5)
        dot = circle_sd(x, y, 12, -8, 4)
        return np.maximum(np.maximum(outer, np.maximum(inner1, inner2)), dot)
    # ship map: a ship's side view with lit decks
    hull = np.minimum(np.minimum(11.0 - np.abs(y - 2), 30.0 - np.abs(x)),
                      (30.0 - x) * 0.55 + 11.0 - np.abs(y - 2) * 1.6)
    tower = box_sd(x, y, 0, -14, 16, -6, 2)
    fin = np.minimum(np.minimum(-x - 16, x + 30), np.minimum(y + 16, -y - 6 + (x + 30) * 0.6))
    body = np.maximum(np.maximum(hull, tower), fin)
    decks = -np.maximum(box_sd(x, y, -22, -3, 20, -1, 0.5), box_sd(x, y, -22, 4, 16, 6, 0.5))
    return np.minimum(body, decks)


def console_fg():
    w, h = 400, 256
    x, y = grid(h, w)
    col = np.zeros((h, w, 3))
    alpha = np.zeros((h, w))
    lit_col = hexrgb('#7fe6ff')
    for colm in range(4):
        for k in range(4):
            x0, y0 = colm * 100, k * 64
            bx, by = x - x0, y - y0
            sd = box_sd(bx, by, 3, 3, 97, 61, 8)
            lit = k == colm
            hh = bevel(sd, 4, 4)
            base = hexrgb('#2c3a48') if not lit else hexrgb('#2a6a88')
            c = shade(hh, base * np.ones((h, w, 3)), ambient=0.55, diffuse=0.6, spec=0.35)
            ic = coverage(icon_shape(k, bx - 50, by - 32))
            icol = lit_col * 1.1 if lit else hexrgb('#8094a8')
            c = over(c, icol * np.ones((h, w, 3)), ic)
            if lit:
                g = gaussian_blur(ic, 2.0)
                c = c + (g * 0.5)[..., None] * lit_col
                rim = np.exp(-((sd - 1.5) / 1.2) ** 2)
                c = c + (rim * 0.6)[..., None] * lit_col
            m = coverage(sd) * (bx >= 0) * (bx < 100) * (by >= 0) * (by < 64)
            col = over(col, c, m)
            alpha = np.maximum(alpha, m)
    return to_image(clamp01(col), alpha)


def arrow(direction):
    """Browsing arrows: up/down 25 x 13, left/right 13 x 25."""
    S = 4
    w, h = 25, 13
    img = Image.new('L', (w * S, h * S), 0)
    d = ImageDraw.Draw(img)
    tri = [(1 * S, 12 * S), (12.5 * S, 1 * S), (24 * S, 12 * S)]
    d.polygon(tri, fill=255)
    a = downsample(np.asarray(img, dtype=np.float64) / 255.0, S)
    inner = Image.new('L', (w * S, h * S), 0)
    ImageDraw.Draw(inner).polygon([(5 * S, 10.8 * S), (12.5 * S, 3.6 * S), (20 * S, 10.8 * S)], fill=255)
    ai = downsample(np.asarray(inner, dtype=np.float64) / 255.0, S)
    ramp = np.linspace(0, 1, h)[:, None, None]
    fill = hexrgb('#c8f6ff') * (1 - ramp) + hexrgb('#3aa8d8') * ramp
    col = hexrgb('#0a1a24') * (1 - ai[..., None]) + fill * ai[..., None]
    im = to_image(col, a)
    return {'up': im, 'down': im.transpose(Image.FLIP_TOP_BOTTOM),
            'left': im.transpose(Image.ROTATE_90), 'right': im.transpose(Image.ROTATE_270)}[direction]


def banner():
    w, h = 640, 64
    x, y = grid(h, w)
    n = noise_img(w, h, 20, 350, 3)
    base = hexrgb('#56626f') * (0.9 + 0.15 * n)[..., None]
    sd = box_sd(x, y, 0, 0, 640, 64, 0)
    hgt = bevel(sd, 5, 5)
    # text windows: left (10 characters) and right (6 characters)
    lx, ly = LEFT_INFO
    rx, ry = RIGHT_INFO
    wins = [(lx - 10, ly - QUIL_HEIGHT - 5, lx + 168, ly + 6), (rx - 10, ry - QUIL_HEIGHT - 5, rx + 136, ry + 6)]
    for (x0, y0, x1, y1) in wins:
        wsd = box_sd(x, y, x0, y0, x1, y1, 6)
        hgt -= bevel(wsd, 3, 3) * (wsd > 0)
    col = shade(hgt, base, ambient=0.6, diffuse=0.6, spec=0.3)
    for (x0, y0, x1, y1) in wins:
        wsd = box_sd(x, y, x0 + 3, y0 + 3, x1 - 3, y1 - 3, 4)
        g = hexrgb('#08141c') * (0.9 + 0.1 * ((y % 3) < 1))[..., None]
        col = over(col, g, coverage(wsd))
    # the name plate in the middle with a row of lights
    c = title_text(np.zeros((h, w, 3)), 'CORVANE', 26, 14, '#e8f0f8', '#8aa0b8', '#3a8aff', spacing=5)
    m = (x > 230) & (x < 440)
    col = np.where(m[..., None], np.maximum(col, c), col)
    for k in range(7):
        lx2 = 262 + k * 20
        lamp = coverage(circle_sd(x, y, lx2, 52, 2.2))
        lc = hexrgb('#7fe6ff') if k % 3 else hexrgb('#ffd444')
        col = over(col, lc * np.ones((h, w, 3)), lamp)
    # dark lines top and bottom
    col = np.where((y < 1.0)[..., None] | (y > 62.0)[..., None], col * 0.4, col)
    return to_image(clamp01(col))


def credits_picture(portrait_frames, floor):
    """A line-up of droids on a deck floor under a starry window."""
    col = starfield(SW, SH, 360)
    fl = np.asarray(floor, dtype=np.float64)[..., :3] / 255.0
    x, y = grid(SH, SW)
    tiled = np.tile(fl, (SH // 64 + 1, SW // 64 + 1, 1))[:SH, :SW]
    horizon = 392
    col = np.where((y > horizon)[..., None], tiled * (0.5 + 0.5 * clamp01((y - horizon) / 180))[..., None], col)
    col = np.where((np.abs(y - horizon) < 3)[..., None], hexrgb('#9aa8b8'), col)
    img = to_image(col).convert('RGBA')
    for i, fr in enumerate(portrait_frames):
        small = fr.resize((99, 135), Image.LANCZOS)
        img.alpha_composite(small, (6 + i * 78, horizon - 122 + (i % 2) * 10))
    return img.convert('RGB')


def window_icon(droid_body):
    im = droid_body.resize((32, 32), Image.LANCZOS)
    bg = Image.new('RGBA', (32, 32), (12, 20, 32, 255))
    bg.alpha_composite(im)
    return bg.convert('RGB')
