#pragma once

#include "params/par_gen_file.h"

#include <QString>
#include <optional>

// How the device image reads the values of ParGen.xml: from each element's text as the file
// holds it (ParGenFile::storedTexts), each value taking its own fallback when its element is
// missing or unreadable.
class ParGenValues {
public:
    explicit ParGenValues(const ParGenFile& file) : file_(file) {}

    // The element's text; nothing when the element is missing or holds more than text.
    std::optional<QString> text(const QString& name) const;
    QString textOr(const QString& name, const QString& fallback = QString()) const {
        return text(name).value_or(fallback);
    }
    // Leading blanks, an optional sign, then decimal digits or hexadecimal digits after
    // "$", "x" or "0x"; anything else gives the fallback.
    qint32 number(const QString& name, qint32 fallback) const;
    // Set exactly when the text is the one character "1".
    bool flag(const QString& name) const;

private:
    const ParGenFile& file_;
};
