#pragma once

#include "topics/byte_map.h"

#include <QString>
#include <QStringList>

class TextTable;

// The one wording of overlapping subscribe rules (topics/byte_map.h: ruleOverlaps), a warning
// that stops nothing: "Warning: subscribe rules 2, 3 overlap: they write the same bits of
// output bytes 4-5". check, compile and the update print it, the topic editor's save and the
// byte map show it, the map and the report list it.
QString overlapWarning(const RuleOverlap& overlap, const TextTable& texts);
// One line for each overlap.
QStringList overlapWarnings(const QList<RuleOverlap>& overlaps, const TextTable& texts);
