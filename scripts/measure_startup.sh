#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Measures the game's start as a player meets it, under Xvfb on a 16-bit
# display, pressing Space through the briefing and the intro:
#   instructions  callgrind from program start to the end of the first drawn
#                 frame of the deck (the first Assemble_Combat_Picture), 640x480
#   memory        resident memory (VmRSS, VmHWM) once the deck is shown, 320x240
# Usage: scripts/measure_startup.sh instructions|memory [BUILD_DIR]
# The X server runs as display :$CORVANE_XVFB_DISPLAY (default 32). The game
# runs with sound on the dummy audio driver, so the samples and songs are
# loaded and mixed as on a machine with a sound card.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WHAT="${1:-instructions}"
BUILD="$(cd "${2:-$ROOT/build}" && pwd)"
DISPLAY_NUM="${CORVANE_XVFB_DISPLAY:-32}"
WORK="$(mktemp -d)"
XVFB_PID=""
GAME_PID=""
cleanup() {
  if [ -n "$GAME_PID" ]; then
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
  fi
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb ":$DISPLAY_NUM" -screen 0 1024x768x16 -noreset >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NUM"
sleep 1

# One press of Space into the game's window, held as a player holds it.
press_space() {
  window="$(xdotool search --name '^Corvane$' 2>/dev/null | head -n 1)"
  [ -n "$window" ] || return 0
  xdotool mousemove --window "$window" 20 20 2>/dev/null || true
  xdotool keydown --window "$window" space 2>/dev/null || true
  sleep 0.15
  xdotool keyup --window "$window" space 2>/dev/null || true
}

# A HOME of its own: no settings of earlier runs (a saved scale) take part.
mkdir -p "$WORK/home"
cd "$BUILD"
case "$WHAT" in
instructions)
  HOME="$WORK/home" SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file="$WORK/cg.%p" \
    '--dump-after=Assemble_Combat_Picture*' ./corvane --window --scale=1.0 >/dev/null 2>"$WORK/log" &
  GAME_PID=$!
  # Space every half second until the first frame of the deck is dumped.
  tries=0
  while [ -z "$(ls "$WORK"/cg.*.1 2>/dev/null)" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ] || ! kill -0 "$GAME_PID" 2>/dev/null; then
      echo "no frame of the deck was drawn; the log:" >&2
      cat "$WORK/log" >&2
      exit 1
    fi
    press_space
    sleep 0.35
  done
  sleep 1
  dump="$(ls "$WORK"/cg.*.1 | head -n 1)"
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
  cp "$dump" "$BUILD/cg.startup.out"
  total="$(sed -n 's/^summary: *//p' "$dump")"
  echo "instructions to the first drawn frame of the deck: $total"
  echo "profile: callgrind_annotate --inclusive=yes $BUILD/cg.startup.out"
  ;;
memory)
  HOME="$WORK/home" SDL_AUDIODRIVER=dummy ./corvane --window --scale=0.5 >/dev/null 2>"$WORK/log" &
  GAME_PID=$!
  sleep 2
  # Briefing, intro: a press each, then the deck stands on the screen.
  for _ in 1 2 3 4; do
    press_space
    sleep 0.5
  done
  sleep 2
  grep -E 'VmRSS|VmHWM' "/proc/$GAME_PID/status"
  grep -E '^(Rss|Anonymous|Shared_Clean|Private_Clean|Private_Dirty)' "/proc/$GAME_PID/smaps_rollup" || true
  ;;
*)
  echo "usage: $0 instructions|memory [BUILD_DIR]" >&2
  exit 2
  ;;
esac
