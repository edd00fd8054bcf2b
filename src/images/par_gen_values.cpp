#include "images/par_gen_values.h"

#include "common/int_read.h"
#include "common/xml_read.h"
#include "params/comm_params_schema.h"

std::optional<QString> ParGenValues::text(const QString& name) const {
    // A name outside the schema is a misspelling in this program, never a property of the file.
    Q_ASSERT_X(commParamPosition(name) >= 0, "ParGenValues::text", qPrintable(name));
    return singleText(childElement(root_, name));
}

qint32 ParGenValues::number(const QString& name, qint32 fallback) const {
    const auto t = text(name);
    return t ? wideIntegerOr(*t, fallback) : fallback;
}

bool ParGenValues::flag(const QString& name) const {
    return text(name) == QStringLiteral("1");
}
