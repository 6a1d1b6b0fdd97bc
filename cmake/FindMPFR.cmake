# Finds GNU MPFR and the GMP it builds on; defines the target MPFR::MPFR.
find_path(MPFR_INCLUDE_DIR mpfr.h)
# mpfr.h includes gmp.h, which Debian keeps in the multiarch folder.
find_path(MPFR_GMP_INCLUDE_DIR gmp.h)
find_library(MPFR_LIBRARY mpfr)
find_library(MPFR_GMP_LIBRARY gmp)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MPFR REQUIRED_VARS MPFR_LIBRARY MPFR_GMP_LIBRARY MPFR_INCLUDE_DIR
    MPFR_GMP_INCLUDE_DIR)
mark_as_advanced(MPFR_INCLUDE_DIR MPFR_GMP_INCLUDE_DIR MPFR_LIBRARY MPFR_GMP_LIBRARY)

if(MPFR_FOUND AND NOT TARGET MPFR::MPFR)
    add_library(MPFR::GMP UNKNOWN IMPORTED)
    set_target_properties(MPFR::GMP PROPERTIES
        IMPORTED_LOCATION "${MPFR_GMP_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${MPFR_GMP_INCLUDE_DIR}")
    add_library(MPFR::MPFR UNKNOWN IMPORTED)
    # MPFR before GMP, which a static link needs.
    set_target_properties(MPFR::MPFR PROPERTIES
        IMPORTED_LOCATION "${MPFR_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${MPFR_INCLUDE_DIR}"
        INTERFACE_LINK_LIBRARIES MPFR::GMP)
endif()
