#pragma once

#include "topics/topic_checks.h"
#include "topics/topic_table.h"

#include <QList>

// Which PROFIBUS bytes each rule uses: publish rules read input bytes Position to
// Position + Dimension - 1, subscribe rules write output bytes, either the same way or,
// when their template holds bit fields, only the bits of those fields (as the image
// builder finds them). Each list is taken up to its first blank topic.

enum class ByteArea { Input, Output };

// One rule using one byte: the rule (0 for the first of its list) and the bits it uses.
struct ByteUser {
    int rule = 0;
    quint8 bits = 0xFF;
    bool operator==(const ByteUser&) const = default;
};

enum class MapFindingKind {
    Overlap,     // output bytes whose bits more than one subscribe rule writes: a conflict
    OutsideArea, // a rule reaching outside its area (the checks refuse it too)
    NotPlaced,   // a rule whose position or dimension is not a number
    Unused,      // bytes no rule uses: information
};

struct MapFinding {
    MapFindingKind kind = MapFindingKind::Unused;
    ByteArea area = ByteArea::Input;
    // The bytes concerned (for a rule reaching outside: the bytes it would use).
    qint64 firstByte = 0;
    qint64 lastByte = 0;
    QList<int> rules; // ascending
    bool operator==(const MapFinding&) const = default;
};

// Areas larger than this are drawn only up to it.
constexpr int MaxMappedBytes = 65536;

struct ByteMap {
    // One entry per byte of each area, each holding the rules using it in rule order.
    QList<QList<ByteUser>> inputs;
    QList<QList<ByteUser>> outputs;
    // Overlaps first, then rules outside their area, rules not placed, unused bytes.
    QList<MapFinding> findings;
    // One entry per output byte: whether it is one of an overlap.
    QList<bool> overlapping;

    const QList<QList<ByteUser>>& bytes(ByteArea area) const {
        return area == ByteArea::Input ? inputs : outputs;
    }
    bool hasOverlaps() const;
    // Whether the byte is one of an overlap.
    bool isOverlap(int outputByte) const;
};

ByteMap buildByteMap(const TopicTable& table, const TopicByteCounts& counts);

// Subscribe rules that write the same bits of output bytes: the converter writes them one
// after the other, which is seldom meant, but the configuration works, so it is a warning
// that stops nothing (check, compile, the update, the editor's save, the map, the report).
struct RuleOverlap {
    QList<int> rows; // the rules' row numbers, as the checks name them
    qint64 firstByte = 0;
    qint64 lastByte = 0;
    bool operator==(const RuleOverlap&) const = default;
};
// The overlaps of the map, in byte order; rows as TopicRowNumbers gives them (empty: rule i
// is row i + 1).
QList<RuleOverlap> ruleOverlaps(const ByteMap& map, const QList<int>& subscribeRows = {});
// The overlaps of a table.
QList<RuleOverlap> ruleOverlaps(const TopicTable& table, const TopicByteCounts& counts,
                                const QList<int>& subscribeRows = {});

// The bits of a mask as ranges, lowest first: "0-3, 6".
QString bitRanges(quint8 bits);
