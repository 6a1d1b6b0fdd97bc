# Cross-compiling for Windows x64 with Debian's MinGW-w64 (POSIX threads, so
# std::thread and friends work), statically linked so the programs need no
# MinGW DLLs beside them. GMP and MPFR come from scripts/build-mingw-deps.sh.
# Programs run under Wine, in a prefix of the build folder's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CALC_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CALC_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CALC_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${CALC_MINGW_HOST}-windres)

# Where scripts/build-mingw-deps.sh puts GMP and MPFR.
get_filename_component(CALC_MINGW_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../build/mingw-deps/prefix"
    ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${CALC_MINGW_HOST} ${CALC_MINGW_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix /usr/lib/wine/wine64)
