#include "params/param_checks.h"

#include "common/int_read.h"
#include "common/text_index.h"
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
    return p.flag(ParamName::EthConnEnableDns);
}
bool cableGateway(const CommParams& p) {
    return p.flag(ParamName::EthernetEnableGateway);
}

// The Wi-Fi checks apply whatever the connection type; their choice follows the mode.
bool accessPoint(const CommParams& p) {
    return p.index(ParamName::WiFiType) == 0;
}
bool wifiGateway(const CommParams& p) {
    return p.flag(ParamName::WiFiEnableGateway);
}
bool accessPointGateway(const CommParams& p) {
    return accessPoint(p) && wifiGateway(p);
}
bool accessPointDhcp(const CommParams& p) {
    return accessPoint(p) && p.flag(ParamName::WiFiEnableDhcp);
}
// In any other mode the address fields are checked only while they can be edited, that
// is while the Wi-Fi interface does not take its address by DHCP.
bool stationStatic(const CommParams& p) {
    return !accessPoint(p) && !p.flag(ParamName::EthConnDhcpWiFi);
}
bool stationStaticGateway(const CommParams& p) {
    return stationStatic(p) && wifiGateway(p);
}

const QList<CheckGroup>& checkGroups() {
    static const QList<CheckGroup> groups = {
        {dnsEnabled, address(ParamAddress::EthConnPrimaryDns, TextCableDnsByteOutOfRange) +
                         address(ParamAddress::EthConnSecondaryDns, TextWiFiDnsByteOutOfRange)},
        // Checked also while DHCP for the cable is on and the fields are disabled.
        {always, address(ParamAddress::EthernetIp, TextEthernetAddressByteOutOfRange) +
                     address(ParamAddress::EthernetMask, TextEthernetMaskByteOutOfRange)},
        {cableGateway, address(ParamAddress::EthernetGateway, TextEthernetGatewayByteOutOfRange)},
        {accessPoint, address(ParamAddress::WiFiIp, TextWiFiAddressByteOutOfRange) +
                          address(ParamAddress::WiFiMask, TextWiFiMaskByteOutOfRange)},
        {accessPointGateway, address(ParamAddress::WiFiGateway, TextWiFiGatewayByteOutOfRange)},
        {accessPointDhcp,
         address(ParamAddress::WiFiDhcpFirstIp, TextDhcpFirstAddressByteOutOfRange) +
             address(ParamAddress::WiFiDhcpMask, TextDhcpMaskByteOutOfRange) +
             QList<RangeCheck>{{ParamName::WiFiLeaseTime, 1, 99999999, TextLeaseTimeOutOfRange}}},
        {stationStatic, address(ParamAddress::WiFiIp, TextStationAddressByteOutOfRange) +
                            address(ParamAddress::WiFiMask, TextStationMaskByteOutOfRange)},
        {stationStaticGateway,
         address(ParamAddress::WiFiGateway, TextStationGatewayByteOutOfRange)},
        {always, {{ParamName::NtpPollTime, 0, 10000000, TextNtpPollTimeOutOfRange}}},
        {always,
         {{ParamName::ProfibusIdDevice, 1, 125, TextProfibusIdOutOfRange},
          {ParamName::ConverterInputBytes, 0, 244, TextBytesInOutOfRange},
          {ParamName::ConverterOutputBytes, 0, 244, TextBytesOutOutOfRange}}},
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
