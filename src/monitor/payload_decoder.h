#pragma once

#include "monitor/payload_template.h"

#include <QByteArray>
#include <QString>

class TextTable;

// How a rule's value is written in its payloads (the rule's DataType, trimmed, in any case;
// any other text, the empty one included, is String, as the converter takes it).
enum class ValueType { Int, SInt, Float, String, Base64 };
ValueType valueTypeOf(const QString& dataType);

// What the decoder needs of a rule.
struct DecodeRule {
    PayloadTemplate pattern;
    ValueType type = ValueType::String;
    bool hex = false;       // Int and SInt written as hexadecimal digits
    int byteCount = 0;      // SInt in hexadecimal: the width of its two's complement (1 to 8)
    bool bitFields = false; // a subscribe template with bit fields: not read here
};

enum class DecodeStatus {
    Value,      // matched, the value read (numeric when the type is)
    NoMatch,    // the payload does not have the template's form
    Unreadable, // the text in place of $VALUE$ does not read as the data type
    TooLarge,   // over MaxDecodedPayload bytes
    Binary,     // holds control characters other than tab, line feed, carriage return
    InvalidUtf8,
};

// Payloads larger than this are reported, not read.
constexpr qsizetype MaxDecodedPayload = 64 * 1024;

struct DecodedPayload {
    DecodeStatus status = DecodeStatus::Value;
    QString text;         // the value as shown (Base64: hex bytes); empty on failure
    bool numeric = false; // Int, SInt and Float values
    double number = 0;
    QString reason; // the failure in words
    bool ok() const { return status == DecodeStatus::Value; }
};

// The one decoding rule of the monitor: the payload must be valid UTF-8 text of at most
// 64 KiB without control characters (but tab and line breaks), matching the template; the
// text in place of $VALUE$ is read by the data type: Int and SInt as whole numbers
// (hexadecimal digits, with an optional "0x", when hex is on; SInt then as the two's
// complement of its byte count), Float as a decimal number, String as it stands, Base64
// decoded and shown as hex bytes. Blanks around a number are ignored.
DecodedPayload decodePayload(const QByteArray& payload, const DecodeRule& rule,
                             const TextTable& texts);

// Checks only the payload's form (size, binary, UTF-8): for messages no rule takes.
DecodedPayload payloadAsText(const QByteArray& payload, const TextTable& texts);

// The failure of a payload of `size` bytes, more than MaxDecodedPayload (one that was not
// kept at all).
DecodedPayload payloadTooLarge(qint64 size, const TextTable& texts);

// Bytes as "01 A2 FF".
QString hexBytes(const QByteArray& bytes);
