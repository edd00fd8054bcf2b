#pragma once

#include <QDomDocument>
#include <QString>

// UTF-8, no declaration, nothing before the root (the readers take the first node as root).
QByteArray xmlBytes(const QDomDocument& doc);
// xmlBytes() written atomically; throws AppError when the file cannot be written.
void saveXmlFile(const QString& path, const QDomDocument& doc);

// Appends <name>text</name> to parent and returns the new element.
QDomElement appendTextElement(QDomDocument& doc, QDomNode parent, const QString& name,
                              const QString& text);
