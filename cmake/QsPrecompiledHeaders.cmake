# Precompiled headers: the Qt and standard headers most of our files include, compiled once for
# each group of targets built with the same flags and reused by every other target of the group
# (most of a file's compile time here is spent in Qt's headers). Each group has one
# owner; the others take its header with REUSE_FROM, so their flags must match the
# owner's where the headers look at them (the QT_*_LIB definitions of the Qt modules linked).
option(QS_PRECOMPILED_HEADERS "Precompile the common Qt and standard headers" ON)

set(QS_PCH_CORE <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
                <QString> <QStringList> <algorithm> <functional> <memory> <optional> <vector>)
set(QS_PCH_WIDGETS ${QS_PCH_CORE} <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHBoxLayout>
                   <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QPainter> <QPushButton>
                   <QTableView> <QTimer> <QVBoxLayout> <QWidget>)
set(QS_PCH_TESTS ${QS_PCH_CORE} <QProcess> <QRegularExpression> <QTemporaryDir> <QTest>)
set(QS_PCH_WIDGET_TESTS ${QS_PCH_WIDGETS} <QProcess> <QRegularExpression> <QTemporaryDir> <QTest>)

# GCC uses a precompiled header only where every macro defined when it was made is defined too,
# and the macros its headers test are the same: a group takes it from an owner of its own that
# links nothing but what all of the group link (the core tests: from their support library).
function(qs_precompiled_headers_owner group)
    if(NOT QS_PRECOMPILED_HEADERS)
        return()
    endif()
    set(source ${CMAKE_BINARY_DIR}/precompiled_headers_owner.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "// Only the precompiled headers are made from this target.\n")
    endif()
    string(TOLOWER ${group} name)
    add_library(qs_precompiled_${name} OBJECT ${source})
    target_link_libraries(qs_precompiled_${name} PRIVATE ${ARGN} qs_warnings)
    qs_precompiled_headers(qs_precompiled_${name} ${group})
endfunction()

# qs_precompiled_headers(<target> <group>): <group> is CORE, WIDGETS, TESTS or WIDGET_TESTS.
function(qs_precompiled_headers target group)
    if(NOT QS_PRECOMPILED_HEADERS)
        return()
    endif()
    # The moc file of a target is mostly empty (the tests include their own): loading the
    # precompiled headers would cost it more than it saves.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    get_property(owner GLOBAL PROPERTY QS_PCH_OWNER_${group})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${QS_PCH_${group}})
        set_property(GLOBAL PROPERTY QS_PCH_OWNER_${group} ${target})
    endif()
endfunction()
