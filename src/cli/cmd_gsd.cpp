#include "cli/command.h"
#include "common/app_error.h"
#include "common/configuration_lock.h"
#include "gsd/gsd_file.h"
#include "gsd/gsd_generator.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int TextNoParameters = 1104;

int runGsd(const QStringList& args);

const CliCommand Gsd{
    QStringLiteral("gsd"), QStringLiteral("gsd DIR FILE [--force]"),
    QStringLiteral(
        "Writes the PROFIBUS GSD file of the configuration in DIR to FILE (\".gsd\" is\n"
        "added unless FILE ends with it). An existing file is replaced only with --force."),
    runGsd};

int runGsd(const QStringList& args) {
    QStringList positional = args;
    const bool force = positional.removeAll(QStringLiteral("--force")) > 0;
    if (positional.size() != 2)
        return usageError(Gsd, QStringLiteral("gsd takes a folder and a file name"));
    const QString dir = resolvedPath(positional[0]);
    const QString file = resolvedTarget(positional[1]);
    if (!QFileInfo(dir).isDir())
        throw AppError::inFile(dir, QStringLiteral("is not a configuration folder"));
    if (file.isEmpty()) return usageError(Gsd, QStringLiteral("the file name is empty"));

    const ConfigurationLock lock(dir);
    const std::optional<QByteArray> text = gsdFileOf(dir);
    if (!text) {
        TextTable texts;
        texts.loadDefaults();
        printErr(QStringLiteral("qs40283-cli: %1").arg(texts.text(TextNoParameters)));
        return ExitFailure;
    }
    const QString path = gsdFileName(file);
    if (QFileInfo::exists(path) && !force) {
        printErr(QStringLiteral("qs40283-cli: %1 exists; use --force to replace it")
                     .arg(QDir::toNativeSeparators(path)));
        return ExitFailure;
    }
    writeGsdFile(path, *text);
    printOut(QDir::toNativeSeparators(path));
    return ExitOk;
}

const CommandRegistration registration(Gsd);

} // namespace
