# SPDX-License-Identifier: GPL-2.0-or-later
"""Writing the generated pictures as PNG files that are the same bytes for the
same picture, so a build of unchanged sources changes no file: the picture
generators' own writer, which stores every row unfiltered, since the game
decodes the side views at every start."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "pictures"))
from lib import save_png  # noqa: E402

__all__ = ["save_png"]
