#include "common/xml_shape.h"
#include "common/text_index.h"

#include "common/app_error.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Walks the markup of a document given as code units (bytes of an ASCII-compatible
// encoding, or UTF-16 units), counting nesting and attributes. For a well-formed document
// the counts are exact; a malformed one is left to the parser, which stops at its first
// fault, before anything this walk may have misread after it.
template <class Unit> class ShapeWalk {
public:
    ShapeWalk(const Unit* units, qsizetype size, const QString& path)
        : u_(units), n_(size), path_(path) {}

    void run() const {
        int depth = 0;
        qsizetype i = 0;
        while ((i = find(i, '<')) < n_) {
            qsizetype end = -1;
            if (startsWith(i, "<!--")) {
                end = skipPast(i + 4, "-->");
            } else if (startsWith(i, "<![CDATA[")) {
                end = skipPast(i + 9, "]]>");
            } else if (startsWith(i, "<?")) {
                end = skipPast(i + 2, "?>");
            } else if (startsWith(i, "<!DOCTYPE")) {
                fail(i, TextHoldsDoctype);
            } else if (startsWith(i, "<!")) {
                end = i + 2; // not XML; the parser reports it
            } else if (startsWith(i, "</")) {
                if (depth > 0) --depth;
                end = skipPast(i + 2, ">");
            } else {
                end = startTag(i, depth);
            }
            if (end < 0) return; // unterminated: the parser reports it
            i = end;
        }
    }

private:
    // A start tag at i: counts its attributes (one "=" outside quotes each) and, unless it
    // closes itself, one more level. Returns the position after it, or -1.
    qsizetype startTag(qsizetype i, int& depth) const {
        int attributes = 0;
        qsizetype j = i + 1;
        for (; j < n_; ++j) {
            const char16_t c = unit(j);
            if (c == u'"' || c == u'\'') {
                // A quoted value ends at the same quote; nothing inside it counts.
                j = find(j + 1, static_cast<Unit>(c));
                if (j >= n_) break;
            } else if (c == u'=') {
                if (++attributes > MaxXmlAttributes)
                    fail(i, TextTooManyAttributes, {QString::number(MaxXmlAttributes)});
            } else if (c == u'>') {
                break;
            } else if (c == u'<') {
                return j; // not XML; the parser reports it
            }
        }
        if (j >= n_) return -1;
        const bool closesItself = u_[j - 1] == '/';
        if (!closesItself && ++depth > MaxXmlDepth)
            fail(i, TextNestedTooDeep, {QString::number(MaxXmlDepth)});
        return j + 1;
    }

    char16_t unit(qsizetype i) const { return static_cast<char16_t>(u_[i]); }

    // The position of the first c at or after i, or n_. Most of a file lies between the
    // units looked for, so bytes are searched with memchr.
    qsizetype find(qsizetype i, Unit c) const {
        if (i >= n_) return n_;
        if constexpr (sizeof(Unit) == 1) {
            const void* at = std::memchr(u_ + i, c, size_t(n_ - i));
            return at ? static_cast<const Unit*>(at) - u_ : n_;
        } else {
            return std::find(u_ + i, u_ + n_, c) - u_;
        }
    }

    bool startsWith(qsizetype i, std::string_view ascii) const {
        if (n_ - i < qsizetype(ascii.size())) return false;
        for (char c : ascii)
            if (unit(i++) != char16_t(c)) return false;
        return true;
    }

    // The position after the first occurrence of ascii at or after i, or -1.
    qsizetype skipPast(qsizetype i, std::string_view ascii) const {
        for (; i < n_; ++i)
            if (startsWith(i, ascii)) return i + qsizetype(ascii.size());
        return -1;
    }

    [[noreturn]] void fail(qsizetype at, int textIndex, const QStringList& arguments = {}) const {
        int line = 1;
        qsizetype lineStart = 0;
        for (qsizetype k = 0; k < at; ++k)
            if (u_[k] == '\n') {
                ++line;
                lineStart = k + 1;
            }
        // Columns count characters as UTF-16 units, whatever the file's encoding: a UTF-8
        // continuation byte adds nothing, a four-byte sequence two.
        int column = 1;
        for (qsizetype k = lineStart; k < at; ++k)
            column += sizeof(Unit) > 1 ? 1 : ((u_[k] & 0xC0) != 0x80) + (u_[k] >= 0xF0);
        throw AppError::inXml(path_, line, column, textIndex, arguments);
    }

    const Unit* u_;
    qsizetype n_;
    const QString& path_;
};

// True when the encoding reads every printable ASCII character, tab, CR and LF as itself,
// so the markup can be walked byte by byte.
bool keepsAsciiMarkup(const QByteArray& name) {
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid()) return true; // unknown: the parser refuses it
    QByteArray ascii("\t\n\r");
    for (char c = 0x20; c < 0x7F; ++c)
        ascii += c;
    return QString(decoder.decode(ascii)) == QString::fromLatin1(ascii);
}

// UTF-16 or UTF-32 in any spelling: what a document with such a byte-order mark may declare.
bool isUnicodeWide(const QByteArray& name) {
    const QByteArray n = name.toUpper().replace("-", "").replace("_", "");
    return n.startsWith("UTF16") || n.startsWith("UTF32") || n.startsWith("UCS");
}

} // namespace

QByteArray declaredXmlEncoding(const QByteArray& data) {
    const qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Only the very start may declare it: no search through the rest of a large file.
    if (!QByteArrayView(data).sliced(start).startsWith("<?xml")) return {};
    const qsizetype end = data.indexOf("?>", start);
    const QByteArray declaration = data.mid(start, end < 0 ? 1024 : end - start);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0) return {};
    at += 8;
    while (at < declaration.size() && QByteArrayView(" \t\r\n=").contains(declaration[at]))
        ++at;
    if (at >= declaration.size()) return {};
    const char quote = declaration[at];
    if (quote != '"' && quote != '\'') return {};
    const qsizetype close = declaration.indexOf(quote, at + 1);
    if (close < 0) return {};
    return declaration.mid(at + 1, close - at - 1);
}

void checkXmlShape(const QByteArray& data, const QString& pathForMessages) {
    // The parser picks UTF-16 or UTF-32 by a byte-order mark or by how the first "<" is
    // spelt; everything else starts as UTF-8, which a declaration may change.
    const auto detected = QStringConverter::encodingForData(data, u'<');
    if (detected && *detected != QStringConverter::Utf8) {
        const QString text = QStringDecoder(*detected).decode(data);
        // A declaration may switch the reader to yet another encoding after the first line.
        const QByteArray encoding = declaredXmlEncoding(text.left(1024).toLatin1());
        if (!encoding.isEmpty() && !isUnicodeWide(encoding))
            throw AppError::inXml(
                pathForMessages, 1, 1, TextEncodingMismatch,
                {QString::fromLatin1(QStringConverter::nameForEncoding(*detected)),
                 QString::fromLatin1(encoding)});
        ShapeWalk<char16_t>(reinterpret_cast<const char16_t*>(text.utf16()), text.size(),
                            pathForMessages)
            .run();
        return;
    }
    const QByteArray encoding = declaredXmlEncoding(data);
    if (!encoding.isEmpty() && !keepsAsciiMarkup(encoding))
        throw AppError::inXml(pathForMessages, 1, 1, TextEncodingNotRead,
                              {QString::fromLatin1(encoding)});
    ShapeWalk<unsigned char>(reinterpret_cast<const unsigned char*>(data.constData()), data.size(),
                             pathForMessages)
        .run();
}
