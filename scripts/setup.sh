#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs whatever is missing of the Debian packages named as arguments.
# Run by play.sh and test.sh; safe to run again, it installs nothing twice.
# A package counts as installed only for this machine's own architecture (or
# as an architecture-independent one): a library of another architecture does
# not let the game build. apt's own output goes to build/setup.log, named if
# the install fails, so a first play shows one line instead of apt's pages.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
ARCH="$(dpkg --print-architecture)"
missing=""
for pkg in "$@"; do
  found="$(dpkg-query -W -f='${Status} ${Architecture}\n' "$pkg" 2>/dev/null |
    grep -cE "^install ok installed ($ARCH|all)\$" || true)"
  if [ "${found:-0}" -eq 0 ]; then
    missing="$missing $pkg"
  fi
done
[ -n "$missing" ] || exit 0

LOG="$ROOT/build/setup.log"
mkdir -p "$ROOT/build"
echo "Installing the Debian packages this needs:$missing (apt's output: $LOG)"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
# sudo clears the environment, so the frontend is set inside it.
if ! { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update &&
       $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing; } >"$LOG" 2>&1; then
  echo "setup.sh: installing$missing failed; apt's output is in $LOG" >&2
  exit 1
fi
