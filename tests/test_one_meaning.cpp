// One file, one meaning: every consumer of ParGen.xml, MQTT_Set_Topic.xml and the certificate
// files reads them through the same model and the same rules.

#include "broker/tls_probe.h"
#include "common/app_error.h"
#include "common/file_read.h"
#include "gsd/gsd_file.h"
#include "gsd/gsd_generator.h"
#include "images/image_compiler.h"
#include "params/certificates.h"
#include "params/comm_params_file.h"
#include "params/par_gen_file.h"
#include "params/param_names.h"
#include "report/certificate_summary.h"
#include "report/report_data.h"
#include "support/cli_run.h"
#include "support/test_support.h"
#include "texts/text_table.h"
#include "topics/topic_checks.h"
#include "topics/topic_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// Stands for an element left out of ParGen.xml.
const QString Missing = QStringLiteral("(missing)");

// A configuration whose ParGen.xml passes the parameter checks, with the two byte counts
// replaced by the texts given, as a user editing the file by hand would leave them.
struct Configuration {
    QTemporaryDir tmp;
    QString dir = tmp.filePath(QStringLiteral("Line 7"));

    explicit Configuration(const QString& bytesIn = QStringLiteral("244"),
                           const QString& bytesOut = QStringLiteral("244")) {
        QDir().mkpath(dir);
        CommParams params;
        params.setValue(QLatin1String(ParamName::NtpPollTime), QStringLiteral("1000"));
        // Names its broker: check then says nothing but OK.
        params.setValue(QLatin1String(ParamName::MqttServerUrl), QStringLiteral("broker.plant"));
        params.setValue(QLatin1String(ParamName::MqttClientId), QStringLiteral("line7"));
        params.setValue(QLatin1String(ParamName::MqttKeepAlive), QStringLiteral("60"));
        QByteArray xml = commParamsXml(params, file(QStringLiteral("ParGen.xml")));
        replaceElement(xml, ParamName::ConverterInputBytes, bytesIn);
        replaceElement(xml, ParamName::ConverterOutputBytes, bytesOut);
        writeTestFile(file(QStringLiteral("ParGen.xml")), xml);
    }
    QString file(const QString& name) const { return QDir(dir).filePath(name); }
    void topics(const QByteArray& xml) const {
        writeTestFile(file(QStringLiteral("MQTT_Set_Topic.xml")), xml);
    }

private:
    static void replaceElement(QByteArray& xml, const char* name, const QString& text) {
        const QByteArray open = QByteArray("<") + name + '>';
        const QByteArray close = QByteArray("</") + name + '>';
        const qsizetype start = xml.indexOf(open);
        const qsizetype end = xml.indexOf(close, start) + close.size();
        xml.replace(start, end - start,
                    text == Missing ? QByteArray() : open + text.toUtf8() + close);
    }
};

QString publishRow(int position, const QString& topic = QStringLiteral("line7/a")) {
    return QStringLiteral("<row Topic=\"%1\" Retained=\"N\" QoS=\"1\" DataType=\"Int\" "
                          "Dimension=\"2\" Position=\"%2\" IPAddress=\"\" FormatHex=\"N\" "
                          "InputTemplate=\"\" Template=\"{&quot;v&quot;:$VALUE$}\" OnChange=\"Y\" "
                          "OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Swap=\"N\" Swap_Word=\"N\" "
                          "Mnemonic=\"m%2\"/>")
        .arg(topic)
        .arg(position);
}

QString subscribeRow(int position) {
    return QStringLiteral("<row Topic=\"line7/cmd/%1\" Retained=\"\" QoS=\"0\" DataType=\"SInt\" "
                          "Dimension=\"1\" Position=\"%1\" IPAddress=\"\" Port=\"\" EthType=\"\" "
                          "InputTemplate=\"\" FormatHex=\"N\" Template=\"$VALUE$\" Swap=\"\" "
                          "Swap_Word=\"\" Mnemonic=\"s%1\"/>")
        .arg(position);
}

QByteArray topicXml(const QStringList& publish, const QStringList& subscribe) {
    return QStringLiteral("<MQTT_Set_Topic><MQTT_Publish>%1</MQTT_Publish><MQTT_Subscribe>%2"
                          "</MQTT_Subscribe><MQTT_Options><Option_Allow_CR_LF>N"
                          "</Option_Allow_CR_LF></MQTT_Options></MQTT_Set_Topic>")
        .arg(publish.join(u'\n'), subscribe.join(u'\n'))
        .toUtf8();
}

// Empty rows as they come: every cell empty, check boxes set, blanks only, no attribute.
const QStringList EmptyRows = {
    QStringLiteral("<row Topic=\"\" Retained=\"\" QoS=\"\" DataType=\"\" Dimension=\"\" "
                   "Position=\"\" Mnemonic=\"\"/>"),
    QStringLiteral("<row Topic=\" \" Retained=\"Y\" QoS=\"\" Swap=\"Y\" Mnemonic=\"\t\"/>"),
    QStringLiteral("<row/>"),
};

QByteArray bothImages(const QString& dir) {
    ImageCompiler compiler;
    compiler.compileImages(dir);
    return compiler.paramImageBytes() + compiler.mqttImageBytes();
}

// A self-signed certificate whose subject names it, made by the openssl program.
QByteArray makeCertificate(const QString& folder, const QString& commonName) {
    const QString key = QDir(folder).filePath(commonName + QStringLiteral(".key"));
    const QString pem = QDir(folder).filePath(commonName + QStringLiteral(".pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=") + commonName, QStringLiteral("-keyout"), key,
                   QStringLiteral("-out"), pem});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return {};
    return readTestFile(pem);
}

} // namespace

class TestOneMeaning : public QObject {
    Q_OBJECT

    TextTable texts_;

private slots:
    void initTestCase() { texts_.loadDefaults(); }

    // The same hand-edited texts give the same byte counts to the GSD file, the topic checks,
    // the byte map and both images: the device image's reading rule.
    void byteCountsAreTheSameEverywhere_data() {
        QTest::addColumn<QString>("bytesIn");
        QTest::addColumn<QString>("bytesOut");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("decimal") << "32"
                                 << "16" << 32 << 16;
        QTest::newRow("dollar hexadecimal") << "$20"
                                            << "$10" << 32 << 16;
        QTest::newRow("leading blank") << " 16"
                                       << " 8" << 16 << 8;
        QTest::newRow("0x") << "0x20"
                            << "0X10" << 32 << 16;
        QTest::newRow("empty") << ""
                               << "" << 244 << 244;
        QTest::newRow("missing") << Missing << Missing << 244 << 244;
        QTest::newRow("trailing blank") << "12 "
                                        << "x" << 244 << 244;
    }
    void byteCountsAreTheSameEverywhere() {
        QFETCH(QString, bytesIn);
        QFETCH(QString, bytesOut);
        QFETCH(int, in);
        QFETCH(int, out);
        const Configuration c(bytesIn, bytesOut);
        c.topics(topicXml({publishRow(0)}, {subscribeRow(0)}));
        const ParGenFile parGen = readParGen(c.file(QStringLiteral("ParGen.xml")));

        // GSD: the master's inputs are the converter's output area.
        QCOMPARE(gsdFileOf(c.dir), std::optional<QByteArray>(gsdFileText(out, in)));
        // The checks: a publish rule's last byte may be byte in - 1, not byte in.
        const TopicByteCounts counts = topicByteCountsOf(parGen.params);
        QCOMPARE(counts.inputBytes, in);
        QCOMPARE(counts.outputBytes, out);
        TopicTable table = readTopicFile(c.file(QStringLiteral("MQTT_Set_Topic.xml"))).table;
        table.publish[0].position = QString::number(in - 2);
        QCOMPARE(topicCheckFailure(table, counts, texts_), std::nullopt);
        table.publish[0].position = QString::number(in - 1);
        QVERIFY(topicCheckFailure(table, counts, texts_));
        // Both images.
        ImageCompiler compiler;
        compiler.compileImages(c.dir);
        QCOMPARE(compiler.paramImage().u32(ParamOffset::InputAreaSize), quint32(in));
        QCOMPARE(compiler.paramImage().u32(ParamOffset::OutputAreaSize), quint32(out));
        // The hand-over report's numbers, named as the master sees them.
        const HandoverReportData report = gatherHandoverReportData(c.dir);
        QCOMPARE(report.masterOutputBytes, in);
        QCOMPARE(report.masterInputBytes, out);
        // The byte map, as the command prints it.
        const CliRun map = runCli({QStringLiteral("map"), c.dir, QStringLiteral("--json")});
        QCOMPARE(map.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(map.outBytes).object();
        QCOMPARE(json.value(QStringLiteral("inputs")).toArray().size(), in);
        QCOMPARE(json.value(QStringLiteral("outputs")).toArray().size(), out);
    }

    // Empty rows anywhere leave the image, the checks and the rows' names as they were.
    void emptyRowsAreSkippedEverywhere_data() {
        QTest::addColumn<int>("at");
        QTest::newRow("at the start") << 0;
        QTest::newRow("in the middle") << 1;
        QTest::newRow("at the end") << 2;
    }
    void emptyRowsAreSkippedEverywhere() {
        QFETCH(int, at);
        const QStringList publish = {publishRow(0), publishRow(2)};
        const QStringList subscribe = {subscribeRow(0), subscribeRow(1)};
        const Configuration plain;
        plain.topics(topicXml(publish, subscribe));
        const Configuration withEmptyRows;
        QStringList publishWithGaps = publish;
        QStringList subscribeWithGaps = subscribe;
        for (const QString& empty : EmptyRows) {
            publishWithGaps.insert(at, empty);
            subscribeWithGaps.insert(qMin<qsizetype>(at, subscribeWithGaps.size()), empty);
        }
        withEmptyRows.topics(topicXml(publishWithGaps, subscribeWithGaps));

        QCOMPARE(bothImages(withEmptyRows.dir), bothImages(plain.dir));
        const CliRun check = runCli({QStringLiteral("check"), withEmptyRows.dir});
        QCOMPARE(check.err, QString());
        QCOMPARE(check.out, QStringLiteral("OK\n"));
        QCOMPARE(check.exitCode, 0);
        const TopicFile file =
            readTopicFile(withEmptyRows.file(QStringLiteral("MQTT_Set_Topic.xml")));
        QCOMPARE(file.table.publish.size(), 2);
        QCOMPARE(file.table.subscribe.size(), 2);
        // The rules keep the rows they have in the file, for every message that names them.
        const int first = at == 0 ? 4 : 1;
        QCOMPARE(file.rows.publish.first(), first);
    }

    // A row that holds anything but a topic is an error in every consumer, named by its list
    // and its row in the file.
    void aRowWithContentButNoTopicFails() {
        const Configuration c;
        c.topics(topicXml({EmptyRows[0], publishRow(0, QStringLiteral(" "))}, {}));
        const CliRun check = runCli({QStringLiteral("check"), c.dir});
        QCOMPARE(check.exitCode, 1);
        QCOMPARE(check.err.trimmed(),
                 QStringLiteral("Error row 2!! [MQTT Publish] The topic is missing"));
        const CliRun forced = runCli({QStringLiteral("compile"), c.dir, QStringLiteral("--force")});
        QCOMPARE(forced.exitCode, 1);
        QVERIFY2(forced.err.contains(QStringLiteral("MQTT_Publish, row 2: the topic is missing")),
                 qPrintable(forced.err));
        QVERIFY(!QFileInfo::exists(c.file(QStringLiteral("bin/bank1.bin"))));
    }

    // What check passes, compile builds; what the device cannot take, check refuses first.
    void checkOkMeansCompileSucceeds_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("message");
        const QString pub = publishRow(0);
        QTest::newRow("QoS empty") << QString(pub).replace(u"QoS=\"1\""_qs, u"QoS=\"\""_qs)
                                   << "Error row 1!! [MQTT Publish] QoS must be 0, 1 or 2";
        QTest::newRow("QoS 5") << QString(pub).replace(u"QoS=\"1\""_qs, u"QoS=\"5\""_qs)
                               << "Error row 1!! [MQTT Publish] QoS must be 0, 1 or 2";
        QTest::newRow("Double")
            << QString(pub).replace(u"DataType=\"Int\""_qs, u"DataType=\"Double\""_qs)
            << "Error row 1!! [MQTT Publish] Data Type must be Int, SInt, Float, String or "
               "Base64";
        QTest::newRow("check box 1")
            << QString(pub).replace(u"OnChange=\"Y\""_qs, u"OnChange=\"1\""_qs)
            << "Error row 1!! [MQTT Publish] OnChange must be Y, N or empty";
        QTest::newRow("past the bytes") << publishRow(243)
                                        << "Error row 1!! [MQTT Publish] Position + Dimension "
                                           "must not be more than the number of input bytes, 244";
    }
    void checkOkMeansCompileSucceeds() {
        QFETCH(QString, row);
        QFETCH(QString, message);
        const Configuration c;
        c.topics(topicXml({row}, {}));
        const CliRun check = runCli({QStringLiteral("check"), c.dir});
        QCOMPARE(check.err.trimmed(), message);
        QCOMPARE(check.exitCode, 1);
        const CliRun compile = runCli({QStringLiteral("compile"), c.dir});
        QCOMPARE(compile.exitCode, 1);
        QVERIFY(compile.err.contains(message));
    }

    // Position and Dimension are read one way by check, map, place, the image (compile
    // --force) and compare: a decimal number with an optional sign and nothing else. Any
    // other text is named by check, leaves the rule unplaced in the map and in placement,
    // and is written into the image as position 0 or four bytes.
    void rulePositionsAreReadOneWay_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: no number
        QTest::newRow("Position ' 5'") << "Position"
                                       << " 5" << -1;
        QTest::newRow("Position '5 '") << "Position"
                                       << "5 " << -1;
        QTest::newRow("Position '5x'") << "Position"
                                       << "5x" << -1;
        QTest::newRow("Position ''") << "Position"
                                     << "" << -1;
        QTest::newRow("Position '+5'") << "Position"
                                       << "+5" << 5;
        QTest::newRow("Position '05'") << "Position"
                                       << "05" << 5;
        QTest::newRow("Dimension ' 2'") << "Dimension"
                                        << " 2" << -1;
        QTest::newRow("Dimension '2x'") << "Dimension"
                                        << "2x" << -1;
        QTest::newRow("Dimension ''") << "Dimension"
                                      << "" << -1;
        QTest::newRow("Dimension '+2'") << "Dimension"
                                        << "+2" << 2;
        QTest::newRow("Dimension '02'") << "Dimension"
                                        << "02" << 2;
    }
    void rulePositionsAreReadOneWay() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, value);
        const bool isPosition = field == u"Position";
        const bool valid = value >= 0;
        // Rule 1: an Int of two bytes at byte 5, one of the two fields as the row gives it;
        // rule 2: eight bytes at byte 30, to be placed.
        const QString canonical = publishRow(5);
        const QString edited =
            QString(canonical).replace(field + QStringLiteral("=\"%1\"").arg(isPosition ? 5 : 2),
                                       field + QStringLiteral("=\"%1\"").arg(text));
        const QString second = publishRow(30, QStringLiteral("line7/b"))
                                   .replace(u"Dimension=\"2\""_qs, u"Dimension=\"8\""_qs);
        const Configuration c;
        c.topics(topicXml({edited, second}, {}));
        const Configuration reference;
        reference.topics(topicXml({canonical, second}, {}));

        // check names the field.
        const CliRun check = runCli({QStringLiteral("check"), c.dir});
        QCOMPARE(check.exitCode, valid ? 0 : 1);
        if (valid) {
            QCOMPARE(check.out, QStringLiteral("OK\n"));
        } else {
            QVERIFY2(check.err.startsWith(QStringLiteral("Error row 1!! [MQTT Publish] ") + field),
                     qPrintable(check.err));
        }

        // map: bytes 5 and 6, or no place at all.
        const CliRun map = runCli({QStringLiteral("map"), c.dir, QStringLiteral("--json")});
        QCOMPARE(map.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(map.outBytes).object();
        const QJsonArray inputs = json.value(QStringLiteral("inputs")).toArray();
        QList<int> usedByRule1;
        for (const QJsonValue& byte : inputs)
            for (const QJsonValue& rule : byte.toObject().value(QStringLiteral("rules")).toArray())
                if (rule.toObject().value(QStringLiteral("rule")).toInt() == 1)
                    usedByRule1.append(byte.toObject().value(QStringLiteral("byte")).toInt());
        QCOMPARE(usedByRule1, valid ? (QList<int>{5, 6}) : QList<int>());
        bool notPlaced = false;
        for (const QJsonValue& finding : json.value(QStringLiteral("findings")).toArray())
            notPlaced = notPlaced || finding.toObject().value(QStringLiteral("kind")).toString() ==
                                         QStringLiteral("not placed");
        QCOMPARE(notPlaced, !valid);

        // compile --force: the image's record of rule 1 holds Position (u32), Dimension (u16),
        // the data type Int (u16), the timer (u32) and the options, OnChange (u32).
        const CliRun forced = runCli({QStringLiteral("compile"), c.dir, QStringLiteral("--force")});
        QCOMPARE(forced.exitCode, 0);
        const quint8 position = valid || !isPosition ? 5 : 0;
        const quint8 dimension = valid || isPosition ? 2 : 4;
        const QByteArray record = QByteArray::fromHex(
            QByteArray::number(position, 16).rightJustified(2, '0').append("000000") +
            QByteArray::number(dimension, 16)
                .rightJustified(2, '0')
                .append("00"
                        "0100"
                        "00000000"
                        "01000000"));
        QCOMPARE(record.size(), 16);
        QVERIFY2(readTestFile(c.file(QStringLiteral("bin/bank2.bin"))).contains(record),
                 qPrintable(record.toHex(' ')));

        // compare: the same as "5" and "2" when it is the same number.
        const CliRun diff = runCli({QStringLiteral("diff"), reference.dir, c.dir});
        QCOMPARE(diff.exitCode, valid ? 0 : 1);
        if (!valid)
            QVERIFY2(diff.out.contains(QStringLiteral("MQTT_Publish row 1 ") + field),
                     qPrintable(diff.out));

        // place: rule 2 goes behind rule 1 when rule 1 has its place, to byte 0 when not.
        const CliRun placeSecond =
            runCli({QStringLiteral("rules"), QStringLiteral("place"), c.dir,
                    QStringLiteral("publish"), QStringLiteral("--rows"), QStringLiteral("2-2")});
        QCOMPARE(placeSecond.exitCode, 0);
        const TopicTable placed = readTopicFile(c.file(QStringLiteral("MQTT_Set_Topic.xml"))).table;
        QCOMPARE(placed.publish[1].position, valid ? QStringLiteral("7") : QStringLiteral("0"));
        // The rule not placed keeps its text as it was.
        QCOMPARE(isPosition ? placed.publish[0].position : placed.publish[0].dimension, text);
        // Rule 1 itself has a place to be given only with a number of bytes.
        const CliRun placeFirst =
            runCli({QStringLiteral("rules"), QStringLiteral("place"), c.dir,
                    QStringLiteral("publish"), QStringLiteral("--rows"), QStringLiteral("1-1")});
        QCOMPARE(placeFirst.exitCode, valid || isPosition ? 0 : 1);
    }

    // Check boxes: "" and "N" mean the same (and "Y" and "y") to compare and to the image.
    void checkBoxesAreReadOneWay_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("diffExit");
        QTest::newRow("'' and N") << ""
                                  << "N" << 0;
        QTest::newRow("n and N") << "n"
                                 << "N" << 0;
        QTest::newRow("y and Y") << "y"
                                 << "Y" << 0;
        QTest::newRow("N and Y") << "N"
                                 << "Y" << 1;
    }
    void checkBoxesAreReadOneWay() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, diffExit);
        const auto withRetained = [](const QString& retained) {
            return publishRow(0).replace(u"Retained=\"N\""_qs,
                                         QStringLiteral("Retained=\"%1\"").arg(retained));
        };
        const Configuration a;
        a.topics(topicXml({withRetained(left)}, {}));
        const Configuration b;
        b.topics(topicXml({withRetained(right)}, {}));
        const CliRun diff = runCli({QStringLiteral("diff"), a.dir, b.dir});
        QCOMPARE(diff.exitCode, diffExit);
        QCOMPARE(diff.out.contains(QStringLiteral("Retained")), diffExit == 1);
        QCOMPARE(bothImages(a.dir) == bothImages(b.dir), diffExit == 0);
    }

    // Subscribe rules writing the same bits: one warning, in the same words everywhere; it
    // stops nothing but map, whose exit status says that it found them.
    void overlapsAreOneWarning() {
        const Configuration c;
        const QString second = subscribeRow(3).replace(u"line7/cmd/3"_qs, u"line7/cmd/other"_qs);
        c.topics(topicXml({publishRow(0)}, {subscribeRow(2), subscribeRow(3), second}));
        const QString warning =
            QStringLiteral("Warning: subscribe rules 2, 3 overlap: they write the same bits of "
                           "output bytes 3");
        const CliRun check = runCli({QStringLiteral("check"), c.dir});
        QCOMPARE(check.exitCode, 0);
        QCOMPARE(check.out, QStringLiteral("OK\n"));
        QCOMPARE(check.err, QStringLiteral("qs40283-cli: ") + warning + u'\n');
        const CliRun compile = runCli({QStringLiteral("compile"), c.dir});
        QCOMPARE(compile.exitCode, 0);
        QCOMPARE(compile.err, QStringLiteral("qs40283-cli: ") + warning + u'\n');
        QVERIFY(QFileInfo::exists(c.file(QStringLiteral("bin/bank2.bin"))));
        const CliRun map = runCli({QStringLiteral("map"), c.dir});
        QCOMPARE(map.exitCode, 1);
        QVERIFY2(map.out.contains(QStringLiteral("\n") + warning + u'\n'), qPrintable(map.out));
    }

    // The one certificate reader: a link, a name that leaves the folder and an oversize file
    // are refused by the image, the broker test and the report alike.
    void certificatesAreReadOneWay_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to an outside certificate") << "link";
        QTest::newRow("name leading out") << "../outside.pem";
        QTest::newRow("oversize") << "big";
        QTest::newRow("linked folder") << "folder";
    }
    void certificatesAreReadOneWay() {
        QFETCH(QString, kind);
        Configuration c;
        const QString certificates = c.file(QStringLiteral("Certificates"));
        const QByteArray outside = makeCertificate(c.tmp.path(), QStringLiteral("outside"));
        if (outside.isEmpty()) QSKIP("the openssl program could not make a certificate");
        QString name = QStringLiteral("server.pem");
        if (kind == QLatin1String("folder")) {
            QDir().mkpath(c.tmp.filePath(QStringLiteral("elsewhere")));
            writeTestFile(c.tmp.filePath(QStringLiteral("elsewhere/server.pem")), outside);
            QVERIFY(QFile::link(c.tmp.filePath(QStringLiteral("elsewhere")), certificates));
        } else {
            QDir().mkpath(certificates);
            if (kind == QLatin1String("link"))
                QVERIFY(QFile::link(c.tmp.filePath(QStringLiteral("outside.pem")),
                                    QDir(certificates).filePath(name)));
            else if (kind == QLatin1String("big"))
                writeTestFile(QDir(certificates).filePath(name),
                              outside + QByteArray(MaxCertificateBytes, '\n'));
            else
                name = kind;
        }
        CommParams params = readParGen(c.file(QStringLiteral("ParGen.xml"))).params;
        params.setValue(QLatin1String(ParamName::TlsServerAuthCertificate), name);
        saveCommParams(c.file(QStringLiteral("ParGen.xml")), params);

        // The image.
        QVERIFY_THROWS_EXCEPTION(AppError, bothImages(c.dir));
        // The broker test's TLS set-up.
        TlsFiles files;
        files.folder = certificates;
        files.host = QStringLiteral("127.0.0.1");
        files.trustedNames = {name};
        const TlsSetup setup = buildTlsSetup(files, texts_);
        QVERIFY(!setup.context);
        QVERIFY2(setup.failure.contains(name), qPrintable(setup.failure));
        // The report lists what the folder holds, and never the subject of an outside file.
        for (const CertificateSummary& summary : summarizeCertificates(certificates))
            QVERIFY(!summary.readable);
    }

    // Opened without following a link, checked on what was opened: a link (a dangling one
    // too) is an error naming it, never "no file".
    void configurationFilesAreNeverReadThroughALink_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("dangling");
        QTest::newRow("ParGen.xml to a file") << "ParGen.xml" << false;
        QTest::newRow("ParGen.xml dangling") << "ParGen.xml" << true;
        QTest::newRow("topic file to a file") << "MQTT_Set_Topic.xml" << false;
        QTest::newRow("topic file dangling") << "MQTT_Set_Topic.xml" << true;
    }
    void configurationFilesAreNeverReadThroughALink() {
#ifdef Q_OS_WIN
        QSKIP("QFile::link makes a shortcut on Windows, not a symbolic link");
#endif
        QFETCH(QString, file);
        QFETCH(bool, dangling);
        const Configuration c;
        c.topics(topicXml({publishRow(0)}, {}));
        const QString path = c.file(file);
        const QString target = c.tmp.filePath(QStringLiteral("target.xml"));
        QVERIFY(QFile::rename(path, target));
        if (dangling) QVERIFY(QFile::remove(target));
        QVERIFY(QFile::link(target, path));

        try {
            readFileIfPresent(path);
            QFAIL("a link was read");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("symbolic link")),
                     qPrintable(e.message()));
        }
        const QList<QStringList> commands = {
            {QStringLiteral("check"), c.dir},
            {QStringLiteral("compile"), c.dir, QStringLiteral("--force")}};
        for (const QStringList& command : commands) {
            const CliRun run = runCli(command);
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(file) && run.err.contains(QStringLiteral("symbolic link")),
                     qPrintable(run.err));
        }
        QVERIFY(!QFileInfo::exists(c.file(QStringLiteral("bin/bank1.bin"))));
    }
};

QTEST_GUILESS_MAIN(TestOneMeaning)
#include "test_one_meaning.moc"
