// A configuration archive handed to the program, as the desktop does when one is opened: the
// import starts at its name question, then the new configuration is open. The export
// suggests the archive name the desktop knows.
#include "gui_fixture.h"

#include "archive/configuration_archive.h"
#include "support/named_child.h"
#include "ui/configurations/open_configuration_dialog.h"
#include "ui/widgets/picture_button.h"
#include "workspace/app_settings.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

void makePlant(const QString& programDir) {
    writeTestFile(QDir(programDir).filePath("PROJECTS/Plant A/ParGen.xml"),
                  "<Par_Gen><MQTT_Password>pw</MQTT_Password></Par_Gen>");
}

} // namespace

class TestArchiveArgument : public QObject {
    Q_OBJECT
private slots:
    void exportSuggestsTheArchiveName() {
        GuiProgram p(makePlant);
        p.script = [](QDialog& dialog) {
            auto* list = child<QListWidget>(dialog, "configurationList");
            list->setCurrentItem(list->findItems("Plant A", Qt::MatchExactly).first());
            QTest::mouseClick(child<QPushButton>(dialog, "exportButton"), Qt::LeftButton);
        };
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.dialogs.shown.first().kind, ScriptedDialogs::Kind::SaveFile);
        QCOMPARE(p.dialogs.shown.first().text, p.path("Plant A.qs40283"));
        QVERIFY(p.dialogs.shown.first().filter.contains("*.qs40283"));
    }

    // The archive's name without ".qs40283" is suggested; archives exported as ".qs40283.zip"
    // or ".zip" before are taken the same way.
    void archiveIsImportedAndOpened_data() {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("exported") << "Plant A.qs40283";
        QTest::newRow("exported as .qs40283.zip") << "Plant A.qs40283.zip";
        QTest::newRow("exported as .zip") << "Plant A.zip";
    }
    void archiveIsImportedAndOpened() {
        QFETCH(QString, fileName);
        GuiProgram p(makePlant);
        const QString archive = p.path(fileName);
        exportConfiguration(p.configurations() + "/Plant A", archive);
        p.dialogs.typedTexts = {"Site copy"};
        p.main().openArchive(archive);
        QCOMPARE(p.dialogs.shown.first().kind, ScriptedDialogs::Kind::Text);
        QCOMPARE(p.dialogs.shown.first().text, QString("Name of the imported configuration"));
        QCOMPARE(p.dialogs.shown.first().filter, QString("Plant A"));
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Information),
                 QString("The configuration \"Site copy\" was imported from \"%1\".")
                     .arg(QDir::toNativeSeparators(archive)));
        QCOMPARE(readTestFile(p.configurations() + "/Site copy/ParGen.xml"),
                 readTestFile(p.configurations() + "/Plant A/ParGen.xml"));
        QCOMPARE(p.state.settings.activeConfiguration, QString("Site copy"));
        QCOMPARE(QDir(p.state.configurationDir).dirName(), QString("Site copy"));
    }

    // Cancelling the name question imports and opens nothing; a file that is no archive is
    // refused before the question, with the reason.
    void cancelledOrRefusedChangesNothing() {
        GuiProgram p(makePlant);
        const QString archive = p.path("Plant A.qs40283");
        exportConfiguration(p.configurations() + "/Plant A", archive);
        p.main().openArchive(archive); // no name typed: cancelled
        QCOMPARE(p.dialogs.shown.size(), 1);
        QVERIFY(!p.state.hasOpenConfiguration());
        QCOMPARE(QDir(p.configurations()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"Plant A"});

        p.dialogs.clear();
        writeTestFile(p.path("notes.qs40283"), "not an archive");
        p.main().openArchive(p.path("notes.qs40283"));
        QCOMPARE(p.dialogs.shown.size(), 1);
        QCOMPARE(p.dialogs.shown.first().kind, ScriptedDialogs::Kind::Error);
        QVERIFY(!p.state.hasOpenConfiguration());
    }
};

QTEST_MAIN(TestArchiveArgument)
#include "test_archive_argument.moc"
