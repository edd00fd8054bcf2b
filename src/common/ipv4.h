#pragma once

#include <QString>

// A dotted IPv4 address taken apart as the address edits show it.
struct IPv4Split {
    bool ok = false;           // four parts, each a decimal number from 0 to 255
    QString parts[4];          // the trimmed part texts, filled whenever allDotsFound
    bool allDotsFound = false; // three dots were found; the fourth part may hold more
};

IPv4Split splitIPv4(const QString& text);

// The protocol names of the parameter image: this model knows one protocol.
struct ProtocolNameList {
    int count = 1;
    QString first = QStringLiteral("MQTT");
    QString second;
};
ProtocolNameList protocolNames();
