#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Names every PNG file under the given folders that stores a row with a
filter other than none (type 0), and exits 1 if there is one.

The game decodes its sheets at every start; undoing a row filter, above all
the predicting one most encoders choose, costs the decoder more than the few
percent of file size it saves, so the generators store rows unfiltered.
"""
import os
import struct
import sys
import zlib


def row_filters(path):
    """The set of filter types of the rows of an 8-bit, non-interlaced PNG."""
    with open(path, 'rb') as f:
        data = f.read()
    at, idat, header = 8, b'', None
    while at + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    w, h, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    if depth != 8 or interlace != 0:
        return {'depth %d, interlace %d' % (depth, interlace)}
    raw = zlib.decompress(idat)
    stride = 1 + w * channels
    return {raw[y * stride] for y in range(h)}


def main(folders):
    bad = 0
    for folder in folders:
        for base, _, names in sorted(os.walk(folder)):
            for name in sorted(names):
                if name.endswith('.png'):
                    path = os.path.join(base, name)
                    filters = row_filters(path)
                    if filters != {0}:
                        print('%s: row filters %s' % (path, sorted(filters, key=str)))
                        bad += 1
    if bad == 0:
        print('every row of every PNG is unfiltered')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
