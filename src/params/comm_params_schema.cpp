/*
 * Holds the fixed table of ParGen.xml's 115 values in element order, with each value's kind,
 * default, fallback, pick list, flag reading and secrecy. It turns that table, once, into the
 * ParamDef list that every reader and writer indexes by position. The Row array is the only
 * source: its order is both the write order and the slot order of CommParams, so inserting a row
 * moves every later position. commParamDefs builds the list on its first call and keeps it.
 * commParamPosition maps names to those positions through a hash built from the same list.
 */
#include "params/comm_params_schema.h"

#include "common/text_index.h"
#include "params/param_names.h"

#include <QHash>

namespace PickLists {
// Note the trailing blank of the first entry: it is part of the text.
const PickList ConnectionType{
    {QStringLiteral("Only Ethernet Cable "), QStringLiteral("Ethernet Cable + Wi-Fi"),
     QStringLiteral("Ethernet Cable + Mobile Connection")},
    {TextOnlyEthernetCable, TextEthernetCableAndWiFi, TextEthernetCableAndMobile}};
// Only Station has a translated text; Access Point, position 0 and the default of WiFi_Type, is
// shown as stored because its shownTexts entry is -1.
const PickList WiFiMode{{QStringLiteral("Access Point"), QStringLiteral("Station")},
                        {-1, TextStation}};
// Only Unsecured is translated; shownTexts ends after entry 0, so WPA, WPA2 and WEP are shown as
// stored.
const PickList WiFiSecurity{{QStringLiteral("Unsecured"), QStringLiteral("WPA"),
                             QStringLiteral("WPA2"), QStringLiteral("WEP")},
                            {TextUnsecured}};
// Position n is radio channel n; position 0 searches automatically.
const PickList WiFiChannel{{QStringLiteral("Auto Search"), QStringLiteral("1"), QStringLiteral("2"),
                            QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                            QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                            QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")},
                           {TextAutoSearch}};
// The stored position is the number of clients minus one.
const PickList WiFiMaxClients{{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                               QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                               QStringLiteral("10")}};
// No shownTexts, so every entry is shown as stored; the stored position equals the entry's text,
// so level 2 is stored as 2.
const PickList WillQoS{{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}};
// An Item list: the entry's own text is stored, for example "PAP or CHAP" rather than its position
// 3. PAP and CHAP, marked -1, are shown as stored.
const PickList Authentication{{QStringLiteral("None"), QStringLiteral("PAP"),
                               QStringLiteral("CHAP"), QStringLiteral("PAP or CHAP")},
                              {TextAuthenticationNone, -1, -1, TextPapOrChap}};
// Also an Item list; its default "SIM 1" is entry 0.
const PickList MainSim{{QStringLiteral("SIM 1"), QStringLiteral("SIM 2")}};
} // namespace PickLists

namespace {

using enum ParamKind;
using PickLists::Authentication;

// A short name for the six flags whose rows read them as integers: the two Wi-Fi gateway flags,
// the Wi-Fi DHCP flag and the three TLS flags. Every other flag keeps ExactlyOne.
constexpr FlagReading IntegerOne = FlagReading::IntegerOne;

// One line of the table in compile-time form, with plain char pointers that buildDefs reads as
// Latin-1. The members after defaultText have defaults, so most rows give only three values. Rows
// that set secret use designated initializers to skip pickList, flagReading and fallbackText.
struct Row {
    const char* name;
    ParamKind kind;
    const char* defaultText;
    // Set on every Index and Item row; matchingEntry dereferences it without a check for Item
    // values.
    const PickList* pickList = nullptr;
    FlagReading flagReading = FlagReading::ExactlyOne;
    // Only the MqttAsyncSendTime row sets one. Without ParGen.xml that value is "10", but a file
    // that lacks the element, or holds more than text in it, gives "".
    const char* fallbackText = nullptr; // nullptr: the default is also the fallback
    // Set on seven rows: the MQTT, Wi-Fi and two mobile passwords, the TLS key password and both
    // PINs.
    bool secret = false;
};

// clang-format off
const Row Rows[] = {
    // Connection
    {ParamName::SelectDevice, Index, "0", &PickLists::ConnectionType},
    // Ethernet connection: host name, DHCP, DNS
    {ParamName::EthConnDeviceName, Text, ""},
    {ParamName::EthConnDhcpCable, Flag, "0"},
    {ParamName::EthConnDhcpWiFi, Flag, "0"},
    {ParamName::EthConnEnableDns, Flag, "0"},
    {ParamName::EthConnPrimaryDns1, Octet, "8"},
    {ParamName::EthConnPrimaryDns2, Octet, "8"},
    {ParamName::EthConnPrimaryDns3, Octet, "8"},
    {ParamName::EthConnPrimaryDns4, Octet, "8"},
    {ParamName::EthConnSecondaryDns1, Octet, "8"},
    {ParamName::EthConnSecondaryDns2, Octet, "8"},
    {ParamName::EthConnSecondaryDns3, Octet, "8"},
    {ParamName::EthConnSecondaryDns4, Octet, "8"},
    // MQTT
    {ParamName::MqttServerUrl, Text, ""},
    {ParamName::MqttServerPort, Number, "1883"},
    {ParamName::MqttClientId, Text, ""},
    {ParamName::MqttKeepAlive, Number, ""},
    {ParamName::MqttCleanSession, Flag, "0"},
    {ParamName::MqttWillFlag, Flag, "0"},
    {ParamName::MqttWillTopicName, Text, ""},
    {ParamName::MqttWillMessage, Text, ""},
    {ParamName::MqttWillRetained, Flag, "0"},
    {ParamName::MqttWillQos, Index, "0", &PickLists::WillQoS},
    {ParamName::MqttPublishTopicConnection, Flag, "0"},
    {ParamName::MqttConnectionTopicName, Text, ""},
    {ParamName::MqttConnectionMessage, Text, ""},
    {ParamName::MqttConnectionRetained, Flag, "0"},
    {ParamName::MqttUsername, Text, ""},
    {.name = ParamName::MqttPassword, .kind = Text, .defaultText = "", .secret = true},
    {ParamName::MqttEnableSingleSubscribe, Flag, "0"},
    {ParamName::MqttAsyncSendTime, Number, "10", nullptr, FlagReading::ExactlyOne, ""},
    {ParamName::MqttTopicDaliAnswer, Text, ""},
    {ParamName::MqttEnableReprogram, Flag, "0"},
    {ParamName::MqttReprogramTopic, Text, ""},
    {ParamName::MqttReprogramValue, Text, ""},
    // Ethernet: static settings of the cable interface
    {ParamName::EthernetIp1, Octet, "192"},
    {ParamName::EthernetIp2, Octet, "168"},
    {ParamName::EthernetIp3, Octet, "0"},
    {ParamName::EthernetIp4, Octet, "10"},
    {ParamName::EthernetMask1, Octet, "255"},
    {ParamName::EthernetMask2, Octet, "255"},
    {ParamName::EthernetMask3, Octet, "255"},
    {ParamName::EthernetMask4, Octet, "0"},
    {ParamName::EthernetGateway1, Octet, "192"},
    {ParamName::EthernetGateway2, Octet, "168"},
    {ParamName::EthernetGateway3, Octet, "0"},
    {ParamName::EthernetGateway4, Octet, "1"},
    {ParamName::EthernetEnableGateway, Flag, "0"},
    // Wi-Fi
    {ParamName::WiFiType, Index, "0", &PickLists::WiFiMode},
    {ParamName::WiFiIp1, Octet, "192"},
    {ParamName::WiFiIp2, Octet, "168"},
    {ParamName::WiFiIp3, Octet, "0"},
    {ParamName::WiFiIp4, Octet, "100"},
    {ParamName::WiFiMask1, Octet, "255"},
    {ParamName::WiFiMask2, Octet, "255"},
    {ParamName::WiFiMask3, Octet, "255"},
    {ParamName::WiFiMask4, Octet, "0"},
    {ParamName::WiFiEnableGateway, Flag, "0", nullptr, IntegerOne},
    {ParamName::WiFiGateway1, Octet, "192"},
    {ParamName::WiFiGateway2, Octet, "168"},
    {ParamName::WiFiGateway3, Octet, "0"},
    {ParamName::WiFiGateway4, Octet, "1"},
    {ParamName::WiFiIp2Ip1, Octet, "192"},
    {ParamName::WiFiIp2Ip2, Octet, "168"},
    {ParamName::WiFiIp2Ip3, Octet, "0"},
    {ParamName::WiFiIp2Ip4, Octet, "110"},
    {ParamName::WiFiIp2Mask1, Octet, "255"},
    {ParamName::WiFiIp2Mask2, Octet, "255"},
    {ParamName::WiFiIp2Mask3, Octet, "255"},
    {ParamName::WiFiIp2Mask4, Octet, "0"},
    {ParamName::WiFiIp2EnableGateway, Flag, "0", nullptr, IntegerOne},
    {ParamName::WiFiIp2Gateway1, Octet, "192"},
    {ParamName::WiFiIp2Gateway2, Octet, "168"},
    {ParamName::WiFiIp2Gateway3, Octet, "0"},
    {ParamName::WiFiIp2Gateway4, Octet, "1"},
    {ParamName::WiFiSsid, Text, ""},
    {.name = ParamName::WiFiPassword, .kind = Text, .defaultText = "", .secret = true},
    {ParamName::WiFiSecureType, Index, "0", &PickLists::WiFiSecurity},
    {ParamName::WiFiEnableDhcp, Flag, "0", nullptr, IntegerOne},
    {ParamName::WiFiDhcpFirstIp1, Octet, "192"},
    {ParamName::WiFiDhcpFirstIp2, Octet, "168"},
    {ParamName::WiFiDhcpFirstIp3, Octet, "0"},
    {ParamName::WiFiDhcpFirstIp4, Octet, "200"},
    {ParamName::WiFiDhcpMask1, Octet, "255"},
    {ParamName::WiFiDhcpMask2, Octet, "255"},
    {ParamName::WiFiDhcpMask3, Octet, "255"},
    {ParamName::WiFiDhcpMask4, Octet, "0"},
    {ParamName::WiFiLeaseTime, Number, "86400"},
    {ParamName::WiFiMaxClient, Index, "0", &PickLists::WiFiMaxClients},
    {ParamName::WiFiChannel, Index, "1", &PickLists::WiFiChannel},
    // TLS
    {ParamName::TlsEnable, Flag, "0", nullptr, IntegerOne},
    {ParamName::TlsEnableServerAuth, Flag, "0", nullptr, IntegerOne},
    {ParamName::TlsServerAuthCertificate, Text, ""},
    {ParamName::TlsEnableClientAuth, Flag, "0", nullptr, IntegerOne},
    {ParamName::TlsClientCaCertificate, Text, ""},
    {ParamName::TlsClientAuthCertificate, Text, ""},
    {ParamName::TlsClientAuthKey, Text, ""},
    {.name = ParamName::TlsClientAuthKeyPassword, .kind = Text, .defaultText = "", .secret = true},
    // NTP
    {ParamName::NtpServerUrl, Text, ""},
    {ParamName::NtpPollTime, Number, ""},
    // PROFIBUS (the byte counts are stored under PROFINET_ names)
    {ParamName::ProfibusIdDevice, Number, "10"},
    {ParamName::ConverterInputBytes, Number, "244"},
    {ParamName::ConverterOutputBytes, Number, "244"},
    // Mobile link
    {.name = ParamName::GsmGprsPin, .kind = Number, .defaultText = "", .secret = true},
    {ParamName::GsmGprsApn, Text, ""},
    {ParamName::GsmGprsAuthType, Item, "None", &Authentication},
    {ParamName::GsmGprsUsername, Text, ""},
    {.name = ParamName::GsmGprsPassword, .kind = Text, .defaultText = "", .secret = true},
    {ParamName::GsmGprsEnableSecondSim, Flag, "0"},
    {.name = ParamName::GsmGprsPin2, .kind = Number, .defaultText = "", .secret = true},
    {ParamName::GsmGprsApn2, Text, ""},
    {ParamName::GsmGprsAuthType2, Item, "None", &Authentication},
    {ParamName::GsmGprsUsername2, Text, ""},
    {.name = ParamName::GsmGprsPassword2, .kind = Text, .defaultText = "", .secret = true},
    {ParamName::GsmGprsMainSim, Item, "SIM 1", &PickLists::MainSim},
};
// clang-format on

static_assert(std::size(Rows) == 115, "ParGen.xml holds 115 values");

// Turns each Row into a ParamDef in table order, so position i of the result is row i. A null
// fallbackText copies the default, so default and fallback differ only where a row names a
// fallback.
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
    // The function-local static is initialised once, even when calls come from several threads.
    // Every later call returns the same list, so references and positions taken from it stay
    // valid.
    static const QList<ParamDef> defs = buildDefs();
    return defs;
}

int commParamPosition(const QString& name) {
    // Filled once from commParamDefs, mapping name to position, so a lookup is one hash probe
    // rather than a walk of 115 names. Letter case counts here, unlike the pick-list matching in
    // CommParams.
    static const QHash<QString, int> positions = [] {
        QHash<QString, int> map;
        const QList<ParamDef>& defs = commParamDefs();
        for (int i = 0; i < defs.size(); ++i)
            map.insert(defs[i].name, i);
        return map;
    }();
    // -1 for a name outside the table, which setText turns into false and positionOf into an
    // AppError.
    return positions.value(name, -1);
}
