#include "params/comm_params_schema.h"

#include <QHash>

namespace PickLists {
// Note the trailing blank of the first entry: it is part of the text.
const PickList ConnectionType{{QStringLiteral("Only Ethernet Cable "),
                               QStringLiteral("Ethernet Cable + Wi-Fi"),
                               QStringLiteral("Ethernet Cable + Mobile Connection")},
                              {480, 481, 482}};
const PickList WiFiMode{{QStringLiteral("Access Point"), QStringLiteral("Station")}, {-1, 486}};
const PickList WiFiSecurity{{QStringLiteral("Unsecured"), QStringLiteral("WPA"),
                             QStringLiteral("WPA2"), QStringLiteral("WEP")},
                            {487}};
// Position n is radio channel n; position 0 searches automatically.
const PickList WiFiChannel{{QStringLiteral("Auto Search"), QStringLiteral("1"), QStringLiteral("2"),
                            QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                            QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                            QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")},
                           {488}};
// The stored position is the number of clients minus one.
const PickList WiFiMaxClients{{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                               QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                               QStringLiteral("10")}};
const PickList WillQoS{{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}};
const PickList Authentication{{QStringLiteral("None"), QStringLiteral("PAP"),
                               QStringLiteral("CHAP"), QStringLiteral("PAP or CHAP")},
                              {484, -1, -1, 485}};
const PickList MainSim{{QStringLiteral("SIM 1"), QStringLiteral("SIM 2")}};
} // namespace PickLists

namespace {

using enum ParamKind;
using PickLists::Authentication;

constexpr FlagReading IntegerOne = FlagReading::IntegerOne;

struct Row {
    const char* name;
    ParamKind kind;
    const char* defaultText;
    const PickList* pickList = nullptr;
    FlagReading flagReading = FlagReading::ExactlyOne;
    const char* fallbackText = nullptr; // nullptr: the default is also the fallback
};

// clang-format off
const Row Rows[] = {
    // Connection
    {"Select_Device", Index, "0", &PickLists::ConnectionType},
    // Ethernet connection: host name, DHCP, DNS
    {"Eth_Conn_Device_Name", Text, ""},
    {"Eth_Conn_DHCP_Cable", Flag, "0"},
    {"Eth_Conn_DHCP_WiFi", Flag, "0"},
    {"Eth_Conn_Enable_DNS", Flag, "0"},
    {"Eth_Conn_Primary_DNS1", Octet, "8"},
    {"Eth_Conn_Primary_DNS2", Octet, "8"},
    {"Eth_Conn_Primary_DNS3", Octet, "8"},
    {"Eth_Conn_Primary_DNS4", Octet, "8"},
    {"Eth_Conn_Secondary_DNS1", Octet, "8"},
    {"Eth_Conn_Secondary_DNS2", Octet, "8"},
    {"Eth_Conn_Secondary_DNS3", Octet, "8"},
    {"Eth_Conn_Secondary_DNS4", Octet, "8"},
    // MQTT
    {"MQTT_Server_URL", Text, ""},
    {"MQTT_Server_Port", Number, "1883"},
    {"MQTT_Client_ID", Text, ""},
    {"MQTT_Keep_Alive", Number, ""},
    {"MQTT_Clean_Session", Flag, "0"},
    {"MQTT_WillFlag", Flag, "0"},
    {"MQTT_Will_Topic_Name", Text, ""},
    {"MQTT_Will_Message", Text, ""},
    {"MQTT_Will_Retained", Flag, "0"},
    {"MQTT_Will_QoS", Index, "0", &PickLists::WillQoS},
    {"MQTT_PublishTopicConnection", Flag, "0"},
    {"MQTT_Connection_Topic_Name", Text, ""},
    {"MQTT_Connection_Message", Text, ""},
    {"MQTT_Connection_Retained", Flag, "0"},
    {"MQTT_Username", Text, ""},
    {"MQTT_Password", Text, ""},
    {"MQTT_Enable_Single_Subscribe", Flag, "0"},
    {"MQTT_ASync_Send_Time", Number, "10", nullptr, FlagReading::ExactlyOne, ""},
    {"MQTT_Topic_DALI_Answer", Text, ""},
    {"MQTT_Enable_Reprogram", Flag, "0"},
    {"MQTT_Reprogram_Topic", Text, ""},
    {"MQTT_Reprogram_Value", Text, ""},
    // Ethernet: static settings of the cable interface
    {"Ethernet_IP1", Octet, "192"},
    {"Ethernet_IP2", Octet, "168"},
    {"Ethernet_IP3", Octet, "0"},
    {"Ethernet_IP4", Octet, "10"},
    {"Ethernet_SM1", Octet, "255"},
    {"Ethernet_SM2", Octet, "255"},
    {"Ethernet_SM3", Octet, "255"},
    {"Ethernet_SM4", Octet, "0"},
    {"Ethernet_GAT1", Octet, "192"},
    {"Ethernet_GAT2", Octet, "168"},
    {"Ethernet_GAT3", Octet, "0"},
    {"Ethernet_GAT4", Octet, "1"},
    {"Ethernet_EN_GAT", Flag, "0"},
    // Wi-Fi
    {"WiFi_Type", Index, "0", &PickLists::WiFiMode},
    {"WiFi_IP1", Octet, "192"},
    {"WiFi_IP2", Octet, "168"},
    {"WiFi_IP3", Octet, "0"},
    {"WiFi_IP4", Octet, "100"},
    {"WiFi_SM1", Octet, "255"},
    {"WiFi_SM2", Octet, "255"},
    {"WiFi_SM3", Octet, "255"},
    {"WiFi_SM4", Octet, "0"},
    {"WiFi_EN_Gateway", Flag, "0", nullptr, IntegerOne},
    {"WiFi_GAT1", Octet, "192"},
    {"WiFi_GAT2", Octet, "168"},
    {"WiFi_GAT3", Octet, "0"},
    {"WiFi_GAT4", Octet, "1"},
    {"WiFi_IP2_IP1", Octet, "192"},
    {"WiFi_IP2_IP2", Octet, "168"},
    {"WiFi_IP2_IP3", Octet, "0"},
    {"WiFi_IP2_IP4", Octet, "110"},
    {"WiFi_IP2_SM1", Octet, "255"},
    {"WiFi_IP2_SM2", Octet, "255"},
    {"WiFi_IP2_SM3", Octet, "255"},
    {"WiFi_IP2_SM4", Octet, "0"},
    {"WiFi_IP2_EN_Gateway", Flag, "0", nullptr, IntegerOne},
    {"WiFi_IP2_GAT1", Octet, "192"},
    {"WiFi_IP2_GAT2", Octet, "168"},
    {"WiFi_IP2_GAT3", Octet, "0"},
    {"WiFi_IP2_GAT4", Octet, "1"},
    {"WiFi_SSID", Text, ""},
    {"WiFi_PWD", Text, ""},
    {"WiFi_Secure_Type", Index, "0", &PickLists::WiFiSecurity},
    {"WiFi_EN_DHCP", Flag, "0", nullptr, IntegerOne},
    {"WiFi_DHCP_First_IP1", Octet, "192"},
    {"WiFi_DHCP_First_IP2", Octet, "168"},
    {"WiFi_DHCP_First_IP3", Octet, "0"},
    {"WiFi_DHCP_First_IP4", Octet, "200"},
    {"WiFi_DHCP_SM1", Octet, "255"},
    {"WiFi_DHCP_SM2", Octet, "255"},
    {"WiFi_DHCP_SM3", Octet, "255"},
    {"WiFi_DHCP_SM4", Octet, "0"},
    {"WiFi_Lease_Time", Number, "86400"},
    {"WiFi_Max_Client", Index, "0", &PickLists::WiFiMaxClients},
    {"WiFi_Channel", Index, "1", &PickLists::WiFiChannel},
    // TLS
    {"TLS_Enable", Flag, "0", nullptr, IntegerOne},
    {"TLS_En_Server_Auth", Flag, "0", nullptr, IntegerOne},
    {"TLS_Server_Auth_Certificate", Text, ""},
    {"TLS_En_Client_Auth", Flag, "0", nullptr, IntegerOne},
    {"TLS_Client_CA_Certificate", Text, ""},
    {"TLS_Client_Auth_Certificate", Text, ""},
    {"TLS_Client_Auth_Key", Text, ""},
    {"TLS_Client_Auth_Key_Password", Text, ""},
    // NTP
    {"NTP_Server_URL", Text, ""},
    {"NTP_Poll_Time", Number, ""},
    // PROFIBUS (the byte counts are stored under PROFINET_ names)
    {"PROFIBUS_ID_Device", Number, "10"},
    {"PROFINET_NB_IN", Number, "244"},
    {"PROFINET_NB_OUT", Number, "244"},
    // Mobile link
    {"GSM_GPRS_PIN", Number, ""},
    {"GSM_GPRS_APN", Text, ""},
    {"GSM_GPRS_AUTHTYPE", Item, "None", &Authentication},
    {"GSM_GPRS_USERNAME", Text, ""},
    {"GSM_GPRS_PASSWORD", Text, ""},
    {"GSM_GPRS_ENABLE_SECOND_SIM", Flag, "0"},
    {"GSM_GPRS_PIN_2", Number, ""},
    {"GSM_GPRS_APN_2", Text, ""},
    {"GSM_GPRS_AUTHTYPE_2", Item, "None", &Authentication},
    {"GSM_GPRS_USERNAME_2", Text, ""},
    {"GSM_GPRS_PASSWORD_2", Text, ""},
    {"GSM_GPRS_MAIN_SIM", Item, "SIM 1", &PickLists::MainSim},
};
// clang-format on

static_assert(std::size(Rows) == 115, "ParGen.xml holds 115 values");

QList<ParamDef> buildDefs() {
    QList<ParamDef> defs;
    for (const Row& row : Rows) {
        const QString defaultText = QString::fromLatin1(row.defaultText);
        defs.append({QString::fromLatin1(row.name), row.kind, defaultText,
                     row.fallbackText ? QString::fromLatin1(row.fallbackText) : defaultText,
                     row.pickList, row.flagReading});
    }
    return defs;
}

} // namespace

const QList<ParamDef>& commParamDefs() {
    static const QList<ParamDef> defs = buildDefs();
    return defs;
}

int commParamPosition(const QString& name) {
    static const QHash<QString, int> positions = [] {
        QHash<QString, int> map;
        const QList<ParamDef>& defs = commParamDefs();
        for (int i = 0; i < defs.size(); ++i)
            map.insert(defs[i].name, i);
        return map;
    }();
    return positions.value(name, -1);
}
