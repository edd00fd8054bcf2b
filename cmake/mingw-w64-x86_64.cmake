# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads: std::thread and
# std::mutex need them). Used by the Windows dependencies' builds and the program's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QS_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${QS_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QS_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QS_MINGW_TRIPLET}-windres)
set(CMAKE_AR /usr/bin/${QS_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${QS_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

# Libraries and headers only from the MinGW sysroot and the dependency cache (passed in
# CMAKE_PREFIX_PATH), programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${QS_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The dependency cache's folders (named in CMAKE_PREFIX_PATH) are roots too.
foreach(qs_prefix IN LISTS CMAKE_PREFIX_PATH)
    list(APPEND CMAKE_FIND_ROOT_PATH ${qs_prefix})
endforeach()
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)

# pkg-config reads only their .pc files, never the host's.
set(qs_pc_dirs /usr/${QS_MINGW_TRIPLET}/lib/pkgconfig)
foreach(qs_prefix IN LISTS CMAKE_PREFIX_PATH)
    list(APPEND qs_pc_dirs ${qs_prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" qs_pc_dirs "${qs_pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${qs_pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# The host's rcc (Debian's Qt) compresses with zstd, which the cross-built Qt Core has none of.
set(CMAKE_AUTORCC_OPTIONS --no-zstd)
