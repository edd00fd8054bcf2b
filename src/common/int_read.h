#pragma once

#include <QStringView>
#include <optional>

// The decimal reader used almost everywhere: the whole text must be an optionally
// signed decimal number that fits 32 bits; no blanks, no prefixes.
std::optional<qint32> parseDecimal(QStringView text);
inline qint32 decimalOr(QStringView text, qint32 fallback) {
    return parseDecimal(text).value_or(fallback);
}

// The wider reader of the parameter image: leading blanks skipped, an optional sign,
// then decimal digits, or hexadecimal digits after "$", "x" or "0x" (either case).
// Hexadecimal values up to FFFFFFFF are taken as 32-bit patterns. Overflow is "not an integer".
std::optional<qint32> parseWideInteger(QStringView text);
inline qint32 wideIntegerOr(QStringView text, qint32 fallback) {
    return parseWideInteger(text).value_or(fallback);
}
