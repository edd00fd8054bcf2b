#include "params/param_checks.h"

#include "common/int_read.h"
#include "params/param_names.h"
#include "texts/text_table.h"

namespace {

struct RangeCheck {
    QString element;
    int min;
    int max;
    int textIndex; // the message shown when the value lies outside min..max
};

using Condition = bool (*)(const CommParams&);

// A run of checks that applies only while its condition holds.
struct CheckGroup {
    Condition applies;
    QList<RangeCheck> checks;
};

// The four bytes prefix1..prefix4 of an IPv4 address, 0 to 255, with consecutive messages.
QList<RangeCheck> address(const char* prefix, int firstTextIndex) {
    QList<RangeCheck> checks;
    for (int byte = 1; byte <= 4; ++byte)
        checks.append(
            {QLatin1String(prefix) + QString::number(byte), 0, 255, firstTextIndex + byte - 1});
    return checks;
}

bool always(const CommParams&) {
    return true;
}
bool dnsEnabled(const CommParams& p) {
    return p.flag(ParamName::Eth_Conn_Enable_DNS);
}
bool cableGateway(const CommParams& p) {
    return p.flag(ParamName::Ethernet_EN_GAT);
}

// The Wi-Fi checks apply whatever the connection type; their choice follows the mode.
bool accessPoint(const CommParams& p) {
    return p.index(ParamName::WiFi_Type) == 0;
}
bool wifiGateway(const CommParams& p) {
    return p.flag(ParamName::WiFi_EN_Gateway);
}
bool accessPointGateway(const CommParams& p) {
    return accessPoint(p) && wifiGateway(p);
}
bool accessPointDhcp(const CommParams& p) {
    return accessPoint(p) && p.flag(ParamName::WiFi_EN_DHCP);
}
// In any other mode the address fields are checked only while they can be edited, that
// is while the Wi-Fi interface does not take its address by DHCP.
bool stationStatic(const CommParams& p) {
    return !accessPoint(p) && !p.flag(ParamName::Eth_Conn_DHCP_WiFi);
}
bool stationStaticGateway(const CommParams& p) {
    return stationStatic(p) && wifiGateway(p);
}

const QList<CheckGroup>& checkGroups() {
    static const QList<CheckGroup> groups = {
        {dnsEnabled, address(ParamAddress::Eth_Conn_Primary_DNS, 538) +
                         address(ParamAddress::Eth_Conn_Secondary_DNS, 542)},
        // Checked also while DHCP for the cable is on and the fields are disabled.
        {always, address(ParamAddress::Ethernet_IP, 576) + address(ParamAddress::Ethernet_SM, 580)},
        {cableGateway, address(ParamAddress::Ethernet_GAT, 584)},
        {accessPoint, address(ParamAddress::WiFi_IP, 546) + address(ParamAddress::WiFi_SM, 4271)},
        {accessPointGateway, address(ParamAddress::WiFi_GAT, 4275)},
        {accessPointDhcp, address(ParamAddress::WiFi_DHCP_First_IP, 4279) +
                              address(ParamAddress::WiFi_DHCP_SM, 4283) +
                              QList<RangeCheck>{{ParamName::WiFi_Lease_Time, 1, 99999999, 4287}}},
        {stationStatic,
         address(ParamAddress::WiFi_IP, 4288) + address(ParamAddress::WiFi_SM, 4292)},
        {stationStaticGateway, address(ParamAddress::WiFi_GAT, 4296)},
        {always, {{ParamName::NTP_Poll_Time, 0, 10000000, 618}}},
        {always,
         {{ParamName::PROFIBUS_ID_Device, 1, 125, 1967},
          {ParamName::PROFINET_NB_IN, 0, 244, 1968},
          {ParamName::PROFINET_NB_OUT, 0, 244, 1969}}},
    };
    return groups;
}

bool passes(const CommParams& values, const RangeCheck& check) {
    const int number = decimalOr(values.value(check.element), -1);
    return number >= check.min && number <= check.max;
}

} // namespace

std::optional<ParamFailure> firstParamFailure(const CommParams& values, const TextTable& texts) {
    for (const CheckGroup& group : checkGroups()) {
        if (!group.applies(values)) continue;
        for (const RangeCheck& check : group.checks)
            if (!passes(values, check))
                return ParamFailure{check.element, texts.text(check.textIndex)};
    }
    return std::nullopt;
}

std::optional<QString> paramCheckFailure(const CommParams& values, const TextTable& texts) {
    if (auto failure = firstParamFailure(values, texts)) return failure->message;
    return std::nullopt;
}
