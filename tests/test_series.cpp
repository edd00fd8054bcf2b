// A series of configurations from one template and a spreadsheet: `qs40283-cli series` and
// the core job behind it and the Series window.
#include "configuration/configuration_snapshot.h"
#include "device/icmp_echo_client.h"
#include "operations/series_run.h"
#include "report/series_report.h"
#include "series/series_job.h"
#include "series/series_placeholders.h"
#include "series/series_results.h"
#include "support/cli_run.h"
#include "support/stand_in_updater.h"
#include "support/test_support.h"
#include "support/topic_files.h"
#include "texts/text_table.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

// The inode and modification time of a file: a file written anew (through a temporary
// renamed over it) gets another inode.
QString identityOf(const QString& path) {
#ifdef Q_OS_WIN
    // The file index stands for the inode.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // The handle is opened with no access rights, so it only serves to read metadata; a path that
    // cannot be opened, and a failed read below, both yield "missing", so two absent files compare
    // equal.
    if (handle == INVALID_HANDLE_VALUE) return QStringLiteral("missing");
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!read) return QStringLiteral("missing");
    // The index and the last-write time are each split into high and low 32-bit halves, and all
    // four are printed. A file replaced through a rename therefore differs in its index, and a
    // file rewritten in place differs in its time.
    return QStringLiteral("%1.%2/%3.%4")
        .arg(info.nFileIndexHigh)
        .arg(info.nFileIndexLow)
        .arg(info.ftLastWriteTime.dwHighDateTime)
        .arg(info.ftLastWriteTime.dwLowDateTime);
#else
    // The nanosecond part of the modification time is included, so two writes within the same
    // second still give different identities.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("missing");
    return QStringLiteral("%1/%2.%3").arg(st.st_ino).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
#endif
}

// Returns every file below dir as a path relative to dir, joined with '/'. The walk descends into
// subfolders, and a folder only shows up through the files it holds, so an empty folder such as
// bin adds nothing. Hidden entries are listed too, so a leftover dot-named temporary is seen.
// Sorting by name keeps the order the same between two calls, which the string comparisons rely
// on.
QStringList filesUnder(const QString& dir) {
    QStringList files;
    QDir root(dir);
    for (const QString& entry :
         root.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = root.filePath(entry);
        if (QFileInfo(path).isDir())
            for (const QString& inner : filesUnder(path))
                files.append(entry + QLatin1Char('/') + inner);
        else
            files.append(entry);
    }
    return files;
}

// Builds one "relative/path=identity" line per file. Two snapshots of a tree compare equal only if
// no file was added, removed, replaced or rewritten. A folder that does not exist gives an empty
// string, so a test can also show that nothing was created.
QString identitiesUnder(const QString& dir) {
    QStringList all;
    for (const QString& file : filesUnder(dir))
        all.append(file + QLatin1Char('=') + identityOf(QDir(dir).filePath(file)));
    return all.join(QLatin1Char('\n'));
}

// A rule that passes the checks, with placeholders in its topic, template and mnemonic (the
// template also holds JSON braces, which are no placeholders).
const QByteArray PublishRow =
    R"(<row Topic="plant/{Line}/temp" Retained="N" QoS="1" DataType="Int" Dimension="2" )"
    R"(Position="0" Template="{&quot;site&quot;:&quot;{Line}&quot;,&quot;t&quot;:$VALUE$}" )"
    R"(Mnemonic="{Line} temperature"/>)";

} // namespace

// Each test function starts from the state init lays down: a template folder inside PROJECTS and a
// three-row sheet with semicolons. tmp_ lives for the whole test case, and init clears only
// PROJECTS and rewrites the sheet. Other files written into tmp_, such as the results CSV and the
// PDF, therefore stay from one test to the next.
class TestSeries : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // The folder PROJECTS inside tmp_. Both the template and every configuration the series makes
    // are folders inside it, so a snapshot of it covers the template as well.
    QString configurations_;
    QString template_;
    QString sheet_;
    TextTable texts_;

    QString configuration(const QString& name) const {
        return QDir(configurations_).filePath(name);
    }

    // Runs the command line "series TEMPLATE SHEET" with extra appended after the two paths. Every
    // test uses the template and sheet that init, or the test itself, last wrote.
    CliRun series(QStringList extra = {}) const {
        QStringList args{QStringLiteral("series"), template_, sheet_};
        args.append(extra);
        return runCli(args);
    }

private slots:
    // The text table is loaded once for the whole case. Only the SeriesRun and report tests pass
    // it in directly.
    void initTestCase() { texts_.loadDefaults(); }

    // Removing PROJECTS first gives each test a fresh template. Without it, configurations from an
    // earlier test would turn "created" into "updated" or "unchanged".
    void init() {
        configurations_ = tmp_.filePath(QStringLiteral("PROJECTS"));
        QDir(configurations_).removeRecursively();
        template_ = configuration(QStringLiteral("Template"));
        // MQTT_Client_ID carries the {Line} placeholder. NTP_Poll_Time has none, so it shows which
        // values are copied unchanged from the template.
        writeTestFile(template_ + "/ParGen.xml",
                      "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                      "<MQTT_Client_ID>conv-{Line}</MQTT_Client_ID>"
                      "<TLS_CA_Certificate>ca.pem</TLS_CA_Certificate></Par_Gen>");
        writeTestFile(template_ + "/MQTT_Set_Topic.xml", topicFile(PublishRow));
        writeTestFile(template_ + "/Certificates/ca.pem", "the plant's CA");
        // An empty bin folder; the tests check that every made configuration has one too.
        QVERIFY(QDir().mkpath(template_ + "/bin"));
        sheet_ = tmp_.filePath(QStringLiteral("sites.csv"));
        // A spreadsheet of a German locale: semicolons and a byte-order mark.
        writeTestFile(sheet_, "\xEF\xBB\xBFName;Line;Ethernet_IP4;PROFIBUS_ID_Device\r\n"
                              "Line 1;l1;51;11\r\n"
                              "Line 2;l2;52;12\r\n"
                              "Line 3;l3;53;13\r\n");
    }

    // The one run of the Series window and the command: each row reported once, in row order,
    // on the caller's thread, with one tally; Cancel lets the rows under way finish and begins
    // no other, so a row is written exactly when it was reported.
    void runReportsRowsInOrderAndCancels_data() {
        // Each combination of one or three jobs with and without Cancel runs once.
        QTest::addColumn<int>("jobs");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("one job") << 1 << false;
        QTest::newRow("three jobs") << 3 << false;
        QTest::newRow("one job, cancelled") << 1 << true;
        QTest::newRow("three jobs, cancelled") << 3 << true;
    }
    // The test drives SeriesRun directly rather than through the command line. The QTRY wait keeps
    // the event loop turning, and rowDone and finished are delivered during that wait.
    void runReportsRowsInOrderAndCancels() {
        QFETCH(int, jobs);
        QFETCH(bool, cancel);
        const Workspace workspace = Workspace::at(tmp_.path());
        SeriesRun run(workspace, texts_);
        QList<int> rows;
        // The slot checks that each row arrives on the test object's thread, and that row index r
        // carries the name "Line r+1". The sheet's first data row is index 0.
        QObject::connect(&run, &SeriesRun::rowDone, [&](int row, const SeriesRowResult& result) {
            QCOMPARE(QThread::currentThread(), thread());
            QCOMPARE(result.name, QStringLiteral("Line %1").arg(row + 1));
            rows.append(row);
        });
        std::optional<SeriesRunEnd> end;
        QObject::connect(&run, &SeriesRun::finished, [&](const SeriesRunEnd& e) { end = e; });
        SeriesRunRequest request;
        request.series.templateDir = template_;
        request.series.sheetPath = sheet_;
        request.jobs = jobs;
        run.start(request);
        // Cancel is called right after start, while the run is still busy. It can therefore stop
        // before all three rows are done.
        QVERIFY(run.isRunning());
        if (cancel) run.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(end.has_value(), 60000);
        QVERIFY(!run.isRunning());
        QCOMPARE(end->cancelled, cancel);
        QCOMPARE(end->ok, !cancel);
        // Whatever was reported must be rows 0, 1, 2 in that order, with no gaps. With a cancel,
        // only a prefix of the rows may appear.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.at(i), i);
        if (!cancel) QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(
                QFileInfo::exists(configuration(QStringLiteral("Line %1/ParGen.xml").arg(i + 1))),
                i < rows.size());
        // The tally counts all three rows of the sheet even after a cancel. Only "created" is
        // limited to the rows actually written.
        QCOMPARE(run.tally().rows, 3);
        QCOMPARE(run.tally().created, rows.size());
    }

    void threeRowsAreCreatedWithTheirValuesAndTopics() {
        // Runs on the semicolon sheet with a byte-order mark written by init. Empty stderr shows
        // that the mark and the separator are taken without a warning.
        const CliRun run = series();
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("Line 1: created\nLine 2: created\nLine 3: created\n"
                                         "3 rows: 3 created, 0 updated, 0 unchanged, 0 failed\n"));
        for (int i = 1; i <= 3; ++i) {
            const QString dir = configuration(QStringLiteral("Line %1").arg(i));
            const ConfigurationSnapshot made = readConfiguration(dir);
            const CommParams& params = made.parGen.params;
            // Row i gets Ethernet_IP4 50+i and PROFIBUS_ID_Device 10+i straight from its cells.
            // For row 2 these are 52 and 12, matching the sheet.
            QCOMPARE(params.text("Ethernet_IP4"), QString::number(50 + i));
            QCOMPARE(params.text("PROFIBUS_ID_Device"), QString::number(10 + i));
            // For row 2 the placeholder gives "conv-l2": {Line} is replaced with the row's Line
            // cell, l2.
            QCOMPARE(params.text("MQTT_Client_ID"), QStringLiteral("conv-l%1").arg(i));
            QCOMPARE(params.text("NTP_Poll_Time"), QStringLiteral("3600"));
            QCOMPARE(made.topics.table.publish.size(), 1);
            const PublishRule& rule = made.topics.table.publish.first();
            QCOMPARE(rule.topic, QStringLiteral("plant/l%1/temp").arg(i));
            // The JSON braces in the template text survive. Only {Line} is replaced, so the text
            // becomes {"site":"l1","t":$VALUE$} for the first row.
            QCOMPARE(rule.templateText, QStringLiteral("{\"site\":\"l%1\",\"t\":$VALUE$}").arg(i));
            QCOMPARE(rule.mnemonic, QStringLiteral("l%1 temperature").arg(i));
            QCOMPARE(readTestFile(dir + "/Certificates/ca.pem"), QByteArray("the plant's CA"));
            QVERIFY(QFileInfo(dir + "/bin").isDir());
            // The new configuration holds what compile and check take.
            QCOMPARE(runCli({QStringLiteral("check"), dir}).exitCode, 0);
        }
        // The template is as it was.
        QCOMPARE(readConfiguration(template_).parGen.params.text("MQTT_Client_ID"),
                 QStringLiteral("conv-{Line}"));
    }

    // The second run must rewrite nothing. The identities compare inode and modification time, so
    // even rewriting identical bytes through a temporary and a rename would break the equality.
    void aSecondRunChangesNothing() {
        QCOMPARE(series().exitCode, 0);
        const QString before = identitiesUnder(configurations_);
        const CliRun again = series();
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out,
                 QStringLiteral("Line 1: unchanged\nLine 2: unchanged\nLine 3: unchanged\n"
                                "3 rows: 0 created, 0 updated, 3 unchanged, 0 failed\n"));
        QCOMPARE(identitiesUnder(configurations_), before);
    }

    // A row that fails names its line and column and leaves its configuration as it was; the
    // others are brought to the template and their rows.
    void aFailingRowLeavesItsConfigurationAlone() {
        QCOMPARE(series().exitCode, 0);
        const QString line2Before = identitiesUnder(configuration(QStringLiteral("Line 2")));
        const QByteArray line2ParGen =
            readTestFile(configuration(QStringLiteral("Line 2/ParGen.xml")));
        writeTestFile(sheet_, "Name,Line,Ethernet_IP4,PROFIBUS_ID_Device\n"
                              "Line 1,l1,61,11\n"
                              "Line 2,l2,300,12\n"
                              "Line 3,l3,63,13\n"
                              "Line 4,l4,64,14\n");
        const CliRun run = series();
        QCOMPARE(run.exitCode, 1);
        const QStringList lines = run.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), QStringLiteral("Line 1: updated"));
        QVERIFY2(lines.at(1).startsWith(
                     QStringLiteral("Line 2: failed: line 3, column C (Ethernet_IP4): ")),
                 qPrintable(run.out));
        QCOMPARE(lines.at(2), QStringLiteral("Line 3: updated"));
        QCOMPARE(lines.at(3), QStringLiteral("Line 4: created"));
        QCOMPARE(lines.at(4),
                 QStringLiteral("4 rows: 1 created, 2 updated, 0 unchanged, 1 failed"));
        QCOMPARE(identitiesUnder(configuration(QStringLiteral("Line 2"))), line2Before);
        QCOMPARE(readTestFile(configuration(QStringLiteral("Line 2/ParGen.xml"))), line2ParGen);
        QCOMPARE(readConfiguration(configuration(QStringLiteral("Line 3")))
                     .parGen.params.text("Ethernet_IP4"),
                 QStringLiteral("63"));
    }

    // A file of the configuration that cannot be replaced (made read-only): none of its files
    // is written, no temporary stays, and the other rows go on.
    void aConfigurationIsWrittenWholeOrNotAtAll() {
        QCOMPARE(series().exitCode, 0);
        const QString topics = configuration(QStringLiteral("Line 2/MQTT_Set_Topic.xml"));
        QVERIFY(QFile::setPermissions(topics, QFile::ReadOwner | QFile::ReadGroup));
        const QString before = identitiesUnder(configuration(QStringLiteral("Line 2")));
        // The new sheet has no PROFIBUS_ID_Device column, and its Line values make both rows
        // differ from the first run.
        writeTestFile(sheet_, "Name,Line,Ethernet_IP4\nLine 1,m1,61\nLine 2,m2,62\n");
        const CliRun run = series();
        // Write permission is restored right after the run, before any check can return early. A
        // file left read-only could keep init or the temporary folder from removing PROJECTS.
        QFile::setPermissions(topics, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.startsWith(QStringLiteral("Line 1: updated\nLine 2: failed: line 3: ")),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("read-only")), qPrintable(run.out));
        QCOMPARE(identitiesUnder(configuration(QStringLiteral("Line 2"))), before);
        QCOMPARE(readConfiguration(configuration(QStringLiteral("Line 1")))
                     .parGen.params.text("MQTT_Client_ID"),
                 QStringLiteral("conv-m1"));
    }

    // Refusals of the whole series come before anything is written.
    void refusedBeforeAnythingIsWritten_data() {
        // Each row of this table is a sheet the whole series refuses, with a fragment its stderr
        // must contain.
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("message");
        QTest::newRow("placeholder without a column")
            << QByteArray("Name,Ethernet_IP4\nLine 1,51\n")
            << "The placeholder {Line} in ParGen.xml MQTT_Client_ID has no column in";
        QTest::newRow("no Name column")
            << QByteArray("Line,Site\nl1,a\n") << "has no column \"Name\"";
        QTest::newRow("column twice")
            << QByteArray("Name,Line,Line\nLine 1,l1,l1\n") << "the column \"Line\" comes twice";
        QTest::newRow("header only") << QByteArray("Name,Line\n") << "holds no rows";
        QTest::newRow("open quote") << QByteArray("Name,Line\n\"Line 1,l1\n") << "line 2";
        // A column a slip away from a parameter's name is refused, not ignored.
        QTest::newRow("a parameter in another case")
            << QByteArray("Name,Line,ethernet_ip4\nLine 1,l1,51\n") << "column C (ethernet_ip4) of";
        QTest::newRow("a parameter in another case, the hint")
            << QByteArray("Name,Line,ethernet_ip4\nLine 1,l1,51\n")
            << "is no parameter: did you mean Ethernet_IP4? Nothing was written";
        QTest::newRow("a character inserted")
            << QByteArray("Name,Line,MQTT_Client_IDs\nLine 1,l1,x\n")
            << "did you mean MQTT_Client_ID?";
        QTest::newRow("a character changed")
            << QByteArray("Name,Line,PROFIBUS_ID_Devise\nLine 1,l1,5\n")
            << "did you mean PROFIBUS_ID_Device?";
        // Ethernet_IP is one character short of a parameter name. Only the column reference is
        // expected here, with no "did you mean" text in the check.
        QTest::newRow("a character missing, four near")
            << QByteArray("Name,Line,Ethernet_IP\nLine 1,l1,5\n") << "column C (Ethernet_IP) of";
        QTest::newRow("UpdateAddress misspelt")
            << QByteArray("Name,Line,UpdateAdress\nLine 1,l1,10.0.0.1\n")
            << "did you mean UpdateAddress?";
    }
    // Nothing may go to stdout, where rows would be reported. The snapshot of PROJECTS, which
    // includes the template folder, must be identical afterwards.
    void refusedBeforeAnythingIsWritten() {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, message);
        writeTestFile(sheet_, sheet);
        const QString before = identitiesUnder(configurations_);
        const CliRun run = series();
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(identitiesUnder(configurations_), before);
    }

    // Rows refused one by one: names, values, a name given twice, the template itself.
    void rowsRefused_data() {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("reason");
        QTest::newRow("name rule") << QByteArray("CON,l1,51") << "line 2, column A (Name): ";
        QTest::newRow("empty name") << QByteArray(",l1,51") << "line 2, column A (Name): ";
        // A row named like the template folder, Template, is refused so that it cannot write over
        // the template.
        QTest::newRow("template itself")
            << QByteArray("Template,l1,51")
            << "line 2, column A (Name): \"Template\" is the template itself";
        QTest::newRow("control character")
            << QByteArray("Line 1,l1,\"5\n1\"")
            << "line 2, column C (Ethernet_IP4): values take no control characters (U+000A";
        QTest::newRow("topic check") << QByteArray("Line 1,$,51") << "line 2: ";
        // Hostile cells through a placeholder ({Line} in MQTT_Client_ID and the rule's topic),
        // judged with the placeholders filled in as `set` and the rule checks judge them.
        const QString filled = "line 2: MQTT_Client_ID with its placeholders filled in: values "
                               "take no control characters (";
        QTest::newRow("line feed in a placeholder")
            << QByteArray("Line 1,\"a\nb\",51") << filled + "U+000A at position 7)";
        QTest::newRow("tab in a placeholder") << QByteArray("Line 1,a\tb,51") << filled + "U+0009";
        QTest::newRow("carriage return in a placeholder")
            << QByteArray("Line 1,\"a\rb\",51") << filled + "U+000D";
        QTest::newRow("DEL in a placeholder") << QByteArray("Line 1,a\x7f,51") << filled + "U+007F";
        QTest::newRow("U+0085 in a placeholder")
            << QByteArray("Line 1,a\xc2\x85,51") << filled + "U+0085";
        // A "+" or "#" in the Line cell reaches the publish topic "plant/{Line}/temp". There it
        // fails the topic check, reported as the rule's error.
        QTest::newRow("+ into a publish topic")
            << QByteArray("Line 1,a+b,51")
            << "line 2: Error row 1!! [MQTT Publish] The topic takes no \"+\" or \"#\"";
        QTest::newRow("# into a publish topic")
            << QByteArray("Line 1,#,51") << "line 2: Error row 1!! [MQTT Publish] The topic";
        // The cell has 65531 characters, and the template adds the five characters "conv-".
        // MQTT_Client_ID becomes 65536 characters long, one more than the limit the message names.
        QTest::newRow("a value over 65,535 characters")
            << QByteArray("Line 1,") + QByteArray(65531, 'x') + ",51"
            << "line 2: MQTT_Client_ID with its placeholders filled in is longer than 65535 "
               "characters";
        QTest::newRow("UpdateAddress out of range")
            << QByteArray("Line 1,l1,51,127.0.0.300")
            << "line 2, column D (UpdateAddress): \"127.0.0.300\" is no device address";
        QTest::newRow("UpdateAddress a formula's text")
            << QByteArray("Line 1,l1,51,=A1") << "line 2, column D (UpdateAddress): \"=A1\" is no";
    }
    void rowsRefused() {
        QFETCH(QByteArray, row);
        QFETCH(QString, reason);
        // The sheet has a single data row. Every refused row must leave PROJECTS, template
        // included, exactly as it was.
        writeTestFile(sheet_, "Name,Line,Ethernet_IP4,UpdateAddress\n" + row + "\n");
        const QString before = identitiesUnder(configurations_);
        const CliRun run = series();
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral(": failed: ") + reason), qPrintable(run.out));
        QCOMPARE(identitiesUnder(configurations_), before);
    }

    void aNameTwiceFailsTheSecondRow() {
        writeTestFile(sheet_, "Name,Line\nLine 1,l1\nline 1,l2\n");
        const CliRun run = series();
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral(
                     "line 1: failed: line 3, column A (Name): the name \"line 1\" comes twice "
                     "(first on line 2)")),
                 qPrintable(run.out));
        QCOMPARE(readConfiguration(configuration(QStringLiteral("Line 1")))
                     .parGen.params.text("MQTT_Client_ID"),
                 QStringLiteral("conv-l1"));
    }

    void dryRunWritesNothingAndSaysWhatWouldChange() {
        QCOMPARE(series().exitCode, 0);
        writeTestFile(sheet_, "Name;Line;Ethernet_IP4;PROFIBUS_ID_Device\n"
                              "Line 1;l1;51;11\n"
                              "Line 2;l9;52;12\n"
                              "Line 5;l5;55;15\n");
        const QString before = identitiesUnder(configurations_);
        // One line a row, then with --diff what each row would change.
        const CliRun summary = series({QStringLiteral("--dry-run")});
        QCOMPARE(summary.exitCode, 0);
        QCOMPARE(summary.out, QStringLiteral("Line 1: unchanged\nLine 2: updated\nLine 5: created\n"
                                             "3 rows: 1 created, 1 updated, 1 unchanged, 0 "
                                             "failed (dry run: nothing was written)\n"));
        const CliRun run = series({QStringLiteral("--dry-run"), QStringLiteral("--diff")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(identitiesUnder(configurations_), before);
        QVERIFY(!QFileInfo::exists(configuration(QStringLiteral("Line 5"))));
        const QString expected = QStringLiteral(
            "Line 1: unchanged\n"
            "Line 2: updated\n"
            "  MQTT_Client_ID: \"conv-l2\" -> \"conv-l9\"\n"
            "  MQTT_Publish row 1 Topic: \"plant/l2/temp\" -> \"plant/l9/temp\"\n"
            "  MQTT_Publish row 1 Template: \"{\\\"site\\\":\\\"l2\\\",\\\"t\\\":$VALUE$}\" -> "
            "\"{\\\"site\\\":\\\"l9\\\",\\\"t\\\":$VALUE$}\"\n"
            "  MQTT_Publish row 1 Mnemonic: \"l2 temperature\" -> \"l9 temperature\"\n"
            "Line 5: created\n");
        QVERIFY2(run.out.startsWith(expected), qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("  Ethernet_IP4: ")), qPrintable(run.out));
        QVERIFY2(run.out.endsWith(QStringLiteral("3 rows: 1 created, 1 updated, 1 unchanged, 0 "
                                                 "failed (dry run: nothing was written)\n")),
                 qPrintable(run.out));
    }

    void compileOnTwoJobs() {
        const CliRun run =
            series({QStringLiteral("--compile"), QStringLiteral("--jobs"), QStringLiteral("2")});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("Line 3: compiled\ncompiled 3 of 3\n")),
                 qPrintable(run.out));
        // The test expects each compiled bank1.bin to be 2048 bytes long.
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(
                readTestFile(configuration(QStringLiteral("Line %1/bin/bank1.bin").arg(i))).size(),
                2048);
    }

    // A second --compile with nothing changed leaves the current images as they are (no
    // write); a pair with an image changed by hand is written again, both together.
    void compileLeavesCurrentImages() {
        // After the first compile, every image's modification time is set 30 days back. Any image
        // the second run writes will then have a recent time.
        QCOMPARE(series({QStringLiteral("--compile")}).exitCode, 0);
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-30);
        for (int i = 1; i <= 3; ++i)
            for (const char* bank : {"bank1.bin", "bank2.bin"}) {
                QFile image(configuration(
                    QStringLiteral("Line %1/bin/%2").arg(i).arg(QLatin1String(bank))));
                // setFileTime works only on an open file, so each image is opened for reading and
                // writing without changing its bytes.
                QVERIFY(image.open(QIODevice::ReadWrite));
                QVERIFY(image.setFileTime(old, QFileDevice::FileModificationTime));
            }
        const QString spoiled = configuration(QStringLiteral("Line 2/bin/bank2.bin"));
        QByteArray bytes = readTestFile(spoiled);
        const QByteArray compiled = bytes;
        bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 0x5a);
        writeTestFile(spoiled, bytes);
        const CliRun again = series({QStringLiteral("--compile")});
        QCOMPARE(again.exitCode, 0);
        QVERIFY2(again.out.contains(QStringLiteral("compiled 3 of 3")), qPrintable(again.out));
        for (int i = 1; i <= 3; ++i)
            for (const char* bank : {"bank1.bin", "bank2.bin"}) {
                const QString path =
                    configuration(QStringLiteral("Line %1/bin/%2").arg(i).arg(QLatin1String(bank)));
                const bool rewritten = i == 2;
                QVERIFY2((QFileInfo(path).lastModified().toUTC() > old.addDays(1)) == rewritten,
                         qPrintable(path));
            }
        // The rewrite restored the exact bytes the first compile produced.
        QCOMPARE(readTestFile(spoiled), compiled);
    }

    // The compile processes of a series take one folder a line and answer each in turn, with
    // the reason compile DIR gives; a failing folder does not stop the others.
    void compileProcessAnswersEveryFolderInTurn() {
        // This series runs without --compile. No configuration has images yet, so a missing image
        // after the compile means that folder was not compiled.
        QCOMPARE(series().exitCode, 0);
        // Line 2's rule no longer fits its bytes: its check fails.
        writeTestFile(
            configuration(QStringLiteral("Line 2/MQTT_Set_Topic.xml")),
            topicFile(QByteArray(PublishRow).replace("Position=\"0\"", "Position=\"9999\"")));
        QProcess compile;
        // The compile command reads one folder per line from stdin and writes one tab-separated
        // answer per folder. Closing the write channel ends its input.
        compile.start(QStringLiteral(QS_CLI_PATH),
                      {QStringLiteral("compile"), QStringLiteral("--stdin")});
        const QStringList folders{
            configuration(QStringLiteral("Line 1")), configuration(QStringLiteral("None")),
            configuration(QStringLiteral("Line 2")), configuration(QStringLiteral("Line 3"))};
        compile.write((folders.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        compile.closeWriteChannel();
        QVERIFY(compile.waitForFinished(60000));
        QCOMPARE(compile.exitCode(), 1);
        const QStringList lines =
            QString::fromUtf8(compile.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], folders[0] + QStringLiteral("\tcompiled"));
        QVERIFY2(lines[1].startsWith(folders[1] + QStringLiteral("\tfailed\t")) &&
                     lines[1].contains(QStringLiteral("is not a configuration folder")),
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(folders[2] + QStringLiteral("\tfailed\t")) &&
                     lines[2].contains(QStringLiteral("Position must be")),
                 qPrintable(lines[2]));
        QCOMPARE(lines[3], folders[3] + QStringLiteral("\tcompiled"));
        QVERIFY(QFile::exists(configuration(QStringLiteral("Line 3/bin/bank2.bin"))));
        QVERIFY(!QFile::exists(configuration(QStringLiteral("Line 2/bin/bank1.bin"))));
    }

    // The converters are updated in row order, the first failure stops the series, and the
    // results file lets the next run skip what was done.
    void updateStopsAtTheFirstFailureAndResumes() {
        // The update path needs an ICMP socket, so the test is skipped where the system grants
        // none.
        if (!IcmpEchoClient::canOpen(IcmpEchoClient::SocketKind::Any))
            QSKIP("This system grants no ICMP socket to this user");
        // A copy of the tool whose folder is the data folder: the updater lives there.
        QTemporaryDir programDir;
        // The tool is copied into its own folder and the updater is written beside it. This copy,
        // not the built tool, is what each runCli below starts.
        const QString cli = programDir.filePath(QStringLiteral("qs40283-cli"));
        QVERIFY(QFile::copy(QStringLiteral(QS_CLI_PATH), cli));
        const QString updater = programDir.filePath(QStringLiteral("Ethernet_Update"));
        writeStandInUpdater(updater, 0);
        QVERIFY(QDir().mkpath(programDir.filePath(QStringLiteral("PROJECTS"))));
        // A row without an address fails before any converter is touched.
        writeTestFile(sheet_, "Name,Line,UpdateAddress\n"
                              "Line 1,l1,127.0.0.1\n"
                              "Line 2,l2,\n"
                              "Line 3,l3,127.0.0.1\n");
        const QStringList update{
            QStringLiteral("series"),   template_,          sheet_, QStringLiteral("--update"),
            QStringLiteral("--option"), QStringLiteral("2")};
        CliRun run = runCli(update, cli);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(
            run.out.contains(QStringLiteral("Line 2: failed: line 3, column C (UpdateAddress): "
                                            "the row has no UpdateAddress\n")),
            qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains(QStringLiteral("no converter was updated")),
                 qPrintable(run.out + run.err));
        QCOMPARE(standInUpdaterRuns(updater), QByteArray());

        writeTestFile(sheet_, "Name,Line,UpdateAddress\n"
                              "Line 1,l1,127.0.0.1\n"
                              "Line 2,l2,127.0.0.1\n"
                              "Line 3,l3,127.0.0.1\n");
        // The results file, named after the sheet, is found unwritable before the first update.
        const QString results = tmp_.filePath(QStringLiteral("sites.results.csv"));
        // A folder at the results path makes the file impossible to write. The run must stop
        // before the first update, and the folder is removed afterwards so the following runs can
        // write the file.
        QVERIFY(QDir().mkpath(results + "/in-the-way"));
        run = runCli(update, cli);
        QVERIFY(QDir(results).removeRecursively());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(standInUpdaterRuns(updater), QByteArray());

        // The first failure stops the series; every row is in the results, marked.
        writeStandInUpdater(updater, 1);
        run = runCli(update, cli);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral("Line 1: update at 127.0.0.1: failed")) &&
                     run.out.contains(QStringLiteral("stopped at the first failure")),
                 qPrintable(run.out + run.err));
        QList<SeriesResultRecord> records = readSeriesResults(results);
        QCOMPARE(records.size(), 3);
        QVERIFY(!records.at(0).done());
        QCOMPARE(records.at(1).result, SeriesNotAttempted);
        QCOMPARE(records.at(2).result, SeriesNotAttempted);

        writeStandInUpdater(updater, 0);
        // --resume with the results file runs the rows not done. With the updater now succeeding,
        // all three rows report ok.
        run = runCli(update + QStringList{QStringLiteral("--resume"), results}, cli);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("Line 1: update at 127.0.0.1: ok\n"
                                                 "Line 2: update at 127.0.0.1: ok\n"
                                                 "Line 3: update at 127.0.0.1: ok\n")),
                 qPrintable(run.out + run.err));
        records = readSeriesResults(results);
        QCOMPARE(records.size(), 3);
        QCOMPARE(records.at(0).name, QStringLiteral("Line 1"));
        // bank1Sha256 has 64 characters, the length of a SHA-256 digest written in hex.
        QCOMPARE(records.at(0).bank1Sha256.size(), 64);
        for (const SeriesResultRecord& record : records)
            QVERIFY2(record.done(), qPrintable(record.name + record.result));
        run = runCli(update + QStringList{QStringLiteral("--resume"), results}, cli);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("Line 3: already updated (skipped)\n")),
                 qPrintable(run.out + run.err));
        // Across all runs the updater log holds four entries. The runs refused before any update
        // were shown above to add none.
        QCOMPARE(standInUpdaterRuns(updater), QByteArray("args:0\nargs:0\nargs:0\nargs:0\n"));
    }

    // The series' hand-over report: one row per converter with what the installer hands over,
    // and the last update from the results file.
    void reportOfTheSeries() {
        QCOMPARE(series({QStringLiteral("--compile")}).exitCode, 0);
        writeTestFile(tmp_.filePath(QStringLiteral("sites.results.csv")),
                      "Name,Address,Time,Result,Bank1_SHA256,Bank2_SHA256\n"
                      "Line 1,10.0.0.51,2026-01-02T03:04:05Z,ok,,\n"
                      "Line 2,10.0.0.52,2026-01-02T03:05:00Z,failed: no answer,,\n");
        writeTestFile(configuration(QStringLiteral("Line 3/ParGen.xml")),
                      "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time></Par_Gen>");
        const SeriesReportData data = gatherSeriesReportData(sheet_, configurations_, texts_);
        QCOMPARE(data.rows.size(), 3);
        const SeriesReportRow& first = data.rows.at(0);
        QCOMPARE(first.name, QStringLiteral("Line 1"));
        QCOMPARE(first.cableAddress, QStringLiteral("192.168.0.51"));
        QCOMPARE(first.profibusAddress, QStringLiteral("11"));
        QCOMPARE(first.clientId, QStringLiteral("conv-l1"));
        QVERIFY(first.imagesCurrent);
        // The size equals two 64-character digests plus one character.
        QCOMPARE(first.images.size(), 64 + 1 + 64);
        // The last update is the result and its time from the results file, joined by a line feed.
        QCOMPARE(first.lastUpdate, QStringLiteral("ok\n2026-01-02T03:04:05Z"));
        QVERIFY(data.rows.at(1).updateFailed);
        // Changed after its compile: its checksums are not those of the device.
        QVERIFY(!data.rows.at(2).imagesCurrent);
        QCOMPARE(data.rows.at(2).lastUpdate, QStringLiteral("not updated yet"));

        const ReportDocument document =
            seriesReportDocument(data, texts_, QDateTime(QDate(2026, 1, 2), QTime(10, 0)));
        QCOMPARE(document.blocks.first().kind, ReportBlock::Kind::Title);
        QCOMPARE(document.blocks.last().kind, ReportBlock::Kind::SignOff);
        // The sign-off says what holds for the whole series: two are not installed.
        QCOMPARE(data.notInstalled(), 2);
        // The statement about the whole series is the block just before the sign-off, the last
        // block.
        const ReportBlock& statement = document.blocks.at(document.blocks.size() - 2);
        QVERIFY2(statement.text.startsWith(QStringLiteral("2 of the 3 converters of this series "
                                                          "are not installed")),
                 qPrintable(statement.text));

        const QString pdf = tmp_.filePath(QStringLiteral("series.pdf"));
        // The report command builds the PDF from the sheet and the configurations in PROJECTS. A
        // file beginning with %PDF shows a PDF was written.
        const CliRun run = runCli({QStringLiteral("report"), QStringLiteral("--series"), sheet_,
                                   pdf, QStringLiteral("--into"), configurations_});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(readTestFile(pdf).startsWith("%PDF"));

        // A converter without its configuration is named as missing, with no value made up,
        // and the report ends with status 1.
        QVERIFY(QDir(configuration(QStringLiteral("Line 3"))).removeRecursively());
        const SeriesReportData gone = gatherSeriesReportData(sheet_, configurations_, texts_);
        QVERIFY(gone.rows.at(2).missing);
        QCOMPARE(gone.rows.at(2).cableAddress, QString());
        QCOMPARE(gone.rows.at(2).profibusAddress, QString());
        QCOMPARE(gone.missing(), 1);
        const CliRun missing =
            runCli({QStringLiteral("report"), QStringLiteral("--series"), sheet_, pdf,
                    QStringLiteral("--force"), QStringLiteral("--into"), configurations_});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY2(missing.err.contains(QStringLiteral("Line 3: no configuration in")),
                 qPrintable(missing.err));

        // Every converter installed: the sign-off says so for the whole series.
        SeriesReportData all = data;
        for (SeriesReportRow& row : all.rows)
            row.installed = true;
        const ReportDocument signed_ = seriesReportDocument(all, texts_, QDateTime());
        QVERIFY(signed_.blocks.at(signed_.blocks.size() - 2)
                    .text.startsWith(
                        QStringLiteral("Every converter of this series (3) was installed")));
    }

    // Every placeholder without a column is named at once.
    void everyMissingPlaceholderIsNamedAtOnce() {
        // The template now has two placeholders, and the sheet has a column for neither.
        writeTestFile(template_ + "/ParGen.xml",
                      "<Par_Gen><MQTT_Client_ID>conv-{Line}</MQTT_Client_ID>"
                      "<MQTT_Server_URL>{Broker}.plant</MQTT_Server_URL></Par_Gen>");
        writeTestFile(sheet_, "Name,Ethernet_IP4\nLine 1,51\n");
        const CliRun run = series();
        QCOMPARE(run.exitCode, 1);
        // Both are named in one message. {Broker} is listed before {Line}, even though
        // MQTT_Client_ID comes first in the file.
        QVERIFY2(run.err.contains(QStringLiteral(
                     "The placeholders {Broker} (ParGen.xml MQTT_Server_URL), {Line} (ParGen.xml "
                     "MQTT_Client_ID) have no column in")),
                 qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(configuration(QStringLiteral("Line 1"))));
    }

    // A column that is neither a parameter nor a placeholder of the template is said to be
    // ignored, in a run and in the dry run alike.
    void anIgnoredColumnIsNamed_data() {
        QTest::addColumn<bool>("dryRun");
        QTest::newRow("run") << false;
        QTest::newRow("dry run") << true;
    }
    void anIgnoredColumnIsNamed() {
        QFETCH(bool, dryRun);
        // Site is neither a parameter name nor a placeholder of the template. The run goes on with
        // a single note on stderr.
        writeTestFile(sheet_, "Name,Line,Ethernet_IP4,Site\nLine 1,l1,51,north\n");
        const CliRun run =
            series(dryRun ? QStringList{QStringLiteral("--dry-run")} : QStringList{});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QStringLiteral("column D (Site) is ignored: it is neither a parameter "
                                         "nor a placeholder of the template\n"));
        QVERIFY(run.out.startsWith(QStringLiteral("Line 1: created\n")));
    }

    // Rows sharing a client identifier on one broker are refused, each naming the other's
    // line; rows sharing an address are warned of and made.
    void rowsAreJudgedAcrossTheSheet() {
        writeTestFile(sheet_, "Name,Line,Ethernet_IP4,PROFIBUS_ID_Device\n"
                              "Line 1,l1,51,11\n"
                              "Line 2,l1,52,12\n"
                              "Line 3,l3,51,11\n");
        const CliRun run = series();
        QCOMPARE(run.exitCode, 1);
        const QString shared = QStringLiteral(
            ": failed: line %1, column B (Line): the client identifier \"conv-l1\" on :");
        QVERIFY2(run.out.contains(QStringLiteral("Line 1") + shared.arg(2)) ||
                     run.out.contains(QStringLiteral("Line 1: failed: line 2: the client")),
                 qPrintable(run.out));
        // Each of the two rows sharing the client identifier names the other's line, 2 and 3, and
        // neither configuration is made.
        QVERIFY2(run.out.contains(QStringLiteral("is also on line 3")), qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("is also on line 2")), qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("Line 3: created")), qPrintable(run.out));
        QVERIFY(!QFileInfo::exists(configuration(QStringLiteral("Line 1"))));
        QVERIFY(!QFileInfo::exists(configuration(QStringLiteral("Line 2"))));
        QVERIFY2(run.err.contains(
                     QStringLiteral("Warning: lines 2 and 4 share the IP address 192.168.0.51")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Warning: lines 2 and 4 share the PROFIBUS "
                                                 "address 11")),
                 qPrintable(run.err));
    }

    // Many rules with a long cell through their placeholder: refused before the file is built.
    void rulesTooLargeAreRefusedBeforeWriting() {
        QByteArray rows;
        // 300 rules whose positions cycle through 0 to 199, so rules 200 to 299 reuse 0 to 99.
        for (int i = 0; i < 300; ++i)
            rows +=
                QByteArray(PublishRow)
                    .replace("Position=\"0\"", "Position=\"" + QByteArray::number(i % 200) + "\"");
        writeTestFile(template_ + "/MQTT_Set_Topic.xml", topicFile(rows));
        // ParGen.xml loses MQTT_Client_ID, so the long cell reaches only the rules. The
        // 60000-character cell is also below the 65535 per-value limit, so that check does not
        // fire first.
        writeTestFile(template_ + "/ParGen.xml",
                      "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time></Par_Gen>");
        // Every rule puts {Line} in its topic, template and mnemonic. 300 rules times three fields
        // times 60000 characters is 54,000,000 characters, well above the limit the message names.
        writeTestFile(sheet_, "Name,Line\nLine 1," + QByteArray(60000, 'x') + "\n");
        const CliRun run = series();
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral(
                     "Line 1: failed: line 2: the rules with their placeholders filled in would "
                     "make MQTT_Set_Topic.xml larger than 16777216 bytes")),
                 qPrintable(run.out.left(500)));
        QVERIFY(!QFileInfo::exists(configuration(QStringLiteral("Line 1"))));
    }

    // The "sep=" line Excel writes first is taken.
    void anExcelSeparatorLineIsTaken() {
        // The separator line comes before the header. The rest of the sheet is read with
        // semicolons.
        writeTestFile(sheet_,
                      "sep=;\r\nName;Line;Ethernet_IP4;PROFIBUS_ID_Device\r\nLine 1;l1;51;11\r\n"
                      "Line 2;l2;52;12\r\n");
        const CliRun run = series();
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readConfiguration(configuration(QStringLiteral("Line 2")))
                     .parGen.params.text("Ethernet_IP4"),
                 QStringLiteral("52"));
        // Lines keep their numbers: the failing row is named at its line.
        writeTestFile(sheet_, "sep=,\nName,Line,Ethernet_IP4\nLine 1,l1,51\nLine 2,l2,300\n");
        const CliRun failing = series();
        QVERIFY2(
            failing.out.contains(QStringLiteral("Line 2: failed: line 4, column C (Ethernet_IP4)")),
            qPrintable(failing.out));
    }

    void placeholdersAreNamesInBraces() {
        // {b} and {_d1} are placeholders, while "{\"a\"" and "{ c }" are not. The repeated {b} is
        // listed once, in order of first appearance.
        QCOMPARE(placeholdersIn(QStringLiteral("{\"a\":{b},{ c },{_d1}{b}")),
                 (QStringList{QStringLiteral("b"), QStringLiteral("_d1")}));
        // Each {a} is replaced with the text "{b}". The {b} already present has no value and
        // stays, and the trailing lone brace is kept.
        QCOMPARE(withPlaceholdersReplaced(QStringLiteral("{a}/{b}/{a}{"),
                                          {{QStringLiteral("a"), QStringLiteral("{b}")}}),
                 QStringLiteral("{b}/{b}/{b}{"));
    }
};

// Runs the test case with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSeries)
#include "test_series.moc"
