/*
 * Tests paramCheckFailure, which runs a fixed sequence of range checks over a CommParams and
 * returns the message of the first check that fails, taken from the given TextTable, or nullopt
 * when all pass. Which checks run depends on switches held in the same parameters: the DNS and
 * gateway enables, WiFi_Type (0 for access point, any other value for station) and the Wi-Fi DHCP
 * flags. The two order tests set every checked value out of range and then repair them in list
 * order, so each message must come out exactly when all earlier values are good. The data-driven
 * cases start from valid() and apply name=value assignments through set() to probe range edges and
 * which switches turn checks on or off.
 */
#include "params/param_checks.h"
#include "texts/text_table.h"

#include <QTest>

namespace {

// One step of an expected check order: the parameter name, and the exact message paramCheckFailure
// must return while that parameter is the first bad one.
struct Expected {
    const char* element;
    const char* message;
};

// Every check in its order, with its English message, for the access-point mode...
const Expected AccessPointOrder[] = {
    {"Eth_Conn_Primary_DNS1", "Error DNS (Cable Connection)!! DNS 1 must be between 0 and 255"},
    {"Eth_Conn_Primary_DNS2", "Error DNS (Cable Connection)!! DNS 2 must be between 0 and 255"},
    {"Eth_Conn_Primary_DNS3", "Error DNS (Cable Connection)!! DNS 3 must be between 0 and 255"},
    {"Eth_Conn_Primary_DNS4", "Error DNS (Cable Connection)!! DNS 4 must be between 0 and 255"},
    {"Eth_Conn_Secondary_DNS1", "Error DNS (Wi-Fi Connection)!! DNS 1 must be between 0 and 255"},
    {"Eth_Conn_Secondary_DNS2", "Error DNS (Wi-Fi Connection)!! DNS 2 must be between 0 and 255"},
    {"Eth_Conn_Secondary_DNS3", "Error DNS (Wi-Fi Connection)!! DNS 3 must be between 0 and 255"},
    {"Eth_Conn_Secondary_DNS4", "Error DNS (Wi-Fi Connection)!! DNS 4 must be between 0 and 255"},
    {"Ethernet_IP1", "Error Ethernet!! IP Address 1 must be between 0 and 255"},
    {"Ethernet_IP2", "Error Ethernet!! IP Address 2 must be between 0 and 255"},
    {"Ethernet_IP3", "Error Ethernet!! IP Address 3 must be between 0 and 255"},
    {"Ethernet_IP4", "Error Ethernet!! IP Address 4 must be between 0 and 255"},
    {"Ethernet_SM1", "Error Ethernet!! SubNet Mask 1 must be between 0 and 255"},
    {"Ethernet_SM2", "Error Ethernet!! SubNet Mask 2 must be between 0 and 255"},
    {"Ethernet_SM3", "Error Ethernet!! SubNet Mask 3 must be between 0 and 255"},
    {"Ethernet_SM4", "Error Ethernet!! SubNet Mask 4 must be between 0 and 255"},
    {"Ethernet_GAT1", "Error Ethernet!! Gateway IP 1 must be between 0 and 255"},
    {"Ethernet_GAT2", "Error Ethernet!! Gateway IP 2 must be between 0 and 255"},
    {"Ethernet_GAT3", "Error Ethernet!! Gateway IP 3 must be between 0 and 255"},
    {"Ethernet_GAT4", "Error Ethernet!! Gateway IP 4 must be between 0 and 255"},
    {"WiFi_IP1", "Error WiFi!! IP Address 1 must be between 0 and 255"},
    {"WiFi_IP2", "Error WiFi!! IP Address 2 must be between 0 and 255"},
    {"WiFi_IP3", "Error WiFi!! IP Address 3 must be between 0 and 255"},
    {"WiFi_IP4", "Error WiFi!! IP Address 4 must be between 0 and 255"},
    {"WiFi_SM1", "Error WiFi!! SubNet Mask 1 must be between 0 and 255"},
    {"WiFi_SM2", "Error WiFi!! SubNet Mask 2 must be between 0 and 255"},
    {"WiFi_SM3", "Error WiFi!! SubNet Mask 3 must be between 0 and 255"},
    {"WiFi_SM4", "Error WiFi!! SubNet Mask 4 must be between 0 and 255"},
    {"WiFi_GAT1", "Error WiFi!! Gateway 1 must be between 0 and 255"},
    {"WiFi_GAT2", "Error WiFi!! Gateway 2 must be between 0 and 255"},
    {"WiFi_GAT3", "Error WiFi!! Gateway 3 must be between 0 and 255"},
    {"WiFi_GAT4", "Error WiFi!! Gateway 4 must be between 0 and 255"},
    {"WiFi_DHCP_First_IP1", "Error WiFi!! DHCP First IP Address 1 must be between 0 and 255"},
    {"WiFi_DHCP_First_IP2", "Error WiFi!! DHCP First IP Address 2 must be between 0 and 255"},
    {"WiFi_DHCP_First_IP3", "Error WiFi!! DHCP First IP Address 3 must be between 0 and 255"},
    {"WiFi_DHCP_First_IP4", "Error WiFi!! DHCP First IP Address 4 must be between 0 and 255"},
    {"WiFi_DHCP_SM1", "Error WiFi!! DHCP SUBNET Mask 1 must be between 0 and 255"},
    {"WiFi_DHCP_SM2", "Error WiFi!! DHCP SUBNET Mask 2 must be between 0 and 255"},
    {"WiFi_DHCP_SM3", "Error WiFi!! DHCP SUBNET Mask 3 must be between 0 and 255"},
    {"WiFi_DHCP_SM4", "Error WiFi!! DHCP SUBNET Mask 4 must be between 0 and 255"},
    {"WiFi_Lease_Time", "Error WiFi!! Lease Time must be between 1 and 99999999 seconds"},
    {"NTP_Poll_Time", "Error NTP!! Poll Time must be between 0 and 10000000 seconds"},
    {"PROFIBUS_ID_Device", "Error PROFIBUS!! ID Device must be between 1 and 125"},
    {"PROFINET_NB_IN", "Error PROFIBUS!! Number Bytes Input must be between 0 and 244"},
    {"PROFINET_NB_OUT", "Error PROFIBUS!! Number Bytes OutPut must be between 0 and 244"},
};

// ...and the Wi-Fi checks of any other mode, which sit in the same place of the order.
const Expected StationWiFiOrder[] = {
    {"WiFi_IP1", "Error WiFi - IP Address 1 !! IP Address 1 must be between 0 and 255"},
    {"WiFi_IP2", "Error WiFi - IP Address 1 !! IP Address 2 must be between 0 and 255"},
    {"WiFi_IP3", "Error WiFi - IP Address 1 !! IP Address 3 must be between 0 and 255"},
    {"WiFi_IP4", "Error WiFi - IP Address 1 !! IP Address 4 must be between 0 and 255"},
    {"WiFi_SM1", "Error WiFi - IP Address 1 !! SubNet Mask 1 must be between 0 and 255"},
    {"WiFi_SM2", "Error WiFi - IP Address 1 !! SubNet Mask 2 must be between 0 and 255"},
    {"WiFi_SM3", "Error WiFi - IP Address 1 !! SubNet Mask 3 must be between 0 and 255"},
    {"WiFi_SM4", "Error WiFi - IP Address 1 !! SubNet Mask 4 must be between 0 and 255"},
    {"WiFi_GAT1", "Error WiFi - IP Address 1 !! Gateway 1 must be between 0 and 255"},
    {"WiFi_GAT2", "Error WiFi - IP Address 1 !! Gateway 2 must be between 0 and 255"},
    {"WiFi_GAT3", "Error WiFi - IP Address 1 !! Gateway 3 must be between 0 and 255"},
    {"WiFi_GAT4", "Error WiFi - IP Address 1 !! Gateway 4 must be between 0 and 255"},
};

// Splits at the first '=', so "Name=" assigns an empty text. A name that setText rejects ends the
// whole test run through qFatal rather than failing one row, so a mistyped name in the data cannot
// pass silently.
void set(CommParams& params, const QString& assignment) {
    const qsizetype eq = assignment.indexOf(u'=');
    if (!params.setText(assignment.left(eq), assignment.mid(eq + 1)))
        qFatal("bad test assignment %s", qPrintable(assignment));
}

// The defaults with the one value that a new configuration lacks.
CommParams valid() {
    CommParams params;
    set(params, QStringLiteral("NTP_Poll_Time=0"));
    return params;
}

// Sets every value of the list out of range, then repairs them one at a time, in order,
// expecting each time the message of the first one still wrong.
void walkTheOrder(CommParams params, const QList<Expected>& order) {
    // 300000000 lies above every upper bound in the lists (255, 244, 125, 10000000 and 99999999),
    // so each listed check fails while its value is left bad.
    const QString bad = QStringLiteral("300000000");
    for (const Expected& e : order)
        params.setValue(QLatin1String(e.element), bad);
    // A table of its own with the default messages, since this free function cannot reach the test
    // object's texts_.
    TextTable texts;
    texts.loadDefaults();
    // Before element k is repaired, elements 0 to k-1 hold 1 and the rest hold the bad value, so
    // the expected failure is element k's; a check placed out of order, or one giving the wrong
    // message, shows up at its step.
    for (const Expected& e : order) {
        QCOMPARE(paramCheckFailure(params, texts),
                 std::optional<QString>(QString::fromUtf8(e.message)));
        // 1 rather than 0, because 0 is below the minimum of 1 for lease time and ID Device, while
        // 1 passes every check listed.
        params.setValue(QLatin1String(e.element), QStringLiteral("1"));
    }
    // With every value repaired nothing may fail, which also shows that no check outside the list
    // fires on the defaults plus the switches the caller set.
    QCOMPARE(paramCheckFailure(params, texts), std::nullopt);
}

} // namespace

// The slots share one default TextTable, loaded once in initTestCase; a slot that needs other
// messages works on a copy.
class TestParamChecks : public QObject {
    Q_OBJECT

    TextTable texts_;

private slots:
    void initTestCase() { texts_.loadDefaults(); }

    // Turns on every switch that adds checks: DNS, the cable gateway, access-point mode
    // (WiFi_Type=0), the Wi-Fi gateway and the Wi-Fi DHCP server, so all 45 entries of
    // AccessPointOrder apply.
    void accessPointOrderAndMessages() {
        CommParams params = valid();
        for (const char* on : {"Eth_Conn_Enable_DNS=1", "Ethernet_EN_GAT=1", "WiFi_Type=0",
                               "WiFi_EN_Gateway=1", "WiFi_EN_DHCP=1"})
            set(params, QLatin1String(on));
        walkTheOrder(params,
                     QList<Expected>(std::begin(AccessPointOrder), std::end(AccessPointOrder)));
    }

    // Station mode with Eth_Conn_DHCP_WiFi=0, a static Wi-Fi address, because under Wi-Fi DHCP the
    // station address and gateway checks do not run (see the station DHCP rows in cases).
    void stationOrderAndMessages() {
        CommParams params = valid();
        for (const char* on : {"Eth_Conn_Enable_DNS=1", "Ethernet_EN_GAT=1", "WiFi_Type=1",
                               "WiFi_EN_Gateway=1", "Eth_Conn_DHCP_WiFi=0"})
            set(params, QLatin1String(on));
        // The access-point order with its Wi-Fi block (IP to lease time) replaced.
        QList<Expected> order;
        // Dropping every WiFi_ entry also removes the DHCP server range and the lease time, which
        // a station does not check. The station block goes in just before NTP_Poll_Time, where the
        // access-point Wi-Fi block ended, giving 24 kept entries plus 12 station entries, 36 in
        // all.
        for (const Expected& e : AccessPointOrder) {
            const QString element = QLatin1String(e.element);
            if (element.startsWith(QLatin1String("WiFi_"))) continue;
            if (element == QLatin1String("NTP_Poll_Time"))
                order.append(
                    QList<Expected>(std::begin(StationWiFiOrder), std::end(StationWiFiOrder)));
            order.append(e);
        }
        walkTheOrder(params, order);
    }

    // Which checks apply, and the edges of the ranges.
    void cases_data() {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<QString>("message"); // "" when every check passes
        // The expected messages are spelled out here rather than read from texts_, so a change to
        // the default wording fails these rows.
        const QString dns1 =
            QStringLiteral("Error DNS (Cable Connection)!! DNS 1 must be between 0 and 255");
        const QString eth4 =
            QStringLiteral("Error Ethernet!! IP Address 4 must be between 0 and 255");
        const QString gat1 =
            QStringLiteral("Error Ethernet!! Gateway IP 1 must be between 0 and 255");
        const QString apIp1 = QStringLiteral("Error WiFi!! IP Address 1 must be between 0 and 255");
        const QString apGat1 = QStringLiteral("Error WiFi!! Gateway 1 must be between 0 and 255");
        const QString apDhcp1 =
            QStringLiteral("Error WiFi!! DHCP First IP Address 1 must be between 0 and 255");
        const QString lease =
            QStringLiteral("Error WiFi!! Lease Time must be between 1 and 99999999 seconds");
        const QString stIp1 =
            QStringLiteral("Error WiFi - IP Address 1 !! IP Address 1 must be between 0 and 255");
        const QString stGat1 =
            QStringLiteral("Error WiFi - IP Address 1 !! Gateway 1 must be between 0 and 255");
        const QString ntp =
            QStringLiteral("Error NTP!! Poll Time must be between 0 and 10000000 seconds");
        const QString id = QStringLiteral("Error PROFIBUS!! ID Device must be between 1 and 125");
        const QString in =
            QStringLiteral("Error PROFIBUS!! Number Bytes Input must be between 0 and 244");
        const QString out =
            QStringLiteral("Error PROFIBUS!! Number Bytes OutPut must be between 0 and 244");

        // An empty list leaves valid() as it is, and it must pass every check.
        QTest::newRow("valid") << QStringList{} << "";
        // valid() exists for this row: an empty poll time fails, while the 0 that valid() sets
        // passes.
        QTest::newRow("new configuration: empty poll time") << QStringList{"NTP_Poll_Time="} << ntp;
        // Octet edges: 0 and 255 pass, and a leading zero as in 010 is accepted.
        QTest::newRow("byte 255 passes") << QStringList{"Ethernet_IP4=255"} << "";
        QTest::newRow("byte 0 passes") << QStringList{"Ethernet_IP4=0"} << "";
        // The same check fails on anything else: out of range on either side, non-digits, a
        // leading blank, and a number too large for 32 bits.
        QTest::newRow("byte 256 fails") << QStringList{"Ethernet_IP4=256"} << eth4;
        QTest::newRow("byte -1 fails") << QStringList{"Ethernet_IP4=-1"} << eth4;
        QTest::newRow("byte letters fail") << QStringList{"Ethernet_IP4=1a"} << eth4;
        QTest::newRow("byte with blank fails") << QStringList{"Ethernet_IP4= 1"} << eth4;
        QTest::newRow("byte huge fails") << QStringList{"Ethernet_IP4=99999999999"} << eth4;
        QTest::newRow("byte with leading zero passes") << QStringList{"Ethernet_IP4=010"} << "";
        // Switching on cable DHCP does not exempt the cable address, so an empty IP4 still fails.
        QTest::newRow("cable checked under DHCP")
            << QStringList{"Eth_Conn_DHCP_Cable=1", "Ethernet_IP4="} << eth4;
        // DNS octets are checked only with Eth_Conn_Enable_DNS=1; otherwise 300 passes.
        QTest::newRow("DNS off: not checked") << QStringList{"Eth_Conn_Primary_DNS1=300"} << "";
        QTest::newRow("DNS on: checked")
            << QStringList{"Eth_Conn_Enable_DNS=1", "Eth_Conn_Primary_DNS1=300"} << dns1;
        // Likewise, the cable gateway needs Ethernet_EN_GAT=1 before x fails.
        QTest::newRow("cable gateway off") << QStringList{"Ethernet_GAT1=x"} << "";
        QTest::newRow("cable gateway on")
            << QStringList{"Ethernet_EN_GAT=1", "Ethernet_GAT1=x"} << gat1;
        // In the mode of the defaults, access point as the message shows, the Wi-Fi address is
        // checked whatever Select_Device holds, even -1, and even with Wi-Fi DHCP on, unlike the
        // station rows below.
        QTest::newRow("AP address whatever the connection")
            << QStringList{"Select_Device=0", "WiFi_IP1=300"} << apIp1;
        QTest::newRow("AP address, no connection type")
            << QStringList{"Select_Device=-1", "WiFi_IP1=300"} << apIp1;
        QTest::newRow("AP address under Wi-Fi DHCP")
            << QStringList{"Eth_Conn_DHCP_WiFi=1", "WiFi_IP1=300"} << apIp1;
        QTest::newRow("AP gateway off") << QStringList{"WiFi_GAT1=300"} << "";
        QTest::newRow("AP gateway on")
            << QStringList{"WiFi_EN_Gateway=1", "WiFi_GAT1=300"} << apGat1;
        // The DHCP server range and lease time are checked only once WiFi_EN_DHCP=1; while it is
        // off, a lease time of 0 passes.
        QTest::newRow("AP DHCP off: range") << QStringList{"WiFi_DHCP_First_IP1=300"} << "";
        QTest::newRow("AP DHCP off: lease") << QStringList{"WiFi_Lease_Time=0"} << "";
        QTest::newRow("AP DHCP on: range")
            << QStringList{"WiFi_EN_DHCP=1", "WiFi_DHCP_First_IP1=300"} << apDhcp1;
        // Lease edges under DHCP: 0 and 100000000 fail, 1 and 99999999 pass.
        QTest::newRow("AP DHCP on: lease 0")
            << QStringList{"WiFi_EN_DHCP=1", "WiFi_Lease_Time=0"} << lease;
        QTest::newRow("AP DHCP on: lease 1")
            << QStringList{"WiFi_EN_DHCP=1", "WiFi_Lease_Time=1"} << "";
        QTest::newRow("AP DHCP on: lease max")
            << QStringList{"WiFi_EN_DHCP=1", "WiFi_Lease_Time=99999999"} << "";
        QTest::newRow("AP DHCP on: lease over")
            << QStringList{"WiFi_EN_DHCP=1", "WiFi_Lease_Time=100000000"} << lease;
        // A station using Wi-Fi DHCP skips its address and gateway checks altogether.
        QTest::newRow("station DHCP on: address")
            << QStringList{"WiFi_Type=1", "Eth_Conn_DHCP_WiFi=1", "WiFi_IP1=300"} << "";
        QTest::newRow("station DHCP on: gateway")
            << QStringList{"WiFi_Type=1", "Eth_Conn_DHCP_WiFi=1", "WiFi_EN_Gateway=1",
                           "WiFi_GAT1=300"}
            << "";
        // A static station checks its address with the station wording, and checks its gateway
        // only with WiFi_EN_Gateway=1.
        QTest::newRow("station static: address")
            << QStringList{"WiFi_Type=1", "WiFi_IP1=300"} << stIp1;
        QTest::newRow("station static: gateway off")
            << QStringList{"WiFi_Type=1", "WiFi_GAT1=300"} << "";
        QTest::newRow("station static: gateway on")
            << QStringList{"WiFi_Type=1", "WiFi_EN_Gateway=1", "WiFi_GAT1=300"} << stGat1;
        // The DHCP server switch means nothing to a station: a lease of 0 and a mask of 300 both
        // pass.
        QTest::newRow("station: DHCP server fields unchecked")
            << QStringList{"WiFi_Type=1", "WiFi_EN_DHCP=1", "WiFi_Lease_Time=0",
                           "WiFi_DHCP_SM1=300"}
            << "";
        // Only WiFi_Type=0 selects the access-point checks; -1 gets the station message.
        QTest::newRow("no mode chosen is station")
            << QStringList{"WiFi_Type=-1", "WiFi_IP1=300"} << stIp1;
        // The WiFi_IP2_ group is never checked, even with its gateway switched on.
        QTest::newRow("second Wi-Fi address unchecked")
            << QStringList{"WiFi_IP2_IP1=999", "WiFi_IP2_EN_Gateway=1", "WiFi_IP2_GAT1=x"} << "";
        // Free text fields, including a port with a blank in it, are not range checked.
        QTest::newRow("unchecked texts")
            << QStringList{"MQTT_Server_Port=18 83", "MQTT_Keep_Alive=abc",
                           "MQTT_Reprogram_Value=x", "GSM_GPRS_PIN=abc"}
            << "";
        // Poll time edges: 10000000 passes, while 10000001 and -1 fail.
        QTest::newRow("poll time max") << QStringList{"NTP_Poll_Time=10000000"} << "";
        QTest::newRow("poll time over") << QStringList{"NTP_Poll_Time=10000001"} << ntp;
        QTest::newRow("poll time -1") << QStringList{"NTP_Poll_Time=-1"} << ntp;
        // ID Device fails at 0 and 126 and passes at 1 and 125; input bytes pass at 0 and 244 and
        // fail at 245.
        QTest::newRow("id 0") << QStringList{"PROFIBUS_ID_Device=0"} << id;
        QTest::newRow("id 1") << QStringList{"PROFIBUS_ID_Device=1"} << "";
        QTest::newRow("id 125") << QStringList{"PROFIBUS_ID_Device=125"} << "";
        QTest::newRow("id 126") << QStringList{"PROFIBUS_ID_Device=126"} << id;
        QTest::newRow("in 0") << QStringList{"PROFINET_NB_IN=0"} << "";
        QTest::newRow("in 244") << QStringList{"PROFINET_NB_IN=244"} << "";
        QTest::newRow("in 245") << QStringList{"PROFINET_NB_IN=245"} << in;
        QTest::newRow("out 245") << QStringList{"PROFINET_NB_OUT=245"} << out;
        // An empty output count fails just as an out-of-range one does.
        QTest::newRow("out empty") << QStringList{"PROFINET_NB_OUT="} << out;
        // Ethernet_IP4 comes before PROFIBUS_ID_Device in the check order, so its message wins
        // even though ID Device was assigned first; the order of assignment plays no part.
        QTest::newRow("two bad: first reported")
            << QStringList{"PROFIBUS_ID_Device=0", "Ethernet_IP4=256"} << eth4;
    }
    void cases() {
        QFETCH(QStringList, assignments);
        QFETCH(QString, message);
        CommParams params = valid();
        for (const QString& a : assignments)
            set(params, a);
        // value_or(QString()) turns a pass into an empty string, which QString compares equal to
        // the "" of the passing rows.
        QCOMPARE(paramCheckFailure(params, texts_).value_or(QString()), message);
    }

    // With two bad values, only the one earlier in the check order is reported, and once it is
    // repaired the next one surfaces.
    void firstFailureWinsAndValuesStayUntouched() {
        CommParams params = valid();
        set(params, QStringLiteral("PROFIBUS_ID_Device=0"));
        set(params, QStringLiteral("PROFINET_NB_IN=999"));
        QCOMPARE(paramCheckFailure(params, texts_),
                 std::optional<QString>(
                     QStringLiteral("Error PROFIBUS!! ID Device must be between 1 and 125")));
        // The copy is taken after a failing check has run, so the 999 it still holds shows that
        // paramCheckFailure leaves a bad value as written.
        const CommParams before = params;
        set(params, QStringLiteral("PROFIBUS_ID_Device=1"));
        QCOMPARE(paramCheckFailure(params, texts_),
                 std::optional<QString>(QStringLiteral(
                     "Error PROFIBUS!! Number Bytes Input must be between 0 and 244")));
        QCOMPARE(before.text(QStringLiteral("PROFINET_NB_IN")),
                 QStringLiteral("999")); // values untouched
        set(params, QStringLiteral("PROFINET_NB_IN=8"));
        // With both values repaired, the result is nullopt.
        QCOMPARE(paramCheckFailure(params, texts_), std::nullopt);
    }

    // A language file may replace the messages below 5100; they are fetched at failure.
    void messagesComeFromTheTextTable() {
        // A copy, so the replaced text does not leak into texts_ and the other slots.
        TextTable texts = texts_;
        // Entry 1967 holds the ID Device message here; replacing it in the table passed in changes
        // what the failure returns.
        texts.setText(1967, QStringLiteral("Errore PROFIBUS!! ID"));
        CommParams params = valid();
        set(params, QStringLiteral("PROFIBUS_ID_Device=0"));
        QCOMPARE(paramCheckFailure(params, texts),
                 std::optional<QString>(QStringLiteral("Errore PROFIBUS!! ID")));
    }
};

// QTEST_GUILESS_MAIN builds a main that runs every private slot without a GUI application.
QTEST_GUILESS_MAIN(TestParamChecks)
#include "test_param_checks.moc"
