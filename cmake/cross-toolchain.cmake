# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-building for ARM Linux with Debian's cross toolchain against a sysroot
# unpacked from Debian's packages of that architecture (scripts/cross.sh makes
# it in build-<arch>/sysroot; CORVANE_ARM_SYSROOT names another). Included by
# armhf-toolchain.cmake and arm64-toolchain.cmake, which name the architecture,
# the triplet and the emulator. Programs built here run under that emulator,
# which CMake and ctest put in front of them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${CORVANE_CROSS_TRIPLET})
set(CMAKE_C_COMPILER ${CORVANE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CORVANE_CROSS_TRIPLET}-g++)

if(DEFINED ENV{CORVANE_ARM_SYSROOT})
  set(CMAKE_SYSROOT $ENV{CORVANE_ARM_SYSROOT})
else()
  get_filename_component(CMAKE_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build-${CORVANE_CROSS_ARCH}/sysroot ABSOLUTE)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# 64-bit file offsets and inode numbers: with 32-bit ones, readdir and stat
# fail (EOVERFLOW) on a 64-bit kernel's file systems, as under qemu-user.
# (A 64-bit build has them anyway.)
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64")

# pkg-config reads the sysroot's .pc files and prefixes their paths with it.
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CMAKE_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_SYSROOT}/usr/lib/${CORVANE_CROSS_TRIPLET}/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig)
# The sysroot's libraries find their own dependencies there at link time.
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-Wl,-rpath-link,${CMAKE_SYSROOT}/lib/${CORVANE_CROSS_TRIPLET} -Wl,-rpath-link,${CMAKE_SYSROOT}/usr/lib/${CORVANE_CROSS_TRIPLET}")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CORVANE_CROSS_QEMU} -L ${CMAKE_SYSROOT})
