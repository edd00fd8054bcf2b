// Nothing the command-line tool prints shows a password or key material: every command but
// `get` (which prints the user's own file when asked) runs on configurations whose secrets
// are known, and standard output and standard error are searched for them.
#include "archive/configuration_archive.h"
#include "images/image_compiler.h"
#include "params/comm_params_file.h"
#include "params/secret_params.h"
#include "support/cli_run.h"
#include "support/mosquitto_broker.h"
#include "support/test_support.h"
#include "support/topic_files.h"
#include "texts/text_table.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every secret value holds this; no text of the program does.
const QString Known = QStringLiteral("Pw7Zx81q");
// A line of the private key's body.
const QByteArray KeyBody = "MIIEvQIBADANBgkqhkiG9w0BAQEFAASCBKcwggSjKnownKeyBody0123456789abc";

// The parts of key material the output must not hold.
QStringList keyMaterial(const QByteArray& keyFile) {
    QStringList parts = {QStringLiteral("PRIVATE KEY")};
    for (const QByteArray& line : keyFile.split('\n'))
        if (line.size() >= 40 && !line.startsWith("-----")) parts.append(QString::fromLatin1(line));
    return parts;
}

} // namespace

class TestCliSecretsInOutput : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    TextTable texts_;
    std::unique_ptr<MosquittoBroker> broker_;
    quint16 plainPort_ = 0;
    quint16 clientCertPort_ = 0;
    QByteArray protectedKey_; // the broker's encrypted client key, when there is a broker

    QString at(const QString& relative) const { return dir_.filePath(relative); }

    // A configuration whose every secret value holds Known, with a private key beside its
    // certificates and a publish rule.
    void makeConfiguration(const QString& name, const QString& suffix, bool tls) {
        const QString configurationDir = at("PROJECTS/" + name);
        QDir().mkpath(configurationDir + "/Certificates");
        QDir().mkpath(configurationDir + "/bin");
        CommParams p;
        for (const ParamDef& def : commParamDefs())
            if (isSecretParam(def.name)) p.setValue(def.name, Known + def.name.left(3) + suffix);
        p.setValue("MQTT_Server_URL", "127.0.0.1");
        p.setValue("MQTT_Username", "conv");
        p.setValue("MQTT_Server_Port", QString::number(tls ? clientCertPort_ : plainPort_));
        p.setValue("TLS_Client_Auth_Key", "client.key");
        p.setValue("NTP_Poll_Time", "3600");
        p.setValue("PROFINET_NB_IN", "4"); // the checks pass: compile and update go on
        writeTestFile(configurationDir + "/Certificates/client.key",
                      "-----BEGIN PRIVATE KEY-----\n" + KeyBody + "\n-----END PRIVATE KEY-----\n");
        if (tls && broker_) {
            p.setFlag("TLS_Enable", true);
            p.setFlag("TLS_En_Client_Auth", true);
            p.setValue("TLS_Client_CA_Certificate", "ca.pem");
            p.setValue("TLS_Client_Auth_Certificate", "client.pem");
            p.setValue("TLS_Client_Auth_Key", "client-protected.key");
            for (const char* file : {"ca.pem", "client.pem", "client-protected.key"})
                QVERIFY(QFile::copy(broker_->certificate(file),
                                    configurationDir + "/Certificates/" + file));
        }
        saveCommParams(ConfigurationFiles::of(configurationDir).parGen, p);
        writeTestFile(ConfigurationFiles::of(configurationDir).mqttSetTopic,
                      topicFile("<row Topic=\"plant/a\" Retained=\"N\" QoS=\"0\" Mnemonic=\"\" "
                                "DataType=\"Int\" Dimension=\"2\" Position=\"0\" "
                                "Template=\"$VALUE$\"/>"));
    }

private slots:
    void initTestCase() {
        texts_.loadDefaults();
        QString reason;
        if (MosquittoBroker::available(&reason)) {
            broker_ = std::make_unique<MosquittoBroker>();
            QVERIFY2(broker_->start(), qPrintable(broker_->error()));
            plainPort_ = broker_->plainPort;
            clientCertPort_ = broker_->clientCertPort;
            protectedKey_ = readTestFile(broker_->certificate("client-protected.key"));
        } else {
            // broker-test still runs, against a port where nothing listens.
            qInfo("no broker (%s): broker-test meets a closed port", qPrintable(reason));
            plainPort_ = clientCertPort_ = MosquittoBroker::freePort();
        }
    }

    // A fresh set of configurations for every command: "Plant", "Other" (other secrets),
    // "Tls" (client authentication with an encrypted key and a wrong key password), and an
    // archive of Plant with and one without its secrets.
    void init() {
        QDir(at("PROJECTS")).removeRecursively();
        makeConfiguration("Plant", "a", false);
        makeConfiguration("Other", "b", false);
        makeConfiguration("Tls", "c", true);
        // Plant's images, for the commands that read images back.
        ImageCompiler compiler;
        compiler.compileImages(at("PROJECTS/Plant"));
        compiler.writeImageFiles();
        exportConfiguration(at("PROJECTS/Plant"), at("with.zip"));
        exportConfiguration(at("PROJECTS/Plant"), at("without.zip"), ArchiveSecrets::LeftOut);
        writeTestFile(at("rules.csv"), "Topic,Retained,QoS,DataType,Dimension,Position,Template\r\n"
                                       "plant/b,N,0,Int,2,2,$VALUE$\r\n");
        writeTestFile(at("sites.csv"),
                      ("Name,MQTT_Password\r\nSite 1," + Known + "s1\r\n").toUtf8());
        writeTestFile(at("bad-sites.csv"),
                      ("Name,MQTT_Password\r\nSite 1,\"" + Known + "\ts1\"\r\n").toUtf8());
    }

    // One run of every command, in its main paths and in the failures that echo input.
    QList<std::pair<const char*, QStringList>> rows() const {
        const QString plant = at("PROJECTS/Plant");
        const QString other = at("PROJECTS/Other");
        const QString tls = at("PROJECTS/Tls");
        return {
            {"help", {"--help"}},
            {"no command", {}},
            {"texts", {"texts"}},
            {"set", {"set", plant, "MQTT_Password=" + Known + "new", "NTP_Poll_Time=60"}},
            // A refused value is echoed, but not a secret's.
            {"set, secret refused", {"set", plant, "MQTT_Password=" + Known + QChar(0xFFFE)}},
            {"set, control character", {"set", plant, "WiFi_PWD=" + Known + "\t"}},
            {"set, check fails", {"set", plant, "MQTT_Password=" + Known, "NTP_Poll_Time=-5"}},
            {"check", {"check", plant}},
            {"rules export", {"rules", "export", plant, "publish", at("out.csv")}},
            {"rules import", {"rules", "import", plant, "publish", at("rules.csv")}},
            {"map", {"map", plant}},
            {"map --json", {"map", plant, "--json"}},
            {"compile", {"compile", plant, "--force"}},
            {"gsd", {"gsd", plant, at("plant.gsd"), "--force"}},
            {"broker-test, password refused", {"broker-test", plant, "--timeout", "5"}},
            {"broker-test, key password wrong", {"broker-test", tls, "--timeout", "5"}},
            {"update", {"update", plant, "--ip", "127.0.0.1"}},
            {"duplicate", {"duplicate", plant, at("PROJECTS/Copy")}},
            {"rename", {"rename", plant, "Renamed"}},
            {"export", {"export", plant, at("plant.zip")}},
            {"export --without-secrets", {"export", plant, at("plant.zip"), "--without-secrets"}},
            {"import", {"import", at("with.zip"), at("PROJECTS/Imported")}},
            {"import without secrets", {"import", at("without.zip"), at("PROJECTS/Imported")}},
            {"diff", {"diff", plant, other}},
            {"diff against images", {"diff", other, plant + "/bin"}},
            {"inspect", {"inspect", plant}},
            {"inspect --json", {"inspect", plant + "/bin", "--json"}},
            {"report", {"report", plant, at("plant.pdf")}},
            {"new", {"new", at("PROJECTS/New")}},
            {"monitor, password refused", {"monitor", plant, "--duration", "1", "--timeout", "5"}},
            {"send, shown only", {"send", plant, "1", "42"}},
            {"series, dry run", {"series", plant, at("sites.csv"), "--dry-run"}},
            {"series", {"series", plant, at("sites.csv")}},
            {"series, secret refused", {"series", plant, at("bad-sites.csv")}},
            {"report --series",
             {"report", "--series", at("sites.csv"), at("series.pdf"), "--into", at("PROJECTS")}},
        };
    }

    void outputHoldsNoSecret_data() {
        QTest::addColumn<QStringList>("args");
        for (const auto& [name, args] : rows())
            QTest::newRow(name) << args;
    }
    void outputHoldsNoSecret() {
        QFETCH(QStringList, args);
        const CliRun run = runCli(args);
        QVERIFY2(run.exitCode >= 0, "the tool crashed or hung");
        const QString output = run.out + run.err;
        QVERIFY2(!output.contains(Known, Qt::CaseInsensitive), qPrintable(output));
        QStringList material = keyMaterial(protectedKey_);
        material.append(QString::fromLatin1(KeyBody));
        for (const QString& part : material)
            QVERIFY2(!output.contains(part), qPrintable(part + QStringLiteral(" in:\n") + output));
    }

    // The table above covers every command the tool has but `get`: a command added later
    // without a row fails here.
    void everyCommandButGetHasARow() {
        const CliRun help = runCli({"--help"});
        QSet<QString> commands;
        static const QRegularExpression usage(QStringLiteral("^  qs40283-cli ([a-z-]+)"),
                                              QRegularExpression::MultilineOption);
        for (auto it = usage.globalMatch(help.out + help.err); it.hasNext();)
            commands.insert(it.next().captured(1));
        QVERIFY(commands.contains("export"));
        commands.remove("get");

        QSet<QString> covered;
        for (const auto& row : rows())
            if (!row.second.isEmpty()) covered.insert(row.second.first());
        for (const QString& command : commands)
            QVERIFY2(covered.contains(command), qPrintable(command + " has no row"));
    }

    // A note on standard error, with each secret named and no value; stdout stays the path.
    void importWithoutSecretsNamesThem() {
        const CliRun run = runCli({"import", at("without.zip"), at("PROJECTS/Site")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.trimmed(), QDir::toNativeSeparators(at("PROJECTS/Site")));
        for (const QString& name :
             {QStringLiteral("(MQTT_Password)"), QStringLiteral("(WiFi_PWD)"),
              QStringLiteral("(GSM_GPRS_PIN_2)"), QStringLiteral("\"client.key\"")})
            QVERIFY2(run.err.contains(name), qPrintable(run.err));
        QVERIFY2(run.err.startsWith(
                     texts_.text(1404).arg(QDir::toNativeSeparators(at("PROJECTS/Site")))),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(at("PROJECTS/Site/Certificates/client.key")));

        const CliRun whole = runCli({"import", at("with.zip"), at("PROJECTS/Whole")});
        QCOMPARE(whole.exitCode, 0);
        QCOMPARE(whole.err, QString());
    }

    void exportTakesOnlyItsOption() {
        const CliRun run = runCli({"export", at("PROJECTS/Plant"), at("x.zip"), "--without"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("unknown option --without"), qPrintable(run.err));
        QVERIFY(!QFile::exists(at("x.zip")));
    }
};

QTEST_GUILESS_MAIN(TestCliSecretsInOutput)
#include "test_cli_secrets_in_output.moc"
