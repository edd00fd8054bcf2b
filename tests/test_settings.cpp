/*
 * Tests the reading and writing of the application settings file. readSettingsFile turns an XML
 * document into an AppSettings value and falls back to defaults for anything absent or not taken,
 * while saveSettings writes a fixed layout. The table-driven read cases write raw bytes into a
 * temporary directory with writeTestFile and then compare each field, with the four booleans
 * packed as a 0/1 string. The write tests compare exact bytes and check that a save followed by a
 * read gives back the same value. They also check that a failed save throws an AppError naming the
 * file and leaves the previous file untouched.
 */
#include "common/app_error.h"
#include "support/read_only_directory.h"
#include "support/test_support.h"
#include "workspace/app_settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Every group and leaf the reader knows, all with non-default values, so a row using it shows
// whether the reader took the document at all: a taken document gives flags 1111, and defaults in
// the result mean the groups were skipped.
const QByteArray FullGroups = "<lastproj><projectname>Plant A</projectname></lastproj>"
                              "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
                              "<lastlang><language>Deutsch</language></lastlang>"
                              "<lastinternet><enable_internet>1</enable_internet>"
                              "<enable_update>1</enable_update>"
                              "<enable_jump_field_tables>1</enable_jump_field_tables>"
                              "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet>";

// Wraps group elements in the root element that saveSettings writes; the row with another root
// name shows the reader does not require this name.
QByteArray conf(const QByteArray& inner) {
    return "<Conf_Settings>" + inner + "</Conf_Settings>";
}

// The address the reader gives when no ipaddress leaf is taken, matching what
// defaultsOfAFirstStart expects in a freshly written file.
const QString DefaultIp = QStringLiteral("192.168.2.205");

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Each row gives whether a file exists, its raw bytes and the expected results; read() indexes
    // the flags string by position, so it must always be exactly four characters.
    void read_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("flags"); // internet, update, jump, double click as 0/1

        // Without a file every default comes back: empty configuration, default address, English
        // and all flags off.
        QTest::newRow("missing file") << false << QByteArray() << "" << DefaultIp << "English"
                                      << "0000";
        QTest::newRow("every value") << true << conf(FullGroups) << "Plant A"
                                     << "10.0.0.7"
                                     << "Deutsch"
                                     << "1111";
        // Only the children of the root are looked at, not the root's name.
        QTest::newRow("root of another name") << true << "<Other>" + FullGroups + "</Other>"
                                              << "Plant A"
                                              << "10.0.0.7"
                                              << "Deutsch"
                                              << "1111";
        // This row and the next expect every default although the groups are complete, so a
        // declaration or comment ahead of the root makes the reader take nothing.
        QTest::newRow("declaration first")
            << true << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + conf(FullGroups) << ""
            << DefaultIp << "English"
            << "0000";
        QTest::newRow("comment first")
            << true << "<!-- settings -->\n" + conf(FullGroups) << "" << DefaultIp << "English"
            << "0000";
        // A missing group leaves only its own fields at their defaults.
        QTest::newRow("no lastinternet")
            << true
            << conf("<lastproj><projectname>P</projectname></lastproj>"
                    "<lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd>"
                    "<lastlang><language>Italiano</language></lastlang>")
            << "P"
            << "1.2.3.4"
            << "Italiano"
            << "0000";
        // Each flag is read on its own: the missing enable_update gives 0 in the second position
        // while the other three stay 1, giving 1011.
        QTest::newRow("enable_update missing")
            << true
            << conf("<lastinternet><enable_internet>1</enable_internet>"
                    "<enable_jump_field_tables>1</enable_jump_field_tables>"
                    "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet>")
            << "" << DefaultIp << "English"
            << "1011";
        // Only the exact text 1 sets a flag; true, yes and a 1 with a leading blank all give 0, so
        // only the fourth flag is set: 0001.
        QTest::newRow("true, yes, padded 1 are false")
            << true
            << conf("<lastinternet><enable_internet>true</enable_internet>"
                    "<enable_update>yes</enable_update>"
                    "<enable_jump_field_tables> 1</enable_jump_field_tables>"
                    "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet>")
            << "" << DefaultIp << "English"
            << "0001";
        // An element that is present but empty gives an empty string, not the default, so the
        // address and language come out empty here, unlike a missing element.
        QTest::newRow("empty elements give empty texts")
            << true
            << conf("<lastproj><projectname/></lastproj><lastipadd><ipaddress></ipaddress></"
                    "lastipadd>"
                    "<lastlang><language/></lastlang>")
            << ""
            << ""
            << ""
            << "0000";
        // A group whose child has another name, or an empty group, keeps the default.
        QTest::newRow("group without its leaf")
            << true << conf("<lastipadd><address>1.1.1.1</address></lastipadd><lastlang/>") << ""
            << DefaultIp << "English"
            << "0000";
        // A leaf holding child elements instead of text counts as absent, so the default address
        // stays.
        QTest::newRow("leaf holding elements")
            << true << conf("<lastipadd><ipaddress><x>1</x></ipaddress></lastipadd>") << ""
            << DefaultIp << "English"
            << "0000";
        // LastIpAdd does not match lastipadd, so the group is ignored.
        QTest::newRow("names are case-sensitive")
            << true << conf("<LastIpAdd><ipaddress>1.1.1.1</ipaddress></LastIpAdd>") << ""
            << DefaultIp << "English"
            << "0000";
        // Only the first group of a name and its first leaf are used: First wins over Second and
        // Third, and the first lastinternet turns internet on while the second one's 0 and its
        // enable_update are ignored, giving 1000.
        QTest::newRow("first of several counts")
            << true
            << conf("<lastproj><projectname>First</projectname><projectname>Second</projectname></"
                    "lastproj>"
                    "<lastproj><projectname>Third</projectname></lastproj>"
                    "<lastinternet><enable_internet>1</enable_internet></lastinternet>"
                    "<lastinternet><enable_internet>0</enable_internet><enable_update>1</"
                    "enable_update>"
                    "</lastinternet>")
            << "First" << DefaultIp << "English"
            << "1000";
        // A truncated document gives all defaults, not a partial result, even though projectname P
        // was opened before the break.
        QTest::newRow("not well-formed")
            << true << QByteArray("<Conf_Settings><lastproj><projectname>P") << "" << DefaultIp
            << "English"
            << "0000";
        // An existing but empty file behaves like a missing one.
        QTest::newRow("empty file") << true << QByteArray() << "" << DefaultIp << "English"
                                    << "0000";
        // The bytes are decoded as UTF-8, and the entity &amp; is turned into &.
        QTest::newRow("UTF-8 name")
            << true
            << conf("<lastproj><projectname>Anlage \xC3\x84 &amp; B</projectname>"
                    "</lastproj>")
            << QString::fromUtf8("Anlage Ä & B") << DefaultIp << "English"
            << "0000";
    }
    // Reads the row's file from a fresh temporary directory and compares each field; character i
    // of flags is '1' exactly when the i-th boolean is expected true.
    void read() {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        QFETCH(QString, configuration);
        QFETCH(QString, ip);
        QFETCH(QString, language);
        QFETCH(QString, flags);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Mendrel.xml"));
        // For rows without a file nothing is written, so the path does not exist when it is read.
        if (present) writeTestFile(path, content);

        const AppSettings s = readSettingsFile(path);
        QCOMPARE(s.activeConfiguration, configuration);
        QCOMPARE(s.lastIpAddress, ip);
        QCOMPARE(s.language, language);
        QCOMPARE(s.enableInternet, flags.at(0) == QLatin1Char('1'));
        QCOMPARE(s.enableUpdate, flags.at(1) == QLatin1Char('1'));
        QCOMPARE(s.enableJumpFieldTables, flags.at(2) == QLatin1Char('1'));
        QCOMPARE(s.doubleClickAutoSize, flags.at(3) == QLatin1Char('1'));
    }

    // Files the reader cannot take at all give every default instead of an error.
    void unreadableFileGivesDefaults() {
        QTemporaryDir dir;
        const QString asDirectory = QDir(dir.path()).filePath(QStringLiteral("Mendrel.xml"));
        // A directory standing at the file's path cannot be read as a file; the result must equal
        // a default-constructed AppSettings, which relies on AppSettings having operator==.
        QVERIFY(QDir().mkpath(asDirectory));
        QCOMPARE(readSettingsFile(asDirectory), AppSettings());

        const QString huge = QDir(dir.path()).filePath(QStringLiteral("huge.xml"));
        QByteArray bytes = conf(FullGroups);
        // Adding 16 MiB of blanks after a valid document makes the reader give defaults, although
        // the content alone would give every value.
        bytes.append(QByteArray(16 * 1024 * 1024, ' '));
        writeTestFile(huge, bytes);
        QCOMPARE(readSettingsFile(huge), AppSettings());
    }

    // saveSettings writes the groups in one fixed order with one blank of indentation per level,
    // no XML declaration and a final newline; the expected bytes show raw UTF-8 for non-ASCII
    // text, & escaped as &amp;, and false flags written as 0.
    void writesTheFixedOrder() {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Mendrel.xml"));
        AppSettings s;
        s.activeConfiguration = QString::fromUtf8("Anlage Ä & B");
        s.lastIpAddress = QStringLiteral("10.0.0.7");
        s.language = QStringLiteral("Deutsch");
        s.enableInternet = true;
        s.enableUpdate = false;
        s.enableJumpFieldTables = true;
        s.doubleClickAutoSize = false;
        saveSettings(path, s);
        const QByteArray expected = "<Conf_Settings>\n"
                                    " <lastproj>\n"
                                    "  <projectname>Anlage \xC3\x84 &amp; B</projectname>\n"
                                    " </lastproj>\n"
                                    " <lastipadd>\n"
                                    "  <ipaddress>10.0.0.7</ipaddress>\n"
                                    " </lastipadd>\n"
                                    " <lastlang>\n"
                                    "  <language>Deutsch</language>\n"
                                    " </lastlang>\n"
                                    " <lastinternet>\n"
                                    "  <enable_internet>1</enable_internet>\n"
                                    "  <enable_update>0</enable_update>\n"
                                    "  <enable_jump_field_tables>1</enable_jump_field_tables>\n"
                                    "  <Double_Click_Auto_Size>0</Double_Click_Auto_Size>\n"
                                    " </lastinternet>\n"
                                    "</Conf_Settings>\n";
        QCOMPARE(readTestFile(path), expected);
    }

    void defaultsOfAFirstStart() {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Mendrel.xml"));
        // Reading a path with no file gives the defaults; saving them shows that an empty
        // configuration name is written as a self-closing projectname element.
        saveSettings(path, readSettingsFile(path));
        const QByteArray expected = "<Conf_Settings>\n"
                                    " <lastproj>\n"
                                    "  <projectname/>\n"
                                    " </lastproj>\n"
                                    " <lastipadd>\n"
                                    "  <ipaddress>192.168.2.205</ipaddress>\n"
                                    " </lastipadd>\n"
                                    " <lastlang>\n"
                                    "  <language>English</language>\n"
                                    " </lastlang>\n"
                                    " <lastinternet>\n"
                                    "  <enable_internet>0</enable_internet>\n"
                                    "  <enable_update>0</enable_update>\n"
                                    "  <enable_jump_field_tables>0</enable_jump_field_tables>\n"
                                    "  <Double_Click_Auto_Size>0</Double_Click_Auto_Size>\n"
                                    " </lastinternet>\n"
                                    "</Conf_Settings>\n";
        QCOMPARE(readTestFile(path), expected);
    }

    // Rows 0 to 2 each leave one text empty and row 3 none; the two low bits of the row set the
    // flags, so each flag is on in some rows and off in others.
    void roundTrip_data() {
        QTest::addColumn<int>("variant");
        for (int v = 0; v < 4; ++v)
            QTest::newRow(qPrintable(QString::number(v))) << v;
    }
    void roundTrip() {
        QFETCH(int, variant);
        AppSettings s;
        // Leading and trailing blanks, markup characters, quotes and a non-ASCII letter must all
        // survive the file unchanged.
        s.activeConfiguration = variant == 0 ? QString() : QString::fromUtf8(" Plant <\"Ω\"> ");
        s.lastIpAddress = variant == 1 ? QString() : QStringLiteral("172.16.0.1");
        s.language = variant == 2 ? QString() : QStringLiteral("Italiano");
        s.enableInternet = variant & 1;
        s.enableUpdate = variant & 2;
        s.enableJumpFieldTables = !(variant & 1);
        s.doubleClickAutoSize = !(variant & 2);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Mendrel.xml"));
        // Replaces whatever was there, including a file the reader would not accept.
        writeTestFile(path, "<?xml version=\"1.0\"?><Garbage>");
        saveSettings(path, s);
        const AppSettings back = readSettingsFile(path);
        QCOMPARE(back.activeConfiguration, s.activeConfiguration);
        QCOMPARE(back.lastIpAddress, s.lastIpAddress);
        QCOMPARE(back.language, s.language);
        // The field comparisons above give clearer messages for a text mismatch; this one also
        // covers the four flags.
        QVERIFY(back == s);
    }

    // ReadOnlyDirectory makes the directory unwritable while it lives; the save must throw an
    // AppError naming the file, and the old bytes must still be there afterwards.
    void unwritableDirectoryThrowsAndKeepsTheFile() {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Mendrel.xml"));
        const QByteArray old = conf(FullGroups);
        writeTestFile(path, old);
        ReadOnlyDirectory readOnly(dir.path());
        // Where this user can still write into the directory, the save could succeed and the test
        // would prove nothing.
        if (!readOnly.effective()) QSKIP("no way to make a directory read-only for this user");
        AppSettings s;
        s.activeConfiguration = QStringLiteral("New");
        // The flag is checked after the try block, because a save that returns normally must also
        // fail the test.
        bool thrown = false;
        try {
            saveSettings(path, s);
        } catch (const AppError& e) {
            thrown = true;
            QVERIFY(e.message().contains(QStringLiteral("Mendrel.xml")));
        }
        QVERIFY(thrown);
        QCOMPARE(readTestFile(path), old);
    }

    // A configuration name with a control character would make the file unreadable, and the
    // next start would lose every setting: nothing is written, the old file stays.
    void aValueTheFileCannotHoldKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Mendrel.xml"));
        const QByteArray old = conf(FullGroups);
        writeTestFile(path, old);
        AppSettings s;
        // QChar(1) is a control character that XML 1.0 cannot hold, not even escaped.
        s.activeConfiguration = QStringLiteral("Plant") + QChar(1);
        try {
            saveSettings(path, s);
            // Reached only if saveSettings returned without throwing.
            QFAIL("a file that cannot be read back was written");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("Mendrel.xml")), qPrintable(e.message()));
        }
        QCOMPARE(readTestFile(path), old);
        // No temporary or partial file may be left beside the settings file, hidden files
        // included.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Mendrel.xml"});
    }

    void missingDirectoryThrows() {
        QTemporaryDir dir;
        // The parent directory gone does not exist, so the save cannot create the file and must
        // throw AppError.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("gone/Mendrel.xml"));
        QVERIFY_THROWS_EXCEPTION(AppError, saveSettings(path, AppSettings()));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
