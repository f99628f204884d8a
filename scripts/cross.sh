# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by arm-test.sh and bundle.sh with ROOT and CROSS_ARCH set (armhf or
# arm64): names the cross toolchain, the emulator and the sysroot of that
# architecture, and cross_setup installs the toolchain and makes the sysroot.
#
# The sysroot, build-<arch>/sysroot/, holds Debian 12's packages of that
# architecture, downloaded by a private apt setup into build-<arch>/apt/ and
# unpacked with dpkg-deb -x (the machine's own packages stay as they are: the
# multiarch -dev packages of SDL 1.2 would replace the native ones).
case "$CROSS_ARCH" in
  armhf) CROSS_TRIPLET=arm-linux-gnueabihf CROSS_QEMU=qemu-arm-static ;;
  arm64) CROSS_TRIPLET=aarch64-linux-gnu CROSS_QEMU=qemu-aarch64-static ;;
  *) echo "unknown architecture '$CROSS_ARCH' (armhf or arm64)" >&2; exit 2 ;;
esac
CROSS_SYSROOT="$ROOT/build-$CROSS_ARCH/sysroot"
CROSS_TOOLCHAIN="$ROOT/cmake/$CROSS_ARCH-toolchain.cmake"
CROSS_PACKAGES="libc6-dev libstdc++-12-dev libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev \
libsdl-gfx1.2-dev libmikmod-dev libgtest-dev"

cross_setup() {
  sh "$ROOT/scripts/setup.sh" "g++-$CROSS_TRIPLET" qemu-user-static cmake make \
    pkg-config file python3 python3-pil python3-numpy fonts-dejavu-core
  [ "$(cat "$CROSS_SYSROOT/.packages" 2>/dev/null)" = "$CROSS_PACKAGES" ] && return 0
  echo "== $CROSS_ARCH sysroot in $CROSS_SYSROOT"
  apt_dir="$ROOT/build-$CROSS_ARCH/apt"
  rm -rf "${CROSS_SYSROOT:?}" "$apt_dir"
  mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/etc/parts"
  : >"$apt_dir/state/status"  # nothing installed: apt fetches every dependency
  for suite in "debian bookworm" "debian bookworm-updates" "debian-security bookworm-security"; do
    set -- $suite
    echo "deb [arch=$CROSS_ARCH signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/$1 $2 main"
  done >"$apt_dir/etc/sources.list"
  log="$ROOT/build-$CROSS_ARCH/apt.log"
  # shellcheck disable=SC2086
  if ! { cross_apt update && cross_apt install -y --download-only --no-install-recommends $CROSS_PACKAGES; } \
    >"$log" 2>&1; then
    cat "$log"
    exit 1
  fi
  mkdir -p "$CROSS_SYSROOT"
  for deb in "$apt_dir"/cache/archives/*.deb; do dpkg-deb -x "$deb" "$CROSS_SYSROOT"; done
  # Only libraries and headers are wanted: no ARM program of the sysroot may
  # stand in for the machine's own under the emulator.
  rm -rf "${CROSS_SYSROOT:?}/bin" "$CROSS_SYSROOT/sbin" "$CROSS_SYSROOT/usr/bin" "$CROSS_SYSROOT/usr/sbin"
  echo "$(ls "$apt_dir"/cache/archives/*.deb | wc -l) $CROSS_ARCH packages unpacked"
  echo "$CROSS_PACKAGES" >"$CROSS_SYSROOT/.packages"
}

cross_apt() {
  apt-get -q -o Dir::Etc::SourceList="$apt_dir/etc/sources.list" -o Dir::Etc::SourceParts="$apt_dir/etc/parts" \
    -o Dir::Etc::Preferences="$apt_dir/etc/preferences" -o Dir::Etc::PreferencesParts="$apt_dir/etc/parts" \
    -o Dir::State="$apt_dir/state" -o Dir::State::status="$apt_dir/state/status" -o Dir::Cache="$apt_dir/cache" \
    -o APT::Architecture="$CROSS_ARCH" -o APT::Architectures::="$CROSS_ARCH" -o Debug::NoLocking=1 "$@"
}

# cross_configure BUILD_DIR CMAKE_ARGS...: a cross build folder against the sysroot.
cross_configure() {
  build_dir="$1"
  shift
  CORVANE_ARM_SYSROOT="$CROSS_SYSROOT" cmake -S "$ROOT" -B "$build_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$CROSS_TOOLCHAIN" "$@" >/dev/null
}
