#include "topics/byte_map.h"

#include "topics/rule_values.h"
#include "topics/template_bit_fields.h"

#include <algorithm>

namespace {

// A run of bits a rule uses, from the start of its area.
struct BitSpan {
    qint64 firstBit = 0;
    qint64 bitCount = 0;
};

// The bits of whole bytes from Position on; none when either is not a number (as the checks
// and the image read them: topics/rule_values.h).
std::optional<QList<BitSpan>> wholeBytes(const QString& position, const QString& dimension) {
    const std::optional<int> first = readRuleNumber(position);
    const std::optional<int> count = readRuleNumber(dimension);
    if (!first || !count || *count < 1) return std::nullopt;
    return QList<BitSpan>{{qint64(*first) * 8, qint64(*count) * 8}};
}

std::optional<QList<BitSpan>> spansOf(const PublishRule& rule) {
    return wholeBytes(rule.position, rule.dimension);
}

std::optional<QList<BitSpan>> spansOf(const SubscribeRule& rule) {
    const QList<BitField> fields = templateBitFields(rule.templateText);
    if (fields.isEmpty()) return wholeBytes(rule.position, rule.dimension);
    QList<BitSpan> spans;
    for (const BitField& field : fields)
        spans.append({field.offset, field.count});
    return spans;
}

// Builds one area: marks the bits of every rule and notes the rules it cannot place.
class AreaBuilder {
public:
    AreaBuilder(ByteArea area, int byteCount, QList<QList<ByteUser>>& bytes,
                QList<MapFinding>& findings)
        : area_(area), bytes_(bytes), findings_(findings) {
        bytes_.resize(std::clamp(byteCount, 0, MaxMappedBytes));
    }

    template <class Rule> void addRule(int rule, const Rule& r) {
        const auto spans = spansOf(r);
        if (!spans) {
            notPlaced_.append(MapFinding{MapFindingKind::NotPlaced, area_, 0, 0, {rule}});
            return;
        }
        const qint64 areaBits = qint64(bytes_.size()) * 8;
        qint64 lowest = spans->first().firstBit;
        qint64 highest = lowest;
        bool outside = false;
        for (const BitSpan& span : *spans) {
            const qint64 end = span.firstBit + span.bitCount;
            lowest = std::min(lowest, span.firstBit);
            highest = std::max(highest, end - 1);
            if (span.firstBit < 0 || end > areaBits) outside = true;
            mark(rule, std::max<qint64>(span.firstBit, 0), std::min(end, areaBits));
        }
        if (outside)
            outside_.append(MapFinding{
                MapFindingKind::OutsideArea, area_, floorDiv8(lowest), floorDiv8(highest), {rule}});
    }

    void finish(bool findOverlaps) {
        if (findOverlaps) addOverlaps();
        findings_.append(outside_);
        findings_.append(notPlaced_);
        addUnused();
    }

private:
    static qint64 floorDiv8(qint64 bit) { return bit >= 0 ? bit / 8 : -((-bit + 7) / 8); }

    // Marks bits [from, to) as used by the rule; a rule's own fields may share a byte.
    void mark(int rule, qint64 from, qint64 to) {
        for (qint64 bit = from; bit < to;) {
            const qint64 byte = bit / 8;
            const qint64 byteEnd = std::min(to, (byte + 1) * 8);
            const int low = int(bit % 8);
            const int count = int(byteEnd - bit);
            const auto bits = quint8(((1u << count) - 1u) << low);
            QList<ByteUser>& users = bytes_[byte];
            if (!users.isEmpty() && users.last().rule == rule)
                users.last().bits |= bits;
            else
                users.append(ByteUser{rule, bits});
            bit = byteEnd;
        }
    }

    // The rules whose bits meet another rule's bits in the byte, in rule order: those using a
    // bit that more than one rule uses. A byte holds each rule once, in rule order (mark), so
    // one pass over its users finds them, however many rules share the byte.
    static QList<int> conflicting(const QList<ByteUser>& users) {
        quint8 usedOnce = 0;
        quint8 shared = 0;
        for (const ByteUser& user : users) {
            shared |= usedOnce & user.bits;
            usedOnce |= user.bits;
        }
        QList<int> rules;
        if (shared == 0) return rules;
        for (const ByteUser& user : users)
            if (user.bits & shared) rules.append(user.rule);
        return rules;
    }

    // Neighbouring bytes with the same conflicting rules make one finding.
    void addOverlaps() {
        for (qsizetype byte = 0; byte < bytes_.size(); ++byte) {
            const QList<int> rules = conflicting(bytes_[byte]);
            if (rules.isEmpty()) continue;
            if (!findings_.isEmpty()) {
                MapFinding& previous = findings_.last();
                if (previous.kind == MapFindingKind::Overlap && previous.area == area_ &&
                    previous.lastByte == byte - 1 && previous.rules == rules) {
                    previous.lastByte = byte;
                    continue;
                }
            }
            findings_.append(MapFinding{MapFindingKind::Overlap, area_, byte, byte, rules});
        }
    }

    void addUnused() {
        for (qsizetype byte = 0; byte < bytes_.size(); ++byte) {
            if (!bytes_[byte].isEmpty()) continue;
            qsizetype last = byte;
            while (last + 1 < bytes_.size() && bytes_[last + 1].isEmpty())
                ++last;
            findings_.append(MapFinding{MapFindingKind::Unused, area_, byte, last, {}});
            byte = last;
        }
    }

    ByteArea area_;
    QList<QList<ByteUser>>& bytes_;
    QList<MapFinding>& findings_;
    QList<MapFinding> outside_;
    QList<MapFinding> notPlaced_;
};

template <class Rule> void addRules(AreaBuilder& builder, const QList<Rule>& rules) {
    for (qsizetype i = 0; i < rules.size(); ++i)
        builder.addRule(int(i), rules[i]);
}

} // namespace

bool ByteMap::hasOverlaps() const {
    return std::any_of(findings.begin(), findings.end(), [](const MapFinding& finding) {
        return finding.kind == MapFindingKind::Overlap;
    });
}

bool ByteMap::isOverlap(int outputByte) const {
    return overlapping.value(outputByte);
}

ByteMap buildByteMap(const TopicTable& table, const TopicByteCounts& counts) {
    ByteMap map;
    // Reading a byte twice is no conflict: only outputs have overlaps. All findings of the
    // outputs come after those of the inputs except the overlaps, which lead.
    QList<MapFinding> outputFindings;
    AreaBuilder outputs(ByteArea::Output, counts.outputBytes, map.outputs, outputFindings);
    addRules(outputs, table.subscribe);
    outputs.finish(true);
    QList<MapFinding> inputFindings;
    AreaBuilder inputs(ByteArea::Input, counts.inputBytes, map.inputs, inputFindings);
    addRules(inputs, table.publish);
    inputs.finish(false);

    const auto byKind = [](const MapFinding& a, const MapFinding& b) {
        return int(a.kind) < int(b.kind);
    };
    map.findings = inputFindings + outputFindings;
    std::stable_sort(map.findings.begin(), map.findings.end(), byKind);
    map.overlapping = QList<bool>(map.outputs.size(), false);
    for (const MapFinding& finding : map.findings)
        if (finding.kind == MapFindingKind::Overlap)
            for (qint64 byte = finding.firstByte; byte <= finding.lastByte; ++byte)
                map.overlapping[byte] = true;
    return map;
}

QList<RuleOverlap> ruleOverlaps(const ByteMap& map, const QList<int>& subscribeRows) {
    QList<RuleOverlap> overlaps;
    for (const MapFinding& finding : map.findings) {
        if (finding.kind != MapFindingKind::Overlap) continue;
        RuleOverlap overlap{{}, finding.firstByte, finding.lastByte};
        for (int rule : finding.rules)
            overlap.rows.append(subscribeRows.value(rule, rule + 1));
        overlaps.append(overlap);
    }
    return overlaps;
}

QList<RuleOverlap> ruleOverlaps(const TopicTable& table, const TopicByteCounts& counts,
                                const QList<int>& subscribeRows) {
    // Only the output area can overlap: the input area is not built.
    ByteMap map;
    QList<MapFinding> findings;
    AreaBuilder outputs(ByteArea::Output, counts.outputBytes, map.outputs, findings);
    addRules(outputs, table.subscribe);
    outputs.finish(true);
    for (const MapFinding& finding : findings)
        if (finding.kind == MapFindingKind::Overlap) map.findings.append(finding);
    return ruleOverlaps(map, subscribeRows);
}

QString bitRanges(quint8 bits) {
    QStringList ranges;
    for (int bit = 0; bit < 8; ++bit) {
        if (!(bits & (1u << bit))) continue;
        int last = bit;
        while (last + 1 < 8 && (bits & (1u << (last + 1))))
            ++last;
        ranges.append(last == bit ? QString::number(bit)
                                  : QStringLiteral("%1-%2").arg(bit).arg(last));
        bit = last;
    }
    return ranges.join(QStringLiteral(", "));
}
