#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Draws the desktop icons from the game's window icon graphics/quilicon.bmp:
its plain background made transparent, at 32 x 32 as it is and at 64 x 64 and
128 x 128 with every pixel doubled or quadrupled, so the droid stays crisp.
Writes packaging/icons/corvane-<size>.png; --check compares with the committed
files instead and exits 1 when they differ."""
import io
import os
import sys

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, 'graphics', 'quilicon.bmp')
OUT = os.path.join(ROOT, 'packaging', 'icons')
SIZES = (32, 64, 128)


def icons():
    base = Image.open(SOURCE).convert('RGBA')
    background = base.getpixel((0, 0))  # the window icon's corner is its backdrop
    pixels = [(0, 0, 0, 0) if p == background else p for p in base.getdata()]
    clear = Image.new('RGBA', base.size)
    clear.putdata(pixels)
    for size in SIZES:
        picture = clear.resize((size, size), Image.NEAREST)
        data = io.BytesIO()
        picture.save(data, 'PNG', optimize=True)  # no time stamp: the same bytes every run
        yield os.path.join(OUT, 'corvane-%d.png' % size), data.getvalue()


def main():
    check = sys.argv[1:] == ['--check']
    stale = []
    for path, data in icons():
        if check:
            try:
                with open(path, 'rb') as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(path)
        else:
            os.makedirs(OUT, exist_ok=True)
            with open(path, 'wb') as f:
                f.write(data)
    for path in stale:
        print('out of date: %s (run packaging/make_icon.py)' % os.path.relpath(path, ROOT))
    return 1 if stale else 0


if __name__ == '__main__':
    sys.exit(main())
