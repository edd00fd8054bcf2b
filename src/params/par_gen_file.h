#pragma once

#include "params/comm_params.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// ParGen.xml as one read gives it, for every consumer: the values as the editor holds them,
// and each element's text as the file holds it (the device image reads numbers and flags
// from those texts by rules of its own, see images/par_gen_values.h).
//
// Reading rules: without a file every value takes its default. Otherwise the first node of
// the document is the root, whatever it is, and each value is read on its own: the first
// child element of that name, its content when it is a single text, else the value's
// fallback.
struct ParGenFile {
    bool present = false;
    CommParams params;
    // By position in commParamDefs(); nothing for a missing element or one that holds more
    // than text. Empty without a file.
    QList<std::optional<QString>> storedTexts;

    std::optional<QString> storedText(const QString& name) const;
};

// Throws AppError with file, line and column when the bytes are not well-formed XML.
ParGenFile parseParGen(const QByteArray& bytes, const QString& pathForMessages);

// Reads the file without following a link (a link is an error naming it, never "no file").
// Throws AppError naming the file when it cannot be read.
ParGenFile readParGen(const QString& path);
