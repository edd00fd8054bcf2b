#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One configuration's compile in a series.
struct CompileRunOutcome {
    bool ok = false;
    QString message; // why it failed, as compile DIR says it on standard error
};

// Compiles each folder as this tool's `compile DIR` does (its checks, its images) on jobs
// processes of `compile --stdin`, each handed the next folder as it finishes one. The outcomes
// come in the order of dirs.
QList<CompileRunOutcome> compileInProcesses(const QStringList& dirs, int jobs);
