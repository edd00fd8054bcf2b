#pragma once

#include "topics/topic_checks.h"
#include "topics/topic_table.h"

#include <QList>
#include <QString>

// Places rules at the next free bytes of their area (publish rules in the input bytes,
// subscribe rules in the output bytes): each rule in the order given gets the first run of
// free bytes as long as its Dimension, where free means no other rule of its list uses the
// byte (the rules being placed count from where they are placed).

// Why a rule got no place.
enum class PlacementRefusal {
    NoSize,    // Dimension is not a whole number of at least 1
    BitFields, // a subscribe template's bit fields say where it writes
    NoRoom,    // no run of free bytes that long is left
};

struct PlacedRule {
    int rule = 0;         // 0 for the first of its list
    qint64 position = -1; // the new Position, -1 when refused
    PlacementRefusal refusal = PlacementRefusal::NoRoom;
    bool placed() const { return position >= 0; }
};

// The rules (indexes into the list, in the order they are placed) with their new positions
// or why they got none. The table is not changed.
QList<PlacedRule> placeRules(const TopicTable& table, TopicList list, const QList<int>& rules,
                             const TopicByteCounts& bytes);

// Writes the positions of the placed rules into the table.
void applyPlacement(TopicTable& table, TopicList list, const QList<PlacedRule>& placement);
