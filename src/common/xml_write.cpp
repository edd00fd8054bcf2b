#include "common/xml_write.h"

#include "common/atomic_file.h"

QByteArray xmlBytes(const QDomDocument& doc) {
    return doc.toByteArray(1);
}

void saveXmlFile(const QString& path, const QDomDocument& doc) {
    writeFileAtomically(path, xmlBytes(doc));
}

// Blanks, tabs and line breaks only: the XML reader drops such a text.
static bool onlyXmlWhitespace(const QString& text) {
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
    return !text.isEmpty();
}

QDomElement appendTextElement(QDomDocument& doc, QDomNode parent, const QString& name,
                              const QString& text) {
    QDomElement element = doc.createElement(name);
    // A value of blanks only goes into a CDATA section, so that it reads back as it was.
    if (onlyXmlWhitespace(text))
        element.appendChild(doc.createCDATASection(text));
    else if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
    return element;
}
