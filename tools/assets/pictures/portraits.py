# SPDX-License-Identifier: GPL-2.0-or-later
"""Droid portraits: each droid type turning once around, as a strip of
132 x 180 frames. The droids are built from simple solids (spheres,
ellipsoids, upright cones and cylinders, boxes, capsules) and ray cast
with an orthographic camera a little above them; their size and bearing
grow with the class (the first digit of the type name)."""
import numpy as np
from PIL import Image
from lib import hexrgb, clamp01, to_image

FW, FH = 132, 180
SS = 2                     # supersampling
GROUND_ROW = 172           # image row of the floor under the droid
TILT = np.radians(14.0)
FRAMES = 24


# ---------------------------------------------------------------- solids

def _norm(v):
    return v / np.maximum(np.linalg.norm(v, axis=-1, keepdims=True), 1e-9)


def hit_sphere(o, d, c, r):
    oc = o - c
    b = np.einsum('ij,ij->i', oc, d)
    cc = np.einsum('ij,ij->i', oc, oc) - r * r
    h = b * b - cc
    t = np.where(h >= 0, -b - np.sqrt(np.maximum(h, 0)), np.inf)
    t = np.where(t > 0, t, np.inf)
    p = o + d * np.where(np.isfinite(t), t, 0)[:, None]
    return t, _norm(np.nan_to_num(p - c))


def hit_ellipsoid(o, d, c, rad):
    rad = np.asarray(rad, float)
    oc = (o - c) / rad
    dd = d / rad
    a = np.einsum('ij,ij->i', dd, dd)
    b = np.einsum('ij,ij->i', oc, dd)
    cc = np.einsum('ij,ij->i', oc, oc) - 1.0
    h = b * b - a * cc
    t = np.where(h >= 0, (-b - np.sqrt(np.maximum(h, 0))) / a, np.inf)
    t = np.where(t > 0, t, np.inf)
    p = o + d * np.where(np.isfinite(t), t, 0)[:, None]
    return t, _norm((p - c) / (rad * rad))


def hit_frustum(o, d, c, r0, r1, y0, y1):
    """Upright cone section round the axis through c, radius r0 at height
    y0 and r1 at y1, closed at both ends."""
    k = (r1 - r0) / (y1 - y0)
    px, pz = o[:, 0] - c[0], o[:, 2] - c[2]
    A = r0 + k * (o[:, 1] - y0)
    B = k * d[:, 1]
    a = d[:, 0] ** 2 + d[:, 2] ** 2 - B * B
    b = 2 * (px * d[:, 0] + pz * d[:, 2] - A * B)
    cc = px * px + pz * pz - A * A
    disc = b * b - 4 * a * cc
    sq = np.sqrt(np.maximum(disc, 0))
    best = np.full(len(o), np.inf)
    nrm = np.zeros_like(o)
    for sgn in (-1, 1):
        with np.errstate(divide='ignore', invalid='ignore'):
            t = (-b + sgn * sq) / (2 * a)
        y = o[:, 1] + t * d[:, 1]
        ok = (disc >= 0) & (t > 0) & (y >= y0) & (y <= y1) & (A + B * t >= 0) & (t < best)
        best = np.where(ok, t, best)
        rt = A + B * t
        n = np.stack([px + t * d[:, 0], -k * rt, pz + t * d[:, 2]], axis=1)
        nrm = np.where(ok[:, None], _norm(np.nan_to_num(n)), nrm)
    for yy, rr, ny in ((y1, r1, 1.0), (y0, r0, -1.0)):
        with np.errstate(divide='ignore', invalid='ignore'):
            t = (yy - o[:, 1]) / d[:, 1]
        qx, qz = px + t * d[:, 0], pz + t * d[:, 2]
        ok = (t > 0) & (qx * qx + qz * qz <= rr * rr) & (t < best)
        best = np.where(ok, t, best)
        nrm = np.where(ok[:, None], np.array([0, ny, 0.0]), nrm)
    return best, nrm


def hit_box(o, d, c, half, yaw=0.0):
    ca, sa = np.cos(yaw), np.sin(yaw)
    rot = np.array([[ca, 0, -sa], [0, 1, 0], [sa, 0, ca]])
    lo = (o - c) @ rot.T
    ld = d @ rot.T
    half = np.asarray(half, float)
    with np.errstate(divide='ignore', invalid='ignore'):
        t1 = (-half - lo) / ld
        t2 = (half - lo) / ld
    tmin = np.minimum(t1, t2)
    tmax = np.maximum(t1, t2)
    tn = np.max(np.nan_to_num(tmin, nan=-np.inf), axis=1)
    tf = np.min(np.nan_to_num(tmax, nan=np.inf), axis=1)
    ok = (tn < tf) & (tn > 0)
    t = np.where(ok, tn, np.inf)
    axis = np.argmax(np.nan_to_num(tmin, nan=-np.inf), axis=1)
    n = np.zeros_like(o)
    n[np.arange(len(o)), axis] = -np.sign(ld[np.arange(len(o)), axis])
    return t, n @ rot


def hit_capsule(o, d, a, b, r):
    ba = b - a
    oa = o - a
    baba = ba @ ba
    bard = d @ ba
    baoa = oa @ ba
    rdoa = np.einsum('ij,ij->i', d, oa)
    oaoa = np.einsum('ij,ij->i', oa, oa)
    A = baba - bard * bard
    B = baba * rdoa - baoa * bard
    C = baba * oaoa - baoa * baoa - r * r * baba
    h = B * B - A * C
    with np.errstate(divide='ignore', invalid='ignore'):
        t = (-B - np.sqrt(np.maximum(h, 0))) / A
    y = baoa + t * bard
    body = (h >= 0) & (y > 0) & (y < baba) & (t > 0)
    res = np.where(body, t, np.inf)
    oc = np.where((y <= 0)[:, None], oa, o - b)
    B2 = np.einsum('ij,ij->i', d, oc)
    C2 = np.einsum('ij,ij->i', oc, oc) - r * r
    h2 = B2 * B2 - C2
    t2 = -B2 - np.sqrt(np.maximum(h2, 0))
    caps = (~body) & (h >= 0) & (h2 > 0) & (t2 > 0)
    res = np.where(caps, t2, res)
    p = o + d * np.where(np.isfinite(res), res, 0)[:, None]
    pa = p - a
    hh = np.clip((pa @ ba) / baba, 0, 1)
    n = _norm(pa - hh[:, None] * ba)
    return res, n


# ---------------------------------------------------------------- model

class Mat:
    def __init__(self, col, spec=0.5, shin=24, emis=0.0, metal=0.35, stripes=None):
        self.col = hexrgb(col) if isinstance(col, str) else np.asarray(col, float)
        self.spec, self.shin, self.emis, self.metal = spec, shin, emis, metal
        self.stripes = stripes        # (axis, period, duty, dark factor)


class Model:
    def __init__(self):
        self.parts = []

    def add(self, kind, mat, *args):
        self.parts.append((kind, mat, args, bounds(kind, args)))

    def extent(self):
        """Height of the highest point and reach from the turning axis."""
        top, side = 0.0, 0.0
        for kind, _, a, _ in self.parts:
            if kind == 'sphere':
                t, sd = a[0][1] + a[1], np.hypot(a[0][0], a[0][2]) + a[1]
            elif kind == 'ell':
                t, sd = a[0][1] + a[1][1], np.hypot(a[0][0], a[0][2]) + max(a[1][0], a[1][2])
            elif kind == 'frustum':
                t, sd = a[4], np.hypot(a[0][0], a[0][2]) + max(a[1], a[2])
            elif kind == 'box':
                t, sd = a[0][1] + a[1][1], np.hypot(a[0][0], a[0][2]) + np.hypot(a[1][0], a[1][2])
            else:
                t = max(a[0][1], a[1][1]) + a[2]
                sd = max(np.hypot(a[0][0], a[0][2]), np.hypot(a[1][0], a[1][2])) + a[2]
            top, side = max(top, t), max(side, sd)
        return top, side

    def sphere(self, m, c, r):
        self.add('sphere', m, np.array(c, float), r)

    def ell(self, m, c, rad):
        self.add('ell', m, np.array(c, float), rad)

    def cyl(self, m, c, r0, r1, y0, y1):
        self.add('frustum', m, np.array([c[0], 0, c[1]], float), r0, r1, y0, y1)

    def box(self, m, c, half, yaw=0.0):
        self.add('box', m, np.array(c, float), half, yaw)

    def cap(self, m, a, b, r):
        self.add('cap', m, np.array(a, float), np.array(b, float), r)


def bounds(kind, a):
    """A sphere round each solid: (centre, radius)."""
    if kind == 'sphere':
        return a[0], a[1]
    if kind == 'ell':
        return a[0], float(np.max(a[1]))
    if kind == 'frustum':
        c, r0, r1, y0, y1 = a
        return np.array([c[0], (y0 + y1) / 2, c[2]]), float(np.hypot(max(r0, r1), (y1 - y0) / 2))
    if kind == 'box':
        return a[0], float(np.linalg.norm(a[1]))
    return (a[0] + a[1]) / 2, float(np.linalg.norm(a[1] - a[0]) / 2 + a[2])


HIT = {'sphere': hit_sphere, 'ell': hit_ellipsoid, 'frustum': hit_frustum,
       'box': hit_box, 'cap': hit_capsule}

KEY = _norm(np.array([-0.55, 0.75, 0.65]))
FILL = _norm(np.array([0.8, 0.2, 0.4]))
RIM = _norm(np.array([0.3, 0.4, -1.0]))


def render(model, angle, rim_col=np.array([0.55, 0.75, 1.0])):
    # misses carry infinite distances through the solid tests; they are
    # masked out afterwards, so their overflow is of no interest
    with np.errstate(all='ignore'):
        return _render(model, angle, rim_col)


def _render(model, angle, rim_col):
    w, h = FW * SS, FH * SS
    us = (np.arange(w) + 0.5) / SS - FW / 2.0
    vs = (GROUND_ROW - (np.arange(h) + 0.5) / SS)
    U, V = np.meshgrid(us, vs)
    right = np.array([1.0, 0, 0])
    up = np.array([0, np.cos(TILT), -np.sin(TILT)])
    fwd = np.array([0, -np.sin(TILT), -np.cos(TILT)])
    o = U.reshape(-1, 1) * right + V.reshape(-1, 1) * up - 400 * fwd
    d = np.broadcast_to(fwd, o.shape).copy()
    ca, sa = np.cos(angle), np.sin(angle)
    rot = np.array([[ca, 0, sa], [0, 1, 0], [-sa, 0, ca]])     # world -> model
    om, dm = o @ rot.T, d @ rot.T
    best = np.full(len(o), np.inf)
    nrm = np.zeros_like(o)
    mid = np.full(len(o), -1)
    Uf, Vf = U.reshape(-1), V.reshape(-1)
    for i, (kind, m, args, (bc, br)) in enumerate(model.parts):
        cw = bc @ rot
        near = np.nonzero((Uf - cw @ right) ** 2 + (Vf - cw @ up) ** 2 <= (br + 1.0) ** 2)[0]
        if len(near) == 0:
            continue
        t, n = HIT[kind](om[near], dm[near], *args)
        closer = t < best[near]
        idx = near[closer]
        best[idx] = t[closer]
        nrm[idx] = n[closer]
        mid[idx] = i
    hit = np.isfinite(best)
    pm = om + dm * np.where(hit, best, 0)[:, None]
    nw = nrm @ rot                       # back to world space
    col = np.zeros_like(o)
    base = np.zeros_like(o)
    spec = np.zeros(len(o))
    shin = np.ones(len(o))
    emis = np.zeros(len(o))
    metal = np.zeros(len(o))
    for i, (kind, m, args, _) in enumerate(model.parts):
        sel = mid == i
        if not sel.any():
            continue
        c = np.broadcast_to(m.col, (sel.sum(), 3)).copy()
        if m.stripes is not None:
            ax, per, duty, dark = m.stripes
            q = pm[sel, ax] if ax < 3 else np.degrees(np.arctan2(pm[sel, 0], pm[sel, 2]))
            band = ((q / per) % 1.0) < duty
            c = np.where(band[:, None], c * dark, c)
        base[sel] = c
        spec[sel], shin[sel], emis[sel], metal[sel] = m.spec, m.shin, m.emis, m.metal
    ndl = np.clip(nw @ KEY, 0, 1)
    ndf = np.clip(nw @ FILL, 0, 1)
    view = -fwd
    hv = _norm(KEY + view)
    sp = np.clip(nw @ hv, 0, 1) ** shin[:] * spec
    rim = np.clip(1.0 - np.clip(nw @ view, 0, 1), 0, 1) ** 3 * np.clip(nw @ RIM + 0.6, 0, 1)
    refl = d - 2 * (np.einsum('ij,ij->i', d, nw))[:, None] * nw
    env = (0.5 + 0.5 * refl[:, 1])[:, None] * np.array([0.75, 0.82, 0.95]) + 0.1
    lit = base * (0.28 + 0.85 * ndl + 0.25 * ndf)[:, None]
    lit = lit * (1 - metal[:, None] * 0.5) + base * env * metal[:, None] * 0.6
    col = lit + sp[:, None] + rim[:, None] * rim_col * 0.45 + base * emis[:, None]
    col = np.where(hit[:, None], col, 0.0)
    a = hit.astype(float)
    col = col.reshape(h, w, 3)
    a = a.reshape(h, w)
    # premultiplied downsampling
    col = col.reshape(FH, SS, FW, SS, 3).mean(axis=(1, 3))
    a = a.reshape(FH, SS, FW, SS).mean(axis=(1, 3))
    col = np.where(a[..., None] > 0, col / np.maximum(a[..., None], 1e-6), 0)
    return clamp01(col), a


def ground_shadow(radius):
    y, x = np.mgrid[0:FH, 0:FW].astype(float)
    e = ((x + 0.5 - FW / 2) / radius) ** 2 + ((y + 0.5 - GROUND_ROW + 1) / (radius * 0.28)) ** 2
    return clamp01(1.0 - e) ** 1.5 * 0.5


def frame_image(model, angle, shadow_r):
    col, a = render(model, angle)
    sh = ground_shadow(shadow_r)
    alpha = a + sh * (1 - a)
    col = col * (a / np.maximum(alpha, 1e-6))[..., None]
    return to_image(col, alpha)


def strip(model, shadow_r, frames=FRAMES):
    out = Image.new('RGBA', (FW * frames, FH), (0, 0, 0, 0))
    for k in range(frames):
        out.paste(frame_image(model, 2 * np.pi * k / frames, shadow_r), (k * FW, 0))
    return out


# ---------------------------------------------------------------- droid designs

def M(col, **kw):
    return Mat(col, **kw)


def glow(col, e=1.6):
    return Mat(col, spec=0.2, emis=e, metal=0.0)


def build(spec):
    """A droid from a design record, scaled so that it stands spec['h']
    pixels high and fits the frame; returns (model, shadow radius)."""
    md, _ = build_at(spec, 1.0)
    top, side = md.extent()
    f = min(spec['h'] / top, 64.0 / side)
    return build_at(spec, f)


def build_at(spec, s):
    W = spec.get('w', 0.34) * 100 * s         # body half width
    main = M(spec['main'], metal=spec.get('metal', 0.35))
    second = M(spec['second'], metal=0.5, spec=0.6)
    dark = M('#23272d', metal=0.2, spec=0.3)
    md = Model()
    drive = spec['drive']
    # --- drive
    if drive == 'tracks':
        hd = 22 * s
        for sx in (-1, 1):
            tread = M('#2c2f34', metal=0.1, spec=0.2, stripes=(2, 5 * s, 0.45, 0.55))
            md.cap(tread, (sx * W * 0.75, hd / 2, -W * 0.75), (sx * W * 0.75, hd / 2, W * 0.75), hd / 2)
            md.box(second, (sx * W * 0.75, hd / 2, 0), (W * 0.16, hd * 0.32, W * 0.6))
        body_y0 = hd * 0.7
    elif drive == 'wheels':
        hd = 20 * s
        for sx in (-1, 1):
            for sz in (-1, 1):
                md.cap(M('#24272b', metal=0.1, spec=0.3), (sx * W * 0.62, hd / 2, sz * W * 0.55),
                       (sx * W * 0.92, hd / 2, sz * W * 0.55), hd / 2)
                md.cap(second, (sx * W * 0.93, hd / 2, sz * W * 0.55), (sx * W * 0.96, hd / 2, sz * W * 0.55), hd * 0.22)
        body_y0 = hd * 0.6
    elif drive == 'grav':
        hd = 26 * s
        md.cyl(dark, (0, 0), W * 0.55, W * 0.75, hd * 0.45, hd * 0.7)
        md.cyl(glow(spec['light'], 1.9), (0, 0), W * 0.35, W * 0.55, hd * 0.3, hd * 0.45)
        body_y0 = hd * 0.7
    elif drive == 'tripod':
        hd = 34 * s
        for k in range(3):
            a = k * 2 * np.pi / 3 + np.pi / 2
            foot = (np.cos(a) * W * 1.05, 3 * s, np.sin(a) * W * 1.05)
            knee = (np.cos(a) * W * 0.9, hd * 0.75, np.sin(a) * W * 0.9)
            hip = (np.cos(a) * W * 0.4, hd, np.sin(a) * W * 0.4)
            md.cap(second, foot, knee, 3.2 * s)
            md.cap(main, knee, hip, 3.6 * s)
            md.sphere(dark, knee, 4.5 * s)
            md.ell(dark, (foot[0], 2.5 * s, foot[2]), (6 * s, 2.5 * s, 6 * s))
        body_y0 = hd
    else:  # legs
        hd = 44 * s
        for sx in (-1, 1):
            hip = (sx * W * 0.45, hd, 0)
            knee = (sx * W * 0.5, hd * 0.5, 3 * s)
            ankle = (sx * W * 0.5, 6 * s, 0)
            md.cap(main, hip, knee, 5.0 * s)
            md.cap(second, knee, ankle, 4.2 * s)
            md.sphere(dark, knee, 5.6 * s)
            md.box(dark, (sx * W * 0.5, 3 * s, 4 * s), (5.5 * s, 3 * s, 9 * s))
        body_y0 = hd
    # --- body
    hb = spec.get('hb', 0.38) * 100 * s
    y0, y1 = body_y0, body_y0 + hb
    shape = spec['body']
    if shape == 'cyl':
        md.cyl(main, (0, 0), W, W, y0, y1)
    elif shape == 'barrel':
        md.cyl(main, (0, 0), W * 0.85, W, y0, y0 + hb * 0.35)
        md.cyl(main, (0, 0), W, W, y0 + hb * 0.35, y0 + hb * 0.65)
        md.cyl(main, (0, 0), W, W * 0.85, y0 + hb * 0.65, y1)
    elif shape == 'cone':
        md.cyl(main, (0, 0), W * 1.1, W * 0.7, y0, y1)
    elif shape == 'invcone':
        md.cyl(main, (0, 0), W * 0.65, W * 1.05, y0, y1)
    elif shape == 'egg':
        md.ell(main, (0, (y0 + y1) / 2, 0), (W, hb * 0.58, W))
    elif shape == 'box':
        md.box(main, (0, (y0 + y1) / 2, 0), (W, hb / 2, W * 0.75))
    elif shape == 'chest':       # broad armoured torso, narrower waist
        md.cyl(main, (0, 0), W * 0.6, W * 0.7, y0, y0 + hb * 0.35)
        md.box(main, (0, y0 + hb * 0.68, 0), (W * 1.05, hb * 0.33, W * 0.7))
    # bands round the body
    for fr in spec.get('bands', [0.5]):
        yy = y0 + hb * fr
        rr = W * (1.04 if shape not in ('cone', 'invcone', 'egg') else 0.95)
        if shape in ('box', 'chest'):
            md.box(second, (0, yy, 0), (W * 1.06, 2.0 * s, W * 0.8))
        else:
            md.cyl(M(spec['second'], metal=0.6, spec=0.7), (0, 0), rr, rr, yy - 2.2 * s, yy + 2.2 * s)
    # front panel with lights, so that the turning shows
    fz = W * (0.76 if shape in ('box', 'chest') else 0.98)
    md.box(dark, (0, y0 + hb * 0.42, fz), (W * 0.45, hb * 0.16, 1.8 * s))
    for k in range(spec.get('panel_lights', 3)):
        x = (k - (spec.get('panel_lights', 3) - 1) / 2) * W * 0.26
        md.sphere(glow(spec['light'] if k % 2 == 0 else spec.get('light2', spec['light'])),
                  (x, y0 + hb * 0.42, fz + 1.6 * s), 2.3 * s)
    # --- arms
    arms = spec.get('arms', 'none')
    sh_y = y1 - hb * 0.15
    sw = W * (1.15 if shape not in ('cone',) else 0.95)
    if arms != 'none':
        for sx in (-1, 1):
            sh = (sx * sw, sh_y, 0)
            md.sphere(second, sh, 5.5 * s * spec.get('shoulder', 1.0))
            if arms == 'stub':
                md.cap(main, sh, (sx * (sw + 6 * s), sh_y - 12 * s, 6 * s), 3.5 * s)
                md.sphere(dark, (sx * (sw + 6 * s), sh_y - 12 * s, 6 * s), 4 * s)
            elif arms in ('long', 'tools', 'tray'):
                elbow = (sx * (sw + 5 * s), sh_y - 20 * s, 2 * s)
                hand = (sx * (sw + 2 * s), sh_y - 24 * s, 18 * s) if arms == 'tray' else \
                    (sx * (sw + 7 * s), sh_y - 38 * s, 10 * s)
                md.cap(main, sh, elbow, 3.6 * s)
                md.cap(second, elbow, hand, 3.0 * s)
                md.sphere(dark, elbow, 4.2 * s)
                if arms == 'tools':
                    for dz in (-1, 1):
                        md.cap(M('#c8ccd0', metal=0.8), hand, (hand[0], hand[1] - 7 * s, hand[2] + dz * 4 * s), 1.4 * s)
                else:
                    md.sphere(dark, hand, 3.6 * s)
            elif arms == 'guns':
                gun_a = (sx * (sw + 4 * s), sh_y - 6 * s, 0)
                md.box(dark, gun_a, (4.5 * s, 5 * s, 8 * s))
                md.cap(M('#3a3f46', metal=0.8, spec=0.8), gun_a, (gun_a[0], gun_a[1], 22 * s), 2.4 * s)
                md.sphere(glow(spec.get('light2', '#ff6040'), 1.4), (gun_a[0], gun_a[1], 24 * s), 1.8 * s)
            elif arms == 'heavy':
                elbow = (sx * (sw + 7 * s), sh_y - 18 * s, 4 * s)
                fist = (sx * (sw + 8 * s), sh_y - 34 * s, 12 * s)
                md.ell(main, sh, (8 * s, 7 * s, 8 * s))
                md.cap(main, sh, elbow, 5.5 * s)
                md.cap(second, elbow, fist, 5 * s)
                md.box(dark, fist, (5 * s, 5 * s, 6 * s))
                md.cap(M('#3a3f46', metal=0.8), (fist[0], fist[1] + 3 * s, fist[2]),
                       (fist[0], fist[1] + 3 * s, fist[2] + 14 * s), 2.6 * s)
        if arms == 'tray':
            md.box(second, (0, sh_y - 24 * s, 20 * s), (W * 1.1, 1.2 * s, 7 * s))
    # --- head
    head = spec['head']
    hy = y1
    hr = spec.get('hr', 0.6) * W
    eyes = glow(spec.get('eye', spec['light']), 1.8)
    if head == 'dome':
        md.cyl(second, (0, 0), hr * 1.05, hr * 1.05, hy, hy + 3 * s)
        md.ell(M(spec.get('dome', spec['main']), spec=0.9, shin=40, metal=0.5), (0, hy + 3 * s, 0), (hr, hr * 0.8, hr))
        md.box(eyes, (0, hy + hr * 0.45, hr * 0.86), (hr * 0.55, 2.0 * s, 1.5 * s))
    elif head == 'sphere':
        md.cyl(dark, (0, 0), hr * 0.4, hr * 0.4, hy, hy + 5 * s)
        c = (0, hy + 5 * s + hr * 0.85, 0)
        md.sphere(M(spec.get('dome', spec['main']), spec=0.8, shin=30), c, hr * 0.9)
        md.sphere(dark, (0, c[1], hr * 0.62), hr * 0.42)
        md.sphere(eyes, (0, c[1], hr * 0.8), hr * 0.3)
    elif head == 'box':
        c = (0, hy + hr * 0.7, 0)
        md.box(M(spec.get('dome', spec['main']), metal=0.4), c, (hr, hr * 0.65, hr * 0.8))
        for ex in (-1, 1):
            md.sphere(eyes, (ex * hr * 0.42, c[1] + hr * 0.1, hr * 0.8), hr * 0.17)
        md.box(dark, (0, c[1] - hr * 0.35, hr * 0.8), (hr * 0.5, hr * 0.08, 1 * s))
    elif head == 'visor':
        md.cyl(main, (0, 0), hr, hr * 0.8, hy, hy + hr * 1.1)
        md.ell(second, (0, hy + hr * 1.1, 0), (hr * 0.8, hr * 0.3, hr * 0.8))
        md.box(eyes, (0, hy + hr * 0.6, hr * 0.86), (hr * 0.7, hr * 0.14, hr * 0.12))
    elif head == 'turret':
        c = (0, hy + hr * 0.35, 0)
        md.ell(M(spec.get('dome', spec['main']), spec=0.8), c, (hr * 1.1, hr * 0.45, hr * 1.1))
        md.cap(M('#3a3f46', metal=0.8, spec=0.8), (0, c[1], 0), (0, c[1] + 2 * s, hr * 1.9), 2.8 * s)
        md.sphere(eyes, (hr * 0.55, c[1] + hr * 0.2, hr * 0.8), hr * 0.16)
    elif head == 'crown':
        md.cyl(second, (0, 0), hr * 0.9, hr * 1.05, hy, hy + 4 * s)
        c = (0, hy + 4 * s + hr * 0.65, 0)
        md.ell(M(spec.get('dome', spec['main']), spec=0.9, shin=40, metal=0.6), c, (hr * 0.9, hr * 0.75, hr * 0.85))
        md.box(eyes, (0, c[1] + hr * 0.05, hr * 0.7), (hr * 0.6, hr * 0.1, hr * 0.1))
        for k in range(spec.get('spikes', 5)):
            a = np.pi / 2 + (k - (spec.get('spikes', 5) - 1) / 2) * 0.5
            base = (np.cos(a) * hr * 0.6, c[1] + hr * 0.5, -np.sin(a) * hr * 0.1 - hr * 0.2)
            md.cap(second, base, (base[0] * 1.5, base[1] + hr * 0.7, base[2] - hr * 0.3), 1.8 * s)
            md.sphere(glow(spec['light'], 1.5), (base[0] * 1.5, base[1] + hr * 0.7, base[2] - hr * 0.3), 2.2 * s)
    # antennae
    for k in range(spec.get('antennae', 0)):
        x = (k - (spec.get('antennae', 0) - 1) / 2) * hr * 0.9
        base = (x, hy + hr * 0.9, -hr * 0.2)
        tip = (x * 1.3, hy + hr * 0.9 + 18 * s, -hr * 0.4)
        md.cap(M('#b0b8c0', metal=0.8), base, tip, 0.9 * s)
        md.sphere(glow(spec.get('light2', spec['light'])), tip, 2.0 * s)
    return md, W * 1.25


# (name, class) -> design. Height in pixels of the frame grows with the class.
DESIGNS = {
    '016': dict(h=92, w=0.30, body='cyl', hb=0.34, drive='grav', head='dome', main='#e8eef4',
                second='#6f8fb0', light='#7ff0ff', dome='#5ab8ff', arms='none', bands=[0.3, 0.75]),
    '108': dict(h=74, w=0.42, body='box', hb=0.36, drive='tracks', head='none', main='#7f8a6a',
                second='#c8b040', light='#ffd040', arms='stub', panel_lights=2),
    '127': dict(h=78, w=0.40, body='barrel', hb=0.40, drive='wheels', head='dome', main='#9a7a5a',
                second='#d0c8b8', light='#80ff80', dome='#6a5a4a', hr=0.7),
    '143': dict(h=82, w=0.38, body='cyl', hb=0.38, drive='tracks', head='box', main='#5f7f8f',
                second='#e0a040', light='#ff9040', arms='tools', hr=0.55),
    '205': dict(h=92, w=0.30, body='egg', hb=0.42, drive='grav', head='sphere', main='#f0e6d6',
                second='#b08850', light='#ffcf70', dome='#f4f0ea', arms='tray'),
    '234': dict(h=96, w=0.32, body='invcone', hb=0.40, drive='wheels', head='sphere', main='#b8c8d8',
                second='#5070a0', light='#a0d8ff', arms='long'),
    '261': dict(h=94, w=0.30, body='cyl', hb=0.40, drive='legs', head='box', main='#d0d4c0',
                second='#80a060', light='#b0ff90', arms='long', hr=0.7),
    '289': dict(h=98, w=0.33, body='barrel', hb=0.38, drive='grav', head='dome', main='#c07860',
                second='#f0d0b0', light='#ffe0a0', dome='#e0a080', arms='tray', bands=[0.2, 0.8]),
    '312': dict(h=104, w=0.24, body='cone', hb=0.44, drive='grav', head='visor', main='#50c0d0',
                second='#e0f0f0', light='#ffffff', light2='#40ffd0', antennae=2, hr=0.8),
    '338': dict(h=106, w=0.26, body='egg', hb=0.46, drive='grav', head='sphere', main='#e0e0f0',
                second='#7080ff', light='#a0a8ff', antennae=1, arms='stub'),
    '370': dict(h=108, w=0.25, body='cyl', hb=0.42, drive='wheels', head='visor', main='#e8b040',
                second='#404850', light='#ffe080', light2='#ff8040', antennae=3, hr=0.85),
    '403': dict(h=112, w=0.36, body='box', hb=0.36, drive='tripod', head='box', main='#d8a030',
                second='#404040', light='#ffb020', arms='tools', hr=0.5),
    '441': dict(h=116, w=0.36, body='barrel', hb=0.48, drive='tracks', head='turret', main='#8090a0',
                second='#e06020', light='#ff8040', arms='tools'),
    '476': dict(h=118, w=0.33, body='cyl', hb=0.38, drive='tripod', head='dome', main='#a0b070',
                second='#505a40', light='#d0ff60', dome='#708040', arms='long', antennae=1),
    '517': dict(h=128, w=0.30, body='chest', hb=0.34, drive='legs', head='box', main='#9ab0c8',
                second='#30405a', light='#70d0ff', arms='long', hr=0.75),
    '552': dict(h=132, w=0.31, body='chest', hb=0.34, drive='legs', head='sphere', main='#c8c0b0',
                second='#804030', light='#ffa070', arms='long', hr=0.8),
    '608': dict(h=142, w=0.30, body='invcone', hb=0.5, drive='grav', head='visor', main='#5a6a78',
                second='#c8d0d8', light='#ff4040', arms='guns', hr=0.75, antennae=2),
    '646': dict(h=146, w=0.28, body='cyl', hb=0.5, drive='tripod', head='turret', main='#404a40',
                second='#a0b080', light='#ff5030', arms='guns', bands=[0.25, 0.5, 0.75]),
    '721': dict(h=150, w=0.27, body='chest', hb=0.56, drive='tracks', head='turret', main='#6a5a48',
                second='#b08850', light='#ff3020', arms='heavy', light2='#ff6020', hr=0.8),
    '758': dict(h=154, w=0.28, body='chest', hb=0.34, drive='legs', head='visor', main='#506070',
                second='#d04030', light='#ff4030', arms='guns', hr=0.7, shoulder=1.6),
    '804': dict(h=160, w=0.30, body='chest', hb=0.46, drive='legs', head='box', main='#283848',
                second='#e0c040', light='#ffe040', arms='heavy', hr=0.6, shoulder=1.8),
    '833': dict(h=162, w=0.32, body='barrel', hb=0.52, drive='tracks', head='visor', main='#30303a',
                second='#c02828', light='#ff2020', arms='heavy', bands=[0.15, 0.5, 0.85]),
    '915': dict(h=168, w=0.29, body='chest', hb=0.36, drive='legs', head='crown', main='#503a70',
                second='#d0a040', light='#e080ff', arms='heavy', hr=0.75, spikes=3, shoulder=1.8),
    '962': dict(h=172, w=0.30, body='chest', hb=0.46, drive='grav', head='crown', main='#2a1e26',
                second='#c89030', light='#ff3050', arms='heavy', hr=0.8, spikes=5, shoulder=2.0,
                dome='#5a1020', light2='#ffa040'),
}

NAMES = ['016', '108', '127', '143', '205', '234', '261', '289', '312', '338', '370', '403',
         '441', '476', '517', '552', '608', '646', '721', '758', '804', '833', '915', '962']
