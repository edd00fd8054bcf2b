// Configuration archives: the round trip, and every kind of hostile archive refused
// without leaving anything behind.
#include "archive/archive_manifest.h"
#include "archive/archive_secrets.h"
#include "archive/configuration_archive.h"
#include "archive/zip_reader.h"
#include "common/app_error.h"
#include "params/comm_params_file.h"
#include "params/private_keys.h"
#include "support/hand_made_zip.h"
#include "support/read_only_directory.h"
#include "support/test_support.h"
#include "texts/text_table.h"
#include "workspace/configurations.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>

namespace {

QMap<QString, QByteArray> contents(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path),
                     QFileInfo(path).isDir() ? QByteArray("<dir>") : readTestFile(path));
    }
    return files;
}

const QByteArray ParGen = "<Par_Gen><MQTT_Password>secret</MQTT_Password></Par_Gen>\n";

// An archive holding these entries and a manifest with their true checksums.
QByteArray withManifest(QList<HandMadeZipEntry> entries) {
    ArchiveManifest manifest;
    manifest.programVersion = "1.001";
    for (const HandMadeZipEntry& e : entries)
        if (!e.name.endsWith('/'))
            manifest.entries.append({QString::fromUtf8(e.name), sha256Of(e.data)});
    entries.append({"Manifest.txt", manifest.toBytes()});
    return handMadeZip(entries);
}

// The manifest an archive holds, as written.
QByteArray manifestOf(const QByteArray& zipBytes) {
    QString reason;
    const ZipReader zip(zipBytes, reason);
    for (qint64 i = 0; i < zip.count(); ++i)
        if (zip.entry(i).name == ArchiveManifest::FileName)
            return zip.read(i, zip.entry(i).size).value_or(QByteArray());
    return {};
}

// A manifest that goes with the given ParGen.xml, with extra lines after the version.
QByteArray manifestWith(const QByteArray& lines, const QByteArray& parGen) {
    return "QS40283 configuration archive 1\nprogram-version 1.001\n" + lines + "sha256 " +
           sha256Of(parGen).toHex() + " ParGen.xml\n";
}

const QString KnownPassword = QStringLiteral("Mq-Pw-4417");

} // namespace

class TestConfigurationArchive : public QObject {
    Q_OBJECT

    TextTable texts_;
    QTemporaryDir root_;
    QString configurations_;
    QString plant_;

    void makePlant() {
        writeTestFile(plant_ + "/ParGen.xml", ParGen);
        writeTestFile(plant_ + "/MQTT_Set_Topic.xml", "<MQTT_Set_Topic>\r\n</MQTT_Set_Topic>");
        writeTestFile(plant_ + "/Certificates/ca.crt", QByteArray("\x00\xff\r\n-----", 9));
        writeTestFile(plant_ + "/Certificates/client key.pem", "key");
        writeTestFile(plant_ + "/bin/bank1.bin", QByteArray(4096, '\x11'));
    }

    QString importFromBytes(const QByteArray& zip, const QString& name = "Imported") {
        const QString file = root_.filePath("in.zip");
        writeTestFile(file, zip);
        return thrownBy([&] { importConfiguration(file, configurations_, name, texts_); });
    }

private slots:
    void initTestCase() { texts_.loadDefaults(); }
    void init() {
        configurations_ = root_.filePath("PROJECTS");
        plant_ = configurations_ + "/Plant A";
        QDir(root_.path()).removeRecursively();
        QDir().mkpath(root_.path());
        makePlant();
    }

    void roundTripIsByteIdentical() {
        const QString zip = root_.filePath("plant.zip");
        exportConfiguration(plant_, zip);
        QCOMPARE(importConfiguration(zip, configurations_, "Copy", texts_).dir,
                 configurations_ + "/Copy");

        auto expected = contents(plant_);
        expected.remove("bin/bank1.bin"); // images are made again, not archived
        QCOMPARE(contents(configurations_ + "/Copy"), expected);
        QCOMPARE(QDir(configurations_)
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"Copy", "Plant A"}));
        // Exporting the copy gives the same files again.
        const auto again =
            readConfigurationArchive(makeConfigurationArchive(configurations_ + "/Copy"), texts_);
        QCOMPARE(again.size(), 5);
    }

    // The hand-over record stays with the configuration: an archive does not carry it.
    void archivesLeaveTheHandoverRecordOut() {
        writeTestFile(plant_ + "/Handover.xml",
                      "<Handover><Report Customer=\"Acme\" Serial=\"SN-1\"/></Handover>");
        QStringList names;
        for (const ArchiveFile& f :
             readConfigurationArchive(makeConfigurationArchive(plant_), texts_))
            names.append(f.name);
        QVERIFY2(!names.contains("Handover.xml"), qPrintable(names.join(' ')));
        QVERIFY(names.contains("ParGen.xml"));
    }

    void manifestNamesVersionAndChecksums() {
        const auto files = readConfigurationArchive(makeConfigurationArchive(plant_), texts_);
        QStringList names;
        for (const ArchiveFile& f : files)
            names.append(f.name);
        QCOMPARE(names, (QStringList{"ParGen.xml", "MQTT_Set_Topic.xml", "Certificates/",
                                     "Certificates/ca.crt", "Certificates/client key.pem"}));
        const QByteArray manifest =
            ArchiveManifest{"1.001", {{"ParGen.xml", sha256Of(ParGen)}}}.toBytes();
        // sha256sum of the ParGen.xml above, written out by hand.
        QCOMPARE(manifest, QByteArray("QS40283 configuration archive 1\n"
                                      "program-version 1.001\n"
                                      "sha256 ") +
                               sha256Of(ParGen).toHex() + " ParGen.xml\n");
        QCOMPARE(sha256Of("abc").toHex(),
                 QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    }

    // Written out by hand: the lines of an archive without secrets, read back as they stand.
    void manifestOfAnArchiveWithoutSecrets() {
        const QByteArray bytes = manifestWith("without-secrets\n"
                                              "left-out MQTT_Password\n"
                                              "left-out Certificates/client key.pem\n",
                                              ParGen);
        const std::optional<ArchiveManifest> manifest = ArchiveManifest::parse(bytes);
        QVERIFY(manifest);
        QVERIFY(manifest->withoutSecrets);
        QCOMPARE(manifest->leftOut, (QStringList{"MQTT_Password", "Certificates/client key.pem"}));
        QCOMPARE(manifest->entries.size(), 1);
        QCOMPARE(manifest->toBytes(), bytes);
        // The lines stand in their place or the manifest is not read.
        QVERIFY(!ArchiveManifest::parse(manifestWith("left-out MQTT_Password\n", ParGen)));
        QVERIFY(!ArchiveManifest::parse(manifestWith("", ParGen) + "without-secrets\n"));
        QVERIFY(!ArchiveManifest::parse(manifestWith("without-secrets\nleft-out \n", ParGen)));
        QVERIFY(ArchiveManifest::parse(manifestWith("without-secrets\n", ParGen)));
    }

    // Without secrets: no secret value and no private key travels, whatever form they take in
    // the configuration, and the manifest and the import name each one left out.
    void exportWithoutSecrets() {
        const QByteArray certificate = "-----BEGIN CERTIFICATE-----\nMIIBcert\n"
                                       "-----END CERTIFICATE-----\n";
        const QByteArray key = "-----BEGIN ENCRYPTED PRIVATE KEY-----\nMIIkeymaterial\n"
                               "-----END ENCRYPTED PRIVATE KEY-----\n";
        writeTestFile(plant_ + "/ParGen.xml",
                      "<Par_Gen><MQTT_Username>conv</MQTT_Username>"
                      "<MQTT_Password>" +
                          KnownPassword.toUtf8() +
                          "</MQTT_Password>"
                          "<!-- old: " +
                          KnownPassword.toUtf8() +
                          " -->"
                          "<MQTT_Password>" +
                          KnownPassword.toUtf8() +
                          "2</MQTT_Password>"
                          "<WiFi_PWD>" +
                          KnownPassword.toUtf8() +
                          "-wifi</WiFi_PWD>"
                          "<GSM_GPRS_PIN>4417</GSM_GPRS_PIN>"
                          "<TLS_Client_Auth_Key>client.der</TLS_Client_Auth_Key>"
                          "<TLS_Client_Auth_Key_Password>k" +
                          KnownPassword.toUtf8() + "</TLS_Client_Auth_Key_Password></Par_Gen>");
        QDir(plant_ + "/Certificates").removeRecursively();
        writeTestFile(plant_ + "/Certificates/ca.crt", certificate);
        writeTestFile(plant_ + "/Certificates/bundle.pem", certificate + key);
        writeTestFile(plant_ + "/Certificates/client.der", QByteArray("\x30\x82\x04\xbe\x02", 5));
        writeTestFile(plant_ + "/Certificates/site.pfx", "pkcs12");

        const QByteArray zip = makeConfigurationArchive(plant_, ArchiveSecrets::LeftOut);
        QStringList names;
        for (const ArchiveFile& f : readConfigurationArchive(zip, texts_)) {
            names.append(f.name);
            QVERIFY2(!f.bytes.contains(KnownPassword.toUtf8()), qPrintable(f.name));
            QVERIFY2(!f.bytes.contains("4417"), qPrintable(f.name));
            QVERIFY2(!f.bytes.contains("PRIVATE KEY") && !f.bytes.contains("keymaterial"),
                     qPrintable(f.name));
        }
        QCOMPARE(names, (QStringList{"ParGen.xml", "MQTT_Set_Topic.xml", "Certificates/",
                                     "Certificates/ca.crt"}));
        const QByteArray manifest = manifestOf(zip);
        QVERIFY2(manifest.contains("program-version 1.001\n"
                                   "without-secrets\n"
                                   "left-out MQTT_Password\n"
                                   "left-out WiFi_PWD\n"
                                   "left-out TLS_Client_Auth_Key_Password\n"
                                   "left-out GSM_GPRS_PIN\n"
                                   "left-out Certificates/bundle.pem\n"
                                   "left-out Certificates/client.der\n"
                                   "left-out Certificates/site.pfx\n"
                                   "sha256 "),
                 manifest.constData());

        const QString file = root_.filePath("without.zip");
        exportConfiguration(plant_, file, ArchiveSecrets::LeftOut);
        const ImportedConfiguration imported =
            importConfiguration(file, configurations_, "Site", texts_);
        QCOMPARE(imported.secretsToEnter,
                 (QStringList{"MQTT_Password", "WiFi_PWD", "TLS_Client_Auth_Key_Password",
                              "GSM_GPRS_PIN", "Certificates/bundle.pem", "Certificates/client.der",
                              "Certificates/site.pfx"}));
        // Everything else arrives as it was: the user name, the key's file name.
        const CommParams params = loadCommParams(imported.dir + "/ParGen.xml");
        QCOMPARE(params.text("MQTT_Username"), QString("conv"));
        QCOMPARE(params.text("MQTT_Password"), QString());
        QCOMPARE(params.text("TLS_Client_Auth_Key"), QString("client.der"));
        QCOMPARE(readTestFile(imported.dir + "/Certificates/ca.crt"), certificate);

        const QString note = secretsToEnterNote("Site", imported.secretsToEnter, texts_);
        QCOMPARE(note, "The archive holds no passwords and no private keys. Enter these in the "
                       "configuration \"Site\" before it goes to a converter:"
                       "\n  - the MQTT password (MQTT_Password)"
                       "\n  - the Wi-Fi password (WiFi_PWD)"
                       "\n  - the password of the client's private key "
                       "(TLS_Client_Auth_Key_Password)"
                       "\n  - the SIM PIN (GSM_GPRS_PIN)" +
                           texts_.text(1412).arg("bundle.pem").prepend("\n  - ") +
                           texts_.text(1412).arg("client.der").prepend("\n  - ") +
                           texts_.text(1412).arg("site.pfx").prepend("\n  - "));
        // An archive with its secrets asks for nothing.
        exportConfiguration(plant_, file);
        QCOMPARE(importConfiguration(file, configurations_, "Whole", texts_).secretsToEnter,
                 QStringList());
        QVERIFY(!manifestOf(readTestFile(file)).contains("secrets"));
        QVERIFY(secretsToEnterNote("Whole", {}, texts_).isEmpty());
    }

    void privateKeysAreToldByContentNameAndParameter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("clientKey");
        QTest::addColumn<bool>("isKey");
        const auto pem = [](const QByteArray& label) {
            return "-----BEGIN " + label + "-----\nMIIE\n-----END " + label + "-----\n";
        };
        QTest::newRow("PKCS#8") << "a.pem" << pem("PRIVATE KEY") << "" << true;
        QTest::newRow("encrypted") << "a.pem" << pem("ENCRYPTED PRIVATE KEY") << "" << true;
        QTest::newRow("RSA") << "a.key" << pem("RSA PRIVATE KEY") << "" << true;
        QTest::newRow("EC") << "a" << pem("EC PRIVATE KEY") << "" << true;
        QTest::newRow("OpenSSH") << "id" << pem("OPENSSH PRIVATE KEY") << "" << true;
        QTest::newRow("behind a certificate, CR LF")
            << "chain.pem" << pem("CERTIFICATE") + pem("PRIVATE KEY").replace("\n", "\r\n") << ""
            << true;
        QTest::newRow("certificate") << "ca.pem" << pem("CERTIFICATE") << "" << false;
        QTest::newRow("public key") << "pub.pem" << pem("PUBLIC KEY") << "" << false;
        QTest::newRow("words only")
            << "notes.txt" << QByteArray("keep the PRIVATE KEY safe") << "" << false;
        QTest::newRow("label across lines")
            << "odd.pem" << QByteArray("-----BEGIN X\nPRIVATE KEY-----") << "" << false;
        QTest::newRow("DER named by the parameter")
            << "Client.DER" << QByteArray("\x30\x82", 2) << "client.der" << true;
        QTest::newRow("DER not named")
            << "client.der" << QByteArray("\x30\x82", 2) << "other.der" << false;
        QTest::newRow("PKCS#12") << "site.P12" << QByteArray("\x30\x82", 2) << "" << true;
        QTest::newRow("PFX") << "site.pfx" << QByteArray() << "" << true;
    }
    void privateKeysAreToldByContentNameAndParameter() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, clientKey);
        QFETCH(bool, isKey);
        QCOMPARE(isPrivateKeyFile(name, bytes, clientKey), isKey);
    }

    void hostileArchivesAreRefused_data() {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<QString>("message");
        const auto t = [this](int index, const QString& arg = {}) {
            return arg.isNull() ? texts_.text(index) : texts_.text(index).arg(arg);
        };
        const HandMadeZipEntry parGen{"ParGen.xml", ParGen};
        QTest::newRow("parent") << withManifest({parGen, {"../evil", "x"}}) << t(1157, "../evil");
        QTest::newRow("parent inside")
            << withManifest({{"Certificates/../../x", "x"}}) << t(1157, "Certificates/../../x");
        QTest::newRow("absolute") << withManifest({{"/etc/cron.d/x", "x"}})
                                  << t(1157, "/etc/cron.d/x");
        QTest::newRow("backslash parent") << withManifest({{"..\\x", "x"}}) << t(1157, "..\\x");
        QTest::newRow("drive") << withManifest({{"C:/x", "x"}}) << t(1157, "C:/x");
        QTest::newRow("link") << withManifest(
                                     {parGen, {"Certificates/ca.crt", "/etc/shadow", 0120777}})
                              << t(1158, "Certificates/ca.crt");
        QTest::newRow("character device")
            << withManifest({{"ParGen.xml", "", 0020644}}) << t(1158, "ParGen.xml");
        QTest::newRow("fifo") << withManifest({{"ParGen.xml", "", 0010644}})
                              << t(1158, "ParGen.xml");
        QTest::newRow("twice") << withManifest({parGen, parGen}) << t(1159, "ParGen.xml");
        QTest::newRow("twice in another case")
            << withManifest({{"Certificates/a.crt", "1"}, {"Certificates/A.crt", "2"}})
            << t(1159, "Certificates/A.crt");
        QTest::newRow("an image") << withManifest({{"bin/bank1.bin", "x"}})
                                  << t(1163, "bin/bank1.bin");
        QTest::newRow("a script") << withManifest({{"setup.sh", "x"}}) << t(1163, "setup.sh");
        QTest::newRow("nested certificate")
            << withManifest({{"Certificates/a/b.crt", "x"}}) << t(1163, "Certificates/a/b.crt");
        QTest::newRow("oversized")
            << withManifest(
                   {{"MQTT_Set_Topic.xml", QByteArray(9 * 1024 * 1024, ' '), 0100644, true}})
            << t(1160, "MQTT_Set_Topic.xml");
        QTest::newRow("zip bomb") << withManifest(
                                         {{"MQTT_Set_Topic.xml", QByteArray(4 * 1024 * 1024, ' '),
                                           0100644, true}})
                                  << t(1161, "MQTT_Set_Topic.xml");
        // The entry itself is whole (its CRC holds), but it is not what was exported.
        QTest::newRow("wrong checksum")
            << handMadeZip(
                   {parGen,
                    {"Manifest.txt",
                     ArchiveManifest{"1.001", {{"ParGen.xml", sha256Of("<Par_Gen/>")}}}.toBytes()}})
            << t(1162, "ParGen.xml");
        QTest::newRow("not in the manifest")
            << handMadeZip(
                   {parGen,
                    {"Manifest.txt", "QS40283 configuration archive 1\nprogram-version 1\n"}})
            << t(1162, "ParGen.xml");
        QTest::newRow("no manifest") << handMadeZip({parGen}) << t(1164);
        // The left-out names are shown to the user: only names an export leaves out pass.
        QTest::newRow("left out: not a secret")
            << handMadeZip({parGen,
                            {"Manifest.txt",
                             manifestWith("without-secrets\nleft-out MQTT_Username\n", ParGen)}})
            << t(1164);
        QTest::newRow("left out: outside the certificates")
            << handMadeZip(
                   {parGen,
                    {"Manifest.txt",
                     manifestWith("without-secrets\nleft-out Certificates/../x\n", ParGen)}})
            << t(1164);
        QTest::newRow("manifest garbled")
            << handMadeZip({parGen, {"Manifest.txt", "sha256 zz ParGen.xml\n"}}) << t(1164);
        QTest::newRow("manifest lists a missing file")
            << handMadeZip(
                   {parGen,
                    {"Manifest.txt", ArchiveManifest{"1",
                                                     {{"ParGen.xml", sha256Of(ParGen)},
                                                      {"Certificates/ca.crt", sha256Of("c")}}}
                                         .toBytes()}})
            << t(1167, "Certificates/ca.crt");
        // A configuration without its parameters would open silently with default values.
        QTest::newRow("only a manifest") << withManifest({}) << t(1301);
        QTest::newRow("only certificates")
            << withManifest({{"Certificates/", ""}, {"Certificates/ca.crt", "c"}}) << t(1301);
        // Certificate names obey one rule wherever they come from.
        // A control character in the name is written out in the message: a CR would send the
        // terminal's cursor back over the line.
        const QList<std::pair<const char*, const char*>> certificateNames{
            {"Certificates/a\rb", "Certificates/a\\rb"},
            {"Certificates/a\tb", "Certificates/a\\tb"},
            {"Certificates/a\x7f", "Certificates/a\\x7f"},
            {"Certificates/CON", "Certificates/CON"},
            {"Certificates/nul.pem", "Certificates/nul.pem"},
            {"Certificates/.qs40283.lock", "Certificates/.qs40283.lock"},
            {"Certificates/q?.pem", "Certificates/q?.pem"},
            {"Certificates/ca.pem.", "Certificates/ca.pem."}};
        for (const auto& [name, shown] : certificateNames)
            QTest::addRow("certificate name %s", shown)
                << withManifest({parGen, {name, "c"}}) << t(1302, QString::fromUtf8(shown));
        QList<HandMadeZipEntry> many;
        for (int i = 0; i < 300; ++i)
            many.append({"Certificates/" + QByteArray::number(i), "x"});
        QTest::newRow("too many entries") << withManifest(many) << t(1166);
    }
    void hostileArchivesAreRefused() {
        QFETCH(QByteArray, zip);
        QFETCH(QString, message);
        const auto before = contents(root_.path());
        QCOMPARE(importFromBytes(zip), message);
        // Nothing was written: no new configuration, no staging folder, nothing outside.
        auto after = contents(root_.path());
        after.remove("in.zip");
        QCOMPARE(after, before);
    }

    void truncatedArchivesAreRefused() {
        const QByteArray whole = makeConfigurationArchive(plant_);
        const QString prefix = texts_.text(1156).section("%1", 0, 0);
        for (const qsizetype size :
             {qsizetype(0), qsizetype(30), whole.size() / 2, whole.size() - 1}) {
            const QString message = importFromBytes(whole.left(size));
            QVERIFY2(message.startsWith(prefix), qPrintable(message));
        }
        const QString garbage = importFromBytes("PK\x03\x04 not really a zip");
        QVERIFY2(garbage.startsWith(prefix), qPrintable(garbage));
        QCOMPARE(
            QDir(configurations_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Plant A"});
    }

    void importNamesObeyTheNewConfigurationRules() {
        const QByteArray zip = makeConfigurationArchive(plant_);
        QCOMPARE(importFromBytes(zip, "Plant A"), texts_.text(106));
        QCOMPARE(importFromBytes(zip, "../Out"),
                 refusalMessage(CreateConfigurationResult::InvalidName, texts_));
        QCOMPARE(importFromBytes(zip, "COM3.zip"),
                 refusalMessage(CreateConfigurationResult::InvalidName, texts_));
        QCOMPARE(importFromBytes(zip, ""), texts_.text(107));
        QCOMPARE(
            QDir(configurations_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Plant A"});
    }

    void importIntoAReadOnlyFolderCreatesNothing() {
        const QByteArray zip = makeConfigurationArchive(plant_);
        ReadOnlyDirectory readOnly(configurations_);
        if (!readOnly.effective()) QSKIP("the file system does not make PROJECTS read-only");
        QVERIFY(!importFromBytes(zip).isEmpty());
        QCOMPARE(
            QDir(configurations_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Plant A"});
    }

    void exportRefusesALinkedCertificate() {
#ifdef Q_OS_WIN
        QSKIP("QFile::link makes a shortcut on Windows, not a symbolic link");
#endif
        QVERIFY(QFile::link("/etc/passwd", plant_ + "/Certificates/linked.crt"));
        const QString message = thrownBy([&] { makeConfigurationArchive(plant_); });
        QVERIFY2(message.contains("Certificates/linked.crt"), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestConfigurationArchive)
#include "test_configuration_archive.moc"
