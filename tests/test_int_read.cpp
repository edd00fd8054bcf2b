/*
 * Data-driven Qt tests for two text-to-int parsers, parseDecimal and parseWideInteger, each
 * returning an optional int. Each `_data` slot builds rows of input text, expected success flag
 * and expected value. Its matching test slot fetches one row and checks presence first, then the
 * value only on success.
 */
#include "common/int_read.h"

#include <QTest>

class TestIntRead : public QObject {
    Q_OBJECT
private slots:
    void decimal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "244" << true << 244;
        QTest::newRow("signed") << "-5" << true << -5;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("leading zero") << "01" << true << 1;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        // The literal is written as long long and then narrowed, because `-2147483648` parses as
        // minus applied to 2147483648, which does not fit in int.
        QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
        // One past the maximum must be rejected rather than wrapped.
        QTest::newRow("overflow") << "2147483648" << false << 0;
        QTest::newRow("huge") << "99999999999999999999" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blank inside") << "1 0" << false << 0;
        QTest::newRow("leading blank") << " 1" << false << 0;
        QTest::newRow("trailing blank") << "1 " << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("hex is not decimal") << "$10" << false << 0;
        QTest::newRow("letters") << "true" << false << 0;
        // A non-ASCII Unicode digit must be rejected, so only ASCII digits count.
        QTest::newRow("arabic digits") << QString::fromUtf8("\u0661") << false << 0;
    }
    void decimal() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto result = parseDecimal(text);
        QCOMPARE(result.has_value(), ok);
        // Failing rows carry 0 as a placeholder that is never compared.
        if (ok) QCOMPARE(*result, value);
    }

    void wide_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "300" << true << 300;
        // Unlike parseDecimal, leading blanks are skipped here, while the next row still rejects a
        // trailing blank.
        QTest::newRow("leading blanks") << "   12" << true << 12;
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("dollar hex") << "$1F" << true << 31;
        QTest::newRow("x hex") << "x10" << true << 16;
        QTest::newRow("X hex") << "X10" << true << 16;
        QTest::newRow("0x hex") << "0xff" << true << 255;
        QTest::newRow("0X hex") << "0XFF" << true << 255;
        QTest::newRow("negative hex") << "-$10" << true << -16;
        // A hex value can use all 32 bits and is read as signed: 0xFFFFFFFF becomes -1.
        QTest::newRow("full pattern") << "$FFFFFFFF" << true << -1;
        QTest::newRow("hex overflow") << "$100000000" << false << 0;
        // 2^32 is one past the largest 32-bit pattern and must fail.
        QTest::newRow("decimal overflow") << "4294967296" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("prefix only") << "0x" << false << 0;
        QTest::newRow("bad hex digit") << "$1G" << false << 0;
        QTest::newRow("negative") << "-5" << true << -5;
    }
    void wide() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto result = parseWideInteger(text);
        QCOMPARE(result.has_value(), ok);
        if (ok) QCOMPARE(*result, value);
    }
};

// Runs without creating a GUI application.
QTEST_GUILESS_MAIN(TestIntRead)
#include "test_int_read.moc"
