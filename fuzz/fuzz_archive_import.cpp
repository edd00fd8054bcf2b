// The configuration importer over any bytes: an archive is refused with an AppError and
// leaves nothing behind, or it becomes exactly one new folder holding exactly the files
// the checked read returned, and nothing is written anywhere else.
#include "archive/configuration_archive.h"
#include "common/app_error.h"
#include "fuzz_support.h"
#include "texts/text_table.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

// Walks every entry below dir, hidden and system ones included, and returns the paths relative to
// dir, sorted so that two listings can be compared directly.
QStringList everythingUnder(const QString& dir) {
    QStringList paths;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(dir).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The text table is loaded once and shared by every input.
    static const TextTable texts = [] {
        TextTable t;
        t.loadDefaults();
        return t;
    }();
    static const QString input = scratchPath(QStringLiteral("input.zip"));
    static const QString configurations = scratchPath(QStringLiteral("PROJECTS"));
    // The folder is made again on each input in case it is missing.
    QDir().mkpath(configurations);

    const QByteArray bytes = inputBytes(data, size);
    QList<ArchiveFile> files;
    try {
        // The checked read runs on its own first. Its refusal leaves files empty, so a successful
        // import must then produce only the bare folder.
        files = readConfigurationArchive(bytes, texts);
    } catch (const AppError&) {
        files.clear();
    }
    writeInputFile(input, bytes);
    QString imported;
    try {
        imported =
            importConfiguration(input, configurations, QStringLiteral("Imported"), texts).dir;
    } catch (const AppError&) {
        if (!files.isEmpty()) fuzzFailure("an archive that reads cleanly was not imported");
        if (!everythingUnder(configurations).isEmpty())
            fuzzFailure("a refused import left something",
                        everythingUnder(configurations).join(' '));
        return 0;
    }
    // A successful import always yields the folder itself and its bin subfolder.
    QStringList expected{QStringLiteral("Imported"), QStringLiteral("Imported/bin")};
    for (const ArchiveFile& file : files) {
        // Folder entries end in '/', which is trimmed. A nested name such as "Certificates/c0.pem"
        // also expects "Imported/Certificates".
        const QString name =
            file.name.endsWith(QLatin1Char('/')) ? file.name.chopped(1) : file.name;
        expected.append(QStringLiteral("Imported/") + name);
        if (name.contains(QLatin1Char('/')))
            expected.append(QStringLiteral("Imported/") + name.section(QLatin1Char('/'), 0, 0));
        if (!file.name.endsWith(QLatin1Char('/'))) {
            QFile written(QDir(imported).filePath(file.name));
            if (!written.open(QIODevice::ReadOnly) || written.readAll() != file.bytes)
                fuzzFailure("an imported file differs from the archive", file.name);
        }
    }
    // Several files sharing a folder add that folder more than once.
    expected.removeDuplicates();
    expected.sort();
    if (everythingUnder(configurations) != expected)
        fuzzFailure("the import wrote something else", everythingUnder(configurations).join(' '));
    // Removing the import leaves the folder empty again for the next input.
    QDir(imported).removeRecursively();
    return 0;
}
