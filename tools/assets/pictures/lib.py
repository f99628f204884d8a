# SPDX-License-Identifier: GPL-2.0-or-later
"""Shared drawing helpers for the picture generators.

Pictures are built as float arrays (0..1) with numpy: shapes become height
maps and masks, a global light from the upper left shades them, and the
result is written without any time or metadata chunks, so the same seed
always gives the same bytes.
"""
import os
import struct
import zlib
import numpy as np
from PIL import Image

LIGHT = np.array([-0.6, -0.6, 0.8])
LIGHT = LIGHT / np.linalg.norm(LIGHT)


def rng(seed):
    return np.random.default_rng(seed)


def clamp01(a):
    return np.clip(a, 0.0, 1.0)


def smoothstep(e0, e1, x):
    t = clamp01((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def hexrgb(h):
    h = h.lstrip('#')
    return np.array([int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])


def mix(a, b, t):
    """a..b by t; t needs a trailing axis of 1 when a or b are colours."""
    return a * (1.0 - t) + b * t


# ---------------------------------------------------------------- distances

def _column_dist(zero):
    """Distance along each column to the nearest True pixel of zero."""
    h, w = zero.shape
    big = float(h + w) * 4
    f = np.full((h, w), big)
    cur = np.full(w, big)
    for y in range(h):
        cur = np.where(zero[y], 0.0, cur + 1.0)
        f[y] = cur
    cur = np.full(w, big)
    for y in range(h - 1, -1, -1):
        cur = np.where(zero[y], 0.0, cur + 1.0)
        f[y] = np.minimum(f[y], cur)
    return f


def edt(inside):
    """Exact Euclidean distance from each pixel of inside to the nearest
    pixel outside it (0 outside). Separable: columns first, then rows."""
    g = _column_dist(~inside)
    h, w = inside.shape
    xs = np.arange(w, dtype=np.float64)
    dx2 = (xs[:, None] - xs[None, :]) ** 2
    out = np.empty((h, w))
    for y0 in range(0, h, 64):
        gg = g[y0:y0 + 64] ** 2
        out[y0:y0 + 64] = np.sqrt(np.min(dx2[None, :, :] + gg[:, None, :], axis=2))
    return np.where(inside, out, 0.0)


def signed_distance(mask):
    """Positive inside, negative outside, measured from the pixel edge, so
    an axis-aligned edge gives +0.5 / -0.5 on the pixels beside it."""
    din = edt(mask)
    dout = edt(~mask)
    return np.where(mask, din - 0.5, -(dout - 0.5))


# ---------------------------------------------------------------- noise

def periodic_noise(size, scale, seed, octaves=3):
    """Smooth noise that wraps around, size x size, features about scale px."""
    r = rng(seed)
    acc = np.zeros((size, size))
    amp, tot = 1.0, 0.0
    s = scale
    for _ in range(octaves):
        n = max(1, int(round(size / s)))
        grid = r.random((n, n))
        # bicubic-ish upsampling with wrap-around
        ys = (np.arange(size) + 0.5) * n / size - 0.5
        y0 = np.floor(ys).astype(int)
        fy = ys - y0
        fy = fy * fy * (3 - 2 * fy)
        a = grid[y0 % n][:, :]
        b = grid[(y0 + 1) % n]
        col = a * (1 - fy[:, None]) + b * fy[:, None]
        x0 = y0
        fx = fy
        c = col[:, x0 % n] * (1 - fx[None, :]) + col[:, (x0 + 1) % n] * fx[None, :]
        acc += c * amp
        tot += amp
        amp *= 0.5
        s = max(1.0, s / 2.0)
    return acc / tot


def tile_noise(canvas, ext, base):
    """Tile a periodic texture of the tile size over a canvas whose tile
    starts at (ext, ext), so neighbouring tiles see the same texture."""
    n = base.shape[0]
    hh, ww = canvas
    ys = (np.arange(hh) - ext) % n
    xs = (np.arange(ww) - ext) % n
    return base[ys][:, xs]


# ---------------------------------------------------------------- shading

def normals(height):
    gy, gx = np.gradient(height)
    n = np.dstack([-gx, -gy, np.ones_like(height)])
    n /= np.linalg.norm(n, axis=2, keepdims=True)
    return n


def shade(height, albedo, ambient=0.38, diffuse=0.72, spec=0.25, shininess=24.0,
          emissive=None, light=LIGHT):
    n = normals(height)
    ndl = np.clip(np.tensordot(n, light, axes=([2], [0])), 0.0, 1.0)
    half = light + np.array([0, 0, 1.0])
    half /= np.linalg.norm(half)
    ndh = np.clip(np.tensordot(n, half, axes=([2], [0])), 0.0, 1.0)
    sp = np.asarray(spec) * ndh ** shininess
    if np.ndim(sp) == 2:
        sp = sp[..., None]
    col = albedo * (ambient + diffuse * ndl)[..., None] + sp
    if emissive is not None:
        col = col + emissive
    return col


# ---------------------------------------------------------------- shapes

def grid(h, w, ox=0.0, oy=0.0):
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
    return xs + 0.5 - ox, ys + 0.5 - oy


def box_sd(x, y, x0, y0, x1, y1, r=0.0):
    """Signed distance (positive inside) to a rounded box."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - r, (y1 - y0) / 2.0 - r
    qx = np.abs(x - cx) - hx
    qy = np.abs(y - cy) - hy
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0)
    return -(outside - r)


def circle_sd(x, y, cx, cy, r):
    return r - np.hypot(x - cx, y - cy)


def bevel(sd, width, height=1.0):
    """Height of a rounded bevel rising over width pixels from an edge."""
    t = clamp01(sd / width)
    return height * (1.0 - (1.0 - t) ** 2)


def coverage(sd):
    return clamp01(sd + 0.5)


def over(dst, src, alpha):
    a = np.asarray(alpha)
    if a.ndim == 2:
        a = a[..., None]
    return dst * (1.0 - a) + src * a


def drop_shadow(mask_cov, dx=3, dy=3, blur=2, strength=0.45):
    """Soft shadow of a coverage mask, shifted down-right, inside the array."""
    h, w = mask_cov.shape
    s = np.zeros_like(mask_cov)
    s[dy:, dx:] = mask_cov[:h - dy, :w - dx]
    for _ in range(blur):
        s = (s + np.roll(s, 1, 0) + np.roll(s, -1, 0) + np.roll(s, 1, 1) + np.roll(s, -1, 1)) / 5.0
    return 1.0 - strength * s


def box_blur(a, r):
    """Separable box blur with edge clamping (r passes of a 3-tap filter)."""
    out = a.astype(np.float64)
    for _ in range(r):
        p = np.pad(out, [(1, 1), (1, 1)] + [(0, 0)] * (out.ndim - 2), mode='edge')
        out = (p[:-2, 1:-1] + p[1:-1, 1:-1] + p[2:, 1:-1]) / 3.0
        p = np.pad(out, [(1, 1), (1, 1)] + [(0, 0)] * (out.ndim - 2), mode='edge')
        out = (p[1:-1, :-2] + p[1:-1, 1:-1] + p[1:-1, 2:]) / 3.0
    return out


def gaussian_blur(a, sigma):
    """Blur by repeated box filtering (close to a gaussian), edge clamped."""
    passes = max(1, int(round(sigma * sigma * 1.5)))
    return box_blur(a, passes)


def downsample(a, f):
    h, w = a.shape[0] // f, a.shape[1] // f
    a = a[:h * f, :w * f]
    if a.ndim == 2:
        return a.reshape(h, f, w, f).mean(axis=(1, 3))
    return a.reshape(h, f, w, f, a.shape[2]).mean(axis=(1, 3))


# ---------------------------------------------------------------- files

def to_image(rgb, alpha=None):
    rgb8 = (clamp01(rgb) * 255.0 + 0.5).astype(np.uint8)
    if alpha is None:
        return Image.fromarray(rgb8, 'RGB')
    a8 = (clamp01(alpha) * 255.0 + 0.5).astype(np.uint8)
    return Image.fromarray(np.dstack([rgb8, a8]), 'RGBA')


def _png_chunk(kind, data):
    crc = zlib.crc32(kind + data) & 0xffffffff
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', crc)


PNG_COLOUR_TYPES = {'L': 0, 'LA': 4, 'RGB': 2, 'RGBA': 6}


def png_bytes(img):
    """The PNG file of an 8-bit grey, RGB or RGBA picture. Every row is
    stored unfiltered (filter type 0): the game decodes its sheets at every
    start, and undoing a row filter costs the decoder more than the few
    percent of file size the filters save (the predicting filter most
    encoders pick costs as much again as the rest of the decoding)."""
    if img.mode not in PNG_COLOUR_TYPES:
        img = img.convert('RGBA' if 'A' in img.getbands() or 'transparency' in img.info else 'RGB')
    a = np.ascontiguousarray(np.asarray(img, dtype=np.uint8))
    h, w = a.shape[0], a.shape[1]
    rows = a.reshape(h, -1)
    raw = np.hstack([np.zeros((h, 1), np.uint8), rows]).tobytes()
    header = struct.pack('>IIBBBBB', w, h, 8, PNG_COLOUR_TYPES[img.mode], 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + _png_chunk(b'IHDR', header) + _png_chunk(b'IDAT', zlib.compress(raw, 9)) +
            _png_chunk(b'IEND', b''))


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as out:
        out.write(png_bytes(img))


def save_jpg(img, path, quality=92):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert('RGB').save(path, format='JPEG', quality=quality, subsampling=0,
                            optimize=False, progressive=False)


def save_bmp(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, format='BMP')


def assemble_sheet(blocks, bw, bh, gap=2, bg=(0, 0, 0, 0), mode='RGBA'):
    """blocks: list of rows of PIL images (bw x bh); rows may differ in
    length. Block (j, k) goes to x = k * (bw + gap), y = j * (bh + gap)."""
    cols = max(len(r) for r in blocks)
    w = cols * (bw + gap) - gap
    h = len(blocks) * (bh + gap) - gap
    sheet = Image.new(mode, (w, h), bg)
    for j, row in enumerate(blocks):
        for k, im in enumerate(row):
            sheet.paste(im.convert(mode), (k * (bw + gap), j * (bh + gap)))
    return sheet


def zoom_nearest(img, f):
    """Nearest-neighbour zoom that keeps row and column 0, as the game's
    zoom does: destination pixel i takes source pixel floor(i / f)."""
    a = np.asarray(img)
    h, w = int(a.shape[0] * f), int(a.shape[1] * f)
    ys = np.minimum((np.arange(h) / f + 1e-6).astype(int), a.shape[0] - 1)
    xs = np.minimum((np.arange(w) / f + 1e-6).astype(int), a.shape[1] - 1)
    return Image.fromarray(a[ys][:, xs], img.mode)
