/*
 * Reads the two device images back and checks them byte by byte. bank1.bin must have exactly
 * ParamImageBytes, a matching byte sum, fixed constants and zeros outside its known fields; its
 * values go into a name-to-text hash. bank2.bin has a header of fixed fields and device addresses
 * that point at zero-ended UTF-8 texts and rule tables; each target is checked to lie inside the
 * image. MqttTexts records the furthest byte reached, so trailing bytes are refused. Both images'
 * values are appended into one ImageContents and sorted into ParGen.xml order. Any deviation
 * throws AppError naming the file and offset.
 */
#include "image_reader/image_reader.h"

#include "common/app_error.h"
#include "common/file_read.h"
#include "common/text_index.h"
#include "params/comm_params_schema.h"
#include "params/param_names.h"
#include "params/secret_params.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace {

// Where the MQTT image lies in the device; every address in it is this plus an offset.
constexpr qint64 DeviceBase = 0x80000;
// The header ends with one zero byte, the target of every empty plain address.
constexpr qint64 ZeroByteOffset = 220;
// One past ZeroByteOffset: texts and tables may start only after the header's closing zero byte.
constexpr qint64 HeaderBytes = 221;
// Widths of a text reference, a subscribe record and a publish record; the MQTT tables are stepped
// through in these strides.
constexpr qint64 ReferenceBytes = 12;
constexpr qint64 SubscribeBytes = 27;
constexpr qint64 PublishBytes = 49;

// Example: 1276 gives "1276 (0x4FC)".
QString offsetText(qint64 offset) {
    return QStringLiteral("%1 (0x%2)").arg(offset).arg(QString::number(offset, 16).toUpper());
}

// The bytes of one image with the reads it needs; every read is checked against its end.
class ImageBytes {
public:
    // Keeps references, not copies, so the byte array and name must outlive this object; each
    // reader below builds it from its own arguments.
    ImageBytes(const QByteArray& bytes, const QString& name) : bytes_(bytes), name_(name) {}

    qint64 size() const { return bytes_.size(); }

    // The offset always comes first in the message, then the caller's arguments. It never returns,
    // so the checks need no else branch.
    [[noreturn]] void fail(qint64 offset, int textIndex, QStringList arguments = {}) const {
        arguments.prepend(offsetText(offset));
        throw AppError::inFile(name_, textIndex, arguments);
    }

    quint8 u8(qint64 offset) const {
        need(offset, 1);
        return static_cast<quint8>(bytes_[offset]);
    }
    quint16 u16(qint64 offset) const {
        need(offset, 2);
        // Little-endian: bytes 0x10 0x27 give 0x2710 = 10000.
        return static_cast<quint16>(byteAt(offset) | byteAt(offset + 1) << 8);
    }
    quint32 u32(qint64 offset) const {
        need(offset, 4);
        // Little-endian like u16: bytes 0x90 0xD0 0x03 0x00 give 250000.
        return byteAt(offset) | byteAt(offset + 1) << 8 | byteAt(offset + 2) << 16 |
               quint32(byteAt(offset + 3)) << 24;
    }
    // The same bits read as signed: 0xFFFFFFFF reads as -1, which ruleCount refuses.
    qint32 i32(qint64 offset) const { return static_cast<qint32>(u32(offset)); }

    // Each byte is one character (Latin-1), up to the first zero byte within the field.
    QString latin1Field(qint64 offset, qint64 width) const {
        // The whole width must lie inside the image, even when the text ends earlier.
        need(offset, width);
        qint64 length = 0;
        // A field filled to its full width has no zero byte and is taken whole.
        while (length < width && bytes_[offset + length] != '\0')
            ++length;
        return QString::fromLatin1(bytes_.constData() + offset, length);
    }

    // The UTF-8 text at offset up to its closing zero byte; field is where its address stood.
    QByteArray zeroEnded(qint64 field, qint64 offset) const {
        // The search runs to the image's end, not to a width; a text with no zero before the end
        // is refused.
        const qsizetype end = bytes_.indexOf('\0', offset);
        if (end < 0) fail(field, TextImageTextNotEnded, {offsetText(offset)});
        return bytes_.mid(offset, end - offset);
    }

    // The expect functions refuse a fixed field that differs, giving the expected and found values
    // in decimal.
    void expectU32(qint64 offset, quint32 expected) const {
        const quint32 found = u32(offset);
        if (found != expected)
            fail(offset, TextImageUnexpectedValue,
                 {QString::number(expected), QString::number(found)});
    }
    void expectU16(qint64 offset, quint16 expected) const {
        const quint16 found = u16(offset);
        if (found != expected)
            fail(offset, TextImageUnexpectedValue,
                 {QString::number(expected), QString::number(found)});
    }
    void expectU8(qint64 offset, quint8 expected) const {
        const quint8 found = u8(offset);
        if (found != expected)
            fail(offset, TextImageUnexpectedValue,
                 {QString::number(expected), QString::number(found)});
    }

private:
    quint32 byteAt(qint64 offset) const { return static_cast<quint8>(bytes_[offset]); }
    void need(qint64 offset, qint64 width) const {
        // A negative offset is refused too; offsets computed from addresses below DeviceBase come
        // out negative. The failure is reported at the image's end, with its size and the size the
        // read needed.
        if (offset < 0 || offset + width > size())
            fail(size(), TextImageEndsEarly,
                 {QString::number(size()), QString::number(offset + width)});
    }

    const QByteArray& bytes_;
    const QString& name_;
};

// The values found, by name, until they are put in ParGen.xml order.
using FoundValues = QHash<QString, QString>;

// Numbers are stored as decimal text, the way ParGen.xml holds them.
void putNumber(FoundValues& found, const char* name, qint64 value) {
    found.insert(QLatin1String(name), QString::number(value));
}

// Four bytes in dotted order under the names prefix1 to prefix4.
void putOctets(FoundValues& found, const ImageBytes& image, qint64 offset, const char* prefix) {
    // Example: bytes C0 A8 01 0A at offset give prefix1 = 192, prefix2 = 168, prefix3 = 1, prefix4
    // = 10.
    for (int i = 0; i < 4; ++i)
        found.insert(QLatin1String(prefix) + QString::number(i + 1),
                     QString::number(image.u8(offset + i)));
}

bool allBytesAre(const ImageBytes& image, qint64 offset, qint64 count, quint8 value) {
    for (qint64 i = 0; i < count; ++i)
        if (image.u8(offset + i) != value) return false;
    return true;
}

// A gateway is kept only when enabled; a disabled one is stored as 255.255.255.255.
void putGateway(FoundValues& found, const ImageBytes& image, qint64 offset, const char* flag,
                const char* prefix) {
    const bool enabled = !allBytesAre(image, offset, 4, 255);
    found.insert(QLatin1String(flag), enabled ? QStringLiteral("1") : QStringLiteral("0"));
    if (enabled) putOctets(found, image, offset, prefix);
}

// ---- bank1.bin ----

namespace P {
// Offsets within bank1.bin. They are used both for reading values and for marking fields in
// ParamFields.
constexpr qint64 CableAddress = 0x028;
constexpr qint64 CableMask = 0x02C;
constexpr qint64 CableGateway = 0x030;
constexpr qint64 OutputAreaSize = 0x074;
constexpr qint64 InputAreaSize = 0x078;
constexpr qint64 StationAddress = 0x081;
constexpr qint64 Constants = 0x1B4;
constexpr qint64 WifiSsid = 0x47C;
constexpr qint64 WifiPassPhrase = 0x49C;
constexpr qint64 DhcpFlags = 0x4E8;
constexpr qint64 ApDhcpServer = 0x4EA;
constexpr qint64 ApSecurity = 0x4EB;
constexpr qint64 ApDhcpFirst = 0x4EC;
constexpr qint64 ApDhcpMask = 0x4F0;
constexpr qint64 ApLeaseTime = 0x4F4;
constexpr qint64 ApMaxClients = 0x4F8;
constexpr qint64 WifiMode = 0x4F9;
constexpr qint64 ApChannel = 0x4FA;
constexpr qint64 ApAutoChannel = 0x4FB;
constexpr qint64 WifiAddress = 0x4FC;
constexpr qint64 WifiMask = 0x500;
constexpr qint64 WifiGateway = 0x504;
constexpr qint64 DeviceName = 0x514;
constexpr qint64 SecondaryDns = 0x53C;
constexpr qint64 PrimaryDns = 0x58C;
constexpr qint64 MqttImageAddress = 0x590;
constexpr qint64 Checksum = 0x7FC;
} // namespace P

// The byte ranges the layout gives a meaning; every other byte is zero. The second Wi-Fi
// group (0x508 to 0x513) is always zero too.
constexpr std::array<std::pair<qint64, qint64>, 15> ParamFields{{
    {0x000, 8},
    {0x00C, 4},
    {P::CableAddress, 18}, // address, mask, gateway and the three constants after them
    {P::OutputAreaSize, 8},
    {P::StationAddress, 1},
    {P::Constants, 8},
    {P::WifiSsid, 96},
    {P::DhcpFlags, 2},
    {P::ApDhcpServer, 18}, // to the automatic channel flag
    {P::WifiAddress, 12},
    {P::DeviceName, 31}, // the 32nd byte ends the name
    {P::SecondaryDns, 4},
    {P::PrimaryDns, 4},
    {P::MqttImageAddress, 4},
    {P::Checksum, 4},
}};

void checkParamImage(const ImageBytes& image, quint32& checksum) {
    // The size must match exactly; a short image and a long one are refused with different
    // messages.
    if (image.size() < ParamImageBytes)
        image.fail(image.size(), TextImageEndsEarly,
                   {QString::number(image.size()), QString::number(ParamImageBytes)});
    if (image.size() > ParamImageBytes)
        image.fail(ParamImageBytes, TextImageGoesOn,
                   {QString::number(image.size() - ParamImageBytes)});
    quint32 sum = 0;
    // Sums every byte before the checksum field, the field itself excluded. Example: bytes summing
    // to 70000 need 70000 stored little-endian at 0x7FC.
    for (qint64 i = 0; i < P::Checksum; ++i)
        sum += image.u8(i);
    // The stored value is written to the caller's field before the comparison, so it is set even
    // when the check throws.
    checksum = image.u32(P::Checksum);
    if (checksum != sum)
        image.fail(P::Checksum, TextImageChecksum,
                   {QString::number(checksum), QString::number(sum)});

    // Fixed values every image must hold; any other value is refused as unexpected.
    image.expectU32(0x000, 250000);
    image.expectU32(0x004, 250000);
    image.expectU32(0x00C, 9600);
    image.expectU16(0x034, 10000);
    image.expectU16(0x036, 10001);
    image.expectU16(0x038, 10001);
    for (qint64 i = 0; i < 8; ++i)
        image.expectU8(P::Constants + i, 8);
    image.expectU32(P::MqttImageAddress, quint32(DeviceBase));
    // Only the low two bits of the DHCP word are flags. If another bit is set, expectU16 is given
    // the masked value so that it fails and reports both: 0x0005 reports expected 1, found 5.
    if (image.u16(P::DhcpFlags) & ~0x3)
        image.expectU16(P::DhcpFlags, image.u16(P::DhcpFlags) & 0x3);

    // Marks each byte covered by ParamFields; every other byte must be zero. Each field must end
    // within ParamImageBytes, since it indexes this array.
    std::array<bool, ParamImageBytes> meant{};
    for (const auto& [offset, width] : ParamFields)
        for (qint64 i = 0; i < width; ++i)
            meant[offset + i] = true;
    for (qint64 i = 0; i < ParamImageBytes; ++i)
        if (!meant[i]) image.expectU8(i, 0);
}

// Called only after checkParamImage has passed, so the layout and constants are already known to
// be good.
void readParamValues(const ImageBytes& image, FoundValues& found) {
    putOctets(found, image, P::CableAddress, ParamAddress::EthernetIp);
    putOctets(found, image, P::CableMask, ParamAddress::EthernetMask);
    putGateway(found, image, P::CableGateway, ParamName::EthernetEnableGateway,
               ParamAddress::EthernetGateway);
    putNumber(found, ParamName::ConverterOutputBytes, image.u32(P::OutputAreaSize));
    putNumber(found, ParamName::ConverterInputBytes, image.u32(P::InputAreaSize));
    putNumber(found, ParamName::ProfibusIdDevice, image.u8(P::StationAddress));

    // Two fixed Latin-1 fields, each cut at its first zero: 32 bytes for the SSID and 64 for the
    // pass phrase. Together they fill the 96-byte range of ParamFields.
    found.insert(QLatin1String(ParamName::WiFiSsid), image.latin1Field(P::WifiSsid, 32));
    found.insert(QLatin1String(ParamName::WiFiPassword), image.latin1Field(P::WifiPassPhrase, 64));
    // Bit 0 is the cable's DHCP flag and bit 1 the Wi-Fi one: 0x3 sets both, 0x2 only Wi-Fi.
    const quint16 dhcp = image.u16(P::DhcpFlags);
    putNumber(found, ParamName::EthConnDhcpCable, dhcp & 0x1);
    putNumber(found, ParamName::EthConnDhcpWiFi, (dhcp >> 1) & 0x1);

    const quint8 mode = image.u8(P::WifiMode);
    putNumber(found, ParamName::WiFiType, mode);
    // The access-point group is kept in access-point mode only.
    if (mode == 0) {
        // The access-point group is read only when the mode byte is 0; in other modes these
        // parameters do not appear at all.
        putNumber(found, ParamName::WiFiEnableDhcp, image.u8(P::ApDhcpServer));
        putNumber(found, ParamName::WiFiSecureType, image.u8(P::ApSecurity));
        putOctets(found, image, P::ApDhcpFirst, ParamAddress::WiFiDhcpFirstIp);
        putOctets(found, image, P::ApDhcpMask, ParamAddress::WiFiDhcpMask);
        putNumber(found, ParamName::WiFiLeaseTime, image.u32(P::ApLeaseTime));
        // Stored as the number of clients; the parameter is the pick-list position.
        putNumber(found, ParamName::WiFiMaxClient, qint64(image.u8(P::ApMaxClients)) - 1);
        const quint8 channel = image.u8(P::ApChannel);
        putNumber(found, ParamName::WiFiChannel, channel);
        // Set exactly for channel 0, once ParGen.xml filled the group (a configuration
        // without it leaves the whole group zero).
        if (image.u8(P::ApAutoChannel) != 0) image.expectU8(P::ApAutoChannel, channel == 0 ? 1 : 0);
    }
    // The Wi-Fi address, mask and gateway are read in every mode.
    putOctets(found, image, P::WifiAddress, ParamAddress::WiFiIp);
    putOctets(found, image, P::WifiMask, ParamAddress::WiFiMask);
    putGateway(found, image, P::WifiGateway, ParamName::WiFiEnableGateway,
               ParamAddress::WiFiGateway);
    // A 32-byte read: up to 31 name bytes, then the 32nd byte, which ParamFields leaves out so it
    // must be zero.
    found.insert(QLatin1String(ParamName::EthConnDeviceName), image.latin1Field(P::DeviceName, 32));

    // Both DNS servers are zero unless DNS is enabled.
    const bool dns =
        !allBytesAre(image, P::SecondaryDns, 4, 0) || !allBytesAre(image, P::PrimaryDns, 4, 0);
    // DNS counts as enabled when either server is nonzero. Then both groups are stored, so one of
    // them may be 0.0.0.0.
    putNumber(found, ParamName::EthConnEnableDns, dns ? 1 : 0);
    if (dns) {
        putOctets(found, image, P::PrimaryDns, ParamAddress::EthConnPrimaryDns);
        putOctets(found, image, P::SecondaryDns, ParamAddress::EthConnSecondaryDns);
    }
}

// ---- bank2.bin ----

// The texts of the MQTT image: found by address, each checked to lie inside the image.
class MqttTexts {
public:
    explicit MqttTexts(const ImageBytes& image) : image_(image) {}

    // A plain address at field, with its length field (nullptr: none).
    QString plain(qint64 field, const qint64* lengthField = nullptr) {
        // Example: address 0x80100 gives offset 256. Address 0x800DC, offset 220, points at the
        // header's zero byte and means an empty text.
        const qint64 offset = qint64(image_.u32(field)) - DeviceBase;
        if (offset == ZeroByteOffset) {
            // An empty text's length field must be 0.
            if (lengthField) expectLength(*lengthField, image_.u32(*lengthField), offset, 0);
            return {};
        }
        const QByteArray utf8 = textAt(field, offset);
        // The length counts the UTF-8 bytes without the closing zero.
        if (lengthField) expectLength(*lengthField, image_.u32(*lengthField), offset, utf8.size());
        return decoded(field, offset, utf8);
    }
    // Passes a pointer to its own parameter, which stays valid for the whole nested call.
    QString plain(qint64 field, qint64 lengthField) { return plain(field, &lengthField); }

    // A 12-byte text reference: address, length, address again; all zero for an empty text.
    QString reference(qint64 field) {
        const quint32 address = image_.u32(field);
        const quint32 length = image_.u32(field + 4);
        const quint32 again = image_.u32(field + 8);
        // The two address copies must agree; a mismatch is reported at the second copy.
        if (address != again)
            image_.fail(field + 8, TextImageReferenceMismatch,
                        {QString::number(address), QString::number(again)});
        // A zero address means an empty text. Unlike plain, a reference does not point at the
        // header's zero byte.
        if (address == 0) {
            // A zero address with a nonzero length is refused through expectU32.
            if (length != 0) image_.expectU32(field + 4, 0);
            return {};
        }
        const qint64 offset = qint64(address) - DeviceBase;
        const QByteArray utf8 = textAt(field, offset);
        // The stored length must equal the text's UTF-8 byte count.
        expectLength(field + 4, length, offset, utf8.size());
        return decoded(field, offset, utf8);
    }

    // The offset after the last byte of any text or table read.
    qint64 end() const { return end_; }
    // The end only grows: it is the furthest byte any read has touched, in whatever order the
    // texts lie.
    void reach(qint64 offset) { end_ = std::max(end_, offset); }

private:
    QByteArray textAt(qint64 field, qint64 offset) {
        // A text must start after the header and inside the image. An address below DeviceBase
        // gives a negative offset and is refused here.
        if (offset < HeaderBytes || offset >= image_.size())
            image_.fail(
                field, TextImageAddressOutside,
                {QStringLiteral("0x%1").arg(QString::number(image_.u32(field), 16).toUpper())});
        QByteArray utf8 = image_.zeroEnded(field, offset);
        // The +1 counts the closing zero: a 5-byte text at offset 300 reaches 306.
        reach(offset + utf8.size() + 1);
        return utf8;
    }
    void expectLength(qint64 lengthField, quint32 length, qint64 offset, qint64 actual) const {
        if (length != actual)
            image_.fail(lengthField, TextImageTextLength,
                        {QString::number(length), offsetText(offset), QString::number(actual)});
    }
    QString decoded(qint64 field, qint64 offset, const QByteArray& utf8) const {
        // Each text is decoded on its own. Any invalid UTF-8 sequence sets hasError, and the text
        // is refused.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(utf8);
        if (decoder.hasError()) image_.fail(field, TextImageTextNotUtf8, {offsetText(offset)});
        return text;
    }

    const ImageBytes& image_;
    // Starts at the header's end, so an image with no texts and no tables must be exactly
    // HeaderBytes long.
    qint64 end_ = HeaderBytes;
};

namespace M {
// Offsets within the MQTT header. Address and number fields take 4 bytes; each 12-byte gap holds a
// text reference, such as ClientId from 23 to 34.
constexpr qint64 Mode = 0;
constexpr qint64 PollTime = 4;
constexpr qint64 ServerAddress = 8;
constexpr qint64 ServerPort = 12;
constexpr qint64 ConnectId = 14;
constexpr qint64 ConnectVersion = 18;
constexpr qint64 MqttVersion = 22;
constexpr qint64 ClientId = 23;
constexpr qint64 KeepAlive = 35;
constexpr qint64 CleanSession = 37;
constexpr qint64 WillFlag = 38;
constexpr qint64 WillId = 39;
constexpr qint64 WillVersion = 43;
constexpr qint64 WillTopic = 47;
constexpr qint64 WillMessage = 59;
constexpr qint64 WillRetained = 71;
constexpr qint64 WillQos = 72;
constexpr qint64 Username = 73;
constexpr qint64 Password = 85;
constexpr qint64 FilterCount = 97;
constexpr qint64 FiltersAddress = 101;
constexpr qint64 FilterQosAddress = 105;
constexpr qint64 SubscribeAddress = 109;
constexpr qint64 PublishCount = 113;
constexpr qint64 PublishAddress = 117;
constexpr qint64 TlsFlag = 121;
constexpr qint64 TlsServerAuthentication = 125;
constexpr qint64 TlsServerCertificate = 129;
constexpr qint64 TlsServerCertificateLength = 133;
constexpr qint64 TlsClientAuthentication = 137;
constexpr qint64 TlsClientCertificate = 141;
constexpr qint64 TlsClientCertificateLength = 145;
constexpr qint64 TlsClientKey = 149;
constexpr qint64 TlsClientKeyLength = 153;
constexpr qint64 TlsClientKeyPassphrase = 161;
constexpr qint64 NtpServer = 165;
constexpr qint64 NtpPollTime = 169;
constexpr qint64 OnConnectFlag = 173;
constexpr qint64 OnConnectTopic = 174;
constexpr qint64 OnConnectMessage = 186;
constexpr qint64 OnConnectRetained = 198;
constexpr qint64 DaliAnswerTopic = 200;
constexpr qint64 TlsCaCertificate = 212;
constexpr qint64 TlsCaCertificateLength = 216;
} // namespace M

// A bit of the mode word. readMqttHeader accepts only modes 0, 2 and 0x102.
constexpr quint32 SingleSubscribeBit = 0x100;

void expectIdentifier(const ImageBytes& image, qint64 offset, const char* id) {
    // The four bytes are compared with the ASCII identifier; on a mismatch they are shown as hex.
    QByteArray found;
    for (int i = 0; i < 4; ++i)
        found.append(char(image.u8(offset + i)));
    if (found != QByteArray(id))
        image.fail(offset, TextImageUnexpectedValue,
                   {QLatin1String(id), QString::fromLatin1(found.toHex(' ').toUpper())});
}

// The offset of a table of count records of width bytes whose address stands at field;
// refused unless the whole table lies inside the image. An empty table's address is the base.
qint64 tableAt(const ImageBytes& image, MqttTexts& texts, qint64 field, qint64 count,
               qint64 width) {
    // An empty table must point at DeviceBase itself. The 0 returned is never read from, because
    // the loops then run zero times.
    if (count == 0) {
        image.expectU32(field, quint32(DeviceBase));
        return 0;
    }
    const qint64 offset = qint64(image.u32(field)) - DeviceBase;
    // count times width is computed in qint64, so even 2^31-1 records of 49 bytes fit. Example: 3
    // publish rules at offset 400 need the image to reach 547.
    if (offset < HeaderBytes || offset + count * width > image.size())
        image.fail(field, TextImageTableOutside,
                   {QString::number(count), QString::number(width), offsetText(offset)});
    // The table counts toward the covered end, just as texts do.
    texts.reach(offset + count * width);
    return offset;
}

qint64 ruleCount(const ImageBytes& image, qint64 field) {
    const qint32 count = image.i32(field);
    // Refusing negative counts means the loops and reserve calls get only non-negative sizes.
    if (count < 0) image.fail(field, TextImageNegativeCount, {QString::number(count)});
    return count;
}

void readMqttHeader(const ImageBytes& image, MqttTexts& texts, ImageContents& contents,
                    FoundValues& found) {
    // A short image is refused before any header read, with the header's size as the needed size.
    if (image.size() < HeaderBytes)
        image.fail(image.size(), TextImageEndsEarly,
                   {QString::number(image.size()), QString::number(HeaderBytes)});
    contents.mode = image.u32(M::Mode);
    // Only 0, 2 and 2 with the single-subscribe bit set are accepted.
    if (contents.mode != 0 && contents.mode != 2 && contents.mode != (2 | SingleSubscribeBit))
        image.fail(M::Mode, TextImageUnknownMode, {QString::number(contents.mode)});
    expectIdentifier(image, M::ConnectId, "MQTC");
    image.expectU32(M::ConnectVersion, 0);
    image.expectU8(M::MqttVersion, 4);
    expectIdentifier(image, M::WillId, "MQTW");
    image.expectU32(M::WillVersion, 0);
    // The byte that every empty plain address points at must be zero.
    image.expectU8(ZeroByteOffset, 0);

    auto text = [&](const char* name, const QString& value) {
        found.insert(QLatin1String(name), value);
    };
    // Every text is read, so that a damaged one is refused also without ParGen.xml.
    const QString server = texts.plain(M::ServerAddress);
    const QString clientId = texts.reference(M::ClientId);
    const QString willTopic = texts.reference(M::WillTopic);
    const QString willMessage = texts.reference(M::WillMessage);
    const QString username = texts.reference(M::Username);
    const QString password = texts.reference(M::Password);
    const QString serverCertificate =
        texts.plain(M::TlsServerCertificate, M::TlsServerCertificateLength);
    const QString clientCertificate =
        texts.plain(M::TlsClientCertificate, M::TlsClientCertificateLength);
    const QString clientKey = texts.plain(M::TlsClientKey, M::TlsClientKeyLength);
    const QString keyPassphrase = texts.plain(M::TlsClientKeyPassphrase);
    const QString ntpServer = texts.plain(M::NtpServer);
    const QString onConnectTopic = texts.reference(M::OnConnectTopic);
    const QString onConnectMessage = texts.reference(M::OnConnectMessage);
    // Read only for its checks; its text is not kept.
    texts.reference(M::DaliAnswerTopic);
    const QString caCertificate = texts.plain(M::TlsCaCertificate, M::TlsCaCertificateLength);
    // Mode 0: the configuration had no ParGen.xml, and the header holds no value of it.
    if (contents.mode == 0) return;

    // Single subscribe is taken from the mode word, not from a field of its own.
    putNumber(found, ParamName::MqttEnableSingleSubscribe,
              (contents.mode & SingleSubscribeBit) ? 1 : 0);
    putNumber(found, ParamName::MqttAsyncSendTime, image.u32(M::PollTime));
    text(ParamName::MqttServerUrl, server);
    putNumber(found, ParamName::MqttServerPort, image.u16(M::ServerPort));
    text(ParamName::MqttClientId, clientId);
    putNumber(found, ParamName::MqttKeepAlive, image.u16(M::KeepAlive));
    putNumber(found, ParamName::MqttCleanSession, image.u8(M::CleanSession));
    putNumber(found, ParamName::MqttWillFlag, image.u8(M::WillFlag));
    text(ParamName::MqttWillTopicName, willTopic);
    text(ParamName::MqttWillMessage, willMessage);
    putNumber(found, ParamName::MqttWillRetained, image.u8(M::WillRetained));
    putNumber(found, ParamName::MqttWillQos, image.u8(M::WillQos));
    text(ParamName::MqttUsername, username);
    text(ParamName::MqttPassword, password);
    // The TLS flags are 32-bit words, stored as numbers as they stand.
    putNumber(found, ParamName::TlsEnable, image.u32(M::TlsFlag));
    putNumber(found, ParamName::TlsEnableServerAuth, image.u32(M::TlsServerAuthentication));
    text(ParamName::TlsServerAuthCertificate, serverCertificate);
    putNumber(found, ParamName::TlsEnableClientAuth, image.u32(M::TlsClientAuthentication));
    text(ParamName::TlsClientAuthCertificate, clientCertificate);
    text(ParamName::TlsClientAuthKey, clientKey);
    text(ParamName::TlsClientAuthKeyPassword, keyPassphrase);
    text(ParamName::TlsClientCaCertificate, caCertificate);
    text(ParamName::NtpServerUrl, ntpServer);
    putNumber(found, ParamName::NtpPollTime, image.u32(M::NtpPollTime));
    putNumber(found, ParamName::MqttPublishTopicConnection, image.u8(M::OnConnectFlag));
    text(ParamName::MqttConnectionTopicName, onConnectTopic);
    text(ParamName::MqttConnectionMessage, onConnectMessage);
    putNumber(found, ParamName::MqttConnectionRetained, image.u8(M::OnConnectRetained));
}

constexpr quint32 OnChangeBit = 0x1;
constexpr quint32 OnCommandBit = 0x2;
constexpr quint32 OnTimerBit = 0x4;
constexpr quint32 SwapBytesBit = 0x100;
constexpr quint32 SwapWordsBit = 0x200;

void readRules(const ImageBytes& image, MqttTexts& texts, ImageContents& contents) {
    // Each subscribe rule takes 43 bytes of tables at least, each publish rule 49: a count is
    // checked against the image's size before any list is made for it.
    const qint64 subscribeCount = ruleCount(image, M::FilterCount);
    // Each table is checked whole before the loop, so every read of an entry lies inside the
    // image.
    const qint64 filters = tableAt(image, texts, M::FiltersAddress, subscribeCount, ReferenceBytes);
    const qint64 qosTable = tableAt(image, texts, M::FilterQosAddress, subscribeCount, 4);
    const qint64 records =
        tableAt(image, texts, M::SubscribeAddress, subscribeCount, SubscribeBytes);
    // reserve is called only after tableAt has checked the tables fit, so a huge count fails there
    // before any allocation.
    contents.subscribe.reserve(subscribeCount);
    for (qint64 i = 0; i < subscribeCount; ++i) {
        ImageSubscribeRule rule;
        rule.topic = texts.reference(filters + i * ReferenceBytes);
        rule.qos = image.i32(qosTable + i * 4);
        const qint64 record = records + i * SubscribeBytes;
        rule.position = image.u32(record);
        rule.dimension = image.u32(record + 4);
        const quint32 type = image.u32(record + 8);
        // The low byte is the data type; bits 8 and 9 are the swaps. Example: 0x0201 means Int
        // with words swapped.
        rule.dataType = type & 0xFF;
        rule.swap = type & SwapBytesBit;
        rule.swapWord = type & SwapWordsBit;
        rule.templateText = texts.plain(record + 12);
        texts.plain(record + 16); // the output template, empty in this model
        contents.subscribe.append(rule);
    }

    const qint64 publishCount = ruleCount(image, M::PublishCount);
    const qint64 publish = tableAt(image, texts, M::PublishAddress, publishCount, PublishBytes);
    contents.publish.reserve(publishCount);
    for (qint64 i = 0; i < publishCount; ++i) {
        // Record layout: plain mnemonic at 0, topic reference at 4, retained byte at 16, QoS at
        // 17, plain templates at 21 and 25, position at 33. Then a 16-bit dimension at 37 and data
        // type at 39, the period at 41 and the option word at 45.
        const qint64 record = publish + i * PublishBytes;
        ImagePublishRule rule;
        rule.mnemonic = texts.plain(record);
        rule.topic = texts.reference(record + 4);
        rule.retained = image.u8(record + 16) != 0;
        rule.qos = image.i32(record + 17);
        rule.inputTemplate = texts.plain(record + 21);
        rule.templateText = texts.plain(record + 25);
        rule.position = image.u32(record + 33);
        rule.dimension = image.u16(record + 37);
        rule.dataType = image.u16(record + 39);
        rule.time = image.u32(record + 41);
        rule.options = image.u32(record + 45);
        // Example: options 0x105 mean on change, on timer and swapped bytes.
        rule.onChange = rule.options & OnChangeBit;
        rule.onCommand = rule.options & OnCommandBit;
        rule.onTimer = rule.options & OnTimerBit;
        rule.swap = rule.options & SwapBytesBit;
        rule.swapWord = rule.options & SwapWordsBit;
        contents.publish.append(rule);
    }
}

// The values found, in the order of ParGen.xml.
void putInOrder(const FoundValues& found, ImageContents& contents) {
    // Found names that commParamDefs does not list are left out of the parameters.
    for (const ParamDef& def : commParamDefs()) {
        const auto it = found.constFind(def.name);
        if (it != found.constEnd()) contents.parameters.append({def.name, *it});
    }
    // One order across both images.
    std::stable_sort(contents.parameters.begin(), contents.parameters.end(),
                     [](const ImageParameter& a, const ImageParameter& b) {
                         // Each reader appends after what earlier calls left. The stable sort by
                         // position then merges bank2's values in among bank1's, in one ParGen.xml
                         // order.
                         return commParamPosition(a.name) < commParamPosition(b.name);
                     });
}

} // namespace

bool isImageSecret(const QString& name) {
    // The client key counts as secret here, in addition to the names isSecretParam covers.
    return isSecretParam(name) || name == QLatin1String(ParamName::TlsClientAuthKey);
}

QString imageDataTypeName(quint32 code) {
    switch (code) {
    case ImageDataType::String:
        return QStringLiteral("String");
    case ImageDataType::Int:
        return QStringLiteral("Int");
    case ImageDataType::Float:
        return QStringLiteral("Float");
    case ImageDataType::Base64:
        return QStringLiteral("Base64");
    case ImageDataType::SInt:
        return QStringLiteral("SInt");
    }
    // A code no data type has comes out as its number: 7 gives "7".
    return QString::number(code);
}

std::optional<QString> ImageContents::parameter(const QString& name) const {
    // Linear search; the first parameter with that name wins.
    for (const ImageParameter& p : parameters)
        if (p.name == name) return p.value;
    return std::nullopt;
}

void readParamImage(const QByteArray& bytes, const QString& nameForMessages,
                    ImageContents& contents) {
    const ImageBytes image(bytes, nameForMessages);
    // The layout is checked before any value is read, so values come only from an image that has
    // passed.
    checkParamImage(image, contents.paramChecksum);
    FoundValues found;
    readParamValues(image, found);
    putInOrder(found, contents);
}

void readMqttImage(const QByteArray& bytes, const QString& nameForMessages,
                   ImageContents& contents) {
    const ImageBytes image(bytes, nameForMessages);
    // An oversized image is refused up front, at the limit's offset, before any parsing.
    if (image.size() > MaxMqttImageBytes)
        image.fail(MaxMqttImageBytes, TextImageGoesOn,
                   {QString::number(image.size() - MaxMqttImageBytes)});
    MqttTexts texts(image);
    FoundValues found;
    readMqttHeader(image, texts, contents, found);
    readRules(image, texts, contents);
    // Bytes beyond the furthest text or table are refused, so the image must end exactly where its
    // contents end.
    if (image.size() > texts.end())
        image.fail(texts.end(), TextImageGoesOn, {QString::number(image.size() - texts.end())});
    // Recorded only after every check has passed.
    contents.mqttLength = image.size();
    putInOrder(found, contents);
}

ImageContents readImages(const QByteArray& bank1, const QString& bank1Name, const QByteArray& bank2,
                         const QString& bank2Name) {
    ImageContents contents;
    // bank1 is read first, so its parameters are appended first; bank2's are merged in by the sort
    // in putInOrder.
    readParamImage(bank1, bank1Name, contents);
    readMqttImage(bank2, bank2Name, contents);
    return contents;
}

ImageContents readImageFiles(const QString& bank1Path, const QString& bank2Path) {
    // Each file is read with its own limit: ParamImageBytes for bank1, MaxMqttImageBytes for
    // bank2.
    const QByteArray bank1 = readWholeFile(bank1Path, ParamImageBytes);
    const QByteArray bank2 = readWholeFile(bank2Path, MaxMqttImageBytes);
    // The paths also serve as the file names in error messages.
    return readImages(bank1, bank1Path, bank2, bank2Path);
}
