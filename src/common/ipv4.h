#pragma once

#include <QString>

// A dotted IPv4 address taken apart as the address edits show it.
struct IPv4Split {
    bool ok = false;           // four parts, each a decimal number from 0 to 255
    QString parts[4];          // the trimmed part texts, filled whenever allDotsFound
    bool allDotsFound = false; // three dots were found; the fourth part may hold more
};

IPv4Split splitIPv4(const QString& text);

// Why an address typed for a device cannot be one: the one check of the update's address in
// the window, the command-line tool and the series, made before any echo request is sent.
enum class DeviceAddressProblem {
    None,
    NotDotted,   // not four numbers from 0 to 255
    Unspecified, // 0.0.0.0/8: "this network"; 0.0.0.0 reaches the local host, not a device
    Multicast,   // 224.0.0.0/4
    Reserved,    // 240.0.0.0/4 but the broadcast address
    Broadcast,   // 255.255.255.255
};
DeviceAddressProblem deviceAddressProblem(const QString& text);

// The protocol names of the parameter image: this model knows one protocol.
struct ProtocolNameList {
    int count = 1;
    QString first = QStringLiteral("MQTT");
    QString second;
};
ProtocolNameList protocolNames();
