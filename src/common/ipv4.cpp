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

DeviceAddressProblem deviceAddressProblem(const QString& text) {
    const IPv4Split split = splitIPv4(text);
    if (!split.ok) return DeviceAddressProblem::NotDotted;
    const qint32 first = decimalOr(split.parts[0], 0);
    if (first == 0) return DeviceAddressProblem::Unspecified;
    if (first >= 224 && first <= 239) return DeviceAddressProblem::Multicast;
    if (text.trimmed() == QLatin1String("255.255.255.255") ||
        std::all_of(std::begin(split.parts), std::end(split.parts),
                    [](const QString& part) { return decimalOr(part, 0) == 255; }))
        return DeviceAddressProblem::Broadcast;
    if (first >= 240) return DeviceAddressProblem::Reserved;
    // Loopback (127.0.0.0/8) stays allowed: no converter has it, but an updater or a simulator
    // of the converter on this computer does, and the tests stand in for a device with it
    // (nothing they send then leaves this computer).
    return DeviceAddressProblem::None;
}

ProtocolNameList protocolNames() {
    return {};
}
