// Writes the command-line tool's manual page and bash completion from its command table, at
// build time: docs_program MANUAL_TEMPLATE MANUAL COMPLETION. The template is the manual page
// with the line ".\" COMMANDS" where the commands go.
#include "cli/command_docs.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

const QString CommandsMark = QStringLiteral(".\\\" COMMANDS\n");

bool writeFile(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: qs40283-cli-docs MANUAL_TEMPLATE MANUAL COMPLETION\n", stderr);
        return 2;
    }
    QFile templateFile(QFile::decodeName(argv[1]));
    if (!templateFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qs40283-cli-docs: cannot read %s\n", argv[1]);
        return 1;
    }
    QString manual = QString::fromUtf8(templateFile.readAll());
    if (!manual.contains(CommandsMark)) {
        std::fprintf(stderr, "qs40283-cli-docs: %s lacks the line .\\\" COMMANDS\n", argv[1]);
        return 1;
    }
    manual.replace(CommandsMark, manualCommands(commandTable()));
    if (!writeFile(QFile::decodeName(argv[2]), manual) ||
        !writeFile(QFile::decodeName(argv[3]), bashCompletion(commandTable()))) {
        std::fputs("qs40283-cli-docs: cannot write the manual page or the completion\n", stderr);
        return 1;
    }
    return 0;
}
