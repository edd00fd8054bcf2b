/*
 * Checks and echoes parameter values given as text. It finds the first control character, hides a
 * secret parameter's value behind a fixed phrase, and words the range a parameter's kind accepts
 * for a refusal.
 */
#include "params/param_value_text.h"

#include "params/secret_params.h"

qsizetype firstControlCharacter(const QString& value) {
    for (qsizetype i = 0; i < value.size(); ++i)
        if (value.at(i).category() == QChar::Other_Control) return i;
    return -1;
}

QString shownParamValue(const QString& name, const QString& value) {
    return isSecretParam(name) ? QStringLiteral("(the value given)") : value;
}

QString acceptedParamValues(const ParamDef& def) {
    switch (def.kind) {
    case ParamKind::Flag:
        return QStringLiteral("0 or 1");
    case ParamKind::Index:
        // A pick list of 3 entries gives "-1 to 2".
        return QStringLiteral("-1 to %1").arg(def.pickList->entries.size() - 1);
    case ParamKind::Item:
        return QStringLiteral("one of \"%1\"")
            .arg(def.pickList->entries.join(QStringLiteral("\", \"")));
    default:
        return QStringLiteral("text without control characters");
    }
}
