#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of the command-line tool: its exit status (-1 when it crashed or did not end
// within a minute) and what it printed.
struct CliRun {
    int exitCode = -1;
    QByteArray outBytes; // standard output as written
    QString out;         // the same, read as UTF-8
    QString err;
};

CliRun runCli(const QStringList& args, const QString& program = QStringLiteral(QS_CLI_PATH),
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
