/*
 * Writes a set of configuration files in two phases. Every file first goes into a synced temporary
 * beside its target; only when all are written does each temporary replace its target, and the
 * touched folders are synced last.
 */
#include "series/configuration_file_set.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/durable_io.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace DurableIo;

namespace {

struct Prepared {
    QString target;
    QString temporary;
};

} // namespace

void writeConfigurationFiles(const QString& dir, const QList<ConfigurationFile>& files) {
    QList<Prepared> prepared;
    QSet<QString> folders;
    try {
        for (const ConfigurationFile& file : files) {
            const QString target = QDir(dir).filePath(file.relativePath);
            const QString folder = QFileInfo(target).path();
            // Each distinct folder is prepared once: a subfolder is refused if it is a link and
            // made owner-only when missing, while the configuration folder itself is used as it
            // is. Leftover temporaries there are cleared first.
            if (!folders.contains(folder)) {
                if (folder != QDir(dir).path()) {
                    refuseLink(folder);
                    if (!makeOwnerOnlyFolder(folder))
                        makeFolder(folder, target, FileAccess::OwnerOnly);
                }
                removeStaleTemporaries(folder);
                folders.insert(folder);
            }
            // This is checked before writing, so a target that cannot be replaced fails while
            // nothing has changed yet.
            checkReplaceable(target);
            prepared.append(
                {target, writeTemporary(folder, target, file.data, target, file.access)});
        }
    } catch (const AppError&) {
        // Only temporaries exist at this point, so removing them leaves every target untouched.
        for (const Prepared& p : prepared)
            removeQuietly(p.temporary);
        throw;
    }
    // Every new file is complete on the disk: now each replaces its old one.
    for (qsizetype i = 0; i < prepared.size(); ++i) {
        try {
            renameOver(prepared[i].temporary, prepared[i].target);
        } catch (const AppError&) {
            // Targets before i have already been replaced. The temporaries from i on are removed
            // and the error passes up.
            for (qsizetype j = i; j < prepared.size(); ++j)
                removeQuietly(prepared[j].temporary);
            throw;
        }
    }
    // Syncing the folders makes the renames themselves durable.
    for (const QString& folder : folders)
        syncFolder(folder);
}
