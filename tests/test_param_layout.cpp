// Which rows of the communication-parameters editor are shown and enabled, and what the
// layout forces on the Wi-Fi and mobile panels, for the values on screen.

#include "params/comm_params.h"
#include "params/param_layout.h"

#include <QtTest>

namespace {

// A value set from "Element=text" pairs over the defaults (connection type 0, access
// point, "Unsecured", every box off).
CommParams valuesWith(const QStringList& settings) {
    CommParams values;
    for (const QString& setting : settings) {
        const QStringList parts = setting.split(QLatin1Char('='));
        if (!values.setText(parts[0], parts[1])) qFatal("bad setting %s", qPrintable(setting));
    }
    return values;
}

// The names of the rows of one panel that are hidden, or disabled, in a layout.
QStringList rowsOf(const ParamLayout& layout, ParamPanel panel, bool hidden) {
    QStringList names;
    for (int i = 0; i < ParamRowCount; ++i) {
        const auto row = static_cast<ParamRow>(i);
        if (panelOf(row) != panel) continue;
        const RowState& state = layout[row];
        if (hidden ? !state.visible : !state.enabled) names.append(paramRowName(row));
    }
    return names;
}

QStringList words(const char* text) {
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestParamLayout : public QObject {
    Q_OBJECT
private slots:
    void rowsBelongToTheirPanels();
    void panelRows_data();
    void panelRows();
    void connectionType_data();
    void connectionType();
    void otherPanelsUntouched_data();
    void otherPanelsUntouched();
};

void TestParamLayout::rowsBelongToTheirPanels() {
    QCOMPARE(panelOf(ParamRow::DeviceType), ParamPanel::SelectDevice);
    QCOMPARE(panelOf(ParamRow::DeviceName), ParamPanel::EthernetConnection);
    QCOMPARE(panelOf(ParamRow::SecondaryDns), ParamPanel::EthernetConnection);
    QCOMPARE(panelOf(ParamRow::ProfibusId), ParamPanel::Profibus);
    QCOMPARE(panelOf(ParamRow::SingleSubscribe), ParamPanel::Mqtt);
    QCOMPARE(panelOf(ParamRow::EthernetAddress), ParamPanel::Ethernet);
    QCOMPARE(panelOf(ParamRow::ClientKeyPassword), ParamPanel::Tls);
    QCOMPARE(panelOf(ParamRow::NtpPollTime), ParamPanel::Ntp);
    QCOMPARE(panelOf(ParamRow::Channel), ParamPanel::WiFi);
    QCOMPARE(panelOf(ParamRow::Pin), ParamPanel::Mobile);
    QCOMPARE(panelOf(ParamRow::MainSim), ParamPanel::Mobile);
    QCOMPARE(paramRowName(ParamRow::WillTopic), QStringLiteral("WillTopic"));
    QCOMPARE(paramRowName(ParamRow::MainSim), QStringLiteral("MainSim"));
}

// Every row of one panel, for the values that decide it: the rows hidden and the rows
// disabled, written out by hand.
void TestParamLayout::panelRows_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("disabled");

    auto add = [](const char* name, ParamPanel panel, const char* settings, const char* hidden,
                  const char* disabled) {
        QTest::newRow(name) << static_cast<int>(panel) << words(settings) << words(hidden)
                            << words(disabled);
    };
    using P = ParamPanel;

    add("select device", P::SelectDevice, "", "", "");

    // The DHCP-for-Wi-Fi box only with a Wi-Fi connection; ticked or not.
    add("eth conn, cable", P::EthernetConnection, "Select_Device=0", "", "DhcpWiFi");
    add("eth conn, wifi", P::EthernetConnection, "Select_Device=1", "", "");
    add("eth conn, mobile", P::EthernetConnection, "Select_Device=2", "", "DhcpWiFi");
    add("eth conn, none chosen", P::EthernetConnection, "Select_Device=-1", "", "DhcpWiFi");
    add("eth conn, mobile, dhcp boxes on", P::EthernetConnection,
        "Select_Device=2 Eth_Conn_DHCP_WiFi=1 Eth_Conn_DHCP_Cable=1 Eth_Conn_Enable_DNS=1", "",
        "DhcpWiFi");

    add("profibus", P::Profibus, "", "", "Baudrate");

    add("mqtt, both off", P::Mqtt, "",
        "WillTopic WillMessage WillRetained WillQoS ConnectionTopic ConnectionMessage "
        "ConnectionRetained",
        "");
    add("mqtt, will", P::Mqtt, "MQTT_WillFlag=1",
        "ConnectionTopic ConnectionMessage ConnectionRetained", "");
    add("mqtt, connection", P::Mqtt, "MQTT_PublishTopicConnection=1",
        "WillTopic WillMessage WillRetained WillQoS", "");
    add("mqtt, both on", P::Mqtt, "MQTT_WillFlag=1 MQTT_PublishTopicConnection=1", "", "");
    add("mqtt, other boxes do nothing", P::Mqtt,
        "MQTT_Clean_Session=1 MQTT_Will_Retained=1 MQTT_Enable_Single_Subscribe=1 "
        "MQTT_Enable_Reprogram=1",
        "WillTopic WillMessage WillRetained WillQoS ConnectionTopic ConnectionMessage "
        "ConnectionRetained",
        "");

    add("ethernet, static", P::Ethernet, "Ethernet_EN_GAT=1", "", "");
    add("ethernet, dhcp", P::Ethernet, "Eth_Conn_DHCP_Cable=1", "",
        "EthernetAddress EthernetMask EthernetGateway");
    add("ethernet, dhcp with gateway", P::Ethernet, "Eth_Conn_DHCP_Cable=1 Ethernet_EN_GAT=1", "",
        "EthernetAddress EthernetMask EthernetGateway");

    const char* allTls =
        "ServerAuth ServerCertificate ClientAuth CaCertificate ClientCertificate ClientKey "
        "ClientKeyPassword";
    add("tls off", P::Tls, "", allTls, "");
    add("tls off, both auth on", P::Tls, "TLS_En_Server_Auth=1 TLS_En_Client_Auth=1", allTls, "");
    add("tls on", P::Tls, "TLS_Enable=1",
        "ServerCertificate CaCertificate ClientCertificate ClientKey ClientKeyPassword", "");
    add("tls on, server", P::Tls, "TLS_Enable=1 TLS_En_Server_Auth=1",
        "CaCertificate ClientCertificate ClientKey ClientKeyPassword", "");
    add("tls on, client", P::Tls, "TLS_Enable=1 TLS_En_Client_Auth=1", "ServerCertificate", "");
    add("tls on, both", P::Tls, "TLS_Enable=1 TLS_En_Server_Auth=1 TLS_En_Client_Auth=1", "", "");

    add("ntp", P::Ntp, "", "", "");

    // Station: type, address rows, SSID, password; the address rows follow DHCP for Wi-Fi.
    const char* stationHidden =
        "SecureType WiFiDhcp DhcpFirstAddress DhcpMask LeaseTime MaxClient Channel";
    add("station", P::WiFi, "WiFi_Type=1", stationHidden, "");
    add("station, dhcp for wifi", P::WiFi, "WiFi_Type=1 Eth_Conn_DHCP_WiFi=1", stationHidden,
        "WiFiAddress WiFiMask WiFiGateway");
    add("station, dhcp for wifi, without a wifi connection", P::WiFi,
        "Select_Device=0 WiFi_Type=1 Eth_Conn_DHCP_WiFi=1", stationHidden,
        "WiFiAddress WiFiMask WiFiGateway");
    add("station, wpa, dhcp server box on", P::WiFi,
        "WiFi_Type=1 WiFi_Secure_Type=1 WiFi_EN_DHCP=1 WiFi_EN_Gateway=1", stationHidden, "");
    add("no mode chosen is a station", P::WiFi, "WiFi_Type=-1 Eth_Conn_DHCP_WiFi=1", stationHidden,
        "WiFiAddress WiFiMask WiFiGateway");

    // Access point: the password only when secured, the DHCP rows with its box.
    add("ap, unsecured", P::WiFi, "WiFi_Type=0 WiFi_Secure_Type=0",
        "WiFiPassword DhcpFirstAddress DhcpMask LeaseTime", "");
    add("ap, wpa", P::WiFi, "WiFi_Secure_Type=1", "DhcpFirstAddress DhcpMask LeaseTime", "");
    add("ap, wpa2", P::WiFi, "WiFi_Secure_Type=2", "DhcpFirstAddress DhcpMask LeaseTime", "");
    add("ap, wep", P::WiFi, "WiFi_Secure_Type=3", "DhcpFirstAddress DhcpMask LeaseTime", "");
    add("ap, no security chosen", P::WiFi, "WiFi_Secure_Type=-1",
        "DhcpFirstAddress DhcpMask LeaseTime", "");
    add("ap, unsecured, dhcp server", P::WiFi, "WiFi_EN_DHCP=1", "WiFiPassword", "");
    add("ap, wpa, dhcp server", P::WiFi, "WiFi_Secure_Type=1 WiFi_EN_DHCP=1", "", "");
    // The access point's address is checked before saving, so it stays editable even
    // while the DHCP-for-Wi-Fi box is ticked.
    add("ap, dhcp for wifi", P::WiFi, "Select_Device=1 Eth_Conn_DHCP_WiFi=1",
        "WiFiPassword DhcpFirstAddress DhcpMask LeaseTime", "");

    const char* sim2 = "Pin2 Apn2 AuthType2 SimUsername2 SimPassword2 MainSim";
    add("mobile, one sim", P::Mobile, "", sim2, "");
    add("mobile, two sims", P::Mobile, "GSM_GPRS_ENABLE_SECOND_SIM=1", "", "");
    add("mobile, one sim, sim 2 filled", P::Mobile, "GSM_GPRS_AUTHTYPE_2=PAP GSM_GPRS_PIN_2=1234",
        sim2, "");
}

void TestParamLayout::panelRows() {
    QFETCH(int, panel);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, disabled);

    const ParamLayout layout = paramLayout(valuesWith(settings));
    QCOMPARE(rowsOf(layout, static_cast<ParamPanel>(panel), true), hidden);
    QCOMPARE(rowsOf(layout, static_cast<ParamPanel>(panel), false), disabled);
}

void TestParamLayout::connectionType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<PanelForce>("wifi");
    QTest::addColumn<PanelForce>("mobile");
    using enum PanelForce;
    QTest::newRow("only cable") << "0" << CollapsedDisabled << CollapsedDisabled;
    QTest::newRow("cable + wifi") << "1" << ExpandedEnabled << CollapsedDisabled;
    QTest::newRow("cable + mobile") << "2" << CollapsedDisabled << ExpandedEnabled;
    QTest::newRow("none chosen") << "-1" << CollapsedDisabled << CollapsedDisabled;
}

void TestParamLayout::connectionType() {
    QFETCH(QString, type);
    QFETCH(PanelForce, wifi);
    QFETCH(PanelForce, mobile);

    // Whatever the boxes say, the seven fixed panels stay the user's.
    for (const QStringList& more :
         {QStringList{}, words("TLS_Enable=1 MQTT_WillFlag=1 WiFi_Type=1")}) {
        const ParamLayout layout =
            paramLayout(valuesWith(QStringList{"Select_Device=" + type} + more));
        QCOMPARE(layout.panel(ParamPanel::WiFi), wifi);
        QCOMPARE(layout.panel(ParamPanel::Mobile), mobile);
        for (ParamPanel fixed :
             {ParamPanel::SelectDevice, ParamPanel::EthernetConnection, ParamPanel::Profibus,
              ParamPanel::Mqtt, ParamPanel::Ethernet, ParamPanel::Tls, ParamPanel::Ntp})
            QCOMPARE(layout.panel(fixed), PanelForce::UserChoice);
    }
}

// A value that decides one panel leaves the rows of every other panel as they are.
void TestParamLayout::otherPanelsUntouched_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("panel");
    using P = ParamPanel;
    QTest::newRow("will") << "MQTT_WillFlag=1" << static_cast<int>(P::Mqtt);
    QTest::newRow("connection") << "MQTT_PublishTopicConnection=1" << static_cast<int>(P::Mqtt);
    QTest::newRow("dhcp cable") << "Eth_Conn_DHCP_Cable=1" << static_cast<int>(P::Ethernet);
    QTest::newRow("tls") << "TLS_Enable=1" << static_cast<int>(P::Tls);
    QTest::newRow("station") << "WiFi_Type=1" << static_cast<int>(P::WiFi);
    QTest::newRow("security") << "WiFi_Secure_Type=2" << static_cast<int>(P::WiFi);
    QTest::newRow("wifi dhcp") << "WiFi_EN_DHCP=1" << static_cast<int>(P::WiFi);
    QTest::newRow("second sim") << "GSM_GPRS_ENABLE_SECOND_SIM=1" << static_cast<int>(P::Mobile);
    QTest::newRow("dns") << "Eth_Conn_Enable_DNS=1" << -1;
    QTest::newRow("cable gateway") << "Ethernet_EN_GAT=1" << -1;
    QTest::newRow("wifi gateway") << "WiFi_EN_Gateway=1" << -1;
}

void TestParamLayout::otherPanelsUntouched() {
    QFETCH(QString, setting);
    QFETCH(int, panel);
    const ParamLayout before = paramLayout(CommParams());
    const ParamLayout after = paramLayout(valuesWith({setting}));
    for (int i = 0; i < ParamRowCount; ++i) {
        const auto row = static_cast<ParamRow>(i);
        if (static_cast<int>(panelOf(row)) == panel) continue;
        QVERIFY2(after[row] == before[row], qPrintable(paramRowName(row)));
    }
    QCOMPARE(after.panels, before.panels);
}

QTEST_GUILESS_MAIN(TestParamLayout)
#include "test_param_layout.moc"
