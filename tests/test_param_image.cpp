// The parameter image byte for byte; the expected bytes are written out by hand from the
// image's layout table (offset, width, reset value, element, fallback).

#include "images/fill_from_pargen.h"
#include "support/par_gen_files.h"
#include "support/test_support.h"

#include <QTest>

namespace {

// Elements "Name=value;Name=value" as XML text (values escaped).
QString elements(const QString& list) {
    // Splits on ';' and skips empty items, so a trailing ';' is harmless. Each value is
    // HTML-escaped while its name is used as is, and an empty value gives an empty element.
    QString xml;
    for (const QString& item : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        xml += QStringLiteral("<%1>%2</%1>").arg(item.left(eq), item.mid(eq + 1).toHtmlEscaped());
    }
    return xml;
}

// Runs the pass over a ParGen.xml with this content (none when null), sets the MQTT image
// address as the compile run does, and emits the image into a buffer between guard bytes.
QByteArray emitted(const QByteArray& parGen) {
    // The directory and the ParGen.xml in it are removed when dir goes out of scope. With a null
    // parGen the file is never written, so readParGen is handed a path that does not exist, which
    // is the "no ParGen.xml" case.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    if (!parGen.isNull()) writeTestFile(path, parGen);
    // Both records start from their reset values before the pass fills them.
    ParamImage image;
    resetParamImage(image);
    MqttRecords mqtt;
    resetMqttRecords(mqtt);
    // The Certificates path under the temporary directory is passed but never created here.
    fillFromParGen(readParGen(path), dir.filePath(QStringLiteral("Certificates")), image, mqtt);
    // Written after the pass, matching the 0x590 run in Constants, so every expected image carries
    // it.
    image.setU32(0x590, 0x80000);
    // Four 0xAA guard bytes sit on each side of the 2048-byte image. Emitting at offset 4 must
    // return 4 + 2048, the end position, and leave both guards as they were, so the emitter
    // neither stops short nor writes past the image.
    QByteArray buffer(4 + 2048 + 4, '\xAA');
    if (emitParamImage(image, buffer, 4) != 4 + 2048) qFatal("wrong end position");
    if (buffer.left(4) != "\xAA\xAA\xAA\xAA" || buffer.right(4) != "\xAA\xAA\xAA\xAA")
        qFatal("bytes outside the image were touched");
    return buffer.mid(4, 2048);
}

// 2048 zero bytes with the given runs of hexadecimal bytes at their offsets.
QByteArray imageWith(const QList<std::pair<int, const char*>>& runs) {
    // Runs are applied over zeros in list order, so a later run at the same offset overwrites an
    // earlier one; replacing with equal lengths keeps the array at 2048 bytes.
    QByteArray image(2048, '\0');
    for (const auto& [offset, hex] : runs) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        image.replace(offset, bytes.size(), bytes);
    }
    return image;
}

// The runs every image has: the constants, and the MQTT image address set by the compile run.
const QList<std::pair<int, const char*>> Constants = {
    {0x000, "90D00300"}, // 250000
    {0x004, "90D00300"}, // 250000
    {0x00C, "80250000"}, // 9600
    {0x034, "1027"},     // 10000
    {0x036, "1127"},     // 10001
    {0x038, "1127"},     // 10001
    {0x1B4, "0808080808080808"},
    {0x590, "00000800"}, // 0x80000
};

// Shorthand for QString::repeated, used to build the full-length and over-long SSID and pass
// phrase values.
QString repeated(const QString& text, int times) {
    return text.repeated(times);
}

} // namespace

// wholeImage compares complete images for the reset and fallback cases, fields compares single
// fields at their offsets, and the last slot checks the checksum.
class TestParamImage : public QObject {
    Q_OBJECT
private slots:
    void wholeImage_data() {
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<QByteArray>("expected");

        // With no file, the image keeps its reset values. These differ from the fallbacks below in
        // the cable address and the checksum, and they leave the Wi-Fi and PROFIBUS fields zero.
        const QByteArray resetImage =
            imageWith(Constants + QList<std::pair<int, const char*>>{
                                      {0x028, "C0A802CD"}, // 192.168.2.205
                                      {0x02C, "FFFFFF00"},
                                      {0x030, "FFFFFFFF"},
                                      {0x7FC, "8A0D0000"}, // 3466
                                  });
        QTest::newRow("no ParGen.xml") << QByteArray() << resetImage;

        // Once a file exists, every field the pass fills takes its fallback when its element is
        // absent.
        const QByteArray fallbacks =
            imageWith(Constants + QList<std::pair<int, const char*>>{
                                      {0x028, "C0A8000A"}, // 192.168.0.10
                                      {0x02C, "FFFFFF00"},
                                      {0x030, "FFFFFFFF"}, // no gateway flag
                                      {0x074, "F4000000"}, // 244
                                      {0x078, "F4000000"}, // 244
                                      {0x081, "0A"},       // station 10
                                      {0x4EC, "C0A800C8"}, // 192.168.0.200
                                      {0x4F0, "FFFFFF00"},
                                      {0x4F4, "80510100"}, // 86400
                                      {0x4F8, "0A"},       // ten clients
                                      {0x4FA, "0100"},     // channel 1, not auto
                                      {0x4FC, "C0A80064"}, // 192.168.0.100
                                      {0x500, "FFFFFF00"},
                                      {0x504, "FFFFFFFF"}, // no gateway flag
                                      {0x7FC, "861D0000"}, // 7558
                                  });
        QTest::newRow("empty root") << QByteArray("<Par_Gen/>") << fallbacks;
        // Each of these rows expects the plain fallbacks. A root not named Par_Gen, or a
        // declaration or comment before Par_Gen, leaves PROFINET_NB_IN=7 unread, so 0x078 keeps
        // 244.
        QTest::newRow("root of another name") << QByteArray("<Other></Other>") << fallbacks;
        QTest::newRow("declaration first")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Par_Gen><PROFINET_NB_IN>"
                          "7</PROFINET_NB_IN></Par_Gen>")
            << fallbacks;
        QTest::newRow("comment first")
            << QByteArray("<!--x--><Par_Gen><PROFINET_NB_IN>7</PROFINET_NB_IN></Par_Gen>")
            << fallbacks;
        // Elements that have no field in the image change no byte.
        QTest::newRow("elements ignored by the image")
            << parGenWith(elements("Select_Device=2;MQTT_Topic_DALI_Answer=x;GSM_GPRS_PIN=1234;"
                                   "MQTT_Enable_Reprogram=1;WiFi_IP2_IP1=9"))
            << fallbacks;
    }
    void wholeImage() {
        QFETCH(QByteArray, parGen);
        QFETCH(QByteArray, expected);
        // Comparing hex text makes a mismatch print the bytes where the two images differ.
        QCOMPARE(emitted(parGen).toHex(), expected.toHex());
    }

    // Each row names a ParGen.xml body, an offset and the hex bytes expected there; only those
    // bytes are compared.
    void fields_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        const QString gateway = QStringLiteral("Ethernet_GAT1=10;Ethernet_GAT2=0;Ethernet_GAT3=0;"
                                               "Ethernet_GAT4=254;");
        // The cable gateway reaches the image only when the flag is exactly 1; 0, 01, true, a
        // leading blank or an empty flag all give ffffffff, the same as no gateway.
        QTest::newRow("gateway flag 1")
            << elements(gateway + "Ethernet_EN_GAT=1") << 0x030 << QByteArray("0a0000fe");
        for (const char* flag : {"0", "01", "true", " 1", ""})
            QTest::newRow(qPrintable(QStringLiteral("gateway flag '%1'").arg(flag)))
                << elements(gateway + "Ethernet_EN_GAT=" + flag) << 0x030 << QByteArray("ffffffff");
        // The absent IP3 shows as 00, and IP4=300 shows only its low byte, 2C, within the four
        // bytes compared.
        QTest::newRow("cable address")
            << elements("Ethernet_IP1=10;Ethernet_IP2=1;Ethernet_IP4=300") << 0x028
            << QByteArray("0a01002c");
        // An octet element that holds a child element instead of text yields the whole fallback
        // address.
        QTest::newRow("octet holding an element: fallback")
            << QStringLiteral("<Ethernet_IP1><b>1</b></Ethernet_IP1>") << 0x028
            << QByteArray("c0a8000a");

        const QString dns = QStringLiteral(
            "Eth_Conn_Primary_DNS1=1;Eth_Conn_Primary_DNS2=1;Eth_Conn_Primary_DNS3=1;"
            "Eth_Conn_Primary_DNS4=1;Eth_Conn_Secondary_DNS1=9;Eth_Conn_Secondary_DNS2=9;"
            "Eth_Conn_Secondary_DNS3=9;Eth_Conn_Secondary_DNS4=9;");
        // DNS values reach 0x58C and 0x53C only with Eth_Conn_Enable_DNS=1; otherwise both stay
        // zero. With the switch on but no values given, each takes its own fallback bytes.
        QTest::newRow("DNS off: primary")
            << elements(dns + "Eth_Conn_Enable_DNS=0") << 0x58C << QByteArray("00000000");
        QTest::newRow("DNS off: secondary")
            << elements(dns + "Eth_Conn_Enable_DNS=0") << 0x53C << QByteArray("00000000");
        QTest::newRow("DNS on: primary")
            << elements(dns + "Eth_Conn_Enable_DNS=1") << 0x58C << QByteArray("01010101");
        QTest::newRow("DNS on: secondary")
            << elements(dns + "Eth_Conn_Enable_DNS=1") << 0x53C << QByteArray("09090909");
        QTest::newRow("DNS on, fallbacks: primary")
            << elements("Eth_Conn_Enable_DNS=1") << 0x58C << QByteArray("08080808");
        QTest::newRow("DNS on, fallbacks: secondary")
            << elements("Eth_Conn_Enable_DNS=1") << 0x53C << QByteArray("08080404");

        const QString wifiGateway =
            QStringLiteral("WiFi_GAT1=10;WiFi_GAT2=0;WiFi_GAT3=0;WiFi_GAT4=1;");
        // The Wi-Fi gateway obeys its flag as the cable gateway does, and station mode still
        // writes it.
        QTest::newRow("Wi-Fi gateway flag 1")
            << elements(wifiGateway + "WiFi_EN_Gateway=1") << 0x504 << QByteArray("0a000001");
        QTest::newRow("Wi-Fi gateway flag 0")
            << elements(wifiGateway + "WiFi_EN_Gateway=0") << 0x504 << QByteArray("ffffffff");
        QTest::newRow("Wi-Fi gateway in station mode")
            << elements(wifiGateway + "WiFi_EN_Gateway=1;WiFi_Type=1") << 0x504
            << QByteArray("0a000001");
        // The twelve bytes at 0x508, just after the Wi-Fi gateway at 0x504, stay zero whatever the
        // WiFi_IP2_ elements hold.
        QTest::newRow("second group never read")
            << elements("WiFi_Type=1;WiFi_IP2_IP1=1;WiFi_IP2_IP2=2;WiFi_IP2_IP3=3;WiFi_IP2_IP4=4;"
                        "WiFi_IP2_SM1=255;WiFi_IP2_EN_Gateway=1;WiFi_IP2_GAT1=7")
            << 0x508 << QByteArray(24, '0');

        const QString accessPoint = QStringLiteral(
            "WiFi_EN_DHCP=1;WiFi_Secure_Type=2;WiFi_DHCP_First_IP1=10;WiFi_DHCP_First_IP2=0;"
            "WiFi_DHCP_First_IP3=0;WiFi_DHCP_First_IP4=5;WiFi_DHCP_SM1=255;WiFi_DHCP_SM2=255;"
            "WiFi_DHCP_SM3=255;WiFi_DHCP_SM4=0;WiFi_Lease_Time=100;WiFi_Max_Client=3;"
            "WiFi_Channel=6;WiFi_SSID=net;WiFi_IP1=10;WiFi_IP2=1;WiFi_IP3=1;WiFi_IP4=1;");
        // 0x4EA .. 0x4FB: DHCP server, security, first address, mask, lease, clients, mode,
        // channel, automatic channel.
        QTest::newRow("access point group") << elements(accessPoint + "WiFi_Type=0") << 0x4EA
                                            << QByteArray("0102"
                                                          "0a000005"
                                                          "ffffff00"
                                                          "64000000"
                                                          "04"
                                                          "00"
                                                          "06"
                                                          "00");
        // In station mode the whole group stays zero except the mode byte, 01, even though the
        // same DHCP and channel elements are present; the SSID and the Wi-Fi address below are
        // written in either mode.
        QTest::newRow("station: group untouched") << elements(accessPoint + "WiFi_Type=1") << 0x4EA
                                                  << QByteArray("0000"
                                                                "00000000"
                                                                "00000000"
                                                                "00000000"
                                                                "00"
                                                                "01"
                                                                "00"
                                                                "00");
        QTest::newRow("station: SSID still filled")
            << elements(accessPoint + "WiFi_Type=1") << 0x47C << QByteArray("6e657400");
        QTest::newRow("station: address still filled")
            << elements(accessPoint + "WiFi_Type=1") << 0x4FC << QByteArray("0a010101");
        // The channel byte comes first, then the automatic byte. Channel 0 sets automatic, a
        // non-number falls back to channel 1, and 256 keeps only its low byte, 0, which then also
        // reads as automatic.
        QTest::newRow("channel 0: automatic")
            << elements("WiFi_Channel=0") << 0x4FA << QByteArray("0001");
        QTest::newRow("channel x: fallback 1")
            << elements("WiFi_Channel=x") << 0x4FA << QByteArray("0100");
        QTest::newRow("channel 256: byte 0, automatic")
            << elements("WiFi_Channel=256") << 0x4FA << QByteArray("0001");
        // The client count is stored one higher, so 4 gives 05; a non-number gives the fallback
        // 0A.
        QTest::newRow("four clients stored 5")
            << elements("WiFi_Max_Client=4") << 0x4F8 << QByteArray("05");
        QTest::newRow("clients x: ten")
            << elements("WiFi_Max_Client=x") << 0x4F8 << QByteArray("0a");
        // The expected bytes show 300 (0x012C) taking two bytes: 2C in the second octet's place
        // and 01 over the third octet. The first and fourth octets keep their fallbacks, C0 and
        // C8.
        QTest::newRow("DHCP address octet 300 spills")
            << elements("WiFi_DHCP_First_IP2=300") << 0x4EC << QByteArray("c02c01c8");
        // Cable DHCP sets the low bit and Wi-Fi DHCP the next one, so both give 03; true counts as
        // off, which leaves 02.
        QTest::newRow("DHCP flags both") << elements("Eth_Conn_DHCP_Cable=1;Eth_Conn_DHCP_WiFi=1")
                                         << 0x4E8 << QByteArray("0300");
        QTest::newRow("DHCP flag Wi-Fi")
            << elements("Eth_Conn_DHCP_Cable=true;Eth_Conn_DHCP_WiFi=1") << 0x4E8
            << QByteArray("0200");

        // The name field takes at most 31 characters plus a zero, in 32 bytes from 0x514; the
        // bytes from 0x534 to 0x537 after it stay zero.
        QTest::newRow("device name of 40 characters")
            << elements("Eth_Conn_Device_Name=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd") << 0x514
            << QByteArray("4142434445464748494a4b4c4d4e4f505152535455565758595a3031323334"
                          "00"
                          "00000000"); // 0x534 .. 0x537 untouched
        // Each character takes one byte: é keeps its Latin-1 value E9, while the character above
        // Latin-1 appears as 00.
        QTest::newRow("device name beyond Latin-1")
            << elements(QString::fromUtf8("Eth_Conn_Device_Name=a\xC4\x80\xC3\xA9z")) << 0x514
            << QByteArray("6100e97a00");
        // The SSID field is 32 bytes with no room for a terminator: the zero checked is the first
        // byte of the empty pass phrase at 0x49C. Forty characters are cut to the same 32.
        QTest::newRow("SSID of 32 characters fills its field")
            << elements("WiFi_SSID=" + repeated("s", 32)) << 0x47C
            << QByteArray(QByteArray("73").repeated(32) + "00");
        QTest::newRow("SSID of 40 characters is cut")
            << elements("WiFi_SSID=" + repeated("s", 40)) << 0x47C
            << QByteArray(QByteArray("73").repeated(32) + "00");
        // 64 characters fill the pass phrase. For 70 characters, the zero after them and the 13
        // further zeros up to 0x4EA show the surplus is dropped and the DHCP flags at 0x4E8 stay
        // clear.
        QTest::newRow("pass phrase of 64 characters")
            << elements("WiFi_PWD=" + repeated("p", 64)) << 0x49C
            << QByteArray(QByteArray("70").repeated(64) + "00");
        QTest::newRow("pass phrase of 70 characters is cut")
            << elements("WiFi_PWD=" + repeated("p", 70)) << 0x49C
            << QByteArray(QByteArray("70").repeated(64) + QByteArray("00").repeated(12) + "0000");

        // The counts are 32-bit little-endian: -5 becomes its two's complement, and both $ and 0x
        // mark hexadecimal.
        QTest::newRow("input area -5")
            << elements("PROFINET_NB_IN=-5") << 0x078 << QByteArray("fbffffff");
        QTest::newRow("output area $1F")
            << elements("PROFINET_NB_OUT=$1F") << 0x074 << QByteArray("1f000000");
        QTest::newRow("output area 0x100")
            << elements("PROFINET_NB_OUT=0x100") << 0x074 << QByteArray("00010000");
        // Leading blanks are skipped, but a trailing blank makes the whole value fall back to 244,
        // as an empty value does.
        QTest::newRow("leading blanks read")
            << elements("PROFINET_NB_OUT=  12") << 0x074 << QByteArray("0c000000");
        QTest::newRow("trailing blank: fallback")
            << elements("PROFINET_NB_OUT=12 ") << 0x074 << QByteArray("f4000000");
        QTest::newRow("empty: fallback")
            << elements("PROFINET_NB_OUT=") << 0x074 << QByteArray("f4000000");
        // The station number is one byte, so 300 keeps 0x2C.
        QTest::newRow("station 300 keeps 8 bits")
            << elements("PROFIBUS_ID_Device=300") << 0x081 << QByteArray("2c");
    }
    void fields() {
        QFETCH(QString, body);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        const QByteArray image = emitted(parGenWith(body));
        // bytes is hex text with two characters per byte, hence the halved length.
        QCOMPARE(image.mid(offset, bytes.size() / 2).toHex(), bytes);
    }

    // The text fields are filled to their maximum (32 SSID, 64 pass phrase and 31 device-name
    // characters), so every character lands in the image and counts toward the sum at 0x7FC.
    void checksumIsTheSumOfTheOtherBytes() {
        // Every text field full of 0xFF characters: the sum grows large but stays exact.
        const QByteArray image = emitted(parGenWith(elements(
            "WiFi_SSID=" + QString(32, QChar(0xFF)) + ";WiFi_PWD=" + QString(64, QChar(0xFF)) +
            ";Eth_Conn_Device_Name=" + QString(31, QChar(0xFF)))));
        // The fallback image sums to 7558; 127 characters of 255 add 32385.
        QCOMPARE(image.mid(0x7FC).toHex(), QByteArray("079c0000")); // 39943 = 0x9C07
    }
};

QTEST_GUILESS_MAIN(TestParamImage)
#include "test_param_image.moc"
