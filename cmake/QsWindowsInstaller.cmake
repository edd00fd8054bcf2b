# Writes the installer's script from the installed tree (run as a script by the `installer`
# target, cmake/QsWindows.cmake): the list of files to install and the same list to remove,
# so that the uninstaller removes exactly what was installed and never a folder's other files.
#   cmake -DSTAGE=<installed tree> -DOUTPUT_DIR=<folder for the scripts> -DINSTALLER=<setup.exe>
#         -DSOURCE_DIR=<source> -DPROJECT_VERSION=<version> -DHOMEPAGE=<url>
#         -P cmake/QsWindowsInstaller.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required STAGE OUTPUT_DIR INSTALLER SOURCE_DIR PROJECT_VERSION HOMEPAGE)
    if(NOT ${required})
        message(FATAL_ERROR "QsWindowsInstaller.cmake: ${required} is not set")
    endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)
if(NOT files)
    message(FATAL_ERROR "The installed tree ${STAGE} is empty")
endif()

# NSIS paths use backslashes; SetOutPath once per folder.
set(install_lines)
set(uninstall_lines)
set(folders)
set(current "")
set(size 0)
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    string(REPLACE "/" "\\" windows_file "${file}")
    if(NOT folder STREQUAL current)
        list(APPEND install_lines "    SetOutPath \"$INSTDIR\\${windows_folder}\"")
        set(current "${folder}")
        # Every folder up to the top, to remove when empty.
        set(up "${folder}")
        while(up AND NOT up IN_LIST folders)
            list(APPEND folders "${up}")
            get_filename_component(up "${up}" DIRECTORY)
        endwhile()
    endif()
    string(REPLACE ";" "\\;" native "${STAGE}/${file}")
    list(APPEND install_lines "    File \"${native}\"")
    list(APPEND uninstall_lines "    Delete \"$INSTDIR\\${windows_file}\"")
    file(SIZE "${STAGE}/${file}" bytes)
    math(EXPR size "${size} + ${bytes}")
endforeach()
# Deepest folders first; RMDir without /r removes a folder only when it is empty.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    list(APPEND uninstall_lines "    RMDir \"$INSTDIR\\${windows_folder}\"")
endforeach()
string(JOIN "\n" install_text ${install_lines})
string(JOIN "\n" uninstall_text ${uninstall_lines})
file(WRITE "${OUTPUT_DIR}/install-files.nsh" "${install_text}\n")
file(WRITE "${OUTPUT_DIR}/uninstall-files.nsh" "${uninstall_text}\n")

include("${SOURCE_DIR}/cmake/QsWindowsResources.cmake")
qs_windows_version_numbers(${PROJECT_VERSION} numbers)
string(REPLACE "," "." QS_INSTALLER_VERSION_NUMBERS "${numbers}")
set(PROJECT_HOMEPAGE_URL "${HOMEPAGE}")
set(QS_INSTALLER_FILE "${INSTALLER}")
set(QS_INSTALLER_ICON "${SOURCE_DIR}/packaging/icons/qs40283.ico")
set(QS_INSTALLER_LICENSE "${SOURCE_DIR}/packaging/windows/LICENSE.txt")
set(QS_INSTALLER_INSTALL_LIST "${OUTPUT_DIR}/install-files.nsh")
set(QS_INSTALLER_UNINSTALL_LIST "${OUTPUT_DIR}/uninstall-files.nsh")
math(EXPR QS_INSTALLER_SIZE_KB "${size} / 1024")
configure_file("${SOURCE_DIR}/packaging/windows/qs40283.nsi.in" "${OUTPUT_DIR}/qs40283.nsi" @ONLY)
