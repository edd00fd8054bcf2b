#include "params/par_gen_file.h"

#include "common/file_read.h"
#include "common/xml_read.h"

std::optional<QString> ParGenFile::storedText(const QString& name) const {
    const int position = commParamPosition(name);
    // A name outside the schema is a misspelling in this program, never a property of the file.
    Q_ASSERT_X(position >= 0, "ParGenFile::storedText", qPrintable(name));
    if (position < 0 || position >= storedTexts.size()) return std::nullopt;
    return storedTexts.at(position);
}

ParGenFile parseParGen(const QByteArray& bytes, const QString& pathForMessages) {
    ParGenFile file;
    file.present = true;
    const QDomDocument doc = parseXmlBytes(bytes, pathForMessages);
    const QDomNode root = rootNode(doc);
    const QList<ParamDef>& defs = commParamDefs();
    file.storedTexts.reserve(defs.size());
    for (int i = 0; i < defs.size(); ++i) {
        std::optional<QString> stored = singleText(childElement(root, defs[i].name));
        file.params.readStoredTextAt(i, stored.value_or(defs[i].fallbackText));
        file.storedTexts.append(std::move(stored));
    }
    return file;
}

ParGenFile readParGen(const QString& path) {
    const std::optional<QByteArray> bytes = readFileIfPresent(path);
    if (!bytes) return {};
    return parseParGen(*bytes, path);
}
