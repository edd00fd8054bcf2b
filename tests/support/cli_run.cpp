/*
 * Runs the command-line tool once with the given arguments and environment and waits at most a
 * minute. A run that outlasts that is killed and waited for, and the default CliRun (exit code -1,
 * no output) is returned.
 */
#include "support/cli_run.h"

#include <QProcess>

CliRun runCli(const QStringList& args, const QString& program,
              const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    CliRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.outBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
