#include "support/cli_run.h"
#include "support/test_support.h"
#include "texts/text_table.h"
#include "workspace/configuration_lock.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <optional>

namespace {

using Run = CliRun;

const QByteArray Bom("\xEF\xBB\xBF");

// The German file shipped in lang/.
const QString German = QStringLiteral(QS_TEST_DATA "/../../lang/Deutsch.lng");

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

    // The global --language words every command's messages in the language: lines a command
    // prints from the table, and errors worded where the tool reports them (the lock's).
    void globalLanguageWordsEveryCommand_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<bool>("holdLock");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        const QString dir = QDir(tmp_.path()).filePath(QStringLiteral("Plant"));
        QTest::newRow("gsd without parameters")
            << QStringList{QStringLiteral("gsd"), dir, QDir(tmp_.path()).filePath("plant.gsd")}
            << false << QStringLiteral("Error! Please set the Set Communication Parameter")
            << QStringLiteral("Fehler! Vor dem Erstellen der GSD-Datei");
        QTest::newRow("configuration locked")
            << QStringList{QStringLiteral("set"), dir, QStringLiteral("NTP_Poll_Time=60")} << true
            << QStringLiteral("the configuration is being changed by another program")
            << QStringLiteral("die Konfiguration wird von einem anderen Programm ge\u00e4ndert");
        // Errors thrown deep in the core carry their entry and are worded here too.
        const QString empty = QDir(tmp_.path()).filePath(QStringLiteral("empty.csv"));
        QFile(empty).open(QIODevice::WriteOnly);
        QTest::newRow("rules import of an empty file")
            << QStringList{QStringLiteral("rules"), QStringLiteral("import"), dir,
                           QStringLiteral("publish"), empty}
            << false << QStringLiteral("empty.csv: the file is empty: the header row")
            << QStringLiteral("empty.csv: die Datei ist leer: die Kopfzeile");
        const QString handedOver = QDir(tmp_.path()).filePath(QStringLiteral("handed-over.pdf"));
        QFile(handedOver).open(QIODevice::WriteOnly);
        QTest::newRow("report over an existing file")
            << QStringList{QStringLiteral("report"), dir, handedOver} << false
            << QStringLiteral("handed-over.pdf exists; use --force to replace it")
            << QStringLiteral("handed-over.pdf existiert; --force ersetzt die Datei");
        const QString broken = QDir(tmp_.path()).filePath(QStringLiteral("Broken"));
        QCOMPARE(runCli({QStringLiteral("new"), broken}).exitCode, 0);
        QFile topics(broken + QStringLiteral("/MQTT_Set_Topic.xml"));
        QVERIFY(topics.open(QIODevice::WriteOnly));
        topics.write("<MQTT_Set_Topic><MQTT_Publish></MQTT_Set_Topic>");
        topics.close();
        QTest::newRow("check of a topic file that is not well-formed")
            << QStringList{QStringLiteral("check"), broken} << false
            << QStringLiteral("MQTT_Set_Topic.xml, line 1, column 47: Opening and ending tag "
                              "mismatch.")
            << QStringLiteral("MQTT_Set_Topic.xml, Zeile 1, Spalte 47: Start- und End-Tag "
                              "stimmen nicht \u00fcberein.");
        QTest::newRow("compile of a folder that is none")
            << QStringList{QStringLiteral("compile"), QDir(tmp_.path()).filePath("none")} << false
            << QStringLiteral("none: is not a configuration folder")
            << QStringLiteral("none: ist kein Konfigurationsordner");
    }
    void globalLanguageWordsEveryCommand() {
        QFETCH(QStringList, command);
        QFETCH(bool, holdLock);
        QFETCH(QString, english);
        QFETCH(QString, german);
        const QString dir = QDir(tmp_.path()).filePath(QStringLiteral("Plant"));
        if (!QDir(dir).exists()) QCOMPARE(runCli({QStringLiteral("new"), dir}).exitCode, 0);
        std::optional<ConfigurationLock> lock;
        if (holdLock) lock.emplace(dir);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QS_LOCK_WAIT_MS"), QStringLiteral("100"));

        const Run inEnglish = runCli(command, QStringLiteral(QS_CLI_PATH), environment);
        QCOMPARE(inEnglish.exitCode, 1);
        QVERIFY2(inEnglish.err.contains(english), qPrintable(inEnglish.err));

        for (const QStringList& global : {QStringList{QStringLiteral("--language"), German},
                                          QStringList{QStringLiteral("--language=") + German,
                                                      QStringLiteral("--data-dir"), tmp_.path()}}) {
            const Run inGerman = runCli(global + command, QStringLiteral(QS_CLI_PATH), environment);
            QCOMPARE(inGerman.exitCode, 1);
            QVERIFY2(inGerman.err.contains(german), qPrintable(inGerman.err));
            QVERIFY2(!inGerman.err.contains(english), qPrintable(inGerman.err));
        }
    }

    // The texts command's own --language applies over the global one.
    void ownLanguageAppliesOverTheGlobalOne() {
        const QString global = QDir(tmp_.path()).filePath(QStringLiteral("Global.lng"));
        const QString own = QDir(tmp_.path()).filePath(QStringLiteral("Own.lng"));
        writeTestFile(global, "\xEF\xBB\xBFSTR12 = global 12\r\nSTR13 = global 13\r\n");
        writeTestFile(own, "\xEF\xBB\xBFSTR13 = own 13\r\n");
        const Run run = runCli({QStringLiteral("--language"), global, QStringLiteral("texts"),
                                QStringLiteral("--language"), own});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = linesOf(run.outBytes);
        QCOMPARE(lines.size(), 5100);
        QCOMPARE(lines.at(12), QString::fromUtf8("STR12 = \u00B6global 12\u00B6"));
        QCOMPARE(lines.at(13), QString::fromUtf8("STR13 = \u00B6own 13\u00B6"));
        QCOMPARE(lines.at(14), QString::fromUtf8("STR14 = \u00B6Close Configurator\u00B6"));
    }

    // A global --language that cannot be used stops the run before the command does anything:
    // a file that is missing, a folder or not in the encoding its mark names fails (1), a
    // missing value is wrong usage (2). (The value is the next argument, whatever it is: as
    // for --data-dir, "--language new DIR" would run the command DIR.)
    void badGlobalLanguageFails_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("named");
        const QString missing = QDir(tmp_.path()).filePath(QStringLiteral("Missing.lng"));
        const QString broken = QDir(tmp_.path()).filePath(QStringLiteral("Broken.lng"));
        const QString dir = QDir(tmp_.path()).filePath(QStringLiteral("Made by a bad run"));
        const QStringList command{QStringLiteral("new"), dir};
        QTest::newRow("missing file")
            << QStringList{QStringLiteral("--language"), missing} + command << 1
            << QStringLiteral("Missing.lng");
        QTest::newRow("folder") << QStringList{QStringLiteral("--language=") + tmp_.path()} +
                                       command
                                << 1 << QDir::toNativeSeparators(tmp_.path());
        QTest::newRow("not the encoding of its mark")
            << QStringList{QStringLiteral("--language"), broken} + command << 1
            << QStringLiteral("byte-order mark");
        QTest::newRow("no value") << QStringList{QStringLiteral("--language")} << 2
                                  << QStringLiteral("--language needs a file");
        QTest::newRow("empty value") << QStringList{QStringLiteral("--language=")} + command << 2
                                     << QStringLiteral("--language needs a file");
    }
    void badGlobalLanguageFails() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, named);
        // UTF-8 by its mark, then a byte that no UTF-8 text holds.
        writeTestFile(QDir(tmp_.path()).filePath(QStringLiteral("Broken.lng")),
                      "\xEF\xBB\xBFSTR12 = \xC3\x28\r\n");
        const QString dir = QDir(tmp_.path()).filePath(QStringLiteral("Made by a bad run"));
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        QVERIFY(run.outBytes.isEmpty());
        QVERIFY(!QFileInfo::exists(dir));
    }

    void helpNamesTheLimits() {
        const Run run = runCli({QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        const QString help = QString::fromUtf8(run.outBytes);
        QVERIFY(help.contains(QStringLiteral("texts [--language FILE]")));
        QVERIFY(help.contains(QStringLiteral("[--data-dir DIR] [--language FILE] COMMAND")));
        QVERIFY(help.contains(QStringLiteral("cannot round-trip")));
        QVERIFY(help.contains(QStringLiteral("/#/")));
        QVERIFY(help.contains(QChar(0x00B6)));
    }
};

QTEST_GUILESS_MAIN(TestCliTexts)
#include "test_cli_texts.moc"
