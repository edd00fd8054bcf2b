# The Windows deploy step itself (see cmake/QsWindowsDeploy.cmake, which writes its settings
# and includes this from `cmake --install`). Fails the install with the reason when a file the
# programs need cannot be found or the installed tree misses a file of the installer's list.

set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(bin "${prefix}/bin")

# Qt's plugins the programs load by name; their folders as Qt looks for them beside the program.
set(plugins platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll
            imageformats/qgif.dll imageformats/qico.dll
            tls/qschannelbackend.dll tls/qcertonlybackend.dll)
set(plugin_files)
foreach(plugin IN LISTS plugins)
    if(NOT EXISTS "${QS_DEPLOY_PLUGINS_DIR}/${plugin}")
        message(FATAL_ERROR "Deploy: Qt's plugin ${plugin} is not in ${QS_DEPLOY_PLUGINS_DIR}")
    endif()
    get_filename_component(folder ${plugin} DIRECTORY)
    file(INSTALL "${QS_DEPLOY_PLUGINS_DIR}/${plugin}" DESTINATION "${bin}/${folder}")
    list(APPEND plugin_files "${bin}/${plugin}")
endforeach()

# Qt's own texts (standard buttons, file dialogs) for every language Qt has; the program
# picks the one of the chosen language file.
file(GLOB qt_translations "${QS_DEPLOY_TRANSLATIONS_DIR}/qtbase_*.qm")
if(NOT qt_translations)
    message(FATAL_ERROR "Deploy: no Qt translations (qtbase_*.qm) in ${QS_DEPLOY_TRANSLATIONS_DIR}")
endif()
file(INSTALL ${qt_translations} DESTINATION "${bin}/translations")

# Every DLL imported by the programs, the module and the plugins, and by those DLLs in turn.
set(executables)
set(libraries ${plugin_files})
foreach(binary IN LISTS QS_DEPLOY_BINARIES)
    if(binary MATCHES "\\.exe$")
        list(APPEND executables "${bin}/${binary}")
    else()
        list(APPEND libraries "${bin}/${binary}")
    endif()
endforeach()
if(QS_DEPLOY_OBJDUMP)
    # Built elsewhere than on Windows: the imports read with objdump, and the names matched
    # without regard to case, as Windows does (file(GET_RUNTIME_DEPENDENCIES) lowers them
    # and then misses "Qt6Core.dll" on a case-sensitive file system).
    set(known)
    foreach(dir IN LISTS QS_DEPLOY_DLL_DIRS)
        file(GLOB dlls "${dir}/*.dll" "${dir}/*.DLL")
        foreach(dll IN LISTS dlls)
            get_filename_component(name "${dll}" NAME)
            string(TOLOWER "${name}" lower)
            if(NOT DEFINED "dll_${lower}")
                set("dll_${lower}" "${dll}")
                list(APPEND known ${lower})
            endif()
        endforeach()
    endforeach()
    set(resolved)
    set(unresolved)
    set(queue ${executables} ${libraries})
    set(seen)
    while(queue)
        list(POP_FRONT queue binary)
        execute_process(COMMAND "${QS_DEPLOY_OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE dump
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "Deploy: ${QS_DEPLOY_OBJDUMP} cannot read ${binary}")
        endif()
        string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
        foreach(import IN LISTS imports)
            string(REGEX REPLACE "^DLL Name: " "" name "${import}")
            string(STRIP "${name}" name)
            string(TOLOWER "${name}" lower)
            if(lower IN_LIST seen OR lower MATCHES "^(api|ext)-ms-")
                continue()
            endif()
            list(APPEND seen ${lower})
            if(DEFINED "dll_${lower}")
                list(APPEND resolved "${dll_${lower}}")
                list(APPEND queue "${dll_${lower}}")
            else()
                list(APPEND unresolved ${name})
            endif()
        endforeach()
    endwhile()
else()
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    file(GET_RUNTIME_DEPENDENCIES
         EXECUTABLES ${executables}
         LIBRARIES ${libraries}
         DIRECTORIES ${QS_DEPLOY_DLL_DIRS}
         PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
         POST_EXCLUDE_REGEXES ".*[/\\\\][Ss]ystem32[/\\\\].*"
         RESOLVED_DEPENDENCIES_VAR resolved
         UNRESOLVED_DEPENDENCIES_VAR unresolved)
endif()
# What is not found must be Windows' own: a library of the kinds we ship that is missing
# would only show on the user's machine.
foreach(name IN LISTS unresolved)
    string(TOLOWER "${name}" lower)
    if(lower MATCHES "^(lib|qt6|zlib|zip|mosquitto|ssl|crypto|curl|xml)")
        message(FATAL_ERROR "Deploy: ${name} is needed but found in none of: ${QS_DEPLOY_DLL_DIRS}")
    endif()
endforeach()
file(INSTALL ${resolved} DESTINATION "${bin}" FOLLOW_SYMLINK_CHAIN)

# The installed tree against the list of files the installer must hold. A line "<tag>: path"
# counts only for a build with that tag (mingw, msvc, features).
file(STRINGS "${QS_DEPLOY_FILE_LIST}" lines)
set(missing)
foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line STREQUAL "")
        continue()
    endif()
    if(line MATCHES "^([a-z]+): (.*)$")
        if(NOT CMAKE_MATCH_1 IN_LIST QS_DEPLOY_TAGS)
            continue()
        endif()
        set(line "${CMAKE_MATCH_2}")
    endif()
    file(GLOB present "${prefix}/${line}")
    if(NOT present)
        list(APPEND missing "${line}")
    endif()
endforeach()
if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "Deploy: the installed tree misses files the installer must hold:\n  ${missing}")
endif()
message(STATUS "Deploy: ${prefix} holds every file of the installer's list")
