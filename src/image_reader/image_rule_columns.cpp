/*
 * Turns the publish and subscribe rules kept in an image into rows of text under fixed column
 * headings. Each column list and its matching field list follow the same order, so field i of
 * imageRuleFields belongs to column i. Adding, removing or moving an entry in one list means
 * changing the other in step.
 */
#include "image_reader/image_rule_columns.h"

namespace {

// Each boolean rule field is shown as "Y" when set and "N" when clear.
QString checkBox(bool on) {
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

// Has 14 headings, one for each field that the publish overload of imageRuleFields gives, in the
// same order.
QStringList imagePublishColumns() {
    return {QStringLiteral("Topic"),     QStringLiteral("Retained"),  QStringLiteral("QoS"),
            QStringLiteral("DataType"),  QStringLiteral("Dimension"), QStringLiteral("Position"),
            QStringLiteral("Template"),  QStringLiteral("OnChange"),  QStringLiteral("OnCMD"),
            QStringLiteral("OnTimer"),   QStringLiteral("Time"),      QStringLiteral("Swap"),
            QStringLiteral("Swap_Word"), QStringLiteral("Mnemonic")};
}

// Has 8 headings, matching the subscribe overload, which has no Retained, trigger, Time or
// Mnemonic fields.
QStringList imageSubscribeColumns() {
    return {QStringLiteral("Topic"),     QStringLiteral("QoS"),      QStringLiteral("DataType"),
            QStringLiteral("Dimension"), QStringLiteral("Position"), QStringLiteral("Template"),
            QStringLiteral("Swap"),      QStringLiteral("Swap_Word")};
}

// The Time text is empty only when the rule is not timed and its time is 0. For example, onTimer
// false with time 5 still gives "5", and onTimer true with time 0 gives "0".
QStringList imageRuleFields(const ImagePublishRule& rule) {
    return {rule.topic,
            checkBox(rule.retained),
            QString::number(rule.qos),
            imageDataTypeName(rule.dataType),
            QString::number(rule.dimension),
            QString::number(rule.position),
            rule.templateText,
            checkBox(rule.onChange),
            checkBox(rule.onCommand),
            checkBox(rule.onTimer),
            rule.onTimer || rule.time != 0 ? QString::number(rule.time) : QString(),
            checkBox(rule.swap),
            checkBox(rule.swapWord),
            rule.mnemonic};
}

QStringList imageRuleFields(const ImageSubscribeRule& rule) {
    return {rule.topic,
            QString::number(rule.qos),
            imageDataTypeName(rule.dataType),
            QString::number(rule.dimension),
            QString::number(rule.position),
            rule.templateText,
            checkBox(rule.swap),
            checkBox(rule.swapWord)};
}
