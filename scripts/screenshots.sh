#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Plays the game briefly under Xvfb and keeps its F12 screenshots: at scale 1.0
# and 0.5, with each theme, on 16- and 24-bit displays. The pictures go to
# build/screenshots/ as PNG, named scale_theme_depth.png. With
# CORVANE_XVFB_DISPLAY=N the X server runs as display :N, else on a free one.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
sh "$ROOT/scripts/setup.sh" g++ make cmake pkg-config \
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev \
  xvfb xauth xdotool python3-pil
cmake -S "$ROOT" -B "$ROOT/build" >/dev/null
cmake --build "$ROOT/build" -j"$(nproc)" --target corvane
OUT="$ROOT/build/screenshots"
mkdir -p "$OUT"
HOME_DIR="$(mktemp -d)"
trap 'rm -rf "$HOME_DIR"' EXIT
if [ -n "$CORVANE_XVFB_DISPLAY" ]; then XVFB_SERVER="-n $CORVANE_XVFB_DISPLAY"; else XVFB_SERVER="-a"; fi
cd "$ROOT/build"
for scale in 1.0 0.5; do
  for theme in classic ember; do
    for depth in 16 24; do
      mkdir -p "$HOME_DIR/.corvaneClassic"
      printf 'Corvane Version = 0.1.0\nTheme_Name = %s\nDroid_Talk = 1\n' "$theme" >"$HOME_DIR/.corvaneClassic/config"
      rm -f Screenshot_0.bmp
      # Space cuts the briefing short and ends the intro; the Influencer
      # walks right and down for a moment, then F12.
      HOME="$HOME_DIR" SDL_AUDIODRIVER=dummy xvfb-run $XVFB_SERVER -s "-screen 0 800x600x$depth" sh -c "
        ./corvane --window --nosound --scale=$scale >/dev/null 2>&1 &
        pid=\$!
        sleep 3
        xdotool search --sync --name Corvane windowfocus >/dev/null 2>&1
        xdotool mousemove 10 10
        xdotool keydown space; sleep 0.15; xdotool keyup space; sleep 0.5
        xdotool keydown space; sleep 0.15; xdotool keyup space; sleep 0.5
        xdotool keydown Right; sleep 0.6; xdotool keyup Right
        xdotool keydown Down; sleep 0.4; xdotool keyup Down
        sleep 0.3
        xdotool key F12
        sleep 0.5
        kill \$pid"
      name="$OUT/${scale}_${theme}_${depth}.png"
      /usr/bin/python3 -c "import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2])" \
        Screenshot_0.bmp "$name"
      rm -f Screenshot_0.bmp
      echo "$name"
    done
  done
done
