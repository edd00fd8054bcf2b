#pragma once

#include <QString>

#include <array>

class CommParams;

// The nine panels of the communication-parameters editor, top to bottom.
enum class ParamPanel {
    SelectDevice,
    EthernetConnection,
    Profibus,
    Mqtt,
    Ethernet,
    Tls,
    Ntp,
    WiFi,
    Mobile
};
inline constexpr int ParamPanelCount = 9;

// The rows the editor shows, panel by panel, each panel's rows top to bottom. The values
// this model never shows (MQTT send time, DALI topic, reprogramming, the second Wi-Fi
// address) have no row.
enum class ParamRow {
    // Select Device
    DeviceType,
    // Ethernet Connection
    DeviceName,
    DhcpCable,
    DhcpWiFi,
    EnableDns,
    PrimaryDns,
    SecondaryDns,
    // PROFIBUS
    ProfibusId,
    Baudrate,
    BytesIn,
    BytesOut,
    // MQTT
    ServerUrl,
    ServerPort,
    ClientId,
    KeepAlive,
    CleanSession,
    WillFlag,
    WillTopic,
    WillMessage,
    WillRetained,
    WillQoS,
    PublishConnection,
    ConnectionTopic,
    ConnectionMessage,
    ConnectionRetained,
    MqttUsername,
    MqttPassword,
    SingleSubscribe,
    // Ethernet (the cable interface)
    EthernetAddress,
    EthernetMask,
    EthernetGateway,
    // TLS
    TlsEnable,
    ServerAuth,
    ServerCertificate,
    ClientAuth,
    CaCertificate,
    ClientCertificate,
    ClientKey,
    ClientKeyPassword,
    // NTP
    NtpServer,
    NtpPollTime,
    // Wi-Fi
    WiFiMode,
    WiFiAddress,
    WiFiMask,
    WiFiGateway,
    Ssid,
    SecureType,
    WiFiPassword,
    WiFiDhcp,
    DhcpFirstAddress,
    DhcpMask,
    LeaseTime,
    MaxClient,
    Channel,
    // GSM / GPRS / LTE
    Pin,
    Apn,
    AuthType,
    SimUsername,
    SimPassword,
    SecondSim,
    Pin2,
    Apn2,
    AuthType2,
    SimUsername2,
    SimPassword2,
    MainSim,
};
inline constexpr int ParamRowCount = static_cast<int>(ParamRow::MainSim) + 1;

ParamPanel panelOf(ParamRow row);
// The row's name as written above ("WillTopic"), for object names and messages.
QString paramRowName(ParamRow row);

// What a layout run does to a panel's header. The Wi-Fi and mobile panels follow the
// connection type whatever the user did with their headers; the others are the user's.
enum class PanelForce { UserChoice, CollapsedDisabled, ExpandedEnabled };

struct RowState {
    bool visible = true; // a hidden row takes no room in its panel
    bool enabled = true;
    bool operator==(const RowState&) const = default;
};

struct ParamLayout {
    std::array<RowState, ParamRowCount> rows{};
    std::array<PanelForce, ParamPanelCount> panels{};

    const RowState& operator[](ParamRow row) const { return rows[static_cast<int>(row)]; }
    RowState& operator[](ParamRow row) { return rows[static_cast<int>(row)]; }
    PanelForce panel(ParamPanel p) const { return panels[static_cast<int>(p)]; }
};

// Which rows the editor shows and lets the user edit, and what it forces on the panels,
// for the values on screen. Hidden and disabled rows keep their values; only what the
// user sees changes.
ParamLayout paramLayout(const CommParams& values);
