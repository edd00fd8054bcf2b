#include "support/cli_run.h"
#include "support/test_support.h"
#include "texts/text_table.h"

#include <QDir>
#include <QProcess>
#include <QTest>

namespace {

using Run = CliRun;

const QByteArray Bom("\xEF\xBB\xBF");

// The output's lines without the byte-order mark and without the final empty piece.
QStringList linesOf(const QByteArray& out) {
    QStringList lines = QString::fromUtf8(out.mid(Bom.size())).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

class TestCliTexts : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;

private slots:
    void printsEveryOverridableText() {
        const Run run = runCli({QStringLiteral("texts")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.outBytes.startsWith(Bom));
        const QStringList lines = linesOf(run.outBytes);
        QCOMPARE(lines.size(), 5100);
        QCOMPARE(lines.at(0), QString::fromUtf8("STR0 = \u00B6Begin\u00B6"));
        QCOMPARE(lines.at(9), QString::fromUtf8("STR9 = \u00B6None Configuration Opened \u00B6"));
        QCOMPARE(lines.at(27), QString::fromUtf8("STR27 = \u00B6 \u00B6"));
        QCOMPARE(lines.at(317), QString::fromUtf8("STR317 = \u00B6 to \u00B6"));
        QCOMPARE(lines.at(5099), QString::fromUtf8("STR5099 = \u00B6 \u00B6"));
        // Exact bytes of one line, the pilcrows as UTF-8.
        QVERIFY(run.outBytes.contains("\nSTR18 = \xC2\xB6"
                                      "Error! Project not Valid\xC2\xB6\n"));
    }

    // Loading the output as a language file gives back every text it holds.
    void outputLoadsBackToTheTable() {
        const Run run = runCli({QStringLiteral("texts")});
        QCOMPARE(run.exitCode, 0);
        const QString path = QDir(tmp_.path()).filePath(QStringLiteral("All.lng"));
        writeTestFile(path, run.outBytes);

        TextTable table;
        table.loadDefaults();
        for (int i = 0; i < TextTable::OverrideLimit; ++i)
            table.setText(i, QStringLiteral("overwritten?"));
        loadLanguageFile(table, path);
        const QStringList& defaults = TextTable::englishDefaults();
        for (int i = 0; i < TextTable::OverrideLimit; ++i)
            if (table.text(i) != defaults.at(i))
                QFAIL(qPrintable(QStringLiteral("entry %1: \"%2\"").arg(i).arg(table.text(i))));
    }

    void appliesALanguageFile_data() {
        QTest::addColumn<QStringList>("args");
        const QString path = QDir(tmp_.path()).filePath(QStringLiteral("Deutsch.lng"));
        QTest::newRow("separate value")
            << QStringList{QStringLiteral("texts"), QStringLiteral("--language"), path};
        QTest::newRow("joined value")
            << QStringList{QStringLiteral("texts"), QStringLiteral("--language=") + path};
    }
    void appliesALanguageFile() {
        QFETCH(QStringList, args);
        writeTestFile(QDir(tmp_.path()).filePath(QStringLiteral("Deutsch.lng")),
                      "\xEF\xBB\xBFSTR12 = Information \xC3\xBC"
                      "ber\r\n"
                      "STR13 = \xC2\xB6 Optionen \xC2\xB6 /#/ padded\r\n"
                      "STR5100 = ignored\r\n");
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = linesOf(run.outBytes);
        QCOMPARE(lines.size(), 5100);
        QCOMPARE(lines.at(12), QString::fromUtf8("STR12 = \u00B6Information über\u00B6"));
        QCOMPARE(lines.at(13), QString::fromUtf8("STR13 = \u00B6 Optionen \u00B6"));
        QCOMPARE(lines.at(14), QString::fromUtf8("STR14 = \u00B6Close Configurator\u00B6"));
    }

    void missingLanguageFileFails() {
        const QString path = QDir(tmp_.path()).filePath(QStringLiteral("Missing.lng"));
        const Run run = runCli({QStringLiteral("texts"), QStringLiteral("--language"), path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.outBytes.isEmpty());
        QVERIFY2(run.err.contains(QStringLiteral("Missing.lng")), qPrintable(run.err));
    }

    void wrongUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("texts"), QStringLiteral("--lang")};
        QTest::newRow("stray argument")
            << QStringList{QStringLiteral("texts"), QStringLiteral("file.lng")};
        QTest::newRow("no value") << QStringList{QStringLiteral("texts"),
                                                 QStringLiteral("--language")};
        QTest::newRow("empty value")
            << QStringList{QStringLiteral("texts"), QStringLiteral("--language=")};
        QTest::newRow("twice") << QStringList{QStringLiteral("texts"),
                                              QStringLiteral("--language=a"),
                                              QStringLiteral("--language=b")};
    }
    void wrongUsage() {
        QFETCH(QStringList, args);
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.outBytes.isEmpty());
        QVERIFY2(run.err.contains(QStringLiteral("texts [--language FILE]")), qPrintable(run.err));
    }

    void helpNamesTheLimits() {
        const Run run = runCli({QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        const QString help = QString::fromUtf8(run.outBytes);
        QVERIFY(help.contains(QStringLiteral("texts [--language FILE]")));
        QVERIFY(help.contains(QStringLiteral("cannot round-trip")));
        QVERIFY(help.contains(QStringLiteral("/#/")));
        QVERIFY(help.contains(QChar(0x00B6)));
    }
};

QTEST_GUILESS_MAIN(TestCliTexts)
#include "test_cli_texts.moc"
