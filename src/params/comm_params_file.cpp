#include "params/comm_params_file.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/xml_characters.h"
#include "common/xml_write.h"
#include "params/par_gen_file.h"

namespace {

// The XML reader drops an element content made of blanks and line breaks only; such a
// value is written as a CDATA section so that it loads back as typed.
bool onlyXmlWhitespace(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
    return true;
}

void appendValue(QDomDocument& doc, QDomElement& root, const QString& name, const QString& text) {
    if (onlyXmlWhitespace(text)) {
        QDomElement element = doc.createElement(name);
        element.appendChild(doc.createCDATASection(text));
        root.appendChild(element);
    } else {
        appendTextElement(doc, root, name, text);
    }
}

} // namespace

CommParams loadCommParams(const QString& path) {
    return readParGen(path).params;
}

QByteArray commParamsXml(const CommParams& params, const QString& pathForMessages) {
    QDomDocument doc;
    QDomElement root = doc.createElement(ParGenRoot);
    doc.appendChild(root);
    doc.appendChild(doc.createComment(SoftwareVersionComment));
    const QList<ParamDef>& defs = commParamDefs();
    for (int i = 0; i < defs.size(); ++i) {
        const QString text = params.textAt(i);
        const qsizetype bad = firstCharacterXmlCannotHold(text);
        if (bad >= 0)
            throw AppError::inFile(
                pathForMessages, QStringLiteral("not written: the value of %1 holds the character "
                                                "%2, which an XML file cannot hold")
                                     .arg(defs[i].name, describeCharacterAt(text, bad)));
        appendValue(doc, root, defs[i].name, text);
    }
    return xmlBytes(doc);
}

void saveCommParams(const QString& path, const CommParams& params) {
    // It holds the broker, Wi-Fi and SIM passwords.
    writeFileAtomically(path, commParamsXml(params, path), FileAccess::OwnerOnly);
}
