# SPDX-License-Identifier: GPL-2.0-or-later
"""The takeover sheet "to_elem.png": every piece of the circuit board at its
fixed rectangle. Rows 0 to 4 of the elements are the left side (current
flowing to the right) for activation 0 to 4, rows 5 to 9 the same mirrored.
Live current is drawn as bright pulses that move 4 pixels along the trace at
every activation step, so the four live phases loop."""
import numpy as np
from PIL import Image
from lib import grid, clamp01, coverage, shade, to_image, hexrgb, box_sd, bevel, over

SHEET_W, SHEET_H = 724, 252

STYLE = {
    'classic': dict(side=[hexrgb('#ffd444'), hexrgb('#a878ff')], tie=hexrgb('#c8d0d8'),
                    frame=hexrgb('#8e9cac'), frame_dark=hexrgb('#3a4552'), trace=hexrgb('#5a6472')),
    'ember': dict(side=[hexrgb('#ffa030'), hexrgb('#3ad0bc')], tie=hexrgb('#d8c0a0'),
                  frame=hexrgb('#a8643a'), frame_dark=hexrgb('#3a2116'), trace=hexrgb('#5c4636')),
}

W, H = 64, 16
CY = 8.0


def seg_field(x, y, segs):
    """Distance to a polyline of segments and the path position along it."""
    best = np.full(x.shape, 1e9)
    pos = np.zeros(x.shape)
    for (x0, y0, x1, y1, s0) in segs:
        dx, dy = x1 - x0, y1 - y0
        L = max(1e-6, np.hypot(dx, dy))
        t = np.clip(((x - x0) * dx + (y - y0) * dy) / (L * L), 0, 1)
        d = np.hypot(x - (x0 + t * dx), y - (y0 + t * dy))
        closer = d < best
        best = np.where(closer, d, best)
        pos = np.where(closer, s0 + t * L, pos)
    return best, pos


# the paths of each element, as (x0, y0, x1, y1, path start)
XS, XJ = 12.0, 52.0
PATHS = {
    0: [(-2, CY, 66, CY, -2)],
    1: [(-2, CY, 40, CY, -2)],
    2: [(-2, CY, 66, CY, -2)],
    3: [(-2, CY, 66, CY, -2)],
    4: [(XS, 18, XS, CY, -10), (XS, CY, 66, CY, 0)],
    5: [(-2, CY, XS, CY, -2), (XS, CY, XS, -2, XS), (XS, CY, XS, 18, XS)],
    6: [(XS, -2, XS, CY, -10), (XS, CY, 66, CY, 0)],
    7: [(-2, CY, XJ, CY, -2), (XJ, CY, XJ, 18, XJ)],
    8: [(XJ, -2, XJ, 18, 0), (XJ, CY, 66, CY, XJ)],
    9: [(-2, CY, XJ, CY, -2), (XJ, CY, XJ, -2, XJ)],
    10: [],
}


def element(st, code, act, side):
    x, y = grid(H, W)
    col = np.zeros((H, W, 3))
    alpha = np.zeros((H, W))
    c = st['side'][side]
    live = act > 0
    segs = PATHS[code]
    if code == 10:
        # an empty pad: a faint dotted line
        dots = (np.abs(y - CY) < 1.0) & ((np.floor(x) % 6) < 2)
        return st['trace'][None, None, :] * np.ones((H, W, 1)), dots * 0.45
    d, s = seg_field(x, y, segs)
    outline = coverage(3.3 - d)
    trace = coverage(2.0 - d)
    dead = st['trace'] * 1.15
    if live:
        pulse = 0.5 + 0.5 * np.cos(2 * np.pi * (s - 4.0 * act) / 16.0)
        bright = c * (0.55 + 0.6 * pulse[..., None]) + np.ones(3) * (0.35 * pulse[..., None] ** 4)
        tcol = bright
    else:
        tcol = np.broadcast_to(dead, (H, W, 3))
    col = np.broadcast_to(st['frame_dark'] * 0.5, (H, W, 3)).copy()
    col = over(col, tcol, trace)
    alpha = outline.copy()
    if live:
        glow = clamp01(1.0 - d / 6.0) ** 2 * 0.55
        col = col + (glow * (1 - trace))[..., None] * c * 0.8
        alpha = np.maximum(alpha, glow)
    # components on the trace
    if code == 1:
        cap = box_sd(x, y, 40, 1.5, 45, 14.5, 1.0)
        cc = coverage(cap)
        col = over(col, st['frame'] * 0.9 * (0.8 + 0.2 * (y < 8))[..., None], cc)
        alpha = np.maximum(alpha, cc)
    elif code == 2:
        body = box_sd(x, y, 22, 2, 42, 14, 3.0)
        bc = coverage(body)
        inner = coverage(box_sd(x, y, 25, 4.5, 39, 11.5, 2.0))
        base = st['frame'] * (0.75 + 0.3 * (1 - y / 16))[..., None]
        col = over(col, base, bc)
        fill = c * (1.1 if live else 0.35) + (np.ones(3) * 0.4 if live else 0)
        col = over(col, np.broadcast_to(fill, (H, W, 3)), inner)
        alpha = np.maximum(alpha, bc)
    elif code == 3:
        dia = 7.0 - (np.abs(x - 32) + np.abs(y - CY))
        dc = coverage(dia)
        other = st['side'][1 - side]
        col = over(col, st['frame_dark'] * 1.2 * np.ones((H, W, 1)), dc)
        arrows = coverage(1.0 - np.abs(y - CY)) * (np.abs(x - 32) < 4.5) + \
            coverage(1.0 - np.abs(x - 32)) * (np.abs(y - CY) < 4.5)
        ac = clamp01(arrows) * dc
        col = over(col, np.broadcast_to(other * (1.2 if live else 0.6), (H, W, 3)), ac)
        alpha = np.maximum(alpha, dc)
    elif code in (5, 8):
        cx = XS if code == 5 else XJ
        node = coverage(3.6 - np.hypot(x - cx, y - CY))
        ncol = c * 1.2 if live else st['frame']
        col = over(col, np.broadcast_to(ncol, (H, W, 3)), node)
        alpha = np.maximum(alpha, node)
    return clamp01(col), clamp01(alpha)


def element_image(st, code, act, side):
    col, a = element(st, code, act, side)
    img = to_image(col, a)
    if side == 1:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    return img


def colour_tile(colour):
    x, y = grid(14, 32)
    sd = box_sd(x, y, 0, 0, 32, 14, 3.0)
    h = bevel(sd, 3.0, 3.0)
    alb = np.broadcast_to(colour, (14, 32, 3))
    col = shade(h, alb, ambient=0.55, diffuse=0.55, spec=0.6, emissive=colour * 0.35)
    return to_image(col, coverage(sd))


def capsule_tile(colour):
    x, y = grid(14, 14)
    sd = box_sd(x, y, 2.5, 1, 11.5, 13, 4.5)
    h = bevel(sd, 3.5, 4.0)
    col = shade(h, np.broadcast_to(colour, (14, 14, 3)), ambient=0.5, diffuse=0.6, spec=0.8,
                shininess=16, emissive=colour * 0.3)
    band = (np.abs(y - 7) < 1.0) & (sd > 0.5)
    col = np.where(band[..., None], colour * 0.5, col)
    return to_image(clamp01(col), coverage(sd + 0.5))


def metal(st, w, h, sd, bev=3.0):
    x, y = grid(h, w)
    hh = bevel(sd, bev, bev)
    alb = np.broadcast_to(st['frame'], (h, w, 3)) * (0.92 + 0.08 * (np.sin(x * 1.7) * 0.5 + 0.5))[..., None]
    return shade(hh, alb, ambient=0.42, diffuse=0.7, spec=0.35)


def frame_tile(st, part, right):
    """A piece of the capsule column: housing on the outside, a slot on the
    side of the circuit where the waiting capsule runs up and down."""
    w, h = 46, 16
    x, y = grid(h, w)
    top = 3.0 if part == 0 else -10.0
    bot = 13.0 if part == 2 else 26.0
    house = box_sd(x, y, 1, top, 45, bot, 3.0)
    col = metal(st, w, h, house)
    a = coverage(house)
    slot = box_sd(x, y, 31, top + 3, 46.5, bot - 3, 1.0)
    sc = coverage(slot)
    col = over(col, st['frame_dark'] * 0.55 * np.ones((h, w, 1)), sc)
    rail = (np.abs(x - 33.5) < 0.8) | (np.abs(x - 44.0) < 0.8)
    col = np.where((rail & (sc > 0.5))[..., None], st['frame'] * 0.6, col)
    # a glowing line in the housing
    ln = coverage(1.0 - np.abs(x - 15.5)) * (y > top + 4) * (y < bot - 4)
    col = over(col, np.broadcast_to(st['side'][1 if right else 0] * 0.8, (h, w, 3)), ln * 0.8)
    img = to_image(clamp01(col), a)
    if right:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    return img


def column_tile(st):
    w, h = 60, 16
    x, y = grid(h, w)
    body = box_sd(x, y, 10, -10, 50, 26, 2.0)
    col = metal(st, w, h, body, bev=2.5)
    a = coverage(body)
    sock = coverage(box_sd(x, y, 13, -0.5, 47, 14.5, 1.5))
    col = over(col, st['frame_dark'] * 0.5 * np.ones((h, w, 1)), sock)
    stub = coverage(2.0 - np.abs(y - 6.0)) * ((x < 11) | (x > 49))
    col = over(col, np.broadcast_to(st['trace'] * 1.2, (h, w, 3)), stub)
    a = np.maximum(a, stub)
    return to_image(clamp01(col), a)


def leader_tile(st):
    w, h = 60, 38
    x, y = grid(h, w)
    body = box_sd(x, y, 2, 0, 58, 48, 5.0)
    col = metal(st, w, h, body, bev=3.0)
    a = coverage(body)
    win = coverage(box_sd(x, y, 13, 5, 47, 35, 2.0))
    col = over(col, st['frame_dark'] * 0.5 * np.ones((h, w, 1)), win)
    for cx in (7, 53):
        lamp = coverage(2.0 - np.hypot(x - cx, y - 10))
        col = over(col, np.ones((h, w, 3)) * st['tie'], lamp)
    return to_image(clamp01(col), a)


def takeover_sheet(theme):
    st = STYLE[theme]
    sheet = Image.new('RGBA', (SHEET_W, SHEET_H), (0, 0, 0, 0))
    cols = st['side'] + [st['tie']]
    for k in range(3):
        sheet.paste(colour_tile(cols[k]), (34 * k, 0))
        sheet.paste(capsule_tile(cols[k] if k < 2 else st['tie'] * 0.7), (102 + 16 * k, 0))
    for a in range(10):
        side, act = (0, a) if a < 5 else (1, a - 5)
        for e in range(11):
            sheet.paste(element_image(st, e, act, side), (66 * e, 16 + 18 * a))
    for k in range(6):
        sheet.paste(frame_tile(st, k % 3, k >= 3), (48 * k, 196))
    sheet.paste(column_tile(st), (0, 214))
    sheet.paste(leader_tile(st), (62, 214))
    return sheet
