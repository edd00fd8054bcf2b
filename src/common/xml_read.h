#pragma once

#include <QDomDocument>
#include <QString>
#include <optional>

class AppError;

// The bytes of an XML file, checked as parseXmlFile checks them before parsing: throws
// AppError with the file and reason when it cannot be read, is too large or is a symbolic
// link, and with the line and column when it is outside the shape checkXmlShape allows.
QByteArray readXmlFile(const QString& path);

// The error for a document the XML reader refused, as every reader of ours words it.
AppError xmlSyntaxError(const QString& path, qint64 line, qint64 column, const QString& reason);

// Parses a whole file. Throws AppError with the file, line and column on malformed XML,
// and with the file and reason when it cannot be read, is too large or is a symbolic link.
QDomDocument parseXmlFile(const QString& path);
QDomDocument parseXmlBytes(const QByteArray& data, const QString& pathForMessages);

// The document's first node is the root, whatever it is: an XML declaration or a comment
// placed first makes every lookup below fail, so every value takes its fallback.
QDomNode rootNode(const QDomDocument& doc);

// The first child element of exactly this (case-sensitive) name; null when there is none.
QDomElement childElement(const QDomNode& parent, const QString& name);

// The element's content when it is a single text (an empty element gives ""); nothing
// when the element is null or holds child elements.
std::optional<QString> singleText(const QDomElement& element);
QString textOr(const QDomElement& element, const QString& fallback);
// childElement() then textOr().
QString childTextOr(const QDomNode& parent, const QString& name, const QString& fallback);

std::optional<QString> attributeOf(const QDomElement& element, const QString& name);
