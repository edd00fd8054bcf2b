#include "topics/topic_file_strict_scan.h"

#include "common/xml_shape.h"

#include <cstring>

namespace {

bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The bytes an attribute value takes as they are: printable ASCII but the quotes, '&', '<'.
struct PlainBytes {
    bool table[256] = {};
    constexpr PlainBytes() {
        for (int c = 0x20; c < 0x80; ++c)
            table[c] = c != '"' && c != '\'' && c != '&' && c != '<';
    }
};
constexpr PlainBytes Plain;

// A character an XML 1.0 document may hold.
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

char* appendUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// The length of the well-formed UTF-8 sequence of an XML character at p (a byte of 0x80 or
// above), 0 when there is none.
int utf8Length(const uchar* p, const uchar* end) {
    const uchar c = p[0];
    int length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (end - p < length || p[1] < low || p[1] > high) return 0;
    for (int k = 2; k < length; ++k)
        if (p[k] < 0x80 || p[k] > 0xBF) return 0;
    // U+FFFE and U+FFFF are no XML characters.
    if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)) return 0;
    return length;
}

} // namespace

TopicFileStrictScan::TopicFileStrictScan(const QByteArray& data, qsizetype start)
    : CollectedRows(start), data_(data), d_(data.constData()), size_(data.size()), at_(start) {}

bool TopicFileStrictScan::blank() const {
    return at_ < size_ && isBlank(d_[at_]);
}

bool TopicFileStrictScan::run() {
    // A value never takes more bytes than it is written with (a reference is longer than its
    // character, a value's quotes leave room for its end), so the values are written into
    // one buffer the size of the file.
    collectedValues.resize(size_ + 1);
    out_ = collectedValues.data();
    const bool read = scan();
    collectedValues.resize(out_ - collectedValues.constData());
    return read;
}

bool TopicFileStrictScan::scan() {
    while (blank())
        ++at_;
    if (at_ >= size_ || d_[at_] != '<') return false;
    ++at_;
    if (!element()) return false;
    while (!open_.empty())
        if (!content()) return false;
    // After the root: blanks and comments only.
    for (;;) {
        while (blank())
            ++at_;
        if (at_ == size_) return true;
        if (size_ - at_ < 4 || std::memcmp(d_ + at_, "<!--", 4) != 0) return false;
        at_ += 4;
        if (!comment()) return false;
    }
}

bool TopicFileStrictScan::name(qsizetype& length) {
    const qsizetype start = at_;
    if (at_ >= size_ || !isNameStart(d_[at_])) return false;
    ++at_;
    while (at_ < size_ && isNameChar(d_[at_]))
        ++at_;
    length = at_ - start;
    return true;
}

// A start tag, its '<' read.
bool TopicFileStrictScan::element() {
    const qsizetype elementName = at_;
    qsizetype elementLength = 0;
    if (!name(elementLength)) return false;
    attributes_.clear();
    char* const valuesStart = out_;
    for (;;) {
        const bool spaced = blank();
        while (blank())
            ++at_;
        if (at_ >= size_) return false;
        if (d_[at_] == '>' || d_[at_] == '/') break;
        if (!spaced) return false;
        Attribute attribute{at_, 0};
        if (!name(attribute.length)) return false;
        while (blank())
            ++at_;
        if (at_ >= size_ || d_[at_] != '=') return false;
        ++at_;
        while (blank())
            ++at_;
        // A name twice in one tag is a fault; the few names of a row are compared directly.
        if (attributes_.size() >= MaxXmlAttributes) return false; // the shape's bound
        for (const Attribute& other : attributes_)
            if (other.length == attribute.length &&
                std::memcmp(d_ + other.name, d_ + attribute.name, size_t(attribute.length)) == 0)
                return false;
        attributes_.push_back(attribute);
        if (!attributeValue()) return false;
        *out_++ = '\0';
    }
    const bool empty = d_[at_] == '/';
    if (empty && (at_ + 1 >= size_ || d_[at_ + 1] != '>')) return false;
    at_ += empty ? 2 : 1;

    endPiece();
    TopicFileOutline::List* list =
        walk_.startElement(QLatin1StringView(d_ + elementName, elementLength));
    if (list) {
        if (!noteTagEnd(data_, at_)) return false;
        CollectedRow row{
            list == &collectedOutline.publish,        list->rows, at_, collectedRowNames.size(), 0,
            valuesStart - collectedValues.constData()};
        const std::size_t previous =
            collectedRows.empty() ? collectedRowNames.size() : collectedRows.back().names;
        if (!addName(QByteArrayView(d_ + elementName, elementLength), previous)) return false;
        for (const Attribute& a : attributes_) {
            if (!addName(QByteArrayView(d_ + a.name, a.length), previous + 1 + row.attributes))
                return false;
            ++row.attributes;
        }
        collectedRows.push_back(row);
    } else {
        out_ = valuesStart; // only rows keep their values
    }
    if (empty) {
        walk_.endElement();
        return true;
    }
    if (open_.size() >= MaxXmlDepth) return false; // the shape's bound
    open_.emplace_back(elementName, elementLength);
    return true;
}

// An attribute value from its opening quote on, normalized into collectedValues as an XML parser
// does: a blank written as such becomes a space (CR LF one space), references are replaced.
bool TopicFileStrictScan::attributeValue() {
    if (at_ >= size_ || (d_[at_] != '"' && d_[at_] != '\'')) return false;
    const char quote = d_[at_++];
    const uchar* end = reinterpret_cast<const uchar*>(d_) + size_;
    for (;;) {
        // A run of plain characters at once.
        const qsizetype from = at_;
        while (at_ < size_ && Plain.table[uchar(d_[at_])])
            ++at_;
        std::memcpy(out_, d_ + from, size_t(at_ - from));
        out_ += at_ - from;
        if (at_ >= size_) return false;
        const char c = d_[at_];
        if (c == quote) {
            ++at_;
            return true;
        }
        if (c == '<') return false;
        if (c == '&') {
            if (!reference()) return false;
        } else if (c == '"' || c == '\'') {
            *out_++ = c; // the other quote
            ++at_;
        } else if (c == '\t' || c == '\n') {
            *out_++ = ' ';
            ++at_;
        } else if (c == '\r') {
            *out_++ = ' ';
            ++at_;
            if (at_ < size_ && d_[at_] == '\n') ++at_;
        } else if (uchar(c) < 0x20) {
            return false;
        } else {
            const int length = utf8Length(reinterpret_cast<const uchar*>(d_) + at_, end);
            if (length == 0) return false;
            std::memcpy(out_, d_ + at_, size_t(length));
            out_ += length;
            at_ += length;
        }
    }
}

// A reference in an attribute value, from its '&' on.
bool TopicFileStrictScan::reference() {
    static const struct {
        const char* text;
        char replacement;
    } predefined[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& entity : predefined) {
        const qsizetype length = qsizetype(std::strlen(entity.text));
        if (size_ - at_ >= length && std::memcmp(d_ + at_, entity.text, size_t(length)) == 0) {
            *out_++ = entity.replacement;
            at_ += length;
            return true;
        }
    }
    if (size_ - at_ < 4 || d_[at_ + 1] != '#') return false;
    qsizetype i = at_ + 2;
    const bool hex = d_[i] == 'x';
    if (hex) ++i;
    char32_t code = 0;
    int digits = 0;
    for (; i < size_ && d_[i] != ';'; ++i, ++digits) {
        const char c = d_[i];
        int value = -1;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        if (value < 0 || digits >= 8) return false;
        code = code * (hex ? 16 : 10) + char32_t(value);
    }
    if (i >= size_ || digits == 0 || !isXmlChar(code)) return false;
    out_ = appendUtf8(out_, code);
    at_ = i + 1;
    return true;
}

// What follows inside an open element: text, then one piece of markup.
bool TopicFileStrictScan::content() {
    const qsizetype from = at_;
    const bool optionText = walk_.inOptionText();
    while (at_ < size_ && d_[at_] != '<') {
        const char c = d_[at_];
        // The option's text is plain ASCII here (a CR would have its line end normalized);
        // other text is blanks only.
        if (!isBlank(c) &&
            (!optionText || uchar(c) < 0x20 || uchar(c) >= 0x80 || c == '&' || c == '>'))
            return false;
        if (c == '\r' && optionText) return false;
        ++at_;
    }
    if (at_ >= size_) return false;
    if (optionText) piece_.append(d_ + from, at_ - from);
    ++at_;
    if (at_ >= size_) return false;
    if (d_[at_] == '/') {
        ++at_;
        return endTag();
    }
    if (d_[at_] == '!') {
        if (size_ - at_ < 3 || d_[at_ + 1] != '-' || d_[at_ + 2] != '-') return false;
        at_ += 3;
        return comment();
    }
    return element();
}

bool TopicFileStrictScan::endTag() {
    const auto [expected, length] = open_.back();
    qsizetype found = 0;
    const qsizetype start = at_;
    if (!name(found) || found != length ||
        std::memcmp(d_ + start, d_ + expected, size_t(length)) != 0)
        return false;
    while (blank())
        ++at_;
    if (at_ >= size_ || d_[at_] != '>') return false;
    ++at_;
    open_.pop_back();
    endPiece();
    walk_.endElement();
    return true;
}

// A comment from after its "<!--": plain ASCII, no "--" inside.
bool TopicFileStrictScan::comment() {
    for (;;) {
        if (at_ + 1 >= size_) return false;
        const char c = d_[at_];
        if (c == '-' && d_[at_ + 1] == '-') {
            if (at_ + 2 >= size_ || d_[at_ + 2] != '>') return false;
            at_ += 3;
            break;
        }
        if ((uchar(c) < 0x20 && !isBlank(c)) || uchar(c) >= 0x80) return false;
        ++at_;
    }
    endPiece();
    walk_.comment();
    return true;
}

void TopicFileStrictScan::endPiece() {
    if (piece_.isEmpty()) return;
    walk_.text(QString::fromLatin1(piece_));
    piece_.clear();
}
