#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// A ParGen.xml holding only the given elements (XML text as it stands) inside Par_Gen.
QByteArray parGenWith(const QByteArray& elements);
QByteArray parGenWith(const QString& elements);
inline QByteArray parGenWith(const char* elements) {
    return parGenWith(QByteArray(elements));
}

// A ParGen.xml with one element per (name, value) pair, in order, the values escaped.
QByteArray parGen(const QList<std::pair<QString, QString>>& elements);
