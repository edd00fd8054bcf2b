/*
 * Gives tests a shell-script updater whose runs can be counted. writeStandInUpdater writes the
 * script and makes it executable, and standInUpdaterRuns reads back the log the script appends
 * beside itself.
 */
#include "support/stand_in_updater.h"

#include "support/test_support.h"

#include <QFile>
#include <QFileInfo>

namespace {
// This path matches the script's "$(dirname "$0")/updater-runs.txt", so the writer and the reader
// name the same log file.
QString runsFile(const QString& program) {
    return QFileInfo(program).absoluteDir().filePath(QStringLiteral("updater-runs.txt"));
}
} // namespace

void writeStandInUpdater(const QString& program, int exitStatus) {
    writeTestFile(program, "#!/bin/sh\n"
                           "echo \"args:$#\" >> \"$(dirname \"$0\")/updater-runs.txt\"\n"
                           "exit " +
                               QByteArray::number(exitStatus) + "\n");
    // The owner execute bit is added so the script can be started as a program.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner | QFile::ExeUser);
}

QByteArray standInUpdaterRuns(const QString& program) {
    return readTestFile(runsFile(program));
}
