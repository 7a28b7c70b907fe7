# Finds chmlib, the reader of compiled HTML Help files (Debian: libchm-dev).
#
# Defines ChmLib_FOUND, ChmLib_INCLUDE_DIR, ChmLib_LIBRARY and the imported
# target ChmLib::ChmLib.

# chmlib ships no pkg-config or CMake package file, so it is looked for by
# its header and library names.
find_path(ChmLib_INCLUDE_DIR chm_lib.h)
find_library(ChmLib_LIBRARY NAMES chm)
mark_as_advanced(ChmLib_INCLUDE_DIR ChmLib_LIBRARY)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ChmLib
    REQUIRED_VARS ChmLib_LIBRARY ChmLib_INCLUDE_DIR
    REASON_FAILURE_MESSAGE "install libchm-dev")

if(ChmLib_FOUND AND NOT TARGET ChmLib::ChmLib)
    add_library(ChmLib::ChmLib UNKNOWN IMPORTED)
    # An imported target's include folder is a system one, so chmlib's own
    # header is kept out of our warnings.
    set_target_properties(ChmLib::ChmLib PROPERTIES
        IMPORTED_LOCATION "${ChmLib_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${ChmLib_INCLUDE_DIR}")
endif()
