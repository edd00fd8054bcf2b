/*
 * Builds the monitor's view of the topic table. Each publish and subscribe rule with a non-blank
 * topic becomes a MonitorRule with its row, cleaned topic, QoS, retained flag and a DecodeRule.
 * The DecodeRule is made from the rule's template, data type, hex flag and dimension. Both kinds
 * share one template helper for these fields, and subscribe rules also record whether their
 * template holds bit fields. findRule then looks a rule up by kind and row.
 */
#include "monitor/monitor_rule.h"

#include "common/line_breaks.h"
#include "topics/rule_values.h"
#include "topics/template_bit_fields.h"

namespace {

template <class Rule>
MonitorRule common(const Rule& r, RuleKind kind, int index, const QList<int>& rows,
                   const QString& templateText) {
    MonitorRule m;
    m.kind = kind;
    m.index = index;
    // Without a row number from the caller, the row is the list position plus one: index 4 gives
    // row 5.
    m.row = index < rows.size() ? rows[index] : index + 1;
    m.mnemonic = r.mnemonic;
    m.topic = withoutLineBreaks(r.topic);
    m.templateText = templateText.isEmpty() ? QStringLiteral("$VALUE$") : templateText;
    m.decode.pattern = PayloadTemplate(m.templateText);
    m.decode.type = valueTypeOf(r.dataType);
    m.decode.hex = isChecked(r.formatHex);
    m.decode.byteCount = readRuleNumber(r.dimension).value_or(0);
    const int qos = readRuleNumber(r.qos).value_or(-1);
    // A QoS text that is not a number, or a number such as 3, becomes -1. The session's subscribe
    // requests count a negative QoS as 0.
    m.qos = qos >= 0 && qos <= 2 ? qos : -1;
    m.retained = isChecked(r.retained);
    return m;
}

} // namespace

QList<MonitorRule> monitorRules(const TopicTable& table, const TopicRowNumbers& rows) {
    // A rule without topic (the checks name it) has nothing to watch.
    QList<MonitorRule> rules;
    for (qsizetype i = 0; i < table.publish.size(); ++i) {
        const PublishRule& r = table.publish[i];
        if (isBlankTopic(r.topic)) continue;
        const QString text =
            table.allowLineBreaks ? r.templateText : withoutLineBreaks(r.templateText);
        rules.append(common(r, RuleKind::Publish, static_cast<int>(i), rows.publish, text));
    }
    for (qsizetype i = 0; i < table.subscribe.size(); ++i) {
        const SubscribeRule& r = table.subscribe[i];
        if (isBlankTopic(r.topic)) continue;
        MonitorRule m =
            common(r, RuleKind::Subscribe, static_cast<int>(i), rows.subscribe, r.templateText);
        m.decode.bitFields = !templateBitFields(r.templateText).isEmpty();
        rules.append(m);
    }
    return rules;
}

const MonitorRule* findRule(const QList<MonitorRule>& rules, RuleKind kind, int row) {
    // The first match wins when two rules share a kind and row. The pointer stays valid only while
    // the list is neither changed nor destroyed.
    for (const MonitorRule& r : rules)
        if (r.kind == kind && r.row == row) return &r;
    return nullptr;
}
