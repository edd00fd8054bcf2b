#pragma once

#include <QString>

#include <optional>

// The address the converter takes by its configuration: its Ethernet address, when the cable
// connection does not use DHCP and the four bytes are numbers from 0 to 255. Nothing for a
// configuration whose address comes from a DHCP server, or whose ParGen.xml cannot be read
// (the update reports that file itself).
std::optional<QString> configuredDeviceAddress(const QString& configurationDir);

// The first of the four bytes of a dotted address, as typed in four fields, that is not a
// number from 0 to 255: its position (1 to 4), or 0 when all four are.
int firstBadAddressByte(const QStringList& bytes);
