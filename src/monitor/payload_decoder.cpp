/*
 * Decodes a message payload in stages, each able to stop with a DecodeStatus and a reason from the
 * text table. payloadAsText checks the size, control bytes and UTF-8, in that order. decodePayload
 * then matches the text against the rule's template and reads the part in place of $VALUE$ by the
 * data type, through wholeNumber, decimalNumber or base64Bytes. Every failure comes from
 * failure(), which leaves the text empty and numeric false. Quoted values in reasons are cut to 40
 * characters.
 */
#include "monitor/payload_decoder.h"

#include "common/text_index.h"
#include "texts/text_table.h"
#include "topics/rule_values.h"

#include <cmath>
#include <limits>

namespace {

// Quoted in messages up to this many characters.
constexpr qsizetype QuotedChars = 40;

// A 50-character value comes back as its first 40 characters followed by "...", 43 in all.
QString quoted(QStringView text) {
    if (text.size() <= QuotedChars) return text.toString();
    return text.left(QuotedChars).toString() + QStringLiteral("...");
}

// Only ASCII control bytes other than tab, line feed and carriage return, plus DEL, count as
// binary; bytes from 0x80 up are left to the UTF-8 check.
bool isBinaryByte(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// The offset of the first byte that breaks UTF-8, or -1.
qsizetype firstInvalidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int follow = 0;
        unsigned int cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // Two-byte forms start at 0xC2 because 0xC0 and 0xC1 could only begin overlong
            // encodings; they fall to the final else with 0xF5 to 0xFF and fail at once.
            follow = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            cp = c & 0x07;
        } else {
            return i;
        }
        // The sequence's last byte sits at i + follow, which must be below n; for example, a
        // three-byte lead at offset 0 of a two-byte array gives 0 + 2 >= 2 and fails.
        if (i + follow >= n) return i; // cut short
        for (int k = 1; k <= follow; ++k) {
            // Every continuation byte must have the form 10xxxxxx; its low six bits extend the
            // code point.
            if ((p[i + k] & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((follow == 2 && cp < 0x800) || (follow == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return i;
        // The whole sequence is skipped; any offset returned is always that of a lead byte.
        i += follow + 1;
    }
    return -1;
}

DecodedPayload failure(DecodeStatus status, const QString& reason) {
    DecodedPayload d;
    d.status = status;
    d.reason = reason;
    return d;
}

bool isHexDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

bool isDecimalDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

DecodedPayload wholeNumber(QStringView value, const DecodeRule& rule, const TextTable& texts) {
    const QStringView t = value.trimmed();
    QStringView digits = t;
    bool negative = false;
    // A leading "+" or "-" is stripped before both the hexadecimal and the decimal reading.
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.front() == QLatin1Char('-');
        digits = digits.mid(1);
    }
    DecodedPayload d;
    if (rule.hex) {
        // "0x" comes after the sign: for Int, "-0x1F" gives digits "1F", bits 31, then -31, shown
        // as "-31 (0x1F)".
        if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) digits = digits.mid(2);
        if (!isHexDigits(digits))
            return failure(DecodeStatus::Unreadable,
                           texts.text(MonitorText::NotHexNumber).arg(quoted(value)));
        bool ok = false;
        // Fails for values above 0xFFFFFFFFFFFFFFFF, which are reported as out of range.
        const quint64 bits = digits.toULongLong(&ok, 16);
        if (!ok)
            return failure(DecodeStatus::Unreadable,
                           texts.text(MonitorText::OutOfRange).arg(quoted(value)));
        double number = static_cast<double>(bits);
        QString shown = QString::number(bits);
        // An SInt with a written minus sign skips the two's complement and is simply negated in
        // the branch below. Example with byteCount 2: "FFFE" gives width 16 and sign 0x8000, which
        // is set, so the value is 65534 - 65536 = -2, shown as "-2 (0xFFFE)". Without a byte
        // count, four digits also give width 16.
        if (rule.type == ValueType::SInt && !negative) {
            // The two's complement of the rule's width (or of the digits written).
            const int width = rule.byteCount >= 1 && rule.byteCount <= 8
                                  ? rule.byteCount * 8
                                  : static_cast<int>(std::min<qsizetype>(digits.size() * 4, 64));
            const quint64 sign = quint64(1) << (width - 1);
            // Digits wider than the width are refused; with byteCount 2, "1FFFF" leaves 1 after
            // the shift. Width 64 is excluded because a shift by 64 is undefined.
            if (width < 64 && bits >> width != 0)
                return failure(DecodeStatus::Unreadable,
                               texts.text(MonitorText::OutOfRange).arg(quoted(value)));
            if (bits & sign) {
                const qint64 v = width == 64
                                     ? static_cast<qint64>(bits)
                                     : static_cast<qint64>(bits) - static_cast<qint64>(sign << 1);
                number = static_cast<double>(v);
                shown = QString::number(v);
            }
        } else if (negative) {
            number = -number;
            shown = QStringLiteral("-") + shown;
        }
        // The digits are shown uppercased, without sign or "0x", after the decimal value.
        d.text = QStringLiteral("%1 (0x%2)").arg(shown, digits.toString().toUpper());
        d.numeric = true;
        d.number = number;
        return d;
    }
    // Only ASCII decimal digits may follow the sign, so "1.5" or "1e3" fails as not a whole
    // number.
    if (!isDecimalDigits(digits))
        return failure(DecodeStatus::Unreadable,
                       texts.text(MonitorText::NotWholeNumber).arg(quoted(value)));
    bool ok = false;
    // A negative number is read from t with its sign, in the qint64 range; a positive one is read
    // without it as unsigned, up to 18446744073709551615.
    if (negative) {
        const qint64 v = t.toLongLong(&ok, 10);
        if (ok) {
            d.text = QString::number(v);
            d.number = static_cast<double>(v);
        }
    } else {
        const quint64 v = digits.toULongLong(&ok, 10);
        if (ok) {
            d.text = QString::number(v);
            d.number = static_cast<double>(v);
        }
    }
    if (!ok)
        return failure(DecodeStatus::Unreadable,
                       texts.text(MonitorText::OutOfRange).arg(quoted(value)));
    d.numeric = true;
    return d;
}

DecodedPayload decimalNumber(QStringView value, const TextTable& texts) {
    const QStringView t = value.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    // The emptiness check rejects a value that is blank after trimming.
    if (!ok || t.isEmpty())
        return failure(DecodeStatus::Unreadable,
                       texts.text(MonitorText::NotDecimalNumber).arg(quoted(value)));
    DecodedPayload d;
    d.text = t.toString();
    // A value that reads but is not finite keeps its text while numeric stays false.
    d.numeric = std::isfinite(v);
    d.number = v;
    return d;
}

DecodedPayload base64Bytes(QStringView value, const TextTable& texts) {
    const QByteArray encoded = value.trimmed().toLatin1();
    const auto result =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    // Decoding an empty text raises no error, so blank values are rejected explicitly.
    if (!result || value.trimmed().isEmpty())
        return failure(DecodeStatus::Unreadable,
                       texts.text(MonitorText::NotBase64).arg(quoted(value)));
    DecodedPayload d;
    // The result is shown as hex bytes and is never numeric.
    d.text = hexBytes(*result);
    return d;
}

} // namespace

ValueType valueTypeOf(const QString& dataType) {
    // Data types that readDataType does not know fall back to String.
    switch (readDataType(dataType).value_or(RuleDataType::String)) {
    case RuleDataType::Int:
        return ValueType::Int;
    case RuleDataType::SInt:
        return ValueType::SInt;
    case RuleDataType::Float:
        return ValueType::Float;
    case RuleDataType::Base64:
        return ValueType::Base64;
    case RuleDataType::String:
        break;
    }
    return ValueType::String;
}

QString hexBytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

DecodedPayload payloadTooLarge(qint64 size, const TextTable& texts) {
    return failure(DecodeStatus::TooLarge,
                   texts.text(MonitorText::TooLarge).arg(size).arg(MaxDecodedPayload / 1024));
}

DecodedPayload payloadAsText(const QByteArray& payload, const TextTable& texts) {
    using namespace MonitorText;
    // Size comes first, so an oversized payload is reported without scanning its bytes.
    if (payload.size() > MaxDecodedPayload)
        return failure(DecodeStatus::TooLarge,
                       texts.text(TooLarge).arg(payload.size()).arg(MaxDecodedPayload / 1024));
    for (qsizetype i = 0; i < payload.size(); ++i)
        if (isBinaryByte(static_cast<unsigned char>(payload[i])))
            return failure(DecodeStatus::Binary, texts.text(Binary).arg(i).arg(payload.size()));
    const qsizetype bad = firstInvalidUtf8(payload);
    if (bad >= 0) return failure(DecodeStatus::InvalidUtf8, texts.text(InvalidUtf8).arg(bad));
    DecodedPayload d;
    d.text = QString::fromUtf8(payload);
    return d;
}

DecodedPayload decodePayload(const QByteArray& payload, const DecodeRule& rule,
                             const TextTable& texts) {
    using namespace MonitorText;
    DecodedPayload asText = payloadAsText(payload, texts);
    if (!asText.ok()) return asText;
    // Bit-field rules are refused only after the form check, so size, binary and UTF-8 faults are
    // still reported first.
    if (rule.bitFields) return failure(DecodeStatus::NoMatch, texts.text(BitFieldTemplate));
    const QString& text = asText.text;
    const PayloadTemplate::Match m = rule.pattern.match(text);
    if (!m.matched) {
        switch (m.miss) {
        // Only a miss at either fixed end gets its own reason, quoting that end; Middle and None
        // fall through to the general one.
        case PayloadTemplate::Match::Miss::Beginning:
            return failure(DecodeStatus::NoMatch,
                           texts.text(NotBeginning).arg(quoted(rule.pattern.leadingText())));
        case PayloadTemplate::Match::Miss::End:
            return failure(DecodeStatus::NoMatch,
                           texts.text(NotEnding).arg(quoted(rule.pattern.trailingText())));
        case PayloadTemplate::Match::Miss::Middle:
        case PayloadTemplate::Match::Miss::None:
            break;
        }
        return failure(DecodeStatus::NoMatch, texts.text(NotMatching));
    }
    // A template without $VALUE$ that matches succeeds with status Value and non-numeric text
    // saying so.
    if (m.valueStart < 0) {
        DecodedPayload d;
        d.text = texts.text(NoValueInTemplate);
        return d;
    }
    const QStringView value = QStringView(text).mid(m.valueStart, m.valueLength);
    switch (rule.type) {
    case ValueType::Int:
    case ValueType::SInt:
        return wholeNumber(value, rule, texts);
    case ValueType::Float:
        return decimalNumber(value, texts);
    case ValueType::Base64:
        return base64Bytes(value, texts);
    case ValueType::String:
        break;
    }
    DecodedPayload d;
    d.text = value.toString();
    return d;
}
