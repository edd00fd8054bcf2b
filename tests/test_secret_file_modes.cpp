// The files that hold a configuration's secrets are their owner's only (0600, folders 0700)
// whatever the umask; a replaced file never gets wider than it was, and a file or folder of
// an earlier version is narrowed the next time it is written.
#include "archive/configuration_archive.h"
#include "common/app_error.h"
#include "images/image_compiler.h"
#include "manage/configuration_management.h"
#include "params/certificates.h"
#include "params/comm_params_file.h"
#include "support/test_support.h"
#include "support/topic_files.h"
#include "texts/text_table.h"
#include "topics/topic_table.h"
#include "workspace/configurations.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

using Modes = QMap<QString, int>; // path below the test folder -> permission bits

int modeOf(const QString& path) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return -1;
#else
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
#endif
}

void setMode(const QString& path, int mode) {
#ifndef Q_OS_WIN
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
#else
    Q_UNUSED(path);
    Q_UNUSED(mode);
#endif
}

QString octal(int mode) {
    return mode < 0 ? QStringLiteral("missing") : QStringLiteral("0%1").arg(mode, 3, 8, QChar('0'));
}

} // namespace

Q_DECLARE_METATYPE(Modes)

class TestSecretFileModes : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    TextTable texts_;
#ifndef Q_OS_WIN
    mode_t savedUmask_ = 022;
#endif

    QString at(const QString& relative) const {
        return root_.filePath(relative);
    }

    // "Plant": a configuration as an earlier version left it under umask 022.
    void makePlant() {
        QDir(root_.path()).removeRecursively();
        QDir().mkpath(at("PROJECTS/Plant/bin"));
        writeTestFile(at("PROJECTS/Plant/ParGen.xml"),
                      "<Par_Gen><MQTT_Password>pw</MQTT_Password></Par_Gen>");
        writeTestFile(at("PROJECTS/Plant/MQTT_Set_Topic.xml"), topicFile(QByteArray()));
        writeTestFile(at("PROJECTS/Plant/Certificates/ca.crt"), "ca");
        writeTestFile(at("picked/client.key"), "-----BEGIN PRIVATE KEY-----\nAA\n");
        for (const char* folder :
             {"PROJECTS/Plant", "PROJECTS/Plant/bin", "PROJECTS/Plant/Certificates", "picked"})
            setMode(at(folder), 0755);
        for (const char* file : {"PROJECTS/Plant/ParGen.xml", "PROJECTS/Plant/MQTT_Set_Topic.xml",
                                 "PROJECTS/Plant/Certificates/ca.crt", "picked/client.key"})
            setMode(at(file), 0644);
    }

    // Runs one of the program's writers on Plant; an error fails the test with its message.
    void write(const QString& writer) {
        try {
            runWriter(writer);
        } catch (const AppError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }
    void runWriter(const QString& writer) {
        const QString plant = at("PROJECTS/Plant");
        if (writer == "save parameters") {
            saveCommParams(plant + "/ParGen.xml", loadCommParams(plant + "/ParGen.xml"));
        } else if (writer == "save topics") {
            saveTopicTable(TopicTable(), plant + "/MQTT_Set_Topic.xml");
        } else if (writer == "compile") {
            ImageCompiler compiler;
            compiler.compileImages(plant);
            compiler.writeImageFiles();
        } else if (writer == "compile, no bin yet") {
            QDir(plant + "/bin").removeRecursively();
            runWriter("compile");
        } else if (writer == "certificate copy") {
            // Replaces an older copy, as the editor's "..." button does after its question.
            const QString picked = at("picked/client.key");
            const std::optional<CertificateImport> plan = planCertificateImport(picked, plant);
            QVERIFY(plan);
            QCOMPARE(plan->name, QStringLiteral("client.key"));
            copyCertificate(picked, *plan);
        } else if (writer == "certificate copy, no folder yet") {
            QDir(plant + "/Certificates").removeRecursively();
            runWriter("certificate copy");
        } else if (writer == "export") {
            exportConfiguration(plant, at("plant.zip"));
        } else if (writer == "import") {
            exportConfiguration(plant, at("plant.zip"));
            importConfiguration(at("plant.zip"), at("PROJECTS"), "Copy", texts_);
        } else if (writer == "duplicate") {
            duplicateConfiguration(plant, at("PROJECTS"), "Copy", texts_);
        } else if (writer == "new configuration") {
            QCOMPARE(createConfiguration(at("PROJECTS"), "Copy"),
                     CreateConfigurationResult::Created);
        } else {
            QFAIL(qPrintable("no such writer: " + writer));
        }
    }

private slots:
    void initTestCase() {
#ifdef Q_OS_WIN
        QSKIP("file modes are POSIX; on Windows the profile's permissions apply");
#else
        texts_.loadDefaults();
        savedUmask_ = ::umask(022);
        ::umask(savedUmask_);
#endif
    }
    void cleanup() {
#ifndef Q_OS_WIN
        ::umask(savedUmask_);
#endif
    }

    void modesOfWrittenFiles_data() {
        QTest::addColumn<int>("umask");
        QTest::addColumn<QString>("writer");
        QTest::addColumn<Modes>("expected");
        const Modes copy = {{"PROJECTS/Copy", 0700},
                            {"PROJECTS/Copy/ParGen.xml", 0600},
                            {"PROJECTS/Copy/MQTT_Set_Topic.xml", 0600},
                            {"PROJECTS/Copy/Certificates", 0700},
                            {"PROJECTS/Copy/Certificates/ca.crt", 0600},
                            {"PROJECTS/Copy/bin", 0700}};
        for (const int mask : {022, 077}) {
            const auto row = [&](const char* writer, const Modes& expected) {
                QTest::addRow("umask %03o, %s", mask, writer)
                    << mask << QString(writer) << expected;
            };
            // Earlier versions wrote these 0644 (folders 0755): narrowed at the next write.
            row("save parameters", {{"PROJECTS/Plant/ParGen.xml", 0600}});
            row("compile", {{"PROJECTS/Plant/bin", 0700},
                            {"PROJECTS/Plant/bin/bank1.bin", 0600},
                            {"PROJECTS/Plant/bin/bank2.bin", 0600}});
            row("compile, no bin yet", {{"PROJECTS/Plant/bin", 0700},
                                        {"PROJECTS/Plant/bin/bank1.bin", 0600},
                                        {"PROJECTS/Plant/bin/bank2.bin", 0600}});
            row("certificate copy", {{"PROJECTS/Plant/Certificates", 0700},
                                     {"PROJECTS/Plant/Certificates/client.key", 0600}});
            row("certificate copy, no folder yet",
                {{"PROJECTS/Plant/Certificates", 0700},
                 {"PROJECTS/Plant/Certificates/client.key", 0600}});
            row("export", {{"plant.zip", 0600}});
            row("import", copy);
            row("duplicate", copy);
            row("new configuration", {{"PROJECTS/Copy/bin", 0700}});
            // A file without secrets still follows the umask and keeps its mode.
            row("save topics", {{"PROJECTS/Plant/MQTT_Set_Topic.xml", 0644}});
        }
    }
    void modesOfWrittenFiles() {
        QFETCH(int, umask);
        QFETCH(QString, writer);
        QFETCH(Modes, expected);
        makePlant();
        // A replaced certificate copy was written by an earlier version.
        writeTestFile(at("PROJECTS/Plant/Certificates/client.key"), "old");
        setMode(at("PROJECTS/Plant/Certificates/client.key"), 0644);
#ifndef Q_OS_WIN
        ::umask(mode_t(umask));
#endif
        write(writer);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(
                modeOf(at(it.key())) == it.value(),
                qPrintable(QStringLiteral("%1 is %2, not %3")
                               .arg(it.key(), octal(modeOf(at(it.key()))), octal(it.value()))));
    }

    // What the user narrowed stays narrow; a shared file is never widened either.
    void replacingNeverWidens_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // (A read-only file is not replaced at all: see test_configuration_rules.)
        QTest::newRow("parameters the owner may only write")
            << "save parameters"
            << "PROJECTS/Plant/ParGen.xml" << 0200 << 0200;
        QTest::newRow("parameters readable by the group")
            << "save parameters"
            << "PROJECTS/Plant/ParGen.xml" << 0640 << 0600;
        QTest::newRow("parameters without setgid") << "save parameters"
                                                   << "PROJECTS/Plant/ParGen.xml" << 02660 << 0600;
        QTest::newRow("bin of the owner and group") << "compile"
                                                    << "PROJECTS/Plant/bin" << 0750 << 0700;
        QTest::newRow("archive replaced") << "export"
                                          << "plant.zip" << 0644 << 0600;
        QTest::newRow("topics kept private by the user")
            << "save topics"
            << "PROJECTS/Plant/MQTT_Set_Topic.xml" << 0600 << 0600;
    }
    void replacingNeverWidens() {
        QFETCH(QString, writer);
        QFETCH(QString, file);
        QFETCH(int, before);
        QFETCH(int, after);
        makePlant();
        writeTestFile(at("plant.zip"), "old");
        setMode(at(file), before);
#ifndef Q_OS_WIN
        ::umask(0);
#endif
        write(writer);
        QCOMPARE(octal(modeOf(at(file))), octal(after));
    }
};

QTEST_GUILESS_MAIN(TestSecretFileModes)
#include "test_secret_file_modes.moc"
