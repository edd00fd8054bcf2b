/*
 * Interns row names as 16-bit indexes into collectedNames, keeping UTF-8 copies for comparison.
 * collectedRowNames holds one index per row.
 */
#include "topics/collected_rows.h"

bool CollectedRows::addName(QByteArrayView name, std::size_t expected) {
    // expected names an earlier row. When that row's name matches, its index is reused without a
    // hash lookup.
    if (expected < collectedRowNames.size()) {
        const quint16 guess = collectedRowNames[expected];
        if (namesUtf8_[guess] == name) {
            collectedRowNames.push_back(guess);
            return true;
        }
    }
    // fromRawData wraps the bytes without copying, for the lookup only.
    const QByteArray key = QByteArray::fromRawData(name.data(), name.size());
    auto found = nameIndex_.constFind(key);
    if (found == nameIndex_.cend()) {
        // Index 0xFFFF still fits in quint16; a 65537th name is refused.
        if (collectedNames.size() > 0xFFFF) return false;
        const QByteArray copy(name.data(), name.size());
        found = nameIndex_.insert(copy, quint16(collectedNames.size()));
        namesUtf8_.append(copy);
        collectedNames.append(QString::fromUtf8(copy));
    }
    collectedRowNames.push_back(*found);
    return true;
}

bool CollectedRows::noteTagEnd(const QByteArray& data, qsizetype end) {
    // Tag ends must not go backwards and must lie within the data.
    if (end < lastTagEnd_ || end > data.size()) return false;
    lastTagEnd_ = end;
    return true;
}
