/*
 * Builds the text of an XML file in one QString, one line per element, each line indented by as
 * many blanks as its depth. Callers open and close elements themselves, so the nesting is whatever
 * their calls make it. Text and attribute values go through appendText and appendAttributeValue,
 * which copy each run of plain characters in one piece and put a reference in place of each
 * character that must not stand as it is. Names and comments are written unchanged.
 */
#include "common/xml_text_writer.h"

namespace {

// An empty text gives false; textElement has already written an empty text as <name/> before it
// asks.
bool onlyXmlWhitespace(QStringView text) {
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
    return !text.isEmpty();
}

} // namespace

void XmlTextWriter::open(int depth, QStringView name) {
    indent(depth);
    out_.append(u'<').append(name).append(u">\n");
}

void XmlTextWriter::close(int depth, QStringView name) {
    indent(depth);
    out_.append(u"</").append(name).append(u">\n");
}

void XmlTextWriter::empty(int depth, QStringView name) {
    indent(depth);
    out_.append(u'<').append(name).append(u"/>\n");
}

void XmlTextWriter::textElement(int depth, QStringView name, QStringView text) {
    if (text.isEmpty()) return empty(depth, name);
    indent(depth);
    out_.append(u'<').append(name).append(u'>');
    if (onlyXmlWhitespace(text))
        out_.append(u"<![CDATA[").append(text).append(u"]]>");
    else
        appendText(text);
    out_.append(u"</").append(name).append(u">\n");
}

// Leaves the start tag open: attribute() appends to the same line, and endEmptyWithAttributes must
// follow to close it, with nothing else written in between.
void XmlTextWriter::beginEmptyWithAttributes(int depth, QStringView name) {
    indent(depth);
    out_.append(u'<').append(name);
}

void XmlTextWriter::attribute(QLatin1StringView name, QStringView value) {
    out_.append(u' ').append(name).append(u"=\"");
    appendAttributeValue(value);
    out_.append(u'"');
}

void XmlTextWriter::endEmptyWithAttributes() {
    out_.append(u"/>\n");
}

void XmlTextWriter::comment(QStringView text) {
    out_.append(u"<!--").append(text).append(u"-->\n");
}

// A carriage return as a reference, which the reader's line-end normalisation would otherwise
// turn into a line feed; ">" only where it would end a CDATA section.
void XmlTextWriter::appendText(QStringView text) {
    // done marks the first character not yet copied; each reference flushes text[done, i) and
    // drops character i. For "a<b", at i = 1 "a" and "&lt;" are written and done becomes 2, then
    // the last append adds "b".
    qsizetype done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t* reference = nullptr;
        if (c == u'<')
            reference = u"&lt;";
        else if (c == u'&')
            reference = u"&amp;";
        else if (c == u'\r')
            reference = u"&#xd;";
        else if (c == u'>' && i >= 2 && text[i - 1] == u']' && text[i - 2] == u']')
            reference = u"&gt;";
        if (!reference) continue;
        out_.append(text.mid(done, i - done)).append(QStringView(reference));
        done = i + 1;
    }
    out_.append(text.mid(done));
}

// Line breaks and tabs as references too, so that they survive the normalisation of
// attribute values when the file is read.
void XmlTextWriter::appendAttributeValue(QStringView value) {
    qsizetype done = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t* reference = nullptr;
        switch (value[i].unicode()) {
        case u'&':
            reference = u"&amp;";
            break;
        case u'<':
            reference = u"&lt;";
            break;
        case u'>':
            reference = u"&gt;";
            break;
        case u'"':
            reference = u"&quot;";
            break;
        case u'\r':
            reference = u"&#xd;";
            break;
        case u'\n':
            reference = u"&#xa;";
            break;
        case u'\t':
            reference = u"&#x9;";
            break;
        default:
            continue;
        }
        out_.append(value.mid(done, i - done)).append(QStringView(reference));
        done = i + 1;
    }
    out_.append(value.mid(done));
}
