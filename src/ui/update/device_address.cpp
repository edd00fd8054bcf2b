/*
 * Turns a configuration's Ethernet parameters into a dotted address and checks address bytes typed
 * in four fields. Both use the same byte test: trimmed text of one to three decimal digits whose
 * value is at most 255.
 */
#include "ui/update/device_address.h"

#include "common/app_error.h"
#include "params/comm_params_file.h"
#include "params/param_names.h"
#include "workspace/workspace.h"

#include <QStringList>

namespace {

// Leading zeros pass: "007" is three digits worth 7. A sign, a space inside the text, or a fourth
// digit fails before toInt is reached.
bool isAddressByte(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 3) return false;
    for (QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return trimmed.toInt() <= 255;
}

} // namespace

int firstBadAddressByte(const QStringList& bytes) {
    for (int i = 0; i < 4; ++i)
        if (!isAddressByte(bytes.value(i))) return i + 1;
    return 0;
}

std::optional<QString> configuredDeviceAddress(const QString& configurationDir) {
    CommParams params;
    try {
        params = loadCommParams(ConfigurationFiles::of(configurationDir).parGen);
    } catch (const AppError&) {
        return std::nullopt;
    }
    // With DHCP set on the cable connection, the stored bytes are not the device's address and
    // none is offered.
    if (params.flag(QLatin1String(ParamName::EthConnDhcpCable))) return std::nullopt;
    QStringList bytes;
    for (int i = 1; i <= 4; ++i)
        bytes.append(
            params.value(QLatin1String(ParamAddress::EthernetIp) + QString::number(i)).trimmed());
    if (firstBadAddressByte(bytes) != 0) return std::nullopt;
    return bytes.join(QLatin1Char('.'));
}
