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

install(TARGETS qs40283 qs40283-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS qs40283-cli-extra RUNTIME DESTINATION ${QS_INSTALL_EXTRA_DIR})
install(TARGETS qs40283-features LIBRARY DESTINATION ${QS_INSTALL_MODULE_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/lang/ DESTINATION ${QS_SHIPPED}/LANGUAGE
        FILES_MATCHING PATTERN "*.lng" PATTERN "*.bmp")
# The report's fonts with their licence (src/report/report_pdf.h).
install(FILES ${QS_REPORT_FONTS} DESTINATION ${QS_SHIPPED}/fonts)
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
    # The icon and version resources, the deploy step (Qt's plugins and translations, the
    # DLLs, the compiler's runtime) and the installer: cmake/QsWindows.cmake.
    include(${CMAKE_SOURCE_DIR}/cmake/QsWindows.cmake)
endif()
