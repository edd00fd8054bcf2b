#include "cli/command.h"
#include "common/app_error.h"
#include "common/configuration_lock.h"
#include "common/user_dialogs.h"
#include "gsd/gsd_file.h"
#include "gsd/gsd_generator.h"
#include "texts/text_table.h"
#include "workspace/named_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runGsd(const QStringList& args);

const CliCommand Gsd{
    QStringLiteral("gsd"), QStringLiteral("gsd DIR FILE [--force]"),
    QStringLiteral(
        "Writes the PROFIBUS GSD file of the configuration in DIR to FILE (\".gsd\" is\n"
        "added unless FILE ends with it). An existing file is replaced only with --force."),
    runGsd};

// The GSD step's dialogs answered from the command line: the picker gives FILE, the
// overwrite question is answered by --force, and messages go to standard error.
class CommandLineDialogs : public UserDialogs {
public:
    CommandLineDialogs(QString file, bool force) : file_(std::move(file)), force_(force) {}

    bool failed = false;
    bool refusedOverwrite = false;

    void showError(const QString& text) override {
        printErr(QStringLiteral("qs40283-cli: %1").arg(text));
        failed = true;
    }
    void showWarning(const QString& text) override { showError(text); }
    void showInformation(const QString& text) override { printOut(text); }
    bool askYesNo(const QString&) override {
        refusedOverwrite = !force_;
        return force_;
    }
    Answer askYesNoCancel(const QString& text) override {
        return askYesNo(text) ? Answer::Yes : Answer::No;
    }
    QString pickOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString pickSaveFile(const QString&, const QString&, const QString&) override { return file_; }

private:
    QString file_;
    bool force_;
};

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

    TextTable texts;
    texts.loadDefaults();
    CommandLineDialogs dialogs(file, force);
    const ConfigurationLock lock(dir);
    const QString written = generateGsd(dir, dialogs, texts);
    if (dialogs.refusedOverwrite) {
        printErr(QStringLiteral("qs40283-cli: %1 exists; use --force to replace it")
                     .arg(QDir::toNativeSeparators(GsdFileName(file))));
        return ExitFailure;
    }
    if (dialogs.failed || written.isEmpty()) return ExitFailure;
    printOut(QDir::toNativeSeparators(written));
    return ExitOk;
}

const CommandRegistration registration(Gsd);

} // namespace
