#include "topics/topic_file_reader.h"

#include "common/file_read.h"
#include "common/xml_read.h"
#include "common/xml_shape.h"
#include "topics/collected_rows.h"
#include "topics/topic_file_strict_scan.h"

#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <mutex>
#include <vector>

const QString TopicFileReader::PublishList = QStringLiteral("MQTT_Publish");
const QString TopicFileReader::SubscribeList = QStringLiteral("MQTT_Subscribe");

TopicFileReader::TopicFileReader(const QString& path, const RowHandler& onRow)
    : TopicFileReader(path, onRow, Tokenizer::StrictThenLibXml2ThenQt) {}

TopicFileReader::TopicFileReader(const QString& path, const RowHandler& onRow, Tokenizer tokenizer)
    : TopicFileReader(readWholeFile(path), path, onRow, tokenizer) {}

namespace {

// Skips blanks as XML defines them.
qsizetype skipBlanks(const QByteArray& data, qsizetype i) {
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\n' || data[i] == '\r'))
        ++i;
    return i;
}

// Whether the bytes are UTF-8 as Qt's reader would take them too: no other byte-order mark,
// no NUL (libxml2 would take the file for UTF-16 or UCS-4), no encoding declared but UTF-8.
// Sets start to the first byte after a UTF-8 byte-order mark, and declaration to whether an
// XML declaration begins the file.
bool plainUtf8(const QByteArray& data, qsizetype& start, bool& declaration) {
    if (std::memchr(data.constData(), 0, size_t(data.size()))) return false;
    start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const char* d = data.constData();
    if (data.size() > start && (uchar(d[start]) == 0xFE || uchar(d[start]) == 0xFF)) return false;
    declaration = data.size() >= start + 6 && std::memcmp(d + start, "<?xml", 5) == 0 &&
                  (d[start + 5] == ' ' || d[start + 5] == '\t' || d[start + 5] == '\n' ||
                   d[start + 5] == '\r');
    if (!declaration) return true;
    const qsizetype close = data.indexOf("?>", start);
    if (close < 0) return false;
    const QByteArray head = data.mid(start, close - start);
    qsizetype i = head.indexOf("encoding");
    if (i < 0) return true;
    i = skipBlanks(head, i + 8);
    if (i >= head.size() || head[i] != '=') return false;
    i = skipBlanks(head, i + 1);
    if (i >= head.size() || (head[i] != '"' && head[i] != '\'')) return false;
    const qsizetype end = head.indexOf(head[i], i + 1);
    return end > i && head.mid(i + 1, end - i - 1).compare("UTF-8", Qt::CaseInsensitive) == 0;
}

} // namespace

TopicFileReader::TopicFileReader(QByteArray data, const QString& path, const RowHandler& onRow,
                                 Tokenizer tokenizer) {
    // The fast passes read only UTF-8 that Qt's reader takes alike (looked at once for both).
    qsizetype start = 0;
    bool declaration = false;
    const bool fast = tokenizer != Tokenizer::QtOnly && plainUtf8(data, start, declaration);
    // The strict scan keeps within the shape's bounds by itself (it gives up beyond them), so
    // a file it reads would pass the shape's check. It takes no declaration.
    if (fast && !declaration && tokenizer == Tokenizer::StrictThenLibXml2ThenQt &&
        parseStrictly(data, start, onRow))
        return;
    // Refuses, before a tokenizer sees it, what would make it run for ages.
    checkXmlShape(data, path);
    if (fast && parseWithLibXml2(data, start, declaration, onRow)) return;
    parse(data, path, onRow);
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

void TopicFileReader::parse(const QByteArray& data, const QString& pathForMessages,
                            const RowHandler& onRow) {
    // Given all bytes at once, the reader decodes them all before the first token, so bytes
    // that are not valid in the file's encoding are reported before anything else, wherever
    // they are (line 1).
    QXmlStreamReader xml(data);
    // Element and attribute names are taken as written, prefixes included.
    xml.setNamespaceProcessing(false);

    TopicFileWalk walk(outline_);
    std::vector<TopicFileAttribute> views;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            // An XML declaration is a node of its own, placed before the root element.
            if (!xml.documentVersion().isEmpty()) walk.declaration();
            break;
        case QXmlStreamReader::Comment:
            walk.comment();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            walk.processingInstruction(xml.processingInstructionTarget());
            break;
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.qualifiedName();
            List* list = walk.startElement(name);
            if (!list || list->error) break;
            const QXmlStreamAttributes attributes = xml.attributes();
            views.clear();
            for (const QXmlStreamAttribute& a : attributes)
                views.emplace_back(a.qualifiedName(), a.value());
            deliver(*list, onRow,
                    TopicFileRow(name, views, list->rows, xml.lineNumber(), xml.columnNumber()));
            break;
        }
        case QXmlStreamReader::EndElement:
            walk.endElement();
            break;
        case QXmlStreamReader::Characters:
            walk.text(xml.text());
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        throw xmlSyntaxError(pathForMessages, xml.lineNumber(), xml.columnNumber(),
                             xml.errorString());
}

namespace {

// Element, attribute and processing instruction names that both readers take alike: ASCII
// without a colon (Qt's reader splits prefixes even without namespace processing).
bool plainName(const xmlChar* name) {
    for (; *name; ++name)
        if (*name >= 0x80 || *name == ':') return false;
    return true;
}

class LibXml2Pass;
thread_local LibXml2Pass* currentPass = nullptr;

// One SAX pass of libxml2 over the bytes, with names as written (no namespace processing), no
// entities but the predefined ones and character references, nothing loaded.
class LibXml2Pass : public CollectedRows {
public:
    LibXml2Pass(const QByteArray& data, qsizetype start, bool declaration)
        : CollectedRows(start), data_(data) {
        if (declaration) walk_.declaration();
    }

    // Whether libxml2 read the whole file without reporting anything.
    bool run() {
        static std::once_flag initialised;
        std::call_once(initialised, [] { xmlInitParser(); });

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
        sax.reference = onUnexpected;
        sax.internalSubset = onUnexpectedSubset;
        sax.externalSubset = onUnexpectedSubset;
        sax.warning = onMessage;
        sax.error = onMessage;
        sax.fatalError = onMessage;

        // libxml2 reads the bytes in small pieces as it goes rather than copying them all.
        xmlParserCtxtPtr ctxt =
            xmlCreateIOParserCtxt(&sax, this, onRead, nullptr, this, XML_CHAR_ENCODING_NONE);
        if (!ctxt) return false;
        // Without "replace entities" libxml2 keeps &amp; in attribute values as "&#38;" (for
        // trees that keep references). Only the predefined entities can be met: a document
        // type declaration, the only place to declare others, makes the pass give up.
        xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOENT);
        ctxt_ = ctxt;

        // Every error and warning goes to the structured handler (those without a parser
        // context to the generic one): none reaches standard error.
        xmlStructuredErrorFunc oldStructured = xmlStructuredError;
        void* oldStructuredContext = xmlStructuredErrorContext;
        xmlGenericErrorFunc oldGeneric = xmlGenericError;
        void* oldGenericContext = xmlGenericErrorContext;
        xmlSetStructuredErrorFunc(nullptr, onError);
        xmlSetGenericErrorFunc(nullptr, onMessage);
        LibXml2Pass* outer = currentPass;
        currentPass = this;

        const int result = xmlParseDocument(ctxt);
        const bool fine = result == 0 && !failed_ && !ctxt->sax2 && ctxt->wellFormed &&
                          ctxt->nsWellFormed && ctxt->errNo == XML_ERR_OK &&
                          ctxt->lastError.code == XML_ERR_OK && ctxt->version &&
                          xmlStrEqual(ctxt->version, BAD_CAST "1.0") && ctxt->input &&
                          ctxt->input->buf && !ctxt->input->buf->encoder;

        currentPass = outer;
        xmlSetGenericErrorFunc(oldGenericContext, oldGeneric);
        xmlSetStructuredErrorFunc(oldStructuredContext, oldStructured);
        ctxt_ = nullptr;
        xmlFreeParserCtxt(ctxt);
        return fine;
    }

private:
    static LibXml2Pass& of(void* context) { return *static_cast<LibXml2Pass*>(context); }

    static int onRead(void* context, char* buffer, int length) {
        LibXml2Pass& pass = of(context);
        const int count = int(std::min<qsizetype>(length, pass.data_.size() - pass.read_));
        std::memcpy(buffer, pass.data_.constData() + pass.read_, size_t(count));
        pass.read_ += count;
        return count;
    }

    void giveUp() {
        failed_ = true;
        if (ctxt_) xmlStopParser(ctxt_);
    }

    // Where the start tag whose '>' or "/>" libxml2 stands on ends; -1 when libxml2 is not
    // where expected.
    qsizetype tagEnd() const {
        const xmlParserInputPtr input = ctxt_->input;
        const qsizetype at = qsizetype(input->consumed) + (input->cur - input->base);
        const char* d = data_.constData();
        qsizetype end = -1;
        if (at >= 0 && at < data_.size() && d[at] == '>')
            end = at + 1;
        else if (at >= 0 && at + 1 < data_.size() && d[at] == '/' && d[at + 1] == '>')
            end = at + 2;
        return end;
    }

    // Blank pieces of text are no text; the others are joined (as the Qt pass does with its
    // Characters tokens: text between markup, CDATA sections one each).
    void endPiece() {
        if (piece_.isEmpty()) return;
        walk_.text(QString::fromUtf8(piece_));
        piece_.clear();
    }

    void startElement(const xmlChar* name, const xmlChar** attributes) {
        endPiece();
        if (!plainName(name)) return giveUp();
        if (attributes)
            for (const xmlChar** a = attributes; *a; a += 2)
                if (!plainName(*a)) return giveUp();
        TopicFileOutline::List* list = walk_.startElement(reinterpret_cast<const char*>(name));
        if (!list) return;
        const qsizetype end = tagEnd();
        if (!noteTagEnd(data_, end)) return giveUp();
        CollectedRow row{list == &collectedOutline.publish, list->rows, end,
                         collectedRowNames.size(),          0,          collectedValues.size()};
        const std::size_t previous =
            collectedRows.empty() ? collectedRowNames.size() : collectedRows.back().names;
        if (!addName(reinterpret_cast<const char*>(name), previous)) return giveUp();
        if (attributes)
            for (const xmlChar** a = attributes; *a; a += 2) {
                if (row.attributes == 0xFFFF ||
                    !addName(reinterpret_cast<const char*>(a[0]), previous + 1 + row.attributes))
                    return giveUp();
                ++row.attributes;
                collectedValues.append(reinterpret_cast<const char*>(a[1]));
                collectedValues.append('\0');
            }
        collectedRows.push_back(row);
    }

    void endElement() {
        endPiece();
        walk_.endElement();
    }

    static void onStartElement(void* context, const xmlChar* name, const xmlChar** attributes) {
        of(context).startElement(name, attributes);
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
        if (!plainName(target)) return pass.giveUp();
        pass.walk_.processingInstruction(reinterpret_cast<const char*>(target));
    }
    static void onUnexpected(void* context, const xmlChar*) { of(context).giveUp(); }
    static void onUnexpectedSubset(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        of(context).giveUp();
    }
    // The context libxml2 hands its error callbacks is not always ours: the pass being run
    // is found through the thread instead.
    static void onError(void*, xmlErrorPtr) {
        if (currentPass) currentPass->giveUp();
    }
    static void onMessage(void*, const char*, ...) {
        if (currentPass) currentPass->giveUp();
    }

    const QByteArray& data_;
    xmlParserCtxtPtr ctxt_ = nullptr;
    qsizetype read_ = 0; // bytes handed to libxml2
    bool failed_ = false;
    TopicFileWalk walk_{collectedOutline};
    QByteArray piece_; // text of the option not yet handed to the walk
};

} // namespace

bool TopicFileReader::parseStrictly(QByteArray& data, qsizetype start, const RowHandler& onRow) {
    TopicFileStrictScan scan(data, start);
    if (!scan.run()) return false;
    deliverCollected(scan, data, start, onRow);
    data = QByteArray();
    readStrictly_ = true;
    return true;
}

bool TopicFileReader::parseWithLibXml2(QByteArray& data, qsizetype start, bool declaration,
                                       const RowHandler& onRow) {
    LibXml2Pass pass(data, start, declaration);
    if (!pass.run()) return false;
    deliverCollected(pass, data, start, onRow);
    data = QByteArray();
    readByLibXml2_ = true;
    return true;
}

void TopicFileReader::deliverCollected(CollectedRows& pass, const QByteArray& data, qsizetype start,
                                       const RowHandler& onRow) {
    outline_ = std::move(pass.collectedOutline);
    TextPlaces places(data, start); // counted only for a row asked for its line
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
