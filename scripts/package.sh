#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package of the game in build-package/: the game, its data,
# corvane-check, the desktop entry, icons, man page and AppStream metadata,
# installed under /usr. Installs what is missing for the build first.
# Install the result with: apt install ./build-package/corvane_<version>_<arch>.deb
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build-package"
sh "$ROOT/scripts/setup.sh" g++ make cmake pkg-config dpkg-dev file \
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCORVANE_TESTS=OFF -DCORVANE_WERROR=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target corvane corvane-check
rm -f "$BUILD"/corvane_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
deb="$(ls "$BUILD"/corvane_*.deb)"
dpkg-deb --field "$deb" Package Version Architecture Depends
echo "Built $deb"
