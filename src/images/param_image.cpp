#include "images/param_image.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/int_read.h"
#include "images/par_gen_values.h"
#include "params/param_names.h"

#include <QStringList>

namespace O = ParamOffset;

namespace {

using Octets = std::array<quint8, 4>;
const Octets AllOnes = {255, 255, 255, 255};

// A dotted address from four elements, leftmost octet first; each octet keeps the low 8 bits.
Octets address(const ParGenValues& v, const QString& prefix, const Octets& fallback) {
    Octets result{};
    for (int i = 0; i < 4; ++i)
        result[i] = static_cast<quint8>(v.number(prefix + QString::number(i + 1), fallback[i]));
    return result;
}

// A dotted address packed as A + B*256 + C*65536 + D*16777216: a value above 255 spills into
// the next byte instead of being cut.
quint32 packedAddress(const ParGenValues& v, const QString& prefix, const Octets& fallback) {
    quint32 packed = 0;
    for (int i = 3; i >= 0; --i)
        packed = packed * 256 +
                 static_cast<quint32>(v.number(prefix + QString::number(i + 1), fallback[i]));
    return packed;
}

// One byte per character (the low 8 bits of the UTF-16 unit), at most maxChars of them; the
// rest of the field zero. Nothing is ever written outside the field.
void putText(ParamImage& image, int offset, int width, const QString& text, int maxChars) {
    for (int i = 0; i < width; ++i)
        image.bytes[offset + i] = 0;
    const qsizetype count = std::min<qsizetype>(text.size(), std::min(width, maxChars));
    for (qsizetype i = 0; i < count; ++i)
        image.bytes[offset + i] = static_cast<quint8>(text.at(i).unicode());
}

} // namespace

void resetParamImage(ParamImage& image) {
    image.bytes.fill(0);
    image.setU32(0x000, 250000);
    image.setU32(0x004, 250000);
    image.setU32(0x00C, 9600);
    image.setBytes(O::CableAddress, {192, 168, 2, 205});
    image.setBytes(O::CableMask, {255, 255, 255, 0});
    image.setBytes(O::CableGateway, AllOnes);
    image.setU16(0x034, 10000);
    image.setU16(0x036, 10001);
    image.setU16(0x038, 10001);
    for (int i = 0; i < 8; ++i)
        image.setU8(0x1B4 + i, 8);
}

void fillParamImage(ParamImage& image, const ParGenValues& v) {
    auto number = [&](const char* name, qint32 fallback) {
        return v.number(QLatin1String(name), fallback);
    };
    auto flag = [&](const char* name) { return v.flag(QLatin1String(name)); };

    // Cable interface; the gateway only when it is enabled.
    image.setBytes(O::CableAddress,
                   address(v, QLatin1String(ParamAddress::EthernetIp), {192, 168, 0, 10}));
    image.setBytes(O::CableMask,
                   address(v, QLatin1String(ParamAddress::EthernetMask), {255, 255, 255, 0}));
    const Octets cableGateway =
        address(v, QLatin1String(ParamAddress::EthernetGateway), {192, 168, 0, 1});
    image.setBytes(O::CableGateway,
                   flag(ParamName::EthernetEnableGateway) ? cableGateway : AllOnes);

    // PROFIBUS
    image.setU32(O::OutputAreaSize,
                 static_cast<quint32>(number(ParamName::ConverterOutputBytes, 244)));
    image.setU32(O::InputAreaSize,
                 static_cast<quint32>(number(ParamName::ConverterInputBytes, 244)));
    image.setU8(O::StationAddress, static_cast<quint8>(number(ParamName::ProfibusIdDevice, 10)));

    // Wi-Fi network name and pass phrase are cut to their fields.
    putText(image, O::WifiSsid, 32, v.textOr(ParamName::WiFiSsid), 32);
    putText(image, O::WifiPassPhrase, 64, v.textOr(ParamName::WiFiPassword), 64);

    image.setU16(O::DhcpFlags, static_cast<quint16>((flag(ParamName::EthConnDhcpCable) ? 0x1 : 0) |
                                                    (flag(ParamName::EthConnDhcpWiFi) ? 0x2 : 0)));

    // The access-point group counts only in access-point mode (mode byte 0).
    image.setU8(O::WifiMode, static_cast<quint8>(number(ParamName::WiFiType, 0)));
    if (image.u8(O::WifiMode) == 0) {
        image.setU8(O::ApDhcpServer, static_cast<quint8>(number(ParamName::WiFiEnableDhcp, 0)));
        image.setU8(O::ApSecurity, static_cast<quint8>(number(ParamName::WiFiSecureType, 0)));
        image.setU32(
            O::ApDhcpFirstAddress,
            packedAddress(v, QLatin1String(ParamAddress::WiFiDhcpFirstIp), {192, 168, 0, 200}));
        image.setU32(O::ApDhcpMask, packedAddress(v, QLatin1String(ParamAddress::WiFiDhcpMask),
                                                  {255, 255, 255, 0}));
        image.setU32(O::ApLeaseTime, static_cast<quint32>(number(ParamName::WiFiLeaseTime, 86400)));
        // The element holds the pick-list position (clients - 1); without it, ten clients.
        std::optional<qint32> position;
        if (const auto t = v.text(ParamName::WiFiMaxClient)) position = parseWideInteger(*t);
        image.setU8(O::ApMaxClients,
                    position ? static_cast<quint8>(static_cast<quint32>(*position) + 1) : 10);
        image.setU8(O::ApChannel, static_cast<quint8>(number(ParamName::WiFiChannel, 1)));
        image.setU8(O::ApAutoChannel, image.u8(O::ApChannel) == 0 ? 1 : 0);
    }

    image.setBytes(O::WifiAddress,
                   address(v, QLatin1String(ParamAddress::WiFiIp), {192, 168, 0, 100}));
    image.setBytes(O::WifiMask,
                   address(v, QLatin1String(ParamAddress::WiFiMask), {255, 255, 255, 0}));
    const Octets wifiGateway =
        address(v, QLatin1String(ParamAddress::WiFiGateway), {192, 168, 0, 1});
    image.setBytes(O::WifiGateway, flag(ParamName::WiFiEnableGateway) ? wifiGateway : AllOnes);
    // This model has one protocol, so the second Wi-Fi group is never read: it stays zero.
    for (int i = 0; i < 12; ++i)
        image.setU8(O::SecondWifiGroup + i, 0);

    // The device name keeps at least one closing zero.
    putText(image, O::DeviceName, 32, v.textOr(ParamName::EthConnDeviceName), 31);

    if (flag(ParamName::EthConnEnableDns)) {
        image.setBytes(O::SecondaryDns,
                       address(v, QLatin1String(ParamAddress::EthConnSecondaryDns), {8, 8, 4, 4}));
        image.setBytes(O::PrimaryDns,
                       address(v, QLatin1String(ParamAddress::EthConnPrimaryDns), {8, 8, 8, 8}));
    }
}

quint32 paramImageChecksum(const ParamImage& image) {
    quint32 sum = 0;
    for (int i = 0; i < O::Checksum; ++i)
        sum += image.bytes[i];
    return sum;
}

qint64 emitParamImage(ParamImage& image, QByteArray& buffer, qint64 start) {
    if (start < 0 || buffer.size() - start < ParamImageSize)
        throw AppError(TextParamImageTooSmallBuffer);
    image.setU32(O::Checksum, paramImageChecksum(image));
    std::copy(image.bytes.begin(), image.bytes.end(), buffer.begin() + start);
    return start + ParamImageSize;
}
