// The one reading of a rule's fields, and readers of the rules that take it.

#include "monitor/monitor_rule.h"
#include "topics/rule_values.h"

#include <QTest>

class TestRuleValues : public QObject {
    Q_OBJECT

private slots:
    // A number is a decimal number with an optional sign and nothing else; the monitor reads
    // Dimension and QoS by the same rule as the image.
    void numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: no number
        QTest::newRow("5") << "5" << 5;
        QTest::newRow("+5") << "+5" << 5;
        QTest::newRow("05") << "05" << 5;
        QTest::newRow("blank before") << " 5" << -1;
        QTest::newRow("blank after") << "5 " << -1;
        QTest::newRow("letters") << "5x" << -1;
        QTest::newRow("hexadecimal") << "0x5" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("past 32 bits") << "4294967296" << -1;
    }
    void numbers() {
        QFETCH(QString, text);
        QFETCH(int, value);
        const std::optional<int> read = readRuleNumber(text);
        QCOMPARE(read.value_or(-1), value);
        PublishRule rule;
        rule.topic = QStringLiteral("t");
        rule.dimension = text;
        rule.qos = text;
        const MonitorRule watched = monitorRules(TopicTable{{rule}, {}, false}).first();
        QCOMPARE(watched.decode.byteCount, read.value_or(0));
        QCOMPARE(watched.qos, value >= 0 && value <= 2 ? value : -1);
        QCOMPARE(ruleValues(rule).dimension, read);
    }

    // One table of data type names: trimmed, any case.
    void dataTypes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type"); // -1: none
        QTest::newRow("Int") << "Int" << int(RuleDataType::Int);
        QTest::newRow("sint") << "sint" << int(RuleDataType::SInt);
        QTest::newRow(" FLOAT ") << " FLOAT " << int(RuleDataType::Float);
        QTest::newRow("String") << "String" << int(RuleDataType::String);
        QTest::newRow("base64") << "base64" << int(RuleDataType::Base64);
        QTest::newRow("Double") << "Double" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void dataTypes() {
        QFETCH(QString, text);
        QFETCH(int, type);
        const std::optional<RuleDataType> read = readDataType(text);
        QCOMPARE(read ? int(*read) : -1, type);
        if (read) QCOMPARE(readDataType(QString(dataTypeName(*read))), read);
    }

    // Check boxes: Y set, N and nothing not set, either case; anything else invalid.
    void checkBoxes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: invalid
        QTest::newRow("Y") << "Y" << 1;
        QTest::newRow("y") << "y" << 1;
        QTest::newRow("N") << "N" << 0;
        QTest::newRow("n") << "n" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blank Y") << " Y" << -1;
        QTest::newRow("1") << "1" << -1;
        QTest::newRow("Yes") << "Yes" << -1;
    }
    void checkBoxes() {
        QFETCH(QString, text);
        QFETCH(int, value);
        const std::optional<bool> read = readCheckBox(text);
        QCOMPARE(read ? int(*read) : -1, value);
        QCOMPARE(isChecked(text), value == 1);
    }

    // Texts of a field that mean the same value are no difference; texts that are no value
    // differ when they differ.
    void sameValues_data() {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("Retained '' N") << "Retained"
                                       << ""
                                       << "N" << true;
        QTest::newRow("OnTimer y Y") << "OnTimer"
                                     << "y"
                                     << "Y" << true;
        QTest::newRow("Swap N Y") << "Swap"
                                  << "N"
                                  << "Y" << false;
        QTest::newRow("Swap x X") << "Swap"
                                  << "x"
                                  << "X" << false;
        QTest::newRow("Position 05 5") << "Position"
                                       << "05"
                                       << "5" << true;
        QTest::newRow("Position ' 5' 5") << "Position"
                                         << " 5"
                                         << "5" << false;
        QTest::newRow("Time +7 7") << "Time"
                                   << "+7"
                                   << "7" << true;
        QTest::newRow("DataType int Int") << "DataType"
                                          << "int"
                                          << "Int" << true;
        QTest::newRow("DataType Int Float") << "DataType"
                                            << "Int"
                                            << "Float" << false;
        QTest::newRow("Topic a A") << "Topic"
                                   << "a"
                                   << "A" << false;
        QTest::newRow("Mnemonic 05 5") << "Mnemonic"
                                       << "05"
                                       << "5" << false;
    }
    void sameValues() {
        QFETCH(QString, attribute);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        for (const RuleField<PublishRule>& field : publishRuleFields())
            if (attribute == QLatin1String(field.attribute))
                QCOMPARE(sameFieldValue(field.member, a, b), same);
    }
};

QTEST_GUILESS_MAIN(TestRuleValues)
#include "test_rule_values.moc"
