// The compile run: both image files, their sizes, and what happens when a run fails.

#include "common/app_error.h"
#include "images/image_compiler.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// A configuration folder with its bin folder.
struct Project {
    // The temporary folder is removed with its contents when the Project goes out of scope; it is
    // declared before dir because dir's initialiser reads it, and members are built in declaration
    // order.
    QTemporaryDir tmp;
    QString dir = tmp.filePath(QStringLiteral("Plant"));
    // Creates the configuration folder and its bin folder in one mkpath call, so each test starts
    // with an empty configuration that already has somewhere to write images.
    Project() { QDir().mkpath(dir + QStringLiteral("/bin")); }
    QString file(const QString& name) const { return QDir(dir).filePath(name); }
    // Reads whatever the last writeImageFiles call left in bin; the tests compare these bytes
    // before and after later runs.
    QByteArray bank1() const { return readTestFile(file(QStringLiteral("bin/bank1.bin"))); }
    QByteArray bank2() const { return readTestFile(file(QStringLiteral("bin/bank2.bin"))); }
};

// The attribute text goes into the element unescaped, so callers pass attribute strings that are
// already valid XML.
QString row(const QString& attributes) {
    return QStringLiteral("<row %1/>").arg(attributes);
}

// Joins the rows with no separator and always adds an options block with Option_Allow_CR_LF set to
// N.
QByteArray topics(const QStringList& publish, const QStringList& subscribe) {
    return QStringLiteral("<MQTT_Set_Topic><MQTT_Publish>%1</MQTT_Publish><MQTT_Subscribe>%2"
                          "</MQTT_Subscribe><MQTT_Options><Option_Allow_CR_LF>N"
                          "</Option_Allow_CR_LF></MQTT_Options></MQTT_Set_Topic>")
        .arg(publish.join(QString()), subscribe.join(QString()))
        .toUtf8();
}

// 1024 publish and 1024 subscribe rules whose topics and templates have textLength characters.
QByteArray manyRules(int textLength) {
    QStringList publish;
    QStringList subscribe;
    for (int i = 0; i < 1024; ++i) {
        // The topic prefix is always 11 characters, for example "plant/0007/", and is padded with
        // 't' to textLength; with textLength 20 that adds 9 characters.
        const QString topic = QStringLiteral("plant/%1/").arg(i, 4, 10, QLatin1Char('0'));
        const QString fullTopic = topic + QString(textLength - topic.size(), QLatin1Char('t'));
        // The template starts with the 7-character "$VALUE$" and is padded with 'v' to textLength,
        // so 90 gives 83 'v' characters.
        const QString templ = QStringLiteral("$VALUE$") + QString(textLength - 7, QLatin1Char('v'));
        // Position cycles through 0 to 243 with i % 244, and each mnemonic is "m" plus four
        // digits, for example "m0007", which is six bytes with its terminator in the size sums
        // below.
        publish << row(QStringLiteral("Topic=\"%1\" Retained=\"N\" QoS=\"1\" DataType=\"Int\" "
                                      "Dimension=\"2\" Position=\"%2\" Template=\"%3\" "
                                      "OnChange=\"Y\" Mnemonic=\"m%4\"")
                           .arg(fullTopic)
                           .arg(i % 244)
                           .arg(templ)
                           .arg(i, 4, 10, QLatin1Char('0')));
        // Subscribe rules reuse the publish rule's topic and template, with an empty Retained and
        // Mnemonic and no OnChange attribute.
        subscribe << row(QStringLiteral("Topic=\"%1\" Retained=\"\" QoS=\"0\" DataType=\"Int\" "
                                        "Dimension=\"2\" Position=\"%2\" Template=\"%3\" "
                                        "Mnemonic=\"\"")
                             .arg(fullTopic)
                             .arg(i % 244)
                             .arg(templ));
    }
    return topics(publish, subscribe);
}

// Every broker text 64 characters long and four certificates of 4096 bytes (64 lines of 63
// characters and a line feed).
void writeFullBroker(const Project& p) {
    const QString text(64, QLatin1Char('b'));
    QString xml = QStringLiteral("<Par_Gen>");
    for (const char* name :
         {"MQTT_Server_URL", "MQTT_Client_ID", "MQTT_Will_Topic_Name", "MQTT_Will_Message",
          "MQTT_Username", "MQTT_Password", "TLS_Client_Auth_Key_Password", "NTP_Server_URL",
          "MQTT_Connection_Topic_Name", "MQTT_Connection_Message"})
        xml += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), text);
    // 64 lines of 63 'c' and a line feed give 64 × 64 = 4096 bytes for each certificate file.
    const QByteArray certificate = (QByteArray(63, 'c') + '\n').repeated(64);
    int i = 0;
    for (const char* name : {"TLS_Server_Auth_Certificate", "TLS_Client_CA_Certificate",
                             "TLS_Client_Auth_Certificate", "TLS_Client_Auth_Key"}) {
        // The files are named c0.pem to c3.pem in the Certificates folder; ParGen.xml holds only
        // the file name and not its content.
        const QString file = QStringLiteral("c%1.pem").arg(i++);
        writeTestFile(p.file(QStringLiteral("Certificates/") + file), certificate);
        xml += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), file);
    }
    writeTestFile(p.file(QStringLiteral("ParGen.xml")),
                  (xml + QStringLiteral("</Par_Gen>")).toUtf8());
}

// A returning action fails the test, and an AppError passes only if its message contains every
// listed part; an empty list checks only that an AppError was thrown, and exceptions of other
// types are not caught.
void expectAppError(const std::function<void()>& action, const QStringList& inMessage) {
    try {
        action();
        QFAIL("no error");
    } catch (const AppError& e) {
        for (const QString& part : inMessage)
            QVERIFY2(e.message().contains(part), qPrintable(e.message()));
    }
}

} // namespace

class TestImageCompiler : public QObject {
    Q_OBJECT
private slots:
    // A configuration folder with no files still compiles, into a 2048-byte parameter image and a
    // 221-byte MQTT image.
    void configurationWithoutFiles() {
        Project p;
        ImageCompiler compiler;
        compiler.compileImages(p.dir);
        compiler.writeImageFiles();
        const QByteArray bank1 = p.bank1();
        QCOMPARE(bank1.size(), 2048);
        QCOMPARE(bank1.mid(0x590, 4).toHex(), QByteArray("00000800"));
        // The last four bytes hold the little-endian checksum: 8a 0d 00 00 is 0x0D8A, which is
        // 3466.
        QCOMPARE(bank1.mid(0x7FC, 4).toHex(), QByteArray("8a0d0000")); // 3466
        const QByteArray bank2 = p.bank2();
        QCOMPARE(bank2.size(), 221);
        // The first 18 bytes follow the same header layout that handBank2 in test_image_reader.cpp
        // sets out, ending with the "MQTC" identifier at offset 14.
        QCOMPARE(bank2.left(18).toHex(), QByteArray("0000000000000000dc0008000000"
                                                    "4d515443"));
        // The bytes kept in memory after the run match the files written to disk byte for byte.
        QCOMPARE(compiler.paramImageBytes(), bank1);
        QCOMPARE(compiler.mqttImageBytes(), bank2);
    }

    void binFolderIsCreated() {
        Project p;
        // The bin folder is removed before compiling, so writeImageFiles has to create it again.
        QVERIFY(QDir(p.file(QStringLiteral("bin"))).removeRecursively());
        ImageCompiler compiler;
        compiler.compileImages(p.dir);
        compiler.writeImageFiles();
        QCOMPARE(p.bank1().size(), 2048);
        QCOMPARE(p.bank2().size(), 221);
    }

    // The parameter image keeps its 2048 bytes even with every broker text filled and 2048 rules;
    // only the MQTT image grows with them.
    void bank1IsAlways2048Bytes() {
        Project p;
        writeFullBroker(p);
        writeTestFile(p.file(QStringLiteral("MQTT_Set_Topic.xml")), manyRules(20));
        ImageCompiler compiler;
        compiler.compileImages(p.dir);
        compiler.writeImageFiles();
        QCOMPARE(p.bank1().size(), 2048);
    }

    void damagedFileLeavesEarlierImages_data() {
        QTest::addColumn<QString>("damaged");
        QTest::newRow("topic file") << "MQTT_Set_Topic.xml";
        QTest::newRow("parameter file") << "ParGen.xml";
    }
    void damagedFileLeavesEarlierImages() {
        QFETCH(QString, damaged);
        Project p;
        ImageCompiler compiler;
        compiler.compileImages(p.dir);
        compiler.writeImageFiles();
        const QByteArray bank1 = p.bank1();
        const QByteArray bank2 = p.bank2();

        writeTestFile(p.file(damaged), "<Root>\n<open></Root>");
        expectAppError([&] { compiler.compileImages(p.dir); }, {damaged, QStringLiteral("line 2")});
        // Nothing of the failed run can be written, and the earlier files stay as they were.
        expectAppError([&] { compiler.writeImageFiles(); }, {});
        QCOMPARE(p.bank1(), bank1);
        QCOMPARE(p.bank2(), bank2);
        QVERIFY(compiler.paramImageBytes().isEmpty());
        QVERIFY(compiler.mqttImageBytes().isEmpty());
    }

    // With textLength 90 every topic and template takes 91 bytes with its terminator, which gives
    // the largest image these tests build that compiles.
    void largestImageThatFits() {
        Project p;
        writeFullBroker(p);
        writeTestFile(p.file(QStringLiteral("MQTT_Set_Topic.xml")), manyRules(90));
        ImageCompiler compiler;
        compiler.compileImages(p.dir);
        compiler.writeImageFiles();
        // 221 header bytes; ten broker texts of 64 + 1; four certificates of 64 lines of 65
        // bytes (CR LF) + 1; per publish rule 49 + 91 (topic) + 91 (template) + 6 ("m0000");
        // per subscribe rule 12 + 4 + 27 + 91 + 91.
        const int expected = 221 + 10 * 65 + 4 * (64 * 65 + 1) + 1024 * (49 + 91 + 91 + 6) +
                             1024 * (12 + 4 + 27 + 91 + 91);
        // Checks the sum itself: 221 + 650 + 16644 + 1024 × 237 + 1024 × 225 = 490603.
        QCOMPARE(expected, 490603);
        QCOMPARE(p.bank2().size(), expected);
    }

    // With textLength 200 the same sum gives 941163 bytes, and compileImages refuses it; the
    // message must contain both that size and 524288, a bound that the 490603-byte image stays
    // below.
    void imageTooLargeIsRefused() {
        Project p;
        writeFullBroker(p);
        writeTestFile(p.file(QStringLiteral("MQTT_Set_Topic.xml")), manyRules(200));
        ImageCompiler compiler;
        // As above with 201 bytes per text: 221 + 650 + 16644 + 1024 * 457 + 1024 * 445.
        expectAppError([&] { compiler.compileImages(p.dir); },
                       {QStringLiteral("941163"), QStringLiteral("524288")});
        // A refused compile leaves nothing to write, so neither image file appears in bin, even
        // though the Project created the folder.
        expectAppError([&] { compiler.writeImageFiles(); }, {});
        QVERIFY(!QFileInfo::exists(p.file(QStringLiteral("bin/bank1.bin"))));
        QVERIFY(!QFileInfo::exists(p.file(QStringLiteral("bin/bank2.bin"))));
    }

    // Two runs on one compiler: only the second, empty configuration may show up in the output,
    // and the images are written into that run's folder alone.
    void everyRunStartsAfresh() {
        Project full;
        writeFullBroker(full);
        writeTestFile(full.file(QStringLiteral("MQTT_Set_Topic.xml")), manyRules(30));
        Project empty;
        ImageCompiler compiler;
        compiler.compileImages(full.dir);
        compiler.compileImages(empty.dir);
        compiler.writeImageFiles();
        // The empty configuration's images, nothing of the earlier run: the reset checksum and
        // the 221-byte image; and nothing was written into the first configuration.
        QCOMPARE(empty.bank1().mid(0x7FC).toHex(), QByteArray("8a0d0000"));
        QCOMPARE(empty.bank2().size(), 221);
        QVERIFY(!QFileInfo::exists(full.file(QStringLiteral("bin/bank1.bin"))));
    }

    // A plain file named bin stands where the folder would go, so writing fails and the error
    // names bin.
    void fileThatCannotBeWritten() {
        Project p;
        QVERIFY(QDir(p.file(QStringLiteral("bin"))).removeRecursively());
        writeTestFile(p.file(QStringLiteral("bin")), "a file where the folder should be");
        ImageCompiler compiler;
        compiler.compileImages(p.dir);
        expectAppError([&] { compiler.writeImageFiles(); }, {QStringLiteral("bin")});
    }

    // The configuration folder disappears between compiling and writing; writeImageFiles must
    // throw and must not recreate the folder along with its bin folder.
    void vanishedConfigurationIsNotRecreated() {
        Project p;
        ImageCompiler compiler;
        compiler.compileImages(p.dir);
        QVERIFY(QDir(p.dir).removeRecursively());
        expectAppError([&] { compiler.writeImageFiles(); }, {QStringLiteral("bin")});
        QVERIFY(!QFileInfo::exists(p.dir));
    }
};

QTEST_GUILESS_MAIN(TestImageCompiler)
#include "test_image_compiler.moc"
