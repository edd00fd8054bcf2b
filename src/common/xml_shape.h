#pragma once

#include <QByteArray>
#include <QString>

// Files of ours are a few levels deep with a few attributes per element and never carry a
// document type declaration. The XML reader takes time that grows with the square of the
// nesting depth and of the attribute count of one element, and a document type declaration
// can add attributes and text out of nothing; so a file handed to the program is looked
// over before it is parsed, and refused beyond these bounds.
constexpr int MaxXmlDepth = 256;
constexpr int MaxXmlAttributes = 256;

// Throws AppError (file, line, column and what is wrong) when the document nests elements
// deeper than MaxXmlDepth, gives one element more than MaxXmlAttributes attributes, holds a
// document type declaration, or declares an encoding that does not keep the markup
// characters as they are in ASCII (such as UTF-7 or EBCDIC). Anything else, malformed XML
// included, is left to the parser.
void checkXmlShape(const QByteArray& data, const QString& pathForMessages);

// The encoding an XML declaration at the start of an ASCII-compatible document names (after
// a UTF-8 byte-order mark); empty when it names none.
QByteArray declaredXmlEncoding(const QByteArray& data);
