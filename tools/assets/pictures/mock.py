# SPDX-License-Identifier: GPL-2.0-or-later
"""A small made-up deck drawn from the tile sheet, to see tiles as players do."""
from PIL import Image

DECK = [
    [33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33],
    [33, 7, 10, 10, 10, 8, 10, 10, 18, 10, 10, 10, 10, 9, 33],
    [33, 11, 0, 0, 0, 11, 25, 0, 0, 0, 0, 0, 38, 11, 33],
    [33, 11, 0, 32, 0, 29, 0, 0, 0, 0, 13, 44, 0, 11, 33],
    [33, 24, 0, 0, 16, 11, 0, 0, 43, 43, 0, 0, 0, 23, 33],
    [33, 4, 10, 21, 10, 5, 10, 20, 10, 10, 10, 8, 10, 6, 33],
    [33, 11, 12, 0, 0, 11, 0, 0, 0, 0, 0, 11, 45, 11, 33],
    [33, 11, 0, 0, 34, 27, 0, 14, 0, 17, 0, 22, 0, 11, 33],
    [33, 11, 48, 0, 0, 11, 0, 0, 0, 0, 26, 11, 47, 11, 33],
    [33, 1, 10, 10, 10, 2, 10, 10, 10, 10, 10, 3, 33, 33, 33],
    [33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33],
]


def cut(sheet, row, col, w=64, h=64):
    x, y = col * (w + 2), row * (h + 2)
    return sheet.crop((x, y, x + w, y + h))


def deck_picture(sheet, colour, deck=DECK, fix=None):
    rows, cols = len(deck), len(deck[0])
    img = Image.new('RGB', (cols * 64, rows * 64))
    for j in range(rows):
        for i in range(cols):
            code = deck[j][i]
            img.paste(cut(sheet, colour, code), (i * 64, j * 64))
    return img
