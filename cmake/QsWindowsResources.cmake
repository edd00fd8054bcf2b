# The Windows resources of a program or module: the icon and the version, from the project's
# one version number (project(VERSION)). Also run as a script by the resource test
# (tests/windows), which passes PROJECT_VERSION and QS_SOURCE_DIR.

# qs_windows_version_numbers(<version> <variable>): "1.001" is "1,1,0,0", each part a number,
# missing ones 0 (FILEVERSION, and the installer's version with dots).
function(qs_windows_version_numbers version variable)
    string(REPLACE "." ";" parts "${version}")
    list(LENGTH parts count)
    set(numbers)
    foreach(index RANGE 3)
        if(index LESS count)
            list(GET parts ${index} part)
            math(EXPR part "${part} + 0") # "001" is 1
        else()
            set(part 0)
        endif()
        list(APPEND numbers ${part})
    endforeach()
    string(JOIN "," joined ${numbers})
    set(${variable} ${joined} PARENT_SCOPE)
endfunction()

# qs_windows_resource_file(<output .rc> <file name> <description> <version> <source dir>)
function(qs_windows_resource_file output file description version source_dir)
    qs_windows_version_numbers(${version} QS_RC_VERSION_NUMBERS)
    set(QS_RC_VERSION ${version})
    set(QS_RC_ICON ${source_dir}/packaging/icons/qs40283.ico)
    set(QS_RC_DESCRIPTION ${description})
    set(QS_RC_FILE ${file})
    get_filename_component(QS_RC_NAME ${file} NAME_WE)
    if(file MATCHES "\\.dll$")
        set(QS_RC_FILE_TYPE VFT_DLL)
    else()
        set(QS_RC_FILE_TYPE VFT_APP)
    endif()
    string(TIMESTAMP QS_RC_YEAR "%Y" UTC)
    configure_file(${source_dir}/packaging/windows/qs40283.rc.in ${output} @ONLY)
endfunction()

# qs_windows_resources(<target> <description>): gives the target its resource file.
function(qs_windows_resources target description)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(file ${target}.exe)
    else()
        set(file ${target}.dll)
    endif()
    set(rc ${CMAKE_BINARY_DIR}/packaging/windows/${target}.rc)
    qs_windows_resource_file(${rc} ${file} "${description}" ${PROJECT_VERSION} ${CMAKE_SOURCE_DIR})
    target_sources(${target} PRIVATE ${rc})
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND QS_RC_OUTPUT)
    qs_windows_resource_file(${QS_RC_OUTPUT} qs40283.exe "QS40283 Configurator"
                             ${PROJECT_VERSION} ${QS_SOURCE_DIR})
endif()
