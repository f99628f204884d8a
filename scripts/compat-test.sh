#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the unit tests of a build folder (default build/, already built) once
# more against the SDL 1.2 that newer systems ship: the compatibility layer
# over SDL2 (Debian's libsdl1.2-compat). The package is fetched with
# apt-get download and unpacked with dpkg-deb -x into <build>/compat-sdl/, never
# installed: the machine's own SDL 1.2 stays as it is. LD_LIBRARY_PATH puts the
# layer in front; SDL_image, SDL_mixer and SDL_gfx load libSDL-1.2.so.0 and so
# follow it. Fails if the tests would not load the layer, or on any failure.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
OUT="$BUILD/compat-sdl"
JOBS="$(nproc)"
sh "$ROOT/scripts/setup.sh" libsdl2-2.0-0

# The version apt offers now, or the one unpacked before when apt knows none.
version="$(apt-cache show --no-all-versions libsdl1.2-compat 2>/dev/null | sed -n 's/^Version: //p')"
[ -n "$version" ] || version="$(cat "$OUT/.version" 2>/dev/null || true)"
[ -n "$version" ] || { echo "compat-test.sh: apt knows no libsdl1.2-compat (run apt-get update)" >&2; exit 1; }
if [ "$(cat "$OUT/.version" 2>/dev/null)" != "$version" ]; then
  echo "== libsdl1.2-compat $version unpacked into $OUT"
  rm -rf "$OUT"
  mkdir -p "$OUT/deb"
  # apt's download user may not write into the build folder: the warning says so, the file still comes.
  (cd "$OUT/deb" && apt-get download "libsdl1.2-compat=$version") >"$OUT/apt.log" 2>&1 ||
    { cat "$OUT/apt.log"; exit 1; }
  dpkg-deb -x "$OUT"/deb/libsdl1.2-compat_*.deb "$OUT/root"
  echo "$version" >"$OUT/.version"
fi
layer="$(find "$OUT/root" -name libSDL-1.2.so.0 | head -n 1)"
[ -n "$layer" ] || { echo "compat-test.sh: no libSDL-1.2.so.0 in $OUT/root" >&2; exit 1; }
LD_LIBRARY_PATH="$(dirname "$layer")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export LD_LIBRARY_PATH

# The loader's own account of a test that opens video: the SDL 1.2 it starts
# must be the layer, and the layer the SDL2 it loads when video starts.
loaded="$(LD_DEBUG=libs "$BUILD/corvane_tests" --gtest_filter='MakeCursorTest.*' 2>&1 >/dev/null |
  sed -n 's/.*calling init: \(.*libSDL[-_2].*\)$/\1/p' | sort -u)"
sdl12="$(printf '%s\n' "$loaded" | grep 'libSDL-1\.2\.so\.0$' || true)"
if [ "$sdl12" != "$layer" ] || ! printf '%s\n' "$loaded" | grep -q 'libSDL2-2\.0\.so\.0$'; then
  echo "compat-test.sh: the tests would not run on the compatibility layer; the SDL libraries they start:" >&2
  printf '%s\n' "$loaded" >&2
  exit 1
fi
echo "== unit tests against libsdl1.2-compat $version ($(printf '%s\n' "$loaded" | grep -c .) SDL libraries, SDL 1.2 from $layer)"
(cd "$BUILD" && ctest --output-on-failure --no-tests=error -j"$JOBS")
