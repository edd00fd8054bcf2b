// The topic file's tokenizers: the strict scan of the shape this program writes, and libxml2
// for everything else. Against Qt's stream reader as an independent reading of the same
// files: whatever both read must come out alike (rows, places, the option, the first node),
// in every encoding the file may be in; the strict scan hands over exactly what libxml2
// would; a fault gives one message, line and column whichever encoding the file is in.

#include "common/app_error.h"
#include "support/test_support.h"
#include "topics/text_places.h"
#include "topics/topic_file_reader.h"
#include "topics/topic_table.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Writes carriage returns, line feeds and tabs as backslash escapes, so a value that breaks lines
// stays on one line and compares as plain text. A tab between a and b becomes a, backslash, t, b.
QString shown(QStringView text) {
    QString s = text.toString();
    s.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return s.replace(u'\t', QStringLiteral("\\t"));
}

using Tokenizer = TopicFileReader::Tokenizer;

// Everything a reading hands over, as lines of text, or the message it failed with.
struct Outcome {
    // The row lines in the order they were handed over, followed by the three outline lines.
    QStringList lines;
    // Empty when the reading succeeded.
    QString error;
    // Copied from readStrictly(). It stays false when the reading failed, because the outcome is
    // then replaced as a whole.
    bool byStrictScan = false;
};

// Builds "list number element at line:column", then " name=[value]" for each attribute with the
// value passed through shown(). An example is "MQTT_Publish 1 row at 3:39 Topic=[...] QoS=[]", the
// line that values() expects.
QString rowLine(const QString& list, const TopicFileRow& row) {
    QString line = QStringLiteral("%1 %2 %3 at %4:%5")
                       .arg(list)
                       .arg(row.number())
                       .arg(row.element())
                       .arg(row.line())
                       .arg(row.column());
    for (const TopicFileAttribute& a : row.attributes())
        line += QStringLiteral(" %1=[%2]").arg(a.qualifiedName(), shown(a.value()));
    return line;
}

// Gives three lines: the first-node kind as an integer with its name, the found flags of both
// lists, and the option in brackets or "none". Both readers end their lines with these, so
// comparing two line lists compares the outline as well.
QStringList outlineLines(const TopicFileOutline& outline) {
    return {QStringLiteral("first %1 %2").arg(int(outline.firstNode)).arg(outline.firstNodeName),
            QStringLiteral("lists %1 %2").arg(outline.publish.found).arg(outline.subscribe.found),
            QStringLiteral("option ") + (outline.allowCrLf
                                             ? QStringLiteral("[%1]").arg(shown(*outline.allowCrLf))
                                             : QStringLiteral("none"))};
}

// Puts what the reader answers into a TopicFileOutline, so that outlineLines formats this reading
// exactly as it formats the Qt reading.
Outcome readWith(const QString& path, Tokenizer tokenizer = Tokenizer::StrictThenLibXml2) {
    Outcome out;
    try {
        const TopicFileReader file(
            path,
            [&](const QString& list, const TopicFileRow& row) { out.lines << rowLine(list, row); },
            tokenizer);
        out.byStrictScan = file.readStrictly();
        TopicFileOutline outline;
        outline.firstNode = file.firstNode();
        outline.firstNodeName = file.firstNodeName();
        outline.publish.found = file.hasList(TopicFileReader::PublishList);
        outline.subscribe.found = file.hasList(TopicFileReader::SubscribeList);
        outline.allowCrLf = file.allowCrLfText();
        out.lines << outlineLines(outline);
    } catch (const AppError& e) {
        // The row lines and the strict-scan flag are reset along with everything else.
        out = {{}, e.message()}; // rows before a fault aside
    }
    return out;
}

// The same reading rules over Qt's stream reader, which read the topic file before libxml2
// did: an independent tokenizer for the same bytes (its messages are its own, so only whether
// it failed is kept).
Outcome readWithQt(const QByteArray& bytes) {
    Outcome out;
    TopicFileOutline outline;
    // TopicFileWalk holds the reading rules and fills outline. This loop only turns Qt's tokens
    // into calls on the walk.
    TopicFileWalk walk(outline);
    QXmlStreamReader xml(bytes);
    // With namespace processing off, a prefix stays part of the qualified name and needs no
    // declaration. This lets `p:row` and `q:Topic` read in the "prefixed names" row.
    xml.setNamespaceProcessing(false);
    // Reused for every row. Each view points into attributes, which lives until the row line has
    // been built.
    std::vector<TopicFileAttribute> views;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            // Qt reports StartDocument for every document, so only a non-empty version shows that
            // a declaration was actually written.
            if (!xml.documentVersion().isEmpty()) walk.declaration();
            break;
        case QXmlStreamReader::Comment:
            walk.comment();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            walk.processingInstruction(xml.processingInstructionTarget());
            break;
        case QXmlStreamReader::StartElement: {
            // Returns the list the element is a row of, or null when it is not a row under the
            // rules the walk keeps.
            TopicFileOutline::List* list = walk.startElement(xml.qualifiedName());
            if (!list) break;
            const QXmlStreamAttributes attributes = xml.attributes();
            views.clear();
            for (const QXmlStreamAttribute& a : attributes)
                views.emplace_back(a.qualifiedName(), a.value());
            // The row number is the list's row count as startElement left it.
            out.lines << rowLine(list == &outline.publish ? TopicFileReader::PublishList
                                                          : TopicFileReader::SubscribeList,
                                 TopicFileRow(xml.qualifiedName(), views, list->rows,
                                              xml.lineNumber(), xml.columnNumber()));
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
    // On a Qt error the rows are dropped and only the message is kept. The callers use only
    // whether it is empty, because Qt's wording differs.
    if (xml.hasError()) return {{}, xml.errorString()};
    out.lines << outlineLines(outline);
    return out;
}

// The document in another Unicode encoding, with a byte-order mark; a declared encoding
// names the new one.
QByteArray encoded(const QByteArray& utf8, QStringConverter::Encoding encoding) {
    QString text = QString::fromUtf8(utf8);
    // Removes a mark carried in from UTF-8, so that the encoder writes only its own.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // Matches a declared utf-8 in any letter case. The backreference keeps the same quote mark on
    // both sides.
    text.replace(QRegularExpression(QStringLiteral("encoding=(['\"])utf-8\\1"),
                                    QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("encoding=\\1UTF-16\\1"));
    // WriteBom places the byte-order mark of the chosen encoding in front of the text.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// One publish row and one subscribe row with no root around them. Each data row wraps them in its
// own root.
const QByteArray Lists = "<MQTT_Publish><row Topic=\"p\"/></MQTT_Publish>"
                         "<MQTT_Subscribe><row Topic=\"s\"/></MQTT_Subscribe>";

} // namespace

// Compares the strict scan and libxml2 with each other and with Qt's stream reader, over the same
// files in several encodings.
class TestTopicFileTokenizers : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // Each test rewrites this one file in the temporary directory.
    QString path() const { return tmp_.filePath(QStringLiteral("MQTT_Set_Topic.xml")); }

private slots:
    // Places counted as Qt's reader counts them, written out by hand; asked for in any order.
    void textPlaces_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("at");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<qint64>("column");
        QTest::newRow("first line")
            << QByteArray("<a b='1'/>") << qsizetype(0) << qsizetype(10) << qint64(1) << qint64(10);
        QTest::newRow("LF, CR LF and CR end a line each")
            << QByteArray("a\nb\r\nc\rde") << qsizetype(0) << qsizetype(9) << qint64(4)
            << qint64(2);
        QTest::newRow("CR LF split by the place asked")
            << QByteArray("a\r\nb") << qsizetype(0) << qsizetype(2) << qint64(2) << qint64(0);
        // The byte sequences are 2, 3, 4 and 1 bytes long, 10 in all. They count 1, 1, 2 and 1
        // units, so the place at byte 10 is column 5.
        QTest::newRow("UTF-16 units: 2 for a 4-byte sequence, 1 for the others")
            << QByteArray("\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80x") << qsizetype(0) << qsizetype(10)
            << qint64(1) << qint64(5);
        // Starting at byte 3 skips the three-byte mark. "<a/>" then puts byte 7 at column 4.
        QTest::newRow("byte-order mark not counted")
            << QByteArray("\xEF\xBB\xBF<a/>") << qsizetype(3) << qsizetype(7) << qint64(1)
            << qint64(4);
    }

    void textPlaces() {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, at);
        QFETCH(qint64, line);
        QFETCH(qint64, column);
        // Counts lines and columns from the byte given as start.
        TextPlaces places(text, start);
        for (int round = 0; round < 2; ++round) { // the second time after a place further on
            const TextPlaces::Place place = places.at(at);
            QCOMPARE(place.line, line);
            QCOMPARE(place.column, column);
            // Moves to the end of the text, so the next round asks for a place earlier than the
            // last one asked for.
            places.at(text.size());
        }
        // Counted on from an earlier place, the same.
        TextPlaces onward(text, start);
        // Asks for a place halfway first. For "a\nb\r\nc\rde" that is byte 4, and byte 9 is then
        // counted on from there.
        onward.at(start + (at - start) / 2);
        QCOMPARE(onward.at(at).column, column);
    }

    // Well-formed UTF-8 files libxml2 reads: both tokenizers hand over the same.
    void sameResult_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray options = "<MQTT_Options><Option_Allow_CR_LF>Y</Option_Allow_CR_LF>"
                                   "</MQTT_Options>";
        QTest::newRow("plain") << "<MQTT_Set_Topic>" + Lists + options + "</MQTT_Set_Topic>";
        // The predefined entities and character references in decimal and hex, one of them beyond
        // 16 bits, inside both kinds of quotes.
        QTest::newRow("references in values")
            << QByteArray("<R><MQTT_Publish><row Topic=\"a&amp;b&lt;c&gt;d&quot;e&apos;f\" "
                          "Template='{&quot;v&quot;:$VALUE$}' Mnemonic=\"&#65;&#x42;&#x1F600;\""
                          "/></MQTT_Publish></R>");
        // Raw tabs and line ends against referenced ones, blanks around "=", and line ends inside
        // start tags. All of these move the places that later rows report.
        QTest::newRow("blanks in values")
            << QByteArray("<R><MQTT_Publish>\r\n<row Topic=\"a\tb\nc\r\nd\re\" "
                          "Mnemonic=\"&#9;&#xA;&#xd;&#13;&#x20;\"\r\n QoS = '1' />\r\n"
                          "<row\n\tTopic=\"x\"\n/></MQTT_Publish></R>");
        // Non-ASCII sequences of several lengths inside values. Columns count UTF-16 units, not
        // bytes.
        QTest::newRow("non-ASCII")
            << QByteArray("<R>\n<MQTT_Publish><row Topic=\"\xc3\xa9t\xc3\xa9\" Mnemonic=\""
                          "\xf0\x9f\x98\x80\xe2\x80\xa8\xc2\x85\"/><row Topic=\"\xe6\x97\xa5\"/>"
                          "</MQTT_Publish></R>");
        // Line ends of every kind and non-ASCII text between rows shift the line and column of the
        // rows that follow.
        QTest::newRow("line ends and non-ASCII between rows")
            << QByteArray("<R><MQTT_Publish><row Topic=\"\xc3\xa9\"/>\r\r\n\xc3\xa9<!--\xf0\x9f"
                          "\x98\x80-->\r<row Topic=\"\xe6\x97\xa5\xf0\x9f\x98\x80\"/>\n\r\n"
                          "\xe2\x80\xa8 <row Topic=\"x\"/></MQTT_Publish></R>");
        // An empty value, no attributes and an explicit end tag each still make a row.
        QTest::newRow("empty values and no attributes")
            << QByteArray("<R><MQTT_Publish><row Topic=\"\" QoS=''/><row/><row></row>"
                          "</MQTT_Publish><MQTT_Subscribe/></R>");
        // Attributes come in different orders, and an element named other still counts as a row.
        QTest::newRow("attribute orders")
            << QByteArray("<R><MQTT_Subscribe><row Topic=\"1\" QoS=\"0\" Swap=\"N\"/>"
                          "<row Swap=\"Y\" Topic=\"2\"/><row QoS=\"2\" Mnemonic=\"m\" Topic=\"3\" "
                          "Port=\"1\"/><other Topic=\"4\"/></MQTT_Subscribe></R>");
        // Elements inside a row, CDATA that looks like a row, processing instructions and text
        // between rows. Only the direct children count.
        QTest::newRow("markup between and inside rows")
            << QByteArray("<R><MQTT_Publish><!--c--><?pi data?>\n<row Topic=\"1\"><x a=\"b\">"
                          "text<![CDATA[<row/>]]></x><row Topic=\"inner\"/></row><?pi?>"
                          "<row Topic=\"2\"/> text <!--c--></MQTT_Publish></R>");
        // A later list of the same name and a list inside Wrap give no rows.
        QTest::newRow("second list of the same name")
            << QByteArray("<R><MQTT_Publish><row Topic=\"first\"/></MQTT_Publish>"
                          "<MQTT_Publish><row Topic=\"second\"/></MQTT_Publish>"
                          "<Wrap><MQTT_Subscribe><row Topic=\"deep\"/></MQTT_Subscribe></Wrap>"
                          "</R>");
        QTest::newRow("declaration first")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R>" + Lists + options + "</R>";
        // A lower-case encoding name, a standalone declaration and a mark before it.
        QTest::newRow("declaration in other letter case, byte-order mark")
            << "\xef\xbb\xbf<?xml version='1.0' encoding='utf-8' standalone='yes'?><R>" + Lists +
                   "</R>";
        QTest::newRow("byte-order mark, rows on the first line")
            << "\xef\xbb\xbf<R>" + Lists + "</R>";
        QTest::newRow("comment first") << "<!--note--><R>" + Lists + options + "</R>";
        QTest::newRow("processing instruction first") << "<?editor x?><R>" + Lists + "</R>";
        QTest::newRow("comment after the root")
            << "\n\n<R>" + Lists + "</R>\n<!--SW_VERSION = 1.001-->\n";
        // The option is built from CDATA, text, entity and character references. Blank pieces are
        // left out.
        QTest::newRow("option from CDATA and text")
            << QByteArray("<R><MQTT_Options><Option_Allow_CR_LF>\n <![CDATA[ Y ]]> <!--c-->"
                          "a &amp; b&#x20; <?p?><![CDATA[]]>&#10;</Option_Allow_CR_LF>"
                          "</MQTT_Options></R>");
        // Every piece here is blank whitespace or a single character reference. Both readers must
        // agree on what the option becomes.
        QTest::newRow("option blank pieces only")
            << QByteArray("<R><MQTT_Options><Option_Allow_CR_LF> <![CDATA[ \t]]>&#xA0;"
                          "</Option_Allow_CR_LF></MQTT_Options></R>");
        QTest::newRow("option holds an element")
            << QByteArray("<R><MQTT_Options><Option_Allow_CR_LF>Y<b/></Option_Allow_CR_LF>"
                          "</MQTT_Options></R>");
        // Only the first option of the first MQTT_Options counts, so later ones must not change
        // the result.
        QTest::newRow("second option and options")
            << QByteArray("<R><MQTT_Options><Option_Allow_CR_LF>1</Option_Allow_CR_LF>"
                          "<Option_Allow_CR_LF>2</Option_Allow_CR_LF></MQTT_Options>"
                          "<MQTT_Options><Option_Allow_CR_LF>3</Option_Allow_CR_LF>"
                          "</MQTT_Options></R>");
    }
    void sameResult() {
        QFETCH(QByteArray, bytes);
        writeTestFile(path(), bytes);
        // libxml2 alone serves as the baseline. Qt reads the same bytes straight from memory.
        const Outcome read = readWith(path(), Tokenizer::LibXml2Only);
        const Outcome qt = readWithQt(bytes);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QVERIFY2(qt.error.isEmpty(), qPrintable(qt.error));
        // Equal lines mean equal rows, places, first node, list flags and option.
        QCOMPARE(read.lines, qt.lines);
        // The strict scan reads what it takes the same way, and leaves the rest to libxml2.
        QCOMPARE(readWith(path()).lines, qt.lines);
        // The same document in UTF-16 and UTF-32: the same rows at the same places.
        for (const auto encoding :
             {QStringConverter::Utf16LE, QStringConverter::Utf16BE, QStringConverter::Utf32LE}) {
            writeTestFile(path(), encoded(bytes, encoding));
            QCOMPARE(readWith(path()).lines, qt.lines);
        }
    }

    // Files this program writes, of random rules with every kind of character, are read by
    // the strict scan; they and random mutations of them (any byte changed, added or taken
    // out) come out of the strict scan's chain exactly as out of libxml2 alone (rows, places,
    // option, first node, or the message), and libxml2 and Qt's reader agree on which are
    // well-formed and hand over the same from those that are.
    void strictScanAgainstLibXml2AndQt() {
        // The fixed seed makes every run build the same files and mutations.
        QRandomGenerator random(24);
        // Markup characters, quotes, blanks and line ends, multi-byte characters, "]]>", "--" and
        // an empty piece. Each is a piece the writer has to escape or keep as it is.
        const QStringList pieces = {QStringLiteral("plant/"),
                                    QStringLiteral("a b"),
                                    QStringLiteral("&"),
                                    QStringLiteral("<"),
                                    QStringLiteral(">"),
                                    QStringLiteral("\""),
                                    QStringLiteral("'"),
                                    QStringLiteral("\t"),
                                    QStringLiteral("\n"),
                                    QStringLiteral("\r\n"),
                                    QStringLiteral("\r"),
                                    QString::fromUtf8("\xc3\xa9"),
                                    QString::fromUtf8("\xe6\x97\xa5"),
                                    QString::fromUtf8("\xf0\x9f\x98\x80"),
                                    QStringLiteral("$VALUE$"),
                                    QStringLiteral("]]>"),
                                    QStringLiteral("--"),
                                    QStringLiteral("1"),
                                    QString()};
        // Builds a value of zero to four random pieces.
        const auto text = [&] {
            QString value;
            for (int k = int(random.bounded(5)); k > 0; --k)
                value += pieces.at(random.bounded(pieces.size()));
            return value;
        };
        // The bytes that mutations insert or write over.
        const QByteArray special = QByteArray("<>&\"'\r\n\t-!?/=;#x :\xc3\x80\xff\xa0");
        constexpr int Files = 150;
        int strictly = 0;
        int mutations = 0;
        int agreedFaults = 0;
        for (int file = 0; file < Files; ++file) {
            TopicTable table;
            table.allowLineBreaks = random.bounded(2) == 1;
            for (int r = int(random.bounded(6)); r > 0; --r) {
                PublishRule p;
                for (const RuleField<PublishRule>& f : publishRuleFields())
                    p.*f.member = text();
                // The prefixes keep each topic from being empty.
                p.topic = QStringLiteral("t") + p.topic;
                table.publish.append(p);
                SubscribeRule sub;
                for (const RuleField<SubscribeRule>& f : subscribeRuleFields())
                    sub.*f.member = text();
                sub.topic = QStringLiteral("s") + sub.topic;
                table.subscribe.append(sub);
            }
            // Writes the table in the shape this program produces, which the strict scan is
            // expected to take.
            saveTopicTable(table, path());
            const QByteArray written = readTestFile(path());
            const Outcome read = readWith(path());
            QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
            QCOMPARE(read.lines, readWithQt(written).lines);
            QCOMPARE(read.lines, readWith(path(), Tokenizer::LibXml2Only).lines);
            strictly += read.byStrictScan;
            // Every written file must be read by the strict scan. On failure, the file's text is
            // shown.
            QVERIFY2(read.byStrictScan, written.constData());

            // Sixteen mutants per file, each with one to three edits. An edit sets a byte, inserts
            // one, or removes one to three, since bounded(3) gives 0 to 2.
            for (int m = 0; m < 16; ++m) {
                QByteArray bytes = written;
                for (int edits = 1 + int(random.bounded(3)); edits > 0; --edits) {
                    const qsizetype at = random.bounded(bytes.size());
                    const char c = special.at(random.bounded(special.size()));
                    switch (random.bounded(3)) {
                    case 0:
                        bytes[at] = c;
                        break;
                    case 1:
                        bytes.insert(at, c);
                        break;
                    default:
                        bytes.remove(at, 1 + random.bounded(3));
                        break;
                    }
                }
                writeTestFile(path(), bytes);
                const Outcome mutated = readWith(path());
                const Outcome mutatedLibXml2 = readWith(path(), Tokenizer::LibXml2Only);
                const Outcome mutatedQt = readWithQt(bytes);
                ++mutations;
                agreedFaults += !mutatedQt.error.isEmpty();
                // The default chain and libxml2 alone must agree exactly, including the wording of
                // any message.
                QVERIFY2(mutated.lines == mutatedLibXml2.lines &&
                             mutated.error == mutatedLibXml2.error,
                         bytes.toPercentEncoding(" <>/=\"'").constData());
                // Against Qt, only the lines and whether a fault occurred are compared, because
                // Qt's messages are its own. On a fault both line lists are empty.
                QVERIFY2(mutated.lines == mutatedQt.lines &&
                             mutated.error.isEmpty() == mutatedQt.error.isEmpty(),
                         qPrintable(bytes.toPercentEncoding(" <>/=\"'") + "\n" + mutated.error +
                                    "\n" + mutatedQt.error));
            }
        }
        // Reports how many files went through the strict scan and how many mutants Qt found
        // faulty.
        qInfo("%d written files, %d read by the strict scan; %d mutations, %d of them faults",
              Files, strictly, mutations, agreedFaults);
    }

    // What the values become, whichever tokenizer reads them, in any encoding: references
    // replaced, blanks written as such turned into spaces, blanks written as references kept.
    void values_data() {
        QTest::addColumn<Tokenizer>("tokenizer");
        QTest::addColumn<int>("encoding"); // a QStringConverter::Encoding
        QTest::newRow("strict scan") << Tokenizer::StrictThenLibXml2 << int(QStringConverter::Utf8);
        QTest::newRow("libxml2") << Tokenizer::LibXml2Only << int(QStringConverter::Utf8);
        // The default chain over UTF-16, which the strict scan leaves to libxml2, as the check on
        // byStrictScan below expects.
        QTest::newRow("libxml2, UTF-16")
            << Tokenizer::StrictThenLibXml2 << int(QStringConverter::Utf16LE);
    }
    void values() {
        QFETCH(Tokenizer, tokenizer);
        QFETCH(int, encoding);
        const QByteArray bytes =
            "<R><MQTT_Publish>\r\n<row Topic=\"a\tb\r\nc&#9;&#xD;&#xa;&amp;&#x1F600;\""
            " QoS=\"\"/></MQTT_Publish></R>";
        writeTestFile(path(), encoding == QStringConverter::Utf8
                                  ? bytes
                                  : encoded(bytes, QStringConverter::Encoding(encoding)));
        const Outcome out = readWith(path(), tokenizer);
        // The strict scan reads only in the default chain over UTF-8.
        QCOMPARE(out.byStrictScan,
                 tokenizer == Tokenizer::StrictThenLibXml2 && encoding == QStringConverter::Utf8);
        QCOMPARE(out.lines.value(0), QStringLiteral("MQTT_Publish 1 row at 3:39 "
                                                    "Topic=[a b c\\t\\r\\n&\U0001F600] QoS=[]"));
    }

    // Faults, with the place and reason users read; the same in UTF-16 where the fault is
    // not one of the encoding. And files in other encodings, read as Qt's reader read them.
    void faultsAndEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error"); // the place and reason, empty when it reads
        QTest::addColumn<bool>("wide");     // whether the UTF-16 file gives the same
        QTest::newRow("end tag of another name")
            << QByteArray("<R><MQTT_Publish><row Topic=\"a\"/>\n</MQTT_Subscribe></R>")
            << "line 2, column 17: Opening and ending tag mismatch." << true;
        // `<R>`, `<MQTT_Publish>`, `<row `, `Topic="` and `&nbsp;` add up to 3+14+5+7+6=35
        // characters, placing the fault just after the reference.
        QTest::newRow("undeclared entity")
            << QByteArray("<R><MQTT_Publish><row Topic=\"&nbsp;\"/></MQTT_Publish></R>")
            << "line 1, column 35: Entity 'nbsp' not declared." << true;
        // The UTF-16 file cannot hold the bad byte, so this row is not re-read wide.
        QTest::newRow("not UTF-8")
            << QByteArray("<R>\n<MQTT_Publish><row Topic=\"\xe9\"/></MQTT_Publish></R>")
            << "line 2, column 27: Encountered incorrectly encoded content." << false;
        // The declaration is 21 characters long, and the fault is placed at its end.
        QTest::newRow("XML 1.1") << "<?xml version=\"1.1\"?><R>" + Lists + "</R>"
                                 << "line 1, column 21: Unsupported XML version." << true;
        QTest::newRow("name with two colons")
            << QByteArray("<R><MQTT_Publish><row a:b:c=\"1\"/></MQTT_Publish></R>")
            << "line 1, column 26: Expected '=', but got ':'." << true;
        QTest::newRow("element name with two colons")
            << QByteArray("<R><MQTT_Publish><p:q:row/></MQTT_Publish></R>")
            << "line 1, column 22: Invalid name 'p:q:row'." << true;
        // Lists has 94 characters. `<R>`, Lists, `</R>` and x make 102.
        QTest::newRow("text after the root") << "<R>" + Lists + "</R>x"
                                             << "line 1, column 102: Extra content at end of "
                                                "document."
                                             << true;
        QTest::newRow("root not closed") << QByteArray("<R>\n<MQTT_Publish/>\n")
                                         << "line 3, column 0: Premature end of document." << true;
        // The fault is placed after the closing quote of the second Topic, 5+9+1+9=24 characters
        // in.
        QTest::newRow("same attribute twice")
            << QByteArray("<R><MQTT_Publish>\n<row Topic=\"a\" Topic=\"b\"/>")
            << "line 2, column 24: Attribute 'Topic' redefined." << true;
        QTest::newRow("declared windows-1252")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><R><MQTT_Publish>"
                          "<row Topic=\"\xe9\x80\"/></MQTT_Publish></R>")
            << QString() << false;
        QTest::newRow("declared ISO-8859-1 over lines")
            << QByteArray("<?xml version='1.0'\n encoding = 'ISO-8859-1'?>\n<R>\n<MQTT_Publish>"
                          "<row Topic=\"\xe9\xe9\"/></MQTT_Publish></R>")
            << QString() << false;
        // The place is the end of the 42-character declaration, followed by the program's own
        // reason.
        QTest::newRow("declared encoding unknown")
            << QByteArray("<?xml version=\"1.0\" encoding=\"x-unknown\"?><R/>")
            << "line 1, column 42: declares the encoding \"x-unknown\", which is not known (save "
               "the file as UTF-8)"
            << false;
        // The length is given because the bytes hold zeros, which would otherwise end the literal
        // early.
        QTest::newRow("UTF-16 without mark") << QByteArray("<\0R\0/\0>\0", 8) << QString() << false;
        // A mark, four units and one lone byte make 11 bytes, so the last character is cut in
        // half.
        QTest::newRow("UTF-16 cut in a character")
            << QByteArray("\xff\xfe<\0R\0/\0>\0\n", 11)
            << "line 1, column 5: Encountered incorrectly encoded content." << false;
        // A prefix stays part of the name, so p:row is a row and q:Topic differs from Topic.
        QTest::newRow("prefixed names")
            << QByteArray("<R><MQTT_Publish><p:row q:Topic=\"a\" Topic=\"b\"/></MQTT_Publish>"
                          "</R>")
            << QString() << true;
    }
    void faultsAndEncodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFETCH(bool, wide);
        writeTestFile(path(), bytes);
        const Outcome read = readWith(path());
        // The message is the native path, ", ", then the expected place and reason.
        QCOMPARE(read.error, error.isEmpty()
                                 ? QString()
                                 : QDir::toNativeSeparators(path()) + QStringLiteral(", ") + error);
        // What it reads, Qt's reader read alike.
        if (error.isEmpty()) QCOMPARE(read.lines, readWithQt(bytes).lines);
        // For rows marked wide, the UTF-16 LE file must give the same message and lines.
        if (!wide) return;
        writeTestFile(path(), encoded(bytes, QStringConverter::Utf16LE));
        const Outcome utf16 = readWith(path());
        QCOMPARE(utf16.error, read.error);
        QCOMPARE(utf16.lines, read.lines);
    }
};

QTEST_MAIN(TestTopicFileTokenizers)
#include "test_topic_file_tokenizers.moc"
