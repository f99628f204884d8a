#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Tries the packages on a fresh Debian 12: a minimal system made by debootstrap
# (kept as build-chroot/base.tar for the next run), the two .deb files of
# build-package/ (corvane and corvane-data) installed there with apt,
# corvane-check run on the installed data, the installed game started from /
# under Xvfb, screenshots taken after 1 s and 8 s
# (build-chroot/screenshot-start.png and screenshot.png), the game ended with
# SIGTERM (status 0 expected), then both packages purged and checked gone.
# Needs root.
# Builds the packages first when build-package/ lacks one.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WORK="$ROOT/build-chroot"
TREE="$WORK/root"
sh "$ROOT/scripts/setup.sh" debootstrap
{ ls "$ROOT"/build-package/corvane_*.deb && ls "$ROOT"/build-package/corvane-data_*.deb; } >/dev/null 2>&1 ||
  sh "$ROOT/scripts/package.sh"
deb="$(ls "$ROOT"/build-package/corvane_*.deb | head -n 1)"
data="$(ls "$ROOT"/build-package/corvane-data_*.deb | head -n 1)"

mkdir -p "$WORK"
if [ ! -f "$WORK/base.tar" ]; then
  rm -rf "$WORK/base"
  echo "== debootstrap (once)"
  debootstrap --variant=minbase bookworm "$WORK/base" http://deb.debian.org/debian >"$WORK/debootstrap.log" 2>&1
  tar -C "$WORK/base" -cf "$WORK/base.tar" .
  rm -rf "$WORK/base"
fi
if mountpoint -q "$TREE/proc" 2>/dev/null; then umount "$TREE/proc"; fi
rm -rf "$TREE"
mkdir -p "$TREE"
tar -C "$TREE" -xf "$WORK/base.tar"
cp /etc/resolv.conf "$TREE/etc/resolv.conf"
cp "$deb" "$data" "$TREE/root/"
mount -t proc proc "$TREE/proc"
trap 'umount "$TREE/proc" 2>/dev/null || true' EXIT

# A clean environment, as a user's login would give.
inside() {
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root \
    DEBIAN_FRONTEND=noninteractive chroot "$TREE" "$@"
}

echo "== apt install ./$(basename "$deb") ./$(basename "$data")"
inside apt-get update -qq
inside sh -c "cd /root && apt-get install -y -qq ./$(basename "$deb") ./$(basename "$data")" >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; exit 1; }
echo "$(grep -c '^Setting up ' "$WORK/install.log") packages set up, among them:" \
  $(grep -o '^Setting up \(corvane[^ ]*\|libsdl[^ ]*\)' "$WORK/install.log" | cut -d' ' -f3)
inside dpkg -L corvane corvane-data >"$WORK/files.txt"

echo "== corvane-check, started from /"
inside sh -c 'cd / && corvane-check' >"$WORK/check.txt" 2>&1 || { cat "$WORK/check.txt"; exit 1; }
tail -n 1 "$WORK/check.txt"

echo "== the installed game, started from /"
inside apt-get install -y -qq --no-install-recommends xvfb xauth imagemagick >"$WORK/tools.log" 2>&1 ||
  { cat "$WORK/tools.log"; exit 1; }
# The chroot shares the host's abstract X sockets: a display number that no
# server uses, on the host or in the chroot, for each start.
display=$((200 + $$ % 500))
free_display() {
  while grep -q "@/tmp/.X11-unix/X$display\$" /proc/net/unix || [ -e "$TREE/tmp/.X$display-lock" ]; do
    display=$((display + 1))
  done
}
# A busy machine's Xvfb now and then refuses a client's first connection
# (XOpenDisplay fails in any program): the game gets up to three starts.
for attempt in 1 2 3; do
  free_display
  inside sh -c 'cd / && xvfb-run -n '$display' -e /root/xvfb.log -s "-screen 0 640x480x24 -nolisten tcp" sh -c "
    corvane -d1 2>/root/game.log & game=\$!
    sleep 1
    import -window root /root/screenshot-start.png
    sleep 7
    import -window root /root/screenshot.png
    kill -0 \$game && echo still running after 8 s
    kill -TERM \$game; wait \$game; echo exit status \$?"' >"$WORK/run.txt" 2>&1 || true
  grep -q "Couldn't open X11 display" "$TREE/root/game.log" || break
  echo "(the X server refused the game's connection, start $attempt on display :$display)"
  sed 's/^/  xvfb: /' "$TREE/root/xvfb.log"
  display=$((display + 1))
done
grep -E 'still running|exit status' "$WORK/run.txt"
cp "$TREE/root/screenshot-start.png" "$TREE/root/screenshot.png" "$TREE/root/game.log" "$WORK/"
grep -m 3 'find_file() found' "$WORK/game.log"
grep -q 'still running after 8 s' "$WORK/run.txt"
grep -q 'exit status 0' "$WORK/run.txt"

echo "== apt purge corvane corvane-data"
inside apt-get purge -y -qq --autoremove corvane corvane-data >"$WORK/purge.log" 2>&1 ||
  { cat "$WORK/purge.log"; exit 1; }
left=""
while read -r path; do
  # Folders shared with other packages stay; every file and own folder goes.
  case "$path" in */corvane* | */corvane-check) [ -e "$TREE$path" ] && left="$left $path" ;; esac
done <"$WORK/files.txt"
if [ -n "$left" ]; then echo "left behind:$left"; exit 1; fi
if inside dpkg -l | grep -E 'libsdl(1\.2debian|-image|-mixer|-gfx)'; then echo "libraries left behind"; exit 1; fi
echo "== the packages install, run from / and purge cleanly"
