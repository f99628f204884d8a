# SPDX-License-Identifier: GPL-2.0-or-later
"""Builds every picture of the game into graphics/ (and the art sheets into
docs/art/). Run through ./build; the same run always writes the same bytes."""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..', '..'))
sys.path.insert(0, HERE)

from PIL import Image  # noqa: E402
import lib  # noqa: E402
import tiles  # noqa: E402
import sprites  # noqa: E402
import takeover  # noqa: E402
import fonts  # noqa: E402
import screens  # noqa: E402
import portraits  # noqa: E402
import docs_art  # noqa: E402
import mock  # noqa: E402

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


CONFIG_HEAD = """Graphics theme "%s" of Corvane.

%s

Everything outside the labelled values below is free text. The game reads the
number of animation phases of each sheet, the speed of the bullet
animations, and where the three digits of a droid's type number stand on a
droid picture (pixels from its top left corner).

"""


def config_theme(theme, character):
    out = [CONFIG_HEAD % (theme, character)]
    out.append('Blasts: the small blast of a bullet and the large blast of a droid.\n')
    out.append('How many phases in Blast one : %d\n' % sprites.BLAST_PHASES[0])
    out.append('How many phases in Blast two : %d\n' % sprites.BLAST_PHASES[1])
    out.append('*** End of themes blast data section ***\n\n')
    out.append('Bullets, one entry per bullet type of the ruleset (row of bullet.png).\n')
    for t, (ph, speed) in enumerate(sprites.BULLET_PHASES):
        out.append('For Bullettype Nr.=%d we will use number of phases=%d '
                   'and number of phase changes per second=%.1f\n' % (t, ph, speed))
    out.append('*** End of themes bullet data section ***\n\n')
    out.append('The three digits of the type number on a droid:\n')
    for name, (dx, dy) in zip(('First', 'Second', 'Third'), sprites.DIGIT_POS):
        out.append('%s digit x : %d\n%s digit y : %d\n' % (name, dx, name, dy))
    out.append('*** End of themes digit data section ***\n\n')
    out.append('**** End of theme data section ****\n')
    return ''.join(out)


CHARACTER = {
    'classic': 'A cool, clean, blue-grey ship: painted bulkheads with lit trim channels.',
    'ember': 'A warm, worn ship of copper and soot: riveted bulkheads, glowing embers.',
}


def build_sprites(theme):
    d = theme_dir(theme)
    lib.save_png(lib.assemble_sheet(sprites.droid_sheet(theme), 64, 64), os.path.join(d, 'droids.png'))
    lib.save_png(lib.assemble_sheet(sprites.digit_sheet(theme), sprites.DIGIT_W, sprites.DIGIT_H),
                 os.path.join(d, 'digits.png'))
    lib.save_png(lib.assemble_sheet(sprites.bullet_sheet(theme), 64, 64), os.path.join(d, 'bullet.png'))
    lib.save_png(lib.assemble_sheet(sprites.blast_sheet(theme), 64, 64), os.path.join(d, 'blast.png'))
    with open(os.path.join(d, 'config.theme'), 'w') as f:
        f.write(config_theme(theme, CHARACTER[theme]))


def build_ashes():
    sheet = lib.assemble_sheet([[sprites.ashes_block(0), sprites.ashes_block(1)]], 64, 64)
    lib.save_png(sheet, os.path.join(GFX, 'Ashes.png'))


def build_takeover(theme):
    lib.save_png(takeover.takeover_sheet(theme), os.path.join(theme_dir(theme), 'to_elem.png'))


def build_fonts():
    for name, face, size, colours, design in fonts.all_fonts():
        lib.save_png(fonts.render_font(face, size, *colours, design=design), os.path.join(GFX, name))


def build_screens():
    lib.save_jpg(screens.title_picture(), os.path.join(GFX, 'title.jpg'))
    lib.save_jpg(screens.briefing_picture(), os.path.join(GFX, 'Velmora_briefing.jpg'))
    lib.save_jpg(screens.transfer_picture(), os.path.join(GFX, 'transfer.jpg'))
    lib.save_jpg(screens.takeover_background(), os.path.join(GFX, 'takeover_bg.jpg'))
    lib.save_jpg(screens.console_bg(1), os.path.join(GFX, 'console_bg1.jpg'))
    lib.save_jpg(screens.console_bg(2), os.path.join(GFX, 'console_bg2.jpg'))
    lib.save_png(screens.console_fg(), os.path.join(GFX, 'console_fg.png'))
    for d in ('up', 'down', 'left', 'right'):
        lib.save_png(screens.arrow(d), os.path.join(GFX, 'arrow_%s.png' % d))
    lib.save_png(screens.banner(), os.path.join(GFX, 'banner.png'))
    body = lib.assemble_sheet(sprites.droid_sheet('classic'), 64, 64).crop((0, 0, 64, 64))
    lib.save_bmp(screens.window_icon(body), os.path.join(GFX, 'quilicon.bmp'))
    frames = []
    for name in ('016', '108', '234', '312', '441', '552', '646', '804'):
        md, r = portraits.build(portraits.DESIGNS[name])
        frames.append(portraits.frame_image(md, 0.45, r))
    floor = tiles.tile_images('classic')[0][0]
    lib.save_jpg(screens.credits_picture(frames, floor), os.path.join(GFX, 'credits.jpg'))


LAST = portraits.NAMES[-1]


def build_portraits(names=None):
    ground = screens.portrait_ground().convert('RGBA')
    for name in names or portraits.NAMES:
        md, r = portraits.build(portraits.DESIGNS[name])
        strip = portraits.strip(md, r)
        if name == LAST:
            # the last type's strip is a JPEG on the console's display
            # ground, so that its .png can be the whole picture
            bg = Image.new('RGBA', strip.size)
            for k in range(strip.width // portraits.FW):
                bg.paste(ground, (k * portraits.FW, 0))
            bg.alpha_composite(strip)
            lib.save_jpg(bg, os.path.join(GFX, name + '.jpg'), quality=94)
            lib.save_png(portraits.frame_image(md, -0.45, r), os.path.join(GFX, name + '.png'))
        else:
            lib.save_png(strip, os.path.join(GFX, name + '.png'))


def build_docs():
    for theme in THEME_NAMES:
        lib.save_png(docs_art.contact_sheet(GFX, theme), os.path.join(ART, theme + '_sheet.png'))
    view = docs_art.combat_view(GFX, 'classic', 0)
    lib.save_png(view, os.path.join(ART, 'combat_classic_full.png'))
    lib.save_png(docs_art.combat_view(GFX, 'classic', 0, scale=0.5), os.path.join(ART, 'combat_classic_half.png'))
    lib.save_png(docs_art.combat_view(GFX, 'ember', 2), os.path.join(ART, 'combat_ember_full.png'))
    lib.save_png(docs_art.combat_view(GFX, 'ember', 2, scale=0.5), os.path.join(ART, 'combat_ember_half.png'))
    lib.save_png(docs_art.takeover_view(GFX, 'classic'), os.path.join(ART, 'takeover_classic.png'))
    lib.save_png(docs_art.console_view(GFX, 1), os.path.join(ART, 'console_menu.png'))
    lib.save_png(docs_art.console_view(GFX, 2), os.path.join(ART, 'console_droid_page.png'))
    for theme in THEME_NAMES:
        sheet = Image.open(os.path.join(theme_dir(theme), 'map_blocks.png')).convert('RGB')
        lib.save_png(mock.deck_picture(sheet, 0 if theme == 'classic' else 2),
                     os.path.join(ART, 'mock_deck_%s.png' % theme))


def main(argv):
    only = argv[1:] or None
    for theme in THEME_NAMES:
        if only is None or 'tiles' in only:
            step(theme + ' tiles', build_tiles, theme)
        if only is None or 'sprites' in only:
            step(theme + ' sprites', build_sprites, theme)
        if only is None or 'takeover' in only:
            step(theme + ' takeover pieces', build_takeover, theme)
    if only is None or 'sprites' in only:
        step('remains', build_ashes)
    if only is None or 'fonts' in only:
        step('fonts', build_fonts)
    if only is None or 'screens' in only:
        step('screens', build_screens)
    if only is None or 'portraits' in only:
        step('portraits', build_portraits)
    if only is None or 'docs' in only:
        step('art sheets', build_docs)


if __name__ == '__main__':
    main(sys.argv)
