#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Records the demo runs of tests/demos/ anew with the current code: each
# NAME.script is played by corvane-demo on the virtual clock into NAME.run,
# which is then replayed once to show it matches. For a change that alters
# play on purpose; the same code gives the same files. Usage: record_demos.sh [BUILD]
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake --build "$BUILD" --target corvane corvane-demo -j"$(nproc)" >/dev/null
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$ROOT"
for script in tests/demos/*.script; do
  name="${script%.script}"
  mkdir -p "$WORK/home"
  HOME="$WORK/home" "$BUILD/corvane-demo" "$script" "$name.run" >"$WORK/record.log" 2>&1 ||
    { tail -20 "$WORK/record.log"; echo "recording $script failed"; exit 1; }
  grep '^corvane-demo:' "$WORK/record.log" | sed "s|^corvane-demo:|$name:|"
  rm -rf "$WORK/home"
  mkdir -p "$WORK/home"
  HOME="$WORK/home" "$BUILD/corvane" --replay "$name.run" 2>/dev/null | tail -n 1
  rm -rf "$WORK/home"
done
