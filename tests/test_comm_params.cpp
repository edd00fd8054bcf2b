#include "common/app_error.h"
#include "params/comm_params_file.h"
#include "support/par_gen_files.h"
#include "support/test_support.h"
#include "support/unusual_comm_params.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString DataDir = QStringLiteral(QS_TEST_DATA "/params");

QByteArray dataFile(const QString& name) {
    const QByteArray bytes = readTestFile(QDir(DataDir).filePath(name));
    if (bytes.isEmpty()) qFatal("missing test data %s", qPrintable(name));
    return bytes;
}

} // namespace

class TestCommParams : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString path(const QString& name = QStringLiteral("ParGen.xml")) const {
        return tmp_.filePath(name);
    }

    CommParams loadBytes(const QByteArray& bytes) {
        writeTestFile(path(), bytes);
        return loadCommParams(path());
    }

private slots:
    void withoutFileEveryValueIsItsDefault() {
        const CommParams params = loadCommParams(path(QStringLiteral("absent.xml")));
        QCOMPARE(params, CommParams());
        QCOMPARE(params.text(QStringLiteral("Ethernet_IP4")), QStringLiteral("10"));
        QCOMPARE(params.text(QStringLiteral("MQTT_ASync_Send_Time")), QStringLiteral("10"));
        QCOMPARE(params.index(QStringLiteral("WiFi_Channel")), 1);
        QCOMPARE(params.value(QStringLiteral("GSM_GPRS_MAIN_SIM")), QStringLiteral("SIM 1"));
    }

    // Names, order, defaults and the layout of the file, against bytes written by hand.
    void defaultsSaveExactBytes() {
        saveCommParams(path(), CommParams());
        QCOMPARE(readTestFile(path()), dataFile(QStringLiteral("defaults_ParGen.xml")));
    }

    void emptyRootGivesEveryFallback() {
        const CommParams params = loadBytes("<Par_Gen/>");
        CommParams expected;
        expected.setValue(QStringLiteral("MQTT_ASync_Send_Time"), QString());
        QCOMPARE(params, expected);
    }

    void firstNodeIsTheRootWhateverItIs_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray body = parGenWith("<MQTT_ASync_Send_Time>5</MQTT_ASync_Send_Time>"
                                           "<NTP_Poll_Time>60</NTP_Poll_Time>");
        QTest::newRow("comment first") << "<!--x-->" + body;
        QTest::newRow("declaration first") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body;
        QTest::newRow("root of another name") << QByteArray(body).replace("Par_Gen", "Other");
    }
    void firstNodeIsTheRootWhateverItIs() {
        QFETCH(QByteArray, bytes);
        const CommParams params = loadBytes(bytes);
        const bool otherRoot = bytes.startsWith("<Other>");
        // A root of another name is still read; anything placed before it hides every value.
        QCOMPARE(params.text(QStringLiteral("NTP_Poll_Time")),
                 otherRoot ? QStringLiteral("60") : QString());
        QCOMPARE(params.text(QStringLiteral("MQTT_ASync_Send_Time")),
                 otherRoot ? QStringLiteral("5") : QString());
    }

    void byteOrderMarkIsAccepted() {
        const CommParams params =
            loadBytes("\xEF\xBB\xBF" + parGenWith("<NTP_Poll_Time>7</NTP_Poll_Time>"));
        QCOMPARE(params.text(QStringLiteral("NTP_Poll_Time")), QStringLiteral("7"));
    }

    // Each value is read on its own by the rule of its kind.
    void readingRules_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QByteArray>("content"); // the element's raw content in the file
        QTest::addColumn<QString>("expected");   // the text the next save writes
        QTest::newRow("flag 1") << "MQTT_WillFlag" << QByteArray("1") << "1";
        QTest::newRow("flag 01 is off") << "MQTT_WillFlag" << QByteArray("01") << "0";
        QTest::newRow("flag true is off") << "MQTT_WillFlag" << QByteArray("true") << "0";
        QTest::newRow("flag 1 with blank is off") << "MQTT_WillFlag" << QByteArray("1 ") << "0";
        QTest::newRow("integer flag 01 is on") << "TLS_Enable" << QByteArray("01") << "1";
        QTest::newRow("integer flag true is off") << "TLS_Enable" << QByteArray("true") << "0";
        QTest::newRow("integer flag 2 is off") << "TLS_En_Server_Auth" << QByteArray("2") << "0";
        QTest::newRow("integer flag +1 is on") << "WiFi_IP2_EN_Gateway" << QByteArray("+1") << "1";
        QTest::newRow("integer flag 001") << "TLS_En_Client_Auth" << QByteArray("001") << "1";
        QTest::newRow("integer flag WiFi_EN_DHCP") << "WiFi_EN_DHCP" << QByteArray("01") << "1";
        QTest::newRow("integer flag WiFi_EN_Gateway")
            << "WiFi_EN_Gateway" << QByteArray("01") << "1";
        QTest::newRow("plain flag Eth_Conn_DHCP_Cable")
            << "Eth_Conn_DHCP_Cable" << QByteArray("01") << "0";
        QTest::newRow("index in range") << "Select_Device" << QByteArray("2") << "2";
        QTest::newRow("index outside the list") << "Select_Device" << QByteArray("7") << "-1";
        QTest::newRow("index -1") << "WiFi_Type" << QByteArray("-1") << "-1";
        QTest::newRow("index -5") << "WiFi_Type" << QByteArray("-5") << "-1";
        QTest::newRow("index 01") << "WiFi_Secure_Type" << QByteArray("01") << "1";
        QTest::newRow("index letters") << "WiFi_Secure_Type" << QByteArray("WPA") << "0";
        QTest::newRow("channel x is channel 1") << "WiFi_Channel" << QByteArray("x") << "1";
        QTest::newRow("channel empty is channel 1") << "WiFi_Channel" << QByteArray("") << "1";
        QTest::newRow("channel 0 is auto") << "WiFi_Channel" << QByteArray("0") << "0";
        QTest::newRow("channel 11") << "WiFi_Channel" << QByteArray("11") << "11";
        QTest::newRow("channel 12 outside") << "WiFi_Channel" << QByteArray("12") << "-1";
        QTest::newRow("max client x is one client") << "WiFi_Max_Client" << QByteArray("x") << "0";
        QTest::newRow("max client 9") << "WiFi_Max_Client" << QByteArray("9") << "9";
        QTest::newRow("max client 10 outside") << "WiFi_Max_Client" << QByteArray("10") << "-1";
        QTest::newRow("will qos 3 outside") << "MQTT_Will_QoS" << QByteArray("3") << "-1";
        QTest::newRow("item lower case") << "GSM_GPRS_AUTHTYPE" << QByteArray("chap") << "CHAP";
        QTest::newRow("item mixed case")
            << "GSM_GPRS_AUTHTYPE_2" << QByteArray("Pap Or Chap") << "PAP or CHAP";
        QTest::newRow("item no match") << "GSM_GPRS_AUTHTYPE" << QByteArray("MSCHAP") << "None";
        QTest::newRow("item empty") << "GSM_GPRS_MAIN_SIM" << QByteArray("") << "SIM 1";
        QTest::newRow("item sim 2") << "GSM_GPRS_MAIN_SIM" << QByteArray("sim 2") << "SIM 2";
        QTest::newRow("item with blank") << "GSM_GPRS_MAIN_SIM" << QByteArray("SIM 2 ") << "SIM 1";
        QTest::newRow("number as typed") << "MQTT_Server_Port" << QByteArray("18 83") << "18 83";
        QTest::newRow("number letters") << "MQTT_Keep_Alive" << QByteArray("abc") << "abc";
        QTest::newRow("octet as typed") << "Ethernet_IP1" << QByteArray("300") << "300";
        QTest::newRow("empty element") << "PROFIBUS_ID_Device" << QByteArray("") << "";
        QTest::newRow("child element gives fallback")
            << "MQTT_ASync_Send_Time" << QByteArray("<a>5</a>") << "";
        QTest::newRow("child element, text default")
            << "MQTT_Server_Port" << QByteArray("1<b/>") << "1883";
        QTest::newRow("CDATA") << "MQTT_Password" << QByteArray("<![CDATA[a<b]]>") << "a<b";
        QTest::newRow("escapes") << "MQTT_Password" << QByteArray("&lt;&amp;&quot;&#65;")
                                 << "<&\"A";
        QTest::newRow("blanks kept") << "WiFi_SSID" << QByteArray(" a b ") << " a b ";
    }
    void readingRules() {
        QFETCH(QString, element);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        const QByteArray tag = element.toUtf8();
        const CommParams params =
            loadBytes(parGenWith("<" + tag + ">" + content + "</" + tag + ">"));
        QCOMPARE(params.text(element), expected);
    }

    void firstOfSeveralElementsCounts() {
        const CommParams params =
            loadBytes(parGenWith("<Ethernet_IP1>1</Ethernet_IP1><Ethernet_IP1>2</Ethernet_IP1>"
                                 "<x><Ethernet_IP2>3</Ethernet_IP2></x>"));
        QCOMPARE(params.text(QStringLiteral("Ethernet_IP1")), QStringLiteral("1"));
        QCOMPARE(params.text(QStringLiteral("Ethernet_IP2")),
                 QStringLiteral("168")); // only direct children
    }

    // A hand-edited file: added, duplicated, missing, nested and odd values; loading
    // and saving it gives the normalised file written by hand.
    void handEditedFileNormalises() {
        writeTestFile(path(), dataFile(QStringLiteral("hand_edited_ParGen.xml")));
        const CommParams params = loadCommParams(path());
        saveCommParams(path(), params);
        QCOMPARE(readTestFile(path()),
                 dataFile(QStringLiteral("hand_edited_normalised_ParGen.xml")));
        QCOMPARE(loadCommParams(path()), params);
    }

    void textsComeBackUnchanged_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::newRow("markup characters") << "MQTT_Password"
                                           << "<p&ss>\"'</p>]]>";
        QTest::newRow("non-ASCII")
            << "WiFi_SSID" << QString::fromUtf8("Wärme-Büro ☃ 日本 \U0001F600");
        QTest::newRow("blanks around") << "Eth_Conn_Device_Name"
                                       << "  host  ";
        QTest::newRow("only blanks") << "WiFi_PWD"
                                     << "   ";
        QTest::newRow("only a tab") << "MQTT_Username"
                                    << "\t";
        QTest::newRow("line breaks") << "MQTT_Will_Message"
                                     << "line 1\r\nline 2\nline 3\r";
        QTest::newRow("entity-like text") << "MQTT_Client_ID"
                                          << "&amp; &#x41;";
        QTest::newRow("not editable value") << "MQTT_Reprogram_Value"
                                            << "on<1>";
    }
    void textsComeBackUnchanged() {
        QFETCH(QString, element);
        QFETCH(QString, text);
        CommParams params;
        params.setValue(element, text);
        saveCommParams(path(), params);
        const CommParams loaded = loadCommParams(path());
        QCOMPARE(loaded.value(element), text);
        QCOMPARE(loaded, params);
    }

    void everyValueRoundTrips() {
        // Every value changed away from its default (markup characters, trailing blanks,
        // values longer than the editor takes), then load-save-load.
        CommParams params = unusualCommParams(false);
        params.setIndex(QStringLiteral("Select_Device"), -1);
        saveCommParams(path(), params);
        const CommParams once = loadCommParams(path());
        QCOMPARE(once, params);
        saveCommParams(path(), once);
        QCOMPARE(loadCommParams(path()), params);
    }

    void setTextTakesOnlyValuesOfItsKind_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("stored");
        QTest::newRow("flag 1") << "TLS_Enable"
                                << "1" << true << "1";
        QTest::newRow("flag 01") << "TLS_Enable"
                                 << "01" << false << "0";
        QTest::newRow("flag 2") << "MQTT_WillFlag"
                                << "2" << false << "0";
        QTest::newRow("index -1") << "Select_Device"
                                  << "-1" << true << "-1";
        QTest::newRow("index last") << "Select_Device"
                                    << "2" << true << "2";
        QTest::newRow("index past the list") << "Select_Device"
                                             << "3" << false << "0";
        QTest::newRow("index -2") << "Select_Device"
                                  << "-2" << false << "0";
        QTest::newRow("index text") << "WiFi_Type"
                                    << "Station" << false << "0";
        QTest::newRow("item exact") << "GSM_GPRS_AUTHTYPE"
                                    << "PAP" << true << "PAP";
        QTest::newRow("item other case") << "GSM_GPRS_AUTHTYPE"
                                         << "pap or chap" << true << "PAP or CHAP";
        QTest::newRow("item unknown") << "GSM_GPRS_MAIN_SIM"
                                      << "SIM 3" << false << "SIM 1";
        QTest::newRow("text") << "MQTT_Client_ID"
                              << "a=b" << true << "a=b";
        QTest::newRow("number as typed") << "MQTT_Server_Port"
                                         << "x" << true << "x";
        QTest::newRow("control character")
            << "MQTT_Client_ID" << QStringLiteral("a\x01") << false << "";
        QTest::newRow("unknown name") << "Working_Mode"
                                      << "1" << false << "";
    }
    void setTextTakesOnlyValuesOfItsKind() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QString, stored);
        CommParams params;
        QCOMPARE(params.setText(name, text), taken);
        if (commParamPosition(name) >= 0) QCOMPARE(params.text(name), stored);
    }

    void typedAccessors() {
        CommParams params;
        params.setIndex(QStringLiteral("WiFi_Channel"), 12);
        QCOMPARE(params.index(QStringLiteral("WiFi_Channel")), -1);
        params.setFlag(QStringLiteral("TLS_Enable"), true);
        QCOMPARE(params.text(QStringLiteral("TLS_Enable")), QStringLiteral("1"));
        QVERIFY_THROWS_EXCEPTION(AppError, params.text(QStringLiteral("Nope")));
        QVERIFY_THROWS_EXCEPTION(AppError, params.flag(QStringLiteral("WiFi_Type")));
    }

    void malformedFileIsAnErrorWithPlace_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("place");
        QTest::newRow("mismatched tag")
            << QByteArray("<Par_Gen>\n<A>1</B>\n</Par_Gen>") << "line 2, column";
        QTest::newRow("empty file") << QByteArray() << "line 1, column";
        QTest::newRow("truncated") << QByteArray("<Par_Gen><A>1</A>") << "line 1, column";
        QTest::newRow("two roots") << QByteArray("<Par_Gen/><Par_Gen/>") << "line 1, column";
    }
    void malformedFileIsAnErrorWithPlace() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, place);
        writeTestFile(path(), bytes);
        try {
            loadCommParams(path());
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.message().startsWith(QDir::toNativeSeparators(path()) +
                                            QStringLiteral(", ") + place),
                     qPrintable(e.message()));
        }
        QCOMPARE(readTestFile(path()), bytes); // reading never writes
    }

    void failedSaveKeepsThePreviousFile() {
        saveCommParams(path(), CommParams());
        const QByteArray before = readTestFile(path());
        CommParams bad;
        bad.setValue(QStringLiteral("WiFi_SSID"), QStringLiteral("a\x02z"));
        try {
            saveCommParams(path(), bad);
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("WiFi_SSID")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("U+0002")), qPrintable(e.message()));
        }
        QCOMPARE(readTestFile(path()), before);
        QVERIFY_THROWS_EXCEPTION(
            AppError, saveCommParams(path(QStringLiteral("no/such/dir/ParGen.xml")), CommParams()));
        QCOMPARE(QDir(tmp_.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("ParGen.xml")});
    }
};

QTEST_GUILESS_MAIN(TestCommParams)
#include "test_comm_params.moc"
