#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One `compile` run of a series.
struct CompileRunOutcome {
    bool ok = false;
    QString message; // what the run printed on standard error (its failure)
};

// Runs this tool's `compile DIR` for each folder, each in a process of its own and at most
// jobs at a time, so the checks and the images are exactly those of `compile`. The outcomes
// come in the order of dirs.
QList<CompileRunOutcome> compileInProcesses(const QStringList& dirs, int jobs);
