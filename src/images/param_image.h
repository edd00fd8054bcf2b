#pragma once

#include <QByteArray>
#include <array>

class ParGenValues;

// The converter's parameter block as the device stores it: 2048 bytes, little-endian, the
// last four holding the checksum of all the others.
constexpr int ParamImageSize = 2048;

namespace ParamOffset {
constexpr int CableAddress = 0x028;
constexpr int CableMask = 0x02C;
constexpr int CableGateway = 0x030;
constexpr int OutputAreaSize = 0x074; // the PROFIBUS master's inputs
constexpr int InputAreaSize = 0x078;  // the PROFIBUS master's outputs
constexpr int StationAddress = 0x081;
constexpr int WifiSsid = 0x47C;
constexpr int WifiPassPhrase = 0x49C;
constexpr int DhcpFlags = 0x4E8;
constexpr int ApDhcpServer = 0x4EA;
constexpr int ApSecurity = 0x4EB;
constexpr int ApDhcpFirstAddress = 0x4EC;
constexpr int ApDhcpMask = 0x4F0;
constexpr int ApLeaseTime = 0x4F4;
constexpr int ApMaxClients = 0x4F8;
constexpr int WifiMode = 0x4F9;
constexpr int ApChannel = 0x4FA;
constexpr int ApAutoChannel = 0x4FB;
constexpr int WifiAddress = 0x4FC;
constexpr int WifiMask = 0x500;
constexpr int WifiGateway = 0x504;
constexpr int SecondWifiGroup = 0x508; // address, mask and gateway: 12 bytes
constexpr int DeviceName = 0x514;
constexpr int SecondaryDns = 0x53C;
constexpr int PrimaryDns = 0x58C;
constexpr int MqttImageAddress = 0x590;
constexpr int Checksum = 0x7FC;
} // namespace ParamOffset

struct ParamImage {
    std::array<quint8, ParamImageSize> bytes{};

    quint8 u8(int offset) const { return bytes[offset]; }
    quint32 u32(int offset) const {
        return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
               quint32(bytes[offset + 3]) << 24;
    }
    void setU8(int offset, quint8 v) { bytes[offset] = v; }
    void setU16(int offset, quint16 v) {
        bytes[offset] = quint8(v);
        bytes[offset + 1] = quint8(v >> 8);
    }
    void setU32(int offset, quint32 v) {
        setU16(offset, quint16(v));
        setU16(offset + 2, quint16(v >> 16));
    }
    void setBytes(int offset, std::array<quint8, 4> v) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = v[i];
    }
};

// All 2048 bytes to their reset values (constants and the factory cable address).
void resetParamImage(ParamImage& image);

// The image half of the pass over ParGen.xml (fillFromParGen holds the whole pass).
void fillParamImage(ParamImage& image, const ParGenValues& values);

// The sum of the bytes 0x000 to 0x7FB as an unsigned 32-bit number.
quint32 paramImageChecksum(const ParamImage& image);

// Stores the checksum at 0x7FC, then copies the 2048 bytes into buffer from start on and
// returns start + 2048. Throws AppError when the buffer has no room for them.
qint64 emitParamImage(ParamImage& image, QByteArray& buffer, qint64 start);
