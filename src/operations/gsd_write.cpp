#include "operations/gsd_write.h"

#include "gsd/gsd_file.h"
#include "gsd/gsd_generator.h"
#include "workspace/configuration_lock.h"

#include <QFileInfo>

GsdWriteOutcome writeConfigurationGsd(const QString& configurationDir, const QString& chosen,
                                      bool replace) {
    // Read under the lock: the sizes written are those of ParGen.xml as no writer leaves it
    // half changed.
    const ConfigurationLock lock(configurationDir);
    GsdWriteOutcome outcome;
    outcome.path = gsdFileName(chosen);
    const std::optional<QByteArray> text = gsdFileOf(configurationDir);
    if (!text) return outcome;
    if (!replace && QFileInfo::exists(outcome.path)) {
        outcome.end = GsdWriteEnd::Exists;
        return outcome;
    }
    writeGsdFile(outcome.path, *text);
    outcome.end = GsdWriteEnd::Written;
    return outcome;
}
