# Building for Windows x64 with MinGW-w64 (POSIX threads, so std::thread and
# friends work), statically linked so our programs need no MinGW DLLs beside
# them (Qt's DLLs do; the install step deploys them). GMP and MPFR come from
# scripts/build-mingw-deps.sh.
#
# On Linux this cross-compiles with Debian's MinGW-w64, against the Qt of
# scripts/build-mingw-qt.sh, and runs programs under Wine in a prefix of the
# build folder's own. On Windows it is a native build with the MinGW-w64 and
# the Qt on PATH and CMAKE_PREFIX_PATH (the Qt installer's).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Where scripts/build-mingw-deps.sh and scripts/build-mingw-qt.sh put GMP and
# MPFR, and Qt.
get_filename_component(CALC_BUILD_ROOT "${CMAKE_CURRENT_LIST_DIR}/../../build" ABSOLUTE)
set(CALC_MINGW_DEPS_PREFIX "${CALC_BUILD_ROOT}/mingw-deps/prefix")
set(CALC_MINGW_QT_PREFIX "${CALC_BUILD_ROOT}/mingw-qt/prefix")

if(CMAKE_HOST_WIN32)
    set(CMAKE_C_COMPILER gcc)
    set(CMAKE_CXX_COMPILER g++)
    list(APPEND CMAKE_PREFIX_PATH ${CALC_MINGW_DEPS_PREFIX})
    return()
endif()

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CALC_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CALC_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CALC_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${CALC_MINGW_HOST}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${CALC_MINGW_HOST} ${CALC_MINGW_DEPS_PREFIX} ${CALC_MINGW_QT_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The machine's own Qt (the same version) runs moc, uic and rcc; Debian keeps
# its CMake files under the multiarch folder.
set(QT_HOST_PATH /usr)
file(GLOB CALC_QT_HOST_INFO /usr/lib/*/cmake/Qt6HostInfo)
if(CALC_QT_HOST_INFO)
    list(GET CALC_QT_HOST_INFO 0 CALC_QT_HOST_INFO)
    get_filename_component(QT_HOST_PATH_CMAKE_DIR "${CALC_QT_HOST_INFO}" DIRECTORY)
endif()

# Qt's DLLs need the MinGW runtime DLLs; Wine finds both through WINEPATH.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE CALC_MINGW_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(CALC_MINGW_RUNTIME_DIR "${CALC_MINGW_RUNTIME}" DIRECTORY)
set(CALC_WINE_DLL_PATH ${CALC_MINGW_QT_PREFIX}/bin ${CALC_MINGW_RUNTIME_DIR} /usr/${CALC_MINGW_HOST}/lib)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix
    ${CALC_WINE_DLL_PATH} --)
