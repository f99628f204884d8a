#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-builds the game, the tools and the tests for 32-bit ARM (armhf) and
# 64-bit ARM (arm64) into build-armhf/ and build-arm64/ with Debian's cross
# toolchains, and runs the unit tests under qemu-user. Name one architecture
# to test only that one: scripts/arm-test.sh arm64. The libraries come from a
# sysroot of Debian's packages for that architecture (scripts/cross.sh).
# Installs what is missing first. Exits non-zero on any failure.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
JOBS="$(nproc)"
[ "$JOBS" -le 8 ] || JOBS=8
[ $# -gt 0 ] || set -- armhf arm64

for CROSS_ARCH in "$@"; do
  . "$ROOT/scripts/cross.sh"
  cross_setup
  OUT="$ROOT/build-$CROSS_ARCH"
  echo "== cross-build for $CROSS_ARCH"
  cross_configure "$OUT" -DCORVANE_TESTS=ON -DCORVANE_WERROR=ON
  cmake --build "$OUT" -j"$JOBS"
  file "$OUT/corvane" | sed "s|$OUT/||"

  echo "== $CROSS_ARCH unit tests under $CROSS_QEMU"
  # The tests start the real programs, and death tests the test binary again,
  # through the emulator named here; QEMU_LD_PREFIX gives it the libraries.
  (
    CORVANE_EMULATOR="$(command -v "$CROSS_QEMU")"
    QEMU_LD_PREFIX="$CROSS_SYSROOT"
    export CORVANE_EMULATOR QEMU_LD_PREFIX SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    cd "$OUT" && ctest --output-on-failure --no-tests=error -j"$JOBS" --timeout 300
  )
  echo "== $CROSS_ARCH build and tests passed"
done
