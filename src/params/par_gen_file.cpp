#include "params/par_gen_file.h"

#include "common/file_read.h"
#include "common/xml_read.h"

#include <QHash>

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
    // The first element of each name, found in one pass: a lookup per parameter would walk
    // the root's children once for each of them.
    QHash<QString, QDomElement> firstOfName;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (!firstOfName.contains(e.tagName())) firstOfName.insert(e.tagName(), e);
    const QList<ParamDef>& defs = commParamDefs();
    file.storedTexts.reserve(defs.size());
    for (int i = 0; i < defs.size(); ++i) {
        std::optional<QString> stored = singleText(firstOfName.value(defs[i].name));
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
