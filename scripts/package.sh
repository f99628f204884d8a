#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian packages of the game in build-package/, as Debian's own
# tools would: corvane (the game, corvane-check, the desktop entry, icons, man
# pages and AppStream metadata) and corvane-data (the architecture-independent
# data, which corvane depends on at the same version), both under /usr.
# The programs are built with Debian's hardening flags (dpkg-buildflags) and
# stripped as dh_strip does; the control files come from packaging/debian/
# through dpkg-shlibdeps and dpkg-gencontrol. lintian (-I --pedantic) and
# appstreamcli then look at the result: an error or a warning fails the build.
# Installs what is missing for all this first.
# Install the result with:
#   apt install ./build-package/corvane_<version>_<arch>.deb ./build-package/corvane-data_<version>_all.deb
set -e
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build-package"
sh "$ROOT/scripts/setup.sh" g++ make cmake pkg-config dpkg-dev file binutils gzip lintian appstream \
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev
umask 022
cd "$ROOT"  # dpkg-buildflags maps this folder out of the debugging paths

version="$(dpkg-parsechangelog -l packaging/debian/changelog -SVersion)"
project="$(sed -n 's/^project(corvane VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)"
if [ "$version" != "$project" ]; then
  echo "package.sh: packaging/debian/changelog says $version, CMakeLists.txt $project" >&2
  exit 1
fi
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l packaging/debian/changelog -STimestamp)"
export SOURCE_DATE_EPOCH

# Every hardening feature, bindnow among them; the preprocessor flags
# (_FORTIFY_SOURCE) go with the compiler's, as debhelper passes them to CMake.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCORVANE_TESTS=OFF -DCORVANE_WERROR=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$BUILD" -j8 --target corvane corvane-check corvane-docs >"$BUILD/build.log" 2>&1 ||
  { cat "$BUILD/build.log"; exit 1; }

# A source-like folder for dpkg's tools: debian/ with the control file and the
# changelog, and each package's tree in debian/<package>/.
TREE="$BUILD/source"
rm -rf "$TREE" "$BUILD"/corvane*.deb
mkdir -p "$TREE/debian"
cp packaging/debian/control packaging/debian/changelog "$TREE/debian/"
DESTDIR="$TREE/debian/corvane" cmake --install "$BUILD" --component game >/dev/null
DESTDIR="$TREE/debian/corvane-data" cmake --install "$BUILD" --component data >/dev/null
mkdir "$TREE/debian/corvane/DEBIAN" "$TREE/debian/corvane-data/DEBIAN"
for program in "$TREE"/debian/corvane/usr/games/*; do
  strip --remove-section=.comment --remove-section=.note --strip-unneeded "$program"
done

cd "$TREE"
dpkg-shlibdeps -Tdebian/corvane.substvars debian/corvane/usr/games/*
: >debian/corvane-data.substvars
for package in corvane corvane-data; do
  dpkg-gencontrol -p"$package" -Tdebian/"$package".substvars -Pdebian/"$package"
  (cd debian/"$package" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
  chmod 0644 debian/"$package"/DEBIAN/*
  dpkg-deb --root-owner-group --build debian/"$package" "$BUILD" >/dev/null
done
cd "$ROOT"

for deb in "$BUILD"/corvane_*.deb "$BUILD"/corvane-data_*.deb; do
  echo "== $(basename "$deb"): $(du -k "$deb" | cut -f1) kB"
  dpkg-deb --field "$deb" Package Version Architecture Depends Installed-Size
done
echo "== lintian -I --pedantic"
lint=0
lintian -I --pedantic --fail-on error,warning "$BUILD"/corvane_*.deb "$BUILD"/corvane-data_*.deb \
  >"$BUILD/lintian.txt" 2>&1 || lint=$?
grep -v '^running with root privileges' "$BUILD/lintian.txt" || true
if [ "$lint" -ne 0 ]; then echo "package.sh: lintian finds errors or warnings" >&2; exit 1; fi
echo "== appstreamcli validate"
# The one warning left is the component id: a reverse-DNS id needs a domain,
# and the game has none. Without a public address the screenshots' URLs reach
# nowhere, so they are not fetched (--no-net).
metainfo="$TREE/debian/corvane/usr/share/metainfo/corvane.metainfo.xml"
report="$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1 || true)"
echo "$report"
if echo "$report" | grep -E '^[EW]:' | grep -qv 'cid-desktopapp-is-not-rdns'; then
  echo "package.sh: appstreamcli finds more than the missing reverse-DNS id" >&2
  exit 1
fi
echo "Built $(ls "$BUILD"/corvane_*.deb "$BUILD"/corvane-data_*.deb | tr '\n' ' ')"
