# What `cmake --install` puts where (GNU layout: <prefix>/bin, <prefix>/share/...). Installed,
# the programs keep their data in the user's data folder and read the shipped firmware
# folder and language files from <prefix>/share/qs40283 (src/workspace/data_folder.h).

# The release these files describe (desktop metadata, manual pages): the newest entry of the
# changelog, which must be this version's.
include(QsChangelog)
qs_read_changelog(${CMAKE_SOURCE_DIR}/packaging/debian/changelog)
if(NOT QS_RELEASE_VERSION STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/debian/changelog: its newest entry is for ${QS_RELEASE_VERSION}, "
                        "the project is ${PROJECT_VERSION}: add the entry of this version")
endif()
set(QS_MAINTAINER "Tarvix Support <support@tarvix.com>")
# Where the maker publishes the manual, takes reports and keeps the pictures the desktop
# metadata shows (packaging/screenshots, made by the widget tests with QS_SHOTS).
set(QS_HELP_URL ${PROJECT_HOMEPAGE_URL}/qs40283/manual)
set(QS_BUGS_URL ${PROJECT_HOMEPAGE_URL}/qs40283/support)
set(QS_SCREENSHOTS_URL ${PROJECT_HOMEPAGE_URL}/qs40283/screenshots)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(QS_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(QS_SHIPPED ${CMAKE_INSTALL_DATADIR}/qs40283)

if(WIN32)
    # The DLLs the programs need beyond Qt's (installed below).
    set(qs_dependency_set RUNTIME_DEPENDENCY_SET qs_runtime_dlls)
endif()
install(TARGETS qs40283 qs40283-cli ${qs_dependency_set} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS qs40283-cli-extra ${qs_dependency_set} RUNTIME DESTINATION ${QS_INSTALL_EXTRA_DIR})
install(TARGETS qs40283-features ${qs_dependency_set} LIBRARY DESTINATION ${QS_INSTALL_MODULE_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/lang/ DESTINATION ${QS_SHIPPED}/LANGUAGE
        FILES_MATCHING PATTERN "*.lng" PATTERN "*.bmp")
# The firmware is not ours: the folder waits for the distributor's Sim40283.sim.
install(FILES ${QS_PACKAGING}/MASTER-README.txt DESTINATION ${QS_SHIPPED}/MASTER RENAME README.txt)

if(UNIX AND NOT APPLE)
    set(generated ${CMAKE_BINARY_DIR}/packaging)
    install(FILES ${QS_PACKAGING}/linux/com.tarvix.qs40283.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # The file type of configuration archives, which the menu entry opens.
    install(FILES ${QS_PACKAGING}/linux/qs40283-mime.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME qs40283.xml)
    foreach(size 16 24 32 48 64 128 256)
        install(FILES ${QS_PACKAGING}/icons/qs40283-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME qs40283.png)
    endforeach()
    install(FILES ${QS_PACKAGING}/icons/qs40283.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    configure_file(${QS_PACKAGING}/linux/com.tarvix.qs40283.metainfo.xml.in
                   ${generated}/com.tarvix.qs40283.metainfo.xml @ONLY)
    install(FILES ${generated}/com.tarvix.qs40283.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # Manual pages and the changelog go compressed, as Debian wants them (gzip -n: no name
    # or time stamp, so the package is the same from one build to the next).
    find_program(QS_GZIP gzip REQUIRED)
    function(qs_gzip_configured input output)
        configure_file(${input} ${generated}/${output} @ONLY)
        execute_process(COMMAND ${QS_GZIP} -9n -c ${generated}/${output}
                        OUTPUT_FILE ${generated}/${output}.gz COMMAND_ERROR_IS_FATAL ANY)
    endfunction()
    qs_gzip_configured(${QS_PACKAGING}/linux/qs40283.1.in qs40283.1)
    # The tool's manual page and bash completion: its commands come from the command table,
    # written when the tool is built (src/cli/command_docs.h).
    configure_file(${QS_PACKAGING}/linux/qs40283-cli.1.in ${generated}/qs40283-cli.1.in @ONLY)
    add_custom_command(
        OUTPUT ${generated}/qs40283-cli.1 ${generated}/qs40283-cli.1.gz ${generated}/qs40283-cli
        COMMAND qs40283-cli-docs ${generated}/qs40283-cli.1.in ${generated}/qs40283-cli.1
                ${generated}/qs40283-cli
        COMMAND ${QS_GZIP} -9nkf ${generated}/qs40283-cli.1
        DEPENDS qs40283-cli-docs ${generated}/qs40283-cli.1.in
        COMMENT "Writing the manual page and bash completion of qs40283-cli")
    add_custom_target(qs40283-cli-manual ALL
                      DEPENDS ${generated}/qs40283-cli.1.gz ${generated}/qs40283-cli)
    install(FILES ${generated}/qs40283-cli
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
    execute_process(COMMAND ${QS_GZIP} -9n -c ${QS_PACKAGING}/debian/changelog
                    OUTPUT_FILE ${generated}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
    # A change of the changelog configures anew (the date, the release notes).
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${QS_PACKAGING}/debian/changelog)
    install(FILES ${generated}/qs40283.1.gz ${generated}/qs40283-cli.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${generated}/changelog.gz ${QS_PACKAGING}/debian/copyright
            DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(WIN32)
    # The deploy step: windeployqt through Qt's own script puts the Qt libraries and the
    # platforms and styles plugins beside the programs in <prefix>/bin (written here, run
    # by `cmake --install` and so by CPack; not run on Linux).
    qt_generate_deploy_app_script(TARGET qs40283 FILENAME_VARIABLE qs_deploy_script
                                  NO_UNSUPPORTED_PLATFORM_ERROR NO_TRANSLATIONS)
    install(SCRIPT ${qs_deploy_script})
    # The module of on-demand features uses Qt Charts, which the program does not link:
    # windeployqt deploys for it too.
    install(CODE "execute_process(COMMAND \"$<TARGET_FILE:Qt6::windeployqt>\" --no-translations
        --dir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
        \"\${CMAKE_INSTALL_PREFIX}/${QS_INSTALL_MODULE_DIR}/$<TARGET_FILE_NAME:qs40283-features>\"
        COMMAND_ERROR_IS_FATAL ANY)")
    # curl, mosquitto, OpenSSL, libzip, libxml2 and what they need: vcpkg copies them beside
    # the programs at build time; these are installed from there. Windows' own are left out.
    install(RUNTIME_DEPENDENCY_SET qs_runtime_dlls DESTINATION ${CMAKE_INSTALL_BINDIR}
            PRE_EXCLUDE_REGEXES "api-ms-.*" "ext-ms-.*" "Qt6.*"
            POST_EXCLUDE_REGEXES ".*[Ss]ystem32/.*\\.dll"
            DIRECTORIES $<TARGET_FILE_DIR:qs40283>)
endif()
