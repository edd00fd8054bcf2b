# Finds libmosquitto and defines the target Mosquitto::Mosquitto.
# Debian: through its pkg-config file. Windows: the "devel" folder of the Eclipse Mosquitto
# installer (C:/Program Files/mosquitto/devel, or MOSQUITTO_ROOT), or vcpkg's port
# "mosquitto" through the vcpkg toolchain file.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
    pkg_check_modules(PC_MOSQUITTO QUIET libmosquitto)
endif()
set(_mosquitto_places "$ENV{ProgramFiles}/mosquitto/devel" "$ENV{MOSQUITTO_ROOT}" "${MOSQUITTO_ROOT}")
find_path(MOSQUITTO_INCLUDE_DIR mosquitto.h
    HINTS ${PC_MOSQUITTO_INCLUDE_DIRS} PATHS ${_mosquitto_places} PATH_SUFFIXES include)
find_library(MOSQUITTO_LIBRARY NAMES mosquitto libmosquitto
    HINTS ${PC_MOSQUITTO_LIBRARY_DIRS} PATHS ${_mosquitto_places} PATH_SUFFIXES lib)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Mosquitto REQUIRED_VARS MOSQUITTO_LIBRARY MOSQUITTO_INCLUDE_DIR)
if(Mosquitto_FOUND AND NOT TARGET Mosquitto::Mosquitto)
    add_library(Mosquitto::Mosquitto UNKNOWN IMPORTED)
    set_target_properties(Mosquitto::Mosquitto PROPERTIES
        IMPORTED_LOCATION "${MOSQUITTO_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${MOSQUITTO_INCLUDE_DIR}")
endif()
mark_as_advanced(MOSQUITTO_INCLUDE_DIR MOSQUITTO_LIBRARY)
