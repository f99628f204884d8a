#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is missing, builds the game and its tools in build/ and starts
# the game from there.
# Arguments are passed on to the game, for example: scripts/play.sh --window
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
sh "$ROOT/scripts/setup.sh" g++ make cmake pkg-config \
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev
cmake -S "$ROOT" -B "$ROOT/build" -DCORVANE_TESTS=OFF -DCORVANE_WERROR=OFF >/dev/null
# The game and the tools the README names (corvane-check, corvane-sim, corvane-bench).
cmake --build "$ROOT/build" -j"$(nproc)"
cd "$ROOT/build"
exec ./corvane "$@"
