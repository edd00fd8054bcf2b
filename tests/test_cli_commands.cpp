// The command table of the command-line tool: one option parser for every command and one
// place where wrong usage is reported. The tool is two programs: qs40283-cli links none of
// the libraries only a few commands need, describes every command and hands those commands
// to qs40283-cli-extra, whose output and exit status become its own.

#include "support/cli_run.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Lean = QStringLiteral(QS_CLI_PATH);

// The shared libraries a program names as needed (its dynamic section); nullopt without
// readelf.
std::optional<QStringList> neededLibraries(const QString& program) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    if (!readelf.waitForFinished() || readelf.exitStatus() != QProcess::NormalExit ||
        readelf.exitCode() != 0)
        return std::nullopt;
    QStringList needed;
    const QRegularExpression entry(QStringLiteral("\\(NEEDED\\).*\\[(.+)\\]"));
    for (const QString& line : QString::fromUtf8(readelf.readAllStandardOutput()).split(u'\n'))
        if (const QRegularExpressionMatch match = entry.match(line); match.hasMatch())
            needed.append(match.captured(1));
    return needed;
}

} // namespace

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

    void leanProgramLinksNoHeavyLibrary() {
#ifdef Q_OS_WIN
        QSKIP("the programs' libraries are read from their ELF dynamic section");
#endif
        const std::optional<QStringList> lean = neededLibraries(Lean);
        if (!lean) QSKIP("readelf (binutils) is needed to read the programs' libraries");
        QVERIFY2(!lean->filter(QStringLiteral("libQt6Core")).isEmpty(),
                 qPrintable(lean->join(u' ')));
        for (const char* heavy : {"libQt6Gui", "libQt6Network", "libQt6Widgets", "libzip",
                                  "libmosquitto", "libssl", "libcrypto"})
            QVERIFY2(lean->filter(QLatin1String(heavy)).isEmpty(),
                     qPrintable(QStringLiteral("qs40283-cli needs %1: %2")
                                    .arg(QLatin1String(heavy), lean->join(u' '))));
    }

    // --help lists the commands of both programs.
    void helpListsEveryCommand_data() {
        QTest::addColumn<QString>("usage");
        for (const char* usage :
             {"check DIR", "compile DIR [--force]", "report DIR FILE.pdf", "export DIR FILE.zip",
              "import FILE.zip DIR", "broker-test DIR", "monitor DIR", "send DIR ROW VALUE"})
            QTest::newRow(usage) << QString::fromLatin1(usage);
    }
    void helpListsEveryCommand() {
        QFETCH(QString, usage);
        const CliRun run = runCli({QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("\n  qs40283-cli ") + usage), qPrintable(run.out));
    }

    // Every command takes --help, wherever an option may stand, and prints its own usage and
    // summary: the very lines the tool's --help lists for it (one table makes both).
    void everyCommandTakesHelp() {
        const CliRun all = runCli({QStringLiteral("--help")});
        QCOMPARE(all.exitCode, 0);
        // "  qs40283-cli USAGE" then the summary's lines indented by six blanks.
        QList<std::pair<QString, QString>> commands; // usage, summary
        for (const QString& line : all.out.split(u'\n')) {
            if (line.startsWith(QStringLiteral("  qs40283-cli ")))
                commands.append({line.mid(14), QString()});
            else if (line.startsWith(QStringLiteral("      ")) && !commands.isEmpty() &&
                     !commands.last().first.isEmpty())
                commands.last().second += line.mid(6) + u'\n';
            else if (!commands.isEmpty() && line.isEmpty())
                break;
        }
        QVERIFY2(commands.size() >= 20, qPrintable(all.out));
        for (const auto& [usage, summary] : commands) {
            const QString name = usage.section(u' ', 0, 0);
            for (const QStringList& args :
                 {QStringList{name, QStringLiteral("--help")},
                  QStringList{name, tmp_.filePath(QStringLiteral("missing")),
                              QStringLiteral("--help")}}) {
                const CliRun run = runCli(args);
                QVERIFY2(run.exitCode == 0, qPrintable(args.join(u' ') + u'\n' + run.err));
                QCOMPARE(run.out,
                         QStringLiteral("usage: qs40283-cli ") + usage + u'\n' + u'\n' + summary);
                QVERIFY(run.err.isEmpty());
            }
        }
        // As the value of an option that takes one it is that value.
        const CliRun value = runCli(
            {QStringLiteral("texts"), QStringLiteral("--language"), QStringLiteral("--help")});
        QCOMPARE(value.exitCode, 1);
        QVERIFY2(value.err.contains(QStringLiteral("--help")), qPrintable(value.err));
    }

    // A command of the extra program, run through qs40283-cli: its wrong usage, its work, its
    // output and exit status.
    void extraCommandRunsThroughTheLeanProgram() {
        const CliRun usage = runCli({QStringLiteral("export")});
        QCOMPARE(usage.exitCode, 2);
        QVERIFY2(usage.err.contains(QStringLiteral("usage: qs40283-cli export DIR FILE.zip")),
                 qPrintable(usage.err));

        const QString dir = tmp_.filePath(QStringLiteral("Plant"));
        writeTestFile(dir + QStringLiteral("/ParGen.xml"), "<Par_Gen/>");
        writeTestFile(dir + QStringLiteral("/MQTT_Set_Topic.xml"),
                      "<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe/></MQTT_Set_Topic>");
        const QString archive = tmp_.filePath(QStringLiteral("plant.zip"));
        const CliRun exported = runCli({QStringLiteral("export"), dir, archive});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        QCOMPARE(exported.out, QDir::toNativeSeparators(archive) + u'\n');
        QVERIFY(readTestFile(archive).startsWith("PK"));
    }

    // Without the extra program, qs40283-cli names the program it misses; its own commands
    // need nothing beside it.
    void missingExtraProgramIsNamed() {
        QTemporaryDir alone;
        const QString program = alone.filePath(QStringLiteral("qs40283-cli"));
        QVERIFY(QFile::copy(Lean, program));
        const CliRun run =
            runCli({QStringLiteral("report"), alone.path(), QStringLiteral("r.pdf")}, program);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("qs40283-cli-extra")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("no such file or directory"), Qt::CaseInsensitive),
                 qPrintable(run.err));
        QCOMPARE(runCli({QStringLiteral("texts")}, program).exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TestCliCommands)
#include "test_cli_commands.moc"
