# What `cmake --install` puts where (GNU layout: <prefix>/bin, <prefix>/share/...). Installed,
# the programs keep their data in the user's data folder and read the shipped firmware
# folder and language files from <prefix>/share/qs40283 (src/workspace/data_folder.h).

# The release these files describe (desktop metadata, manual pages, package changelog).
set(QS_RELEASE_DATE 2026-12-13)
set(QS_RELEASE_DATE_RFC2822 "Sun, 13 Dec 2026 00:00:00 +0000")
set(QS_MAINTAINER "Tarvix Support <support@tarvix.com>")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(QS_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(QS_SHIPPED ${CMAKE_INSTALL_DATADIR}/qs40283)

install(TARGETS qs40283 qs40283-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS qs40283-cli-extra RUNTIME DESTINATION ${QS_INSTALL_EXTRA_DIR})
if(TARGET qs40283-features) # on Windows only where Qt Charts is there (src/ui/CMakeLists.txt)
    install(TARGETS qs40283-features LIBRARY DESTINATION ${QS_INSTALL_MODULE_DIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/lang/ DESTINATION ${QS_SHIPPED}/LANGUAGE
        FILES_MATCHING PATTERN "*.lng" PATTERN "*.bmp")
# The firmware is not ours: the folder waits for the distributor's Sim40283.sim.
install(FILES ${QS_PACKAGING}/MASTER-README.txt DESTINATION ${QS_SHIPPED}/MASTER RENAME README.txt)

if(UNIX AND NOT APPLE)
    set(generated ${CMAKE_BINARY_DIR}/packaging)
    install(FILES ${QS_PACKAGING}/linux/com.tarvix.qs40283.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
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
    install(FILES ${QS_PACKAGING}/linux/qs40283-cli.bash-completion
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME qs40283-cli)

    # Manual pages and the changelog go compressed, as Debian wants them (gzip -n: no name
    # or time stamp, so the package is the same from one build to the next).
    find_program(QS_GZIP gzip REQUIRED)
    function(qs_gzip_configured input output)
        configure_file(${input} ${generated}/${output} @ONLY)
        execute_process(COMMAND ${QS_GZIP} -9n -c ${generated}/${output}
                        OUTPUT_FILE ${generated}/${output}.gz COMMAND_ERROR_IS_FATAL ANY)
    endfunction()
    qs_gzip_configured(${QS_PACKAGING}/linux/qs40283.1.in qs40283.1)
    qs_gzip_configured(${QS_PACKAGING}/linux/qs40283-cli.1.in qs40283-cli.1)
    qs_gzip_configured(${QS_PACKAGING}/debian/changelog.in changelog)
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
