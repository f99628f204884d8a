"""Builds every picture of the game into graphics/ (and the art sheets into
docs/art/). Run through ./build; the same run always writes the same bytes."""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..', '..'))
sys.path.insert(0, HERE)

import lib  # noqa: E402
import tiles  # noqa: E402

GFX = os.path.join(ROOT, 'graphics')
ART = os.path.join(ROOT, 'docs', 'art')
THEME_NAMES = ['classic', 'ember']


def theme_dir(name):
    return os.path.join(GFX, name + '_theme')


def step(label, fn, *args):
    t = time.time()
    fn(*args)
    print('   %-28s %5.1f s' % (label, time.time() - t), flush=True)


def build_tiles(theme):
    rows = tiles.tile_images(theme)
    sheet = lib.assemble_sheet(rows, 64, 64, mode='RGB')
    lib.save_png(sheet, os.path.join(theme_dir(theme), 'map_blocks.png'))


def main(argv):
    only = argv[1:] or None
    for theme in THEME_NAMES:
        if only is None or 'tiles' in only:
            step(theme + ' tiles', build_tiles, theme)


if __name__ == '__main__':
    main(sys.argv)
