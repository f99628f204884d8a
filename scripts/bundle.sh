#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Makes a folder for ARM Linux handhelds that brings everything the game needs:
#   scripts/bundle.sh armhf|arm64...         build-bundle/corvane-<version>-<arch>/ and its .tar.gz
#   scripts/bundle.sh --test armhf|arm64...  the same, then runs the packed bundle under qemu
# The folder holds the program (bin/), the data (map/, graphics/, sound/), every
# shared library the program needs with the dynamic loader (lib/, taken from the
# cross sysroot of scripts/cross.sh, the program's and each library's needs
# followed as the loader follows them), the licences (COPYING, licences/) and
# the launcher corvane.sh, which starts the program through the bundled loader
# with the bundled libraries only. The .tar.gz is reproducible: sorted names,
# owner 0, the mtime of the last commit, gzip -n.
#
# The test unpacks the .tar.gz into a scratch folder and starts its corvane.sh
# under the emulator with an empty sysroot (qemu's -L names an empty folder,
# and no file outside the bundle may be opened but /dev, /proc and /sys):
# "corvane -v", then a minute of the game under SDL's dummy video and audio
# drivers, in which it must come to draw the deck, ended by SIGTERM, after
# which the settings and the high scores must lie in the bundle's own
# .corvaneClassic/ (HOME unset). A failed test keeps its scratch folder.
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/build-bundle"
JOBS="$(nproc)"
[ "$JOBS" -le 8 ] || JOBS=8
TEST=0
if [ "$1" = "--test" ]; then
  TEST=1
  shift
fi
if [ $# -eq 0 ]; then
  echo "Usage: scripts/bundle.sh [--test] armhf|arm64..." >&2
  exit 2
fi
VERSION="$(sed -n 's/^project(corvane VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
EPOCH="$(git -C "$ROOT" log -1 --format=%ct)"

# needed_of ELF: the sonames it names, one a line.
needed_of() { "$CROSS_TRIPLET-readelf" -dW "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'; }

# in_sysroot PATH: PATH with its symbolic links followed inside the sysroot,
# where an absolute link names a file of the sysroot, not of this machine.
in_sysroot() {
  p="$1"
  while [ -L "$p" ]; do
    target="$(readlink "$p")"
    case "$target" in
      /*) p="$CROSS_SYSROOT$target" ;;
      *) p="$(dirname "$p")/$target" ;;
    esac
  done
  echo "$p"
}

# find_library SONAME REQUIRER: the sysroot file the loader would take for
# SONAME: the requirer's run path first, then the system's library folders.
find_library() {
  origin="$(dirname "$2")"
  runpath="$("$CROSS_TRIPLET-readelf" -dW "$2" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p' | tr : ' ')"
  for dir in $runpath /lib/$CROSS_TRIPLET /usr/lib/$CROSS_TRIPLET /lib /usr/lib; do
    case "$dir" in
      '$ORIGIN'*) dir="$origin${dir#\$ORIGIN}" ;;
      *) dir="$CROSS_SYSROOT$dir" ;;
    esac
    if [ -e "$dir/$1" ]; then
      in_sysroot "$dir/$1"
      return 0
    fi
  done
  return 1
}

# The Debian package that brought FILE (a path inside the sysroot).
package_of() {
  awk -v f="${1#"$CROSS_SYSROOT"}" '$2 == f { print $1; exit }' "$FILE_LIST"
}

# write_launcher LOADER: the launcher, run by the device's /bin/sh (often a
# small one: POSIX only).
write_launcher() {
  cat <<EOF
#!/bin/sh
# Starts Corvane $VERSION ($CROSS_ARCH) with the libraries of this folder only,
# through their own loader, whatever the device's system holds. The game runs
# in this folder, where it finds map/, graphics/ and sound/, and where it keeps
# its settings and high scores (.corvaneClassic/) unless HOME is set.
# The game's options name no files, so they pass through unchanged.
here="\$(dirname "\$(readlink -f "\$0" 2>/dev/null || echo "\$0")")"
cd "\$here" || exit 1
# CORVANE_EMULATOR is for running the folder on another machine (under qemu).
exec \$CORVANE_EMULATOR ./lib/$1 --library-path lib ./bin/corvane "\$@"
EOF
}

make_bundle() {
  name="corvane-$VERSION-$CROSS_ARCH"
  dir="$OUT/$name"
  build="$OUT/build-$CROSS_ARCH"
  echo "== $name"
  # The optimisation the ARM tests run with; the debug information is stripped.
  cross_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_TESTS=OFF -DCORVANE_WERROR=ON
  cmake --build "$build" -j"$JOBS" --target corvane
  rm -rf "$dir" "$dir.tar.gz"
  mkdir -p "$dir/bin" "$dir/lib" "$dir/licences"
  "$CROSS_TRIPLET-strip" -o "$dir/bin/corvane" "$build/corvane"
  (cd "$ROOT" && git ls-files -z map graphics sound | xargs -0 cp --parents -t "$dir")
  cp "$ROOT/COPYING" "$dir/"

  # Which package holds which file, for the libraries' licences.
  FILE_LIST="$build/sysroot-files"
  for deb in "$ROOT/build-$CROSS_ARCH"/apt/cache/archives/*.deb; do
    pkg="$(dpkg-deb -f "$deb" Package)"
    dpkg-deb -c "$deb" | awk -v p="$pkg" '{ f = $6; sub(/^\./, "", f); print p, f }'
  done >"$FILE_LIST"

  interp="$("$CROSS_TRIPLET-readelf" -lW "$build/corvane" | sed -n 's/.*\[Requesting program interpreter: \(.*\)\]$/\1/p')"
  loader="$(basename "$interp")"
  # Breadth first from the program, each soname once.
  todo="$build/corvane"
  seen=" $loader "
  cp "$(in_sysroot "$CROSS_SYSROOT$interp")" "$dir/lib/$loader"
  packages="$(package_of "$(in_sysroot "$CROSS_SYSROOT$interp")")"
  while [ -n "$todo" ]; do
    set -- $todo
    elf="$1"
    shift
    todo="$*"
    for soname in $(needed_of "$elf"); do
      case "$seen" in *" $soname "*) continue ;; esac
      seen="$seen$soname "
      if ! file="$(find_library "$soname" "$elf")"; then
        echo "bundle.sh: $soname, needed by $(basename "$elf"), is not in $CROSS_SYSROOT" >&2
        exit 1
      fi
      cp "$file" "$dir/lib/$soname"
      todo="$todo $file"
      packages="$packages $(package_of "$file")"
    done
  done
  for pkg in $(echo "$packages" | tr ' ' '\n' | sort -u); do
    cp "$CROSS_SYSROOT/usr/share/doc/$pkg/copyright" "$dir/licences/$pkg.copyright"
  done

  write_launcher "$loader" >"$dir/corvane.sh"
  chmod -R u=rwX,go=rX "$dir"
  chmod a+x "$dir/corvane.sh" "$dir/bin/corvane" "$dir/lib/$loader"

  tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$EPOCH" --format=gnu \
    -C "$OUT" -cf - "$name" | gzip -9n >"$dir.tar.gz"
  echo "$(ls "$dir/lib" | wc -l) files in lib/, from $(ls "$dir/licences" | wc -l) packages"
  echo "size: $(du -sh "$dir" | cut -f1) folder ($(du -sh "$dir/lib" | cut -f1) libraries)," \
    "$(du -h "$dir.tar.gz" | cut -f1) $name.tar.gz"
}

# The files of this machine a qemu -strace log shows the game opening: the
# names outside the bundle that exist here (qemu's -L falls back to them; the
# calls' results may be cut off by other threads' lines), but the kernel's
# /dev, /proc and /sys, and the MIDI sound font SDL_mixer only checks for when
# it opens the audio (opened and closed at once; the game plays no MIDI).
# Relative names lie in the working folder, the bundle.
foreign_opens() {
  sed -n 's/.*openat([^,]*,"\(\/[^"]*\)",.*/\1/p' "$1" | sort -u |
    grep -v -e "^$2/" -e '^/dev/' -e '^/proc/' -e '^/sys/' -e '^/usr/share/sounds/sf3/default-GM\.sf3$' |
    while read -r path; do
      [ ! -e "$path" ] || echo "$path"
    done
}

test_bundle() {
  name="corvane-$VERSION-$CROSS_ARCH"
  scratch="$(mktemp -d)"
  empty="$scratch/empty"
  mkdir "$empty"
  tar -xzf "$OUT/$name.tar.gz" -C "$scratch"
  dir="$scratch/$name"
  qemu="$(command -v "$CROSS_QEMU")"
  echo "== $name under $CROSS_QEMU -L $empty"
  start="$(date +%s)"

  # The launcher puts the emulator, named here, in front of the loader.
  version="$(env -u HOME CORVANE_EMULATOR="$qemu -L $empty -d strace -D $scratch/v.strace" sh "$dir/corvane.sh" -v)" ||
    { echo "bundle.sh: corvane.sh -v failed (in $scratch)" >&2; exit 1; }
  echo "corvane.sh -v: $version"
  case "$version" in *"$VERSION"*) ;; *) echo "bundle.sh: no version $VERSION in that" >&2; exit 1 ;; esac
  foreign="$(foreign_opens "$scratch/v.strace" "$dir")"
  if [ -n "$foreign" ]; then
    echo "bundle.sh: the bundled game opened files of this machine:" >&2
    echo "$foreign" >&2
    exit 1
  fi

  # A minute of the game, then the end signal: the game ends as quitting does.
  # At debug level 2 each frame drawn of the deck is logged: after the
  # briefing (about 50 s: it scrolls by the clock) the game must be playing.
  env -u HOME CORVANE_EMULATOR="$qemu -L $empty -d strace -D $scratch/minute.strace" SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy sh "$dir/corvane.sh" -d2 >"$scratch/minute.out" 2>"$scratch/minute.err" &
  game=$!
  sleep 60
  if ! kill -0 "$game" 2>/dev/null; then
    wait "$game" || true
    tail -n 20 "$scratch/minute.err" >&2
    echo "bundle.sh: the game ended before the minute was up" >&2
    exit 1
  fi
  kill -TERM "$game"
  status=0
  wait "$game" || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 20 "$scratch/minute.err" >&2
    echo "bundle.sh: the game's end status after SIGTERM was $status, not 0" >&2
    exit 1
  fi
  grep -o 'find_file() found [^ ]*' "$scratch/minute.err" | sort -u | wc -l | sed 's/^/data files found in the bundle: /'
  frames="$(grep -c 'Assemble_Combat_Picture(...): Real function call confirmed' "$scratch/minute.err" || true)"
  echo "frames of the deck drawn: $frames; $(grep -c 'MoveInfluence(void):  Real' "$scratch/minute.err" || true) frames of play"
  if [ "$frames" -eq 0 ]; then
    echo "bundle.sh: the game never drew the deck in its minute" >&2
    exit 1
  fi
  grep -A2 'Termination of Corvane' "$scratch/minute.err" | sed 's/^/  /'
  for saved in config highscores; do
    if [ ! -s "$dir/.corvaneClassic/$saved" ]; then
      echo "bundle.sh: no $saved in the bundle's .corvaneClassic/ after the end" >&2
      exit 1
    fi
  done
  echo "settings kept in the bundle: $(cd "$dir" && ls .corvaneClassic/* | tr '\n' ' ')"
  foreign="$(foreign_opens "$scratch/minute.strace" "$dir")"
  if [ -n "$foreign" ]; then
    echo "bundle.sh: the bundled game opened files of this machine:" >&2
    echo "$foreign" >&2
    exit 1
  fi
  echo "no file outside the bundle opened; $(($(date +%s) - start)) s"
  rm -rf "$scratch"
}

for CROSS_ARCH in "$@"; do
  . "$ROOT/scripts/cross.sh"
  cross_setup
  make_bundle
  [ "$TEST" -eq 0 ] || test_bundle
done
