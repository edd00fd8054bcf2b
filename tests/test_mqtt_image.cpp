// The MQTT image byte for byte. Every expected image below is written out by hand from the
// image's field tables: offset, width and value of each field, little-endian.

#include "common/app_error.h"
#include "common/xml_read.h"
#include "images/mqtt_image.h"
#include "images/mqtt_image_header.h"
#include "images/mqtt_image_text.h"
#include "support/par_gen_files.h"
#include "support/test_support.h"
#include "support/topic_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The image built the way the compile run builds it; parGenXml empty means no ParGen.xml,
// topicXml empty means no MQTT_Set_Topic.xml.
QByteArray buildImage(const QByteArray& parGenXml, const QByteArray& topicXml,
                      const QString& certificatesDir = QString()) {
    // The temporary folder only holds the topic file; it is removed when the helper returns, after
    // the image has already been copied out of the buffer.
    QTemporaryDir dir;
    MqttRecords mqtt;
    // Every build starts from reset records; resetClearsAnEarlierBuild shows that this brings back
    // the all-zero header that withoutAnyFile expects.
    resetMqttRecords(mqtt);
    // Without ParGen.xml the header keeps its reset values, so Mode, Time_Poll, port and NTP poll
    // stay 0, as in withoutAnyFile, rather than taking the 2, 10, 1883 and 1000 that an empty
    // ParGen gives.
    if (!parGenXml.isEmpty()) {
        const ParGenFile parGen = parseParGen(parGenXml, QStringLiteral("ParGen.xml"));
        // certificatesDir is the folder in which certificate names from ParGen are looked up;
        // certificateInTheImage passes one, and the other tests leave it empty.
        fillMqttHeader(mqtt, ParGenValues(parGen), certificatesDir);
    }
    const QString topicPath = dir.filePath(QStringLiteral("MQTT_Set_Topic.xml"));
    // With empty topicXml no file is written, so readTopicFile gets a path to a file that does not
    // exist. prepareMqttRecords still runs, and it yields no rules.
    if (!topicXml.isEmpty()) writeTestFile(topicPath, topicXml);
    // This runs after fillMqttHeader. withoutParGenOnlyTheFirstSubscribeRuleCounts shows that the
    // rules come out differently when no ParGen values were filled in.
    prepareMqttRecords(mqtt, readTopicFile(topicPath), topicPath);
    // The last argument is the last index the image may use: imageThatDoesNotFitIsRefused fits 522
    // bytes with 521 and refuses them with 520. Passing size - 1 therefore allows the whole
    // buffer.
    QByteArray buffer(MqttImageBufferSize, '\0');
    // buildMqttImage returns the position after the last byte written; with a start offset of 0
    // that position equals the image length.
    const qint64 length = buildMqttImage(mqtt, MqttImageBase, 0, buffer, MqttImageBufferSize - 1);
    // Only the image's own bytes are kept, so the size checks in the tests see exactly the built
    // length.
    return buffer.left(length);
}

// The rules given, with Option_Allow_CR_LF allowCrLf.
QByteArray topicRules(const QString& publishRows, const QString& subscribeRows,
                      const QString& allowCrLf = QStringLiteral("N")) {
    // topicRules only builds the file text; the option element comes from topicOptions and sits
    // inside the same file as both lists.
    return topicFile(publishRows.toUtf8(), subscribeRows.toUtf8(),
                     topicOptions(allowCrLf.toUtf8()));
}

// Publish row with every attribute set. Time " 500 " is trimmed to 500 (F4010000), Dimension 2
// becomes Length 0200, DataType Int becomes type 1, and OnChange, OnTimer and Swap together give
// the options word 05010000.
const QString PublishT = QStringLiteral(
    R"(<row Topic="t" Retained="N" QoS="0" DataType="Int" Dimension="2" Position="3" )"
    R"(IPAddress="" FormatHex="N" InputTemplate="" Template="$VALUE$" OnChange="Y" OnCMD="N" )"
    R"(OnTimer="Y" Time=" 500 " Swap="Y" Swap_Word="N" Mnemonic="m"/>)");

// The header of an image whose every text is empty: only the numbers given differ.
QByteArray emptyTextHeader(const char* modeTimePoll, const char* port, const char* rules,
                           const char* ntpPoll) {
    // Each text reference in the header points at offset 220 (0xDC, written DC000800 with the base
    // bytes 0800), the single zero byte that every empty text shares. The header is 220 bytes, and
    // the image 221 with that byte.
    return QByteArray::fromHex(QByteArray(modeTimePoll) + // 0 Mode, 4 Time_Poll
                               "DC000800" +               // 8 Server_Address_Add -> 220
                               port +                     // 12 Server_Port
                               "4D515443"
                               "00000000"
                               "04"                       // 14 MQTC, 18 version, 22 MQTT 4
                               "000000000000000000000000" // 23 ClientID
                               "0000"
                               "00"
                               "00" // 35 keep-alive, clean, will flag
                               "4D515457"
                               "00000000"                 // 39 MQTW, 43 version
                               "000000000000000000000000" // 47 will topic
                               "000000000000000000000000" // 59 will message
                               "00"
                               "00"                       // 71 retained, 72 QoS
                               "000000000000000000000000" // 73 user name
                               "000000000000000000000000" // 85 password
                               + QByteArray(rules) +      // 97 .. 120
                               "00000000"
                               "00000000" // 121 TLS flag, 125 server auth
                               "DC000800"
                               "00000000" // 129 server cert add, 133 len
                               "00000000" // 137 client auth
                               "DC000800"
                               "00000000" // 141 client cert add, 145 len
                               "DC000800"
                               "00000000"                 // 149 client key add, 153 len
                               "00000000"                 // 157 key password flag
                               "DC000800"                 // 161 key pass add
                               "DC000800"                 // 165 NTP add
                               + ntpPoll +                // 169 NTP poll
                               "00"                       // 173 on-connect flag
                               "000000000000000000000000" // 174 on-connect topic
                               "000000000000000000000000" // 186 on-connect message
                               "00"
                               "00"                       // 198 retained, 199 QoS
                               "000000000000000000000000" // 200 DALI answer topic
                               "DC000800"
                               "00000000" // 212 CA cert add, 216 len
                               "00");     // 220 the empty text
}

// With no rules both counts n and m are 0. The list addresses then hold offset 0 plus the base
// (00000800) and not 220, unlike empty texts.
const char* NoRules = "00000000"
                      "00000800"
                      "00000800"
                      "00000800" // 97 n, 101/105/109 adds
                      "00000000"
                      "00000800"; // 113 m, 117 add

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows that QFETCH reads
// in the slot of the same name without the suffix.
class TestMqttImage : public QObject {
    Q_OBJECT
private slots:
    // With neither file, the image is just the 220-byte header plus the one shared zero byte: 221
    // bytes.
    void withoutAnyFile() {
        // Both empty arrays mean no ParGen.xml and no topic file, so nothing is filled in.
        const QByteArray image = buildImage({}, {});
        QCOMPARE(image.size(), 221);
        QCOMPARE(image.toHex(), emptyTextHeader("00000000"
                                                "00000000",
                                                "0000", NoRules, "00000000")
                                    .toHex());
    }

    // An empty ParGen still sets defaults: Mode 2, Time_Poll 10 (0A), port 0x075B = 1883 and NTP
    // poll 0x03E8 = 1000. One publish record of 49 bytes (221 to 270) follows the header, and then
    // its texts.
    void onePublishRule() {
        // parGen({}) stands for a ParGen.xml with no values, which is different from no ParGen.xml
        // at all (buildImage({}, ...)).
        const QByteArray image = buildImage(parGen({}), topicRules(PublishT, QString()));
        // The m field at 113 counts 1 publish rule and its address 221 (DD) is the first byte
        // after the header. Texts are packed in record order: "m" at 270, "t" at 272, "$VALUE$" at
        // 274.
        const QByteArray expected = emptyTextHeader("02000000"
                                                    "0A000000",
                                                    "5B07",
                                                    "00000000"
                                                    "00000800"
                                                    "00000800"
                                                    "00000800" // no subscribe rules
                                                    "01000000"
                                                    "DD000800", // m 1 at 221
                                                    "E8030000") +
                                    QByteArray::fromHex("0E010800" // 221 Desc_Add -> 270
                                                        "10010800"
                                                        "01000000"
                                                        "10010800" // 225 topic "t" at 272
                                                        "00"       // 237 Retained
                                                        "00000000" // 238 QoS
                                                        "DC000800" // 242 Input_Template_Add
                                                        "12010800" // 246 Output -> 274
                                                        "00000000" // 250 source IP
                                                        "03000000" // 254 Position
                                                        "0200"     // 258 Length
                                                        "0100"     // 260 Type "Int"
                                                        "F4010000" // 262 Timer 500
                                                        "05010000" // 266 on change, timed, swap
                                                        "6D00"     // 270 "m"
                                                        "7400"     // 272 "t"
                                                        "2456414C55452400"); // 274 "$VALUE$"
        // 282 = 221 header + 49 record + "m\0" (2) + "t\0" (2) + "$VALUE$\0" (8).
        QCOMPARE(image.size(), 282);
        QCOMPARE(image.toHex(), expected.toHex());
    }

    // Every header text filled from ParGen goes in the order of the header fields, starting at
    // 221, each with its own zero byte. Two fields ignore their ParGen value here: the DALI answer
    // topic stays empty despite "D", and the key password flag stays 0 although a password is
    // given.
    void headerFilledFromParGen() {
        // "$20" is read as hex, giving Time_Poll 0x20. 8883 is 0x22B3 (B322), keep-alive 60 is
        // 0x3C, and NTP poll 3600 is 0x0E10 (100E0000).
        const QByteArray pargen = parGen({{"MQTT_Enable_Single_Subscribe", "1"},
                                          {"MQTT_ASync_Send_Time", "$20"},
                                          {"MQTT_Server_URL", "S"},
                                          {"MQTT_Server_Port", "8883"},
                                          {"MQTT_Client_ID", "C"},
                                          {"MQTT_Keep_Alive", "60"},
                                          {"MQTT_Clean_Session", "1"},
                                          {"MQTT_WillFlag", "1"},
                                          {"MQTT_Will_Topic_Name", "WT"},
                                          {"MQTT_Will_Message", "WM"},
                                          {"MQTT_Will_Retained", "1"},
                                          {"MQTT_Will_QoS", "2"},
                                          {"MQTT_PublishTopicConnection", "1"},
                                          {"MQTT_Connection_Topic_Name", "OT"},
                                          {"MQTT_Connection_Message", "OM"},
                                          {"MQTT_Connection_Retained", "1"},
                                          {"MQTT_Username", "U"},
                                          {"MQTT_Password", "P"},
                                          {"MQTT_Topic_DALI_Answer", "D"},
                                          {"TLS_Enable", "1"},
                                          {"TLS_En_Server_Auth", "1"},
                                          {"TLS_En_Client_Auth", "1"},
                                          {"TLS_Server_Auth_Certificate", "sc"},
                                          {"TLS_Client_CA_Certificate", "ca"},
                                          {"TLS_Client_Auth_Certificate", "cc"},
                                          {"TLS_Client_Auth_Key", "ck"},
                                          {"TLS_Client_Auth_Key_Password", "kp"},
                                          {"NTP_Server_URL", "N"},
                                          {"NTP_Poll_Time", "3600"}});
        // Trace of the text addresses: "S\0" takes 221 and 222, so "C" lands at 223, "WT" at 225,
        // "WM" at 228 (225 + 3), "U" at 231 and so on, up to "ca" at 255, which ends at 257.
        const QByteArray expected =
            QByteArray::fromHex("02010000"
                                "20000000" // 0 Mode 0x102, 4 Time_Poll $20
                                "DD000800"
                                "B322" // 8 "S" at 221, 12 port 8883
                                "4D515443"
                                "00000000"
                                "04" // 14 MQTC, 18, 22
                                "DF000800"
                                "01000000"
                                "DF000800" // 23 ClientID "C" at 223
                                "3C00"
                                "01"
                                "01" // 35 keep-alive 60, clean, will
                                "4D515457"
                                "00000000" // 39 MQTW, 43
                                "E1000800"
                                "02000000"
                                "E1000800" // 47 "WT" at 225
                                "E4000800"
                                "02000000"
                                "E4000800" // 59 "WM" at 228
                                "01"
                                "02" // 71 retained, 72 QoS 2
                                "E7000800"
                                "01000000"
                                "E7000800" // 73 "U" at 231
                                "E9000800"
                                "01000000"
                                "E9000800" // 85 "P" at 233
                                "00000000"
                                "00000800"
                                "00000800"
                                "00000800"
                                "00000000"
                                "00000800" // 97 .. 120
                                "01000000"
                                "01000000" // 121 TLS, 125 server auth
                                "EB000800"
                                "02000000" // 129 "sc" at 235
                                "01000000" // 137 client auth
                                "EE000800"
                                "02000000" // 141 "cc" at 238
                                "F1000800"
                                "02000000" // 149 "ck" at 241
                                "00000000" // 157
                                "F4000800" // 161 "kp" at 244
                                "F7000800" // 165 "N" at 247
                                "100E0000" // 169 NTP poll 3600
                                "01"       // 173 on-connect flag
                                "F9000800"
                                "02000000"
                                "F9000800" // 174 "OT" at 249
                                "FC000800"
                                "02000000"
                                "FC000800" // 186 "OM" at 252
                                "01"
                                "00"                       // 198, 199
                                "000000000000000000000000" // 200 DALI answer: always empty
                                "FF000800"
                                "02000000" // 212 "ca" at 255
                                "00"       // 220
                                "5300"
                                "4300"
                                "575400"
                                "574D00"
                                "5500"
                                "5000" // 221 .. 234
                                "736300"
                                "636300"
                                "636B00"
                                "6B7000"
                                "4E00" // 235 .. 248
                                "4F5400"
                                "4F4D00"
                                "636100"); // 249 .. 257
        // No topic file is passed, so the rule area at 97 to 120 is the same empty block as
        // NoRules.
        QCOMPARE(buildImage(pargen, {}).toHex(), expected.toHex());
    }

    // Subscribe record: CR LF is removed from the topic but kept in the template, although the
    // option is the default "N". DataType " sint " is trimmed and matched without case (code 4),
    // and Swap_Word "y" counts as set.
    void oneSubscribeRule() {
        const QString row = QStringLiteral(
            R"(<row Topic="a/b&#13;&#10;" Retained="" QoS="1" DataType=" sint " Dimension="2" )"
            R"(Position="5" Template="x&#13;&#10;$VALUE$" Swap="Y" Swap_Word="y" Mnemonic="z"/>)");
        // A subscribe record carries its filter text inline: the reference at 221 is followed by
        // "a/b\0" at 233. QoS therefore sits at 237 and Position/Length at 241, the three
        // addresses listed in the n block.
        const QByteArray expected =
            emptyTextHeader("02000000"
                            "0A000000",
                            "5B07",
                            "01000000"
                            "DD000800"
                            "ED000800"
                            "F1000800" // n 1: 221, 237, 241
                            "00000000"
                            "00000800",
                            "E8030000") +
            QByteArray::fromHex("E9000800"
                                "03000000"
                                "E9000800" // 221 filter "a/b" at 233
                                "612F6200" // 233
                                "01000000" // 237 QoS 1
                                "05000000"
                                "02000000" // 241 Position, Length
                                "04030000" // 249 SINT, both swaps
                                "0C010800" // 253 template at 268
                                "DC000800" // 257 output template: empty
                                "00000000"
                                "0000"
                                "00"                       // 261 IP, port, protocol
                                "780D0A2456414C55452400"); // 268 template keeps CR LF
        // The rule goes into the subscribe list only; the publish count stays 0.
        QCOMPARE(buildImage(parGen({}), topicRules(QString(), row)).toHex(), expected.toHex());
    }

    // QoS "oops" in the third row raises no error, which shows that rows after the first are never
    // read when there is no ParGen.
    void withoutParGenOnlyTheFirstSubscribeRuleCounts() {
        // Without ParGen.xml the rules carry no data type, length or position, and the later
        // rows are not even read (the third one's QoS would not convert).
        const QString rows = QStringLiteral(
            R"(<row Topic="a" Retained="" QoS="2" DataType="Int" Dimension="4" Position="7" )"
            R"(Template="@x0.8@" Swap="Y" Mnemonic=""/><row Topic="b" Retained="" QoS="0" )"
            R"(Mnemonic=""/><row Topic="c" Retained="" QoS="oops" Mnemonic=""/>)");
        // Every header number is 0 here, NTP poll included, because no ParGen values were filled.
        // The filter "a\0" is 2 bytes, so QoS moves to 235 and Position/Length to 239.
        const QByteArray expected = emptyTextHeader("00000000"
                                                    "00000000",
                                                    "0000",
                                                    "01000000"
                                                    "DD000800"
                                                    "EB000800"
                                                    "EF000800" // n 1: 221, 235, 239
                                                    "00000000"
                                                    "00000800",
                                                    "00000000") +
                                    QByteArray::fromHex("E9000800"
                                                        "01000000"
                                                        "E9000800" // 221 filter "a" at 233
                                                        "6100"     // 233
                                                        "02000000" // 235 QoS 2
                                                        "00000000"
                                                        "00000000" // 239 Position, Length: 0
                                                        "00010000" // 247 swap bytes only
                                                        "0A010800"
                                                        "DC000800" // 251 template at 266
                                                        "00000000"
                                                        "0000"
                                                        "00"               // 259
                                                        "4078302E384000"); // 266 "@x0.8@"
        // Dimension 4 and Position 7 are dropped (both 0 in the image). The template "@x0.8@" is
        // copied as plain text because it holds no @b field.
        QCOMPARE(buildImage({}, topicRules(QString(), rows)).toHex(), expected.toHex());
    }

    // For Option_Allow_CR_LF only upper-case "Y" keeps line breaks in publish templates;
    // lower-case "y" removes them, just as "N" does.
    void lineBreaks_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("templateBytes");
        QTest::newRow("Y keeps them") << "Y" << QByteArray("a\r\nb");
        QTest::newRow("y removes them") << "y" << QByteArray("ab");
        QTest::newRow("N removes them") << "N" << QByteArray("ab");
    }
    // Whatever the option, the topic loses its CR LF. Retained="y" (lower case) still writes 01.
    void lineBreaks() {
        QFETCH(QString, option);
        QFETCH(QByteArray, templateBytes);
        const QString row = QStringLiteral(
            R"(<row Topic="t&#13;&#10;" Retained="y" QoS="1" Template="a&#13;&#10;b" Mnemonic=""/>)");
        // The row is a publish row; the option decides only what happens to its template bytes.
        const QByteArray image = buildImage(parGen({}), topicRules(row, QString(), option));
        // Publish record at 221: the empty description points at 220, the topic "t" (line
        // break removed whatever the option) sits at 270, the template at 272.
        const QByteArray recordStart = QByteArray::fromHex("DC000800"
                                                           "0E010800"
                                                           "01000000"
                                                           "0E010800"
                                                           "01"
                                                           "01000000"
                                                           "DC000800"
                                                           "10010800");
        // The eight fields checked run from the description reference up to the output-template
        // address, which is 272 (0x110) because "t\0" takes 270 and 271.
        QCOMPARE(image.mid(221, recordStart.size()).toHex(), recordStart.toHex());
        // The empty Mnemonic writes no text, so the text area starts with the topic at 270,
        // followed directly by the template and its zero byte.
        QCOMPARE(image.mid(270), QByteArray("t\0", 2) + templateBytes + QByteArray(1, '\0'));
    }

    // A row whose Topic and QoS are empty and whose Mnemonic is blank counts as empty even with
    // Retained="Y". It is skipped, and reading goes on to the next row.
    void emptyRowsAreNotTaken() {
        // An empty row (check boxes aside) is skipped, never the end of the list: the image
        // holds the first and the third rule, as if the second row were not there.
        const QString rows = QStringLiteral(R"(<row Topic="a" Retained="N" QoS="0" Mnemonic=""/>)"
                                            R"(<row Topic="" Retained="Y" QoS="" Mnemonic=" "/>)"
                                            R"(<row Topic="c" Retained="N" QoS="2" Mnemonic=""/>)");
        // The empty middle row produces no record, so only two publish records follow the header.
        const QByteArray image = buildImage(parGen({}), topicRules(rows, QString()));
        // m = 2 at 113 with the list at 221: the empty row was not counted.
        QCOMPARE(image.mid(113, 8).toHex(), QByteArray("02000000dd000800"));
        // Second record at 270: the third row's QoS 2.
        QCOMPARE(image.mid(287, 4).toHex(), QByteArray("02000000"));
        // Defaults of the missing attributes in the first record: Length 4, the "$VALUE$"
        // template (at 221 + 2*49 = 319 after "a"), no options.
        QCOMPARE(image.mid(221 + 37, 2).toHex(), QByteArray("0400"));
        // The options word is at record offset 45 (266 - 221); missing OnChange, OnTimer and Swap
        // attributes leave it 0.
        QCOMPARE(image.mid(221 + 45, 4).toHex(), QByteArray("00000000"));
        // A missing Template attribute defaults to "$VALUE$". Compare utf8Texts, where an empty
        // Template attribute stays empty.
        QCOMPARE(image.mid(319, 10), QByteArray("a\0$VALUE$\0", 10));
        const QString withoutEmptyRow =
            QStringLiteral(R"(<row Topic="a" Retained="N" QoS="0" Mnemonic=""/>)"
                           R"(<row Topic="c" Retained="N" QoS="2" Mnemonic=""/>)");
        // Byte-for-byte equality with the two-row file proves that the empty row left no trace
        // anywhere in the image.
        QCOMPARE(image, buildImage(parGen({}), topicRules(withoutEmptyRow, QString())));
    }

    // Timer (record offset 41) and options word (offset 45) for each case. "y" counts as on, " 250
    // " is trimmed to 0xFA, and a time that is not a number still sets the timed bit 0x04 but with
    // timer 0.
    void timer_data() {
        QTest::addColumn<QString>("onTimer");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QByteArray>("timerAndOptions");
        QTest::newRow("timed, blanks trimmed") << "y"
                                               << " 250 " << QByteArray("fa00000004000000");
        QTest::newRow("not timed") << "N"
                                   << "250" << QByteArray("0000000000000000");
        QTest::newRow("timed, no number") << "Y"
                                          << "abc" << QByteArray("0000000004000000");
        // An empty OnTimer is neither on nor off; it writes nothing, exactly as "N" does.
        QTest::newRow("never touched") << ""
                                       << "250" << QByteArray("0000000000000000");
    }
    // Only the eight bytes from record offset 41 are compared: the timer and then the options
    // word.
    void timer() {
        QFETCH(QString, onTimer);
        QFETCH(QString, time);
        QFETCH(QByteArray, timerAndOptions);
        const QString row = QStringLiteral(R"(<row Topic="t" Retained="N" QoS="0" Mnemonic="" )"
                                           R"(OnTimer="%1" Time="%2"/>)")
                                .arg(onTimer, time);
        const QByteArray image = buildImage(parGen({}), topicRules(row, QString()));
        // The expected value in the data rows is lower-case hex, which matches what toHex
        // produces.
        QCOMPARE(image.mid(221 + 41, 8).toHex(), timerAndOptions);
    }

    // Reference lengths count UTF-8 bytes, not characters.
    void utf8Texts() {
        // "ä" is two UTF-8 bytes; its reference carries length 2.
        const QString row =
            QStringLiteral(R"(<row Topic="ä" Retained="N" QoS="0" Mnemonic="" Template=""/>)");
        const QByteArray image = buildImage(parGen({}), topicRules(row, QString()));
        // The topic reference at 225 holds address 270 (0x10E) twice around the length 2.
        QCOMPARE(image.mid(225, 12).toHex(), QByteArray("0e010800020000000e010800"));
        // An empty template stays empty: it points at the zero byte at 220.
        QCOMPARE(image.mid(221 + 25, 4).toHex(), QByteArray("dc000800"));
        // With the mnemonic and template both empty, the only text written is the topic: C3 A4 and
        // its zero byte.
        QCOMPARE(image.mid(270), QByteArray("\xC3\xA4\0", 3));
    }

    // Each row pairs a topic file with words the error message must hold. Rows count from 1, so
    // "row 2" names the row after the valid first row.
    void refusedRows_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("inMessage");
        const QString ok = QStringLiteral(R"(<row Topic="t" Retained="N" QoS="0" Mnemonic=""/>)");
        QTest::newRow("empty QoS")
            << topicRules(ok + R"(<row Topic="t" Retained="N" QoS="" Mnemonic=""/>)", {})
            << QStringList{"MQTT_Publish", "row 2", "QoS"};
        QTest::newRow("QoS not a number")
            << topicRules({}, R"(<row Topic="t" Retained="" QoS="x" Mnemonic=""/>)")
            << QStringList{"MQTT_Subscribe", "row 1", "\"x\""};
        // Each case removes one required attribute from the valid row with the pattern '
        // Name="..."', and the resulting row follows a valid first row.
        for (const char* missing : {"Topic", "Retained", "QoS", "Mnemonic"}) {
            QString row = ok;
            row.replace(QRegularExpression(QStringLiteral(" %1=\"[^\"]*\"").arg(missing)),
                        QString());
            QTest::newRow(qPrintable(QStringLiteral("publish without %1").arg(missing)))
                << topicRules(ok + row, {}) << QStringList{"MQTT_Publish", "row 2", missing};
        }
        // A subscribe row that has only QoS is refused for its missing Topic. In
        // emptyRowsAreNotTaken, by contrast, an empty publish row is skipped, not refused.
        QTest::newRow("subscribe without Topic") << topicRules({}, R"(<row QoS="0"/>)")
                                                 << QStringList{"MQTT_Subscribe", "row 1", "Topic"};
        QTest::newRow("subscribe without QoS")
            << topicRules({}, R"(<row Topic="t" Retained="" Mnemonic=""/>)")
            << QStringList{"MQTT_Subscribe", "row 1", "QoS"};
        // A blank Topic together with a QoS and a mnemonic counts as content, so the row is
        // refused instead of being skipped as empty.
        QTest::newRow("content but no topic")
            << topicRules(ok + R"(<row Topic=" " Retained="N" QoS="1" Mnemonic="m"/>)", {})
            << QStringList{"MQTT_Publish", "row 2", "the topic is missing"};
        // Each of the two lists must be present; the one that is missing is named in the message.
        QTest::newRow("no publish list")
            << QByteArray("<MQTT_Set_Topic><MQTT_Subscribe/></MQTT_Set_Topic>")
            << QStringList{"MQTT_Publish"};
        QTest::newRow("no subscribe list")
            << QByteArray("<MQTT_Set_Topic><MQTT_Publish/></MQTT_Set_Topic>")
            << QStringList{"MQTT_Subscribe"};
        QTest::newRow("declaration first: no lists")
            << QByteArray("<?xml version=\"1.0\"?><MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe/>"
                          "</MQTT_Set_Topic>")
            << QStringList{"MQTT_Publish"};
        QTest::newRow("not well-formed")
            << QByteArray("<MQTT_Set_Topic><MQTT_Publish></MQTT_Set_Topic>")
            << QStringList{"line 1"};
    }
    // Any AppError passes, provided its message names the topic file and holds every listed part.
    // A build that does not throw fails at QFAIL.
    void refusedRows() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, inMessage);
        try {
            buildImage(parGen({}), file);
            QFAIL("the build went through");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("MQTT_Set_Topic.xml")),
                     qPrintable(e.message()));
            for (const QString& part : inMessage)
                QVERIFY2(e.message().contains(part), qPrintable(e.message()));
        }
    }

    // Whatever their order in the file: a fault in the XML first, then a missing list, then
    // the publish rows, then the subscribe rows.
    void faultsInTheirOrder_data() {
        // The first row puts the subscribe rows before the publish rows and still gets the publish
        // error. The second and third rows add a refused publish row, so it is the missing list or
        // the XML error that must be reported instead.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("inMessage");
        QTest::newRow("subscribe rows before publish rows")
            << QByteArray("<R><MQTT_Subscribe><row QoS=\"0\"/></MQTT_Subscribe><MQTT_Publish>"
                          "<row QoS=\"0\"/></MQTT_Publish></R>")
            << "row 1 of MQTT_Publish has no Topic attribute";
        QTest::newRow("refused row, then no subscribe list")
            << QByteArray("<R><MQTT_Publish><row QoS=\"0\"/></MQTT_Publish></R>")
            << "holds no MQTT_Subscribe list";
        QTest::newRow("refused row, then not well-formed")
            << QByteArray(
                   "<R><MQTT_Publish><row QoS=\"0\"/></MQTT_Publish><MQTT_Subscribe/>\n<x></R>")
            << "line 2, column ";
    }
    // Only the first fault is reported, so the test looks for one piece of text per row.
    void faultsInTheirOrder() {
        QFETCH(QByteArray, file);
        QFETCH(QString, inMessage);
        try {
            buildImage(parGen({}), file);
            QFAIL("the build went through");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(inMessage), qPrintable(e.message()));
        }
    }

    // The option comes after the lists in the file and still decides for every publish
    // template; a later list of the same name adds no rules.
    void optionAfterTheListsAndFirstListsOnly() {
        // The template has a bare LF, which the option either keeps or removes.
        const QString row = QStringLiteral(
            R"(<row Topic="t" Retained="N" QoS="1" Template="a&#10;b" Mnemonic=""/>)");
        // No option element is written here; the loop adds it after the lists.
        const QByteArray rules = topicFile(row.toUtf8(), QByteArray());
        // The second subscribe list holds a row with no attributes, which would be refused if it
        // were read (see "subscribe without Topic"). A successful build therefore shows that the
        // later lists are ignored.
        const QByteArray extra = "<MQTT_Publish>" + row.toUtf8() +
                                 "</MQTT_Publish><MQTT_Subscribe><row/></MQTT_Subscribe>";
        for (const char* option : {"Y", "N"}) {
            // The extra lists and then the option are put just before the closing root tag, so the
            // option comes last in the file.
            const QByteArray file = QByteArray(rules).replace(
                "</MQTT_Set_Topic>", extra + topicOptions(option) + "</MQTT_Set_Topic>");
            const QByteArray image = buildImage(parGen({}), file);
            QCOMPARE(image.mid(97, 4).toHex(), QByteArray("00000000"));  // no subscribe rule
            QCOMPARE(image.mid(113, 4).toHex(), QByteArray("01000000")); // one publish rule
            // Mnemonic is empty and "t\0" takes 270 and 271, so the template starts at 272. Only
            // "Y" keeps the LF.
            QCOMPARE(image.mid(272), QByteArray(option == QByteArray("Y") ? "a\nb" : "ab") + '\0');
        }
    }

    // Codes are matched after trimming and without regard to case. Both the empty text and unknown
    // names such as "Double" give 0, the same code as String.
    void dataTypeCode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("code");
        QTest::newRow("String") << "String" << 0u;
        QTest::newRow("Int") << "Int" << 1u;
        QTest::newRow("Float") << "Float" << 2u;
        QTest::newRow("Base64") << "Base64" << 3u;
        QTest::newRow("sint lower case") << "sint" << 4u;
        QTest::newRow("blanks around") << "  INT " << 1u;
        QTest::newRow("empty") << "" << 0u;
        QTest::newRow("other") << "Double" << 0u;
    }
    void dataTypeCode() {
        QFETCH(QString, text);
        QFETCH(uint, code);
        // The leading :: calls the free function of that name, not the test slot, which has the
        // same name.
        QCOMPARE(::dataTypeCode(text), quint32(code));
    }

    // Fields look like @b<offset>.<count>@. position is the smallest offset / 8. length runs to
    // (offset + count) / 8, that byte included. Example: "@b8.4@" gives 8 / 8 = 1 and 12 / 8 = 1,
    // so position 1 and length 1; "@b0.8@" gives 8 / 8 = 1, so length 2.
    void scanBitFields_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<uint>("position");
        QTest::addColumn<uint>("length");
        QTest::newRow("no @") << "$VALUE$" << false << 0u << 0u;
        QTest::newRow("one @") << "a@b" << false << 0u << 0u;
        QTest::newRow("bit 0, 8 bits") << "@b0.8@" << true << 0u << 2u;
        QTest::newRow("bit 8, 4 bits") << "{\"v\":@b8.4@}" << true << 1u << 1u;
        QTest::newRow("two fields") << "@b0.8@,@b16.8@" << true << 0u << 4u;
        // The smallest offset, 17, gives position 2, and the largest end, 40 + 2 = 42, gives byte
        // 5, so length = 5 - 2 + 1 = 4.
        QTest::newRow("unordered fields") << "@b40.2@ @b17.3@" << true << 2u << 4u;
        QTest::newRow("blanks in numbers") << "@b 16 . 8 @" << true << 2u << 2u;
        QTest::newRow("zero bits: no field") << "@b8.0@" << false << 0u << 0u;
        // With no dot the whole number is the count: 12 bits from offset 0 end at 12 / 8 = 1, so
        // length 2.
        QTest::newRow("no dot: all is count, offset 0") << "@b12@" << true << 0u << 2u;
        // Letters convert to 0, and a field with 0 bits is not a field.
        QTest::newRow("letters give 0") << "@bx.y@" << false << 0u << 0u;
        // "@b100.8" has no closing @, so only "@b8.8@" counts: position 1, end 16 / 8 = 2, so
        // length 2.
        QTest::newRow("unclosed second field ignored") << "@b8.8@ @b100.8" << true << 1u << 2u;
        // -4 / 8 truncates to 0. The end -4 + 8 = 4 gives byte 0, so length 1.
        QTest::newRow("negative offset truncates toward zero") << "@b-4.8@" << true << 0u << 1u;
    }
    void scanBitFields() {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(uint, position);
        QFETCH(uint, length);
        const auto range = ::scanBitFields(text);
        QCOMPARE(range.has_value(), found);
        if (found) {
            QCOMPARE(range->position, quint32(position));
            QCOMPARE(range->length, quint32(length));
        }
    }

    // The loop writes fields at offsets 0 to 8 * (MaxBitFields - 1), each 8 bits wide. The last of
    // them ends at 808, so with the 101 fields in the test name the range is bytes 0 to 101.
    void scanBitFieldsTakesAtMost101Fields() {
        QString text;
        // A trailing blank separates each field from the next.
        for (int i = 0; i < MaxBitFields; ++i)
            text += QStringLiteral("@b%1.8@ ").arg(8 * i);
        // Field 102 would reach byte 1000; it is not taken.
        text += QStringLiteral("@b8000.8@");
        // If the extra field at 8000 were taken, the length would reach byte 1000 instead of 101.
        const auto range = ::scanBitFields(text);
        QVERIFY(range);
        QCOMPARE(range->position, 0u);
        QCOMPARE(range->length, 102u); // last bit 808 -> byte 101
    }

    // In a subscribe row, a template with @b fields decides Position and Length, overriding
    // Dimension 8 and Position 100.
    void subscribeTemplateRangeReplacesPositionAndLength() {
        const QString row =
            QStringLiteral(R"(<row Topic="a" Retained="" QoS="0" Mnemonic="" DataType="Int" )"
                           R"(Dimension="8" Position="100" )"
                           R"(Template="@b0.8@-@b16.8@"/>)");
        // The record starts at 221. The 12-byte filter reference, then "a\0", then 4 bytes of QoS
        // put Position at 239.
        const QByteArray image = buildImage(parGen({}), topicRules(QString(), row));
        // Record at 221 + 12 + 2 + 4 = 239.
        QCOMPARE(image.mid(239, 12).toHex(), QByteArray("000000000400000001000000"));
    }

    // With false, CR LF pairs, lone CR and lone LF are all removed. With true the text comes back
    // unchanged.
    void stripCrLf() {
        QCOMPARE(stripLineBreaks(QStringLiteral("a\r\nb\rc\nd"), false), QStringLiteral("abcd"));
        QCOMPARE(stripLineBreaks(QStringLiteral("a\r\nb"), true), QStringLiteral("a\r\nb"));
    }

    // When records are filled by hand, layOutMqttImage runs before buildMqttImage. The image is
    // written from index 16 and leaves every other buffer byte as it was.
    void buildTouchesOnlyItsBytes() {
        MqttRecords mqtt;
        resetMqttRecords(mqtt);
        mqtt.serverAddress = QStringLiteral("b");
        layOutMqttImage(mqtt);
        QByteArray buffer(400, '\xAA');
        // The end is returned as a buffer index: 16 plus the 223 image bytes, which are the
        // 221-byte header and "b\0".
        const qint64 end = buildMqttImage(mqtt, MqttImageBase, 16, buffer, 399);
        QCOMPARE(end, 16 + 223);
        QCOMPARE(buffer.left(16), QByteArray(16, '\xAA'));
        QCOMPARE(buffer.mid(end), QByteArray(400 - end, '\xAA'));
        // Offsets count from the image's own start.
        QCOMPARE(buffer.mid(16 + 8, 4).toHex(), QByteArray("dd000800"));
        QCOMPARE(buffer.mid(16 + 221, 2), QByteArray("b\0", 2));
    }

    // The size check runs before anything is written: the buffer stays all 0xAA after the refusal.
    void imageThatDoesNotFitIsRefused() {
        MqttRecords mqtt;
        resetMqttRecords(mqtt);
        mqtt.tlsCaCertificate = QString(300, QLatin1Char('c'));
        layOutMqttImage(mqtt);
        // 300 characters plus their zero byte, after the 221-byte header.
        QCOMPARE(mqtt.imageLength, qint64(221 + 301));
        QByteArray buffer(1024, '\xAA');
        try {
            // 520 as the last usable index leaves room for only 521 bytes. The message gives the
            // needed size, 522.
            buildMqttImage(mqtt, MqttImageBase, 0, buffer, 520);
            QFAIL("an image of 522 bytes was built into 521");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("522")), qPrintable(e.message()));
        }
        QCOMPARE(buffer, QByteArray(1024, '\xAA'));
        // One byte more and it fits exactly.
        QCOMPARE(buildMqttImage(mqtt, MqttImageBase, 0, buffer, 521), qint64(522));
    }

    // writeTextReference writes address, length and address again (12 bytes) and returns the next
    // position. writeTextBytes writes the UTF-8 bytes and one zero byte.
    void writeHelpers() {
        QByteArray out(20, '\xAA');
        auto* data = reinterpret_cast<uchar*>(out.data());
        MqttTextReference text;
        text.text = QStringLiteral("xy");
        text.address = 0x123;
        text.length = 2;
        // Address 0x123 plus MqttImageBase is written little-endian as 23010800; the return value
        // is 1 + 12 = 13.
        QCOMPARE(writeTextReference(data, 1, text, MqttImageBase), qint64(13));
        QCOMPARE(out.mid(1, 12).toHex(), QByteArray("230108000200000023010800"));
        // A default reference writes 12 zero bytes: the base is not added to its address.
        QCOMPARE(writeTextReference(data, 1, MqttTextReference(), MqttImageBase), qint64(13));
        QCOMPARE(out.mid(1, 12), QByteArray(12, '\0'));
        // "xy" plus its zero byte takes 13 to 15, so 16 is returned, and byte 16 keeps 0xAA.
        QCOMPARE(writeTextBytes(data, 13, QStringLiteral("xy")), qint64(16));
        QCOMPARE(out.mid(13, 4), QByteArray("xy\0\xAA", 4));
        // An empty text writes nothing, not even a zero byte, which is why all empty texts share
        // the single byte at 220.
        QCOMPARE(writeTextBytes(data, 13, QString()), qint64(13));
    }

    // A second reset must undo the mode, the server address, the publish record and its count all
    // together.
    void resetClearsAnEarlierBuild() {
        MqttRecords mqtt;
        resetMqttRecords(mqtt);
        mqtt.mode = 2;
        mqtt.serverAddress = QStringLiteral("old");
        mqtt.publishData.append(MqttPublishRecord());
        mqtt.publishTopicCount = 1;
        // After the second reset the image must equal the no-file image of withoutAnyFile.
        resetMqttRecords(mqtt);
        layOutMqttImage(mqtt);
        QByteArray buffer(MqttImageBufferSize, '\0');
        const qint64 end = buildMqttImage(mqtt, MqttImageBase, 0, buffer, MqttImageBufferSize - 1);
        QCOMPARE(buffer.left(end).toHex(), emptyTextHeader("00000000"
                                                           "00000000",
                                                           "0000", NoRules, "00000000")
                                               .toHex());
    }

    // Certificates: the file's text with CR LF line ends, or the name itself.
    void certificateText_data() {
        // A certificate's text gets CR LF after every line, the last one included, with CR-only or
        // LF-only ends converted and empty lines kept. A UTF-8 byte-order mark is dropped, and an
        // empty file gives empty text.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LF lines") << QByteArray("A\nB\n") << "A\r\nB\r\n";
        QTest::newRow("last line without end") << QByteArray("A\r\nB") << "A\r\nB\r\n";
        QTest::newRow("CR lines") << QByteArray("A\rB\r") << "A\r\nB\r\n";
        QTest::newRow("empty line kept") << QByteArray("A\n\nB\n") << "A\r\n\r\nB\r\n";
        QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBFK\n") << "K\r\n";
        QTest::newRow("UTF-8") << QByteArray("\xC3\xA4\n") << QString::fromUtf8("\xC3\xA4\r\n");
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void certificateText() {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString certificates = dir.filePath(QStringLiteral("Certificates"));
        // The file is written under a folder named Certificates, and certificateText is given that
        // folder.
        writeTestFile(certificates + QStringLiteral("/ca.pem"), content);
        QCOMPARE(::certificateText(QStringLiteral("ca.pem"), certificates), expected);
    }

    // Only a bare file name found in the folder is read. A missing file or an empty name gives
    // back the name itself; anything with a path, "." or "..", a trailing blank, or the name of a
    // folder throws AppError.
    void certificateNamesThatAreNotLookedUp() {
        QTemporaryDir dir;
        const QString configuration = dir.filePath(QStringLiteral("P"));
        const QString certificates = configuration + QStringLiteral("/Certificates");
        writeTestFile(certificates + QStringLiteral("/in.pem"), "inside\n");
        writeTestFile(configuration + QStringLiteral("/ParGen.xml"), "secret\n");
        writeTestFile(certificates + QStringLiteral("/sub/x.pem"), "deeper\n");
        QVERIFY(QFile::link(configuration + QStringLiteral("/ParGen.xml"),
                            certificates + QStringLiteral("/link.pem")));
        // No file of that name, or no name: the name itself, as before.
        for (const QString& name : {QStringLiteral("missing.pem"), QString()})
            QCOMPARE(::certificateText(name, certificates), name);
        // A name that is not a bare file name of the folder is refused, never looked up.
        for (const QString& name :
             {QStringLiteral("../ParGen.xml"), QStringLiteral("..\\ParGen.xml"),
              configuration + QStringLiteral("/ParGen.xml"), QStringLiteral("sub/x.pem"),
              QStringLiteral("."), QStringLiteral(".."), QStringLiteral("ca.pem ")})
            QVERIFY_THROWS_EXCEPTION(AppError, ::certificateText(name, certificates));
        // A folder of that name is no certificate file.
        QVERIFY_THROWS_EXCEPTION(AppError, ::certificateText(QStringLiteral("sub"), certificates));
        // The file that sits directly in the folder is read and gets CR LF after its line.
        QCOMPARE(::certificateText(QStringLiteral("in.pem"), certificates),
                 QStringLiteral("inside\r\n"));
    }

    // A link, even one to a file of the same configuration, is an error naming it; so is a
    // Certificates folder that is a link to another folder.
    void certificateLinksAreRefused() {
#ifdef Q_OS_WIN
        // On Windows QFile::link does not make the symbolic links this test needs.
        QSKIP("QFile::link makes a shortcut on Windows, not a symbolic link");
#endif
        QTemporaryDir dir;
        const QString configuration = dir.filePath(QStringLiteral("P"));
        const QString certificates = configuration + QStringLiteral("/Certificates");
        writeTestFile(certificates + QStringLiteral("/in.pem"), "inside\n");
        writeTestFile(configuration + QStringLiteral("/ParGen.xml"), "secret\n");
        QVERIFY(QFile::link(configuration + QStringLiteral("/ParGen.xml"),
                            certificates + QStringLiteral("/link.pem")));
        // Elsewhere is a link to the Certificates folder, so a file read through it passes through
        // a link.
        const QString elsewhere = dir.filePath(QStringLiteral("Elsewhere"));
        QVERIFY(QFile::link(certificates, elsewhere));
        // The lambda returns the refusal's message, or an empty string when nothing was thrown,
        // and in that case the contains checks fail.
        const auto refusal = [](const QString& name, const QString& folder) -> QString {
            try {
                ::certificateText(name, folder);
            } catch (const AppError& e) {
                return e.message();
            }
            return QString();
        };
        // The message names the linked file.
        QVERIFY(refusal(QStringLiteral("link.pem"), certificates)
                    .contains(QStringLiteral("link.pem: is a symbolic link")));
        // Here the file itself is plain, yet the message names the linked folder.
        QVERIFY(refusal(QStringLiteral("in.pem"), elsewhere)
                    .contains(QStringLiteral("Elsewhere: is a symbolic link")));
    }

    // The existing s.pem is read and converted, while none.pem does not exist, so its name goes
    // into the image as the text.
    void certificateInTheImage() {
        QTemporaryDir dir;
        const QString certificates = dir.filePath(QStringLiteral("Certificates"));
        writeTestFile(certificates + QStringLiteral("/s.pem"), "L1\nL2");
        const QByteArray image = buildImage(parGen({{"TLS_Server_Auth_Certificate", "s.pem"},
                                                    {"TLS_Client_CA_Certificate", "none.pem"}}),
                                            {}, certificates);
        // 129: server certificate at 221, 8 bytes; 212: the CA's name itself at 230.
        QCOMPARE(image.mid(129, 8).toHex(), QByteArray("dd00080008000000"));
        // The CA field holds address 230 (221 + 8 + 1) and length 8, the length of "none.pem".
        QCOMPARE(image.mid(212, 8).toHex(), QByteArray("e600080008000000"));
        // The two texts follow each other, each ended by one zero byte: 18 bytes in all.
        QCOMPARE(image.mid(221), QByteArray("L1\r\nL2\r\n\0none.pem\0", 18));
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMqttImage)
#include "test_mqtt_image.moc"
