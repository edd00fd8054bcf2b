// The command table of the command-line tool: one option parser for every command and one
// place where wrong usage is reported.

#include "support/cli_run.h"

#include <QTemporaryDir>
#include <QTest>

class TestCliCommands : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;

private slots:
    // Each row is one rule of the parser, on a command that has the kind of option at stake.
    // "DIR" stands for an existing folder that holds no configuration.
    void optionParsing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("value after =")
            << QStringList{"texts", "--language=DIR/Missing.lng"} << 1 << "Missing.lng";
        QTest::newRow("value that looks like an option")
            << QStringList{"texts", "--language", "--force"} << 1 << "--force";
        QTest::newRow("value given twice")
            << QStringList{"update", "DIR", "--ip", "10.0.0.1", "--ip=10.0.0.2"} << 2
            << "--ip given twice";
        QTest::newRow("empty value after =")
            << QStringList{"update", "DIR", "--ip="} << 2 << "--ip needs a value";
        QTest::newRow("switch given a value") << QStringList{"compile", "DIR", "--force=yes"} << 2
                                              << "unknown option \"--force=yes\"";
        QTest::newRow("another command's option")
            << QStringList{"check", "DIR", "--json"} << 2 << "unknown option \"--json\"";
        QTest::newRow("number out of range") << QStringList{"broker-test", "DIR", "--timeout=3601"}
                                             << 2 << "--timeout takes whole seconds, 1 to 3600";
        QTest::newRow("number that is no number")
            << QStringList{"monitor", "DIR", "--duration", "1h"} << 2
            << "--duration takes whole seconds";
        QTest::newRow("a switch may repeat")
            << QStringList{"map", "DIR/missing", "--json", "--json"} << 1
            << "no such configuration directory";
    }
    void optionParsing() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        for (QString& arg : args)
            arg.replace(QStringLiteral("DIR"), tmp_.path());
        const CliRun run = runCli(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Wrong usage always ends with the command's own usage line, and only then.
        const QString usage = QStringLiteral("\nusage: qs40283-cli %1 ").arg(args.first());
        QCOMPARE(run.err.contains(usage), exitCode == 2);
        QVERIFY(run.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliCommands)
#include "test_cli_commands.moc"
