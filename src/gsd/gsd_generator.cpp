#include "gsd/gsd_generator.h"

#include "common/atomic_file.h"
#include "common/int_read.h"
#include "common/user_dialogs.h"
#include "common/xml_read.h"
#include "gsd/gsd_file.h"
#include "params/param_names.h"
#include "texts/text_table.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int TextFileExists = 1103;
constexpr int TextNoParameters = 1104;
constexpr int TextGsdFilter = 1117; // "Generic Station Description (*.gsd)"

qint32 sizeOf(const QDomNode& root, const QString& name) {
    const auto text = singleText(childElement(root, name));
    return text ? wideIntegerOr(*text, 0) : 0;
}

} // namespace

GsdSizes ReadGsdSizes(const QString& parGenPath) {
    const QDomDocument doc = parseXmlFile(parGenPath);
    const QDomNode root = rootNode(doc);
    return {sizeOf(root, ParamName::PROFINET_NB_OUT), sizeOf(root, ParamName::PROFINET_NB_IN)};
}

QString generateGsd(const QString& projectDir, UserDialogs& dialogs, const TextTable& texts) {
    const QString parGen = ProjectFiles::of(projectDir).parGen;
    if (parGen.isEmpty() || !QFileInfo::exists(parGen)) {
        dialogs.showError(texts.text(TextNoParameters));
        return {};
    }
    const GsdSizes sizes = ReadGsdSizes(parGen);
    // Built before the picker, so that sizes the file cannot describe are refused at once.
    const QByteArray text = GsdFileText(sizes.inputLength, sizes.outputLength);

    // The picker suggests the configuration's name, in its folder.
    const QString suggested =
        QDir(projectDir).filePath(QFileInfo(projectDir).fileName() + QStringLiteral(".gsd"));
    const QString chosen = dialogs.pickSaveFile(QString(), suggested, texts.text(TextGsdFilter));
    if (chosen.isEmpty()) return {};
    const QString path = GsdFileName(chosen);
    if (QFileInfo::exists(path) && !dialogs.askYesNo(texts.text(TextFileExists))) return {};
    writeFileAtomically(path, text);
    return path;
}
