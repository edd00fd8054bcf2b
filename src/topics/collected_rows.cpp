#include "topics/collected_rows.h"

bool CollectedRows::addName(QByteArrayView name, std::size_t expected) {
    if (expected < collectedRowNames.size()) {
        const quint16 guess = collectedRowNames[expected];
        if (namesUtf8_[guess] == name) {
            collectedRowNames.push_back(guess);
            return true;
        }
    }
    const QByteArray key = QByteArray::fromRawData(name.data(), name.size());
    auto found = nameIndex_.constFind(key);
    if (found == nameIndex_.cend()) {
        if (collectedNames.size() > 0xFFFF) return false;
        const QByteArray copy(name.data(), name.size());
        found = nameIndex_.insert(copy, quint16(collectedNames.size()));
        namesUtf8_.append(copy);
        collectedNames.append(QString::fromUtf8(copy));
    }
    collectedRowNames.push_back(*found);
    return true;
}

bool CollectedRows::advanceTo(const QByteArray& data, qsizetype end) {
    if (end < scanned_ || end > data.size()) return false;
    // Most of a file lies between rows' tag ends: the bytes are counted in simple passes the
    // compiler vectorizes, not one branch per byte.
    const uchar* from = reinterpret_cast<const uchar*>(data.constData()) + scanned_;
    const uchar* to = reinterpret_cast<const uchar*>(data.constData()) + end;
    const uchar* lineStart = from;
    qsizetype breaks = 0;
    qsizetype crLf = afterCr_ && from < to && *from == '\n';
    for (const uchar* p = from; p < to; ++p)
        breaks += (*p == '\n') + (*p == '\r');
    if (breaks > 0) {
        for (const uchar* p = from; p + 1 < to; ++p)
            crLf += p[0] == '\r' && p[1] == '\n';
        line_ += breaks - crLf;
        lineStart = to;
        while (lineStart[-1] != '\n' && lineStart[-1] != '\r')
            --lineStart;
        column_ = 0;
    }
    // Continuation bytes add nothing; a four-byte sequence is two UTF-16 units.
    qint64 units = 0;
    for (const uchar* p = lineStart; p < to; ++p)
        units += ((*p & 0xC0) != 0x80) + (*p >= 0xF0);
    column_ += units;
    if (to > from) afterCr_ = to[-1] == '\r';
    scanned_ = end;
    return true;
}
