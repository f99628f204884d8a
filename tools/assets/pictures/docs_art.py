# SPDX-License-Identifier: GPL-2.0-or-later
"""Art sheets in docs/art: a contact sheet per theme and a mock combat view
at full and half scale, drawn the way the game draws (pictures cut from the
sheets, scaled one by one without smoothing, digits put on droid bodies at
the theme's positions, text from the marker-row fonts)."""
import os
import numpy as np
from PIL import Image
import fonts
import lib
import mock
import sprites
import portraits
import screens

BG = (34, 38, 46, 255)


# ---------------------------------------------------------------- fonts

class Font:
    def __init__(self, path, scale=1.0):
        im = Image.open(path).convert('RGBA')
        if scale != 1.0:
            im = lib.zoom_nearest(im, scale)
        a = np.asarray(im)
        sep = tuple(a[0, 0])
        self.im, self.glyphs = im, {}
        code, x, w = 33, 0, a.shape[1]
        while x < w - 1:
            if tuple(a[0, x]) == sep:
                x += 1
                continue
            x0 = x
            while x < w and tuple(a[0, x]) != sep:
                x += 1
            self.glyphs[code] = (x0, x - x0)
            code += 1
        self.count = code - 33
        self.glyphs[32] = (0, self.glyphs[33][1])
        self.height = im.height

    def draw(self, canvas, x, y, text):
        for ch in text:
            gx, gw = self.glyphs.get(ord(ch), (0, 0))
            if ch != ' ' and gw:
                canvas.alpha_composite(self.im.crop((gx, 1, gx + gw, self.im.height)), (int(x), int(y)))
            x += gw
        return x

    def width(self, text):
        return sum(self.glyphs.get(ord(c), (0, 0))[1] for c in text)


def game_font(gfx, name, scale=1.0):
    """The font as the game loads it: the picture drawn at that size when
    there is one, else the design picture zoomed."""
    small = os.path.join(gfx, fonts.scaled_name(name, scale))
    if scale != 1.0 and os.path.exists(small):
        return Font(small)
    return Font(os.path.join(gfx, name), scale)


def cut(sheet, row, col, w=64, h=64):
    x, y = col * (w + 2), row * (h + 2)
    return sheet.crop((x, y, x + w, y + h))


# ---------------------------------------------------------------- combat view

MOCK_DROIDS = [  # (deck x, deck y, type name, phase, influencer)
    (7.0, 3.1, '016', 2, True),
    (9.6, 2.4, '476', 5, False),
    (3.2, 6.8, '234', 1, False),
    (11.9, 3.9, '833', 6, False),
]
MOCK_BULLETS = [(8.0, 3.1, 0, -90.0), (8.7, 2.8, 0, -110.0), (10.9, 3.6, 4, 60.0), (5.9, 6.2, 5, -200.0)]
MOCK_BLASTS = [(6.1, 5.1, 1, 3), (12.5, 2.6, 0, 2)]
MOCK_DECALS = [(9.0, 7.2)]


def combat_view(gfx, theme, colour, scale=1.0, influ=(7.0, 3.1)):
    tdir = os.path.join(gfx, theme + '_theme')
    sheet = Image.open(os.path.join(tdir, 'map_blocks.png')).convert('RGB')
    droids = Image.open(os.path.join(tdir, 'droids.png')).convert('RGBA')
    digits = Image.open(os.path.join(tdir, 'digits.png')).convert('RGBA')
    bullets = Image.open(os.path.join(tdir, 'bullet.png')).convert('RGBA')
    blasts = Image.open(os.path.join(tdir, 'blast.png')).convert('RGBA')
    ashes = Image.open(os.path.join(gfx, 'Ashes.png')).convert('RGBA')
    banner = Image.open(os.path.join(gfx, 'banner.png')).convert('RGBA')
    quil = game_font(gfx, 'quilfont.png', scale)
    small = game_font(gfx, 'font05.png', 0.8)

    def z(im):
        return lib.zoom_nearest(im, scale) if scale != 1.0 else im

    B = int(64 * scale)
    W, H = int(640 * scale), int(480 * scale)
    screen = Image.new('RGBA', (W, H), (0, 0, 0, 255))
    ux, uy, uw, uh = [int(v * scale) for v in (0, 64, 640, 416)]
    cx, cy = ux + uw // 2, uy + uh // 2
    ix, iy = influ
    view = Image.new('RGBA', (uw, uh), (0, 0, 0, 255))
    deck = mock.DECK
    for row in range(int(iy - 5), int(iy + 5)):
        for col in range(int(ix - 6), int(ix + 7)):
            code = deck[row][col] if 0 <= row < len(deck) and 0 <= col < len(deck[0]) else 33
            tx = cx + int(round((col - ix - 0.5) * B)) - ux
            ty = cy + int(round((row - iy - 0.5) * B)) - uy
            view.paste(z(cut(sheet, colour, code)), (tx, ty))

    def put(im, px, py, centred=False):
        if centred:
            x = int(cx - (ix - px) * B - im.width // 2) - ux
            y = int(cy - (iy - py) * B - im.height // 2) - uy
        else:
            x = int(cx + (px - ix) * B - B // 2) - ux
            y = int(cy + (py - iy) * B - B // 2) - uy
        layer = Image.new('RGBA', view.size, (0, 0, 0, 0))
        layer.paste(im, (x, y))
        view.alpha_composite(layer)

    for px, py in MOCK_DECALS:
        put(z(cut(ashes, 0, 0)), px, py)
    for px, py, name, ph, me in MOCK_DROIDS:
        body = z(cut(droids, 0 if me else 1, ph)).copy()
        for k, (dx, dy) in enumerate(sprites.DIGIT_POS):
            d = int(name[k]) + (0 if me else 10)
            dig = z(cut(digits, 0, d, 16, 18))
            body.paste(dig, (int(dx * scale), int(dy * scale)))
        put(body, px, py)
    for px, py, t, ang in MOCK_BULLETS:
        im = z(cut(bullets, t, 1)).rotate(ang, expand=True)
        put(im, px, py, centred=True)
    for px, py, t, ph in MOCK_BLASTS:
        put(z(cut(blasts, t, ph)), px, py)
    screen.paste(view, (ux, uy))
    # status strip
    ty = uy + uh - small.height - 5
    small.draw(screen, ux, ty, 'FPS: 58 ')
    small.draw(screen, ux + uw // 2 + int(48 * scale), ty, 'Energy : 87')
    small.draw(screen, ux + (2 * uw) // 3 + int(95 * scale), ty, 'Death: 14')
    # banner with its two texts
    screen.alpha_composite(z(banner), (0, 0))
    lx, ly = int(26 * scale), int(44 * scale)
    rx = int(484 * scale)
    quil.draw(screen, lx, ly - quil.height, 'Weapon    ')
    quil.draw(screen, rx, ly - quil.height, '12340 ')
    # a droid's remark, as the game prints it
    small.draw(screen, cx + B // 3 + int((9.6 - ix) * B), cy - B // 2 + int((2.4 - iy) * B), 'Intruder!')
    return screen.convert('RGB')


def takeover_view(gfx, theme):
    """The circuit board as the takeover screen draws it, with a made-up
    position in the middle of a bout."""
    tdir = os.path.join(gfx, theme + '_theme')
    el = Image.open(os.path.join(tdir, 'to_elem.png')).convert('RGBA')
    bg = Image.open(os.path.join(gfx, 'takeover_bg.jpg')).convert('RGBA')
    droids = Image.open(os.path.join(tdir, 'droids.png')).convert('RGBA')
    banner = Image.open(os.path.join(gfx, 'banner.png')).convert('RGBA')
    quil = Font(os.path.join(gfx, 'quilfont.png'))
    scr = bg.copy()
    ox, oy = 32, 150

    def blit(rect, x, y):
        sx, sy, w, h = rect
        piece = el.crop((sx, sy, sx + w, sy + h))
        scr.alpha_composite(piece, (ox + x, oy + y))
    scr.alpha_composite(cut(droids, 0, 0), (ox + 80, oy - 4))
    scr.alpha_composite(cut(droids, 1, 3), (ox + 440, oy - 4))
    frame = [(48 * k, 196, 46, 16) for k in range(6)]
    blit(frame[0], 20, 30)
    for r in range(12):
        blit(frame[1], 20, 46 + 16 * r)
    blit(frame[2], 20, 46 + 16 * 12)
    blit((62, 214, 60, 38), 258, 16)
    for r in range(12):
        blit((0, 214, 60, 16), 258, 54 + 16 * r)
    blit(frame[3], 510, 30)
    for r in range(12):
        blit(frame[4], 510, 46 + 16 * r)
    blit(frame[5], 510, 46 + 16 * 12)
    circuit = [[[0] * 12 for _ in range(3)] for _ in range(2)]
    for s in range(2):
        circuit[s][1][2:5] = [4, 5, 6]
        circuit[s][2][6:9] = [7, 8, 9]
        circuit[s][2][1] = 3
        circuit[s][1][10] = 2
        circuit[s][2][11] = 1
        circuit[s][1][0] = 10
    owner = [0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 1]
    lead = 0
    blit((34 * lead, 0, 32, 14), 272, 22)
    blit((34 * lead, 0, 32, 14), 272, 36)
    for r in range(12):
        blit((34 * owner[r], 0, 32, 14), 272, 54 + 16 * r)
    live = {(0, 3), (0, 4), (0, 6), (1, 8), (1, 9), (0, 10)}
    for s in range(2):
        for m in range(3):
            for r in range(12):
                e = circuit[s][m][r]
                if m == 0 and (s, r) in live:
                    e = 2
                act = (1 + (r + m) % 4) if (s, r) in live and e not in (1, 10) else 0
                a = act + (5 if s == 1 else 0)
                x = 66 + 64 * m if s == 0 else 318 + 64 * (2 - m)
                blit((66 * e, 16 + 18 * a, 64, 16), x, 52 + 16 * r)
    blit((102, 0, 14, 14), 52, 38 + 16 * 7)
    blit((118, 0, 14, 14), 510, 38 + 16 * 2)
    for k in range(3):
        blit((102, 0, 14, 14), 4, 54 + 16 * k)
        blit((118, 0, 14, 14), 560, 54 + 16 * k)
    scr.alpha_composite(banner, (0, 0))
    quil.draw(scr, 26, 44 - quil.height, 'Finish-42 ')
    quil.draw(scr, 484, 44 - quil.height, '12340 ')
    return scr.convert('RGB')


def console_view(gfx, kind):
    """The console menu (kind 1) or a droid page (kind 2) as drawn."""
    quil = Font(os.path.join(gfx, 'quilfont.png'))
    scr = Image.open(os.path.join(gfx, 'console_bg%d.jpg' % kind)).convert('RGBA')
    banner = Image.open(os.path.join(gfx, 'banner.png')).convert('RGBA')
    scr.alpha_composite(banner, (0, 0))
    quil.draw(scr, 26, 44 - quil.height, 'Logged In ')
    quil.draw(scr, 484, 44 - quil.height, '12340 ')
    if kind == 1:
        fg = Image.open(os.path.join(gfx, 'console_fg.png')).convert('RGBA')
        scr.alpha_composite(fg.crop((100, 0, 200, 256)), (60, 180))
        quil.draw(scr, 75, 104, 'Area : Velmora')
        quil.draw(scr, 75, 104 + quil.height, 'Deck : Bridge    Alert: green')
        y = 180 + 25
        for t in ('Logout from console', '', 'Droid info', '', 'Deck map', '', 'Ship map'):
            quil.draw(scr, 180, y, t)
            y += quil.height
    else:
        L = int(quil.height * 1.2)
        hx, hy, hw, hh = screens.CONSOLE_HEADER
        B = hy + hh
        quil.draw(scr, hx + L, B - 0.9 * L, '  Unit type 476 - Maintenance robot')
        y = 180
        for t in ('Entry : 14', 'Class : maintenance', 'Height :  1.10 m', 'Weight: 110 kg',
                  'Drive : tripedal ', 'Brain : neutronic'):
            quil.draw(scr, 180, y, t)
            y += quil.height
        up = Image.open(os.path.join(gfx, 'arrow_up.png')).convert('RGBA')
        rt = Image.open(os.path.join(gfx, 'arrow_right.png')).convert('RGBA')
        scr.alpha_composite(up, (hx, int(B - L)))
        scr.alpha_composite(rt, (int(hx + hw - L), int(B - 0.9 * L)))
        strip = Image.open(os.path.join(gfx, '476.png')).convert('RGBA')
        dx, dy, dw, dh = screens.CONSOLE_DROID
        scr.alpha_composite(strip.crop((3 * dw, 0, 4 * dw, dh)), (dx, dy))
    return scr.convert('RGB')


def grid_dim(im):
    """The checkerboard darkening behind menus and the briefing."""
    a = np.asarray(im.convert('RGB')).copy()
    yy, xx = np.mgrid[0:a.shape[0], 0:a.shape[1]]
    a[(xx + yy) % 2 == 0] = 0
    return Image.fromarray(a)


# ---------------------------------------------------------------- contact sheets

def on_bg(im, bg=BG):
    out = Image.new('RGBA', im.size, bg)
    out.alpha_composite(im.convert('RGBA'))
    return out


def contact_sheet(gfx, theme):
    tdir = os.path.join(gfx, theme + '_theme')
    W = 1720
    items = []
    quil = Font(os.path.join(gfx, 'quilfont.png'))
    small = Font(os.path.join(gfx, 'font05.png'))

    def label(text):
        im = Image.new('RGBA', (W, quil.height + 6), (0, 0, 0, 0))
        quil.draw(im, 4, 3, text)
        return im
    mb = Image.open(os.path.join(tdir, 'map_blocks.png'))
    items += [label('map_blocks.png (half size): 7 deck colours x 51 tiles'),
              mb.resize((mb.width // 2, mb.height // 2), Image.BOX)]
    items += [label('map_blocks.png, codes 0 to 25 at full size, rows 0 and 3'),
              mb.crop((0, 0, 26 * 66, 64)), mb.crop((0, 3 * 66, 26 * 66, 3 * 66 + 64)),
              label('codes 26 to 50, rows 2 and 6'),
              mb.crop((26 * 66, 2 * 66, 51 * 66, 2 * 66 + 64)), mb.crop((26 * 66, 6 * 66, 51 * 66, 6 * 66 + 64))]
    row = Image.new('RGBA', (W, 140), (0, 0, 0, 0))
    x = 0
    for name in ('droids.png', 'digits.png', 'blast.png'):
        im = on_bg(Image.open(os.path.join(tdir, name)))
        row.paste(im, (x, 0))
        x += im.width + 20
    items += [label('droids.png, digits.png, blast.png'), row]
    row = Image.new('RGBA', (W, 400), (0, 0, 0, 0))
    row.paste(on_bg(Image.open(os.path.join(tdir, 'bullet.png'))), (0, 0))
    row.paste(on_bg(Image.open(os.path.join(tdir, 'to_elem.png'))), (420, 0))
    row.paste(on_bg(Image.open(os.path.join(gfx, 'Ashes.png'))), (1160, 0))
    items += [label('bullet.png, to_elem.png, Ashes.png'), row]
    row = Image.new('RGBA', (W, 480), (0, 0, 0, 0))
    row.paste(combat_view(gfx, theme, 0), (0, 0))
    row.paste(takeover_view(gfx, theme), (660, 0))
    items += [label('combat view and takeover board as drawn by the game'), row]
    for side in ('ship_off.png', 'ship_on.png'):
        p = os.path.join(tdir, side)
        if os.path.exists(p):
            items += [label(side), on_bg(Image.open(p))]
    # pictures outside the themes
    row = Image.new('RGBA', (W, 250), (0, 0, 0, 0))
    for i, n in enumerate(('title.jpg', 'Velmora_briefing.jpg', 'credits.jpg', 'transfer.jpg', 'takeover_bg.jpg')):
        row.paste(Image.open(os.path.join(gfx, n)).resize((320, 240), Image.BOX), (i * 340, 0))
    items += [label('title, briefing, credits, transfer, takeover_bg (half size)'), row]
    row = Image.new('RGBA', (W, 250), (0, 0, 0, 0))
    row.paste(console_view(gfx, 1).resize((320, 240), Image.BOX), (0, 0))
    row.paste(console_view(gfx, 2).resize((320, 240), Image.BOX), (340, 0))
    row.paste(on_bg(Image.open(os.path.join(gfx, 'console_fg.png'))), (680, 0))
    x = 1100
    for n in ('arrow_up.png', 'arrow_down.png', 'arrow_left.png', 'arrow_right.png', 'quilicon.bmp'):
        im = on_bg(Image.open(os.path.join(gfx, n)).convert('RGBA'))
        row.paste(im.resize((im.width * 2, im.height * 2), Image.NEAREST), (x, 0))
        x += im.width * 2 + 12
    items += [label('console menu and droid page as drawn, console_fg.png, arrows, window icon'), row]
    items += [label('banner.png'), Image.open(os.path.join(gfx, 'banner.png'))]
    # portraits: one frame of each, and every frame of one
    row = Image.new('RGBA', (W, 190), (0, 0, 0, 0))
    for i, name in enumerate(portraits.NAMES):
        p = os.path.join(gfx, name + '.png')
        if name == portraits.NAMES[-1]:
            p = os.path.join(gfx, name + '.jpg')
        im = Image.open(p).convert('RGBA')
        fr = im.crop((0, 0, 132, 180)).resize((66, 90), Image.BOX)
        row.paste(on_bg(fr), (i * 70, 0))
        small.draw(row, i * 70 + 18, 92, name)
    items += [label('portraits, first frame of each type (half size)'), row]
    strip = Image.open(os.path.join(gfx, '804.png'))
    n = strip.width // 132
    row = Image.new('RGBA', (W, 100), (0, 0, 0, 0))
    for k in range(n):
        row.paste(on_bg(strip.crop((k * 132, 0, k * 132 + 132, 180)).resize((66, 90), Image.BOX)), (k * 70, 0))
    items += [label('804.png, all %d frames of one turn (half size)' % n), row]
    row = Image.new('RGBA', (W, 190), (0, 0, 0, 0))
    row.paste(on_bg(Image.open(os.path.join(gfx, portraits.NAMES[-1] + '.png'))), (0, 0))
    y = 0
    for name, sc in (('quilfont.png', 1.0), ('quilfont.png', 0.5), ('font05.png', 0.8)):
        f = game_font(gfx, name, sc)
        f.draw(row, 160, y, '%s at %.1f: ABCDEFGHIJKLM abcdefghijklm 0123456789 !?#%%&*()[]{}' % (name, sc))
        y += f.height + 6
    items += [label('962.png (whole picture) and the fonts'), row]
    H = sum(i.height + 8 for i in items) + 8
    out = Image.new('RGBA', (W, H), (18, 20, 26, 255))
    y = 8
    for it in items:
        out.alpha_composite(it.convert('RGBA'), (0, y))
        y += it.height + 8
    return out.convert('RGB')
