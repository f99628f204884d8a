# SPDX-License-Identifier: GPL-2.0-or-later
"""Writing the generated pictures as PNG files that are the same bytes for the
same picture, so a build of unchanged sources changes no file."""
import os


def save_png(image, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # No time or text chunks: the same picture gives the same bytes.
    image.save(path, format="PNG", optimize=False, compress_level=9)
