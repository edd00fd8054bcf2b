# One static library per folder of src/. Each library sees only its own folder and the
# folders of the libraries it links: the folder is exposed through a directory of its own in
# the build tree (build/include/<folder>/<folder> -> src/<folder>), so an include of a folder
# the library may not use ("ui/..." from the core, anything but "common/..." from common)
# fails to compile instead of slipping through.
function(qs_expose_folder target folder)
    if(WIN32)
        # Windows creates links only with extra rights or in developer mode; the folder
        # boundaries are enforced by the Linux build, so a Windows build simply sees src/.
        target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        return()
    endif()
    set(root ${CMAKE_BINARY_DIR}/include/${folder})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# qs_library(<folder> SOURCES <files...> LINKS <targets...>) adds qs_<folder>.
function(qs_library folder)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(qs_${folder} STATIC ${ARG_SOURCES})
    qs_expose_folder(qs_${folder} ${folder})
    target_link_libraries(qs_${folder} PUBLIC ${ARG_LINKS})
    target_link_libraries(qs_${folder} PRIVATE qs_warnings)
    if(folder STREQUAL "ui")
        qs_precompiled_headers(qs_${folder} WIDGETS)
    else()
        qs_precompiled_headers(qs_${folder} CORE)
    endif()
endfunction()
