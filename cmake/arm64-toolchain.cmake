# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-building for 64-bit ARM (Debian's arm64: ARMv8-A); see cross-toolchain.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CORVANE_CROSS_ARCH arm64)
set(CORVANE_CROSS_TRIPLET aarch64-linux-gnu)
set(CORVANE_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-toolchain.cmake)
