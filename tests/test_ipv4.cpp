/*
 * Drives splitIPv4 through a table of inputs, checking whether each is accepted, whether all three
 * dots were found and which four parts came out, and checks that protocolNames reports exactly one
 * name. Rows with all three dots still return their parts when a part is out of range, not decimal
 * or empty, so only ok tells those cases apart.
 */
#include "common/ipv4.h"

#include <QTest>

class TestIPv4 : public QObject {
    Q_OBJECT
private slots:
    void split_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("parts"); // empty when not all three dots are there
        QTest::newRow("fresh installation")
            << "192.168.2.205" << true << QStringList{"192", "168", "2", "205"};
        // Blanks around each part are trimmed before the part is judged; leading zeros (two rows
        // down) are kept as written.
        QTest::newRow("blanks around every part")
            << " 10 . 0 . 0 . 1 " << true << QStringList{"10", "0", "0", "1"};
        QTest::newRow("bounds") << "0.255.0.255" << true << QStringList{"0", "255", "0", "255"};
        QTest::newRow("leading zeros") << "010.0.0.1" << true << QStringList{"010", "0", "0", "1"};
        QTest::newRow("three parts") << "1.2.3" << false << QStringList{};
        QTest::newRow("two parts") << "10.0" << false << QStringList{};
        QTest::newRow("no dot") << "localhost" << false << QStringList{};
        QTest::newRow("empty") << "" << false << QStringList{};
        QTest::newRow("blanks") << "   " << false << QStringList{};
        // The fourth part takes everything after the third dot, so the fifth number stays inside
        // it as 4.5 and ok becomes false.
        QTest::newRow("five parts") << "1.2.3.4.5" << false << QStringList{"1", "2", "3", "4.5"};
        QTest::newRow("256") << "256.1.1.1" << false << QStringList{"256", "1", "1", "1"};
        QTest::newRow("letter") << "a.1.1.1" << false << QStringList{"a", "1", "1", "1"};
        QTest::newRow("negative") << "1.-1.1.1" << false << QStringList{"1", "-1", "1", "1"};
        QTest::newRow("empty part") << "1..1.1" << false << QStringList{"1", "", "1", "1"};
        QTest::newRow("trailing dot") << "1.2.3." << false << QStringList{"1", "2", "3", ""};
        QTest::newRow("hex is no decimal")
            << "0x10.1.1.1" << false << QStringList{"0x10", "1", "1", "1"};
    }
    void split() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QStringList, parts);
        const IPv4Split result = splitIPv4(text);
        QCOMPARE(result.ok, ok);
        // allDotsFound must hold exactly when the row lists parts; rows listing none expect four
        // empty strings, which QStringList(4) builds.
        QCOMPARE(result.allDotsFound, !parts.isEmpty());
        const QStringList actual(std::begin(result.parts), std::end(result.parts));
        QCOMPARE(actual, parts.isEmpty() ? QStringList(4) : parts);
    }

    void protocolNames() {
        const ProtocolNameList names = ::protocolNames();
        QCOMPARE(names.count, 1);
        QCOMPARE(names.first, QString("MQTT"));
        // The second slot exists but stays empty while count is 1.
        QCOMPARE(names.second, QString(""));
    }
};

QTEST_GUILESS_MAIN(TestIPv4)
#include "test_ipv4.moc"
