// The updater's script Ethernet_Update.xml for the three update options.

#include "common/app_error.h"
#include "common/xml_read.h"
#include "device/update_script.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// Every element as "path=text", in document order; the tree and its values in one list.
void flatten(const QDomElement& e, const QString& path, QStringList& out) {
    // Joins tag names with slashes. Under root Ethernet_Update, the child Version becomes
    // "Ethernet_Update/Version".
    const QString here = path.isEmpty() ? e.tagName() : path + QLatin1Char('/') + e.tagName();
    // Only leaf elements produce lines. Elements with children, such as Operations, add nothing of
    // their own but prefix their children.
    if (e.firstChildElement().isNull()) {
        out << here + QLatin1Char('=') + e.text();
        return;
    }
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        flatten(c, here, out);
}

// Gives the leaf lines of one Operation element, in document order. Only the file name, start
// address, bank, read-back flag, CSS write flag and go-to-app value change from one operation to
// the next.
QStringList operation(const QString& file, const char* start, const char* bank, bool readBack,
                      const char* writeCss, const char* goToApp) {
    const QString p = QStringLiteral("Ethernet_Update/Operations/Operation/");
    QStringList lines{"Ope_Protection_Enabled=",
                      "Ope_GoToBoot_Before=0",
                      "Ope_GoToApp_Before=0",
                      "Ope_IP_Address=",
                      "Ope_Port=2008",
                      "Ope_Port_Sec=2007",
                      "Ope_Erase_Memory=0",
                      "Ope_FileName=" + file,
                      QStringLiteral("Ope_Start_Address=%1").arg(start),
                      "Ope_Memory_Type=0",
                      QStringLiteral("Ope_Bank_Type=%1").arg(bank),
                      QStringLiteral("Ope_Read_Back=%1").arg(readBack ? 1 : 0),
                      QStringLiteral("Ope_Write_CSS=%1").arg(writeCss),
                      "Ope_Address_CSS=0x07A00",
                      "Ope_Command_CSS=0x02",
                      "Ope_Write_Internal_Data=0",
                      "Ope_WID_Address=0x07810",
                      "Ope_WID_Command=0x02",
                      "Ope_WID_Data=0x00, 0x00, 0x00, 0x01",
                      QStringLiteral("Ope_GoToApp_After=%1").arg(goToApp)};
    // The full path is prepended so the lines match what flatten produces.
    for (QString& line : lines)
        line.prepend(p);
    return lines;
}

// The leaf lines that come before the operations. The device address line matches the address each
// test passes to writeUpdateScript.
const QStringList Head = {"Ethernet_Update/Version=1000",
                          "Ethernet_Update/Title=Tarvix - QS40283 Ethernet Update",
                          "Ethernet_Update/IP_Address_Dev=192.168.0.010",
                          "Ethernet_Update/Application_Port=10000",
                          "Ethernet_Update/Boot_Port=2008",
                          "Ethernet_Update/Boot_Port_Sec=2007",
                          "Ethernet_Update/Address_Protection=0x07800",
                          "Ethernet_Update/Protections/Protection=0x5C1"};

} // namespace

class TestUpdateScript : public QObject {
    Q_OBJECT
private slots:
    void options_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("readBack");
        QTest::addColumn<QStringList>("kinds"); // F firmware, P parameter image, M MQTT image
        QTest::addColumn<QStringList>("goToApp");
        // Option 0 sends firmware, then the parameter image, then the MQTT image. Only the last
        // operation goes to the application afterwards.
        QTest::newRow("firmware + configuration")
            << 0 << true << QStringList{"F", "P", "M"} << QStringList{"0", "0", "1"};
        // Option 1 sends only the firmware, which then goes to the application.
        QTest::newRow("firmware, no read back")
            << 1 << false << QStringList{"F"} << QStringList{"1"};
        QTest::newRow("configuration")
            << 2 << true << QStringList{"P", "M"} << QStringList{"0", "1"};
        // Options 2 and 0 differ in the read-back flag, which changes only Ope_Read_Back in each
        // operation.
        QTest::newRow("configuration, no read back")
            << 2 << false << QStringList{"P", "M"} << QStringList{"0", "1"};
    }
    void options() {
        QFETCH(int, option);
        QFETCH(bool, readBack);
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, goToApp);
        QTemporaryDir tmp;
        const Workspace ws = Workspace::at(tmp.path());
        // Written because a script that sends the firmware is refused while the firmware file is
        // missing.
        writeTestFile(ws.firmwareFile(), "firmware");
        // This directory is never created, yet the configuration operations still name its bin
        // files.
        const QString configuration = tmp.filePath(QStringLiteral("PROJECTS/Plant"));
        writeUpdateScript(QStringLiteral("192.168.0.010"), UpdateOption(option), readBack, ws,
                          configuration);

        const QByteArray bytes = readTestFile(tmp.filePath(QStringLiteral("Ethernet_Update.xml")));
        // The raw bytes must begin with the root element, with no declaration before it.
        QVERIFY(bytes.startsWith("<Ethernet_Update>"));
        const QDomDocument doc = parseXmlBytes(bytes, QStringLiteral("Ethernet_Update.xml"));
        QStringList actual;
        flatten(doc.documentElement(), QString(), actual);

        QStringList expected = Head;
        for (int i = 0; i < kinds.size(); ++i) {
            const QByteArray goTo = goToApp[i].toLatin1();
            // Firmware comes from MASTER/Sim40283.sim under the workspace. The parameter and MQTT
            // images come from bank1.bin and bank2.bin under the configuration's bin folder.
            if (kinds[i] == u"F")
                expected << operation(QDir::toNativeSeparators(tmp.path() + "/MASTER/Sim40283.sim"),
                                      "0x8000", "1", readBack, "1", goTo.constData());
            else if (kinds[i] == u"P")
                expected << operation(QDir::toNativeSeparators(configuration + "/bin/bank1.bin"),
                                      "0x07000", "2", readBack, "0", goTo.constData());
            else
                expected << operation(QDir::toNativeSeparators(configuration + "/bin/bank2.bin"),
                                      "0x80000", "2", readBack, "0", goTo.constData());
        }
        QCOMPARE(actual, expected);
    }

    void pathsAreAbsolute() {
        QTemporaryDir tmp;
        const QString before = QDir::currentPath();
        // Makes "." and the relative configuration resolve inside the temporary directory. The
        // earlier directory is restored before the script is read.
        QDir::setCurrent(tmp.path());
        writeUpdateScript(QStringLiteral("10.0.0.1"), UpdateOption::Configuration, true,
                          Workspace::at(QStringLiteral(".")), QStringLiteral("PROJECTS/Plant"));
        QDir::setCurrent(before);
        const QDomDocument doc = parseXmlFile(tmp.filePath(QStringLiteral("Ethernet_Update.xml")));
        const QDomNodeList names = doc.elementsByTagName(QStringLiteral("Ope_FileName"));
        // The configuration option gives two operations, and the first names bank1.bin by its
        // absolute native path.
        QCOMPARE(names.size(), 2);
        const QString expected = QDir::toNativeSeparators(
            QFileInfo(tmp.filePath(QStringLiteral("PROJECTS/Plant/bin/bank1.bin")))
                .absoluteFilePath());
        QCOMPARE(names.at(0).toElement().text(), expected);
    }

    void updaterAndScriptLieBesideTheProgram() {
        QCOMPARE(updaterFileName(FileSystemKind::Windows), QStringLiteral("Ethernet_Update.exe"));
        QCOMPARE(updaterFileName(FileSystemKind::Other), QStringLiteral("Ethernet_Update"));
        const Workspace ws = Workspace::at(QStringLiteral("/opt/qs40283/"));
        QCOMPARE(ws.updaterProgram(), QStringLiteral("/opt/qs40283/") + updaterFileName());
        QCOMPARE(ws.updateScript(), QStringLiteral("/opt/qs40283/Ethernet_Update.xml"));
    }

    void unknownOptionWritesNothing() {
        QTemporaryDir tmp;
        // Values outside the three options throw, and no script file is written.
        for (int option : {-1, 3})
            QVERIFY_THROWS_EXCEPTION(
                AppError, writeUpdateScript(QStringLiteral("1.2.3.4"), UpdateOption(option), true,
                                            Workspace::at(tmp.path()), tmp.path()));
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("Ethernet_Update.xml"))));
    }

    void replacesTheEarlierScript() {
        QTemporaryDir tmp;
        const Workspace ws = Workspace::at(tmp.path());
        writeTestFile(ws.firmwareFile(), "firmware");
        writeTestFile(ws.updateScript(), "<old><Operations/></old>");
        // An older script with another root is replaced. The & and < in the address must come back
        // as plain text.
        writeUpdateScript(QStringLiteral("a&b<c"), UpdateOption::Firmware, true, ws, tmp.path());
        const QDomDocument doc = parseXmlFile(ws.updateScript());
        QCOMPARE(rootNode(doc).toElement().tagName(), QStringLiteral("Ethernet_Update"));
        QCOMPARE(childTextOr(rootNode(doc), QStringLiteral("IP_Address_Dev"), QString()),
                 QStringLiteral("a&b<c"));
    }

    // A script that sends the firmware is not written without the firmware file, which it
    // would name; the configuration alone needs none.
    void missingFirmwareWritesNothing() {
        QTemporaryDir tmp;
        const Workspace ws = Workspace::at(tmp.path());
        // Options 0 and 1 both send firmware. Each must fail naming the missing firmware file and
        // leave no script.
        for (int option : {0, 1}) {
            try {
                writeUpdateScript(QStringLiteral("1.2.3.4"), UpdateOption(option), false, ws,
                                  tmp.path());
                QFAIL("no error for a missing firmware file");
            } catch (const AppError& error) {
                QVERIFY2(error.message().contains(QDir::toNativeSeparators(ws.firmwareFile())),
                         qPrintable(error.message()));
            }
            QVERIFY(!QFileInfo::exists(ws.updateScript()));
        }
        // The configuration option alone needs no firmware file, so the script is written.
        writeUpdateScript(QStringLiteral("1.2.3.4"), UpdateOption::Configuration, false, ws,
                          tmp.path());
        QVERIFY(QFileInfo::exists(ws.updateScript()));
    }

    void scriptThatCannotBeWritten() {
        QTemporaryDir tmp;
        // The workspace folder does not exist, so the script cannot be written there and the call
        // throws.
        const Workspace ws = Workspace::at(tmp.filePath(QStringLiteral("missing")));
        QVERIFY_THROWS_EXCEPTION(AppError, writeUpdateScript(QStringLiteral("1.2.3.4"),
                                                             UpdateOption::FirmwareAndConfiguration,
                                                             true, ws, tmp.path()));
    }
};

QTEST_GUILESS_MAIN(TestUpdateScript)
#include "test_update_script.moc"
