/*
 * Checks how the topic table is loaded from and saved to its XML file, using the Qt test
 * framework. Each slot works on one file path inside a shared temporary directory. It writes raw
 * bytes or saves a table there, then calls readTopicFile and compares the loaded table, the saved
 * bytes or the error message. init removes the file before every slot, so no slot reads a file
 * left by another. The helpers build rules that carry only a topic, a sample table with blank
 * rules at its edges, and rows holding just the four attributes that a load refuses to do without.
 */
#include "common/app_error.h"
#include "support/test_support.h"
#include "support/topic_files.h"
#include "topics/topic_file.h"
#include "topics/topic_table.h"

#include <QDir>
#include <QTest>

namespace {

// Only the topic is set; every other field keeps its default-constructed value. roundTrip shows
// that such a field loads back as an empty string.
PublishRule publish(const QString& topic) {
    PublishRule r;
    r.topic = topic;
    return r;
}

SubscribeRule subscribe(const QString& topic) {
    SubscribeRule r;
    r.topic = topic;
    return r;
}

// The table behind expected_MQTT_Set_Topic.xml, plus empty rules (blanks, check boxes) that no
// save writes.
TopicTable sampleTable() {
    TopicTable t;
    PublishRule p1{QStringLiteral("plant/temp"),
                   "Y",
                   "1",
                   "Int",
                   "2",
                   "0",
                   "",
                   "N",
                   "",
                   QStringLiteral("{\"t\":$VALUE$}\r\n<&>"),
                   "Y",
                   "N",
                   "Y",
                   "1000",
                   "N",
                   "N",
                   QString::fromUtf8("Température 1")};
    PublishRule p2 = publish(QStringLiteral("a'b")); // check boxes never touched: ""
    // A whitespace topic with only Retained set still counts as empty. roundTrip expects both
    // copies of it to be dropped by the save.
    PublishRule blank = publish(QStringLiteral(" \t "));
    blank.retained = QStringLiteral("Y");
    // The blank rules sit at both ends, so the save must drop rules before, between and after real
    // ones. Indexes 1 and 2 (p1, p2) are the ones that survive.
    t.publish = {blank, p1, p2, blank};
    SubscribeRule s1{QStringLiteral("cmd/#"),
                     "N",
                     "2",
                     "String",
                     "10",
                     "5",
                     "10.0.0.1",
                     "502",
                     "TCP",
                     "in",
                     "Y",
                     QStringLiteral("@0-3@$VALUE$\tx\n"),
                     "Y",
                     "N",
                     "commands"};
    // The second subscribe rule has a null topic and nothing else, so roundTrip expects it to be
    // gone after the save.
    t.subscribe = {s1, subscribe(QString())};
    // Set to true so the saved option differs from the N written for a default table.
    t.allowLineBreaks = true;
    return t;
}

// A row with all publish attributes except the ones named.
QByteArray publishRow(const QByteArray& attributes) {
    // The given attributes go inside a self-closing element: "Topic=\"t\"" becomes <row
    // Topic="t"/>. No check is made that they are well formed.
    return "<row " + attributes + "/>";
}
// Holds just the four attributes whose absence makes a load fail, so every other field takes its
// load default.
const QByteArray FullPublish = "Topic=\"t\" Retained=\"Y\" QoS=\"0\" Mnemonic=\"m\"";
// The mnemonic n differs from the publish row's m, so missingAttributesTakeLoadDefaults can tell
// that the subscribe list was read.
const QByteArray FullSubscribe = "Topic=\"s\" Retained=\"N\" QoS=\"1\" Mnemonic=\"n\"";

} // namespace

// Every slot shares tmp_ and the single file path inside it. The directory lives as long as the
// test object.
class TestTopicTable : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString path() const { return tmp_.filePath(QStringLiteral("MQTT_Set_Topic.xml")); }

    // Writes the bytes, loads them and keeps only the table, dropping the row numbers that
    // readTopicFile also returns.
    TopicTable loadBytes(const QByteArray& bytes) {
        writeTestFile(path(), bytes);
        return readTopicFile(path()).table;
    }

    // Passes only if the load throws AppError. The message must begin with the file's native path
    // and contain every string in parts. QFAIL returns from this helper when nothing is thrown.
    void expectLoadError(const QByteArray& bytes, const QStringList& parts) {
        writeTestFile(path(), bytes);
        try {
            readTopicFile(path());
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.message().startsWith(QDir::toNativeSeparators(path())),
                     qPrintable(e.message()));
            for (const QString& part : parts)
                QVERIFY2(e.message().contains(part), qPrintable(e.message() + " lacks " + part));
        }
    }

private slots:
    // Runs before each slot. Without it, withoutFileBothListsAreEmpty would read the file saved by
    // an earlier slot.
    void init() { QFile::remove(path()); }

    // A missing file is not an error: it loads as two empty lists with line breaks off.
    void withoutFileBothListsAreEmpty() {
        const TopicTable t = readTopicFile(path()).table;
        QVERIFY(t.publish.isEmpty() && t.subscribe.isEmpty());
        QVERIFY(!t.allowLineBreaks);
    }

    // Layout, attribute order, escapes and line breaks, against bytes written by hand.
    void saveExactBytes() {
        const QByteArray expected =
            readTestFile(QStringLiteral(QS_TEST_DATA "/params/expected_MQTT_Set_Topic.xml"));
        // Refuses an empty expectation first, so a fixture that could not be read shows up as such
        // rather than as a byte mismatch.
        QVERIFY(!expected.isEmpty());
        saveTopicTable(sampleTable(), path());
        QCOMPARE(readTestFile(path()), expected);
    }

    void emptyTableSaveExactBytes() {
        saveTopicTable(TopicTable(), path());
        // Empty lists are written as self-closing elements and the option as N. A comment follows
        // the root element.
        QCOMPARE(readTestFile(path()), QByteArray("<MQTT_Set_Topic>\n"
                                                  " <MQTT_Publish/>\n"
                                                  " <MQTT_Subscribe/>\n"
                                                  " <MQTT_Options>\n"
                                                  "  <Option_Allow_CR_LF>N</Option_Allow_CR_LF>\n"
                                                  " </MQTT_Options>\n"
                                                  "</MQTT_Set_Topic>\n"
                                                  "<!--SW_VERSION = 1.001-->\n"));
        const TopicTable t = readTopicFile(path()).table;
        QVERIFY(t.publish.isEmpty() && t.subscribe.isEmpty() && !t.allowLineBreaks);
    }

    // Empty rules are never saved; what is saved loads back unchanged, line breaks, quotes,
    // markup and never-touched check boxes included.
    void roundTrip() {
        saveTopicTable(sampleTable(), path());
        const TopicTable loaded = readTopicFile(path()).table;
        TopicTable expected = sampleTable();
        // mid(1, 2) keeps indexes 1 and 2 of {blank, p1, p2, blank}, which are p1 and p2.
        expected.publish = expected.publish.mid(1, 2);
        expected.subscribe.resize(1);
        QCOMPARE(loaded, expected);
        // p2's onTimer was never set and comes back empty, not as the "N" that a missing attribute
        // gets. So the save writes the attribute even when it is empty.
        QCOMPARE(loaded.publish[1].onTimer, QString());
        // The carriage return, line feed, quote and markup characters survive both the save and
        // the load.
        QCOMPARE(loaded.publish[0].templateText, QStringLiteral("{\"t\":$VALUE$}\r\n<&>"));
    }

    // The blank-row rule: an empty row is skipped wherever it stands, in the file and in a
    // save, and never hides the rules after it; a rule with content and a blank topic is kept
    // (the checks name it). Each rule keeps its row number in the file.
    void emptyRowsAreSkippedWhereverTheyStand() {
        TopicTable t;
        // The topic is a single blank, but the mnemonic gives the rule content, so it is kept.
        PublishRule content = publish(QStringLiteral(" "));
        content.mnemonic = QStringLiteral("no topic yet");
        t.publish = {publish(QStringLiteral("a")), publish(QString()), content,
                     publish(QStringLiteral("b"))};
        saveTopicTable(t, path());
        const TopicTable saved = readTopicFile(path()).table;
        // Of the four rules only publish(QString()) is empty. That leaves a, the mnemonic rule and
        // b at indexes 0 to 2.
        QCOMPARE(saved.publish.size(), 3);
        QCOMPARE(saved.publish[1].mnemonic, QStringLiteral("no topic yet"));
        QCOMPARE(saved.publish[2].topic, QStringLiteral("b"));

        // Row 1 has no attributes and row 3 has only blanks and Y flags. Both are skipped rather
        // than refused for missing attributes.
        writeTestFile(path(), topicFile("<row/><row Topic=\"a\" Retained=\"\" QoS=\"\" "
                                        "Mnemonic=\"\"/><row Topic=\" \" Retained=\"Y\" "
                                        "QoS=\" \" Mnemonic=\"\" Swap=\"Y\"/><row Topic=\"c\" "
                                        "Retained=\"\" QoS=\"\" Mnemonic=\"\"/>"));
        const TopicFile file = readTopicFile(path());
        QCOMPARE(file.table.publish.size(), 2);
        // Row numbers count every row in the file, skipped ones included, from 1: the kept rules
        // were rows 2 and 4.
        QCOMPARE(file.rows.publish, (QList<int>{2, 4}));
    }

    void everyFieldKeepsAwkwardText() {
        TopicTable t;
        PublishRule p;
        SubscribeRule s;
        int n = 0;
        // Each field gets its own text with line breaks, markup and non-ASCII letters.
        for (const auto& f : publishRuleFields())
            p.*f.member = QStringLiteral("p%1 <\"&'>\r\n\t é ☃ \r").arg(++n);
        for (const auto& f : subscribeRuleFields())
            s.*f.member = QStringLiteral("\ns%1 ]]> &amp;\n").arg(++n);
        // Two identical rules check that duplicates are neither merged nor dropped.
        t.publish = {p, p};
        t.subscribe = {s};
        saveTopicTable(t, path());
        QCOMPARE(readTopicFile(path()).table, t);
    }

    void missingAttributesTakeLoadDefaults() {
        const TopicTable t =
            loadBytes(topicFile(publishRow(FullPublish), publishRow(FullSubscribe)));
        QCOMPARE(t.publish.size(), 1);
        const PublishRule& p = t.publish[0];
        QCOMPARE(p.formatHex, QStringLiteral("N"));
        QCOMPARE(p.onChange, QStringLiteral("N"));
        QCOMPARE(p.onCommand, QStringLiteral("N"));
        QCOMPARE(p.onTimer, QStringLiteral("N"));
        QCOMPARE(p.swap, QStringLiteral("N"));
        QCOMPARE(p.swapWord, QStringLiteral("N"));
        // Text fields default to empty, while the flag fields above default to N.
        QCOMPARE(p.dataType, QString());
        QCOMPARE(p.time, QString());
        // A missing template means $VALUE$, to the editor as to the device.
        QCOMPARE(p.templateText, QStringLiteral("$VALUE$"));
        const SubscribeRule& s = t.subscribe[0];
        QCOMPARE(s.formatHex, QStringLiteral("N"));
        QCOMPARE(s.port, QString());
        QCOMPARE(s.ethType, QString());
        QCOMPARE(s.swapWord, QStringLiteral("N"));
        QCOMPARE(s.mnemonic, QStringLiteral("n"));
        // The next save writes the defaults.
        saveTopicTable(t, path());
        // The save writes the defaults in field order, so these three attributes appear next to
        // each other.
        QVERIFY(readTestFile(path()).contains(
            " FormatHex=\"N\" InputTemplate=\"\" Template=\"$VALUE$\""));
    }

    void requiredAttributeMissingIsAnError_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("parts");
        // Prefixing x renames one attribute, for example Topic= becomes xTopic=. The attribute is
        // then missing while the others stay.
        for (const char* a : {"Topic", "Retained", "QoS", "Mnemonic"}) {
            const QByteArray without =
                QByteArray(FullPublish).replace(QByteArray(a) + "=", "x" + QByteArray(a) + "=");
            // The first publish row is complete, so the error must point at row 2 and name the
            // list and the attribute.
            QTest::addRow("publish row 2 without %s", a)
                << topicFile(publishRow(FullPublish) + publishRow(without), QByteArray())
                << QStringList{"row 2", "MQTT_Publish", QString::fromLatin1(a)};
            const QByteArray subWithout =
                QByteArray(FullSubscribe).replace(QByteArray(a) + "=", "x" + QByteArray(a) + "=");
            // With an empty publish list, the faulty subscribe row is row 1.
            QTest::addRow("subscribe row 1 without %s", a)
                << topicFile(QByteArray(), publishRow(subWithout))
                << QStringList{"row 1", "MQTT_Subscribe", QString::fromLatin1(a)};
        }
    }
    void requiredAttributeMissingIsAnError() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, parts);
        expectLoadError(bytes, parts);
    }

    void damagedFilesAreErrors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("no publish list")
            << QByteArray("<MQTT_Set_Topic><MQTT_Subscribe/></MQTT_Set_Topic>")
            << QStringList{"MQTT_Publish"};
        QTest::newRow("no subscribe list")
            << QByteArray("<MQTT_Set_Topic><MQTT_Publish/></MQTT_Set_Topic>")
            << QStringList{"MQTT_Subscribe"};
        QTest::newRow("root of another name")
            << QByteArray("<Par_Gen><Select_Device>0</Select_Device></Par_Gen>")
            << QStringList{"Par_Gen", "MQTT_Publish"};
        // An XML declaration before the root makes the lists unfindable.
        // missingListNamesTheFirstNode shows the wording.
        QTest::newRow("declaration first")
            << "<?xml version=\"1.0\"?>" + topicFile(QByteArray(), QByteArray())
            << QStringList{"MQTT_Publish"};
        QTest::newRow("comment first")
            << "<!--c-->" + topicFile(QByteArray(), QByteArray()) << QStringList{"MQTT_Publish"};
        // The attribute value is never closed. The parser's message must give its line and column.
        QTest::newRow("not well-formed")
            << QByteArray("<MQTT_Set_Topic>\n<MQTT_Publish>\n<row Topic=\"a></MQTT_Publish>")
            << QStringList{"line ", "column "};
        QTest::newRow("empty file") << QByteArray() << QStringList{"line 1, column"};
    }
    void damagedFilesAreErrors() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, parts);
        expectLoadError(bytes, parts);
    }

    // Without the lists under the root, the message says what begins the document.
    void missingListNamesTheFirstNode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray lists = topicFile(QByteArray(), QByteArray());
        // Each message names what begins the document: the root element's name, a comment, or the
        // target of a declaration or processing instruction.
        QTest::newRow("root of another name")
            << QByteArray("<Par_Gen><MQTT_Subscribe/></Par_Gen>")
            << "the root element Par_Gen holds no MQTT_Publish list";
        QTest::newRow("declaration first")
            << "<?xml version=\"1.0\"?>" + lists
            << "the first node of the document (xml) holds no MQTT_Publish list";
        QTest::newRow("comment first")
            << "<!--c-->\n" + lists
            << "the comment that begins the document holds no MQTT_Publish list";
        QTest::newRow("processing instruction first")
            << "<?editor x?>" + lists
            << "the first node of the document (editor) holds no MQTT_Publish list";
    }
    void missingListNamesTheFirstNode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // The whole message is matched, prefixed by the native path and ": ".
        expectLoadError(bytes, {QDir::toNativeSeparators(path()) + QStringLiteral(": ") + message});
    }

    // Whatever their order in the file: a fault in the XML first, then a missing list, then
    // the publish rows, then the subscribe rows.
    void faultsInTheirOrder_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("parts");
        // The subscribe list comes first in the file, but its row has no Topic either. Only the
        // publish row's fault is expected, since publish rows are checked first.
        QTest::newRow("subscribe rows before publish rows")
            << QByteArray("<R><MQTT_Subscribe><row QoS=\"0\"/></MQTT_Subscribe><MQTT_Publish>"
                          "<row QoS=\"0\"/></MQTT_Publish></R>")
            << QStringList{"row 1 of MQTT_Publish has no Topic"};
        // Only the missing subscribe list is expected, whatever the publish row holds.
        QTest::newRow("refused row, then no subscribe list")
            << QByteArray("<R><MQTT_Publish><row/></MQTT_Publish></R>")
            << QStringList{"holds no MQTT_Subscribe list"};
        QTest::newRow("refused row, then not well-formed")
            << QByteArray("<R><MQTT_Publish><row/></MQTT_Publish><MQTT_Subscribe/>\n<x></R>")
            << QStringList{"line 2, column "};
    }
    void faultsInTheirOrder() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, parts);
        expectLoadError(bytes, parts);
    }

    // A later list of the same name is not read at all, refused rows included.
    void firstListOfANameCounts() {
        // The second publish list has rows and a second subscribe list follows. Neither changes
        // the result.
        const TopicTable t = loadBytes(
            "<R><MQTT_Publish>" + publishRow(FullPublish) +
            "</MQTT_Publish><MQTT_Subscribe/>"
            "<MQTT_Publish><row/><row/></MQTT_Publish><MQTT_Subscribe><row/></MQTT_Subscribe></R>");
        QCOMPARE(t.publish.size(), 1);
        QCOMPARE(t.publish[0].topic, QStringLiteral("t"));
        QVERIFY(t.subscribe.isEmpty());
    }

    void rootOfAnotherNameHoldingTheListsLoads() {
        // Renaming the root to Other still loads the rule, so the root's name is not checked when
        // the lists are found.
        const TopicTable t = loadBytes(QByteArray(topicFile(publishRow(FullPublish), QByteArray()))
                                           .replace("MQTT_Set_Topic", "Other"));
        QCOMPARE(t.publish.size(), 1);
    }

    // Child elements are rules whatever their names, in document order.
    void rulesWhateverTheirNames() {
        // Rules named rule and x load like row, the comment is ignored, and the empty row is
        // skipped.
        const TopicTable t = loadBytes(
            topicFile("<rule Topic=\"1\" Retained=\"\" QoS=\"\" Mnemonic=\"\"/><!--note--><x "
                      "Topic=\"2\" Retained=\"\" QoS=\"\" Mnemonic=\"\"/>"
                      "<row Topic=\"\" Retained=\"\" QoS=\"\" Mnemonic=\"\"/><row Topic=\"4\" "
                      "Retained=\"\" QoS=\"\" Mnemonic=\"\"/>",
                      QByteArray()));
        QCOMPARE(t.publish.size(), 3); // the empty row is skipped, the rules after it are not
        QCOMPARE(t.publish[0].topic, QStringLiteral("1"));
        QCOMPARE(t.publish[1].topic, QStringLiteral("2"));
        QCOMPARE(t.publish[2].topic, QStringLiteral("4"));
    }

    void option_data() {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("allowed");
        // Only the exact text Y turns the option on. Lowercase y, a leading blank, a missing
        // option element and a missing options element all give false.
        QTest::newRow("Y")
            << QByteArray("<MQTT_Options><Option_Allow_CR_LF>Y</Option_Allow_CR_LF></MQTT_Options>")
            << true;
        QTest::newRow("y")
            << QByteArray("<MQTT_Options><Option_Allow_CR_LF>y</Option_Allow_CR_LF></MQTT_Options>")
            << false;
        QTest::newRow("N")
            << QByteArray("<MQTT_Options><Option_Allow_CR_LF>N</Option_Allow_CR_LF></MQTT_Options>")
            << false;
        QTest::newRow("Y with blank")
            << QByteArray(
                   "<MQTT_Options><Option_Allow_CR_LF> Y</Option_Allow_CR_LF></MQTT_Options>")
            << false;
        QTest::newRow("no option") << QByteArray("<MQTT_Options/>") << false;
        QTest::newRow("no options") << QByteArray() << false;
    }
    void option() {
        QFETCH(QByteArray, options);
        QFETCH(bool, allowed);
        // The third argument of topicFile supplies the options element.
        QCOMPARE(loadBytes(topicFile(QByteArray(), QByteArray(), options)).allowLineBreaks,
                 allowed);
    }

    void commentRemovedLoadsTheSame() {
        saveTopicTable(sampleTable(), path());
        const TopicTable withComment = readTopicFile(path()).table;
        QByteArray bytes = readTestFile(path());
        // Removing the trailing comment must not change what loads.
        bytes.replace("<!--SW_VERSION = 1.001-->\n", "");
        QCOMPARE(loadBytes(bytes), withComment);
    }

    void longListsLoadWhole() {
        TopicTable t;
        // Many rules of each kind are saved, and all of them must load.
        for (int i = 1; i <= 1500; ++i)
            t.publish.append(publish(QString::number(i)));
        for (int i = 1; i <= 1030; ++i)
            t.subscribe.append(subscribe(QString::number(i)));
        saveTopicTable(t, path());
        const TopicTable loaded = readTopicFile(path()).table;
        QCOMPARE(loaded.publish.size(), 1500);
        QCOMPARE(loaded.subscribe.size(), 1030);
        QCOMPARE(loaded.publish.last().topic, QStringLiteral("1500"));
    }

    void failedSaveKeepsThePreviousFile() {
        saveTopicTable(sampleTable(), path());
        const QByteArray before = readTestFile(path());
        TopicTable bad;
        PublishRule p = publish(QStringLiteral("t"));
        // The ESC control character cannot be saved. The error names the Template attribute and
        // the code point as U+001B.
        p.templateText = QStringLiteral("a\x1b[0m");
        bad.publish = {p};
        try {
            saveTopicTable(bad, path());
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("Template")) &&
                         e.message().contains(QStringLiteral("U+001B")),
                     qPrintable(e.message()));
        }
        // The refused save leaves the earlier file byte for byte as it was.
        QCOMPARE(readTestFile(path()), before);
        // Saving into a directory that does not exist throws.
        QVERIFY_THROWS_EXCEPTION(
            AppError, saveTopicTable(TopicTable(), tmp_.filePath(QStringLiteral("no/dir/x.xml"))));
        // Neither failed save leaves any other file in the directory.
        QCOMPARE(QDir(tmp_.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("MQTT_Set_Topic.xml")});
    }

    // Field tables must list their attributes in the order a saved row writes them. FormatHex
    // comes before InputTemplate for publish rules but after it for subscribe rules.
    void fieldTablesFollowFileOrder() {
        QStringList pub, sub;
        for (const auto& f : publishRuleFields())
            pub << QString::fromLatin1(f.attribute);
        for (const auto& f : subscribeRuleFields())
            sub << QString::fromLatin1(f.attribute);
        QCOMPARE(pub.join(u' '),
                 QStringLiteral(
                     "Topic Retained QoS DataType Dimension Position IPAddress FormatHex "
                     "InputTemplate Template OnChange OnCMD OnTimer Time Swap Swap_Word Mnemonic"));
        QCOMPARE(
            sub.join(u' '),
            QStringLiteral("Topic Retained QoS DataType Dimension Position IPAddress Port EthType "
                           "InputTemplate FormatHex Template Swap Swap_Word Mnemonic"));
    }
};

// Builds main without a GUI application. The moc include is needed because the class with Q_OBJECT
// is declared in this file.
QTEST_GUILESS_MAIN(TestTopicTable)
#include "test_topic_table.moc"
