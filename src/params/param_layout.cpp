#include "params/param_layout.h"

#include "params/comm_params.h"
#include "params/param_names.h"

#include <QStringList>

namespace {

using enum ParamRow;

// The first row of each panel, in panel order.
constexpr std::array<ParamRow, ParamPanelCount> FirstRows = {
    DeviceType, DeviceName, ProfibusId, ServerUrl, EthernetAddress,
    TlsEnable,  NtpServer,  WiFiMode,   Pin,
};

const QStringList& rowNames() {
#define QS_PARAM_ROW_NAME(name) QStringLiteral(#name),
    static const QStringList names{QS_PARAM_ROWS(QS_PARAM_ROW_NAME)};
#undef QS_PARAM_ROW_NAME
    return names;
}

void show(ParamLayout& layout, std::initializer_list<ParamRow> rows, bool visible) {
    for (ParamRow row : rows)
        layout[row].visible = visible;
}

void enable(ParamLayout& layout, std::initializer_list<ParamRow> rows, bool enabled) {
    for (ParamRow row : rows)
        layout[row].enabled = enabled;
}

void layOutWiFi(ParamLayout& layout, const CommParams& v) {
    // Any mode but the access point (station, or no mode chosen) takes the station layout.
    const bool accessPoint = v.index(ParamName::WiFiType) == 0;
    const std::initializer_list<ParamRow> addressRows = {WiFiAddress, WiFiMask, WiFiGateway};
    if (accessPoint) {
        // The access point has no DHCP client, and its address is checked before saving
        // whatever the DHCP-for-Wi-Fi box says: the user must be able to correct it.
        enable(layout, addressRows, true);
        layout[WiFiPassword].visible = v.index(ParamName::WiFiSecureType) != 0;
        show(layout, {DhcpFirstAddress, DhcpMask, LeaseTime}, v.flag(ParamName::WiFiEnableDhcp));
    } else {
        enable(layout, addressRows, !v.flag(ParamName::EthConnDhcpWiFi));
        show(layout,
             {SecureType, WiFiDhcp, DhcpFirstAddress, DhcpMask, LeaseTime, MaxClient, Channel},
             false);
    }
}

} // namespace

ParamPanel panelOf(ParamRow row) {
    int panel = ParamPanelCount - 1;
    while (panel > 0 && row < FirstRows[panel])
        --panel;
    return static_cast<ParamPanel>(panel);
}

QString paramRowName(ParamRow row) {
    return rowNames().at(static_cast<int>(row));
}

ParamLayout paramLayout(const CommParams& v) {
    ParamLayout layout; // every row shown and enabled, every panel the user's
    auto flag = [&v](const char* name) { return v.flag(QLatin1String(name)); };
    const int connection = v.index(ParamName::SelectDevice);

    // Ethernet Connection: DHCP for Wi-Fi only means something with a Wi-Fi connection.
    layout[DhcpWiFi].enabled = connection == 1;

    // PROFIBUS: the slave always detects the baud rate itself.
    layout[Baudrate].enabled = false;

    // MQTT
    show(layout, {WillTopic, WillMessage, WillRetained, WillQoS}, flag(ParamName::MqttWillFlag));
    show(layout, {ConnectionTopic, ConnectionMessage, ConnectionRetained},
         flag(ParamName::MqttPublishTopicConnection));

    // Ethernet: the static settings serve only while the cable takes no address by DHCP.
    enable(layout, {EthernetAddress, EthernetMask, EthernetGateway},
           !flag(ParamName::EthConnDhcpCable));

    // TLS
    const bool tls = flag(ParamName::TlsEnable);
    show(layout, {ServerAuth, ClientAuth}, tls);
    layout[ServerCertificate].visible = tls && flag(ParamName::TlsEnableServerAuth);
    show(layout, {CaCertificate, ClientCertificate, ClientKey, ClientKeyPassword},
         tls && flag(ParamName::TlsEnableClientAuth));

    layOutWiFi(layout, v);

    // GSM / GPRS / LTE
    show(layout, {Pin2, Apn2, AuthType2, SimUsername2, SimPassword2, MainSim},
         flag(ParamName::GsmGprsEnableSecondSim));

    // The optional links: a connection type without a known entry uses the cable only.
    auto force = [&layout](ParamPanel panel, bool used) {
        layout.panels[static_cast<int>(panel)] =
            used ? PanelForce::ExpandedEnabled : PanelForce::CollapsedDisabled;
    };
    force(ParamPanel::WiFi, connection == 1);
    force(ParamPanel::Mobile, connection == 2);
    return layout;
}
