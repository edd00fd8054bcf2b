#pragma once

#include "image_reader/image_contents.h"

#include <QByteArray>
#include <QString>

// Reads the two device images back from their bytes, by their byte layout alone: bank1.bin
// (the parameter block, 2048 bytes with a checksum) and bank2.bin (the packed MQTT image at
// device address 0x80000). Nothing of the image builder is used, so that a reading checks the
// writing.
//
// Damaged or truncated bytes are refused with an AppError naming the file (nameForMessages),
// the offset in it and the reason: a size other than the layout's, a wrong checksum, a
// constant or identifier that differs, an address outside the image, a text without its
// closing zero or not UTF-8, a length that does not match its text, a table that does not fit,
// bytes after the image's end. Memory stays within a small multiple of the bytes given: every
// count is checked against the image's size before anything is made for it.

// The largest bank2.bin: the device's buffer for the MQTT image.
constexpr qint64 MaxMqttImageBytes = 0x80000;
constexpr qint64 ParamImageBytes = 2048;

// bank1.bin: the parameters it keeps, in ParGen.xml order, and its checksum.
void readParamImage(const QByteArray& bytes, const QString& nameForMessages,
                    ImageContents& contents);
// bank2.bin: the MQTT parameters it keeps, and the rules.
void readMqttImage(const QByteArray& bytes, const QString& nameForMessages,
                   ImageContents& contents);

// Both images; the parameters of both in ParGen.xml order.
ImageContents readImages(const QByteArray& bank1, const QString& bank1Name, const QByteArray& bank2,
                         const QString& bank2Name);

// The two files, each read without following a link and refused unread when larger than its
// layout allows.
ImageContents readImageFiles(const QString& bank1Path, const QString& bank2Path);
