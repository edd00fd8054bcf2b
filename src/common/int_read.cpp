/*
 * Two readers share these helpers: takeSign splits off one sign, decimal digits build up in 64
 * bits and stop once the magnitude passes 2147483648, and hexadecimal digits build an unsigned
 * pattern of at most FFFFFFFF that is then taken as 32 bits.
 */
#include "common/int_read.h"

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c) {
    if (isDigit(c)) return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// Splits an optional sign off the front; returns true for a minus.
bool takeSign(QStringView& text) {
    // Empty text gives no sign; the digit readers then refuse the empty rest.
    if (text.isEmpty()) return false;
    const bool negative = text.front() == u'-';
    if (negative || text.front() == u'+') text = text.mid(1);
    return negative;
}

std::optional<qint32> toInt32(qint64 magnitude, bool negative) {
    const qint64 value = negative ? -magnitude : magnitude;
    // The range is checked after the sign: magnitude 2147483648 fits only when negative.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<qint32>(value);
}

std::optional<qint32> readDecimalDigits(QStringView digits, bool negative) {
    if (digits.isEmpty()) return std::nullopt;
    qint64 magnitude = 0;
    for (QChar c : digits) {
        if (!isDigit(c)) return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        // One past INT32_MAX is allowed so "-2147483648" gets through; "2147483648" is refused by
        // toInt32.
        if (magnitude > qint64(INT32_MAX) + 1) return std::nullopt;
    }
    return toInt32(magnitude, negative);
}

std::optional<qint32> readHexDigits(QStringView digits, bool negative) {
    if (digits.isEmpty()) return std::nullopt;
    quint64 pattern = 0;
    for (QChar c : digits) {
        const int v = hexValue(c);
        if (v < 0) return std::nullopt;
        pattern = pattern * 16 + v;
        if (pattern > 0xFFFFFFFFull) return std::nullopt;
    }
    const auto value = static_cast<qint32>(static_cast<quint32>(pattern));
    // Negation is done unsigned to avoid signed overflow: "-$1" gives 0xFFFFFFFF, which is -1, and
    // "-$80000000" gives INT32_MIN.
    return negative ? static_cast<qint32>(0u - static_cast<quint32>(value)) : value;
}

} // namespace

std::optional<qint32> parseDecimal(QStringView text) {
    const bool negative = takeSign(text);
    return readDecimalDigits(text, negative);
}

std::optional<qint32> parseWideInteger(QStringView text) {
    // Only spaces and tabs are skipped, and only in front; a trailing blank makes the digits fail.
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.mid(1);
    const bool negative = takeSign(text);
    // The sign comes before any prefix: "-$10" is -16, while "$-10" is refused.
    if (text.startsWith(u'$')) return readHexDigits(text.mid(1), negative);
    if (text.startsWith(u"0x", Qt::CaseInsensitive)) return readHexDigits(text.mid(2), negative);
    if (text.startsWith(u'x', Qt::CaseInsensitive)) return readHexDigits(text.mid(1), negative);
    return readDecimalDigits(text, negative);
}
