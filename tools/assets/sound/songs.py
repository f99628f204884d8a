# SPDX-License-Identifier: GPL-2.0-or-later
"""Builds every song of scores/ into a module: scores/NAME.score becomes
NAME.mod in the output folder. Usage: songs.py OUTPUT_FOLDER [SCORE ...]"""

import glob
import os
import sys
import zlib

import score

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    out_dir = sys.argv[1]
    paths = sys.argv[2:] or sorted(glob.glob(os.path.join(HERE, "scores", "*.score")))
    os.makedirs(out_dir, exist_ok=True)
    for path in paths:
        name = os.path.splitext(os.path.basename(path))[0]
        try:
            song = score.Score(path)
            # The seed comes from the song's name, so each song's drums have their own noise.
            module = song.build(zlib.crc32(name.encode("ascii")))
        except score.ScoreError as e:
            sys.exit("songs.py: %s" % e)
        with open(os.path.join(out_dir, name + ".mod"), "wb") as f:
            f.write(module.to_bytes())


if __name__ == "__main__":
    main()
