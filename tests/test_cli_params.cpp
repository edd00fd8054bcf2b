/*
 * Runs the command-line tool as a separate process through runCli and checks its exit code,
 * standard output and standard error for the get, set, check and compile commands on one project
 * directory. Before each test, init empties the temporary tree and recreates that directory. Each
 * test writes ParGen.xml and MQTT_Set_Topic.xml as it needs with writeTestFile, runs the tool, and
 * often rereads the files to prove that a refused command left their bytes unchanged. Across the
 * tests, exit code 2 marks a usage error, 1 a failed check or an unreadable file, and 0 success.
 * Each data-driven pair has a _data function that fills named columns and a test function that
 * fetches them row by row.
 */
#include "support/cli_run.h"
#include "support/test_support.h"
#include "support/topic_files.h"

#include <QDir>
#include <QProcess>
#include <QTest>

namespace {

using Run = CliRun;

// Reads a fixture from the params folder under the test data root that is compiled in as
// QS_TEST_DATA, with the name appended after the slash.
QByteArray dataFile(const QString& name) {
    return readTestFile(QStringLiteral(QS_TEST_DATA "/params/") + name);
}

// A publish row with every required attribute and the given others.
QByteArray publishRow(const QByteArray& topic, const QByteArray& more) {
    // The four attributes every row needs are always present, and more is pasted in unparsed
    // before the closing "/>". With an empty more, for example publishRow("a", ""), the row has no
    // DataType, and the checks then report "Data Type must be selected".
    return "<row Topic=\"" + topic + "\" Retained=\"N\" QoS=\"0\" Mnemonic=\"\" " + more + "/>";
}
// An Int of dimension 2 at byte 0, which the checks accept and which fits the byte counts used
// here. Many tables use it as the known-good row.
const QByteArray GoodPublish =
    "DataType=\"Int\" Dimension=\"2\" Position=\"0\" Template=\"$VALUE$\"";

} // namespace

// Qt Test object: each private slot is a test function, and Qt Test calls init before each one.
class TestCliParams : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // The project directory sits under a folder whose name has a space, so every test passes a
    // path with a space as a single argument.
    QString dir_;
    // Files that the tool reads and writes inside the project directory.
    QString parGen() const { return QDir(dir_).filePath(QStringLiteral("ParGen.xml")); }
    QString topics() const { return QDir(dir_).filePath(QStringLiteral("MQTT_Set_Topic.xml")); }

    // A configuration that passes the parameter checks and names its broker.
    void writeValidParGen(const QByteArray& extra = QByteArray()) {
        // extra is inserted inside the Par_Gen root after the poll time and the broker fields, so
        // a test can add parameters to a file that otherwise passes every check.
        writeTestFile(parGen(), QByteArray("<Par_Gen><NTP_Poll_Time>60</NTP_Poll_Time>") +
                                    BrokerFields + extra + "</Par_Gen>");
    }
    // The broker fields are filled so that the empty-broker warning stays off standard error,
    // which many tests require to be empty.
    static constexpr const char* BrokerFields =
        "<MQTT_Server_URL>broker.plant</MQTT_Server_URL><MQTT_Client_ID>line7</MQTT_Client_ID>"
        "<MQTT_Keep_Alive>60</MQTT_Keep_Alive>";

private slots:
    // Removing the whole temporary tree and then recreating the project path means no file from an
    // earlier test can change the result of the next one.
    void init() {
        QDir(tmp_.path()).removeRecursively();
        dir_ = QDir(tmp_.path()).filePath(QStringLiteral("PROJECTS/Plant A"));
        QDir().mkpath(dir_);
    }

    // ---- get ----

    void getAllDefaultsWithoutFile() {
        // With no ParGen.xml, every value comes from the defaults. The 115 lines are the full
        // parameter list, and the first and last lines pin its order.
        const Run r = runCli({QStringLiteral("get"), dir_});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 115);
        QCOMPARE(lines.first(), QStringLiteral("Select_Device=0"));
        QCOMPARE(lines.last(), QStringLiteral("GSM_GPRS_MAIN_SIM=SIM 1"));
        QVERIFY(lines.contains(QStringLiteral("MQTT_ASync_Send_Time=10")));
        QVERIFY(lines.contains(QStringLiteral("Eth_Conn_Device_Name=")));
        // get must not create the file it reads.
        QVERIFY(!QFileInfo::exists(parGen())); // reading writes nothing
    }

    // The names are asked out of order and one is asked twice. The output lists each name once, in
    // file order.
    void getNamedInFileOrder() {
        const Run r = runCli({QStringLiteral("get"), dir_, QStringLiteral("WiFi_Channel"),
                              QStringLiteral("Select_Device"), QStringLiteral("WiFi_Channel")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("Select_Device=0\nWiFi_Channel=1\n"));
    }

    void getShowsWhatTheNextSaveWrites() {
        // The expected output shows that XML entities are decoded, that non-ASCII text survives as
        // UTF-8, and that an empty element prints as an empty value rather than its default. For
        // example, MQTT_ASync_Send_Time prints empty here, although its default is 10.
        writeTestFile(parGen(), dataFile(QStringLiteral("hand_edited_ParGen.xml")));
        const Run r = runCli({QStringLiteral("get"), dir_, QStringLiteral("Select_Device"),
                              QStringLiteral("Eth_Conn_Device_Name"),
                              QStringLiteral("MQTT_ASync_Send_Time"), QStringLiteral("WiFi_SSID"),
                              QStringLiteral("TLS_Enable"), QStringLiteral("GSM_GPRS_AUTHTYPE")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString::fromUtf8("Select_Device=-1\n"
                                          "Eth_Conn_Device_Name=Plant <A> & \"B\" 'C'\n"
                                          "MQTT_ASync_Send_Time=\n"
                                          "WiFi_SSID=Büro-Straße ☃\n"
                                          "TLS_Enable=1\n"
                                          "GSM_GPRS_AUTHTYPE=PAP or CHAP\n"));
    }

    // A value with a line break (a hand-edited file) still takes one line, unambiguously.
    void getPrintsOneLinePerValue() {
        // WiFi_SSID holds a real line break. WiFi_PWD holds a backslash, the letter n and a tab.
        writeTestFile(parGen(), "<Par_Gen><WiFi_SSID>two\nlines</WiFi_SSID>"
                                "<WiFi_PWD>a\\n\tb</WiFi_PWD></Par_Gen>");
        const Run r = runCli(
            {QStringLiteral("get"), dir_, QStringLiteral("WiFi_SSID"), QStringLiteral("WiFi_PWD")});
        QCOMPARE(r.exitCode, 0);
        // A line break prints as \n, a backslash is doubled and a tab prints as \t. So a,
        // backslash, n, tab, b prints as a\\n\tb, and the only real newline ends each value.
        QCOMPARE(r.out, QStringLiteral("WiFi_SSID=two\\nlines\nWiFi_PWD=a\\\\n\\tb\n"));
    }

    // Names whose bytes are not UTF-8 cannot be opened or written under their own name: they
    // are refused, never taken for another name.
    void argumentsThatAreNotUtf8AreRefused() {
#ifdef Q_OS_WIN
        // QSKIP ends this test here on Windows, so the shell script below runs only elsewhere.
        QSKIP("Windows passes arguments as UTF-16: none holds bytes that are not UTF-8");
#endif
        writeValidParGen();
        // sh gets the tool path as $0 and the project directory as $1. printf '\377' appends one
        // byte that is not valid UTF-8 to the output name, and exec makes the shell's exit code
        // the tool's.
        const QString script =
            QStringLiteral("exec \"$0\" gsd \"$1\" \"$1/$(printf 'out\\377')\" --force");
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), script, QStringLiteral(QS_CLI_PATH), dir_});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 1);
        QVERIFY2(shell.readAllStandardError().contains("UTF-8"), "no reason given");
        // Only ParGen.xml remains, so nothing was written under a changed or shortened name.
        QCOMPARE(QDir(dir_).entryList(QDir::Files), QStringList{QStringLiteral("ParGen.xml")});
    }

    // DIR is a placeholder that getErrors replaces with the project directory before running.
    void getErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("says");
        // One bad name refuses the whole command: nothing goes to standard output, even for the
        // known name before it.
        QTest::newRow("unknown name")
            << QStringList{"get", "DIR", "Select_Device", "Working_Mode"} << 2 << "Working_Mode";
        QTest::newRow("no directory given") << QStringList{"get"} << 2 << "usage";
        // A missing directory is not a usage error, so it exits with 1 rather than 2.
        QTest::newRow("no such directory") << QStringList{"get", "DIR/nope"} << 1 << "nope";
    }
    void getErrors() {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QString, says);
        args.replaceInStrings(QStringLiteral("DIR"), dir_);
        const Run r = runCli(args);
        QCOMPARE(r.exitCode, exit);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
    }

    void malformedFileIsReportedWithItsPlace() {
        writeTestFile(parGen(), "<Par_Gen>\n<NTP_Poll_Time>5</NTP>\n</Par_Gen>");
        for (const QString& command : {QStringLiteral("get"), QStringLiteral("check")}) {
            const Run r = runCli({command, dir_});
            QCOMPARE(r.exitCode, 1);
            // The error names the file in native separators, followed by the line and column of
            // the fault.
            QVERIFY2(r.err.contains(QDir::toNativeSeparators(parGen()) +
                                    QStringLiteral(", line 2, column")),
                     qPrintable(r.err));
        }
        // set fails on the unreadable file even though its assignment is valid, and leaves the
        // bytes as they were.
        const Run r = runCli({QStringLiteral("set"), dir_, QStringLiteral("NTP_Poll_Time=5")});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(readTestFile(parGen()),
                 QByteArray("<Par_Gen>\n<NTP_Poll_Time>5</NTP>\n</Par_Gen>"));
    }

    // ---- set ----

    void setSavesWhenTheChecksPass() {
        // The SSID holds XML special characters and non-ASCII letters, to prove they round-trip
        // through saving and reading.
        const QString ssid = QString::fromUtf8("Wärme <&> \"Büro\"");
        // Only the first '=' splits an assignment, so MQTT_Client_ID becomes "a=b". The list item
        // typed as chap comes back as CHAP, and -1 is accepted for Select_Device.
        const Run r =
            runCli({QStringLiteral("set"), dir_, QStringLiteral("NTP_Poll_Time=60"),
                    QStringLiteral("WiFi_SSID=") + ssid, QStringLiteral("GSM_GPRS_AUTHTYPE=chap"),
                    QStringLiteral("Select_Device=-1"), QStringLiteral("TLS_Enable=1"),
                    QStringLiteral("MQTT_Client_ID=a=b")});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        const Run g = runCli({QStringLiteral("get"), dir_, QStringLiteral("WiFi_SSID"),
                              QStringLiteral("GSM_GPRS_AUTHTYPE"), QStringLiteral("Select_Device"),
                              QStringLiteral("TLS_Enable"), QStringLiteral("MQTT_Client_ID"),
                              QStringLiteral("NTP_Poll_Time"), QStringLiteral("Ethernet_IP1")});
        // The output follows file order, not argument order. Ethernet_IP1, which was never set,
        // prints its default.
        QCOMPARE(
            g.out,
            QStringLiteral("Select_Device=-1\nMQTT_Client_ID=a=b\nEthernet_IP1=192\nWiFi_SSID=") +
                ssid +
                QStringLiteral("\nTLS_Enable=1\nNTP_Poll_Time=60\nGSM_GPRS_AUTHTYPE=CHAP\n"));
        // A second set keeps what the first wrote; the last of two assignments counts.
        QCOMPARE(runCli({QStringLiteral("set"), dir_, QStringLiteral("Ethernet_IP1=10"),
                         QStringLiteral("Ethernet_IP1=11")})
                     .exitCode,
                 0);
        // The second set wrote only Ethernet_IP1, yet the SSID from the first set is still there.
        QCOMPARE(runCli({QStringLiteral("get"), dir_, QStringLiteral("Ethernet_IP1"),
                         QStringLiteral("WiFi_SSID")})
                     .out,
                 QStringLiteral("Ethernet_IP1=11\nWiFi_SSID=") + ssid + u'\n');
    }

    // Every row is refused as a usage error with exit 2. says is the text standard error must
    // contain: the offending name, the whole argument, or the code point of a forbidden character.
    void setUsageErrorsChangeNothing_data() {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown name")
            << QStringList{"NTP_Poll_Time=1", "Working_Mode=1"} << "Working_Mode";
        QTest::newRow("flag 2") << QStringList{"TLS_Enable=2"} << "TLS_Enable";
        QTest::newRow("flag true") << QStringList{"MQTT_WillFlag=true"} << "MQTT_WillFlag";
        // 3 is past the list, while -1 was accepted in setSavesWhenTheChecksPass, so the lower
        // bound of an index is -1.
        QTest::newRow("index past the list") << QStringList{"Select_Device=3"} << "Select_Device";
        QTest::newRow("index -2") << QStringList{"WiFi_Channel=-2"} << "WiFi_Channel";
        QTest::newRow("index text") << QStringList{"WiFi_Type=Station"} << "WiFi_Type";
        QTest::newRow("item not an entry")
            << QStringList{"GSM_GPRS_MAIN_SIM=SIM 3"} << "GSM_GPRS_MAIN_SIM";
        QTest::newRow("control character") << QStringList{"WiFi_PWD=a\x01"} << "WiFi_PWD";
        QTest::newRow("line break") << QStringList{"WiFi_SSID=a\nb"} << "U+000A";
        QTest::newRow("tab") << QStringList{"MQTT_Server_URL=a\tb"} << "U+0009";
        QTest::newRow("carriage return") << QStringList{"Eth_Conn_Device_Name=a\r"} << "U+000D";
        QTest::newRow("no equals sign") << QStringList{"NTP_Poll_Time"} << "NTP_Poll_Time";
        // With an empty name, the message quotes the whole argument.
        QTest::newRow("empty name") << QStringList{"=5"} << "=5";
        QTest::newRow("no assignment") << QStringList{} << "usage";
    }
    void setUsageErrorsChangeNothing() {
        QFETCH(QStringList, assignments);
        QFETCH(QString, says);
        // Starting from a valid file lets the byte comparison prove that a refused set writes
        // nothing.
        writeValidParGen();
        const QByteArray before = readTestFile(parGen());
        const Run r = runCli(QStringList{QStringLiteral("set"), dir_} + assignments);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QCOMPARE(readTestFile(parGen()), before);
    }

    void setFailingCheckPrintsItsMessageAndKeepsTheFile() {
        // Ethernet_IP1 starts at 1, which passes. 256 is a well-formed number, so it fails the
        // range check (exit 1) rather than the syntax check (exit 2).
        writeValidParGen("<Ethernet_IP1>1</Ethernet_IP1>");
        const QByteArray before = readTestFile(parGen());
        const Run r = runCli({QStringLiteral("set"), dir_, QStringLiteral("PROFIBUS_ID_Device=0"),
                              QStringLiteral("Ethernet_IP1=256")});
        QCOMPARE(r.exitCode, 1);
        // A value typed wrong is not one to fill in: the check's message alone.
        QCOMPARE(r.err,
                 QStringLiteral("Error Ethernet!! IP Address 1 must be between 0 and 255\n"));
        // The failed check leaves the file as it was, including the first assignment.
        QCOMPARE(readTestFile(parGen()), before);
    }

    // `set` gives the parameter editor's verdict on the rules: byte counts that a rule no
    // longer fits are refused, naming the first such rule, unless --force saves them and warns.
    // The same bytes again, or counts that every rule still fits, save as before.
    void setGivesTheEditorsVerdictOnTheRules_data() {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("said"); // on standard error, "" for nothing
        // This is the rule message exactly as the tool prints it, and it is reused in the expected
        // output below.
        const QString rule = "Error row 2!! [MQTT Publish] Position must be beetween 0 and 7";
        // 8 input bytes allow positions 0 to 7, so row 2, which reads byte 100, no longer fits.
        QTest::newRow("refused") << QStringList{"PROFINET_NB_IN=8"} << false << 1 << false
                                 << "qs40283-cli: The new byte counts no longer fit the MQTT "
                                    "topics of step 3: " +
                                        rule;
        QTest::newRow("--force saves and warns")
            << QStringList{"PROFINET_NB_IN=8"} << true << 0 << true
            << "qs40283-cli: saved anyway (--force); the device cannot be updated until the "
               "rules are corrected in step 3, MQTT Set Topic";
        // 120 input bytes allow positions 0 to 119, so byte 100 still fits and the save happens
        // silently.
        QTest::newRow("counts every rule fits")
            << QStringList{"PROFINET_NB_IN=120"} << false << 0 << true << "";
        // The input count stays at 200, so the rules are still satisfied.
        QTest::newRow("other values only")
            << QStringList{"NTP_Poll_Time=61"} << false << 0 << true << "";
    }
    void setGivesTheEditorsVerdictOnTheRules() {
        QFETCH(QStringList, assignments);
        QFETCH(bool, force);
        QFETCH(int, exitCode);
        QFETCH(bool, saved);
        QFETCH(QString, said);
        // At 200 input bytes, both rules fit before the set.
        writeValidParGen("<PROFINET_NB_IN>200</PROFINET_NB_IN>");
        // The second rule (row 2 of the file) reads byte 100.
        writeTestFile(topics(), topicFile(publishRow("a", GoodPublish) +
                                              publishRow("b", "DataType=\"Int\" Dimension=\"1\" "
                                                              "Position=\"100\" Template=\"\""),
                                          QByteArray()));
        const QByteArray before = readTestFile(parGen());
        QStringList args{QStringLiteral("set"), dir_};
        args += assignments;
        if (force) args << QStringLiteral("--force");
        const Run r = runCli(args);
        QCOMPARE(r.exitCode, exitCode);
        // saved is observed only as a change in the file's bytes.
        QCOMPARE(readTestFile(parGen()) != before, saved);
        if (said.isEmpty())
            QCOMPARE(r.err, QString());
        else
            QVERIFY2(r.err.contains(said), qPrintable(r.err));
        // Every refusal also prints how to proceed, as well as the failing rule.
        if (!saved)
            QVERIFY2(r.err.contains("nothing was saved; correct the rules in step 3, MQTT Set "
                                    "Topic (or save anyway with --force)"),
                     qPrintable(r.err));
    }

    // No ParGen.xml exists, so NTP_Poll_Time has no value and the check fails before anything is
    // created.
    void newConfigurationNeedsAPollTime() {
        const Run r =
            runCli({QStringLiteral("set"), dir_, QStringLiteral("MQTT_Server_URL=broker")});
        QCOMPARE(r.exitCode, 1);
        // Every parameter still to be given is named, by its name in ParGen.xml.
        QCOMPARE(r.err,
                 QStringLiteral("Error NTP!! Poll Time must be between 0 and 10000000 seconds\n"
                                "Fill in these fields first, they have no usable default: "
                                "NTP_Poll_Time\n"));
        QVERIFY(!QFileInfo::exists(parGen()));
        // 0 is the lowest accepted poll time. The broker URL from the failed run was not kept, so
        // the new file holds only defaults plus the poll time.
        QCOMPARE(runCli({QStringLiteral("set"), dir_, QStringLiteral("NTP_Poll_Time=0")}).exitCode,
                 0);
        // Exactly the defaults file with the poll time typed in.
        QCOMPARE(readTestFile(parGen()),
                 dataFile(QStringLiteral("defaults_ParGen.xml"))
                     .replace("<NTP_Poll_Time/>", "<NTP_Poll_Time>0</NTP_Poll_Time>"));
    }

    // ---- check ----

    void checkReportsTheFirstFailure_data() {
        // A "-" row skips writing ParGen.xml, so the defaults apply.
        QTest::addColumn<QByteArray>(
            "parGenExtra"); // inside a Par_Gen that passes; "-" for no ParGen.xml
        QTest::addColumn<QByteArray>("topicFile"); // empty: no MQTT_Set_Topic.xml
        QTest::addColumn<QString>("message");      // "" for OK
        const QByteArray good = publishRow("a", GoodPublish);
        // With no files at all, the first failure is the poll time.
        QTest::newRow("no files: the poll time")
            << QByteArray("-") << QByteArray()
            << "Error NTP!! Poll Time must be between 0 and 10000000 seconds";
        QTest::newRow("valid, no topics") << QByteArray() << QByteArray() << "";
        // Two identical publish rows are accepted. The subscribe row passes with an empty
        // Retained.
        QTest::newRow("valid topics")
            << QByteArray()
            << topicFile(good + good, "<row Topic=\"s\" Retained=\"\" QoS=\"0\" Mnemonic=\"\" "
                                      "DataType=\"SInt\" Dimension=\"3\" Position=\"241\"/>")
            << "";
        // The topic row lacks a DataType, but the parameter error is reported instead, because
        // parameters are checked first.
        QTest::newRow("parameters before topics")
            << QByteArray("<PROFINET_NB_OUT>245</PROFINET_NB_OUT>")
            << topicFile(publishRow("a", ""))
            << "Error PROFIBUS!! Number Bytes OutPut must be between 0 and 244";
        QTest::newRow("publish row 2 float 2")
            << QByteArray()
            << topicFile(good +
                         publishRow("b", "DataType=\"Float\" Dimension=\"2\" Position=\"0\""))
            << "Error row 2!! [MQTT Publish] Dimension must be equal to 4 or 8";
        // 32 input bytes allow positions 0 to 31, and 32 is one past the end.
        QTest::newRow("position bounded by PROFINET_NB_IN")
            << QByteArray("<PROFINET_NB_IN>32</PROFINET_NB_IN>")
            << topicFile(publishRow("a", "DataType=\"Int\" Dimension=\"1\" Position=\"32\""))
            << "Error row 1!! [MQTT Publish] Position must be beetween 0 and 31";
        // Subscribe rows are bounded by the output count: 8 bytes allow positions 0 to 7.
        QTest::newRow("subscribe bounded by PROFINET_NB_OUT")
            << QByteArray("<PROFINET_NB_OUT>8</PROFINET_NB_OUT>")
            << topicFile(good, "<row Topic=\"s\" Retained=\"\" QoS=\"\" Mnemonic=\"\" "
                               "DataType=\"String\" Dimension=\"1\" Position=\"8\"/>")
            << "Error row 1!! [MQTT Subscribe] Position must be beetween 0 and 7";
        // A rule without topic no longer ends the list silently: it fails.
        QTest::newRow("a blank topic fails")
            << QByteArray() << topicFile(good + publishRow(" ", "") + publishRow("c", ""))
            << "Error row 2!! [MQTT Publish] The topic is missing";
        QByteArray many;
        // 1024 good rows, so the bad row appended next is row 1025.
        for (int i = 0; i < 1024; ++i)
            many += good;
        // The image takes every rule, so every rule is checked, the editor's 1024 or not.
        QTest::newRow("rule 1025 is checked too")
            << QByteArray() << topicFile(many + publishRow("z", ""))
            << "Error row 1025!! [MQTT Publish] Data Type must be selected";
        // Dropping the last good row makes the bad row number 1024.
        QByteArray lastBad = many;
        lastBad.chop(good.size());
        QTest::newRow("rule 1024 is checked")
            << QByteArray() << topicFile(lastBad + publishRow("z", ""))
            << "Error row 1024!! [MQTT Publish] Data Type must be selected";
    }
    // What compile refuses beyond the checks (rules too large for the MQTT image) is not OK
    // for check either: the same message, nothing written.
    void checkRefusesWhatCompileRefuses() {
        // 1024 rules, each with a template of more than 1000 bytes, are too large for the image,
        // so compile refuses them.
        writeValidParGen("");
        QByteArray rows;
        for (int i = 0; i < 1024; ++i)
            rows +=
                publishRow("t" + QByteArray::number(i),
                           "DataType=\"Int\" Dimension=\"2\" Position=\"0\" Template=\"$VALUE$" +
                               QByteArray(1000, 'x') + "\"");
        writeTestFile(topics(), topicFile(rows));
        const Run compiled = runCli({QStringLiteral("compile"), dir_});
        QCOMPARE(compiled.exitCode, 1);
        const Run checked = runCli({QStringLiteral("check"), dir_});
        QCOMPARE(checked.exitCode, 1);
        QCOMPARE(checked.out, QString());
        QCOMPARE(checked.err, compiled.err);
        // Neither command leaves a bank file behind.
        QVERIFY(!QFileInfo::exists(dir_ + QStringLiteral("/bin/bank1.bin")));
    }

    void checkReportsTheFirstFailure() {
        QFETCH(QByteArray, parGenExtra);
        QFETCH(QByteArray, topicFile);
        QFETCH(QString, message);
        // When a file is not written, the project keeps its defaults and has no topic rules.
        if (parGenExtra != "-") writeValidParGen(parGenExtra);
        if (!topicFile.isEmpty()) writeTestFile(topics(), topicFile);
        const Run r = runCli({QStringLiteral("check"), dir_});
        if (message.isEmpty()) {
            QCOMPARE(r.err, QString());
            QCOMPARE(r.out, QStringLiteral("OK\n"));
            QCOMPARE(r.exitCode, 0);
        } else {
            // A failure prints exactly one message line and no "OK".
            QCOMPARE(r.err, message + u'\n');
            QCOMPARE(r.out, QString());
            QCOMPARE(r.exitCode, 1);
        }
    }

    // The checks let the broker's fields stay empty; check and compile pass, and say on
    // standard error which of them the converter needs to reach its broker.
    void emptyBrokerFieldsAreAWarningThatStopsNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("check") << "check";
        QTest::newRow("compile") << "compile";
    }
    void emptyBrokerFieldsAreAWarningThatStopsNothing() {
        QFETCH(QString, command);
        // Only the client ID of the broker fields is present, so the warning names the other two,
        // in the order shown.
        writeTestFile(parGen(), "<Par_Gen><NTP_Poll_Time>60</NTP_Poll_Time>"
                                "<MQTT_Client_ID>line7</MQTT_Client_ID></Par_Gen>");
        const Run r = runCli({command, dir_});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QStringLiteral("qs40283-cli: Warning: the converter cannot reach its MQTT "
                                       "broker until these fields are filled in: "
                                       "MQTT_Server_URL, MQTT_Keep_Alive\n"));
        // compile still writes bin/bank1.bin despite the warning, while check writes nothing.
        QCOMPARE(QFileInfo::exists(dir_ + QStringLiteral("/bin/bank1.bin")),
                 command == QLatin1String("compile"));
    }

    void checkReportsDamagedTopicFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("says");
        QTest::newRow("not well-formed")
            << QByteArray("<MQTT_Set_Topic>\n<MQTT_Publish>\n</MQTT_Set_Topic>")
            << QStringList{"MQTT_Set_Topic.xml, line 3, column"};
        QTest::newRow("missing attribute")
            << topicFile(publishRow("a", GoodPublish) +
                         "<row Topic=\"b\" QoS=\"0\" Mnemonic=\"\"/>")
            << QStringList{"MQTT_Set_Topic.xml", "row 2", "MQTT_Publish", "Retained"};
        // A file with another root element is reported by naming the MQTT_Publish element the tool
        // expects.
        QTest::newRow("another root")
            << QByteArray("<Par_Gen/>") << QStringList{"MQTT_Set_Topic.xml", "MQTT_Publish"};
        QTest::newRow("empty file") << QByteArray("") << QStringList{"MQTT_Set_Topic.xml, line 1"};
    }
    void checkReportsDamagedTopicFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, says);
        writeValidParGen();
        writeTestFile(topics(), bytes);
        const Run r = runCli({QStringLiteral("check"), dir_});
        QCOMPARE(r.exitCode, 1);
        for (const QString& s : says)
            QVERIFY2(r.err.contains(s), qPrintable(r.err));
        // check never rewrites a damaged topic file.
        QCOMPARE(readTestFile(topics()), bytes);
    }
};

// QTEST_GUILESS_MAIN runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestCliParams)
#include "test_cli_params.moc"
