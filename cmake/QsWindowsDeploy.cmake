# The Windows deploy step, run by `cmake --install` after the programs are installed: puts
# beside them in <prefix>/bin what they load at run time and then checks the installed tree
# against the list of files the installer must hold (packaging/windows/installer-files.txt):
# - Qt's plugins: the platforms "windows" (the windows) and "offscreen" (the command-line
#   tool's PDF report), the style, image formats and TLS backend;
# - Qt's own translations (qtbase_<language>.qm in bin/translations, where
#   src/texts/qt_translations.cpp looks);
# - every DLL the programs, the module and the plugins import, found in Qt's, the
#   dependencies' and the compiler's folders (the MinGW runtime too); Windows' own are left;
# - with MSVC, the Microsoft C++ runtime (InstallRequiredSystemLibraries, beside the programs).
# Qt's windeployqt is not used: Qt 6.4's qtbase has none, and its deploy keywords differ
# from one Qt version to the next. The step is a script of its own
# (cmake/QsWindowsDeployRun.cmake) with its settings written here from the Qt found.

# qs_windows_deploy(BINARIES <installed file names in bin...> [TRANSLATIONS_DIR <dir>]
#                   [DLL_DIRS <dirs...>] [TAGS <tags...>] [QT_ROOT <dir>] [OBJDUMP <tool>])
# QT_ROOT stands in for Qt's install folder (the deploy test's stand-in tree); TAGS choose the
# conditional lines of the file list (mingw, msvc, features); OBJDUMP reads the imports where
# the build is not on Windows (default: the cross toolchain's).
function(qs_windows_deploy)
    cmake_parse_arguments(ARG "" "TRANSLATIONS_DIR;QT_ROOT;OBJDUMP" "BINARIES;DLL_DIRS;TAGS" ${ARGN})
    set(qt_root ${QT6_INSTALL_PREFIX})
    if(ARG_QT_ROOT)
        set(qt_root ${ARG_QT_ROOT})
    endif()
    if(NOT qt_root OR NOT DEFINED QT6_INSTALL_PLUGINS OR NOT DEFINED QT6_INSTALL_BINS)
        message(FATAL_ERROR "The Windows deploy step needs Qt 6's install paths (find_package(Qt6))")
    endif()
    set(translations ${ARG_TRANSLATIONS_DIR})
    if(NOT translations)
        set(translations ${qt_root}/${QT6_INSTALL_TRANSLATIONS})
    endif()
    set(dll_dirs ${qt_root}/${QT6_INSTALL_BINS} ${ARG_DLL_DIRS})
    foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
        list(APPEND dll_dirs ${prefix}/bin)
    endforeach()
    if(MINGW)
        # The compiler's runtime (libstdc++, libgcc, winpthread) and the MinGW sysroot's DLLs.
        foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                            OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
            get_filename_component(found_dir ${found} DIRECTORY)
            get_filename_component(found_dir ${found_dir} ABSOLUTE)
            list(APPEND dll_dirs ${found_dir})
        endforeach()
        foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
            list(APPEND dll_dirs ${root}/bin ${root}/lib)
        endforeach()
    endif()
    list(REMOVE_DUPLICATES dll_dirs)
    set(objdump ${ARG_OBJDUMP})
    if(NOT objdump AND CMAKE_CROSSCOMPILING)
        set(objdump ${CMAKE_OBJDUMP})
    endif()
    set(settings ${CMAKE_BINARY_DIR}/packaging/windows/deploy-settings.cmake)
    file(GENERATE OUTPUT ${settings} CONTENT
"# Written by cmake/QsWindowsDeploy.cmake at configure time; run by `cmake --install`.
cmake_minimum_required(VERSION 3.25)
set(QS_DEPLOY_BINARIES \"${ARG_BINARIES}\")
set(QS_DEPLOY_PLUGINS_DIR \"${qt_root}/${QT6_INSTALL_PLUGINS}\")
set(QS_DEPLOY_TRANSLATIONS_DIR \"${translations}\")
set(QS_DEPLOY_DLL_DIRS \"${dll_dirs}\")
set(QS_DEPLOY_OBJDUMP \"${objdump}\")
set(QS_DEPLOY_FILE_LIST \"${CMAKE_SOURCE_DIR}/packaging/windows/installer-files.txt\")
set(QS_DEPLOY_TAGS \"${ARG_TAGS}\")
include(\"${CMAKE_SOURCE_DIR}/cmake/QsWindowsDeployRun.cmake\")
")
    if(MSVC)
        set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION bin)
        include(InstallRequiredSystemLibraries)
    endif()
    # A CMake of its own, with this project's policies (the install script has none).
    install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\"
        \"-DCMAKE_INSTALL_PREFIX=\${CMAKE_INSTALL_PREFIX}\" -P \"${settings}\"
        COMMAND_ERROR_IS_FATAL ANY)")
endfunction()
