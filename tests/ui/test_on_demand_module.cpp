// The module of the on-demand features as the program uses it: loaded from beside the program,
// its features working on real files, an error that names it when it is missing, and the
// program itself linking none of the libraries that only the module needs.
#include "support/test_support.h"
#include "texts/text_table.h"
#include "ui/on_demand/on_demand_features.h"
#include "workspace/identity.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// The shared libraries a program or module names as needed (readelf -d); empty without readelf.
QStringList neededLibraries(const QString& file) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), file});
    if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0) return {};
    QStringList needed;
    const QRegularExpression line(QStringLiteral(R"(\(NEEDED\).*\[(.+)\])"));
    for (const QString& text : QString::fromUtf8(readelf.readAllStandardOutput()).split('\n'))
        if (const auto match = line.match(text); match.hasMatch()) needed.append(match.captured(1));
    return needed;
}

const char* const ChildVariable = "QS_TEST_ON_DEMAND_CHILD";

} // namespace

class TestOnDemandModule : public QObject {
    Q_OBJECT

    TextTable texts_ = TextTable::englishOnDemand();

private slots:
    void featuresOfTheModuleWorkOnRealFiles() {
        if (qEnvironmentVariableIsSet(ChildVariable)) QSKIP("runs in the parent only");
        // This program lies beside the module in the build folder, as the GUI does.
        QTemporaryDir root;
        const QString plant = root.filePath("Plant");
        writeTestFile(plant + "/ParGen.xml",
                      "<Par_Gen><MQTT_Password>pw</MQTT_Password></Par_Gen>\n");
        writeTestFile(plant + "/MQTT_Set_Topic.xml", "<MQTT_Set_Topic>\r\n</MQTT_Set_Topic>");
        const QString archive = root.filePath("Plant.zip");
        OnDemandFeatures& features = onDemandFeatures(texts_);
        features.exportConfiguration(plant, archive, ArchiveSecrets::Included);
        features.checkConfigurationArchive(archive, texts_);
        QDir().mkpath(root.filePath("Projects"));
        const ImportedConfiguration imported =
            features.importConfiguration(archive, root.filePath("Projects"), "Copy", texts_);
        QCOMPARE(readTestFile(imported.dir + "/ParGen.xml"), readTestFile(plant + "/ParGen.xml"));
        // Its errors are the program's one exception type, caught here across the module.
        writeTestFile(root.filePath("not.zip"), "PK but no archive");
        QVERIFY(!thrownBy([&] {
                     features.checkConfigurationArchive(root.filePath("not.zip"), texts_);
                 }).isEmpty());
        // The version query goes through the module too: a closed port gives no answer.
        const VersionFetch fetch = onDemandVersionFetch();
        fetch.prepare();
        VersionService nobody;
        nobody.host = QStringLiteral("127.0.0.1");
        nobody.port = 9; // discard: nobody listens here
        nobody.timeout = std::chrono::milliseconds(2000);
        QCOMPARE(fetch.fetch(nobody).body, QString());
        QVERIFY(!fetch.fetch(nobody).answered);
    }

    void missingModuleIsAnErrorThatNamesIt() {
        if (qEnvironmentVariableIsSet(ChildVariable)) {
            // A copy of this program in a folder without the module.
            const QString message = thrownBy([&] { onDemandFeatures(texts_); });
            QVERIFY2(message.startsWith("A part of the program cannot be loaded: "),
                     qPrintable(message));
            QVERIFY2(message.contains("qs40283-features"), qPrintable(message));
            QVERIFY(message.endsWith("Install the program again."));
            // The version query has no answer then, and no error.
            const VersionFetch fetch = onDemandVersionFetch();
            fetch.prepare();
            QCOMPARE(fetch.fetch(VersionService::maker()).body, QString());
            return;
        }
        QTemporaryDir alone;
        const QString copy = alone.filePath("test_on_demand_module");
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(ChildVariable, "1");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(copy, {"missingModuleIsAnErrorThatNamesIt"});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitCode() == 0, child.readAll().constData());
    }

    // A package upgrade while the program runs leaves a module of another version beside it:
    // it is never used, and the message says to start the program again.
    void moduleOfAnotherVersionIsRefused_data() {
        QTest::addColumn<QString>("module");
        QTest::newRow("other version") << QStringLiteral(QS_OTHER_VERSION_MODULE_PATH);
        QTest::newRow("unversioned") << QStringLiteral(QS_UNVERSIONED_MODULE_PATH);
    }
    void moduleOfAnotherVersionIsRefused() {
        if (qEnvironmentVariableIsSet(ChildVariable)) {
            const QString message = thrownBy([&] { onDemandFeatures(texts_); });
            const QString module = QDir::toNativeSeparators(
                QDir(QCoreApplication::applicationDirPath()).filePath("qs40283-features.so"));
            QCOMPARE(message,
                     QString("The program was replaced by another version while it was running "
                             "(%1 does not belong to version %2). Close the program and start "
                             "it again.")
                         .arg(module, Identity::ProgramVersion));
            // The version query gives no answer then, and calls nothing of the module.
            const VersionFetch fetch = onDemandVersionFetch();
            fetch.prepare();
            QCOMPARE(fetch.fetch(VersionService::maker()).body, QString());
            return;
        }
        QFETCH(QString, module);
        QTemporaryDir alone;
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(),
                            alone.filePath("test_on_demand_module")));
        QVERIFY(QFile::copy(module, alone.filePath("qs40283-features.so")));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(ChildVariable, "1");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(alone.filePath("test_on_demand_module"),
                    {QStringLiteral("moduleOfAnotherVersionIsRefused:") + QTest::currentDataTag()});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 child.readAll().constData());
    }

    void programLinksNoneOfTheModulesLibraries() {
        if (qEnvironmentVariableIsSet(ChildVariable)) QSKIP("runs in the parent only");
        const QStringList program = neededLibraries(QS_GUI_PATH);
        const QStringList module = neededLibraries(QS_FEATURES_MODULE_PATH);
        if (program.isEmpty()) QSKIP("readelf is missing: the libraries cannot be listed");
        QVERIFY(program.contains("libQt6Widgets.so.6"));
        for (const char* library : {"libcurl", "libmosquitto", "libzip", "libssl"}) {
            QVERIFY2(!program.filter(library).size(), library);
            QVERIFY2(module.filter(library).size(), library);
        }
    }
};

QTEST_MAIN(TestOnDemandModule)
#include "test_on_demand_module.moc"
