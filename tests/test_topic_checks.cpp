/*
 * Checks the topic rule checks. topicCheckFailure and firstTopicFailure report the first failing
 * rule as "Error row N" followed by a message, or report nothing. Each rule starts from
 * validPublish or validSubscribe and is changed by "Field=value" strings, so a data row differs
 * from a valid rule only in the fields it names. The tests fix the order of checks within a rule,
 * the order across both lists, and the position bounds taken from the input and output byte
 * counts. topicByteCountsOf reads those counts from ParGen.xml.
 */
#include "common/app_error.h"
#include "params/par_gen_file.h"
#include "support/test_support.h"
#include "texts/text_table.h"
#include "topics/topic_checks.h"

#include <QTest>

namespace {

// Splits the assignment at its first "=" and sets the member whose attribute name matches the left
// part, through the pointer-to-member in fields. The value keeps its blanks, so rows can test
// trimming. A name that matches no field stops the whole run with qFatal instead of silently
// leaving the rule valid.
template <class Rule>
void assign(Rule& rule, const QList<RuleField<Rule>>& fields, const QString& assignment) {
    const qsizetype eq = assignment.indexOf(u'=');
    const QString name = assignment.left(eq);
    for (const auto& f : fields)
        if (name == QLatin1String(f.attribute)) {
            rule.*f.member = assignment.mid(eq + 1);
            return;
        }
    qFatal("no field %s", qPrintable(name));
}

// Builds a publish rule that passes every check with 244 input bytes: a 2-byte Int at position 0,
// template "$VALUE$" and the timer off. The changes are then applied in order, so a later change
// to the same field wins.
PublishRule validPublish(const QStringList& changes = {}) {
    PublishRule r;
    r.topic = QStringLiteral("plant/value");
    r.qos = QStringLiteral("0");
    r.dataType = QStringLiteral("Int");
    r.dimension = QStringLiteral("2");
    r.position = QStringLiteral("0");
    r.templateText = QStringLiteral("$VALUE$");
    r.onTimer = QStringLiteral("N");
    for (const QString& c : changes)
        assign(r, publishRuleFields(), c);
    return r;
}

// Builds a subscribe rule that is valid in the same way, with QoS 1 and no template set.
SubscribeRule validSubscribe(const QStringList& changes = {}) {
    SubscribeRule r;
    r.topic = QStringLiteral("plant/cmd");
    r.qos = QStringLiteral("1");
    r.dataType = QStringLiteral("Int");
    r.dimension = QStringLiteral("2");
    r.position = QStringLiteral("0");
    for (const QString& c : changes)
        assign(r, subscribeRuleFields(), c);
    return r;
}

const QString PubType = QStringLiteral("!! [MQTT Publish] Data Type must be selected");
const QString PubInt =
    QStringLiteral("!! [MQTT Publish] Dimension must be equal to 1 or 2 or 4 or 8");
const QString PubFloat = QStringLiteral("!! [MQTT Publish] Dimension must be equal to 4 or 8");
const QString PubOther = QStringLiteral("!! [MQTT Publish] Dimension must be major of 0");
// The position messages end just before the number. The tests append the highest allowed position,
// which is the byte count minus 1.
const QString PubPos = QStringLiteral("!! [MQTT Publish] Position must be beetween 0 and ");
const QString PubTemplate =
    QStringLiteral("!! [MQTT Publish] Template not Correct, Check the Keywords");
const QString PubWildcard = QStringLiteral("!! [MQTT Publish] The topic takes no \"+\" or \"#\"");
const QString SubWildcard = QStringLiteral("!! [MQTT Subscribe] \"+\" stands only for a whole "
                                           "level and \"#\" only for the last level");
const QString PubTime =
    QStringLiteral("!! [MQTT Publish] Time(ms) must be between 1 and 1000000000");
const QString SubType = QStringLiteral("!! [MQTT Subscribe] Data Type must be selected");
const QString SubInt =
    QStringLiteral("!! [MQTT Subscribe] Dimension must be equal to 1 or 2 or 4 or 8");
const QString SubFloat = QStringLiteral("!! [MQTT Subscribe] Dimension must be equal to 4 or 8");
const QString SubOther = QStringLiteral("!! [MQTT Subscribe] Dimension must be major of 0");
const QString SubPos = QStringLiteral("!! [MQTT Subscribe] Position must be beetween 0 and ");
const QString SubTemplate =
    QStringLiteral("!! [MQTT Subscribe] Template not Correct, Check the Keywords");
// The checks that make sure the device can take every value.
const QString PubQos = QStringLiteral("!! [MQTT Publish] QoS must be 0, 1 or 2");
const QString SubQos = QStringLiteral("!! [MQTT Subscribe] QoS must be 0, 1 or 2");
const QString PubKnownType =
    QStringLiteral("!! [MQTT Publish] Data Type must be Int, SInt, Float, String or Base64");
const QString SubKnownType =
    QStringLiteral("!! [MQTT Subscribe] Data Type must be Int, SInt, Float, String or Base64");
// This message ends with ", " and the rows append the byte count it was checked against.
const QString PubLastByte = QStringLiteral(
    "!! [MQTT Publish] Position + Dimension must not be more than the number of input bytes, ");
const QString SubLastByte =
    QStringLiteral("!! [MQTT Subscribe] Position + Dimension (or the template's bit fields) must "
                   "not be more than the number of output bytes, ");

QString row(int n, const QString& text) {
    return QStringLiteral("Error row ") + QString::number(n) + text;
}

} // namespace

class TestTopicChecks : public QObject {
    Q_OBJECT

    TextTable texts_;

private slots:
    // Loaded once for all tests; the expected messages are English default texts, such as 751
    // "Error row ".
    void initTestCase() { texts_.loadDefaults(); }

    // One rule changed from a valid one, placed after (row - 1) valid rules of its list.
    void checks_data() {
        // publish selects the list; row is the position of the changed rule in that list; byteIn
        // and byteOut are the device's byte counts; message is the expected failure, or empty for
        // none.
        QTest::addColumn<bool>("publish");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("byteIn");
        QTest::addColumn<int>("byteOut");
        QTest::addColumn<QString>("message");
        // The other list's byte count is set to 1, so that it shows when it is used.
        auto pub = [](const char* name, int r, QStringList c, const QString& m, int in = 244) {
            QTest::newRow(name) << true << r << c << in << 1 << m;
        };
        auto sub = [](const char* name, int r, QStringList c, const QString& m, int out = 244) {
            QTest::newRow(name) << false << r << c << 1 << out << m;
        };
        pub("pub valid", 1, {}, "");
        pub("pub no data type", 1, {"DataType="}, row(1, PubType));
        pub("pub blank data type", 3, {"DataType= \t"}, row(3, PubType));
        pub("pub int 3", 1, {"Dimension=3"}, row(1, PubInt));
        pub("pub int lower case, blanks", 1, {"DataType= int ", "Dimension=3"}, row(1, PubInt));
        pub("pub int 8", 1, {"Dimension=8"}, "");
        pub("pub int 1", 1, {"Dimension=1"}, "");
        pub("pub int empty", 1, {"Dimension="}, row(1, PubInt));
        pub("pub float 2 in row 2", 2, {"DataType=Float", "Dimension=2"}, row(2, PubFloat));
        pub("pub float 4", 1, {"DataType=Float", "Dimension=4"}, "");
        pub("pub float 8", 1, {"DataType=FLOAT", "Dimension=8"}, "");
        pub("pub sint 3", 1, {"DataType=SInt", "Dimension=3"}, "");
        pub("pub string empty", 1, {"DataType=String", "Dimension="}, row(1, PubOther));
        pub("pub base64 0", 1, {"DataType=Base64", "Dimension=0"}, row(1, PubOther));
        pub("pub unknown kind 1", 1, {"DataType=Word", "Dimension=1"}, row(1, PubKnownType));
        // With 32 input bytes the highest position is 31. Position 32 fails and reports 31, while
        // position 31 with dimension 1 passes because 31 + 1 = 32.
        pub("pub position 32 of 32", 1, {"Position=32"}, row(1, PubPos) + "31", 32);
        pub("pub position 31 of 32", 1, {"Position=31", "Dimension=1"}, "", 32);
        // A position of -1, or one that is not a number, fails against the default bound 244 - 1 =
        // 243.
        pub("pub position -1", 1, {"Position=-1"}, row(1, PubPos) + "243");
        pub("pub position empty", 1, {"Position="}, row(1, PubPos) + "243");
        // With 0 input bytes the bound is -1, so even position 0 fails.
        pub("pub no input bytes", 1, {"Position=0"}, row(1, PubPos) + "-1", 0);
        pub("pub position 100 of 244", 1, {"Position=100"}, "");
        pub("pub template single $", 1, {"Template=$"}, row(1, PubTemplate));
        pub("pub template empty", 1, {"Template="}, "");
        pub("pub template four $", 1, {"Template=$a$ $b$"}, "");
        pub("pub template three $", 1, {"Template=$VALUE$ costs $"}, row(1, PubTemplate));
        // The time must lie in 1 to 1000000000 inclusive, and it is checked only when OnTimer is Y
        // in either case. Blanks around the time are trimmed, and with N or an empty OnTimer even
        // "x" passes.
        pub("pub timer max", 1, {"OnTimer=Y", "Time=1000000000"}, "");
        pub("pub timer over", 1, {"OnTimer=Y", "Time=1000000001"}, row(1, PubTime));
        pub("pub timer 0", 1, {"OnTimer=Y", "Time=0"}, row(1, PubTime));
        pub("pub timer 1", 1, {"OnTimer=Y", "Time=1"}, "");
        pub("pub timer empty", 1, {"OnTimer=Y", "Time="}, row(1, PubTime));
        pub("pub timer y lower case", 1, {"OnTimer=y", "Time="}, row(1, PubTime));
        // A blank before it: not a check box value, as the image reads it (the timer off).
        pub("pub timer blank y", 1, {"OnTimer= y", "Time="},
            row(1, QStringLiteral("!! [MQTT Publish] OnTimer must be Y, N or empty")));
        pub("pub timer blanks around the time", 1, {"OnTimer=Y", "Time= 500 "}, "");
        pub("pub timer N", 1, {"OnTimer=N", "Time="}, "");
        pub("pub timer untouched", 1, {"OnTimer=", "Time=x"}, "");
        // When several fields are wrong, the order of these rows fixes which message wins: data
        // type, then dimension, then position, then template, then time.
        pub("pub type before position", 1, {"DataType=", "Position=-1"}, row(1, PubType));
        pub("pub dimension before position", 1, {"Dimension=0", "Position=-1"}, row(1, PubInt));
        pub("pub position before template", 1, {"Position=-1", "Template=$"},
            row(1, PubPos) + "243");
        pub("pub template before time", 1, {"Template=$", "OnTimer=Y"}, row(1, PubTemplate));
        pub("pub row 12", 12, {"DataType="}, row(12, PubType));

        sub("sub valid", 1, {}, "");
        // Wildcards: none in a topic published to; whole levels (and "#" last) in a filter.
        pub("pub topic +", 1, {"Topic=a/+/b"}, row(1, PubWildcard));
        pub("pub topic # in row 2", 2, {"Topic=a/#"}, row(2, PubWildcard));
        pub("pub topic + in a level", 1, {"Topic=a/b+c"}, row(1, PubWildcard));
        sub("sub + as a level", 1, {"Topic=a/+/b"}, "");
        sub("sub # as the last level", 1, {"Topic=+/a/#"}, "");
        sub("sub # alone", 1, {"Topic=#"}, "");
        sub("sub + in a level", 1, {"Topic=a/b+/c"}, row(1, SubWildcard));
        sub("sub # not last", 1, {"Topic=a/#/b"}, row(1, SubWildcard));
        sub("sub # in a level", 1, {"Topic=a/b#"}, row(1, SubWildcard));
        sub("sub no data type", 1, {"DataType="}, row(1, SubType));
        sub("sub int 3", 2, {"Dimension=3"}, row(2, SubInt));
        sub("sub float 2", 1, {"DataType=float", "Dimension=2"}, row(1, SubFloat));
        sub("sub string 0", 1, {"DataType=String", "Dimension=0"}, row(1, SubOther));
        sub("sub sint 3", 1, {"DataType=SInt", "Dimension=3"}, "");
        sub("sub position 8 of 8", 1, {"Position=8"}, row(1, SubPos) + "7", 8);
        sub("sub position 7 of 8", 1, {"Position=7", "Dimension=1"}, "", 8);
        sub("sub position letters", 1, {"Position=x"}, row(1, SubPos) + "243");
        sub("sub template odd", 1, {"Template=@0-3@$VALUE"}, row(1, SubTemplate));
        sub("sub template pairs", 1, {"Template=@0-3@$VALUE$"}, "");

        // What the image builder or the device would refuse fails here first.
        pub("pub QoS empty", 1, {"QoS="}, row(1, PubQos));
        pub("pub QoS 5", 2, {"QoS=5"}, row(2, PubQos));
        pub("pub QoS -1", 1, {"QoS=-1"}, row(1, PubQos));
        pub("pub QoS with a blank", 1, {"QoS= 1"}, row(1, PubQos));
        pub("pub QoS 2", 1, {"QoS=2"}, "");
        sub("sub QoS 7", 1, {"QoS=7"}, row(1, SubQos));
        // The data type is matched without regard to case or surrounding blanks, so " string "
        // passes while Double and Foo fail.
        pub("pub data type Double", 1, {"DataType=Double", "Dimension=8"}, row(1, PubKnownType));
        pub("pub data type any case", 1, {"DataType= string ", "Dimension=3"}, "");
        sub("sub data type Foo", 1, {"DataType=Foo"}, row(1, SubKnownType));
        // Check boxes accept Y, N or empty in either case, and "1" fails.
        pub("pub check box 1", 1, {"Retained=1"},
            row(1, QStringLiteral("!! [MQTT Publish] Retained must be Y, N or empty")));
        pub("pub check box y", 1, {"OnChange=y", "Swap=n", "Swap_Word="}, "");
        sub("sub check box 1", 1, {"Swap_Word=1"},
            row(1, QStringLiteral("!! [MQTT Subscribe] Swap_Word must be Y, N or empty")));
        // FormatHex with "1" passes, so not every field is held to Y, N or empty.
        sub("sub carried check box unchecked", 1, {"FormatHex=1"}, "");
        // Position + Dimension must not exceed the byte count: 16 + 16 = 32 > 30 fails, while 16 +
        // 14 = 30 passes.
        pub("pub string 16 at 16 of 30", 1, {"DataType=String", "Dimension=16", "Position=16"},
            row(1, PubLastByte) + "30", 30);
        pub("pub string 14 at 16 of 30", 1, {"DataType=String", "Dimension=14", "Position=16"}, "",
            30);
        // Position 3 is within the bound 4 - 1, but 3 + 8 = 11 > 4. For the subscribe rows, 4 + 4
        // = 8 fits 8 bytes and 5 + 4 = 9 does not.
        pub("pub int 8 at 3 of 4", 1, {"Dimension=8", "Position=3"}, row(1, PubLastByte) + "4", 4);
        sub("sub int 4 at 4 of 8", 1, {"Dimension=4", "Position=4"}, "", 8);
        sub("sub int 4 at 5 of 8", 1, {"Dimension=4", "Position=5"}, row(1, SubLastByte) + "8", 8);
        // Bits 16 to 23 and 24 are bytes 2 and 3, whatever Position and Dimension say.
        sub("sub bit fields past the end", 1, {"Template=@a16.9@$VALUE$"},
            row(1, SubLastByte) + "3", 3);
        // "16.9" reaches bit 24 in byte 3 and needs 4 bytes, so 3 output bytes fail. "16.8" ends
        // in byte 2 and fits 4 bytes.
        sub("sub bit fields inside", 1, {"Template=@a16.8@$VALUE$"}, "", 4);
    }
    // row - 1 valid rules are placed before the changed one, so a message naming row N shows that
    // the earlier rules passed and that rows count from 1.
    void checks() {
        QFETCH(bool, publish);
        QFETCH(int, row);
        QFETCH(QStringList, changes);
        QFETCH(int, byteIn);
        QFETCH(int, byteOut);
        QFETCH(QString, message);
        TopicTable table;
        if (publish) {
            for (int i = 1; i < row; ++i)
                table.publish.append(validPublish());
            table.publish.append(validPublish(changes));
        } else {
            for (int i = 1; i < row; ++i)
                table.subscribe.append(validSubscribe());
            table.subscribe.append(validSubscribe(changes));
        }
        const TopicByteCounts counts{byteIn, byteOut};
        // value_or maps "no failure" to an empty string, which is what the valid rows expect.
        QCOMPARE(topicCheckFailure(table, counts, texts_).value_or(QString()), message);
    }

    // The editor's checks of both tables come first, so their messages stay as they were;
    // then the device's, publish rules first.
    void deviceChecksFollowTheEditorsChecks() {
        // The subscribe dimension error is an editor check, so it wins over the publish QoS error,
        // a device check. Once it is fixed, publish QoS fails before subscribe QoS in row 2.
        TopicTable table;
        table.publish = {validPublish({"QoS="})};
        table.subscribe = {validSubscribe({"Dimension=3"}), validSubscribe({"QoS=9"})};
        QCOMPARE(topicCheckFailure(table, {}, texts_), std::optional<QString>(row(1, SubInt)));
        table.subscribe[0] = validSubscribe();
        QCOMPARE(topicCheckFailure(table, {}, texts_), std::optional<QString>(row(1, PubQos)));
        table.publish[0] = validPublish();
        QCOMPARE(topicCheckFailure(table, {}, texts_), std::optional<QString>(row(2, SubQos)));
    }

    void moreRulesThanTheEditorHoldsFail() {
        // The message names row 1025 and a limit of 1024, so the limit is TopicEditorRows. One
        // rule fewer passes.
        TopicTable table;
        table.subscribe = QList<SubscribeRule>(TopicEditorRows + 1, validSubscribe());
        QCOMPARE(
            topicCheckFailure(table, {}, texts_),
            std::optional<QString>(row(
                1025, QStringLiteral("!! [MQTT Subscribe] The table holds at most 1024 rules"))));
        table.subscribe.removeLast();
        QCOMPARE(topicCheckFailure(table, {}, texts_), std::nullopt);
    }

    void publishErrorsComeFirst() {
        // The publish error in row 3 is reported before the subscribe error in row 1.
        TopicTable table;
        table.publish = {validPublish(), validPublish(), validPublish({"Dimension=3"})};
        table.subscribe = {validSubscribe({"DataType="})};
        QCOMPARE(topicCheckFailure(table, {}, texts_), std::optional<QString>(row(3, PubInt)));
        table.publish[2] = validPublish();
        QCOMPARE(topicCheckFailure(table, {}, texts_), std::optional<QString>(row(1, SubType)));
    }

    // A rule with a blank topic no longer ends the list: it fails, naming its list and row,
    // and the rules after it are checked.
    void aRuleWithoutTopicFails() {
        // A topic of blanks and a tab counts as missing. After topics are filled in, the second
        // subscribe rule's dimension is still checked.
        const QString PubTopic = QStringLiteral("!! [MQTT Publish] The topic is missing");
        const QString SubTopic = QStringLiteral("!! [MQTT Subscribe] The topic is missing");
        TopicTable table;
        table.publish = {validPublish(), validPublish({"Topic= \t "})};
        QCOMPARE(topicCheckFailure(table, {}, texts_), std::optional<QString>(row(2, PubTopic)));
        table.publish[1].topic = QStringLiteral("x");
        table.subscribe = {validSubscribe({"Topic="}), validSubscribe({"Dimension=0"})};
        QCOMPARE(topicCheckFailure(table, {}, texts_), std::optional<QString>(row(1, SubTopic)));
        table.subscribe[0].topic = QStringLiteral("x");
        QCOMPARE(topicCheckFailure(table, {}, texts_), std::optional<QString>(row(2, SubInt)));
    }

    // The editor's rules carry the rows they stand in; the failure names that row and the
    // column of the field.
    void aFailureNamesTheEditorsRowAndColumn() {
        // rows maps each rule to its editor row: publish rules to rows 1 and 7, and the subscribe
        // rule to row 3. Position 300 is above 243 with the default counts, so the failure is
        // reported as editor row 7, column 6, and the message also says row 7. The data type
        // failure reports column 4.
        TopicTable table;
        table.publish = {validPublish(), validPublish({"Position=300"})};
        table.subscribe = {validSubscribe({"DataType="})};
        const TopicRowNumbers rows{{1, 7}, {3}};
        const auto failure = firstTopicFailure(table, {}, texts_, rows);
        QVERIFY(failure);
        QCOMPARE(failure->list, TopicList::Publish);
        QCOMPARE(failure->row, 7);
        QCOMPARE(failure->column, 6);
        QCOMPARE(failure->message, row(7, PubPos) + QStringLiteral("243"));
        table.publish[1].position = QStringLiteral("5");
        const auto second = firstTopicFailure(table, {}, texts_, rows);
        QVERIFY(second);
        QCOMPARE(second->list, TopicList::Subscribe);
        QCOMPARE(second->row, 3);
        QCOMPARE(second->column, 4);
    }

    void failureMessageIsTheWholeSentence() {
        TopicTable table;
        table.publish = {validPublish({"DataType=Float", "Dimension=2"})};
        QCOMPARE(topicCheckFailure(table, {}, texts_),
                 std::optional<QString>(QStringLiteral(
                     "Error row 1!! [MQTT Publish] Dimension must be equal to 4 or 8")));
        table.publish[0].dimension = QStringLiteral("4");
        QCOMPARE(topicCheckFailure(table, {}, texts_), std::nullopt);
    }

    // A template is wrong only when it holds an odd number of "$", whatever stands between them;
    // "$$$$" passes.
    void templateDollars_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wrong");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("placeholder") << "$VALUE$" << false;
        QTest::newRow("one") << "$" << true;
        QTest::newRow("three") << "$VALUE$ $" << true;
        QTest::newRow("four") << "$$$$" << false;
        QTest::newRow("none") << "{\"v\": 1}" << false;
    }
    void templateDollars() {
        QFETCH(QString, text);
        QFETCH(bool, wrong);
        QCOMPARE(hasOddDollarSigns(text), wrong);
    }

    // A missing file, a value that is not an integer, or a missing element gives 244. Other values
    // are taken as written, even negative ones or ones over 244. The counts are found under a root
    // element of any name, as the <X> row shows.
    void byteCountsFromParGen_data() {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("no file") << QByteArray() << 244 << 244;
        QTest::newRow("both")
            << QByteArray("<Par_Gen><PROFINET_NB_IN>32</PROFINET_NB_IN><PROFINET_NB_OUT>8</"
                          "PROFINET_NB_OUT></Par_Gen>")
            << 32 << 8;
        QTest::newRow("not integers")
            << QByteArray("<Par_Gen><PROFINET_NB_IN>x</PROFINET_NB_IN><PROFINET_NB_OUT></"
                          "PROFINET_NB_OUT></Par_Gen>")
            << 244 << 244;
        QTest::newRow("missing in")
            << QByteArray("<Par_Gen><PROFINET_NB_OUT>0</PROFINET_NB_OUT></Par_Gen>") << 244 << 0;
        QTest::newRow("negative and over")
            << QByteArray("<X><PROFINET_NB_IN>-5</PROFINET_NB_IN><PROFINET_NB_OUT>1000</"
                          "PROFINET_NB_OUT></X>")
            << -5 << 1000;
        QTest::newRow("comment first")
            << QByteArray("<!--c--><Par_Gen><PROFINET_NB_IN>32</PROFINET_NB_IN></Par_Gen>") << 244
            << 244;
    }
    void byteCountsFromParGen() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, in);
        QFETCH(int, out);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
        // An empty byte array means that no file is written.
        if (!bytes.isEmpty()) writeTestFile(path, bytes);
        const TopicByteCounts counts = topicByteCountsOf(readParGen(path).params);
        QCOMPARE(counts.inputBytes, in);
        QCOMPARE(counts.outputBytes, out);
    }

    // The highest position is INT_MIN - 1 = -2147483649, which the message prints in full, so the
    // bound is computed in a type wider than int.
    void extremeByteCountDoesNotOverflow() {
        TopicTable table;
        table.publish = {validPublish()};
        TopicByteCounts counts;
        counts.inputBytes = INT_MIN;
        QCOMPARE(topicCheckFailure(table, counts, texts_),
                 std::optional<QString>(row(1, PubPos) + "-2147483649"));
    }

    // The element is left unclosed. Unlike a missing file, which gives the defaults, broken XML
    // makes readParGen throw AppError.
    void malformedParGenIsAnError() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
        writeTestFile(path, "<Par_Gen><PROFINET_NB_IN>1</Par_Gen>");
        QVERIFY_THROWS_EXCEPTION(AppError, readParGen(path));
    }
};

QTEST_GUILESS_MAIN(TestTopicChecks)
#include "test_topic_checks.moc"
