/*
 * Turns the stored text of ParGen.xml elements into numbers and flags, each read through text().
 */
#include "images/par_gen_values.h"

#include "common/int_read.h"

std::optional<QString> ParGenValues::text(const QString& name) const {
    return file_.storedText(name);
}

qint32 ParGenValues::number(const QString& name, qint32 fallback) const {
    const auto t = text(name);
    return t ? wideIntegerOr(*t, fallback) : fallback;
}

bool ParGenValues::flag(const QString& name) const {
    // An element that is missing compares unequal to "1", so it reads as unset.
    return text(name) == QStringLiteral("1");
}
