// Comparing two configurations, in the core and through `qs40283-cli diff`.
#include "compare/configuration_diff.h"
#include "support/cli_run.h"
#include "support/test_support.h"

#include <QDir>
#include <QTest>

namespace {

// Builds one publish row in which every field but Topic and Template is fixed, so two rows can
// differ only in those and each case's expected diff names just the one attribute it changes.
QByteArray publishRow(const QByteArray& topic, const QByteArray& templ = "$VALUE$") {
    return "<row Topic=\"" + topic +
           "\" Retained=\"N\" QoS=\"0\" Mnemonic=\"\" DataType=\"Int\" "
           "Dimension=\"2\" Position=\"0\" Template=\"" +
           templ + "\"/>";
}
// Subscribe rows carry no Template attribute, so only the topic varies between them.
QByteArray subscribeRow(const QByteArray& topic) {
    return "<row Topic=\"" + topic +
           "\" Retained=\"N\" QoS=\"1\" Mnemonic=\"\" DataType=\"Int\" "
           "Dimension=\"2\" Position=\"0\"/>";
}
// Wraps the rows in the two sections. Called with one argument, it leaves the subscribe section
// empty, which is how "rule removed" drops cmd/x.
QByteArray topics(const QByteArray& publish, const QByteArray& subscribe = {}) {
    return "<MQTT_Set_Topic><MQTT_Publish>" + publish + "</MQTT_Publish><MQTT_Subscribe>" +
           subscribe + "</MQTT_Subscribe></MQTT_Set_Topic>";
}
QByteArray parGen(const QByteArray& values) {
    return "<Par_Gen>" + values + "</Par_Gen>";
}

} // namespace

class TestConfigurationDiff : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString left_;
    QString right_;

    // Removes and remakes the folder on every call, so a row never sees files from an earlier row.
    // A null array writes no file at all, which gives folders that lack one or both configuration
    // files. A non-null but broken text such as "<Par_Gen>" is still written.
    void write(const QString& dir, const QByteArray& par, const QByteArray& top) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        if (!par.isNull()) writeTestFile(dir + "/ParGen.xml", par);
        if (!top.isNull()) writeTestFile(dir + "/MQTT_Set_Topic.xml", top);
    }

private slots:
    // Sets only the two paths. The folders themselves are made by write for each row.
    void init() {
        left_ = tmp_.filePath("Left");
        right_ = tmp_.filePath("Right");
    }

    // Each row gives both sides' file contents and the exact lines expected, in order. The core
    // and the command line must both produce these lines.
    void differences_data() {
        QTest::addColumn<QByteArray>("leftParGen");
        QTest::addColumn<QByteArray>("leftTopics");
        QTest::addColumn<QByteArray>("rightParGen");
        QTest::addColumn<QByteArray>("rightTopics");
        QTest::addColumn<QStringList>("lines");
        const QByteArray p = parGen("<MQTT_Server_URL>broker.local</MQTT_Server_URL>");
        const QByteArray t =
            topics(publishRow("plant/a") + publishRow("plant/b"), subscribeRow("cmd/x"));
        // Two folders with neither file count as equal, so no lines are expected.
        QTest::newRow("both empty")
            << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QStringList();
        QTest::newRow("equal") << p << t << p << t << QStringList();
        QTest::newRow("one parameter")
            << p << t << parGen("<MQTT_Server_URL>broker.site</MQTT_Server_URL>") << t
            << QStringList{"MQTT_Server_URL: \"broker.local\" -> \"broker.site\""};
        // All three secret fields differ, yet only their names appear, each followed by
        // "(differs)". The values themselves are checked in differences.
        QTest::newRow("passwords masked")
            << parGen("<MQTT_Password>old-secret</MQTT_Password><WiFi_PWD>w1</WiFi_PWD>"
                      "<TLS_Client_Auth_Key_Password>k1</TLS_Client_Auth_Key_Password>")
            << t
            << parGen("<MQTT_Password>new-secret</MQTT_Password><WiFi_PWD>w2</WiFi_PWD>"
                      "<TLS_Client_Auth_Key_Password>k2</TLS_Client_Auth_Key_Password>")
            << t
            << QStringList{"MQTT_Password: (differs)", "WiFi_PWD: (differs)",
                           "TLS_Client_Auth_Key_Password: (differs)"};
        // Rows are counted from 1, so the third publish row is reported as "row 3".
        QTest::newRow("rule added")
            << p << t << p
            << topics(publishRow("plant/a") + publishRow("plant/b") + publishRow("plant/c"),
                      subscribeRow("cmd/x"))
            << QStringList{"MQTT_Publish row 3: added \"plant/c\""};
        QTest::newRow("rule removed")
            << p << t << p << topics(publishRow("plant/a") + publishRow("plant/b"))
            << QStringList{"MQTT_Subscribe row 1: removed \"cmd/x\""};
        // The XML escapes hold quote characters once parsed, and the diff line shows them
        // backslash-escaped inside its own quotes.
        QTest::newRow("rule changed")
            << p << t << p
            << topics(publishRow("plant/a") + publishRow("plant/b", "{&quot;v&quot;:$VALUE$}"),
                      subscribeRow("cmd/x"))
            << QStringList{"MQTT_Publish row 2 Template: \"$VALUE$\" -> \"{\\\"v\\\":$VALUE$}\""};
        // A row with an empty Topic inserted between the two publish rows yields no line. Neither
        // it nor plant/b's shift to the third position is reported.
        QTest::newRow("empty rows do not count")
            << p << t << p
            << topics(publishRow("plant/a") +
                          "<row Topic=\"\" Retained=\"Y\" QoS=\"\" Mnemonic=\"\"/>" +
                          publishRow("plant/b"),
                      subscribeRow("cmd/x"))
            << QStringList();
    }
    void differences() {
        QFETCH(QByteArray, leftParGen);
        QFETCH(QByteArray, leftTopics);
        QFETCH(QByteArray, rightParGen);
        QFETCH(QByteArray, rightTopics);
        QFETCH(QStringList, lines);
        write(left_, leftParGen, leftTopics);
        write(right_, rightParGen, rightTopics);

        QCOMPARE(diffLines(compareConfigurations(left_, right_)), lines);
        const CliRun r = runCli({"diff", left_, right_});
        QCOMPARE(r.err, QString());
        // Exit status 0 means no differences and 1 means differences were printed. The trouble
        // cases below use status 2.
        QCOMPARE(r.exitCode, lines.isEmpty() ? 0 : 1);
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts), lines);
        // Checks a sample of the masked values from the "passwords masked" row; on every other row
        // these strings never occur.
        for (const char* secret : {"old-secret", "new-secret", "w1", "k2"})
            QVERIFY(!r.out.contains(secret));
    }

    // Status 2 covers three kinds of trouble: a ParGen.xml that is not well formed, a second
    // folder that does not exist, and a missing second argument.
    void troubleIsStatusTwo() {
        write(left_, "<Par_Gen>", {});
        write(right_, {}, {});
        CliRun r = runCli({"diff", left_, right_});
        QCOMPARE(r.exitCode, 2);
        // The error text must name the unreadable file, and it is printed on failure to aid
        // diagnosis.
        QVERIFY2(r.err.contains("ParGen.xml"), qPrintable(r.err));
        r = runCli({"diff", right_, tmp_.filePath("missing")});
        QCOMPARE(r.exitCode, 2);
        r = runCli({"diff", right_});
        QCOMPARE(r.exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestConfigurationDiff)
#include "test_configuration_diff.moc"
