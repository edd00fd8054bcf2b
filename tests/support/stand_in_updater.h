#pragma once

#include <QByteArray>
#include <QString>

// Writes an executable stand-in for the updater at `program`: each run appends the line
// "args:<number of arguments>" to updater-runs.txt beside it, then ends with exitStatus.
void writeStandInUpdater(const QString& program, int exitStatus = 0);

// What the stand-in at `program` noted so far, one line per run ("" when it never ran).
QByteArray standInUpdaterRuns(const QString& program);
