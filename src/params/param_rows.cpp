#include "params/param_rows.h"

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
        list(DeviceType, 4248, 4249, ParamName::Select_Device, PickLists::ConnectionType),
        // 2. Ethernet Connection
        field(DeviceName, 4251, 4252, ParamName::Eth_Conn_Device_Name, 31),
        box(DhcpCable, 4253, 4254, ParamName::Eth_Conn_DHCP_Cable),
        box(DhcpWiFi, 4255, 4256, ParamName::Eth_Conn_DHCP_WiFi),
        box(EnableDns, 4257, 4258, ParamName::Eth_Conn_Enable_DNS),
        address(PrimaryDns, 4263, ParamAddress::Eth_Conn_Primary_DNS, 4259),
        address(SecondaryDns, 4264, ParamAddress::Eth_Conn_Secondary_DNS, 4265),
        // 3. PROFIBUS
        field(ProfibusId, 1959, 1960, ParamName::PROFIBUS_ID_Device),
        def(Baudrate, K::FixedList, 1961, 1962),
        field(BytesIn, 1963, 1964, ParamName::PROFINET_NB_IN),
        field(BytesOut, 1965, 1966, ParamName::PROFINET_NB_OUT),
        // 4. MQTT
        field(ServerUrl, 429, 430, ParamName::MQTT_Server_URL),
        field(ServerPort, 431, 432, ParamName::MQTT_Server_Port),
        field(ClientId, 433, 434, ParamName::MQTT_Client_ID),
        field(KeepAlive, 435, 436, ParamName::MQTT_Keep_Alive),
        box(CleanSession, 437, 438, ParamName::MQTT_Clean_Session),
        box(WillFlag, 439, 440, ParamName::MQTT_WillFlag),
        field(WillTopic, 441, 442, ParamName::MQTT_Will_Topic_Name),
        field(WillMessage, 443, 444, ParamName::MQTT_Will_Message),
        box(WillRetained, 445, 446, ParamName::MQTT_Will_Retained),
        list(WillQoS, 447, 448, ParamName::MQTT_Will_QoS, PickLists::WillQoS),
        box(PublishConnection, 4226, 4227, ParamName::MQTT_PublishTopicConnection),
        field(ConnectionTopic, 4228, 4229, ParamName::MQTT_Connection_Topic_Name),
        field(ConnectionMessage, 4230, 4231, ParamName::MQTT_Connection_Message),
        box(ConnectionRetained, 4232, 4233, ParamName::MQTT_Connection_Retained),
        field(MqttUsername, 449, 450, ParamName::MQTT_Username),
        field(MqttPassword, 451, 452, ParamName::MQTT_Password),
        box(SingleSubscribe, 4269, 4270, ParamName::MQTT_Enable_Single_Subscribe),
        // 5. Ethernet
        address(EthernetAddress, 456, ParamAddress::Ethernet_IP, 457),
        address(EthernetMask, 461, ParamAddress::Ethernet_SM, 462),
        boxAddress(EthernetGateway, 466, 467, ParamName::Ethernet_EN_GAT,
                   ParamAddress::Ethernet_GAT, 468),
        // 6. TLS
        box(TlsEnable, 555, 556, ParamName::TLS_Enable),
        box(ServerAuth, 557, 558, ParamName::TLS_En_Server_Auth),
        certificate(ServerCertificate, 559, 560, ParamName::TLS_Server_Auth_Certificate),
        box(ClientAuth, 561, 562, ParamName::TLS_En_Client_Auth),
        certificate(CaCertificate, 536, 537, ParamName::TLS_Client_CA_Certificate),
        certificate(ClientCertificate, 563, 564, ParamName::TLS_Client_Auth_Certificate),
        certificate(ClientKey, 565, 566, ParamName::TLS_Client_Auth_Key),
        field(ClientKeyPassword, 567, 568, ParamName::TLS_Client_Auth_Key_Password),
        // 7. NTP
        field(NtpServer, 570, 571, ParamName::NTP_Server_URL),
        field(NtpPollTime, 572, 573, ParamName::NTP_Poll_Time),
        // 8. Wi-Fi
        list(WiFiMode, 4248, -1, ParamName::WiFi_Type, PickLists::WiFiMode),
        address(WiFiAddress, 456, ParamAddress::WiFi_IP, 489),
        address(WiFiMask, 461, ParamAddress::WiFi_SM, 493),
        boxAddress(WiFiGateway, 466, 497, ParamName::WiFi_EN_Gateway, ParamAddress::WiFi_GAT, 498),
        field(Ssid, 5139, 502, ParamName::WiFi_SSID),
        list(SecureType, 504, 505, ParamName::WiFi_Secure_Type, PickLists::WiFiSecurity),
        field(WiFiPassword, 451, 503, ParamName::WiFi_PWD),
        box(WiFiDhcp, 506, 507, ParamName::WiFi_EN_DHCP),
        address(DhcpFirstAddress, 508, ParamAddress::WiFi_DHCP_First_IP, 509),
        address(DhcpMask, 513, ParamAddress::WiFi_DHCP_SM, 514),
        field(LeaseTime, 518, 519, ParamName::WiFi_Lease_Time),
        list(MaxClient, 520, 521, ParamName::WiFi_Max_Client, PickLists::WiFiMaxClients),
        list(Channel, 522, 523, ParamName::WiFi_Channel, PickLists::WiFiChannel),
        // 9. GSM / GPRS / LTE
        field(Pin, 4151, 4152, ParamName::GSM_GPRS_PIN, 8, true),
        field(Apn, 4153, 4154, ParamName::GSM_GPRS_APN),
        list(AuthType, 4220, 4221, ParamName::GSM_GPRS_AUTHTYPE, PickLists::Authentication),
        field(SimUsername, 4222, 4223, ParamName::GSM_GPRS_USERNAME, 32),
        field(SimPassword, 4224, 4225, ParamName::GSM_GPRS_PASSWORD, 32),
        box(SecondSim, 524, 525, ParamName::GSM_GPRS_ENABLE_SECOND_SIM),
        field(Pin2, 5234, 526, ParamName::GSM_GPRS_PIN_2, 8, true),
        field(Apn2, 5236, 527, ParamName::GSM_GPRS_APN_2),
        list(AuthType2, 528, 529, ParamName::GSM_GPRS_AUTHTYPE_2, PickLists::Authentication),
        field(SimUsername2, 530, 531, ParamName::GSM_GPRS_USERNAME_2, 32),
        field(SimPassword2, 532, 533, ParamName::GSM_GPRS_PASSWORD_2, 32),
        list(MainSim, 534, 535, ParamName::GSM_GPRS_MAIN_SIM, PickLists::MainSim),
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
    static constexpr std::array<int, ParamPanelCount> texts = {4247, 4250, 1958, 428, 455,
                                                               554,  569,  478,  4150};
    return texts[static_cast<int>(panel)];
}
