# The Windows program's resources, deploy step and installer (included by QsInstall.cmake on
# Windows, after the install rules of the programs and the shipped files).
include(${CMAKE_SOURCE_DIR}/cmake/QsWindowsResources.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/QsWindowsDeploy.cmake)

# Each program with the icon and the version of the one version number.
qs_windows_resources(qs40283 "QS40283 Configurator")
qs_windows_resources(qs40283-cli "QS40283 Configurator command-line tool")
qs_windows_resources(qs40283-cli-extra "QS40283 Configurator command-line tool (helper)")
set(qs_deploy_binaries qs40283.exe qs40283-cli.exe qs40283-cli-extra.exe)
set(qs_deploy_tags)
if(TARGET qs40283-features)
    qs_windows_resources(qs40283-features "QS40283 Configurator features")
    list(APPEND qs_deploy_binaries qs40283-features.dll)
    list(APPEND qs_deploy_tags features)
endif()
if(MINGW)
    list(APPEND qs_deploy_tags mingw)
elseif(MSVC)
    list(APPEND qs_deploy_tags msvc)
endif()

# Qt's own translations: from Qt's folder, or from QS_QT_TRANSLATIONS_DIR where that Qt has
# none (the cross-built Qt takes Debian's qt6-translations-l10n of the same version).
set(QS_QT_TRANSLATIONS_DIR "" CACHE PATH "Folder of Qt's qtbase_<language>.qm, if not Qt's own")
qs_windows_deploy(BINARIES ${qs_deploy_binaries} TAGS ${qs_deploy_tags}
                  TRANSLATIONS_DIR "${QS_QT_TRANSLATIONS_DIR}")

# `cmake --build <build> --target installer`: the installed tree in <build>/stage, checked by
# the deploy step, made into <build>/QS40283-<version>-setup.exe by makensis (NSIS 3).
find_program(QS_MAKENSIS makensis)
if(QS_MAKENSIS)
    set(qs_stage ${CMAKE_BINARY_DIR}/stage)
    set(qs_installer ${CMAKE_BINARY_DIR}/QS40283-${PROJECT_VERSION}-setup.exe)
    set(qs_installer_dir ${CMAKE_BINARY_DIR}/packaging/windows)
    set(qs_installed_targets qs40283 qs40283-cli qs40283-cli-extra)
    if(TARGET qs40283-features)
        list(APPEND qs_installed_targets qs40283-features)
    endif()
    add_custom_target(installer
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${qs_stage}
        COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${qs_stage} --strip
        COMMAND ${CMAKE_COMMAND} -DSTAGE=${qs_stage} -DOUTPUT_DIR=${qs_installer_dir}
                -DINSTALLER=${qs_installer} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                -DPROJECT_VERSION=${PROJECT_VERSION} -DHOMEPAGE=${PROJECT_HOMEPAGE_URL}
                -P ${CMAKE_SOURCE_DIR}/cmake/QsWindowsInstaller.cmake
        COMMAND ${QS_MAKENSIS} -V2 -WX ${qs_installer_dir}/qs40283.nsi
        DEPENDS ${qs_installed_targets}
        COMMENT "Making the installer ${qs_installer}"
        VERBATIM)
endif()
