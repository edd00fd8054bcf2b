#include "common/atomic_file.h"
#include "support/scripted_dialogs.h"
#include "support/test_support.h"
#include "ui/param_editor/certificate_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using Kind = ScriptedDialogs::Kind;
using Answer = UserDialogs::Answer;

namespace {

// Whether a file of this name can be made here (Windows refuses device names, ':', '?'...).
bool canHoldFileName(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.close();
    return file.remove();
}

} // namespace

class TestCertificates : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString configuration_;
    QString folder_;
    QString outside_;

    QString inFolder(const QString& name) const { return QDir(folder_).filePath(name); }
    QString elsewhere(const QString& name) const { return QDir(outside_).filePath(name); }

private slots:
    void init() {
        QDir(tmp_.path()).removeRecursively();
        QDir().mkpath(tmp_.path());
        configuration_ = QDir(tmp_.path()).filePath(QStringLiteral("PROJECTS/Plant A"));
        folder_ = QDir(configuration_).filePath(QStringLiteral("Certificates"));
        outside_ = QDir(tmp_.path()).filePath(QStringLiteral("Downloads"));
        QDir().mkpath(configuration_);
        writeTestFile(elsewhere(QStringLiteral("server.pem")), "new server");
    }

    void cancelledPickerStillCreatesTheFolder() {
        ScriptedDialogs dialogs;
        QCOMPARE(importCertificate(CertificateField::ServerCertificate, configuration_, dialogs),
                 std::nullopt);
        QVERIFY(QFileInfo(folder_).isDir());
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Kind::OpenFile);
        QCOMPARE(dialogs.shown[0].text, folder_); // starts in this configuration's folder
        QCOMPARE(dialogs.shown[0].filter, QStringLiteral("Any Files (*)"));
    }

    void newFileIsCopiedAndNamed() {
        ScriptedDialogs dialogs;
        dialogs.pickedFiles = {elsewhere(QStringLiteral("server.pem"))};
        QCOMPARE(importCertificate(CertificateField::CaCertificate, configuration_, dialogs),
                 std::optional<QString>(QStringLiteral("server.pem")));
        QCOMPARE(readTestFile(inFolder(QStringLiteral("server.pem"))), QByteArray("new server"));
        QVERIFY(QFileInfo::exists(elsewhere(QStringLiteral("server.pem")))); // the original stays
        QCOMPARE(dialogs.shown.size(), 1); // no question, no message
    }

    // A picked file's name obeys the one rule for certificate names (as in archives).
    void refusedNamesAreNotCopied_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"CON", "nul.pem", "a:b.pem", "q?.pem", "tab\there.pem",
                                 "del\x7f.pem", "ca.pem.", ".qs40283.lock"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void refusedNamesAreNotCopied() {
        QFETCH(QString, name);
        if (!canHoldFileName(elsewhere(name)))
            QSKIP("this file system cannot hold a file of that name to pick");
        writeTestFile(elsewhere(name), "certificate");
        ScriptedDialogs dialogs;
        dialogs.pickedFiles = {elsewhere(name)};
        QCOMPARE(importCertificate(CertificateField::CaCertificate, configuration_, dialogs),
                 std::nullopt);
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].kind, Kind::Error);
        QVERIFY2(dialogs.shown[1].text.endsWith(CertificateTexts().refusedName),
                 qPrintable(dialogs.shown[1].text));
        QVERIFY(QDir(folder_).isEmpty());
    }

    void vanishedFileChangesNothing() {
        ScriptedDialogs dialogs;
        dialogs.pickedFiles = {elsewhere(QStringLiteral("gone.pem"))};
        QCOMPARE(importCertificate(CertificateField::ClientKey, configuration_, dialogs),
                 std::nullopt);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(QDir(folder_).isEmpty());
    }

    void fileAlreadyInTheFolderIsNamedAtOnce_data() {
        QTest::addColumn<bool>("otherCase");
        QTest::newRow("same case") << false;
        QTest::newRow("path in other letter case") << true;
    }
    void fileAlreadyInTheFolderIsNamedAtOnce() {
        QFETCH(bool, otherCase);
        writeTestFile(inFolder(QStringLiteral("ca.pem")), "kept");
        QString picked = inFolder(QStringLiteral("ca.pem"));
        // On a file system that tells case apart only the name's case can differ and
        // still reach the same file; the folder part is compared letter case aside.
        if (otherCase) {
            writeTestFile(inFolder(QStringLiteral("CA.PEM")), "kept");
            picked = inFolder(QStringLiteral("CA.PEM"));
        }
        ScriptedDialogs dialogs;
        dialogs.pickedFiles = {picked};
        const auto name =
            importCertificate(CertificateField::ClientCertificate, configuration_, dialogs);
        QCOMPARE(name, std::optional<QString>(QFileInfo(picked).fileName()));
        QCOMPARE(dialogs.shown.size(), 1); // no overwrite question
        QCOMPARE(readTestFile(picked), QByteArray("kept"));
    }

    void takenNameAsksBeforeOverwriting_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("yes") << int(Answer::Yes) << true;
        QTest::newRow("no") << int(Answer::No) << false;
        QTest::newRow("cancel") << int(Answer::Cancel) << false;
    }
    void takenNameAsksBeforeOverwriting() {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        writeTestFile(inFolder(QStringLiteral("server.pem")), "old server");
        ScriptedDialogs dialogs;
        dialogs.pickedFiles = {elsewhere(QStringLiteral("server.pem"))};
        dialogs.answers = {Answer(answer)};
        const auto name =
            importCertificate(CertificateField::ServerCertificate, configuration_, dialogs);
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].kind, Kind::YesNoCancel);
        QCOMPARE(
            dialogs.shown[1].text,
            QStringLiteral(
                "This file is already present in Certificates folder. Do you want to overwrite?"));
        QCOMPARE(name,
                 replaced ? std::optional<QString>(QStringLiteral("server.pem")) : std::nullopt);
        QCOMPARE(readTestFile(inFolder(QStringLiteral("server.pem"))),
                 replaced ? QByteArray("new server") : QByteArray("old server"));
    }

    // A copy that fails is reported, leaves the field as it was, and keeps the old file.
    void failedCopyIsReportedAndKeepsTheOldFile() {
        writeTestFile(inFolder(QStringLiteral("server.pem")), "old server");
        // The folder cannot take a new file: the temporary of the copy cannot be created.
        QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool denied = !QFile(inFolder(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
        QFile::remove(inFolder(QStringLiteral("probe")));
        if (!denied) {
            QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner);
            QSKIP("this user may write into a read-only folder");
        }
        ScriptedDialogs dialogs;
        dialogs.pickedFiles = {elsewhere(QStringLiteral("server.pem"))};
        dialogs.answers = {Answer::Yes};
        const auto name =
            importCertificate(CertificateField::ServerCertificate, configuration_, dialogs);
        QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        QCOMPARE(name, std::nullopt);
        const QString error = dialogs.last(Kind::Error);
        QVERIFY2(error.contains(QDir::toNativeSeparators(elsewhere(QStringLiteral("server.pem")))),
                 qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("cannot be written")), qPrintable(error));
        QCOMPARE(readTestFile(inFolder(QStringLiteral("server.pem"))), QByteArray("old server"));
    }

    // A source the copy refuses (larger than any certificate may be) is reported too, and
    // the file already in the folder stays.
    void unreadableSourceIsReported() {
        writeTestFile(inFolder(QStringLiteral("big.pem")), "old");
        QFile big(elsewhere(QStringLiteral("big.pem")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(MaxUserFileBytes + 1)); // sparse: costs no disk
        big.close();
        ScriptedDialogs dialogs;
        dialogs.pickedFiles = {big.fileName()};
        dialogs.answers = {Answer::Yes};
        QCOMPARE(importCertificate(CertificateField::ServerCertificate, configuration_, dialogs),
                 std::nullopt);
        const QString error = dialogs.last(Kind::Error);
        QVERIFY2(error.contains(QDir::toNativeSeparators(big.fileName())) &&
                     error.contains(QStringLiteral("too large")),
                 qPrintable(error));
        QCOMPARE(readTestFile(inFolder(QStringLiteral("big.pem"))), QByteArray("old"));
    }

    // A folder of the same name stands in the way of the copy.
    void blockedTargetIsReported() {
        QDir().mkpath(inFolder(QStringLiteral("server.pem")));
        ScriptedDialogs dialogs;
        dialogs.pickedFiles = {elsewhere(QStringLiteral("server.pem"))};
        dialogs.answers = {Answer::Yes};
        QCOMPARE(importCertificate(CertificateField::ServerCertificate, configuration_, dialogs),
                 std::nullopt);
        QVERIFY(!dialogs.last(Kind::Error).isEmpty());
        QVERIFY(QFileInfo(inFolder(QStringLiteral("server.pem"))).isDir());
    }

    void pickedFolderIsIgnored() {
        // A directory given as the picked file is no file: nothing happens.
        ScriptedDialogs dialogs;
        dialogs.pickedFiles = {outside_};
        QCOMPARE(importCertificate(CertificateField::ServerCertificate, configuration_, dialogs),
                 std::nullopt);
        QCOMPARE(dialogs.shown.size(), 1);
    }

    void twoButtonsMayNameTheSameFile() {
        ScriptedDialogs dialogs;
        dialogs.pickedFiles = {elsewhere(QStringLiteral("server.pem")),
                               inFolder(QStringLiteral("server.pem"))};
        QCOMPARE(importCertificate(CertificateField::ClientCertificate, configuration_, dialogs),
                 std::optional<QString>(QStringLiteral("server.pem")));
        QCOMPARE(importCertificate(CertificateField::ClientKey, configuration_, dialogs),
                 std::optional<QString>(QStringLiteral("server.pem")));
        QCOMPARE(dialogs.shown.size(), 2); // two pickers, no question
    }

    void fieldsAndElements() {
        QCOMPARE(certificateElement(CertificateField::ServerCertificate),
                 QStringLiteral("TLS_Server_Auth_Certificate"));
        QCOMPARE(certificateElement(CertificateField::CaCertificate),
                 QStringLiteral("TLS_Client_CA_Certificate"));
        QCOMPARE(certificateElement(CertificateField::ClientCertificate),
                 QStringLiteral("TLS_Client_Auth_Certificate"));
        QCOMPARE(certificateElement(CertificateField::ClientKey),
                 QStringLiteral("TLS_Client_Auth_Key"));
    }
};

QTEST_GUILESS_MAIN(TestCertificates)
#include "test_certificates.moc"
