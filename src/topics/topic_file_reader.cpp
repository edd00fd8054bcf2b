#include "topics/topic_file_reader.h"

#include "common/file_read.h"
#include "common/text_index.h"
#include "common/xml_shape.h"
#include "topics/collected_rows.h"
#include "topics/topic_file_strict_scan.h"

#include <QStringConverter>
#include <algorithm>
#include <cstring>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <mutex>
#include <vector>

const QString TopicFileReader::PublishList = QStringLiteral("MQTT_Publish");
const QString TopicFileReader::SubscribeList = QStringLiteral("MQTT_Subscribe");

TopicFileReader::TopicFileReader(const QString& path, const RowHandler& onRow)
    : TopicFileReader(path, onRow, Tokenizer::StrictThenLibXml2) {}

TopicFileReader::TopicFileReader(const QString& path, const RowHandler& onRow, Tokenizer tokenizer)
    : TopicFileReader(readWholeFile(path), path, onRow, tokenizer) {}

namespace {

// The reason a message gives for each libxml2 error met in files people edit by hand; any
// other error is worded by libxml2 itself. `after`: libxml2 reports the fault before it takes
// the character it stands on, which the place then counts in.
struct FaultReason {
    int code;
    int text;
    bool after;
};
constexpr FaultReason FaultReasons[] = {
    {XML_ERR_TAG_NAME_MISMATCH, XmlFaultText::TagMismatch, false},
    {XML_ERR_UNDECLARED_ENTITY, XmlFaultText::UndeclaredEntity, false},
    {XML_WAR_UNDECLARED_ENTITY, XmlFaultText::UndeclaredEntity, false},
    {XML_ERR_UNKNOWN_VERSION, XmlFaultText::UnsupportedVersion, false},
    {XML_WAR_UNKNOWN_VERSION, XmlFaultText::UnsupportedVersion, false},
    {XML_ERR_DOCUMENT_END, XmlFaultText::ExtraContent, true},
    {XML_ERR_EXTRA_CONTENT, XmlFaultText::ExtraContent, true},
    {XML_ERR_DOCUMENT_EMPTY, XmlFaultText::PrematureEnd, false},
    {XML_ERR_TAG_NOT_FINISHED, XmlFaultText::PrematureEnd, false},
    {XML_ERR_INVALID_CHAR, XmlFaultText::InvalidCharacter, true},
    {XML_ERR_INVALID_ENCODING, XmlFaultText::BadEncoding, true},
    {XML_I18N_CONV_FAILED, XmlFaultText::BadEncoding, true},
    {XML_ERR_DOCUMENT_START, XmlFaultText::StartTagExpected, true},
    {XML_ERR_LT_IN_ATTRIBUTE, XmlFaultText::LessThanInValue, true},
    {XML_ERR_ATTRIBUTE_REDEFINED, XmlFaultText::AttributeTwice, false},
    {XML_ERR_GT_REQUIRED, XmlFaultText::TagNotClosed, true},
};

const FaultReason* reasonFor(int code) {
    for (const FaultReason& r : FaultReasons)
        if (r.code == code) return &r;
    return nullptr;
}

// Where the file is not what it must be: at byte `at` of the UTF-8 text (one character
// further when `after`), and why.
struct Fault {
    qsizetype at = 0;
    bool after = false;
    int text = -1;  // entry of the text table; -1: `reason` is libxml2's own wording
    QString reason; // the entry's %1, or libxml2's wording
};

// Whether the UTF-8 sequence at i is whole and valid.
bool validUtf8At(const QByteArray& text, qsizetype i) {
    const qsizetype end = std::min(text.size(), i + 4);
    for (qsizetype k = i + 1; k <= end; ++k)
        if (QUtf8StringView(text.constData() + i, k - i).isValidUtf8()) return true;
    return false;
}

// A name as Qt's stream reader took names without namespace processing: at most one colon,
// neither first nor last. Returns where the offending colon is in name, or -1.
qsizetype badColon(QByteArrayView name) {
    const qsizetype first = name.indexOf(':');
    if (first < 0) return -1;
    if (first == 0 || first == name.size() - 1) return first;
    return name.indexOf(':', first + 1);
}

class LibXml2Pass;
thread_local LibXml2Pass* currentPass = nullptr;

// libxml2's reading of one file, as UTF-8 (converted first when the file is in another
// encoding): one SAX pass with names as written (no namespace processing), no entities but
// the predefined ones and character references, nothing loaded. Collects the rows, or stops at
// the first fault.
class LibXml2Pass : public CollectedRows {
public:
    LibXml2Pass() : CollectedRows(0) {}

    // The UTF-8 text the pass reads (after a byte-order mark from textStart on).
    const QByteArray& text() const { return text_; }
    qsizetype textStart() const { return start_; }
    const std::optional<Fault>& fault() const { return fault_; }

    // Reads the file; false at a fault (then fault() tells where and why).
    bool run(QByteArray data) {
        static std::once_flag initialised;
        std::call_once(initialised, [] { xmlInitParser(); });

        // Every error and warning goes to the structured handler (those without a parser
        // context to the generic one): none reaches standard error. libxml2 keeps these
        // handlers per thread, so passes on several threads do not meet.
        xmlStructuredErrorFunc oldStructured = xmlStructuredError;
        void* oldStructuredContext = xmlStructuredErrorContext;
        xmlGenericErrorFunc oldGeneric = xmlGenericError;
        void* oldGenericContext = xmlGenericErrorContext;
        xmlSetStructuredErrorFunc(nullptr, onError);
        xmlSetGenericErrorFunc(nullptr, onMessage);
        LibXml2Pass* outer = currentPass;
        currentPass = this;

        if (toUtf8(std::move(data))) parse();

        currentPass = outer;
        xmlSetGenericErrorFunc(oldGenericContext, oldGeneric);
        xmlSetStructuredErrorFunc(oldStructuredContext, oldStructured);
        return !fault_;
    }

private:
    static LibXml2Pass& of(void* context) { return *static_cast<LibXml2Pass*>(context); }

    // text_ becomes the file as UTF-8: its bytes when they are UTF-8 (the encoding the
    // byte-order mark, the spelling of the first "<" or the declaration names), else what
    // libxml2's converter of that encoding makes of them. checkXmlShape has refused a wide
    // file that declares a narrow encoding.
    bool toUtf8(QByteArray data) {
        const auto detected = QStringConverter::encodingForData(data, u'<');
        if (!detected || *detected == QStringConverter::Utf8) {
            const QByteArray declared = declaredXmlEncoding(data);
            if (declared.isEmpty() ||
                xmlParseCharEncoding(declared.constData()) == XML_CHAR_ENCODING_UTF8) {
                text_ = std::move(data);
                start_ = text_.startsWith("\xEF\xBB\xBF") ? 3 : 0;
                return true;
            }
            xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(declared.constData());
            if (!handler) {
                // Placed after the declaration that names it.
                text_ = std::move(data);
                const qsizetype close = text_.indexOf("?>");
                fault_ = Fault{close < 0 ? 0 : close + 2, false, XmlFaultText::UnknownEncoding,
                               QString::fromLatin1(declared)};
                return false;
            }
            const qsizetype mark = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
            return convert(handler, QByteArrayView(data).sliced(mark));
        }
        const char* name = nullptr;
        qsizetype mark = 0;
        switch (*detected) {
        case QStringConverter::Utf16LE:
            name = "UTF-16LE";
            mark = data.startsWith("\xFF\xFE") ? 2 : 0;
            break;
        case QStringConverter::Utf16BE:
            name = "UTF-16BE";
            mark = data.startsWith("\xFE\xFF") ? 2 : 0;
            break;
        case QStringConverter::Utf32LE:
            name = "UTF-32LE";
            mark = data.startsWith(QByteArray("\xFF\xFE\0\0", 4)) ? 4 : 0;
            break;
        default:
            name = "UTF-32BE";
            mark = data.startsWith(QByteArray("\0\0\xFE\xFF", 4)) ? 4 : 0;
            break;
        }
        xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(name);
        if (!handler) {
            fault_ = Fault{0, false, XmlFaultText::UnknownEncoding, QString::fromLatin1(name)};
            return false;
        }
        return convert(handler, QByteArrayView(data).sliced(mark));
    }

    // text_ becomes bytes converted to UTF-8; at a byte that is not valid in the encoding,
    // the fault is placed after the text converted before it.
    bool convert(xmlCharEncodingHandlerPtr handler, QByteArrayView bytes) {
        xmlBufferPtr in = xmlBufferCreateSize(size_t(bytes.size()) + 1);
        xmlBufferPtr out = xmlBufferCreateSize(size_t(bytes.size()) * 2 + 64);
        bool whole = in && out &&
                     xmlBufferAdd(in, reinterpret_cast<const xmlChar*>(bytes.data()),
                                  int(bytes.size())) == 0;
        while (whole && xmlBufferLength(in) > 0) {
            const int left = xmlBufferLength(in);
            // Converts as much as fits; bytes it cannot convert stay at the front of in.
            if (xmlCharEncInFunc(handler, out, in) < 0 || xmlBufferLength(in) == left)
                whole = false;
        }
        if (out)
            text_ = QByteArray(reinterpret_cast<const char*>(xmlBufferContent(out)),
                               xmlBufferLength(out));
        start_ = 0;
        if (in) xmlBufferFree(in);
        if (out) xmlBufferFree(out);
        xmlCharEncCloseFunc(handler);
        if (!whole) fault_ = Fault{text_.size(), true, XmlFaultText::BadEncoding, {}};
        return whole;
    }

    void parse() {
        // An XML declaration is a node of its own, placed before the root element; SAX does
        // not report it.
        const char* d = text_.constData() + start_;
        if (text_.size() - start_ >= 6 && std::memcmp(d, "<?xml", 5) == 0 &&
            QByteArrayView(" \t\r\n").contains(d[5]))
            walk_.declaration();

        xmlSAXHandler sax;
        std::memset(&sax, 0, sizeof sax);
        // A handler not marked SAX2 gets the SAX1 element callbacks, which give names as
        // written and no namespace processing (marked SAX2, libxml2 2.9 takes the SAX2 ones).
        sax.initialized = 1;
        sax.startElement = onStartElement;
        sax.endElement = onEndElement;
        sax.characters = onCharacters;
        sax.ignorableWhitespace = onCharacters;
        sax.cdataBlock = onCData;
        sax.comment = onComment;
        sax.processingInstruction = onProcessingInstruction;
        sax.reference = onReference;
        sax.internalSubset = onDocumentType;
        sax.externalSubset = onDocumentType;
        sax.warning = onMessage;
        sax.error = onMessage;
        sax.fatalError = onMessage;

        // libxml2 reads the bytes in small pieces as it goes rather than copying them all.
        read_ = start_;
        xmlParserCtxtPtr ctxt =
            xmlCreateIOParserCtxt(&sax, this, onRead, nullptr, this, XML_CHAR_ENCODING_NONE);
        if (!ctxt) {
            fault_ = Fault{start_, false, -1, QStringLiteral("out of memory")};
            return;
        }
        // The text is UTF-8 whatever the file declares: libxml2 neither guesses another
        // encoding from the first bytes nor switches to the declared one.
        ctxt->encoding = xmlStrdup(BAD_CAST "UTF-8");
        // Without "replace entities" libxml2 keeps &amp; in attribute values as "&#38;" (for
        // trees that keep references). Only the predefined entities can be met: a document
        // type declaration, the only place to declare others, is a fault.
        // libxml2's own bounds on a single value (10 MB) would refuse a long value the file
        // may hold; the file's size is bounded when it is read, its depth by checkXmlShape,
        // and with no entity declared there is nothing to amplify.
        xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_IGNORE_ENC |
                                    XML_PARSE_HUGE);
        ctxt_ = ctxt;
        xmlParseDocument(ctxt);
        if (!fault_ &&
            !(ctxt->wellFormed && ctxt->version && xmlStrEqual(ctxt->version, BAD_CAST "1.0")))
            unsupportedVersionOr(ctxt);
        ctxt_ = nullptr;
        xmlFreeParserCtxt(ctxt);
    }

    // Where libxml2 stands in the text.
    qsizetype offset() const {
        const xmlParserInputPtr input = ctxt_->input;
        return start_ + qsizetype(input->consumed) + (input->cur - input->base);
    }

    void stop(Fault fault) {
        if (fault_) return;
        fault_ = std::move(fault);
        if (ctxt_) xmlStopParser(ctxt_);
    }

    // A pass that ended without a fault of its own: the version libxml2 only warned of, or a
    // fault nothing reported.
    void unsupportedVersionOr(xmlParserCtxtPtr ctxt) {
        if (ctxt->wellFormed) {
            // Placed after the declaration, which names the version.
            const qsizetype close = text_.indexOf("?>", start_);
            fault_ =
                Fault{close < 0 ? start_ : close + 2, false, XmlFaultText::UnsupportedVersion, {}};
        } else {
            fault_ = Fault{offset(), false, TextNotWellFormedXml, {}};
        }
    }

    void error(const xmlError& e) {
        if (e.level == XML_ERR_WARNING && e.code != XML_WAR_UNKNOWN_VERSION) return;
        if (!ctxt_ || fault_) return; // the conversion's, which reports by its result
        Fault fault{offset(), false, -1, {}};
        if (const FaultReason* r = reasonFor(e.code)) {
            fault.text = r->text;
            fault.after = r->after;
            // The entity's and the attribute's names.
            if (e.str1) fault.reason = QString::fromUtf8(e.str1);
            // libxml2 names an invalid character and a byte that is not UTF-8 alike.
            if (e.code == XML_ERR_INVALID_CHAR && !validUtf8At(text_, fault.at))
                fault.text = XmlFaultText::BadEncoding;
            if (e.code == XML_WAR_UNKNOWN_VERSION) {
                const qsizetype close = text_.indexOf("?>", start_);
                fault.at = close < 0 ? fault.at : close + 2;
            }
        } else {
            fault.reason = QString::fromUtf8(e.message).trimmed();
        }
        stop(std::move(fault));
    }

    static int onRead(void* context, char* buffer, int length) {
        LibXml2Pass& pass = of(context);
        const int count = int(std::min<qsizetype>(length, pass.text_.size() - pass.read_));
        std::memcpy(buffer, pass.text_.constData() + pass.read_, size_t(count));
        pass.read_ += count;
        return count;
    }

    // Where the start tag whose '>' or "/>" libxml2 stands on ends; -1 when libxml2 is not
    // where expected.
    qsizetype tagEnd() const {
        const qsizetype at = offset();
        const char* d = text_.constData();
        if (at >= 0 && at < text_.size() && d[at] == '>') return at + 1;
        if (at >= 0 && at + 1 < text_.size() && d[at] == '/' && d[at + 1] == '>') return at + 2;
        return -1;
    }

    // A name with a colon Qt's reader did not take: the fault is placed after that colon,
    // found by walking the tag that ends at `end` (a value holds no '<').
    void refuseName(qsizetype end, int nameIndex, QByteArrayView name, qsizetype colon) {
        const qsizetype open = text_.lastIndexOf('<', end - 1);
        qsizetype at = open + 1;
        const auto blank = [&](qsizetype i) {
            return i < end && QByteArrayView(" \t\r\n").contains(text_[i]);
        };
        for (int k = 0; k < nameIndex && at < end; ++k) {
            // Past this name, its '=' and value (element: past its name).
            while (at < end && !blank(at) && text_[at] != '=' && text_[at] != '/' &&
                   text_[at] != '>')
                ++at;
            if (k > 0) {
                while (at < end && text_[at] != '"' && text_[at] != '\'')
                    ++at;
                if (at < end) at = text_.indexOf(text_[at], at + 1) + 1;
            }
            while (blank(at))
                ++at;
        }
        const int text = nameIndex > 0 && colon > name.indexOf(':')
                             ? XmlFaultText::ColonInAttributeName
                             : XmlFaultText::InvalidName;
        stop(Fault{at + colon, true, text, QString::fromUtf8(name)});
    }

    // Blank pieces of text are no text; the others are joined (text between markup, CDATA
    // sections one each).
    void endPiece() {
        if (piece_.isEmpty()) return;
        walk_.text(QString::fromUtf8(piece_));
        piece_.clear();
    }

    void startElement(const char* name, const char** attributes) {
        endPiece();
        const qsizetype end = tagEnd();
        if (end < 0 || !noteTagEnd(text_, end))
            return stop(Fault{offset(), false, TextNotWellFormedXml, {}});
        if (const qsizetype colon = badColon(name); colon >= 0)
            return refuseName(end, 0, name, colon);
        int count = 0;
        if (attributes)
            for (const char** a = attributes; *a; a += 2) {
                ++count;
                if (const qsizetype colon = badColon(*a); colon >= 0)
                    return refuseName(end, count, *a, colon);
            }
        TopicFileOutline::List* list = walk_.startElement(QUtf8StringView(name));
        if (!list) return;
        if (count > 0xFFFF)
            return stop(Fault{end, false, -1, QStringLiteral("too many attributes")});
        CollectedRow row{list == &collectedOutline.publish, list->rows, end,
                         collectedRowNames.size(),          0,          collectedValues.size()};
        const std::size_t previous =
            collectedRows.empty() ? collectedRowNames.size() : collectedRows.back().names;
        if (!addName(name, previous))
            return stop(Fault{end, false, -1, QStringLiteral("too many names")});
        if (attributes)
            for (const char** a = attributes; *a; a += 2) {
                if (!addName(a[0], previous + 1 + row.attributes))
                    return stop(Fault{end, false, -1, QStringLiteral("too many names")});
                ++row.attributes;
                collectedValues.append(a[1]);
                collectedValues.append('\0');
            }
        collectedRows.push_back(row);
    }

    void endElement() {
        endPiece();
        walk_.endElement();
    }

    static void onStartElement(void* context, const xmlChar* name, const xmlChar** attributes) {
        of(context).startElement(reinterpret_cast<const char*>(name),
                                 reinterpret_cast<const char**>(attributes));
    }
    static void onEndElement(void* context, const xmlChar*) { of(context).endElement(); }
    static void onCharacters(void* context, const xmlChar* text, int length) {
        LibXml2Pass& pass = of(context);
        if (pass.walk_.inOptionText())
            pass.piece_.append(reinterpret_cast<const char*>(text), length);
    }
    static void onCData(void* context, const xmlChar* text, int length) {
        LibXml2Pass& pass = of(context);
        pass.endPiece();
        onCharacters(context, text, length);
        pass.endPiece();
    }
    static void onComment(void* context, const xmlChar*) {
        LibXml2Pass& pass = of(context);
        pass.endPiece();
        pass.walk_.comment();
    }
    static void onProcessingInstruction(void* context, const xmlChar* target, const xmlChar*) {
        LibXml2Pass& pass = of(context);
        pass.endPiece();
        pass.walk_.processingInstruction(QUtf8StringView(reinterpret_cast<const char*>(target)));
    }
    // Only the predefined entities are replaced; any other reference is a fault libxml2
    // reports itself.
    static void onReference(void* context, const xmlChar* name) {
        LibXml2Pass& pass = of(context);
        pass.stop(Fault{pass.offset(), false, XmlFaultText::UndeclaredEntity,
                        QString::fromUtf8(reinterpret_cast<const char*>(name))});
    }
    // checkXmlShape refuses a document type before libxml2 sees the file; should one slip
    // through, libxml2 stops at it.
    static void onDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        LibXml2Pass& pass = of(context);
        pass.stop(Fault{pass.offset(), false, XmlFaultText::DocumentType, {}});
    }
    // The context libxml2 hands its error callbacks is not always ours: the pass being run
    // is found through the thread instead.
    static void onError(void*, xmlErrorPtr error) {
        if (currentPass && error) currentPass->error(*error);
    }
    static void onMessage(void*, const char*, ...) {}

    QByteArray text_;
    qsizetype start_ = 0;
    xmlParserCtxtPtr ctxt_ = nullptr;
    qsizetype read_ = 0; // bytes handed to libxml2
    std::optional<Fault> fault_;
    TopicFileWalk walk_{collectedOutline};
    QByteArray piece_; // text of the option not yet handed to the walk
};

// Whether the strict scan may read the bytes: UTF-8 as libxml2 would take them too (no NUL,
// by which an encoding of wider units would be guessed, no other byte-order mark) and no XML
// declaration, which may name another encoding. Sets start to the first byte after a UTF-8
// byte-order mark.
bool forStrictScan(const QByteArray& data, qsizetype& start) {
    if (std::memchr(data.constData(), 0, size_t(data.size()))) return false;
    start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QByteArrayView rest = QByteArrayView(data).sliced(start);
    return !rest.startsWith("\xFE") && !rest.startsWith("\xFF") && !rest.startsWith("<?xml");
}

} // namespace

TopicFileReader::TopicFileReader(QByteArray data, const QString& path, const RowHandler& onRow,
                                 Tokenizer tokenizer) {
    qsizetype start = 0;
    if (tokenizer == Tokenizer::StrictThenLibXml2 && forStrictScan(data, start)) {
        // The strict scan keeps within the shape's bounds by itself (it gives up beyond
        // them), so a file it reads would pass the shape's check.
        TopicFileStrictScan scan(data, start);
        if (scan.run()) {
            deliverCollected(scan, data, start, onRow);
            readStrictly_ = true;
            return;
        }
    }
    // Refuses, before libxml2 sees it, what would make it run for ages.
    checkXmlShape(data, path);
    LibXml2Pass pass;
    const bool whole = pass.run(std::move(data));
    // Rows before a fault are handed over too, as the pass met them; the fault still wins.
    deliverCollected(pass, pass.text(), pass.textStart(), onRow);
    if (whole) return;
    const Fault& fault = *pass.fault();
    TextPlaces places(pass.text(), pass.textStart());
    TextPlaces::Place place = places.at(fault.at);
    if (fault.after)
        place.column +=
            fault.at < pass.text().size() && uchar(pass.text()[fault.at]) >= 0xF0 ? 2 : 1;
    // Worded where it is shown, in the user's language; libxml2's own wording where the
    // table has no entry.
    if (fault.text < 0)
        throw AppError::inXml(path, int(place.line), int(place.column), fault.reason);
    throw AppError::inXml(path, int(place.line), int(place.column), fault.text, {fault.reason});
}

const QString& TopicFileReader::nameOf(const List& list) const {
    return &list == &outline_.publish ? PublishList : SubscribeList;
}

bool TopicFileReader::hasList(const QString& list) const {
    return list == PublishList ? outline_.publish.found
                               : list == SubscribeList && outline_.subscribe.found;
}

void TopicFileReader::throwRowError(const QString& list) const {
    const List& l = list == PublishList ? outline_.publish : outline_.subscribe;
    if (l.error) throw *l.error;
}

void TopicFileReader::deliver(List& list, const RowHandler& onRow, const TopicFileRow& row) {
    if (list.error) return;
    try {
        onRow(nameOf(list), row);
    } catch (const AppError& e) {
        list.error = e;
    }
}

void TopicFileReader::deliverCollected(CollectedRows& pass, const QByteArray& text, qsizetype start,
                                       const RowHandler& onRow) {
    outline_ = std::move(pass.collectedOutline);
    TextPlaces places(text, start); // counted only for a row asked for its line
    std::vector<TopicFileAttribute> views;
    for (std::size_t k = 0; k < pass.collectedRows.size(); ++k) {
        const CollectedRow& r = pass.collectedRows[k];
        List& list = r.publish ? outline_.publish : outline_.subscribe;
        if (list.error) continue;
        const qsizetype valuesEnd = k + 1 < pass.collectedRows.size()
                                        ? pass.collectedRows[k + 1].values
                                        : pass.collectedValues.size();
        const QString values =
            QString::fromUtf8(pass.collectedValues.constData() + r.values, valuesEnd - r.values);
        const QStringView element = pass.collectedNames[pass.collectedRowNames[r.names]];
        views.clear();
        qsizetype from = 0;
        for (quint16 i = 0; i < r.attributes; ++i) {
            const qsizetype end = values.indexOf(QChar(0), from);
            views.emplace_back(pass.collectedNames[pass.collectedRowNames[r.names + 1 + i]],
                               QStringView(values).sliced(from, end - from));
            from = end + 1;
        }
        deliver(list, onRow, TopicFileRow(element, views, r.number, places, r.tagEnd));
    }
}
