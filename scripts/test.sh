#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is missing, then builds and runs every test: the unit tests,
# each in a process of its own and all in one process in a shuffled order from
# a working folder outside the checkout, once more on the compatibility layer
# of SDL 1.2 over SDL2 (scripts/compat-test.sh), the same tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a
# short while. Exits non-zero on any failure.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
JOBS="$(nproc)"
sh "$ROOT/scripts/setup.sh" g++ make cmake pkg-config \
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev libmikmod-dev \
  googletest libgtest-dev clang libclang-rt-14-dev \
  python3 python3-pil python3-numpy python3-pyflakes fonts-dejavu-core clang-format
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== include graph"
/usr/bin/python3 "$ROOT/scripts/check_includes.py"

echo "== python tools"
/usr/bin/python3 -m pyflakes "$ROOT/tools" "$ROOT/scripts"

echo "== formatting"
git -C "$ROOT" ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' |
  grep -v '^tests/fixtures/' | (cd "$ROOT" && xargs clang-format --dry-run -Werror)

# The whole test binary of a build as one process, run from an empty folder
# outside the checkout: no test may lean on another's leftovers, and the data
# is found through the source folder, as from a build folder anywhere.
one_process() {
  build="$1"
  shift
  outside="$(mktemp -d)"
  if ! (cd "$outside" && "$build/corvane_tests" "$@" >"$build/one_process.log" 2>&1); then
    grep -E -A3 '^\[  FAILED|: Failure$|ERROR: AddressSanitizer|runtime error' "$build/one_process.log" | head -n 60
    echo "the tests failed as one process: $build/one_process.log ($*)"
    rm -rf "$outside"
    exit 1
  fi
  rm -rf "$outside"
  grep -E '^\[  PASSED' "$build/one_process.log"
}

echo "== unit tests"
cmake -S "$ROOT" -B "$ROOT/build" -DCORVANE_TESTS=ON -DCORVANE_WERROR=ON >/dev/null
cmake --build "$ROOT/build" -j"$JOBS"
(cd "$ROOT/build" && ctest --output-on-failure --no-tests=error -j"$JOBS")

# A new order for each commit, the same for every run of one commit (so a
# failure repeats); TEST_SHUFFLE_SEED chooses another.
SEED="${TEST_SHUFFLE_SEED:-$(( 0x$(git -C "$ROOT" rev-parse --short=7 HEAD 2>/dev/null || echo 1) % 100000 ))}"
echo "== unit tests as one process, shuffled with seed $SEED, outside the checkout"
one_process "$ROOT/build" --gtest_shuffle --gtest_random_seed="$SEED"

echo "== unit tests against the SDL 1.2 of newer systems, the compatibility layer over SDL2"
sh "$ROOT/scripts/compat-test.sh" "$ROOT/build"

# The sanitizer build lives outside the checkout, so its ctest run also shows
# that the tests find their data from a build folder anywhere.
SANITIZE="${CORVANE_SANITIZE_BUILD:-${XDG_CACHE_HOME:-$HOME/.cache}/corvane/build-sanitize-$(printf %s "$ROOT" | md5sum | cut -c1-8)}"
echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, built in $SANITIZE"
cmake -S "$ROOT" -B "$SANITIZE" -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_TESTS=ON -DCORVANE_WERROR=ON >/dev/null
cmake --build "$SANITIZE" -j"$JOBS"
(cd "$SANITIZE" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --no-tests=error -j"$JOBS")

echo "== unit tests as one process under the sanitizers, outside the checkout"
(
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
  one_process "$SANITIZE"
)

echo "== one simulated minute of random play, drawn, under the sanitizers"
(cd "$ROOT/map" && ASAN_OPTIONS=detect_leaks=0 "$SANITIZE/corvane-sim" --player random --minutes 1 \
  >"$SANITIZE/soak.log")
tail -n 1 "$SANITIZE/soak.log"

if ls "$ROOT"/tests/fuzz/fuzz_*.cpp >/dev/null 2>&1; then
  echo "== fuzz targets, ${FUZZ_SECONDS:-15} s each"
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_FUZZ=ON >/dev/null
  cmake --build "$ROOT/build-fuzz" -j"$JOBS"
  sh "$ROOT/tests/fuzz/run_all.sh" "$ROOT/build-fuzz" "${FUZZ_SECONDS:-15}"
fi
echo "== all tests passed"
