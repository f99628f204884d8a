#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs every fuzz target of a fuzz build for a while, each on a copy of its
# seed folder tests/fuzz/seeds/<target minus "fuzz_">/. Usage: run_all.sh BUILD SECONDS
set -e
BUILD="$1"
SECONDS_EACH="${2:-15}"
HERE="$(cd "$(dirname "$0")" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
status=0
for target in "$BUILD"/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  seeds="$HERE/seeds/${name#fuzz_}"
  mkdir -p "$WORK/$name"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$WORK/$name"/
  echo "-- $name"
  if ! (cd "$WORK" && TMPDIR="$WORK" ASAN_OPTIONS=detect_leaks=0 "$target" -max_total_time="$SECONDS_EACH" \
        -print_final_stats=0 -artifact_prefix="$WORK/$name-" "$WORK/$name" 2>"$WORK/$name.log"); then
    echo "FAILED: $name"; tail -50 "$WORK/$name.log"; status=1
  else
    grep -E '^(#[0-9]+ *DONE|Done )' "$WORK/$name.log" | tail -1 || true
  fi
done
exit $status
