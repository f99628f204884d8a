# SPDX-License-Identifier: GPL-2.0-or-later
"""The two graphics themes: palettes and character, shared by every sheet.

"classic": a cool, clean, blue-grey ship; painted bulkheads with a lit
trim channel in the deck colour, light metal floor plates.
"ember": a warm, worn ship of copper and soot; riveted copper bulkheads with
verdigris, dark tread-plate floors, embers glowing in the deck colour.
"""
from lib import hexrgb

DECK_NAMES = ['steel blue', 'green', 'amber', 'red', 'violet', 'teal', 'dark']

THEMES = {
    'classic': {
        'seed': 1100,
        'wall': hexrgb('#98a6b6'),        # bulkhead paint
        'wall_dark': hexrgb('#4b5868'),   # bevel foot, grooves
        'wall_hi': hexrgb('#dde6ef'),     # catch light on edges
        'door': hexrgb('#c3ccd6'),
        'door_dark': hexrgb('#5d6978'),
        'metal': hexrgb('#8592a2'),       # machinery, consoles
        'metal_dark': hexrgb('#394350'),
        'screen': hexrgb('#7fe6ff'),
        'refresh': hexrgb('#a8f6ff'),
        'void': hexrgb('#04060c'),
        'star': hexrgb('#cfe0ff'),
        'floors': [hexrgb(h) for h in
                   ['#4a6282', '#466a52', '#6c5e3e', '#6a4446', '#574c78', '#3c6668', '#23272e']],
        'accents': [hexrgb(h) for h in
                    ['#6fb8ff', '#7ee38c', '#ffbb44', '#ff5b4f', '#b98dff', '#5fe6d8', '#3c444e']],
        'worn': 0.0,
    },
    'ember': {
        'seed': 2200,
        'wall': hexrgb('#a8643a'),        # copper plate
        'wall_dark': hexrgb('#3a2116'),   # soot in the joints
        'wall_hi': hexrgb('#f2b982'),
        'door': hexrgb('#7d5a3c'),        # bronze doors
        'door_dark': hexrgb('#2e1c12'),
        'metal': hexrgb('#7a5a40'),
        'metal_dark': hexrgb('#2a1c14'),
        'screen': hexrgb('#ffb060'),      # amber tube screens
        'refresh': hexrgb('#ffc860'),
        'void': hexrgb('#0a0605'),
        'star': hexrgb('#ffe2c0'),
        'verdigris': hexrgb('#4f8c74'),
        'floors': [hexrgb(h) for h in
                   ['#333842', '#343b2b', '#45352a', '#432826', '#3a3044', '#2a3c36', '#1a1612']],
        'accents': [hexrgb(h) for h in
                    ['#6eaadc', '#a3d464', '#ff9c32', '#ff4c2a', '#c474e4', '#44cca8', '#3c2c1e']],
        'worn': 1.0,
    },
}

ALERT_COLOURS = [hexrgb(h) for h in ['#3cf060', '#ffe840', '#ff9e20', '#ff3228']]
