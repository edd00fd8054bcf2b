#include "params/params_to_fill.h"

#include "common/text_index.h"
#include "params/param_checks.h"
#include "params/param_rows.h"
#include "texts/text_table.h"

namespace {

// Passes every range the checks ask for (0..255, 1..125, 0..244, 1..99999999...): a stand-in
// that lets the search go on to the next failing check. It is never saved.
const QString LookPast = QStringLiteral("1");

} // namespace

QStringList paramsToFill(const CommParams& values, const TextTable& texts) {
    QStringList elements;
    QStringList lookedPast;
    CommParams probe = values;
    while (const auto failure = firstParamFailure(probe, texts)) {
        if (lookedPast.contains(failure->element)) break; // the stand-in did not pass
        lookedPast.append(failure->element);
        // A value typed wrong is the check message's business; an empty one is to be filled.
        if (values.value(failure->element).trimmed().isEmpty()) elements.append(failure->element);
        probe.setValue(failure->element, LookPast);
    }
    return elements;
}

QList<int> paramCaptionsToFill(const QStringList& elements) {
    QList<int> captions;
    for (const QString& element : elements)
        for (const ParamRowDef& def : paramRowDefs()) {
            const bool holds = def.element == element ||
                               (!def.octetPrefix.isEmpty() && element.startsWith(def.octetPrefix) &&
                                element.size() == def.octetPrefix.size() + 1);
            if (holds && def.caption >= 0 && !captions.contains(def.caption))
                captions.append(def.caption);
        }
    return captions;
}

QString fillInMessage(const QStringList& elements, const TextTable& texts, bool names) {
    QStringList shown;
    if (names) {
        shown = elements;
    } else {
        for (const int caption : paramCaptionsToFill(elements))
            shown.append(texts.text(caption).trimmed());
    }
    return texts.text(TextFillIn).arg(shown.join(QStringLiteral(", ")));
}
