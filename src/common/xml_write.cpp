#include "common/xml_write.h"

#include "common/atomic_file.h"

QByteArray xmlBytes(const QDomDocument& doc) { return doc.toByteArray(1); }

void saveXmlFile(const QString& path, const QDomDocument& doc) {
    writeFileAtomically(path, xmlBytes(doc));
}

QDomElement appendTextElement(QDomDocument& doc, QDomNode parent, const QString& name,
                              const QString& text) {
    QDomElement element = doc.createElement(name);
    if (!text.isEmpty()) element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
    return element;
}
