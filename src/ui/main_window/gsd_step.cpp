#include "ui/main_window/gsd_step.h"

#include "common/text_index.h"
#include "gsd/gsd_file.h"
#include "gsd/gsd_generator.h"
#include "texts/text_table.h"
#include "ui/user_dialogs.h"

#include <QDir>
#include <QFileInfo>

GsdStepOutcome runGsdStep(const QString& configurationDir, UserDialogs& dialogs,
                          const TextTable& texts) {
    const std::optional<QByteArray> text = gsdFileOf(configurationDir);
    if (!text) {
        dialogs.showError(texts.text(TextNoParameters));
        return {GsdStepOutcome::NoParameters, {}};
    }
    // The picker suggests the configuration's name, in its folder.
    const QString suggested =
        QDir(configurationDir)
            .filePath(QFileInfo(configurationDir).fileName() + QStringLiteral(".gsd"));
    const QString chosen = dialogs.pickSaveFile(QString(), suggested, texts.text(TextGsdFilter));
    if (chosen.isEmpty()) return {};
    const QString path = gsdFileName(chosen);
    if (QFileInfo::exists(path) && !dialogs.askYesNo(texts.text(TextFileExists))) return {};
    writeGsdFile(path, *text);
    return {GsdStepOutcome::Written, path};
}
