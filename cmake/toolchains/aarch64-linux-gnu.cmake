# Cross-compiling for arm64 Linux with Debian's g++-aarch64-linux-gnu,
# against the arm64 libraries that scripts/cross-arm64.sh unpacks into
# build/arm64-sysroot; moc and uic are the machine's own Qt tools. Programs
# run under qemu-aarch64-static, which needs no binfmt registration this way.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CALC_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${CALC_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CALC_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${CALC_CROSS_TRIPLET})

get_filename_component(CALC_ARM64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../../build/arm64-sysroot"
    ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH ${CALC_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C library and libstdc++ are the cross compiler's (not the sysroot's),
# so the sysroot's libraries are found by path, not by --sysroot.
set(CALC_ARM64_LIBRARY_DIRS
    ${CALC_ARM64_SYSROOT}/usr/lib/${CALC_CROSS_TRIPLET} ${CALC_ARM64_SYSROOT}/lib/${CALC_CROSS_TRIPLET})
string(JOIN ":" CALC_ARM64_LIBRARY_PATH ${CALC_ARM64_LIBRARY_DIRS})
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${CALC_ARM64_LIBRARY_PATH}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${CALC_ARM64_LIBRARY_PATH}")

# pkg-config reads the sysroot's arm64 .pc files, never the machine's.
set(ENV{PKG_CONFIG_LIBDIR}
    "${CALC_ARM64_SYSROOT}/usr/lib/${CALC_CROSS_TRIPLET}/pkgconfig:${CALC_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CALC_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# Qt's build tools (moc, uic) from the machine's amd64 Qt.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

find_program(CALC_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    env QEMU_LD_PREFIX=/usr/${CALC_CROSS_TRIPLET}
    LD_LIBRARY_PATH=${CALC_ARM64_LIBRARY_PATH}
    QT_PLUGIN_PATH=${CALC_ARM64_SYSROOT}/usr/lib/${CALC_CROSS_TRIPLET}/qt6/plugins
    ${CALC_QEMU_AARCH64})
