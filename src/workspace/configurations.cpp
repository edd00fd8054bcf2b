#include "workspace/configurations.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/durable_io.h"
#include "common/file_names.h"
#include "common/text_index.h"
#include "texts/text_table.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

bool leavesConfigurationsDir(const QString& name) {
    return !name.isEmpty() && !isBareFileName(name);
}

CreateConfigurationResult checkConfigurationName(const QString& parentDir, const QString& name) {
    if (name.isEmpty()) return CreateConfigurationResult::EmptyName;
    // A configuration travels between machines: a name Windows cannot hold is refused on every
    // platform. Mendrel.xml cannot hold a control character: the next start could not read it.
    // A name beginning with a dot is hidden from the open dialog and the file managers, and
    // this program's staging folders and temporaries are named so.
    if (name.startsWith(QLatin1Char('.')) || leavesConfigurationsDir(name) ||
        isRefusedByWindows(name) || holdsControlCharacter(name))
        return CreateConfigurationResult::InvalidName;
    const QFileInfo target(QDir(parentDir).filePath(name));
    if (target.exists() || target.isSymLink()) return CreateConfigurationResult::AlreadyExists;
    return CreateConfigurationResult::Created;
}

CreateConfigurationResult createConfiguration(const QString& configurationsDir,
                                              const QString& name) {
    const CreateConfigurationResult refusal = checkConfigurationName(configurationsDir, name);
    if (refusal != CreateConfigurationResult::Created) return refusal;
    // Copies and imports that a killed run left half made are recognised and removed here.
    DurableIo::removeStaleStagingFolders(configurationsDir);
    const QString dir = QDir(configurationsDir).filePath(name);
    // The name passed the rule: a folder that still cannot be made fails for a reason of the
    // file system (read-only, immutable, no permission, full), which is what the user needs.
    // The configuration will hold its secrets: its owner's only (0700) whatever the umask, as
    // a duplicate and an import are.
    try {
        DurableIo::makeFolder(dir, dir, FileAccess::OwnerOnly);
    } catch (const AppError&) {
        if (QFileInfo(dir).exists() || QFileInfo(dir).isSymLink())
            return CreateConfigurationResult::AlreadyExists; // made meanwhile by another
        throw; // "<folder>: the folder cannot be created (<the system's reason>)"
    }
    // The images go there; they carry the configuration's passwords.
    makeOwnerOnlyFolder(QDir(dir).filePath(QStringLiteral("bin")));
    return CreateConfigurationResult::Created;
}

int refusalText(CreateConfigurationResult result) {
    switch (result) {
    case CreateConfigurationResult::EmptyName:
        return TextEmptyNameNotValid;
    case CreateConfigurationResult::AlreadyExists:
        return TextNameFolderExists;
    case CreateConfigurationResult::InvalidName:
        return TextNameNotValid;
    case CreateConfigurationResult::Created:
        break;
    }
    return -1;
}

QString refusalMessage(CreateConfigurationResult result, const TextTable& texts,
                       const QString& takenPath) {
    if (result == CreateConfigurationResult::AlreadyExists && !takenPath.isEmpty()) {
        const QFileInfo taken(takenPath);
        if (taken.isSymLink()) return texts.text(TextNameLinkExists);
        if (taken.exists() && !taken.isDir()) return texts.text(TextNameFileExists);
    }
    QString message = texts.text(refusalText(result));
    if (result == CreateConfigurationResult::InvalidName)
        message += QLatin1Char('\n') + texts.text(TextNameRule);
    return message;
}

QStringList listConfigurations(const QString& configurationsDir) {
    if (configurationsDir.isEmpty()) return {};
    return QDir(configurationsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

namespace {

// The next run of digits or of other characters from `at`.
QStringView nextRun(QStringView text, qsizetype& at) {
    const qsizetype start = at;
    const bool digits = text.at(at).isDigit();
    while (at < text.size() && text.at(at).isDigit() == digits)
        ++at;
    return text.mid(start, at - start);
}

// Digit runs by value: without their leading zeros, the shorter is the smaller.
int compareNumbers(QStringView a, QStringView b) {
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int compareNaturally(const QString& a, const QString& b) {
    const QString foldedA = a.toCaseFolded();
    const QString foldedB = b.toCaseFolded();
    qsizetype atA = 0;
    qsizetype atB = 0;
    while (atA < foldedA.size() && atB < foldedB.size()) {
        const bool digitsA = foldedA.at(atA).isDigit();
        const bool digitsB = foldedB.at(atB).isDigit();
        const QStringView runA = nextRun(foldedA, atA);
        const QStringView runB = nextRun(foldedB, atB);
        const int order = digitsA && digitsB
                              ? compareNumbers(runA, runB)
                              : QString::localeAwareCompare(runA.toString(), runB.toString());
        if (order != 0) return order;
    }
    if (atA < foldedA.size()) return 1;
    if (atB < foldedB.size()) return -1;
    return 0;
}

} // namespace

bool precedesByName(const QString& a, const QString& b) {
    const int order = compareNaturally(a, b);
    return order != 0 ? order < 0 : a < b;
}

void sortConfigurationNames(QStringList& names) {
    std::sort(names.begin(), names.end(), precedesByName);
}

int findConfigurationName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString openConfigurationName(const QString& configurationsDir, const QString& configurationDir) {
    if (configurationDir.isEmpty()) return {};
    const QString prefix = QDir::cleanPath(configurationsDir) + QLatin1Char('/');
    return configurationDir.startsWith(prefix) ? configurationDir.mid(prefix.size()) : QString();
}

void checkNewConfigurationName(const QString& parentDir, const QString& name,
                               const TextTable& texts) {
    const CreateConfigurationResult refusal = checkConfigurationName(parentDir, name);
    if (refusal != CreateConfigurationResult::Created)
        throw AppError(refusalMessage(refusal, texts, QDir(parentDir).filePath(name)));
}
