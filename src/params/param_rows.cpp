/*
 * Builds the fixed description of every editor row: its kind, its caption and hint text indices,
 * the ParGen.xml element or address prefix it shows, and its input limits. Small helpers fill a
 * ParamRowDef for each row kind. buildRows() makes one call per ParamRow, in the same order as
 * QS_PARAM_ROWS. paramRowDefs() builds that list once and then hands out the same cached copy.
 * pointKeyChains() and panelHeaderText() supply the groups of address rows that the point key
 * moves through and the header text of each panel.
 */
#include "params/param_rows.h"

#include "common/text_index.h"
#include "params/comm_params_schema.h"
#include "params/param_names.h"

namespace {

using enum ParamRow;
using K = RowKind;

// Fills the fields that every kind shares, while the rest keep their ParamRowDef defaults: no
// list, no byte prefix and no length limit. Without an element argument the row's element is
// empty, as for the baud-rate row and the plain address rows, which have no single stored value of
// their own.
ParamRowDef def(ParamRow row, RowKind kind, int caption, int hint, const char* element = "") {
    ParamRowDef s;
    s.row = row;
    s.kind = kind;
    s.caption = caption;
    s.hint = hint;
    s.element = QLatin1String(element);
    return s;
}

// A one-line text field, where a maxLength of 0 leaves the length open. Only the two PIN rows pass
// digitsOnly, and they also cap input at 8 characters; DeviceName allows 31 and the SIM user names
// and passwords 32.
ParamRowDef field(ParamRow row, int caption, int hint, const char* element, int maxLength = 0,
                  bool digitsOnly = false) {
    ParamRowDef s = def(row, K::TextField, caption, hint, element);
    s.maxLength = maxLength;
    s.digitsOnly = digitsOnly;
    return s;
}

// A check box; its caption index is the box's own text rather than a separate label.
ParamRowDef box(ParamRow row, int caption, int hint, const char* element) {
    return def(row, K::CheckBox, caption, hint, element);
}

// Keeps only the address of the pick list, not a copy, so the list passed in must live at least as
// long as the cached row definitions.
ParamRowDef list(ParamRow row, int caption, int hint, const char* element,
                 const PickList& entries) {
    ParamRowDef s = def(row, K::PickList, caption, hint, element);
    s.list = &entries;
    return s;
}

// An address row has no hint (-1) and no element. Its four byte fields are named from prefix, and
// firstOctetHint is the first of four consecutive hint texts, one per byte.
ParamRowDef address(ParamRow row, int caption, const char* prefix, int firstOctetHint) {
    ParamRowDef s = def(row, K::Address, caption, -1);
    s.octetPrefix = QLatin1String(prefix);
    s.firstOctetHint = firstOctetHint;
    return s;
}

// Starts from a plain address row and turns it into a gateway row: the kind becomes BoxAddress,
// and the hint and element now belong to the check box that switches the gateway on. The byte
// fields still come from prefix.
ParamRowDef boxAddress(ParamRow row, int caption, int hint, const char* element, const char* prefix,
                       int firstOctetHint) {
    ParamRowDef s = address(row, caption, prefix, firstOctetHint);
    s.kind = K::BoxAddress;
    s.hint = hint;
    s.element = QLatin1String(element);
    return s;
}

// Differs from a plain definition only in its kind, which tells the editor to add the "..." button
// described in RowKind.
ParamRowDef certificate(ParamRow row, int caption, int hint, const char* element) {
    return def(row, K::Certificate, caption, hint, element);
}

// The entries must follow QS_PARAM_ROWS one for one, top to bottom within each panel; each entry
// also names its ParamRow. Baudrate is the only row built with def() directly, as a FixedList with
// no element. WiFiMode is the only pick list passed -1 for its hint.
QList<ParamRowDef> buildRows() {
    // Several rows share a caption: DeviceType and WiFiMode use TextParamTypeCaption, and both
    // IP-address rows, both mask rows, both gateways and both password rows also share theirs.
    // PublishConnection takes its caption from BrokerText instead of the TextParam group.
    return {
        // 1. Select Device
        list(DeviceType, TextParamTypeCaption, TextParamDeviceTypeHint, ParamName::SelectDevice,
             PickLists::ConnectionType),
        // 2. Ethernet Connection
        field(DeviceName, TextParamDeviceNameCaption, TextParamDeviceNameHint,
              ParamName::EthConnDeviceName, 31),
        box(DhcpCable, TextParamDhcpCableCaption, TextParamDhcpCableHint,
            ParamName::EthConnDhcpCable),
        box(DhcpWiFi, TextParamDhcpWiFiCaption, TextParamDhcpWiFiHint, ParamName::EthConnDhcpWiFi),
        box(EnableDns, TextParamEnableDnsCaption, TextParamEnableDnsHint,
            ParamName::EthConnEnableDns),
        address(PrimaryDns, TextParamPrimaryDnsCaption, ParamAddress::EthConnPrimaryDns,
                TextParamPrimaryDnsFirstByteHint),
        address(SecondaryDns, TextParamSecondaryDnsCaption, ParamAddress::EthConnSecondaryDns,
                TextParamSecondaryDnsFirstByteHint),
        // 3. PROFIBUS
        field(ProfibusId, TextParamProfibusIdCaption, TextParamProfibusIdHint,
              ParamName::ProfibusIdDevice),
        def(Baudrate, K::FixedList, TextParamBaudrateCaption, TextParamBaudrateHint),
        field(BytesIn, TextParamBytesInCaption, TextParamBytesInHint,
              ParamName::ConverterInputBytes),
        field(BytesOut, TextParamBytesOutCaption, TextParamBytesOutHint,
              ParamName::ConverterOutputBytes),
        // 4. MQTT
        field(ServerUrl, TextParamMqttServerUrlCaption, TextParamMqttServerUrlHint,
              ParamName::MqttServerUrl),
        field(ServerPort, TextParamMqttServerPortCaption, TextParamMqttServerPortHint,
              ParamName::MqttServerPort),
        field(ClientId, TextParamClientIdCaption, TextParamClientIdHint, ParamName::MqttClientId),
        field(KeepAlive, TextParamKeepAliveCaption, TextParamKeepAliveHint,
              ParamName::MqttKeepAlive),
        box(CleanSession, TextParamCleanSessionCaption, TextParamCleanSessionHint,
            ParamName::MqttCleanSession),
        box(WillFlag, TextParamWillFlagCaption, TextParamWillFlagHint, ParamName::MqttWillFlag),
        field(WillTopic, TextParamWillTopicCaption, TextParamWillTopicHint,
              ParamName::MqttWillTopicName),
        field(WillMessage, TextParamWillMessageCaption, TextParamWillMessageHint,
              ParamName::MqttWillMessage),
        box(WillRetained, TextParamWillRetainedCaption, TextParamWillRetainedHint,
            ParamName::MqttWillRetained),
        list(WillQoS, TextParamWillQosCaption, TextParamWillQosHint, ParamName::MqttWillQos,
             PickLists::WillQoS),
        box(PublishConnection, BrokerText::PublishConnectionCaption, TextParamPublishConnectionHint,
            ParamName::MqttPublishTopicConnection),
        field(ConnectionTopic, TextParamConnectionTopicCaption, TextParamConnectionTopicHint,
              ParamName::MqttConnectionTopicName),
        field(ConnectionMessage, TextParamConnectionMessageCaption, TextParamConnectionMessageHint,
              ParamName::MqttConnectionMessage),
        box(ConnectionRetained, TextParamConnectionRetainedCaption, TextParamConnectionRetainedHint,
            ParamName::MqttConnectionRetained),
        field(MqttUsername, TextParamMqttUsernameCaption, TextParamMqttUsernameHint,
              ParamName::MqttUsername),
        field(MqttPassword, TextParamPasswordCaption, TextParamMqttPasswordHint,
              ParamName::MqttPassword),
        box(SingleSubscribe, TextParamSingleSubscribeCaption, TextParamSingleSubscribeHint,
            ParamName::MqttEnableSingleSubscribe),
        // 5. Ethernet
        address(EthernetAddress, TextParamIpAddressCaption, ParamAddress::EthernetIp,
                TextParamEthernetAddressFirstByteHint),
        address(EthernetMask, TextParamSubnetMaskCaption, ParamAddress::EthernetMask,
                TextParamEthernetMaskFirstByteHint),
        boxAddress(EthernetGateway, TextParamGatewayCaption, TextParamEthernetGatewayHint,
                   ParamName::EthernetEnableGateway, ParamAddress::EthernetGateway,
                   TextParamEthernetGatewayFirstByteHint),
        // 6. TLS
        box(TlsEnable, TextParamTlsEnableCaption, TextParamTlsEnableHint, ParamName::TlsEnable),
        box(ServerAuth, TextParamServerAuthCaption, TextParamServerAuthHint,
            ParamName::TlsEnableServerAuth),
        certificate(ServerCertificate, TextParamServerCertificateCaption,
                    TextParamServerCertificateHint, ParamName::TlsServerAuthCertificate),
        box(ClientAuth, TextParamClientAuthCaption, TextParamClientAuthHint,
            ParamName::TlsEnableClientAuth),
        certificate(CaCertificate, TextParamCaCertificateCaption, TextParamCaCertificateHint,
                    ParamName::TlsClientCaCertificate),
        certificate(ClientCertificate, TextParamClientCertificateCaption,
                    TextParamClientCertificateHint, ParamName::TlsClientAuthCertificate),
        certificate(ClientKey, TextParamClientKeyCaption, TextParamClientKeyHint,
                    ParamName::TlsClientAuthKey),
        field(ClientKeyPassword, TextParamClientKeyPasswordCaption, TextParamClientKeyPasswordHint,
              ParamName::TlsClientAuthKeyPassword),
        // 7. NTP
        field(NtpServer, TextParamNtpServerCaption, TextParamNtpServerHint,
              ParamName::NtpServerUrl),
        field(NtpPollTime, TextParamNtpPollTimeCaption, TextParamNtpPollTimeHint,
              ParamName::NtpPollTime),
        // 8. Wi-Fi
        list(WiFiMode, TextParamTypeCaption, -1, ParamName::WiFiType, PickLists::WiFiMode),
        address(WiFiAddress, TextParamIpAddressCaption, ParamAddress::WiFiIp,
                TextParamWiFiAddressFirstByteHint),
        address(WiFiMask, TextParamSubnetMaskCaption, ParamAddress::WiFiMask,
                TextParamWiFiMaskFirstByteHint),
        boxAddress(WiFiGateway, TextParamGatewayCaption, TextParamWiFiGatewayHint,
                   ParamName::WiFiEnableGateway, ParamAddress::WiFiGateway,
                   TextParamWiFiGatewayFirstByteHint),
        field(Ssid, TextParamSsidCaption, TextParamSsidHint, ParamName::WiFiSsid),
        list(SecureType, TextParamSecureTypeCaption, TextParamSecureTypeHint,
             ParamName::WiFiSecureType, PickLists::WiFiSecurity),
        field(WiFiPassword, TextParamPasswordCaption, TextParamWiFiPasswordHint,
              ParamName::WiFiPassword),
        box(WiFiDhcp, TextParamWiFiDhcpCaption, TextParamWiFiDhcpHint, ParamName::WiFiEnableDhcp),
        address(DhcpFirstAddress, TextParamDhcpFirstAddressCaption, ParamAddress::WiFiDhcpFirstIp,
                TextParamDhcpFirstAddressFirstByteHint),
        address(DhcpMask, TextParamDhcpMaskCaption, ParamAddress::WiFiDhcpMask,
                TextParamDhcpMaskFirstByteHint),
        field(LeaseTime, TextParamLeaseTimeCaption, TextParamLeaseTimeHint,
              ParamName::WiFiLeaseTime),
        list(MaxClient, TextParamMaxClientCaption, TextParamMaxClientHint, ParamName::WiFiMaxClient,
             PickLists::WiFiMaxClients),
        list(Channel, TextParamChannelCaption, TextParamChannelHint, ParamName::WiFiChannel,
             PickLists::WiFiChannel),
        // 9. GSM / GPRS / LTE
        field(Pin, TextParamPinCaption, TextParamPinHint, ParamName::GsmGprsPin, 8, true),
        field(Apn, TextParamApnCaption, TextParamApnHint, ParamName::GsmGprsApn),
        list(AuthType, TextParamAuthTypeCaption, TextParamAuthTypeHint, ParamName::GsmGprsAuthType,
             PickLists::Authentication),
        field(SimUsername, TextParamSimUsernameCaption, TextParamSimUsernameHint,
              ParamName::GsmGprsUsername, 32),
        field(SimPassword, TextParamSimPasswordCaption, TextParamSimPasswordHint,
              ParamName::GsmGprsPassword, 32),
        box(SecondSim, TextParamSecondSimCaption, TextParamSecondSimHint,
            ParamName::GsmGprsEnableSecondSim),
        field(Pin2, TextParamPin2Caption, TextParamPin2Hint, ParamName::GsmGprsPin2, 8, true),
        field(Apn2, TextParamApn2Caption, TextParamApn2Hint, ParamName::GsmGprsApn2),
        list(AuthType2, TextParamAuthType2Caption, TextParamAuthType2Hint,
             ParamName::GsmGprsAuthType2, PickLists::Authentication),
        field(SimUsername2, TextParamSimUsername2Caption, TextParamSimUsername2Hint,
              ParamName::GsmGprsUsername2, 32),
        field(SimPassword2, TextParamSimPassword2Caption, TextParamSimPassword2Hint,
              ParamName::GsmGprsPassword2, 32),
        list(MainSim, TextParamMainSimCaption, TextParamMainSimHint, ParamName::GsmGprsMainSim,
             PickLists::MainSim),
    };
}

} // namespace

// A function-local static, so it is built on the first call, initialised only once even across
// threads, and returned by reference afterwards. Every caller therefore sees the same rows, and
// their list pointers keep pointing at the same pick lists.
const QList<ParamRowDef>& paramRowDefs() {
    static const QList<ParamRowDef> rows = buildRows();
    return rows;
}

// Each chain lists its rows in their on-screen order, and no chain mixes rows of different panels.
// The gateway rows are BoxAddress rows but still take part. The DNS and Wi-Fi DHCP chains have two
// rows each, and the other two chains have three.
const QList<QList<ParamRow>>& pointKeyChains() {
    static const QList<QList<ParamRow>> chains = {
        {EthernetAddress, EthernetMask, EthernetGateway},
        {PrimaryDns, SecondaryDns},
        {WiFiAddress, WiFiMask, WiFiGateway},
        {DhcpFirstAddress, DhcpMask},
    };
    return chains;
}

// Maps a panel to its header text by position in ParamPanel, with the TLS header as the only entry
// taken from BrokerText. For example, ParamPanel::Ntp is 6, so it reads the seventh entry,
// TextPanelNtp.
int panelHeaderText(ParamPanel panel) {
    static constexpr std::array<int, ParamPanelCount> PanelTexts = {
        TextPanelSelectDevice, TextPanelEthernetConnection, TextPanelProfibus, TextPanelMqtt,
        TextPanelEthernet,     BrokerText::TlsPanelCaption, TextPanelNtp,      TextPanelWiFi,
        TextPanelMobile};
    return PanelTexts[static_cast<int>(panel)];
}
