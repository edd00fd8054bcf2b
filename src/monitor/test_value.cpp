/*
 * Builds what a test send of a subscribe rule would carry and, when it may not go out, why. The
 * plan holds the rule's topic, payload and flags even when refused, so the caller can still show
 * it.
 */
#include "monitor/test_value.h"

#include "common/text_index.h"
#include "texts/text_table.h"

SendPlan planTestValue(const QList<MonitorRule>& rules, int row, const QString& value,
                       const TextTable& texts) {
    using namespace MonitorText;
    SendPlan plan;
    plan.row = row;
    const MonitorRule* rule = findRule(rules, RuleKind::Subscribe, row);
    if (!rule) {
        plan.refusal = texts.text(SendNoRule).arg(row);
        return plan;
    }
    plan.mnemonic = rule->mnemonic;
    plan.topic = rule->topic;
    plan.qos = rule->qos;
    plan.retained = rule->retained;
    QString payload = rule->templateText;
    // Every "$VALUE$" is replaced here, unlike PayloadTemplate, where only the first one is the
    // value.
    payload.replace(QStringLiteral("$VALUE$"), value);
    plan.payload = payload.toUtf8();
    if (rule->decode.bitFields)
        plan.refusal = texts.text(SendBitFields);
    else if (rule->topic.contains(QLatin1Char('+')) || rule->topic.contains(QLatin1Char('#')))
        plan.refusal = texts.text(SendWildcard).arg(rule->topic);
    else if (rule->qos < 0)
        plan.refusal = texts.text(SendBadQos);
    return plan;
}
