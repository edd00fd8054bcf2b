# `make package`: a Debian package on Linux, an NSIS installer on Windows, both by CPack from
# the install rules (cmake/QsInstall.cmake). The version is project(VERSION).
set(CPACK_PACKAGE_NAME qs40283)
set(CPACK_PACKAGE_VENDOR Tarvix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QS_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "configurator of the QS40283 PROFIBUS slave / MQTT converter")
# Lines as they stand in the package's description (Debian wants them under 80 characters).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "The QS40283 converter is a PROFIBUS slave that exchanges its process data"
    "with an MQTT broker over Ethernet, Wi-Fi or a mobile link."
    "This configurator keeps named configurations, edits the converter's"
    "network, MQTT, TLS, NTP, PROFIBUS and SIM parameters and its MQTT publish"
    "and subscribe rules, writes the PROFIBUS GSD file, compiles the two device"
    "images and hands them to the external updater after checking that the"
    "device answers. The command-line tool qs40283-cli does the same without"
    "windows, for scripts.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY QS40283)
set(CPACK_PACKAGE_EXECUTABLES qs40283 "QS40283 Configurator")
set(CPACK_STRIP_FILES ON)
# Only what the install rules name; not the build folder's own layout.
set(CPACK_SOURCE_IGNORE_FILES "/build.*/" "/\\\\.git/")

if(WIN32)
    # The installer is the `installer` target's (cmake/QsWindows.cmake: an NSIS script of our
    # own, with the licence page, the start-menu entry and the tool on PATH as options, and an
    # uninstaller that keeps the user's data folder); CPack makes the same tree as a zip.
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_EXECUTABLES "")
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # qs40283_<version>_<architecture>.deb
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QS_MAINTAINER})
    set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
    # The libraries the programs link are found from the binaries (dpkg-shlibdeps). Qt's
    # platform plugins that are loaded at run time (xcb for the windows, offscreen for the
    # tool's PDF report) come with libqt6gui6, which that finds.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # Qt's own texts (standard buttons, file dialogs) in the chosen language.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
