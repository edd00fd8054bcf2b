#include "params/param_rows.h"

#include "common/text_index.h"
#include "params/comm_params_schema.h"
#include "params/param_names.h"

namespace {

using enum ParamRow;
using K = RowKind;

ParamRowDef def(ParamRow row, RowKind kind, int caption, int hint, const char* element = "") {
    ParamRowDef s;
    s.row = row;
    s.kind = kind;
    s.caption = caption;
    s.hint = hint;
    s.element = QLatin1String(element);
    return s;
}

ParamRowDef field(ParamRow row, int caption, int hint, const char* element, int maxLength = 0,
                  bool digitsOnly = false) {
    ParamRowDef s = def(row, K::TextField, caption, hint, element);
    s.maxLength = maxLength;
    s.digitsOnly = digitsOnly;
    return s;
}

ParamRowDef box(ParamRow row, int caption, int hint, const char* element) {
    return def(row, K::CheckBox, caption, hint, element);
}

ParamRowDef list(ParamRow row, int caption, int hint, const char* element,
                 const PickList& entries) {
    ParamRowDef s = def(row, K::PickList, caption, hint, element);
    s.list = &entries;
    return s;
}

ParamRowDef address(ParamRow row, int caption, const char* prefix, int firstOctetHint) {
    ParamRowDef s = def(row, K::Address, caption, -1);
    s.octetPrefix = QLatin1String(prefix);
    s.firstOctetHint = firstOctetHint;
    return s;
}

ParamRowDef boxAddress(ParamRow row, int caption, int hint, const char* element, const char* prefix,
                       int firstOctetHint) {
    ParamRowDef s = address(row, caption, prefix, firstOctetHint);
    s.kind = K::BoxAddress;
    s.hint = hint;
    s.element = QLatin1String(element);
    return s;
}

ParamRowDef certificate(ParamRow row, int caption, int hint, const char* element) {
    return def(row, K::Certificate, caption, hint, element);
}

QList<ParamRowDef> buildRows() {
    return {
        // 1. Select Device
        list(DeviceType, 4248, 4249, ParamName::SelectDevice, PickLists::ConnectionType),
        // 2. Ethernet Connection
        field(DeviceName, 4251, 4252, ParamName::EthConnDeviceName, 31),
        box(DhcpCable, 4253, 4254, ParamName::EthConnDhcpCable),
        box(DhcpWiFi, 4255, 4256, ParamName::EthConnDhcpWiFi),
        box(EnableDns, 4257, 4258, ParamName::EthConnEnableDns),
        address(PrimaryDns, 4263, ParamAddress::EthConnPrimaryDns, 4259),
        address(SecondaryDns, 4264, ParamAddress::EthConnSecondaryDns, 4265),
        // 3. PROFIBUS
        field(ProfibusId, 1959, 1960, ParamName::ProfibusIdDevice),
        def(Baudrate, K::FixedList, 1961, 1962),
        field(BytesIn, 1963, 1964, ParamName::ConverterInputBytes),
        field(BytesOut, 1965, 1966, ParamName::ConverterOutputBytes),
        // 4. MQTT
        field(ServerUrl, 429, 430, ParamName::MqttServerUrl),
        field(ServerPort, 431, 432, ParamName::MqttServerPort),
        field(ClientId, 433, 434, ParamName::MqttClientId),
        field(KeepAlive, 435, 436, ParamName::MqttKeepAlive),
        box(CleanSession, 437, 438, ParamName::MqttCleanSession),
        box(WillFlag, 439, 440, ParamName::MqttWillFlag),
        field(WillTopic, 441, 442, ParamName::MqttWillTopicName),
        field(WillMessage, 443, 444, ParamName::MqttWillMessage),
        box(WillRetained, 445, 446, ParamName::MqttWillRetained),
        list(WillQoS, 447, 448, ParamName::MqttWillQos, PickLists::WillQoS),
        box(PublishConnection, 4226, 4227, ParamName::MqttPublishTopicConnection),
        field(ConnectionTopic, 4228, 4229, ParamName::MqttConnectionTopicName),
        field(ConnectionMessage, 4230, 4231, ParamName::MqttConnectionMessage),
        box(ConnectionRetained, 4232, 4233, ParamName::MqttConnectionRetained),
        field(MqttUsername, 449, 450, ParamName::MqttUsername),
        field(MqttPassword, 451, 452, ParamName::MqttPassword),
        box(SingleSubscribe, 4269, 4270, ParamName::MqttEnableSingleSubscribe),
        // 5. Ethernet
        address(EthernetAddress, 456, ParamAddress::EthernetIp, 457),
        address(EthernetMask, 461, ParamAddress::EthernetMask, 462),
        boxAddress(EthernetGateway, 466, 467, ParamName::EthernetEnableGateway,
                   ParamAddress::EthernetGateway, 468),
        // 6. TLS
        box(TlsEnable, 555, 556, ParamName::TlsEnable),
        box(ServerAuth, 557, 558, ParamName::TlsEnableServerAuth),
        certificate(ServerCertificate, 559, 560, ParamName::TlsServerAuthCertificate),
        box(ClientAuth, 561, 562, ParamName::TlsEnableClientAuth),
        certificate(CaCertificate, 536, 537, ParamName::TlsClientCaCertificate),
        certificate(ClientCertificate, 563, 564, ParamName::TlsClientAuthCertificate),
        certificate(ClientKey, 565, 566, ParamName::TlsClientAuthKey),
        field(ClientKeyPassword, 567, 568, ParamName::TlsClientAuthKeyPassword),
        // 7. NTP
        field(NtpServer, 570, 571, ParamName::NtpServerUrl),
        field(NtpPollTime, 572, 573, ParamName::NtpPollTime),
        // 8. Wi-Fi
        list(WiFiMode, 4248, -1, ParamName::WiFiType, PickLists::WiFiMode),
        address(WiFiAddress, 456, ParamAddress::WiFiIp, 489),
        address(WiFiMask, 461, ParamAddress::WiFiMask, 493),
        boxAddress(WiFiGateway, 466, 497, ParamName::WiFiEnableGateway, ParamAddress::WiFiGateway,
                   498),
        field(Ssid, 5139, 502, ParamName::WiFiSsid),
        list(SecureType, 504, 505, ParamName::WiFiSecureType, PickLists::WiFiSecurity),
        field(WiFiPassword, 451, 503, ParamName::WiFiPassword),
        box(WiFiDhcp, 506, 507, ParamName::WiFiEnableDhcp),
        address(DhcpFirstAddress, 508, ParamAddress::WiFiDhcpFirstIp, 509),
        address(DhcpMask, 513, ParamAddress::WiFiDhcpMask, 514),
        field(LeaseTime, 518, 519, ParamName::WiFiLeaseTime),
        list(MaxClient, 520, 521, ParamName::WiFiMaxClient, PickLists::WiFiMaxClients),
        list(Channel, 522, 523, ParamName::WiFiChannel, PickLists::WiFiChannel),
        // 9. GSM / GPRS / LTE
        field(Pin, 4151, 4152, ParamName::GsmGprsPin, 8, true),
        field(Apn, 4153, 4154, ParamName::GsmGprsApn),
        list(AuthType, 4220, 4221, ParamName::GsmGprsAuthType, PickLists::Authentication),
        field(SimUsername, 4222, 4223, ParamName::GsmGprsUsername, 32),
        field(SimPassword, 4224, 4225, ParamName::GsmGprsPassword, 32),
        box(SecondSim, 524, 525, ParamName::GsmGprsEnableSecondSim),
        field(Pin2, 5234, 526, ParamName::GsmGprsPin2, 8, true),
        field(Apn2, 5236, 527, ParamName::GsmGprsApn2),
        list(AuthType2, 528, 529, ParamName::GsmGprsAuthType2, PickLists::Authentication),
        field(SimUsername2, 530, 531, ParamName::GsmGprsUsername2, 32),
        field(SimPassword2, 532, 533, ParamName::GsmGprsPassword2, 32),
        list(MainSim, 534, 535, ParamName::GsmGprsMainSim, PickLists::MainSim),
    };
}

} // namespace

const QList<ParamRowDef>& paramRowDefs() {
    static const QList<ParamRowDef> rows = buildRows();
    return rows;
}

const QList<QList<ParamRow>>& pointKeyChains() {
    static const QList<QList<ParamRow>> chains = {
        {EthernetAddress, EthernetMask, EthernetGateway},
        {PrimaryDns, SecondaryDns},
        {WiFiAddress, WiFiMask, WiFiGateway},
        {DhcpFirstAddress, DhcpMask},
    };
    return chains;
}

int panelHeaderText(ParamPanel panel) {
    static constexpr std::array<int, ParamPanelCount> PanelTexts = {
        TextPanelSelectDevice, TextPanelEthernetConnection, TextPanelProfibus, TextPanelMqtt,
        TextPanelEthernet,     BrokerText::TlsPanelCaption, TextPanelNtp,      TextPanelWiFi,
        TextPanelMobile};
    return PanelTexts[static_cast<int>(panel)];
}
