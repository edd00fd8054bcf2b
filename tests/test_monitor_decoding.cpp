// The monitor's decoding rule, its topic filters and what it subscribes to, the bounds of
// its store, the thinning of plotted values and the test values it would send: all without
// a broker.
#include "monitor/commissioning_record.h"
#include "monitor/min_max_decimator.h"
#include "monitor/monitor_csv.h"
#include "monitor/monitor_rule.h"
#include "monitor/monitor_store.h"
#include "monitor/plot_axis_range.h"
#include "monitor/plot_segments.h"
#include "monitor/plot_ticks.h"
#include "monitor/test_value.h"
#include "monitor/topic_filter.h"
#include "texts/text_table.h"

#include <QTest>

namespace {

// Builds a publish rule with QoS "0", no hex and dimension "2" unless told otherwise; the mnemonic
// "m-" plus the topic is what the commissioning and CSV tests look for.
PublishRule publishRule(const QString& topic, const QString& dataType, const QString& tmpl,
                        const QString& hex = QStringLiteral("N"),
                        const QString& dimension = QStringLiteral("2")) {
    PublishRule r;
    r.topic = topic;
    r.qos = QStringLiteral("0");
    r.dataType = dataType;
    r.templateText = tmpl;
    r.formatHex = hex;
    r.dimension = dimension;
    r.mnemonic = QStringLiteral("m-") + topic;
    return r;
}

// Builds an Int subscribe rule with QoS "1" and retained "Y" unless told otherwise, its mnemonic
// "s-" plus the topic.
SubscribeRule subscribeRule(const QString& topic, const QString& tmpl,
                            const QString& qos = QStringLiteral("1"),
                            const QString& retained = QStringLiteral("Y")) {
    SubscribeRule r;
    r.topic = topic;
    r.qos = qos;
    r.retained = retained;
    r.dataType = QStringLiteral("Int");
    r.templateText = tmpl;
    r.mnemonic = QStringLiteral("s-") + topic;
    return r;
}

} // namespace

class TestMonitorDecoding : public QObject {
    Q_OBJECT
    TextTable texts_;

private slots:
    // Runs before any test, so texts_ holds the English texts the expected failure reasons are
    // written in.
    void initTestCase() { texts_.loadDefaults(); }

    // Each row builds one publish rule from the first four columns and decodes the payload with
    // it; status is stored as an int and compared as one in decoding().
    void decoding_data() {
        QTest::addColumn<QString>("dataType");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("dimension");
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown"); // the value, or the reason on a failure
        QTest::addColumn<double>("number"); // NaN: not numeric

        const double none = qQNaN();
        const int ok = int(DecodeStatus::Value);
        const int noMatch = int(DecodeStatus::NoMatch);
        const int unreadable = int(DecodeStatus::Unreadable);
        // Only shortens QTest::newRow so every row fits on fewer lines.
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        const QString n = QStringLiteral("N"), y = QStringLiteral("Y"), two = QStringLiteral("2");

        // Template forms.
        row("bare value, missing template")
            << "Int" << n << two << "" << QByteArray("42") << ok << "42" << 42.0;
        // Template text outside $VALUE$ must appear in the payload exactly; the value is what
        // stands in its place.
        row("json") << "Float" << n << two << "{\"t\":$VALUE$}" << QByteArray("{\"t\":21.5}") << ok
                    << "21.5" << 21.5;
        // Blanks around a numeric value are trimmed, so " 7 " reads as 7.
        row("blanks around a number")
            << "Int" << n << two << "v=$VALUE$;" << QByteArray("v= 7 ;") << ok << "7" << 7.0;
        // Other $NAME$ placeholders match any text, so the timestamp is skipped and 12 is found.
        row("other placeholder before the value")
            << "Int" << n << two << "$TIME$ value $VALUE$"
            << QByteArray("2026-05-04 10:00 value 12") << ok << "12" << 12.0;
        // The value ends at the first comma, the literal that follows it in the template, and $TS$
        // takes the rest, "99,100".
        row("placeholder after the value") << "Float" << n << two << "$VALUE$,$TS$"
                                           << QByteArray("1.5,99,100") << ok << "1.5" << 1.5;
        // A placeholder other than $VALUE$ cannot span a line break, so $X$ cannot reach the b
        // after "\n2" and nothing matches.
        row("placeholder stops at a line break")
            << "Int" << n << two << "a$X$b$VALUE$" << QByteArray("a1\n2b3") << noMatch
            << "the payload does not have the form of the template" << none;
        // A trailing '$' with no closing '$' is plain text to be matched, not a placeholder.
        row("odd dollar is literal") << "String" << n << two << "$VALUE$ costs $"
                                     << QByteArray("tea costs $") << ok << "tea" << none;
        // Only the first $VALUE$ is the value; the second behaves like any placeholder, so "x" is
        // accepted there.
        row("second $VALUE$ matches like any text")
            << "Int" << n << two << "$VALUE$/$VALUE$" << QByteArray("3/x") << ok << "3" << 3.0;
        // A template without $VALUE$ that matches still succeeds, with a fixed text in place of a
        // value and nothing numeric.
        row("template without value") << "Int" << n << two << "ON" << QByteArray("ON") << ok
                                      << "(no $VALUE$ in the template)" << none;
        // The reason quotes the template's fixed beginning; the next row quotes its fixed end in
        // the same way.
        row("beginning differs")
            << "Int" << n << two << "{\"t\":$VALUE$}" << QByteArray("{\"x\":1}") << noMatch
            << "the payload does not begin with \"{\"t\":\" as the template does" << none;
        row("end differs") << "Int" << n << two << "<$VALUE$>" << QByteArray("<1]") << noMatch
                           << "the payload does not end with \">\" as the template does" << none;
        // Unlike other placeholders, a String value may span a line break.
        row("string over lines") << "String" << n << two << "[$VALUE$]" << QByteArray("[a\nb]")
                                 << ok << "a\nb" << none;
        // An empty data type decodes as String, so "12" is shown but not numeric.
        row("empty data type is String")
            << "" << n << two << "$VALUE$" << QByteArray("12") << ok << "12" << none;
        // Whole numbers.
        row("negative int") << "SInt" << n << two << "$VALUE$" << QByteArray("-300") << ok << "-300"
                            << -300.0;
        // Int values must be whole decimal numbers with nothing else in them; a fraction or a
        // value past the integer range gets its own reason.
        row("int, not a number") << "Int" << n << two << "$VALUE$" << QByteArray("12a")
                                 << unreadable << "\"12a\" is not a whole number" << none;
        row("int with a fraction") << "Int" << n << two << "$VALUE$" << QByteArray("1.5")
                                   << unreadable << "\"1.5\" is not a whole number" << none;
        row("int too large") << "Int" << n << two << "$VALUE$" << QByteArray("99999999999999999999")
                             << unreadable
                             << "\"99999999999999999999\" is too large for a whole number" << none;
        // The data type's case does not matter, and a hex value is shown in decimal, then in upper
        // case with its leading zeros as sent.
        row("hex int") << "INT" << y << two << "$VALUE$" << QByteArray("00ff") << ok
                       << "255 (0x00FF)" << 255.0;
        row("hex int with 0x") << "Int" << y << two << "$VALUE$" << QByteArray("0x1A") << ok
                               << "26 (0x1A)" << 26.0;
        // With dimension "2", FFFE is read as two bytes in two's complement: 65534 minus 65536
        // gives -2.
        row("hex sint, two bytes negative")
            << "sint" << y << two << "$VALUE$" << QByteArray("FFFE") << ok << "-2 (0xFFFE)" << -2.0;
        // With dimension "1", 80 is one byte: 128 minus 256 gives -128.
        row("hex sint, one byte") << "SInt" << y << "1"
                                  << "$VALUE$" << QByteArray("80") << ok << "-128 (0x80)" << -128.0;
        // 1FF needs more than the single byte that dimension "1" allows, so it is reported as too
        // large.
        row("hex sint wider than its bytes") << "SInt" << y << "1"
                                             << "$VALUE$" << QByteArray("1FF") << unreadable
                                             << "\"1FF\" is too large for a whole number" << none;
        // With hex on, "10" is read as 0x10, which is 16.
        row("decimal digits with hex on are hex")
            << "Int" << y << two << "$VALUE$" << QByteArray("10") << ok << "16 (0x10)" << 16.0;
        row("not hex") << "Int" << y << two << "$VALUE$" << QByteArray("0xZZ") << unreadable
                       << "\"0xZZ\" is not a hexadecimal number" << none;
        // Decimal numbers.
        row("float exponent") << "Float" << n << two << "$VALUE$" << QByteArray("-2.5e3") << ok
                              << "-2.5e3" << -2500.0;
        // A comma is not accepted as a decimal separator.
        row("float with comma") << "Float" << n << two << "$VALUE$" << QByteArray("2,5")
                                << unreadable << "\"2,5\" is not a decimal number" << none;
        // An empty value is reported with empty quotes, not skipped.
        row("float empty") << "Float" << n << two << "v=$VALUE$" << QByteArray("v=") << unreadable
                           << "\"\" is not a decimal number" << none;
        // Base64.
        row("base64") << "Base64" << n << two << "{\"b\":\"$VALUE$\"}"
                      << QByteArray("{\"b\":\"AQL/\"}") << ok << "01 02 FF" << none;
        row("base64 broken") << "Base64" << n << two << "$VALUE$" << QByteArray("AQ*/")
                             << unreadable << "\"AQ*/\" is not Base64" << none;
        // The payload's form.
        row("binary") << "String" << n << two << "$VALUE$" << QByteArray("ab\0c", 4)
                      << int(DecodeStatus::Binary)
                      << "binary payload: a control character at byte 2 of 4" << none;
        // The reason gives the zero-based offset of the first byte that breaks UTF-8.
        row("invalid utf-8") << "String" << n << two << "$VALUE$" << QByteArray("ok\xC3(")
                             << int(DecodeStatus::InvalidUtf8)
                             << "the payload is not valid UTF-8 (byte 2)" << none;
        // Overlong encodings count as invalid UTF-8, reported at their first byte.
        row("overlong utf-8") << "String" << n << two << "$VALUE$" << QByteArray("\xC0\xAF")
                              << int(DecodeStatus::InvalidUtf8)
                              << "the payload is not valid UTF-8 (byte 0)" << none;
        // A sequence cut off at the end is reported at its first byte, offset 1.
        row("cut utf-8") << "String" << n << two << "$VALUE$" << QByteArray("x\xE2\x82")
                         << int(DecodeStatus::InvalidUtf8)
                         << "the payload is not valid UTF-8 (byte 1)" << none;
        row("valid utf-8") << "String" << n << two << "$VALUE$" << QByteArray("\xE2\x82\xAC 5")
                           << ok << QString::fromUtf8("\xE2\x82\xAC 5") << none;
        // 65537 bytes, one over the 64 KiB limit, is refused before the template is tried.
        row("oversize") << "String" << n << two << "$VALUE$" << QByteArray(64 * 1024 + 1, 'a')
                        << int(DecodeStatus::TooLarge)
                        << "the payload has 65537 bytes, more than 64 KiB" << none;
        // Exactly 65536 bytes is still accepted; the template's final '.' consumes the last one,
        // leaving 65535 dots as the value.
        row("exactly 64 KiB") << "String" << n << two << "$VALUE$." << QByteArray(64 * 1024, '.')
                              << ok << QString(64 * 1024 - 1, QLatin1Char('.')) << none;
    }
    // Builds a table with one publish rule and decodes with the decode part of the rule
    // monitorRules derives from it; on failure the reason is compared instead of the text.
    void decoding() {
        QFETCH(QString, dataType);
        QFETCH(QString, hex);
        QFETCH(QString, dimension);
        QFETCH(QString, tmpl);
        QFETCH(QByteArray, payload);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(double, number);
        TopicTable table;
        table.publish.append(publishRule(QStringLiteral("t"), dataType, tmpl, hex, dimension));
        const MonitorRule rule = monitorRules(table).first();
        const DecodedPayload d = decodePayload(payload, rule.decode, texts_);
        QCOMPARE(int(d.status), status);
        QCOMPARE(d.ok() ? d.text : d.reason, shown);
        // A row expecting NaN means no number at all, so numeric must be false and number is not
        // compared.
        QCOMPARE(d.numeric, !qIsNaN(number));
        if (d.numeric) QCOMPARE(d.number, number);
    }

    // The CR LF in the template is dropped unless allowLineBreaks is set, so "a5" matches at
    // first; the rules are rebuilt after changing the flag because monitorRules reads it when it
    // runs.
    void publishTemplatesLoseLineBreaksUnlessAllowed() {
        TopicTable table;
        table.publish.append(publishRule(QStringLiteral("t"), QStringLiteral("Int"),
                                         QStringLiteral("a\r\n$VALUE$")));
        QCOMPARE(decodePayload("a5", monitorRules(table).first().decode, texts_).text,
                 QStringLiteral("5"));
        table.allowLineBreaks = true;
        QCOMPARE(decodePayload("a\r\n5", monitorRules(table).first().decode, texts_).text,
                 QStringLiteral("5"));
        // With line breaks kept, "a5" no longer has the form of the template.
        QVERIFY(!decodePayload("a5", monitorRules(table).first().decode, texts_).ok());
    }

    // A bit-field template such as @b0.1@ is not read: decoding reports NoMatch with text 1510 as
    // the reason.
    void bitFieldTemplateIsReportedNotRead() {
        TopicTable table;
        table.subscribe.append(
            subscribeRule(QStringLiteral("s"), QStringLiteral("{\"a\":@b0.1@}")));
        const DecodedPayload d =
            decodePayload("{\"a\":1}", monitorRules(table).first().decode, texts_);
        QCOMPARE(d.status, DecodeStatus::NoMatch);
        QCOMPARE(d.reason, texts_.text(1510));
    }

    void pathologicalTemplateEnds() {
        // Twenty placeholders against a long payload with no match: bounded, not stuck.
        QString tmpl;
        for (int i = 0; i < 20; ++i)
            tmpl += QStringLiteral("$A%1$,").arg(i);
        tmpl += QStringLiteral("$VALUE$;");
        TopicTable table;
        table.publish.append(publishRule(QStringLiteral("t"), QStringLiteral("Int"), tmpl));
        // Twenty placeholders that could each end at any of 60000 commas give a huge number of
        // possible splits; with no ';' in the payload every one fails, and the test expects a
        // NoMatch in bounded time.
        const QByteArray payload = QByteArray(60000, ',') + "x";
        QCOMPARE(decodePayload(payload, monitorRules(table).first().decode, texts_).status,
                 DecodeStatus::NoMatch);
    }

    // The rows expect the usual MQTT rules: '+' matches exactly one level, an empty one included;
    // '#' matches all levels below and the parent itself; wildcards at the start skip topics
    // beginning with '$'; and matching is case-sensitive.
    void topicMatching_data() {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << "a/b"
                              << "a/b" << true;
        QTest::newRow("other") << "a/b"
                               << "a/c" << false;
        QTest::newRow("plus one level") << "a/x/c"
                                        << "a/+/c" << true;
        QTest::newRow("plus not two levels") << "a/x/y/c"
                                             << "a/+/c" << false;
        QTest::newRow("plus empty level") << "a//c"
                                          << "a/+/c" << true;
        QTest::newRow("hash below") << "a/b/c"
                                    << "a/#" << true;
        QTest::newRow("hash parent") << "a"
                                     << "a/#" << true;
        QTest::newRow("hash alone") << "x/y"
                                    << "#" << true;
        QTest::newRow("hash not dollar") << "$SYS/x"
                                         << "#" << false;
        QTest::newRow("plus not dollar") << "$SYS/x"
                                         << "+/x" << false;
        QTest::newRow("dollar named") << "$SYS/x"
                                      << "$SYS/#" << true;
        QTest::newRow("case") << "A/b"
                              << "a/b" << false;
        // A trailing slash adds an empty level, so a/b/ has three levels and a/b only two.
        QTest::newRow("trailing slash") << "a/b/"
                                        << "a/b" << false;
        QTest::newRow("plus at end") << "a/b"
                                     << "a/+" << true;
        QTest::newRow("plus at end, shorter topic") << "a"
                                                    << "a/+" << false;
    }
    void topicMatching() {
        QFETCH(QString, topic);
        QFETCH(QString, filter);
        QFETCH(bool, matches);
        QCOMPARE(topicMatchesFilter(topic, filter), matches);
        // A filter covers a topic exactly when it matches it.
        QCOMPARE(filterCovers(filter, topic), matches);
    }

    void subscriptionsCoverRulesAndPrefixes() {
        TopicTable table;
        // Four publish rules, three under plant/l1, so the router can merge them into one
        // subscription.
        for (const char* t : {"plant/l1/temp", "plant/l1/press", "plant/l1/x/y", "solo"})
            table.publish.append(publishRule(QString::fromLatin1(t), QStringLiteral("Int"), {}));
        table.subscribe.append(subscribeRule(QStringLiteral("cmd/+/set"), {}));
        table.subscribe.append(subscribeRule(QStringLiteral("cmd/7/set"), {}, QStringLiteral("2")));
        const QList<MonitorRule> rules = monitorRules(table);
        // With false only publish rules are routed: plant/l1/temp, plant/l1/press and plant/l1/x/y
        // collapse to plant/l1/# while solo stays alone, both at QoS 0.
        const MessageRouter publishOnly(rules, false);
        QCOMPARE(publishOnly.subscriptions(),
                 (QList<QPair<QString, int>>{{QStringLiteral("plant/l1/#"), 0},
                                             {QStringLiteral("solo"), 0}}));
        const MessageRouter both(rules, true);
        // The two subscribe filters merge into cmd/+/#, taking the higher of their QoS values, 2.
        QCOMPARE(both.subscriptions().last(), (QPair<QString, int>{QStringLiteral("cmd/+/#"), 2}));
        QCOMPARE(both.subscriptions().size(), 3);
        // A topic both subscribe filters match goes to both, in rule order.
        QCOMPARE(both.rulesFor(QStringLiteral("cmd/7/set")), (QList<int>{4, 5}));
        // Without subscribe rules nothing is routed for a command topic; a topic under plant/l1/#
        // that names no rule gets an empty list too.
        QCOMPARE(publishOnly.rulesFor(QStringLiteral("cmd/7/set")), QList<int>{});
        QCOMPARE(both.rulesFor(QStringLiteral("plant/l1/other")), QList<int>{});
    }

    // Two rules share one topic: the rule whose template matches takes the message, and when none
    // does the event goes to the first such rule with a NoMatch status.
    void sameTopicTakenByTheRuleWhoseTemplateMatches() {
        TopicTable table;
        table.publish.append(
            publishRule(QStringLiteral("t"), QStringLiteral("Int"), QStringLiteral("a=$VALUE$")));
        table.publish.append(
            publishRule(QStringLiteral("t"), QStringLiteral("Int"), QStringLiteral("b=$VALUE$")));
        const MonitorStore store(monitorRules(table), false, texts_);
        QCOMPARE(store.decode(QStringLiteral("t"), "b=2", false, 0).rule, 1);
        const MonitorEvent none = store.decode(QStringLiteral("t"), "c=2", false, 0);
        QCOMPARE(none.rule, 0);
        QCOMPARE(none.decoded.status, DecodeStatus::NoMatch);
    }

    void storeStaysBounded() {
        TopicTable table;
        table.publish.append(publishRule(QStringLiteral("p/a"), QStringLiteral("Int"), {}));
        table.publish.append(publishRule(QStringLiteral("p/b"), QStringLiteral("String"), {}));
        MonitorLimits limits;
        // Small limits so that 1000 rounds overflow every ring: points per rule, log entries,
        // unmatched entries and the characters kept of a value.
        limits.pointsPerRule = 50;
        limits.logEntries = 120;
        limits.unmatchedEntries = 10;
        limits.valueChars = 8;
        MonitorStore store(monitorRules(table), false, texts_, limits);
        for (int i = 0; i < 1000; ++i) {
            // Each round records three events: a number for p/a, a 16-character string for p/b and
            // one topic no rule covers.
            store.record(store.decode(QStringLiteral("p/a"), QByteArray::number(i), false, i));
            store.record(store.decode(QStringLiteral("p/b"), "0123456789abcdef", false, i));
            store.record(store.decode(QStringLiteral("p/zz"), "x", false, i));
        }
        QCOMPARE(store.pointCount(0), 50);
        // The String rule keeps no plot points at all.
        QCOMPARE(store.pointCount(1), 0);
        // Of the 3000 events recorded, the log keeps 120.
        QCOMPARE(store.logSize(), 120);
        const QList<QPointF> points = store.points(0);
        // Points are (time, value), both equal to i here, so the 50 newest of 1000 run from 950 to
        // 999.
        QCOMPARE(points.first(), QPointF(950, 950));
        QCOMPARE(points.last(), QPointF(999, 999));
        const MonitorSnapshot snap = store.snapshot(1000);
        // The per-rule count covers all 1000 messages, even though the ring holds only 50 points.
        QCOMPARE(snap.rules[0].count, 1000);
        // The 16-character string is cut to valueChars, 8, and ellipsis dots are appended.
        QCOMPARE(snap.rules[1].lastValue, QStringLiteral("01234567..."));
        // The unmatched list is capped at 10 entries while unmatchedCount counts all 1000.
        QCOMPARE(snap.unmatched.size(), 10);
        QCOMPARE(snap.unmatchedCount, 1000);
        QCOMPARE(store.log().last().topic, QStringLiteral("p/zz"));
        // clear() resets counts and log; the limits stay, and the ring below fills from its start.
        store.clear();
        QCOMPARE(store.snapshot(1000).rules[0].count, 0);
        QCOMPARE(store.logSize(), 0);
        // The room stays; a cleared ring fills from the start again.
        for (int i = 0; i < 3; ++i)
            store.record(store.decode(QStringLiteral("p/a"), QByteArray::number(i), false, i));
        QCOMPARE(store.points(0), (QList<QPointF>{{0, 0}, {1, 1}, {2, 2}}));
    }

    // Each row thins points over from..to into equal columns and expects each column's lowest and
    // highest point, in time order.
    void decimationKeepsEachColumnsLowAndHigh_data() {
        using P = QPointF;
        QTest::addColumn<QList<P>>("points");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<P>>("kept");
        // Width 5 per column: x 0 to 4 keeps (1,1) and (2,9), x 5 to 9 keeps (6,8) then (7,2),
        // sorted by x and not by value.
        QTest::newRow("low then high, high then low")
            << QList<P>{{0, 5}, {1, 1}, {2, 9}, {3, 3}, {4, 4},
                        {5, 7}, {6, 8}, {7, 2}, {8, 6}, {9, 6}}
            << 0.0 << 10.0 << 2 << QList<P>{{1, 1}, {2, 9}, {6, 8}, {7, 2}};
        // When low and high are the same value, one point is kept, the first.
        QTest::newRow("flat column: one point")
            << QList<P>{{0, 4}, {1, 4}, {2, 4}} << 0.0 << 3.0 << 1 << QList<P>{{0, 4}};
        // From 10 to 20 in two columns: (5,100) lies before the span and is dropped, while (25,7)
        // lies after it and lands in the last column.
        QTest::newRow("before the span left out, after it in the last column")
            << QList<P>{{5, 100}, {12, 1}, {13, 3}, {25, 7}} << 10.0 << 20.0 << 2
            << QList<P>{{12, 1}, {13, 3}, {25, 7}};
        // With from equal to to, all points fall into one column, keeping its low and high.
        QTest::newRow("one instant: one column")
            << QList<P>{{7, 1}, {7, 3}, {7, 2}} << 7.0 << 7.0 << 4 << QList<P>{{7, 1}, {7, 3}};
        QTest::newRow("nothing") << QList<P>{} << 0.0 << 1.0 << 3 << QList<P>{};
    }

    void decimationKeepsEachColumnsLowAndHigh() {
        QFETCH(QList<QPointF>, points);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, columns);
        QFETCH(QList<QPointF>, kept);
        MinMaxDecimator d(from, to, columns);
        for (const QPointF& p : points)
            d.add(p);
        QCOMPARE(d.take(), kept);
        // take() also resets the decimator, so a second call returns nothing.
        QCOMPARE(d.take(), QList<QPointF>()); // taken: it starts anew
    }

    // A plot refreshed four times a second: the time axis always shows every point with
    // little empty room, yet moves in steps, filling and when the rings are full and scroll.
    void timeAxisMovesInSteps() {
        PlotAxisRange shown;
        int changes = 0;
        for (double now = 1000; now <= 600000; now += 250) {
            // The oldest point shown trails now by at most a minute, but never before time 0.
            const double oldest = std::max(0.0, now - 60000); // rings hold about a minute
            const PlotAxisRange next = timeAxisRange(shown, oldest, now);
            changes += next != shown;
            shown = next;
            // Every point must fit inside the range.
            QVERIFY(shown.from <= oldest && now <= shown.to);
            const double span = shown.to - shown.from;
            // At most a fifth of the span may lie before the oldest point, and the span may be at
            // most 1.5 times the time the points cover.
            QVERIFY2(
                oldest - shown.from <= span / 5 && span <= (now - oldest) * 1.5,
                qPrintable(QStringLiteral("at %1: %2..%3").arg(now).arg(shown.from).arg(shown.to)));
        }
        // From 1000 to 600000 in steps of 250 there are (600000 - 1000) / 250 + 1 = 2397
        // refreshes, and fewer than 100 may move the axis.
        QVERIFY2(changes < 100, qPrintable(QString::number(changes))); // of 2,397 refreshes
    }

    // Values at 1, 2, 5 and 6 s: a loss of the connection that began between two of them
    // breaks the line there; one before, after or between none leaves it whole.
    void plotLinesBreakAtLossesOfTheConnection_data() {
        QTest::addColumn<QList<ConnectionGap>>("gaps");
        QTest::addColumn<QList<int>>("pieceSizes");
        QTest::newRow("no loss") << QList<ConnectionGap>{} << QList<int>{4};
        // The gap from 3000 to 4000 starts between the values at 2 s and 5 s, splitting the four
        // points into two pieces of two.
        QTest::newRow("between 2 and 5 s")
            << QList<ConnectionGap>{{3000, 4000}} << QList<int>{2, 2};
        // An end of -1 marks a gap still open; it starts at 5500, between 5 s and 6 s, so the last
        // value stands alone.
        QTest::newRow("still lasting") << QList<ConnectionGap>{{5500, -1}} << QList<int>{3, 1};
        // The first gap splits 1 s from 2 s and the second splits 2 s from 5 s, giving pieces of
        // 1, 1 and 2.
        QTest::newRow("two losses")
            << QList<ConnectionGap>{{1500, 1800}, {3000, 4500}} << QList<int>{1, 1, 2};
        QTest::newRow("before the first value") << QList<ConnectionGap>{{0, 500}} << QList<int>{4};
        // Two gaps within the same interval still make only one break.
        QTest::newRow("two losses between the same values")
            << QList<ConnectionGap>{{2500, 2700}, {3000, 4000}} << QList<int>{2, 2};
    }
    void plotLinesBreakAtLossesOfTheConnection() {
        QFETCH(QList<ConnectionGap>, gaps);
        QFETCH(QList<int>, pieceSizes);
        const QList<QPointF> points{{1000, 1}, {2000, 2}, {5000, 5}, {6000, 6}};
        const QList<QList<QPointF>> pieces = plotSegments(points, gaps);
        QList<int> sizes;
        QList<QPointF> joined;
        for (const QList<QPointF>& piece : pieces) {
            sizes.append(int(piece.size()));
            joined += piece;
        }
        QCOMPARE(sizes, pieceSizes);
        // Joining the pieces must give back the input exactly: no point lost, duplicated or moved.
        QCOMPARE(joined, points);
    }

    // The rows expect the shown range kept while low..high fits inside it and covers at least half
    // of it; otherwise a new range is low..high widened by a tenth of its span on each side.
    void valueAxisKeepsARangeThatFits_data() {
        QTest::addColumn<double>("shownFrom");
        QTest::addColumn<double>("shownTo");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("fits: kept") << -10.0 << 110.0 << 20.0 << 90.0 << -10.0 << 110.0;
        // 120 lies above 110, so a new range: the span 20..120 is 100, widened by 10 on each side
        // to 10..130.
        QTest::newRow("above it: new") << -10.0 << 110.0 << 20.0 << 120.0 << 10.0 << 130.0;
        // The span -10..5 is 15, widened by 1.5 on each side to -11.5..6.5.
        QTest::newRow("below it: new") << 0.0 << 10.0 << -10.0 << 5.0 << -11.5 << 6.5;
        // 40..60 fits but fills a fifth of 0..100, so it is replaced: a span of 20 widened by 2
        // gives 38..62.
        QTest::newRow("less than half of it: new") << 0.0 << 100.0 << 40.0 << 60.0 << 38.0 << 62.0;
        QTest::newRow("none yet: new") << 0.0 << 0.0 << 1.0 << 2.0 << 0.9 << 2.1;
        // A single value has no span, so the range reaches one unit to either side of it.
        QTest::newRow("one value: one either side") << 0.0 << 100.0 << 7.0 << 7.0 << 6.0 << 8.0;
        QTest::newRow("one value, kept") << 6.0 << 8.0 << 7.5 << 7.5 << 6.0 << 8.0;
    }

    void valueAxisKeepsARangeThatFits() {
        QFETCH(double, shownFrom);
        QFETCH(double, shownTo);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, from);
        QFETCH(double, to);
        const PlotAxisRange range = valueAxisRange({shownFrom, shownTo}, low, high);
        // Adding 1 lets qFuzzyCompare compare values at or near zero, which it cannot do on its
        // own.
        QVERIFY2(qFuzzyCompare(1 + range.from, 1 + from) && qFuzzyCompare(1 + range.to, 1 + to),
                 qPrintable(QStringLiteral("%1..%2").arg(range.from).arg(range.to)));
    }

    // The time axis's labels stand at whole seconds, minutes or hours of the local time, as
    // far apart as the labels need.
    void timeTicksAreWholeTimes_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("minSpacing");
        QTest::addColumn<qint64>("utcOffset");
        QTest::addColumn<QList<double>>("ticks");
        // The span from 10.5 s to 11.7 s holds only one whole second, at 11 s.
        QTest::newRow("the shortest span: one whole second")
            << 10'500.0 << 11'700.0 << 300.0 << qint64(0) << QList<double>{11'000};
        QTest::newRow("a minute in steps of 10 s")
            << 0.0 << 60'000.0 << 8'000.0 << qint64(0)
            << QList<double>{0, 10'000, 20'000, 30'000, 40'000, 50'000, 60'000};
        // Minute 1 (60000) lies before 65000, so the whole minutes from 2 to 6 are labelled.
        QTest::newRow("whole minutes")
            << 65'000.0 << 400'000.0 << 50'000.0 << qint64(0)
            << QList<double>{120'000, 180'000, 240'000, 300'000, 360'000};
        // The offset is 5 h 45 min in milliseconds; 900000 + 20700000 = 21600000, which is 6:00
        // local time, the only whole hour in the span.
        QTest::newRow("whole hours of a local time 5:45 ahead")
            << 0.0 << 3'600'000.0 << 2'000'000.0 << qint64(20'700'000) << QList<double>{900'000};
        QTest::newRow("no span") << 5.0 << 5.0 << 1.0 << qint64(0) << QList<double>{};
        // A span of 1e12 ms outgrows every step there is, so no labels are returned.
        QTest::newRow("too long for any step")
            << 0.0 << 1e12 << 1.0 << qint64(0) << QList<double>{};
    }
    void timeTicksAreWholeTimes() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, minSpacing);
        QFETCH(qint64, utcOffset);
        QFETCH(QList<double>, ticks);
        // timeTicks takes the range, the least spacing in milliseconds and the offset of local
        // time from UTC.
        QCOMPARE(timeTicks({from, to}, minSpacing, utcOffset), ticks);
    }

    // The value axis: a round step for the room there is, its ends widened to whole steps,
    // and labels with the decimals the step needs.
    void valueTicksAreRound_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("maxSteps");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("roundedFrom");
        QTest::addColumn<double>("roundedTo");
        QTest::addColumn<int>("decimals");
        // 120 in at most 4 steps needs 30 per step, rounded up to 50, and the ends widen to whole
        // fifties, -50 and 150.
        QTest::newRow("tens") << -10.0 << 110.0 << 4 << 50.0 << -50.0 << 150.0 << 0;
        // 1.2 in at most 4 steps needs 0.3, rounded up to 0.5, which takes one decimal; the ends
        // widen to 0.5 and 2.5.
        QTest::newRow("halves") << 0.9 << 2.1 << 4 << 0.5 << 0.5 << 2.5 << 1;
        QTest::newRow("quarters") << 0.0 << 1.0 << 4 << 0.25 << 0.0 << 1.0 << 2;
        QTest::newRow("a tenth exactly") << 0.0 << 0.3 << 3 << 0.1 << 0.0 << 0.3 << 1;
        // 2.2e6 in at most 4 steps needs 0.55e6, rounded up to 1e6.
        QTest::newRow("millions") << -1e6 << 1.2e6 << 4 << 1e6 << -1e6 << 2e6 << 0;
        // Even with maxSteps 0 the span of 4 gets a step of 5, and widening 3..7 to whole fives
        // gives 0..10.
        QTest::newRow("one step at most") << 3.0 << 7.0 << 0 << 5.0 << 0.0 << 10.0 << 0;
    }
    void valueTicksAreRound() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, maxSteps);
        QFETCH(double, step);
        QFETCH(double, roundedFrom);
        QFETCH(double, roundedTo);
        QFETCH(int, decimals);
        QVERIFY(qFuzzyCompare(valueTickStep({from, to}, maxSteps), step));
        const PlotAxisRange rounded = roundedValueRange({from, to}, maxSteps);
        QVERIFY2(qFuzzyCompare(1 + rounded.from, 1 + roundedFrom) &&
                     qFuzzyCompare(1 + rounded.to, 1 + roundedTo),
                 qPrintable(QStringLiteral("%1..%2").arg(rounded.from).arg(rounded.to)));
        QCOMPARE(valueTickDecimals(step), decimals);
        const QList<double> ticks = valueTicks(rounded, step);
        // The ticks run from end to end in whole steps, for example (150 - (-50)) / 50 + 1 = 5
        // ticks in the tens row.
        QCOMPARE(ticks.size(), qsizetype(std::llround((roundedTo - roundedFrom) / step)) + 1);
        QVERIFY(qFuzzyCompare(1 + ticks.first(), 1 + roundedFrom));
        QVERIFY(qFuzzyCompare(1 + ticks.last(), 1 + roundedTo));
    }

    void snapshotThinsPlottedValues() {
        TopicTable table;
        table.publish.append(publishRule(QStringLiteral("p/saw"), QStringLiteral("Int"), {}));
        table.publish.append(publishRule(QStringLiteral("p/few"), QStringLiteral("Int"), {}));
        table.publish.append(publishRule(QStringLiteral("p/text"), QStringLiteral("String"), {}));
        MonitorLimits limits;
        limits.pointsPerRule = 1000;
        // Room for 1000 points, so all saw-tooth values stay in the ring and only the snapshot
        // thins them.
        MonitorStore store(monitorRules(table), false, texts_, limits);
        // A saw tooth 0 to 99 every 1000 ms, for 10 s; three values in the middle.
        for (int i = 0; i < 1000; ++i)
            store.record(store.decode(QStringLiteral("p/saw"), QByteArray::number(i % 100), false,
                                      10000 + i * 10));
        for (int i = 1; i <= 3; ++i)
            store.record(
                store.decode(QStringLiteral("p/few"), QByteArray::number(i), false, 15000 + i));
        store.record(store.decode(QStringLiteral("p/text"), "7", false, 15000));

        // The request asks for rules 0, 1 and 2 in 10 columns; the plotted span runs from the
        // oldest to the newest plotted value.
        const MonitorSnapshot snap = store.snapshot(20000, {{0, 1, 2}, 10});
        QCOMPARE(snap.plotFrom, 10000.0);
        // The last saw value is at 10000 + 999 * 10 = 19990 ms.
        QCOMPARE(snap.plotTo, 19990.0);
        QCOMPARE(snap.plotted.size(), 3);
        // Every column of a thousand milliseconds holds a whole tooth: its low and its high.
        QCOMPARE(snap.plotted[0].size(), 20);
        for (qsizetype i = 0; i < 20; ++i)
            QCOMPARE(snap.plotted[0][i].y(), i % 2 == 0 ? 0.0 : 99.0);
        // No more values than columns: all of them as they are.
        QCOMPARE(snap.plotted[1], (QList<QPointF>{{15001, 1}, {15002, 2}, {15003, 3}}));
        QVERIFY(snap.plotted[2].isEmpty()); // text is not plotted

        // The span is at least a second.
        const MonitorSnapshot few = store.snapshot(20000, {{1}, 10});
        // Rule 1's values cover only 15001..15003, so the span is widened back to 1000 ms ending
        // at the newest value.
        QCOMPARE(few.plotFrom, 14003.0);
        QCOMPARE(few.plotTo, 15003.0);
        QCOMPARE(few.plotted[0].size(), 3);
    }

    void rateCountsCompletedSeconds() {
        TopicTable table;
        table.publish.append(publishRule(QStringLiteral("r"), QStringLiteral("Int"), {}));
        MonitorStore store(monitorRules(table), false, texts_);
        // 3 messages a second in seconds 100 to 109, then one in second 110.
        for (int s = 100; s < 110; ++s)
            for (int k = 0; k < 3; ++k)
                store.record(store.decode(QStringLiteral("r"), "1", false, s * 1000 + k * 100));
        // The one message of second 110 is counted only once that second is complete.
        store.record(store.decode(QStringLiteral("r"), "1", false, 110500));
        // At 110600 the last ten complete seconds are 100 to 109: 30 messages over 10 s gives 3.0.
        QCOMPARE(store.snapshot(110600).rules[0].rate, 3.0);
        // At 111000 second 110 is complete, so the window holds 27 + 1 = 28 messages, or 2.8 a
        // second.
        QCOMPARE(store.snapshot(111000).rules[0].rate, 2.8); // seconds 101 to 110
        // At 200000 no message falls in the last ten seconds, so the rate is 0.
        QCOMPARE(store.snapshot(200000).rules[0].rate, 0.0);
    }

    void commissioningRecordListsSeenAndNeverSeen() {
        TopicTable table;
        table.publish.append(publishRule(QStringLiteral("a"), QStringLiteral("Int"), {}));
        table.publish.append(publishRule(QStringLiteral("b"), QStringLiteral("Int"), {}));
        table.subscribe.append(subscribeRule(QStringLiteral("c"), {}));
        // With false the store leaves subscribe rules out, as the router does.
        MonitorStore store(monitorRules(table), false, texts_);
        store.record(store.decode(QStringLiteral("b"), "17", false, 5000));
        const CommissioningRecord record = commissioningRecord(store);
        QCOMPARE(record.seen.size(), 1);
        // Rows are one-based, so rule b, the second publish rule, is row 2.
        QCOMPARE(record.seen[0].row, 2);
        QCOMPARE(record.seen[0].lastValue, QStringLiteral("17"));
        QCOMPARE(record.seen[0].lastMs, 5000);
        QCOMPARE(record.neverSeen.size(), 1); // the subscribe rule is not watched
        QCOMPARE(record.neverSeen[0].mnemonic, QStringLiteral("m-a"));
    }

    void exportIsCsv() {
        TopicTable table;
        table.publish.append(publishRule(QStringLiteral("a"), QStringLiteral("Int"), {}));
        MonitorStore store(monitorRules(table), false, texts_);
        // Times are epoch milliseconds and come out in UTC with their milliseconds and a trailing
        // Z.
        store.record(store.decode(QStringLiteral("a"), "17", false, 1700000000123));
        store.record(store.decode(QStringLiteral("a"), "x,y", false, 1700000000456));
        store.record(store.decode(QStringLiteral("zz"), "hi", false, 1700000000789));
        // The file starts with the UTF-8 mark and ends lines with CR LF; a failed value leaves the
        // value column empty and its reason, which holds quotes and a comma, is quoted with inner
        // quotes doubled, while the unmatched topic leaves kind, row and mnemonic empty.
        QCOMPARE(monitorCsv(store.log(), store.rules()),
                 QByteArray("\xEF\xBB\xBFtime,kind,row,mnemonic,topic,value,reason\r\n"
                            "2023-11-14T22:13:20.123Z,publish,1,m-a,a,17,\r\n"
                            "2023-11-14T22:13:20.456Z,publish,1,m-a,a,,\"\"\"x,y\"\" is not a "
                            "whole number\"\r\n"
                            "2023-11-14T22:13:20.789Z,,,,zz,hi,\r\n"));
    }

    // Row numbers count subscribe rules only, from 1, so row 1 is cmd/a even though a publish rule
    // comes first.
    void testValuePlans_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("refusal");
        // Every $VALUE$ in the template is replaced by the test value, 42.
        QTest::newRow("template filled") << 1 << QByteArray("{\"set\":42,\"again\":42}") << "";
        QTest::newRow("bit fields") << 2 << QByteArray()
                                    << "the template holds bit fields: "
                                       "there is no text to put the value in";
        QTest::newRow("wildcard topic")
            << 3 << QByteArray()
            << "the topic cmd/+ holds wildcards: a message cannot be sent to it";
        QTest::newRow("bad qos") << 4 << QByteArray() << "the rule's QoS is not 0, 1 or 2";
        QTest::newRow("no such row") << 9 << QByteArray() << "there is no subscribe rule in row 9";
    }
    void testValuePlans() {
        QFETCH(int, row);
        QFETCH(QByteArray, payload);
        QFETCH(QString, refusal);
        TopicTable table;
        table.publish.append(publishRule(QStringLiteral("pub"), QStringLiteral("Int"), {}));
        table.subscribe.append(subscribeRule(QStringLiteral("cmd/a"),
                                             QStringLiteral("{\"set\":$VALUE$,\"again\":$VALUE$}"),
                                             QStringLiteral("2")));
        table.subscribe.append(subscribeRule(QStringLiteral("cmd/b"), QStringLiteral("@b0.8@")));
        table.subscribe.append(subscribeRule(QStringLiteral("cmd/+"), {}));
        // A QoS of "x" makes row 4 refuse to send.
        table.subscribe.append(subscribeRule(QStringLiteral("cmd/d"), {}, QStringLiteral("x")));
        const SendPlan plan = planTestValue(monitorRules(table), row, QStringLiteral("42"), texts_);
        QCOMPARE(plan.refusal, refusal);
        // Only a filled plan carries topic, payload, the rule's QoS 2 and the retained flag taken
        // from "Y".
        if (plan.ok()) {
            QCOMPARE(plan.payload, payload);
            QCOMPARE(plan.topic, QStringLiteral("cmd/a"));
            QCOMPARE(plan.qos, 2);
            QVERIFY(plan.retained);
        }
    }
};

QTEST_GUILESS_MAIN(TestMonitorDecoding)
#include "test_monitor_decoding.moc"
