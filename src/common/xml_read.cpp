/*
 * Gets XML bytes through readWholeFile and checkXmlShape before the DOM parser sees them, and
 * turns parser refusals into AppError with file, line and column. The lookup helpers then read the
 * parsed tree, giving null, nothing or a fallback instead of throwing when something is absent.
 */
#include "common/xml_read.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/xml_shape.h"

namespace {

// Bytes that passed checkXmlShape.
QDomDocument parseChecked(const QByteArray& data, const QString& pathForMessages) {
    QDomDocument doc;
    QString error;
    int line = 0;
    int column = 0;
    if (!doc.setContent(data, &error, &line, &column))
        throw xmlSyntaxError(pathForMessages, line, column, error);
    return doc;
}

} // namespace

QByteArray readXmlFile(const QString& path) {
    // Every XML file the program reads is its own (a configuration's, Mendrel.xml): a link
    // could lead into another configuration or anywhere else, so readWholeFile refuses one.
    QByteArray data = readWholeFile(path);
    // Refuses, before the parser sees it, what would make it run for ages.
    checkXmlShape(data, path);
    return data;
}

AppError xmlSyntaxError(const QString& path, qint64 line, qint64 column, const QString& reason) {
    // When the parser gives no reason, the program's own not-well-formed text is used, so the
    // message is never blank.
    if (reason.isEmpty())
        return AppError::inXml(path, int(line), int(column), TextNotWellFormedXml);
    return AppError::inXml(path, int(line), int(column), reason);
}

QDomDocument parseXmlFile(const QString& path) {
    return parseChecked(readXmlFile(path), path);
}

QDomDocument parseXmlBytes(const QByteArray& data, const QString& pathForMessages) {
    // Bytes from memory skip readWholeFile but still pass the shape check, so parseChecked gets
    // checked bytes from both entry points.
    checkXmlShape(data, pathForMessages);
    return parseChecked(data, pathForMessages);
}

QDomNode rootNode(const QDomDocument& doc) {
    return doc.firstChild();
}

QDomElement childElement(const QDomNode& parent, const QString& name) {
    if (parent.isNull()) return {};
    return parent.firstChildElement(name);
}

std::optional<QString> singleText(const QDomElement& element) {
    if (element.isNull()) return std::nullopt;
    QString text;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // Any child element makes the content mixed, so callers take their fallback. Comments are
        // ignored, and text and CDATA pieces are joined: "a<![CDATA[b]]>c" gives "abc".
        if (n.isElement()) return std::nullopt;
        if (n.isText() || n.isCDATASection()) text += n.nodeValue();
    }
    return text;
}

QString textOr(const QDomElement& element, const QString& fallback) {
    return singleText(element).value_or(fallback);
}

QString childTextOr(const QDomNode& parent, const QString& name, const QString& fallback) {
    return textOr(childElement(parent, name), fallback);
}

std::optional<QString> attributeOf(const QDomElement& element, const QString& name) {
    // A present but empty attribute gives "", unlike a missing one.
    if (element.isNull() || !element.hasAttribute(name)) return std::nullopt;
    return element.attribute(name);
}
