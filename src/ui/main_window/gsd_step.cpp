#include "ui/main_window/gsd_step.h"

#include "common/text_index.h"
#include "gsd/gsd_file.h"
#include "gsd/gsd_generator.h"
#include "operations/gsd_write.h"
#include "texts/text_table.h"
#include "ui/user_dialogs.h"

#include <QDir>
#include <QFileInfo>

GsdStepOutcome runGsdStep(const QString& configurationDir, UserDialogs& dialogs,
                          const TextTable& texts) {
    // A first read, so that a configuration without parameters or with sizes the file cannot
    // describe is refused before the picker opens; the file written is read again under the
    // lock.
    if (!gsdFileOf(configurationDir)) {
        dialogs.showError(texts.text(TextNoParameters));
        return {GsdStepOutcome::NoParameters, {}};
    }
    // The picker suggests the configuration's name, in its folder.
    const QString suggested =
        QDir(configurationDir)
            .filePath(QFileInfo(configurationDir).fileName() + QStringLiteral(".gsd"));
    const QString chosen = dialogs.pickSaveFile(QString(), suggested, texts.text(TextGsdFilter));
    if (chosen.isEmpty()) return {};
    if (QFileInfo::exists(gsdFileName(chosen)) && !dialogs.askYesNo(texts.text(TextFileExists)))
        return {};
    const GsdWriteOutcome outcome = writeConfigurationGsd(configurationDir, chosen, true);
    if (outcome.end != GsdWriteEnd::Written) {
        // ParGen.xml was removed while the picker was open.
        dialogs.showError(texts.text(TextNoParameters));
        return {GsdStepOutcome::NoParameters, {}};
    }
    return {GsdStepOutcome::Written, outcome.path};
}
