// The rule tables as CSV files: what spreadsheets write is read back into exactly those
// rules, every refusal names the CSV line and column and saves nothing, and an export
// imports back into the same rules, field by field.

#include "common/app_error.h"
#include "support/cli_run.h"
#include "support/test_support.h"
#include "texts/text_table.h"
#include "topics/csv_table.h"
#include "topics/rule_csv.h"
#include "topics/topic_columns.h"
#include "topics/topic_file.h"
#include "topics/topic_table.h"

#include <QDir>
#include <QTest>

// Registering the list type lets a data row carry the expected rules as one column and lets QFETCH
// and QCOMPARE handle it.
Q_DECLARE_METATYPE(QList<PublishRule>)

namespace {

// A rule from attribute names and values; every other field empty.
template <class Rule>
Rule ruleOf(const QList<RuleField<Rule>>& fields, const QList<QPair<QString, QString>>& values) {
    // Each given name is matched against every field's attribute. A name that no field carries is
    // dropped without a word, and if a name comes twice the later value wins.
    Rule rule;
    for (const auto& [name, value] : values)
        for (const RuleField<Rule>& field : fields)
            if (name == QLatin1String(field.attribute)) rule.*field.member = value;
    return rule;
}

// Retained, QoS and DataType are fixed at N, 0 and Int, so a test only varies the other five
// columns. For example, pub("c", "4", "2", "", "second") is the rule that the CSV row
// "c,N,0,Int,4,2,,second" must import to.
PublishRule pub(const QString& topic, const QString& dimension, const QString& position,
                const QString& templateText, const QString& mnemonic) {
    return ruleOf(publishRuleFields(), {{"Topic", topic},
                                        {"Retained", "N"},
                                        {"QoS", "0"},
                                        {"DataType", "Int"},
                                        {"Dimension", dimension},
                                        {"Position", position},
                                        {"Template", templateText},
                                        {"Mnemonic", mnemonic}});
}

// The UTF-8 byte-order mark, which a spreadsheet may write before the header.
const QByteArray Bom = "\xEF\xBB\xBF";
// These are eight of the seventeen publish columns that an export writes, in export order; an
// import accepts a header that leaves columns out.
const QByteArray Header = "Topic,Retained,QoS,DataType,Dimension,Position,Template,Mnemonic";

QByteArray manyRows(int count) {
    QByteArray csv = Header + "\r\n";
    for (int i = 1; i <= count; ++i)
        csv += "t/" + QByteArray::number(i) + ",N,0,Int,2," + QByteArray::number(i % 31) +
               ",$VALUE$,m" + QByteArray::number(i) + "\r\n";
    return csv;
}
// Builds the same rules that manyRows writes as text, so importing manyRows(n) must give back
// exactly manyRules(n).
QList<PublishRule> manyRules(int count) {
    QList<PublishRule> rules;
    for (int i = 1; i <= count; ++i)
        rules.append(pub("t/" + QString::number(i), "2", QString::number(i % 31), "$VALUE$",
                         "m" + QString::number(i)));
    return rules;
}

// Looks the column up by its number among the list's columns; a number that no column has counts
// as not a check box.
bool isCheckBox(TopicList list, int column) {
    for (const TopicColumn& c : topicColumns(list))
        if (c.column == column) return c.editor == TopicCellEditor::CheckBox;
    return false;
}

// Every field of every rule different, with the characters CSV has to protect.
TopicTable largestTable() {
    // Each entry tests one CSV hazard: a separator, quotes, CR LF, a lone LF, blanks at both ends
    // that must not be trimmed, non-ASCII text, an empty string and a lone quote.
    const QStringList nasty = {QStringLiteral("a,b;c"),
                               QStringLiteral("say \"hi\""),
                               QStringLiteral("two\r\nlines"),
                               QStringLiteral("lf\nonly"),
                               QStringLiteral(" padded "),
                               QStringLiteral("Grüße 温度 °C"),
                               QString(),
                               QStringLiteral("\"")};
    TopicTable table;
    // One rule per editor row, so both lists are as full as a list may be; the export check below
    // expects the count to be 1024.
    for (int i = 0; i < TopicEditorRows; ++i) {
        // The row and field prefix makes each field distinct and never blank, so no rule is
        // skipped as empty. For example, row 3, field 2 gives "3-2-" plus nasty[5], which is
        // "3-2-Grüße 温度 °C".
        const auto text = [&](int field) {
            return QStringLiteral("%1-%2-").arg(i).arg(field) + nasty[(i + field) % nasty.size()];
        };
        PublishRule p;
        // f counts the fields in the order publishRuleFields lists them, so the same field always
        // gets the same nasty entry on a given row.
        int f = 0;
        for (const RuleField<PublishRule>& field : publishRuleFields())
            p.*field.member = text(f++);
        // Drop-down and check-box columns hold what their lists offer.
        const QStringList boxes = {QStringLiteral("Y"), QStringLiteral("N"), QString()};
        for (const RuleField<PublishRule>& field : publishRuleFields())
            if (isCheckBox(TopicList::Publish, field.column))
                p.*field.member = boxes[(i + field.column) % 3];
        // The round trip below expects every rule to pass the import's checks, so the pick-list
        // and number fields get accepted values in place of the nasty texts.
        p.qos = QString::number(i % 3);
        p.dataType = QStringLiteral("Float");
        p.dimension = QStringLiteral("4");
        p.position = QString::number(i % 240);
        // The template holds quotes and a CR LF inside the JSON, so the export must quote it and
        // the import must keep the break as it was.
        p.templateText = QStringLiteral("{\"v\": $VALUE$,\r\n \"n\": \"%1\"}").arg(i);
        // This overrides the rotation above: OnTimer is Y on odd rows and empty on even ones.
        p.onTimer = i % 2 ? QStringLiteral("Y") : QString();
        p.time = QString::number(i + 1);
        SubscribeRule s;
        f = 0;
        for (const RuleField<SubscribeRule>& field : subscribeRuleFields())
            s.*field.member = text(f++);
        for (const RuleField<SubscribeRule>& field : subscribeRuleFields())
            if (isCheckBox(TopicList::Subscribe, field.column))
                s.*field.member = boxes[(i + field.column) % 3];
        s.qos = QString::number((i + 1) % 3);
        s.dataType = QStringLiteral("SInt");
        s.dimension = QString::number(1 + i % 3);
        s.position = QString::number(i % 200);
        // Unlike the publish template, this one holds a lone LF, so both kinds of line break
        // travel inside quoted fields.
        s.templateText = QStringLiteral("@a%1.3@;\n@b%2.2@").arg(i % 64).arg(i % 64 + 3);
        table.publish.append(p);
        table.subscribe.append(s);
    }
    return table;
}

} // namespace

class TestRuleCsv : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // This is set again by init before every test, so each test starts in a fresh "Plant A"
    // directory.
    QString dir_;
    TextTable texts_;
    QString path(const QString& name) const { return QDir(dir_).filePath(name); }
    // The configuration file that rules import writes into and rules export reads from.
    QString topics() const { return path(QStringLiteral("MQTT_Set_Topic.xml")); }

private slots:
    // The texts are loaded once for the whole case and handed to each direct importRulesCsv call.
    void initTestCase() { texts_.loadDefaults(); }

    void init() {
        // The directory is removed and made again, so no topic file left by an earlier test can
        // satisfy a later one. A ParGen.xml with both PROFINET counts is written into it every
        // time.
        dir_ = QDir(tmp_.path()).filePath(QStringLiteral("PROJECTS/Plant A"));
        QDir(dir_).removeRecursively();
        QDir().mkpath(dir_);
        writeTestFile(path(QStringLiteral("ParGen.xml")),
                      "<Par_Gen><PROFINET_NB_IN>32</PROFINET_NB_IN>"
                      "<PROFINET_NB_OUT>32</PROFINET_NB_OUT></Par_Gen>");
    }

    // Each file goes through `rules import`: the rules it gives, or its message and a
    // configuration left byte for byte as it was.
    void importFile_data() {
        // An empty message means the import must succeed with exactly the listed rules; otherwise
        // it must fail with text containing that message.
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QList<PublishRule>>("rules");
        QTest::addColumn<QString>("message");

        // The first three rows describe these same two rules with different separators, marks and
        // line ends, so they all share this one expectation.
        const QList<PublishRule> two = {pub("a/b", "2", "0", "$VALUE$", "first"),
                                        pub("c", "4", "2", "", "second")};
        QTest::newRow("comma, mark, CR LF")
            << Bom + Header + "\r\na/b,N,0,Int,2,0,$VALUE$,first\r\nc,N,0,Int,4,2,,second\r\n"
            << two << QString();
        QTest::newRow("semicolon, no mark, LF")
            << QByteArray("Topic;Retained;QoS;DataType;Dimension;Position;Template;Mnemonic\n"
                          "a/b;N;0;Int;2;0;$VALUE$;first\nc;N;0;Int;4;2;;second")
            << two << QString();
        // The separator is taken from the header. Once it is a semicolon, unquoted commas in a
        // field stay as text.
        QTest::newRow("semicolon file keeps commas in fields")
            << QByteArray("Topic;Retained;QoS;DataType;Dimension;Position;Template;Mnemonic\n"
                          "a,b;N;0;Int;2;0;x,y;one, two\n")
            << QList<PublishRule>{pub("a,b", "2", "0", "x,y", "one, two")} << QString();
        QTest::newRow("quoted line breaks")
            << Bom + Header +
                   "\r\nt,N,0,Int,2,0,\"{\r\n\"\"v\"\": $VALUE$\n}\",\"two\r\nlines\"\r\n"
            << QList<PublishRule>{pub("t", "2", "0", "{\r\n\"v\": $VALUE$\n}", "two\r\nlines")}
            << QString();
        // Inside quotes a doubled quote is one quote, so `""""` is a field holding a single quote
        // character.
        QTest::newRow("doubled quotes")
            << Header + "\n\"say \"\"hi\"\"\",N,0,Int,1,5,\"\"\"$VALUE$\"\"\",\"\"\"\"\n"
            << QList<PublishRule>{pub("say \"hi\"", "1", "5", "\"$VALUE$\"", "\"")} << QString();
        QTest::newRow("non-ASCII text")
            << Bom + Header + "\r\nHalle 3/Temperatur,N,0,Int,2,0,°C $VALUE$,Grüße 温度\r\n"
            << QList<PublishRule>{pub("Halle 3/Temperatur", "2", "0", "°C $VALUE$", "Grüße 温度")}
            << QString();
        // Template is missing from the header, so it is empty in the rule. The record of commas
        // only and the blank line both count as empty and are skipped.
        QTest::newRow("columns reordered, some missing, empty records skipped")
            << QByteArray("Mnemonic,Position,Topic,Dimension,DataType,QoS,Retained\n"
                          "m,7,x,8,Int,0,N\n,,,,,,\n\n")
            << QList<PublishRule>{pub("x", "8", "7", "", "m")} << QString();
        QTest::newRow("1024 rules") << manyRows(1024) << manyRules(1024) << QString();

        // Blanks around a pick-list value are taken off, and the case is set to the list's own
        // spelling: " y " gives "Y" and " float " gives "Float".
        QTest::newRow("pick lists in any case, with blanks")
            << Header + "\na/b, y , 1 , float ,4,0,,m\n"
            << QList<PublishRule>{[] {
                   PublishRule r = pub("a/b", "4", "0", "", "m");
                   r.retained = "Y";
                   r.qos = "1";
                   r.dataType = "Float";
                   return r;
               }()}
            << QString();
        // Check failures name the column by its field number: QoS is the third field, hence column
        // 3.
        QTest::newRow("QoS not on the list")
            << Header + "\na,N,3,Int,2,0,,m\n"
            << QList<PublishRule>()
            << QStringLiteral("line 2, column 3: \"QoS\": \"3\" is not one of \"0\", \"1\", "
                              "\"2\"; nothing was imported");
        QTest::newRow("data type not on the list")
            << Header + "\na,N,0,Double,2,0,,m\n"
            << QList<PublishRule>()
            << QStringLiteral("line 2, column 4: \"DataType\": \"Double\" is not one of \"Int\", "
                              "\"SInt\", \"Float\", \"String\", \"Base64\"");
        QTest::newRow("check box neither Y nor N")
            << Header + "\na,yes,0,Int,2,0,,m\n"
            << QList<PublishRule>()
            << QStringLiteral("line 2, column 2: \"Retained\": \"yes\" is not one of \"Y\", \"N\"");
        // FormatHex is not in Header, yet a file may name it, and its value must still be Y or N;
        // "x" is refused as its seventh field.
        QTest::newRow("a check box of a hidden column")
            << QByteArray("Topic,Retained,QoS,DataType,Dimension,Position,FormatHex,Mnemonic\n"
                          "a,N,0,Int,2,0,x,m\n")
            << QList<PublishRule>()
            << QStringLiteral("line 2, column 7: \"FormatHex\": \"x\" is not one of");
        // The ",,," line is an empty record and is skipped, which leaves the header alone.
        QTest::newRow("only the header")
            << Bom + Header + "\r\n,,,\r\n"
            << QList<PublishRule>()
            << QStringLiteral("the file holds no rules, only the header row");
        // Errors found while reading count the column in characters. "a,N,0,Int,2,0,," is 15
        // characters long, so the long eighth field starts at column 16.
        QTest::newRow("a field past the limit")
            << Header + "\na,N,0,Int,2,0,," + QByteArray(MaxTopicFieldChars + 1, 'x') + "\n"
            << QList<PublishRule>()
            << QStringLiteral("line 2, column 16: the field is longer than 65535 characters");
        // The quoted content is MaxTopicFieldChars x's and then a doubled quote, which is one
        // character. That makes it one character over the limit, though no plain run of x's
        // exceeds it.
        QTest::newRow("a quoted field past the limit")
            << Header + "\na,N,0,Int,2,0,,\"" + QByteArray(MaxTopicFieldChars, 'x') + "\"\"\"\n"
            << QList<PublishRule>()
            << QStringLiteral("line 2, column 16: the field is longer than 65535 characters");
        // The limit counts characters, not bytes: each character here takes several bytes in
        // UTF-8, yet the field is exactly at the limit and is accepted.
        QTest::newRow("a field of multi-byte characters at the limit")
            << Header + "\na,N,0,Int,2,0,," + QString(MaxTopicFieldChars, QChar(0x6E29)).toUtf8() +
                   "\n"
            << QList<PublishRule>{pub("a", "2", "0", "",
                                      QString(MaxTopicFieldChars, QChar(0x6E29)))}
            << QString();
        // The 300 extra commas add 300 empty fields to the eight, well over the 256-field bound.
        QTest::newRow("too many fields")
            << Header + "\na,N,0,Int,2,0,,m" + QByteArray(300, ',') + "\n"
            << QList<PublishRule>() << QStringLiteral("the record has more than 256 fields");
        QTest::newRow("unknown column")
            << QByteArray("Topic,Retained,Colour,QoS\nt,N,red,0\n") << QList<PublishRule>()
            << QStringLiteral(
                   "line 1, column 3: unknown column \"Colour\" (the columns are Topic,");
        QTest::newRow("a row failing a check")
            << Bom + Header + "\r\na,N,0,Int,2,0,,m\r\nb,N,0,Int,3,0,,m\r\n"
            << QList<PublishRule>()
            << QStringLiteral("line 3, column 5: \"Dimension\": Error row 2!! [MQTT Publish] "
                              "Dimension must be equal to 1 or 2 or 4 or 8");
        QTest::newRow("a failing field after a quoted line break")
            << Header + "\n\"a\nb\",N,0,Int,2,32,,m\n"
            << QList<PublishRule>()
            << QStringLiteral("line 3, column 6: \"Position\": Error row 1!! [MQTT Publish] "
                              "Position must be beetween 0 and 31");
        // An empty file and a file holding only the mark give the same message.
        QTest::newRow("empty file")
            << QByteArray() << QList<PublishRule>() << QStringLiteral("the file is empty");
        QTest::newRow("only a mark")
            << Bom << QList<PublishRule>() << QStringLiteral("the file is empty");
        QTest::newRow("1025 rules")
            << manyRows(1025) << QList<PublishRule>()
            << QStringLiteral("line 1026, column 1: the file holds more rules than a list can "
                              "hold (at most 1024); nothing was imported");
        // Only fully empty records are skipped. A topic of one blank stops the whole import, even
        // with good rules on either side.
        QTest::newRow("a blank topic between rules")
            << Header + "\na,N,0,Int,2,0,,m\n ,N,0,Int,2,0,,m\nb,N,0,Int,2,0,,m\n"
            << QList<PublishRule>()
            << QStringLiteral("line 3, column 1: \"Topic\": the topic is empty");
        // An open quote takes everything to the end of the file, so the error points at the
        // quote's own character, 15.
        QTest::newRow("a quote left open")
            << Header + "\na,N,0,Int,2,0,\"$VALUE$,m\n"
            << QList<PublishRule>()
            << QStringLiteral("line 2, column 15: the quoted field is never closed");
        // In `"Int"x` the x is character 12 of the line.
        QTest::newRow("text after a closing quote")
            << Header + "\na,N,0,\"Int\"x,2,0,,m\n"
            << QList<PublishRule>()
            << QStringLiteral("line 2, column 12: text follows the closing quote");
        // Unlike the character columns above, this column is the field number: extra is the ninth
        // field against an eight-column header.
        QTest::newRow("more fields than columns")
            << Header + "\na,N,0,Int,2,0,,m,extra\n"
            << QList<PublishRule>()
            << QStringLiteral("line 2, column 9: the record has more fields than the header");
        // These bytes are not valid UTF-8, and the message names only the line, with no column.
        QTest::newRow("not UTF-8")
            << Header + "\na,N,0,Int,2,0,,Gr\xFC\xDF"
                        "e\n"
            << QList<PublishRule>() << QStringLiteral("line 2: the text is not UTF-8");
    }

    // The configuration holds one publish and one subscribe rule, so a success must replace the
    // publish list while leaving the subscribe list, and a failure must keep the file byte for
    // byte.
    void importFile() {
        QFETCH(QByteArray, csv);
        QFETCH(QList<PublishRule>, rules);
        QFETCH(QString, message);

        TopicTable before;
        before.publish = {pub("old", "2", "0", "", "kept until a good import")};
        before.subscribe = {ruleOf(subscribeRuleFields(), {{"Topic", "s"},
                                                           {"QoS", "1"},
                                                           {"DataType", "String"},
                                                           {"Dimension", "4"},
                                                           {"Position", "0"},
                                                           {"Mnemonic", "sm"}})};
        saveTopicTable(before, topics());
        const QByteArray beforeBytes = readTestFile(topics());
        writeTestFile(path(QStringLiteral("rules.csv")), csv);

        // The command takes the project directory, the list name and the CSV path, in that order.
        const CliRun run = runCli({QStringLiteral("rules"), QStringLiteral("import"), dir_,
                                   QStringLiteral("publish"), path(QStringLiteral("rules.csv"))});
        if (message.isEmpty()) {
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            const TopicTable after = readTopicFile(topics()).table;
            QCOMPARE(after.publish.size(), rules.size());
            QCOMPARE(after.publish, rules);
            QCOMPARE(after.subscribe, before.subscribe);
        } else {
            // A refused file exits with 1, unlike a usage error, which exits with 2 in usage
            // below.
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(message), qPrintable(run.err));
            // Every refusal must also name the CSV file it came from.
            QVERIFY2(run.err.contains(QStringLiteral("rules.csv")), qPrintable(run.err));
            QCOMPARE(readTestFile(topics()), beforeBytes);
        }
    }

    // The bytes of an export, written out by hand.
    void exportBytes() {
        TopicTable table;
        PublishRule rule = pub("a,b", "2", "0", "x\r\ny \"q\"", "Grüße");
        rule.formatHex = QStringLiteral("Y");
        PublishRule empty; // blanks and a check box: no rule, and no record
        empty.topic = QStringLiteral(" ");
        empty.retained = QStringLiteral("Y");
        // The empty rules stand on both sides of the real one, and neither leaves a record in the
        // output.
        table.publish = {empty, rule, empty};
        // A field is quoted only when it holds the separator, a quote or a line break, with quotes
        // inside doubled. Every record, the last one included, ends in CR LF, and text is written
        // as UTF-8.
        const QByteArray expected =
            "\xEF\xBB\xBF"
            "Topic,Retained,QoS,DataType,Dimension,Position,IPAddress,FormatHex,InputTemplate,"
            "Template,OnChange,OnCMD,OnTimer,Time,Swap,Swap_Word,Mnemonic\r\n"
            "\"a,b\",N,0,Int,2,0,,Y,,\"x\r\ny \"\"q\"\"\",,,,,,,Gr\xC3\xBC\xC3\x9F"
            "e\r\n";
        QCOMPARE(rulesCsv(table, RuleList::Publish), expected);
        // An empty list still gives the mark and the header. The subscribe header has its own
        // fifteen columns.
        QCOMPARE(rulesCsv(table, RuleList::Subscribe),
                 QByteArray("\xEF\xBB\xBFTopic,Retained,QoS,DataType,Dimension,Position,IPAddress,"
                            "Port,EthType,InputTemplate,FormatHex,Template,Swap,Swap_Word,"
                            "Mnemonic\r\n"));
    }

    // Cells a spreadsheet would run as formulas are written with one leading apostrophe,
    // which the import takes off again: export then import is exact.
    void formulaCells() {
        TopicTable table;
        table.publish = {pub("t", "1", "0", "", "=1+2"), pub("u", "1", "1", "", "'=HYPERLINK(x)")};
        // The leading characters tried are =, @, a tab, -, + and a CR. The second mnemonic already
        // begins with an apostrophe and still gets one more.
        table.publish[0].ipAddress = QStringLiteral("@SUM(A1)");
        table.publish[0].inputTemplate = QStringLiteral("\tx");
        table.publish[1].ipAddress = QStringLiteral("-2");
        table.publish[1].inputTemplate = QStringLiteral("\rx");
        table.publish[1].time = QStringLiteral("+3");
        const QByteArray csv = rulesCsv(table, RuleList::Publish);
        const QByteArray header = "\xEF\xBB\xBFTopic,Retained,QoS,DataType,Dimension,Position,"
                                  "IPAddress,FormatHex,InputTemplate,Template,OnChange,OnCMD,"
                                  "OnTimer,Time,Swap,Swap_Word,Mnemonic\r\n";
        // The CR makes the field quoted, and the added apostrophe goes inside the quotes. The tab
        // alone leaves the field unquoted.
        QCOMPARE(csv, header + "t,N,0,Int,1,0,'@SUM(A1),,'\tx,,,,,,,,'=1+2\r\n"
                               "u,N,0,Int,1,1,'-2,,\"'\rx\",,,,,'+3,,,''=HYPERLINK(x)\r\n");
        // Importing into an empty table must give back the exact rules that were exported, with
        // every added apostrophe taken off again.
        const TopicTable back = importRulesCsv(TopicTable(), RuleList::Publish, csv, false,
                                               TopicByteCounts{}, texts_, QStringLiteral("f.csv"));
        QCOMPARE(back.publish, table.publish);
        // Only the one apostrophe before such a character is taken; others are text.
        const TopicTable typed =
            importRulesCsv(TopicTable(), RuleList::Publish,
                           Header + "\n'plain,N,0,Int,1,0,,'=x\nb,N,0,Int,1,1,,'''@y\n", false,
                           TopicByteCounts{}, texts_, QStringLiteral("t.csv"));
        // Here "'plain" keeps its apostrophe because p is not a formula character, "'=x" loses
        // one, and "'''@y" loses only one of its three.
        QCOMPARE(typed.publish.at(0).topic, QStringLiteral("'plain"));
        QCOMPARE(typed.publish.at(0).mnemonic, QStringLiteral("=x"));
        QCOMPARE(typed.publish.at(1).mnemonic, QStringLiteral("''@y"));
    }

    // Files far beyond the limits are refused early, and the table stays as it was: 8 million
    // one-letter rows, a 10 MB field of doubled quotes, 16 million separators or line breaks,
    // and the same within the 4 MiB a file may have. The reader stops at its bounds whatever
    // it is given; the command refuses a file over 4 MiB unread. (Their peak memory is
    // measured by bench_rule_csv.)
    void hostileFiles_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("message");
        const QString tooManyRules =
            QStringLiteral("line 1026, column 1: the file holds more rules");
        const QString fieldTooLong = QStringLiteral("the field is longer than 65535 characters");
        const QString tooManyFields = QStringLiteral("the record has more than 256 fields");
        // Each row count is used twice: once above the command's 4 MiB limit and once just under
        // it. The larger file is refused unread, while the smaller one reaches the reader and is
        // stopped by its own bounds.
        for (const int rows : {8'000'000, 2'000'000})
            QTest::addRow("%d rows", rows)
                << Header + "\n" + QByteArray("a\n").repeated(rows - 1) << tooManyRules;
        // The fields of doubled quotes come in the same pair: 10 MB over the byte limit and 4 MB
        // under it.
        for (const int pairs : {5'000'000, 2'000'000})
            QTest::addRow("field of %d doubled quotes", pairs)
                << Header + "\na,N,0,Int,2,0,,\"" + QByteArray("\"\"").repeated(pairs) + "\"\n"
                << fieldTooLong;
        // The comma-only files come in the same pair, while 16 million line breaks give only the
        // case over the limit.
        for (const int commas : {16'000'000, 4'000'000})
            QTest::addRow("%d commas", commas) << QByteArray(commas, ',') << tooManyFields;
        QTest::newRow("16 million line breaks")
            << QByteArray(16'000'000, '\n') << QStringLiteral("the file is empty");
    }
    void hostileFiles() {
        QFETCH(QByteArray, csv);
        QFETCH(QString, message);
        TopicTable before;
        before.publish = manyRules(3);
        // This stays empty unless importRulesCsv throws, so the check below fails if a hostile
        // file is accepted.
        QString thrown;
        try {
            importRulesCsv(before, RuleList::Publish, csv, false, TopicByteCounts{}, texts_,
                           QStringLiteral("big.csv"));
        } catch (const AppError& e) {
            thrown = e.message();
        }
        QVERIFY2(thrown.contains(message), qPrintable(thrown));

        saveTopicTable(before, topics());
        const QByteArray beforeBytes = readTestFile(topics());
        writeTestFile(path(QStringLiteral("big.csv")), csv);
        const CliRun run = runCli({QStringLiteral("rules"), QStringLiteral("import"), dir_,
                                   QStringLiteral("publish"), path(QStringLiteral("big.csv"))});
        QCOMPARE(run.exitCode, 1);
        // Only a file over MaxRuleCsvBytes gets the size message from the command. Every other
        // file must fail with the reader's own message.
        const QString expected = csv.size() > MaxRuleCsvBytes
                                     ? QStringLiteral("is too large (%1 bytes; at most 4194304 "
                                                      "are accepted)")
                                           .arg(csv.size())
                                     : message;
        QVERIFY2(run.err.contains(expected), qPrintable(run.err));
        QCOMPARE(readTestFile(topics()), beforeBytes);
    }

    // No writer saves a topic file its reader would refuse: a field or a file past the
    // bounds is refused naming the bound, and the old file stays.
    void writerKeepsTheReadersBounds() {
        TopicTable before;
        before.publish = manyRules(2);
        saveTopicTable(before, topics());
        const QByteArray beforeBytes = readTestFile(topics());
        TopicTable tooLong = before;
        // The field is one character over the limit, on the second rule, which the message calls
        // row 2.
        tooLong.publish[1].templateText = QString(MaxTopicFieldChars + 1, u'x');
        QString message;
        try {
            saveTopicTable(tooLong, topics());
        } catch (const AppError& e) {
            message = e.message();
        }
        // The message counts rows from 1 and names both the field and its length.
        QVERIFY2(message.contains(QStringLiteral("MQTT_Publish row 2, \"Template\" holds 65536 "
                                                 "characters, more than the 65535")),
                 qPrintable(message));
        QCOMPARE(readTestFile(topics()), beforeBytes);
        // 1024 rules with three fields of 1,000 quotes (6 bytes each in XML): 18 MB.
        TopicTable tooLarge;
        for (int i = 0; i < TopicEditorRows; ++i) {
            PublishRule rule = pub("t" + QString::number(i), "1", "0", "", "m");
            // Quotes grow when written to XML, so three fields of them on every rule push the file
            // past its byte bound, though no single field is near its own limit.
            rule.templateText = QString(1000, u'"');
            rule.ipAddress = rule.templateText;
            rule.inputTemplate = rule.templateText;
            tooLarge.publish.append(rule);
        }
        message.clear();
        try {
            saveTopicTable(tooLarge, topics());
        } catch (const AppError& e) {
            message = e.message();
        }
        QVERIFY2(
            message.contains(QStringLiteral("bytes, more than the 16777216 bytes it may hold")),
            qPrintable(message));
        QCOMPARE(readTestFile(topics()), beforeBytes);
    }

    // Export then import of the largest configuration gives every field back.
    void roundTripLargest() {
        const TopicTable table = largestTable();
        // One set of counts is shared by both imports, and the subscribe import builds on back,
        // which already holds the imported publish list.
        TopicByteCounts counts;
        TopicTable back;
        back = importRulesCsv(back, RuleList::Publish, rulesCsv(table, RuleList::Publish), false,
                              counts, texts_, QStringLiteral("p.csv"));
        back = importRulesCsv(back, RuleList::Subscribe, rulesCsv(table, RuleList::Subscribe),
                              false, counts, texts_, QStringLiteral("s.csv"));
        QCOMPARE(back.publish.size(), TopicEditorRows);
        QCOMPARE(back.subscribe.size(), TopicEditorRows);
        for (int i = 0; i < TopicEditorRows; ++i) {
            // Comparing field by field names the field that differs when this fails, where a
            // whole-rule compare would not.
            for (const RuleField<PublishRule>& f : publishRuleFields())
                QCOMPARE(back.publish[i].*f.member, table.publish[i].*f.member);
            for (const RuleField<SubscribeRule>& f : subscribeRuleFields())
                QCOMPARE(back.subscribe[i].*f.member, table.subscribe[i].*f.member);
        }

        // The same through the command-line tool, from one configuration into another.
        writeTestFile(path(QStringLiteral("ParGen.xml")), "<Par_Gen/>");
        // The table is saved into Plant A, whose ParGen.xml has just been replaced with an empty
        // one.
        saveTopicTable(table, topics());
        // Plant B gets no ParGen.xml at all and no topic file, and both lists must still import
        // into it.
        const QString other = QDir(tmp_.path()).filePath(QStringLiteral("PROJECTS/Plant B"));
        QDir(other).removeRecursively();
        QDir().mkpath(other);
        for (const QString& list : {QStringLiteral("publish"), QStringLiteral("subscribe")}) {
            const QString csv = path(list + QStringLiteral(".csv"));
            const CliRun out =
                runCli({QStringLiteral("rules"), QStringLiteral("export"), dir_, list, csv});
            QVERIFY2(out.exitCode == 0, qPrintable(out.err));
            // The command reports the rule count and the path in the platform's own separators.
            QCOMPARE(out.out.trimmed(), QStringLiteral("1024 %1 rules written to %2")
                                            .arg(list, QDir::toNativeSeparators(csv)));
            const CliRun in =
                runCli({QStringLiteral("rules"), QStringLiteral("import"), other, list, csv});
            QVERIFY2(in.exitCode == 0, qPrintable(in.err));
        }
        const TopicTable copied =
            readTopicFile(QDir(other).filePath(QStringLiteral("MQTT_Set_Topic.xml"))).table;
        QCOMPARE(copied.publish, table.publish);
        QCOMPARE(copied.subscribe, table.subscribe);
    }

    // --append keeps the rules there are (up to the first blank topic) and counts them in.
    void append() {
        // With 1000 rules kept, 24 more fill the list to its 1024 and 25 overflow it.
        TopicTable before;
        before.publish = manyRules(1000);
        saveTopicTable(before, topics());
        const QByteArray beforeBytes = readTestFile(topics());
        const QString csv = path(QStringLiteral("more.csv"));
        const QStringList args = {QStringLiteral("rules"),
                                  QStringLiteral("import"),
                                  dir_,
                                  QStringLiteral("publish"),
                                  csv,
                                  QStringLiteral("--append")};

        writeTestFile(csv, manyRows(25));
        CliRun run = runCli(args);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral(
                     "line 26, column 1: \"Topic\": the list would hold 1025 rules")),
                 qPrintable(run.err));
        QCOMPARE(readTestFile(topics()), beforeBytes);

        writeTestFile(csv, manyRows(24));
        run = runCli(args);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const TopicTable after = readTopicFile(topics()).table;
        // Appended rules come after the kept ones, in file order.
        QCOMPARE(after.publish, manyRules(1000) + manyRules(24));

        // A failing imported rule is named by its CSV line, not by its row in the table.
        writeTestFile(csv, Header + "\nz,N,0,Float,2,0,,m\n");
        // With three rules kept, the imported rule becomes row 4. A Float with dimension 2 fails
        // its check, and the message gives both its CSV line and that row.
        TopicTable small;
        small.publish = manyRules(3);
        saveTopicTable(small, topics());
        run = runCli(args);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("line 2, column 5: \"Dimension\": Error row 4")),
                 qPrintable(run.err));

        // A rule already there that fails its check stops the import too, and says so.
        small.publish[1].dimension = QStringLiteral("3");
        // Once an existing rule fails its check, even a good file is refused before any of its
        // rules are added.
        saveTopicTable(small, topics());
        writeTestFile(csv, manyRows(1));
        run = runCli(args);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("nothing imported: a rule already in the "
                                                 "configuration fails its check: Error row 2")),
                 qPrintable(run.err));
    }

    void usage_data() {
        // Each argument list is wrong in its shape alone, so the command stops with its usage text
        // before it looks at the directory or the file.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("neither export nor import") << QStringList{"send", "D", "publish", "f"};
        QTest::newRow("no such list") << QStringList{"export", "D", "both", "f"};
        QTest::newRow("no file") << QStringList{"import", "D", "publish"};
        QTest::newRow("append on export") << QStringList{"export", "D", "publish", "f", "--append"};
        QTest::newRow("unknown option") << QStringList{"import", "D", "publish", "f", "--merge"};
    }
    void usage() {
        QFETCH(QStringList, args);
        const CliRun run = runCli(QStringList{QStringLiteral("rules")} + args);
        // Exit code 2 marks a usage error, unlike the 1 for a refused file.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(QStringLiteral("usage: qs40283-cli rules")));
    }

    // The reader alone: where fields and records begin.
    void readerLines() {
        const CsvTable table =
            readCsv("a;\"b\r\nc\";d\r\n\r\n\"e\"\"\"\n", QStringLiteral("x.csv"));
        QCOMPARE(table.separator, QChar(u';'));
        // The empty record on line 3 is left out: a file of empty lines takes no memory.
        QCOMPARE(table.records.size(), 2);
        QCOMPARE(table.records[0].fields, (QStringList{"a", "b\r\nc", "d"}));
        QCOMPARE(table.records[0].fieldLines, (QList<int>{1, 1, 2}));
        QCOMPARE(table.records[1].fields, QStringList{QStringLiteral("e\"")});
        QCOMPARE(table.records[1].line(), 4);
        // One byte-order mark is taken off; a second one is text and stays (found by fuzzing).
        const CsvTable marks = readCsv(Bom + Bom + "a\n", QString());
        // After the first mark is taken off, the second survives as U+FEFF at the start of the
        // first field.
        QCOMPARE(marks.records[0].fields, QStringList{QStringLiteral("\uFEFFa")});
        // Writing that field and reading it back gives the same text, so a write must protect a
        // leading mark from being taken off.
        QCOMPARE(readCsv(writeCsv({marks.records[0].fields}), QString()).records[0].fields,
                 marks.records[0].fields);
        // A separator at the end of a record is one more, empty field.
        QCOMPARE(readCsv("a,\n", QString()).records[0].fields, (QStringList{"a", ""}));
    }
};

// This builds a test program without a GUI application. It runs initTestCase once, then init
// before each test slot, and the data slots supply the rows.
QTEST_GUILESS_MAIN(TestRuleCsv)
#include "test_rule_csv.moc"
