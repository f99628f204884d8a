# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-building for 32-bit ARM (Debian's armhf: ARMv7, hard float); see cross-toolchain.cmake.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CORVANE_CROSS_ARCH armhf)
set(CORVANE_CROSS_TRIPLET arm-linux-gnueabihf)
set(CORVANE_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/cross-toolchain.cmake)
