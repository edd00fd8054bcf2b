#include "params/comm_params_schema.h"

#include "params/param_names.h"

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
    bool secret = false;
};

// clang-format off
const Row Rows[] = {
    // Connection
    {ParamName::Select_Device, Index, "0", &PickLists::ConnectionType},
    // Ethernet connection: host name, DHCP, DNS
    {ParamName::Eth_Conn_Device_Name, Text, ""},
    {ParamName::Eth_Conn_DHCP_Cable, Flag, "0"},
    {ParamName::Eth_Conn_DHCP_WiFi, Flag, "0"},
    {ParamName::Eth_Conn_Enable_DNS, Flag, "0"},
    {ParamName::Eth_Conn_Primary_DNS1, Octet, "8"},
    {ParamName::Eth_Conn_Primary_DNS2, Octet, "8"},
    {ParamName::Eth_Conn_Primary_DNS3, Octet, "8"},
    {ParamName::Eth_Conn_Primary_DNS4, Octet, "8"},
    {ParamName::Eth_Conn_Secondary_DNS1, Octet, "8"},
    {ParamName::Eth_Conn_Secondary_DNS2, Octet, "8"},
    {ParamName::Eth_Conn_Secondary_DNS3, Octet, "8"},
    {ParamName::Eth_Conn_Secondary_DNS4, Octet, "8"},
    // MQTT
    {ParamName::MQTT_Server_URL, Text, ""},
    {ParamName::MQTT_Server_Port, Number, "1883"},
    {ParamName::MQTT_Client_ID, Text, ""},
    {ParamName::MQTT_Keep_Alive, Number, ""},
    {ParamName::MQTT_Clean_Session, Flag, "0"},
    {ParamName::MQTT_WillFlag, Flag, "0"},
    {ParamName::MQTT_Will_Topic_Name, Text, ""},
    {ParamName::MQTT_Will_Message, Text, ""},
    {ParamName::MQTT_Will_Retained, Flag, "0"},
    {ParamName::MQTT_Will_QoS, Index, "0", &PickLists::WillQoS},
    {ParamName::MQTT_PublishTopicConnection, Flag, "0"},
    {ParamName::MQTT_Connection_Topic_Name, Text, ""},
    {ParamName::MQTT_Connection_Message, Text, ""},
    {ParamName::MQTT_Connection_Retained, Flag, "0"},
    {ParamName::MQTT_Username, Text, ""},
    {.name = ParamName::MQTT_Password, .kind = Text, .defaultText = "", .secret = true},
    {ParamName::MQTT_Enable_Single_Subscribe, Flag, "0"},
    {ParamName::MQTT_ASync_Send_Time, Number, "10", nullptr, FlagReading::ExactlyOne, ""},
    {ParamName::MQTT_Topic_DALI_Answer, Text, ""},
    {ParamName::MQTT_Enable_Reprogram, Flag, "0"},
    {ParamName::MQTT_Reprogram_Topic, Text, ""},
    {ParamName::MQTT_Reprogram_Value, Text, ""},
    // Ethernet: static settings of the cable interface
    {ParamName::Ethernet_IP1, Octet, "192"},
    {ParamName::Ethernet_IP2, Octet, "168"},
    {ParamName::Ethernet_IP3, Octet, "0"},
    {ParamName::Ethernet_IP4, Octet, "10"},
    {ParamName::Ethernet_SM1, Octet, "255"},
    {ParamName::Ethernet_SM2, Octet, "255"},
    {ParamName::Ethernet_SM3, Octet, "255"},
    {ParamName::Ethernet_SM4, Octet, "0"},
    {ParamName::Ethernet_GAT1, Octet, "192"},
    {ParamName::Ethernet_GAT2, Octet, "168"},
    {ParamName::Ethernet_GAT3, Octet, "0"},
    {ParamName::Ethernet_GAT4, Octet, "1"},
    {ParamName::Ethernet_EN_GAT, Flag, "0"},
    // Wi-Fi
    {ParamName::WiFi_Type, Index, "0", &PickLists::WiFiMode},
    {ParamName::WiFi_IP1, Octet, "192"},
    {ParamName::WiFi_IP2, Octet, "168"},
    {ParamName::WiFi_IP3, Octet, "0"},
    {ParamName::WiFi_IP4, Octet, "100"},
    {ParamName::WiFi_SM1, Octet, "255"},
    {ParamName::WiFi_SM2, Octet, "255"},
    {ParamName::WiFi_SM3, Octet, "255"},
    {ParamName::WiFi_SM4, Octet, "0"},
    {ParamName::WiFi_EN_Gateway, Flag, "0", nullptr, IntegerOne},
    {ParamName::WiFi_GAT1, Octet, "192"},
    {ParamName::WiFi_GAT2, Octet, "168"},
    {ParamName::WiFi_GAT3, Octet, "0"},
    {ParamName::WiFi_GAT4, Octet, "1"},
    {ParamName::WiFi_IP2_IP1, Octet, "192"},
    {ParamName::WiFi_IP2_IP2, Octet, "168"},
    {ParamName::WiFi_IP2_IP3, Octet, "0"},
    {ParamName::WiFi_IP2_IP4, Octet, "110"},
    {ParamName::WiFi_IP2_SM1, Octet, "255"},
    {ParamName::WiFi_IP2_SM2, Octet, "255"},
    {ParamName::WiFi_IP2_SM3, Octet, "255"},
    {ParamName::WiFi_IP2_SM4, Octet, "0"},
    {ParamName::WiFi_IP2_EN_Gateway, Flag, "0", nullptr, IntegerOne},
    {ParamName::WiFi_IP2_GAT1, Octet, "192"},
    {ParamName::WiFi_IP2_GAT2, Octet, "168"},
    {ParamName::WiFi_IP2_GAT3, Octet, "0"},
    {ParamName::WiFi_IP2_GAT4, Octet, "1"},
    {ParamName::WiFi_SSID, Text, ""},
    {.name = ParamName::WiFi_PWD, .kind = Text, .defaultText = "", .secret = true},
    {ParamName::WiFi_Secure_Type, Index, "0", &PickLists::WiFiSecurity},
    {ParamName::WiFi_EN_DHCP, Flag, "0", nullptr, IntegerOne},
    {ParamName::WiFi_DHCP_First_IP1, Octet, "192"},
    {ParamName::WiFi_DHCP_First_IP2, Octet, "168"},
    {ParamName::WiFi_DHCP_First_IP3, Octet, "0"},
    {ParamName::WiFi_DHCP_First_IP4, Octet, "200"},
    {ParamName::WiFi_DHCP_SM1, Octet, "255"},
    {ParamName::WiFi_DHCP_SM2, Octet, "255"},
    {ParamName::WiFi_DHCP_SM3, Octet, "255"},
    {ParamName::WiFi_DHCP_SM4, Octet, "0"},
    {ParamName::WiFi_Lease_Time, Number, "86400"},
    {ParamName::WiFi_Max_Client, Index, "0", &PickLists::WiFiMaxClients},
    {ParamName::WiFi_Channel, Index, "1", &PickLists::WiFiChannel},
    // TLS
    {ParamName::TLS_Enable, Flag, "0", nullptr, IntegerOne},
    {ParamName::TLS_En_Server_Auth, Flag, "0", nullptr, IntegerOne},
    {ParamName::TLS_Server_Auth_Certificate, Text, ""},
    {ParamName::TLS_En_Client_Auth, Flag, "0", nullptr, IntegerOne},
    {ParamName::TLS_Client_CA_Certificate, Text, ""},
    {ParamName::TLS_Client_Auth_Certificate, Text, ""},
    {ParamName::TLS_Client_Auth_Key, Text, ""},
    {.name = ParamName::TLS_Client_Auth_Key_Password, .kind = Text, .defaultText = "", .secret = true},
    // NTP
    {ParamName::NTP_Server_URL, Text, ""},
    {ParamName::NTP_Poll_Time, Number, ""},
    // PROFIBUS (the byte counts are stored under PROFINET_ names)
    {ParamName::PROFIBUS_ID_Device, Number, "10"},
    {ParamName::PROFINET_NB_IN, Number, "244"},
    {ParamName::PROFINET_NB_OUT, Number, "244"},
    // Mobile link
    {.name = ParamName::GSM_GPRS_PIN, .kind = Number, .defaultText = "", .secret = true},
    {ParamName::GSM_GPRS_APN, Text, ""},
    {ParamName::GSM_GPRS_AUTHTYPE, Item, "None", &Authentication},
    {ParamName::GSM_GPRS_USERNAME, Text, ""},
    {.name = ParamName::GSM_GPRS_PASSWORD, .kind = Text, .defaultText = "", .secret = true},
    {ParamName::GSM_GPRS_ENABLE_SECOND_SIM, Flag, "0"},
    {.name = ParamName::GSM_GPRS_PIN_2, .kind = Number, .defaultText = "", .secret = true},
    {ParamName::GSM_GPRS_APN_2, Text, ""},
    {ParamName::GSM_GPRS_AUTHTYPE_2, Item, "None", &Authentication},
    {ParamName::GSM_GPRS_USERNAME_2, Text, ""},
    {.name = ParamName::GSM_GPRS_PASSWORD_2, .kind = Text, .defaultText = "", .secret = true},
    {ParamName::GSM_GPRS_MAIN_SIM, Item, "SIM 1", &PickLists::MainSim},
};
// clang-format on

static_assert(std::size(Rows) == 115, "ParGen.xml holds 115 values");

QList<ParamDef> buildDefs() {
    QList<ParamDef> defs;
    for (const Row& row : Rows) {
        const QString defaultText = QString::fromLatin1(row.defaultText);
        defs.append({QString::fromLatin1(row.name), row.kind, defaultText,
                     row.fallbackText ? QString::fromLatin1(row.fallbackText) : defaultText,
                     row.pickList, row.flagReading, row.secret});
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
