# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh).
set(CPACK_PACKAGE_NAME calculator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${CALC_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop calculator for arithmetic in extended precision")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CALC_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The extended description; CPack writes the summary above it.
set(CPACK_PACKAGE_DESCRIPTION "A one-window calculator with Traditional Chinese captions. Build an
arithmetic expression with the buttons, the keyboard or a paste; strict
entry rules decide which symbol may follow which. The equals key shows the
expression in postfix form, evaluates it in 80-bit extended precision and
shows the value with 15 significant digits.")
include(CPack)
