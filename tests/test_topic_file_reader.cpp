// The one reading pass over MQTT_Set_Topic.xml that the topic table and the MQTT image share:
// which node is the root, which lists and rows count, the option's text, and where a fault
// is reported.

#include "common/app_error.h"
#include "support/test_support.h"
#include "topics/topic_file_reader.h"

#include <QDir>
#include <QTest>

namespace {

using FirstNode = TopicFileReader::FirstNode;

// What a pass handed over: per list, one line per row ("element: name=value ...").
struct Pass {
    QStringList publish;
    QStringList subscribe;
};

// Builds one line as the row number, the element name, a colon, then " name=value" for each
// attribute in the order row.attributes() gives them. For example, the first row `<row Topic="a"
// QoS="1">` gives "1 row: Topic=a QoS=1". An empty value leaves "name=" with nothing after it.
QString describe(const TopicFileRow& row) {
    QString text = QString::number(row.number()) + u' ' + row.element().toString() + u':';
    for (const TopicFileAttribute& a : row.attributes())
        text += u' ' + a.qualifiedName().toString() + u'=' + a.value().toString();
    return text;
}

} // namespace

// Registers FirstNode with Qt's meta-type system so that QTest::addColumn<FirstNode> and QFETCH
// can hold it in a data row.
Q_DECLARE_METATYPE(FirstNode)

class TestTopicFileReader : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // Every test writes to the same name in the one temporary directory, so each write replaces
    // the file the previous data row left.
    QString path() const { return tmp_.filePath(QStringLiteral("MQTT_Set_Topic.xml")); }

    // Writes the bytes and then reads them. The handler captures pass by reference, so the rows
    // land in the caller's Pass while the reader is being constructed. The reader is returned, so
    // its first node, lists and option can still be asked for after the handler has run.
    TopicFileReader read(const QByteArray& bytes, Pass& pass) {
        writeTestFile(path(), bytes);
        return TopicFileReader(path(), [&](const QString& list, const TopicFileRow& row) {
            (list == TopicFileReader::PublishList ? pass.publish : pass.subscribe) << describe(row);
        });
    }

private slots:
    // Only an element placed first is a root whose lists count; blanks are no node.
    void firstNode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<FirstNode>("kind");
        QTest::addColumn<QString>("name");
        // One publish row and an empty subscribe list, so pass.publish ends with exactly one line
        // whenever the lists count and with none otherwise.
        const QByteArray lists = "<MQTT_Set_Topic><MQTT_Publish><row/></MQTT_Publish>"
                                 "<MQTT_Subscribe/></MQTT_Set_Topic>";
        QTest::newRow("root element") << lists << FirstNode::Element << "MQTT_Set_Topic";
        // Whitespace before the root is no node, so the root element still comes first.
        QTest::newRow("blanks before the root")
            << "\n \t\n" + lists << FirstNode::Element << "MQTT_Set_Topic";
        // A comment placed after the root does not change which node came first.
        QTest::newRow("comment after the root")
            << lists + "\n<!--SW_VERSION = 1.001-->" << FirstNode::Element << "MQTT_Set_Topic";
        // A declaration counts as an Other node named "xml". The root after it then does not make
        // the lists count.
        QTest::newRow("XML declaration")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + lists << FirstNode::Other << "xml";
        // A comment has no name, so firstNodeName is expected to be a null QString.
        QTest::newRow("comment before the root")
            << "<!--note-->\n" + lists << FirstNode::Comment << QString();
        QTest::newRow("processing instruction before the root")
            << "<?editor x?>" + lists << FirstNode::Other << "editor";
    }
    void firstNode() {
        QFETCH(QByteArray, bytes);
        QFETCH(FirstNode, kind);
        QFETCH(QString, name);
        Pass pass;
        const TopicFileReader file = read(bytes, pass);
        QCOMPARE(file.firstNode(), kind);
        QCOMPARE(file.firstNodeName(), name);
        // Both lists and the single publish row count only when an element came first. For every
        // other first node, hasList is false and no row is handed over.
        const bool listsCount = kind == FirstNode::Element;
        QCOMPARE(file.hasList(TopicFileReader::PublishList), listsCount);
        QCOMPARE(file.hasList(TopicFileReader::SubscribeList), listsCount);
        QCOMPARE(pass.publish.size(), listsCount ? 1 : 0);
    }

    // Rows are the child elements of the first list of each name directly under the root:
    // not what they hold, not a later list of the same name, not a list placed deeper.
    void listsAndRows() {
        Pass pass;
        // Traced: the MQTT_Subscribe inside Wrap is too deep, so the later one directly under Root
        // is still the first of its name. `<inner>` is inside a row and is not a row itself. The
        // comment is skipped. `<x>` is row 2 although it is not named row. The second MQTT_Publish
        // gives nothing.
        const TopicFileReader file =
            read("<Root>\n"
                 " <Wrap><MQTT_Subscribe><row Topic=\"deep\"/></MQTT_Subscribe></Wrap>\n"
                 " <MQTT_Publish>\n"
                 "  <row Topic=\"a\" QoS=\"1\"><inner Topic=\"no row\"/></row>\n"
                 "  <!-- between rows -->\n"
                 "  <x Mnemonic=\"m\" Topic=\"b\"/>\n"
                 " </MQTT_Publish>\n"
                 " <MQTT_Publish><row Topic=\"second list\"/></MQTT_Publish>\n"
                 " <MQTT_Subscribe><row Topic=\"s\"/></MQTT_Subscribe>\n"
                 "</Root>",
                 pass);
        QVERIFY(file.hasList(TopicFileReader::PublishList));
        QVERIFY(file.hasList(TopicFileReader::SubscribeList));
        // Row numbers start at 1 within each list. Attributes keep the order in which the file
        // writes them.
        QCOMPARE(pass.publish, QStringList({"1 row: Topic=a QoS=1", "2 x: Mnemonic=m Topic=b"}));
        QCOMPARE(pass.subscribe, QStringList({"1 row: Topic=s"}));
    }

    // Lookups by name, in any order, exactly as written.
    void attributeLookup() {
        Pass pass;
        // Topic and topic differ only in letter case. The lookups below show that names must match
        // case exactly.
        writeTestFile(path(),
                      "<R><MQTT_Publish><row Topic=\"t\" QoS=\"\" Swap=\"Y\" topic=\"lower\"/>"
                      "</MQTT_Publish><MQTT_Subscribe/></R>");
        QStringList found;
        const TopicFileReader file(path(), [&](const QString&, const TopicFileRow& row) {
            for (const char16_t* name :
                 {u"Swap", u"Topic", u"QoS", u"Mnemonic", u"Swap", u"TOPIC"}) {
                // Returns nothing when the attribute is absent, and an empty value when it is
                // present but empty. QoS="" gives "" rather than "(none)".
                const auto value = row.attribute(name);
                found << (value ? value->toString() : QStringLiteral("(none)"));
            }
        });
        // Swap is found both times, so a lookup does not use up an attribute. TOPIC finds nothing,
        // although Topic and topic both exist.
        QCOMPARE(found, QStringList({"Y", "t", "", "(none)", "Y", "(none)"}));
    }

    // A row the handler refuses ends that list's handling; the other list goes on, and the
    // error waits until asked for.
    void refusedRowStopsItsListOnly() {
        // MQTT_Subscribe is written first, so its rows are handled first. Rows follow file order,
        // not a fixed order of the lists.
        writeTestFile(path(), "<R><MQTT_Subscribe><row n=\"1\"/><row n=\"2\"/></MQTT_Subscribe>"
                              "<MQTT_Publish><row n=\"1\"/><row n=\"2\"/><row n=\"3\"/>"
                              "</MQTT_Publish></R>");
        QStringList handled;
        const TopicFileReader file(path(), [&](const QString& list, const TopicFileRow& row) {
            handled << list + u' ' + row.attribute(u"n")->toString();
            // Refusing publish row 2 means row 3 is never handed over. The constructor still
            // returns normally.
            if (list == TopicFileReader::PublishList && row.number() == 2)
                throw AppError(QStringLiteral("row 2 refused"));
        });
        QCOMPARE(handled, QStringList({"MQTT_Subscribe 1", "MQTT_Subscribe 2", "MQTT_Publish 1",
                                       "MQTT_Publish 2"}));
        // Subscribe had no refused row, so this returns without throwing. A throw here would fail
        // the test.
        file.throwRowError(TopicFileReader::SubscribeList); // nothing to throw
        // The error kept for the publish list comes out as an AppError only when it is asked for.
        QVERIFY_THROWS_EXCEPTION(AppError, file.throwRowError(TopicFileReader::PublishList));
    }

    // The text of the first MQTT_Options/Option_Allow_CR_LF: text and CDATA pieces that are
    // not blank, joined; nothing when it is missing or holds an element.
    void option_data() {
        QTest::addColumn<QByteArray>("options");
        // "(none)" stands for no text, because an empty string is a real result, as in the "empty"
        // row.
        QTest::addColumn<QString>("text"); // "(none)": no text
        QTest::newRow("text") << QByteArray(
                                     "<MQTT_Options><Option_Allow_CR_LF>Y</Option_Allow_CR_LF>"
                                     "</MQTT_Options>")
                              << "Y";
        // An empty element holds text that is present but empty, not absent.
        QTest::newRow("empty") << QByteArray("<MQTT_Options><Option_Allow_CR_LF/></MQTT_Options>")
                               << "";
        QTest::newRow("CDATA") << QByteArray("<MQTT_Options><Option_Allow_CR_LF><![CDATA[Y]]>"
                                             "</Option_Allow_CR_LF></MQTT_Options>")
                               << "Y";
        // Whitespace, comments, processing instructions and a CDATA section of two spaces are all
        // blank pieces. Only "Y" is left.
        QTest::newRow("blank pieces left out")
            << QByteArray("<MQTT_Options><Option_Allow_CR_LF>\n <!--c--> <?p?>Y<!--c-->"
                          "<![CDATA[  ]]></Option_Allow_CR_LF></MQTT_Options>")
            << "Y";
        // A piece that is not blank is kept whole, with its leading space and trailing newline.
        QTest::newRow("blank inside a piece kept")
            << QByteArray("<MQTT_Options><Option_Allow_CR_LF> Y\n</Option_Allow_CR_LF>"
                          "</MQTT_Options>")
            << " Y\n";
        // The text on either side of the comment is joined with no separator.
        QTest::newRow("pieces joined") << QByteArray("<MQTT_Options><Option_Allow_CR_LF>Y<!--c-->Y"
                                                     "</Option_Allow_CR_LF></MQTT_Options>")
                                       << "YY";
        // Any child element makes the option absent, even when text sits beside it.
        QTest::newRow("holds an element")
            << QByteArray("<MQTT_Options><Option_Allow_CR_LF>Y<b/></Option_Allow_CR_LF>"
                          "</MQTT_Options>")
            << "(none)";
        // Only the first Option_Allow_CR_LF is looked at. Its child element makes the result
        // absent, although the second one holds Y.
        QTest::newRow("first option counts")
            << QByteArray("<MQTT_Options><Option_Allow_CR_LF><b/></Option_Allow_CR_LF>"
                          "<Option_Allow_CR_LF>Y</Option_Allow_CR_LF></MQTT_Options>")
            << "(none)";
        // The first MQTT_Options is empty, so the option inside the later one is never reached.
        QTest::newRow("first options count")
            << QByteArray("<MQTT_Options/><MQTT_Options><Option_Allow_CR_LF>Y</Option_Allow_CR_LF>"
                          "</MQTT_Options>")
            << "(none)";
        // The option must be a direct child of MQTT_Options.
        QTest::newRow("deeper is not the option")
            << QByteArray("<MQTT_Options><x><Option_Allow_CR_LF>Y</Option_Allow_CR_LF></x>"
                          "</MQTT_Options>")
            << "(none)";
        // Here the option sits directly under R, with no MQTT_Options around it.
        QTest::newRow("outside the options")
            << QByteArray("<Option_Allow_CR_LF>Y</Option_Allow_CR_LF>") << "(none)";
    }
    void option() {
        QFETCH(QByteArray, options);
        QFETCH(QString, text);
        Pass pass;
        const TopicFileReader file =
            read("<R><MQTT_Publish/><MQTT_Subscribe/>" + options + "</R>", pass);
        // value_or turns an absent option into "(none)" to match the data column.
        QCOMPARE(file.allowCrLfText().value_or(QStringLiteral("(none)")), text);
    }

    // A fault anywhere is reported with its line and column, also after the lists were read
    // whole, and wins over a row the handler refused.
    void faultAfterTheLists_data() {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("place");
        QTest::newRow("end tag of another name")
            << QByteArray("\n<x></y>\n</R>") << "line 5, column 7";
        QTest::newRow("text after the root")
            << QByteArray("</R>\n\n<!--c-->x") << "line 6, column 9";
        QTest::newRow("root not closed") << QByteArray("\n<x/>\n") << "line 6, column 0";
    }
    void faultAfterTheLists() {
        QFETCH(QByteArray, tail);
        QFETCH(QString, place);
        writeTestFile(path(),
                      "<R>\n<MQTT_Publish><row/></MQTT_Publish>\n<MQTT_Subscribe/>\n"
                      "<MQTT_Options><Option_Allow_CR_LF>Y</Option_Allow_CR_LF></MQTT_Options>" +
                          tail);
        int rows = 0;
        try {
            // The handler refuses the only row, the publish row. The error that comes out must
            // still be the fault in the file, not that refusal.
            TopicFileReader(path(), [&](const QString&, const TopicFileRow&) {
                ++rows;
                throw AppError(QStringLiteral("row refused"));
            });
            // Reached only when the constructor returns without throwing.
            QFAIL("no error");
        } catch (const AppError& e) {
            // The message is expected to begin with the path in native separators, then ", ", the
            // line and column, and ": ".
            const QString start = QDir::toNativeSeparators(path()) + QStringLiteral(", ") + place;
            QVERIFY2(e.message().startsWith(start + QStringLiteral(": ")), qPrintable(e.message()));
        }
        // The handler ran exactly once. The subscribe list is empty, and the fault later in the
        // file was still found after the refusal.
        QCOMPARE(rows, 1);
    }
};

// Generates a main that runs every private slot, each test taking its rows from the matching _data
// slot.
QTEST_MAIN(TestTopicFileReader)
#include "test_topic_file_reader.moc"
