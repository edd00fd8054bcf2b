#include "cli/command.h"

#include "common/app_error.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

const CliCommand* commandNamed(const QString& name) {
    for (const CliCommand& command : commandTable())
        if (command.name == name) return &command;
    return nullptr;
}

void printOut(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
}

void printErr(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
}

QString configurationDir(const QString& typed) {
    const QString dir = resolvedPath(typed);
    if (!QFileInfo(dir).isDir())
        throw AppError(QStringLiteral("%1: no such configuration directory")
                           .arg(QDir::toNativeSeparators(dir)));
    return dir;
}
