// The byte map: which input bytes publish rules read and which output bits subscribe rules
// write, and what is found about them; then `qs40283-cli map` over a configuration.

#include "support/cli_run.h"
#include "support/test_support.h"
#include "topics/byte_map.h"
#include "topics/topic_table.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

// Registering the rule lists as metatypes lets QTest carry them as columns in map_data and fetch
// them in map.
Q_DECLARE_METATYPE(QList<PublishRule>)
Q_DECLARE_METATYPE(QList<SubscribeRule>)

namespace {

// Position and dimension stay text, so rows can pass values that do not parse, such as "x" or an
// empty dimension, and see the rule reported as not placed.
PublishRule pubAt(const QString& position, const QString& dimension) {
    PublishRule rule;
    rule.topic = QStringLiteral("p");
    rule.dataType = QStringLiteral("String");
    rule.position = position;
    rule.dimension = dimension;
    return rule;
}

// Rows use templateText for bit fields written "@name offset.width@". In the expected maps these
// are placed by absolute bit from the start of the area, not by the rule's own position:
// "@x8.2@@y12.2@" on a rule at position 0 lands on byte 1 with mask 0x33.
SubscribeRule subAt(const QString& position, const QString& dimension,
                    const QString& templateText = QString()) {
    SubscribeRule rule;
    rule.topic = QStringLiteral("s");
    rule.dataType = QStringLiteral("String");
    rule.position = position;
    rule.dimension = dimension;
    rule.templateText = templateText;
    return rule;
}

// "1 1,2 -": per byte the rules using it (numbered from 1), "/bits" in hex when a rule
// uses only some bits of the byte.
QString usersText(const QList<QList<ByteUser>>& bytes) {
    QStringList cells;
    for (const QList<ByteUser>& users : bytes) {
        QStringList rules;
        // Rule indexes are zero-based, so one is added. A full byte, 0xFF, prints as the bare
        // number; any other mask prints as two hex digits, so rule index 1 with bits 0x0f gives
        // "2/0f".
        for (const ByteUser& user : users)
            rules.append(user.bits == 0xFF ? QString::number(user.rule + 1)
                                           : QStringLiteral("%1/%2")
                                                 .arg(user.rule + 1)
                                                 .arg(user.bits, 2, 16, QLatin1Char('0')));
        // An unused byte still gets a cell, "-", so the n-th cell always stands for byte n.
        cells.append(rules.isEmpty() ? QStringLiteral("-") : rules.join(u','));
    }
    return cells.join(u' ');
}

// The kinds table is indexed by int(f.kind), so its order must follow the enumerators of
// MapFindingKind for the expected texts to match. For example, rules 0 and 1 sharing output bytes
// 2 to 3 give "overlap output 2-3: 1,2". A finding with no rules stops after the range, as in
// "unused output 6-7".
QString findingText(const MapFinding& f) {
    static const char* const kinds[] = {"overlap", "outside", "not placed", "unused"};
    QStringList rules;
    for (int rule : f.rules)
        rules.append(QString::number(rule + 1));
    return QStringLiteral("%1 %2 %3-%4%5")
        .arg(QLatin1String(kinds[int(f.kind)]),
             f.area == ByteArea::Input ? QStringLiteral("input") : QStringLiteral("output"))
        .arg(f.firstByte)
        .arg(f.lastByte)
        .arg(rules.isEmpty() ? QString() : QStringLiteral(": ") + rules.join(u','));
}

} // namespace

// Drives buildByteMap from small topic tables and compares its maps and findings as text, then
// runs the map command of the tool.
class TestByteMap : public QObject {
    Q_OBJECT
private slots:
    // Each row gives both areas the same byte count. The findings list is compared exactly, so the
    // rows also fix the order: by kind as in findingText's table, then input before output.
    void map_data() {
        QTest::addColumn<QList<PublishRule>>("publish");
        QTest::addColumn<QList<SubscribeRule>>("subscribe");
        QTest::addColumn<int>("bytes"); // both areas
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<QString>("outputs");
        QTest::addColumn<QStringList>("findings");

        // With no rules, every byte is "-" and each area gives one unused finding over its whole
        // range, 0 to 7.
        QTest::newRow("no rules") << QList<PublishRule>{} << QList<SubscribeRule>{} << 8
                                  << "- - - - - - - -"
                                  << "- - - - - - - -"
                                  << QStringList{"unused input 0-7", "unused output 0-7"};
        // Rules that meet end to end are not an overlap: 0 plus 2 ends at byte 1, and the next
        // rule starts at byte 2.
        QTest::newRow("adjacent rules")
            << QList<PublishRule>{pubAt("0", "2"), pubAt("2", "2")}
            << QList<SubscribeRule>{subAt("0", "4"), subAt("4", "4")} << 8 << "1 1 2 2 - - - -"
            << "1 1 1 1 2 2 2 2" << QStringList{"unused input 4-7"};
        // Publish rules may read the same bytes. Bytes 2 to 3 list both rules, yet no overlap
        // finding is expected.
        QTest::newRow("publish rules reading the same bytes")
            << QList<PublishRule>{pubAt("0", "4"), pubAt("2", "4")} << QList<SubscribeRule>{} << 8
            << "1 1 1,2 1,2 2 2 - -"
            << "- - - - - - - -" << QStringList{"unused input 6-7", "unused output 0-7"};
        // Rules 1 and 2 share bytes 2 to 3, and rules 2 and 3 share byte 5. Each shared run is its
        // own finding, naming only the rules involved there.
        QTest::newRow("overlapping subscribe rules")
            << QList<PublishRule>{pubAt("0", "8")}
            << QList<SubscribeRule>{subAt("0", "4"), subAt("2", "4"), subAt("5", "1")} << 8
            << "1 1 1 1 1 1 1 1"
            << "1 1 1,2 1,2 2 2,3 - -"
            << QStringList{"overlap output 2-3: 1,2", "overlap output 5-5: 2,3",
                           "unused output 6-7"};
        // Rules 1 and 2 share byte 0 with disjoint masks, 0x0f and 0xf0, so there is no overlap.
        // Rule 4 has no template and stays at its position, byte 2.
        QTest::newRow("bit fields sharing a byte, not bits")
            << QList<PublishRule>{pubAt("0", "4")}
            << QList<SubscribeRule>{subAt("6", "2", "{\"a\": @a0.4@}"), subAt("6", "2", "@b4.4@"),
                                    subAt("0", "1", "@x8.2@@y12.2@"), subAt("2", "1")}
            << 4 << "1 1 1 1"
            << "1/0f,2/f0 3/33 4 -" << QStringList{"unused output 3-3"};
        // "@a0.5@" covers bits 0 to 4 (mask 0x1f) and "@b4.4@" covers bits 4 to 7 (mask 0xf0).
        // They share bit 4, so byte 0 is an overlap of rules 1 and 2.
        QTest::newRow("bit fields sharing bits")
            << QList<PublishRule>{pubAt("0", "2")}
            << QList<SubscribeRule>{subAt("0", "1", "@a0.5@"), subAt("0", "1", "@b4.4@"),
                                    subAt("1", "1")}
            << 2 << "1 1"
            << "1/1f,2/f0 3" << QStringList{"overlap output 0-0: 1,2"};
        // Rule 3's mask 0x06 meets both 0x03 and 0x0c, so the finding names rules 1, 2 and 3. Rule
        // 4's 0xf0 touches none of them and is left out, though it writes the same byte.
        QTest::newRow("a byte with conflicting bits and a rule beside them")
            << QList<PublishRule>{pubAt("0", "1")}
            << QList<SubscribeRule>{subAt("0", "1", "@a0.2@"), subAt("0", "1", "@b2.2@"),
                                    subAt("0", "1", "@c1.2@"), subAt("0", "1", "@d4.4@")}
            << 1 << "1"
            << "1/03,2/0c,3/06,4/f0" << QStringList{"overlap output 0-0: 1,2,3"};
        // Position 8 plus dimension 8 ends exactly at byte 15, the last byte of a 16-byte area, so
        // nothing is reported outside.
        QTest::newRow("dimension 8 at the last valid position")
            << QList<PublishRule>{pubAt("8", "8")} << QList<SubscribeRule>{subAt("8", "8")} << 16
            << "- - - - - - - - 1 1 1 1 1 1 1 1"
            << "- - - - - - - - 1 1 1 1 1 1 1 1"
            << QStringList{"unused input 0-7", "unused output 0-7"};
        // Position 9 plus dimension 8 needs bytes 9 to 16. The finding gives the full range,
        // including byte 16 past the area, while the map lists the rule only on bytes 9 to 15.
        QTest::newRow("dimension 8 one byte further")
            << QList<PublishRule>{pubAt("9", "8")} << QList<SubscribeRule>{subAt("0", "16")} << 16
            << "- - - - - - - - - 1 1 1 1 1 1 1"
            << "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"
            << QStringList{"outside input 9-16: 1", "unused input 0-8"};
        // "@a12.8@" covers bits 12 to 19: byte 1 bits 4 to 7, and byte 2, which a 2-byte area
        // lacks. The finding spans 1 to 2, and byte 1 still shows mask f0.
        QTest::newRow("a bit field past the end")
            << QList<PublishRule>{pubAt("0", "2")}
            << QList<SubscribeRule>{subAt("0", "1", "@a12.8@")} << 2 << "1 1"
            << "- 1/f0" << QStringList{"outside output 1-2: 1", "unused output 0-0"};
        // A rule without topic no longer ends the list (the checks name it): the rule after
        // it is mapped.
        QTest::newRow("no number, and a rule without topic in the middle")
            << QList<PublishRule>{pubAt("x", "2"), pubAt("0", ""), pubAt("0", "1")}
            << QList<SubscribeRule>{subAt("0", "1"), subAt(" ", "1"), subAt("1", "1")} << 2 << "3 -"
            << "1 3"
            << QStringList{"not placed input 0-0: 1", "not placed input 0-0: 2",
                           "not placed output 0-0: 2", "unused input 1-1"};
    }

    void map() {
        QFETCH(QList<PublishRule>, publish);
        QFETCH(QList<SubscribeRule>, subscribe);
        QFETCH(int, bytes);
        QFETCH(QString, inputs);
        QFETCH(QString, outputs);
        QFETCH(QStringList, findings);

        TopicTable table;
        table.publish = publish;
        table.subscribe = subscribe;
        // subAt always sets topic "s", so the blank topic of subscribe rule 2 is set here. The
        // data tag picks the row.
        if (QByteArray(QTest::currentDataTag()).startsWith("no number"))
            table.subscribe[1].topic = QStringLiteral(" ");
        // The same count goes to both areas, as the bytes column describes.
        const ByteMap map = buildByteMap(table, TopicByteCounts{bytes, bytes});
        QCOMPARE(usersText(map.inputs), inputs);
        QCOMPARE(usersText(map.outputs), outputs);
        QStringList found;
        for (const MapFinding& finding : map.findings)
            found.append(findingText(finding));
        QCOMPARE(found, findings);
        // Every row has at least one finding, so first() is valid. hasOverlaps must be true
        // exactly when an overlap comes first, which relies on overlaps leading the list.
        QCOMPARE(map.hasOverlaps(), findings.first().startsWith(QLatin1String("overlap")));
        // isOverlap must hold for exactly the output bytes inside an "overlap output a-b" range.
        // In "overlapping subscribe rules" these are bytes 2, 3 and 5.
        for (int byte = 0; byte < bytes; ++byte) {
            const bool inOverlap =
                std::any_of(findings.begin(), findings.end(), [&](const QString& f) {
                    const QRegularExpressionMatch m =
                        QRegularExpression(QStringLiteral("^overlap output (\\d+)-(\\d+)"))
                            .match(f);
                    return m.hasMatch() && m.captured(1).toInt() <= byte &&
                           byte <= m.captured(2).toInt();
                });
            QCOMPARE(map.isOverlap(byte), inOverlap);
        }
    }

    // Set bits are listed low to high, with a run as "a-b" and a lone bit by itself. 0xB1 has bits
    // 0, 4, 5 and 7 set, giving "0, 4-5, 7".
    void bitRangeTexts() {
        QCOMPARE(bitRanges(0xFF), QStringLiteral("0-7"));
        QCOMPARE(bitRanges(0x0F), QStringLiteral("0-3"));
        QCOMPARE(bitRanges(0xB1), QStringLiteral("0, 4-5, 7"));
    }

    // Byte counts the area cannot hold are bounded, never trusted.
    void hostileCounts() {
        TopicTable table;
        // Position and dimension at the int maximum: their end lies far past any area, and the
        // first finding must still be an outside one.
        table.publish = {pubAt("2147483647", "2147483647")};
        // A bit offset of -16 starts two bytes before the area, so the second finding's firstByte
        // is -16 / 8 = -2.
        table.subscribe = {subAt("0", "1", "@a-16.8@")};
        // The negative input count gives an empty input map. The output count of 2^30 is cut to
        // MaxMappedBytes.
        const ByteMap map = buildByteMap(table, TopicByteCounts{-5, 1 << 30});
        QCOMPARE(map.inputs.size(), 0);
        QCOMPARE(map.outputs.size(), MaxMappedBytes);
        QCOMPARE(map.findings.first().kind, MapFindingKind::OutsideArea);
        QCOMPARE(map.findings.at(1).kind, MapFindingKind::OutsideArea);
        QCOMPARE(map.findings.at(1).firstByte, -2);
    }

    void command() {
        QTemporaryDir tmp;
        const QString dir = tmp.path();
        // The tool takes the sizes of both areas from PROFINET_NB_IN and PROFINET_NB_OUT in
        // ParGen.xml, here 4 and 2, as the report headings show.
        writeTestFile(dir + QStringLiteral("/ParGen.xml"),
                      "<Par_Gen><PROFINET_NB_IN>4</PROFINET_NB_IN>"
                      "<PROFINET_NB_OUT>2</PROFINET_NB_OUT></Par_Gen>");
        TopicTable table;
        table.publish = {pubAt("0", "2")};
        table.publish[0].mnemonic = QStringLiteral("Temperatur");
        // Two fields on output byte 0 with disjoint bits, 0 to 3 and 4 to 7, so this run expects
        // no overlap and exit status 0.
        table.subscribe = {subAt("0", "1", "@a0.4@"), subAt("0", "1", "@b4.4@")};
        table.subscribe[0].mnemonic = QStringLiteral("Ventil");
        table.subscribe[1].mnemonic = QStringLiteral("Pumpe");
        const QString topics = dir + QStringLiteral("/MQTT_Set_Topic.xml");
        saveTopicTable(table, topics);

        // The text report shows each byte with its rules and their mnemonics in parentheses, bit
        // ranges only for partial bytes, and unused ranges as information lines.
        CliRun run = runCli({QStringLiteral("map"), dir});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("Input bytes (PROFINET_NB_IN 4): byte, publish rules\n"
                                         "    0  1 (Temperatur)\n"
                                         "    1  1 (Temperatur)\n"
                                         "    2  -\n"
                                         "    3  -\n"
                                         "\n"
                                         "Output bytes (PROFINET_NB_OUT 2): byte, subscribe rules\n"
                                         "    0  1 (Ventil) bits 0-3, 2 (Pumpe) bits 4-7\n"
                                         "    1  -\n"
                                         "\n"
                                         "Findings:\n"
                                         "information: input bytes 2 to 3 read by no rule\n"
                                         "information: output byte 1 written by no rule\n"));

        // An overlap: exit status 1, and the same in JSON.
        table.subscribe[1].templateText = QStringLiteral("@b3.4@");
        // The second field is now "@b3.4@", bits 3 to 6 (mask 0x78), which shares bit 3 with the
        // first field's bits 0 to 3.
        saveTopicTable(table, topics);
        run = runCli({QStringLiteral("map"), dir});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral("    0  1 (Ventil) bits 0-3, 2 (Pumpe) bits "
                                                 "3-6  OVERLAP\n")),
                 qPrintable(run.out));
        QVERIFY2(
            run.out.contains(QStringLiteral("Warning: subscribe rules 1, 2 overlap: they write the "
                                            "same bits of output bytes 0\n")),
            qPrintable(run.out));
        // The JSON form keeps exit status 1, gives the mask as a number (0x78 for rule 2) and
        // lists the overlap first, with its rules' mnemonics.
        run = runCli({QStringLiteral("map"), dir, QStringLiteral("--json")});
        QCOMPARE(run.exitCode, 1);
        const QJsonObject root = QJsonDocument::fromJson(run.outBytes).object();
        QCOMPARE(root.value(QStringLiteral("overlaps")).toBool(), true);
        QCOMPARE(root.value(QStringLiteral("inputs")).toArray().size(), 4);
        const QJsonObject output0 = root.value(QStringLiteral("outputs")).toArray()[0].toObject();
        QCOMPARE(output0.value(QStringLiteral("rules"))
                     .toArray()[1]
                     .toObject()
                     .value(QStringLiteral("bits"))
                     .toInt(),
                 0x78);
        const QJsonObject overlap = root.value(QStringLiteral("findings")).toArray()[0].toObject();
        QCOMPARE(overlap.value(QStringLiteral("kind")).toString(), QStringLiteral("overlap"));
        QCOMPARE(overlap.value(QStringLiteral("rules"))
                     .toArray()[1]
                     .toObject()
                     .value(QStringLiteral("mnemonic"))
                     .toString(),
                 QStringLiteral("Pumpe"));

        // Wrong usage.
        QCOMPARE(runCli({QStringLiteral("map")}).exitCode, 2);
        // An unknown option and a second directory are wrong usage, exit status 2, the same as a
        // missing directory argument.
        QCOMPARE(runCli({QStringLiteral("map"), dir, QStringLiteral("--xml")}).exitCode, 2);
        QCOMPARE(runCli({QStringLiteral("map"), dir, dir}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestByteMap)
#include "test_byte_map.moc"
