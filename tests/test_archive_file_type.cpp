// The file type of configuration archives (packaging/linux/qs40283-mime.xml) as the desktop
// sees it through a MIME database made with it, and the configuration name an archive's file
// name suggests.
#include "archive/archive_file_name.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The MIME type name the package's mime XML declares; names ending in .qs40283 are expected to map
// to it.
const QString ArchiveType = QStringLiteral("application/x-qs40283-configuration");
// The system's own definitions are copied in so that the test database also knows zip and plain
// text, which the expected types below rely on.
const QString SystemTypes = QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml");

} // namespace

// data_ is a temporary folder that holds the built MIME database and serves as the XDG data
// directory for every test in this class.
class TestArchiveFileType : public QObject {
    Q_OBJECT

    QTemporaryDir data_;

private slots:
    // A MIME database of the system's types and ours, as update-mime-database makes it at
    // the package's installation; the only one this program reads.
    void initTestCase() {
        // A QSKIP in initTestCase skips every test of the class, not just this function.
        if (!QFile::exists(SystemTypes)) QSKIP("shared-mime-info is not installed");
        if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
            QSKIP("update-mime-database is missing");
        const QDir packages(data_.filePath("mime/packages"));
        QVERIFY(QDir().mkpath(packages.path()));
        QVERIFY(QFile::copy(SystemTypes, packages.filePath("freedesktop.org.xml")));
        // QS_TEST_DATA is a string literal macro, joined to the relative path at compile time.
        QVERIFY(QFile::copy(QS_TEST_DATA "/../../packaging/linux/qs40283-mime.xml",
                            packages.filePath("qs40283.xml")));
        QProcess update;
        // update-mime-database compiles the packages folder into the cache files that
        // QMimeDatabase reads.
        update.start("update-mime-database", {data_.filePath("mime")});
        QVERIFY(update.waitForFinished(60000));
        QVERIFY2(update.exitCode() == 0, update.readAllStandardError().constData());
        // XDG_DATA_DIRS is set to the temporary folder alone, so QMimeDatabase does not see the
        // installed system database. XDG_DATA_HOME points inside the folder as well, so a user's
        // own types cannot change the results. Both are set here, before any test creates a
        // QMimeDatabase.
        qputenv("XDG_DATA_DIRS", data_.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", data_.filePath("home").toLocal8Bit());
    }

    void typeByFileName_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("type");
        QTest::newRow("exported") << "Plant A.qs40283" << ArchiveType;
        QTest::newRow("any case") << "LINE 7.QS40283" << ArchiveType;
        // The ".qs40283.zip" suffix is part of the type too, so archives named that way get our
        // type and not plain zip.
        QTest::newRow("exported as .qs40283.zip before") << "Plant A.qs40283.zip" << ArchiveType;
        QTest::newRow("exported as .zip before") << "Plant A.zip"
                                                 << "application/zip";
        QTest::newRow("no archive") << "Plant A.qs40283.txt"
                                    << "text/plain";
    }
    void typeByFileName() {
        QFETCH(QString, fileName);
        QFETCH(QString, type);
        // MatchExtension looks only at the name, so none of these files has to exist.
        const QMimeType found =
            QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        QCOMPARE(found.name(), type);
    }

    // Whatever opens zip files opens ours too; the comment is the desktop's name of the type.
    void isAZipFileToEveryTool() {
        const QMimeType type = QMimeDatabase().mimeTypeForName(ArchiveType);
        QVERIFY(type.isValid());
        QVERIFY(type.inherits("application/zip"));
        // The comparison is order-sensitive, so "qs40283" must come before "qs40283.zip" in the
        // type's suffix list.
        QCOMPARE(type.suffixes(), (QStringList{"qs40283", "qs40283.zip"}));
    }

    void configurationNameOfAnArchive_data() {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("name");
        QTest::newRow("exported") << "/tmp/Plant A.qs40283"
                                  << "Plant A";
        QTest::newRow("any case") << "Line 7.QS40283"
                                  << "Line 7";
        QTest::newRow("exported as .qs40283.zip") << "/tmp/Plant A.qs40283.zip"
                                                  << "Plant A";
        QTest::newRow("exported before") << "/home/u/Plant A.zip"
                                         << "Plant A";
        QTest::newRow("dots in the name") << "Line 7.v2.qs40283"
                                          << "Line 7.v2";
        QTest::newRow("dots before") << "Line 7.v2.zip"
                                     << "Line 7.v2";
    }
    void configurationNameOfAnArchive() {
        QFETCH(QString, archive);
        QFETCH(QString, name);
        QCOMPARE(ArchiveFileName::configurationName(archive), name);
    }

    // The file an export writes: the extension of our own unless the user chose one of ours.
    void exportPathOfAChosenName_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "/tmp/Plant A"
                                      << "/tmp/Plant A.qs40283";
        QTest::newRow("ours") << "/tmp/Plant A.QS40283"
                              << "/tmp/Plant A.QS40283";
        // A .zip chosen by the user is kept as it is, like our own extension.
        QTest::newRow("zip") << "/tmp/Plant A.zip"
                             << "/tmp/Plant A.zip";
        // ".v2" is not one of ours, so the extension is appended rather than replaced: "/tmp/Plant
        // A.v2" becomes "/tmp/Plant A.v2.qs40283".
        QTest::newRow("another extension") << "/tmp/Plant A.v2"
                                           << "/tmp/Plant A.v2.qs40283";
    }
    void exportPathOfAChosenName() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(ArchiveFileName::exportPath(chosen), written);
    }
};

QTEST_GUILESS_MAIN(TestArchiveFileType)
#include "test_archive_file_type.moc"
