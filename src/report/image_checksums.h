#pragma once

#include "configuration/configuration_snapshot.h"

#include <QByteArray>
#include <QString>

// The SHA-256 of bank1.bin and bank2.bin, given only while they are current: equal to the
// images the configuration files compile to now. Images of an earlier state would document
// something the device may not hold.
struct ImageChecksums {
    bool current = false;
    QByteArray bank1Sha256; // 32 bytes, empty unless current
    QByteArray bank2Sha256;
};

// Compiles the configuration's read in memory (writing nothing) and compares with the files.
ImageChecksums currentImageChecksums(const ConfigurationSnapshot& configuration);
