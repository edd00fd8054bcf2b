/*
 * Finds free byte positions for chosen rules of one list and writes them into a table. place works
 * on a copy in which the rules being placed have no Position, so their old bytes count as free; it
 * marks every byte of the list's area that the remaining rules use. Each rule in the given order
 * then takes the first run of free bytes as long as its Dimension, and those bytes become used for
 * the rules after it. applyPlacement writes only the rules that got a position.
 */
#include "topics/rule_placement.h"

#include "topics/byte_map.h"
#include "topics/rule_values.h"
#include "topics/template_bit_fields.h"

namespace {

template <class Rule> QList<Rule>& rulesOf(TopicTable& table);
template <> QList<PublishRule>& rulesOf<PublishRule>(TopicTable& table) {
    return table.publish;
}
template <> QList<SubscribeRule>& rulesOf<SubscribeRule>(TopicTable& table) {
    return table.subscribe;
}

bool hasBitFields(const PublishRule&) {
    return false;
}
bool hasBitFields(const SubscribeRule& rule) {
    return bitFieldBytes(rule.templateText).has_value();
}

template <class Rule>
QList<PlacedRule> place(const TopicTable& table, const QList<int>& rules, ByteArea area,
                        const TopicByteCounts& bytes) {
    // The bytes the other rules use: the map of the table with the rules to place unplaced.
    TopicTable others = table;
    QList<Rule>& list = rulesOf<Rule>(others);
    for (int rule : rules)
        if (rule >= 0 && rule < list.size()) list[rule].position = QString();
    const ByteMap map = buildByteMap(others, bytes);
    QList<bool> used;
    for (const QList<ByteUser>& users : map.bytes(area))
        used.append(!users.isEmpty());

    QList<PlacedRule> placement;
    for (int rule : rules) {
        PlacedRule placed{rule};
        if (rule < 0 || rule >= list.size()) continue;
        const Rule& r = list.at(rule);
        const std::optional<int> size = readRuleNumber(r.dimension);
        // Bit fields are checked before the size, so a rule with both problems is refused as
        // BitFields.
        if (hasBitFields(r)) {
            placed.refusal = PlacementRefusal::BitFields;
        } else if (!size || *size < 1) {
            placed.refusal = PlacementRefusal::NoSize;
        } else {
            qsizetype run = 0;
            for (qsizetype byte = 0; byte < used.size(); ++byte) {
                // run counts the free bytes ending at byte. Example: used = [true, false, false,
                // false] and size 2 gives run 1 at byte 1 and run 2 at byte 2, so the position is
                // 2 - 2 + 1 = 1. If no run is long enough, position stays -1 and the refusal keeps
                // its NoRoom default.
                run = used.at(byte) ? 0 : run + 1;
                if (run < *size) continue;
                placed.position = byte - *size + 1;
                for (qsizetype b = placed.position; b <= byte; ++b)
                    used[b] = true;
                break;
            }
        }
        placement.append(placed);
    }
    return placement;
}

} // namespace

QList<PlacedRule> placeRules(const TopicTable& table, TopicList list, const QList<int>& rules,
                             const TopicByteCounts& bytes) {
    if (list == TopicList::Publish) return place<PublishRule>(table, rules, ByteArea::Input, bytes);
    return place<SubscribeRule>(table, rules, ByteArea::Output, bytes);
}

// The placement must come from placeRules on this same table and list, since placed.rule indexes
// that list directly.
void applyPlacement(TopicTable& table, TopicList list, const QList<PlacedRule>& placement) {
    for (const PlacedRule& placed : placement) {
        if (!placed.placed()) continue;
        const QString position = QString::number(placed.position);
        if (list == TopicList::Publish)
            table.publish[placed.rule].position = position;
        else
            table.subscribe[placed.rule].position = position;
    }
}
