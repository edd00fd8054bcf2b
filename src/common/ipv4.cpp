#include "common/ipv4.h"

#include "common/int_read.h"

#include <algorithm>
#include <iterator>

IPv4Split splitIPv4(const QString& text) {
    IPv4Split result;
    QString parts[3];
    QString rest = text.trimmed();
    for (QString& part : parts) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        if (dot < 0) return result; // no parts at all unless every dot is there
        part = rest.left(dot).trimmed();
        rest = rest.mid(dot + 1).trimmed();
    }
    std::copy(std::begin(parts), std::end(parts), result.parts);
    result.parts[3] = rest;
    result.allDotsFound = true;

    result.ok = true;
    for (const QString& part : result.parts) {
        const qint32 value = decimalOr(part, 1000);
        if (value < 0 || value > 255) result.ok = false;
    }
    return result;
}

ProtocolNameList protocolNames() {
    return {};
}
