#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-builds the game, the tools and the tests for 32-bit ARM (armhf) into
# build-armhf/ with Debian's cross toolchain, and runs the unit tests under
# qemu-arm-static. The armhf libraries come from Debian's armhf packages,
# downloaded by a private apt setup into build-armhf/apt/ and unpacked into
# build-armhf/sysroot/ (the machine's own packages stay as they are: the
# multiarch armhf -dev packages of SDL 1.2 would replace the native ones).
# Installs what is missing first. Exits non-zero on any failure.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/build-armhf"
SYSROOT="$OUT/sysroot"
APTDIR="$OUT/apt"
JOBS="$(nproc)"
[ "$JOBS" -le 8 ] || JOBS=8
sh "$ROOT/scripts/setup.sh" g++-arm-linux-gnueabihf qemu-user-static cmake make pkg-config \
  python3 python3-pil python3-numpy fonts-dejavu-core
ARMHF_PACKAGES="libc6-dev libstdc++-12-dev libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev \
libsdl-gfx1.2-dev libmikmod-dev libgtest-dev"

if [ "$(cat "$SYSROOT/.packages" 2>/dev/null)" != "$ARMHF_PACKAGES" ]; then
  echo "== armhf sysroot in $SYSROOT"
  rm -rf "$SYSROOT" "$APTDIR"
  mkdir -p "$APTDIR/state/lists/partial" "$APTDIR/cache/archives/partial" "$APTDIR/etc/parts"
  : >"$APTDIR/state/status"  # nothing installed: apt fetches every dependency
  for suite in "debian bookworm" "debian bookworm-updates" "debian-security bookworm-security"; do
    set -- $suite
    echo "deb [arch=armhf signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/$1 $2 main"
  done >"$APTDIR/etc/sources.list"
  apt_private() {
    apt-get -q -o Dir::Etc::SourceList="$APTDIR/etc/sources.list" -o Dir::Etc::SourceParts="$APTDIR/etc/parts" \
      -o Dir::Etc::Preferences="$APTDIR/etc/preferences" -o Dir::Etc::PreferencesParts="$APTDIR/etc/parts" \
      -o Dir::State="$APTDIR/state" -o Dir::State::status="$APTDIR/state/status" -o Dir::Cache="$APTDIR/cache" \
      -o APT::Architecture=armhf -o APT::Architectures::=armhf -o Debug::NoLocking=1 "$@"
  }
  apt_private update >"$OUT/apt.log" 2>&1 || { cat "$OUT/apt.log"; exit 1; }
  # shellcheck disable=SC2086
  apt_private install -y --download-only --no-install-recommends $ARMHF_PACKAGES >>"$OUT/apt.log" 2>&1 ||
    { cat "$OUT/apt.log"; exit 1; }
  mkdir -p "$SYSROOT"
  for deb in "$APTDIR"/cache/archives/*.deb; do dpkg-deb -x "$deb" "$SYSROOT"; done
  # Only libraries and headers are wanted: no ARM program of the sysroot may
  # stand in for the machine's own under the emulator.
  rm -rf "$SYSROOT/bin" "$SYSROOT/sbin" "$SYSROOT/usr/bin" "$SYSROOT/usr/sbin"
  echo "$(ls "$APTDIR"/cache/archives/*.deb | wc -l) armhf packages unpacked"
  echo "$ARMHF_PACKAGES" >"$SYSROOT/.packages"
fi

echo "== cross-build for armhf"
cmake -S "$ROOT" -B "$OUT" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/armhf-toolchain.cmake" \
  -DCORVANE_TESTS=ON -DCORVANE_WERROR=ON >/dev/null
cmake --build "$OUT" -j"$JOBS"
file "$OUT/corvane" | sed "s|$OUT/||"

echo "== unit tests under qemu-arm-static"
# The tests start the real programs, and death tests the test binary again,
# through the emulator named here; QEMU_LD_PREFIX gives it the libraries.
CORVANE_EMULATOR="$(command -v qemu-arm-static)"
QEMU_LD_PREFIX="$SYSROOT"
export CORVANE_EMULATOR QEMU_LD_PREFIX SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
(cd "$OUT" && ctest --output-on-failure --no-tests=error -j"$JOBS" --timeout 300)
echo "== armhf build and tests passed"
