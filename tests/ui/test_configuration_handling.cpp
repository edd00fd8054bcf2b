// Duplicate, rename and delete from the open dialog, through the dialog seam.
#include "gui_fixture.h"

#include "support/named_child.h"
#include "support/read_only_directory.h"
#include "ui/configurations/new_configuration_dialog.h"
#include "ui/configurations/open_configuration_dialog.h"
#include "ui/main_window/data_folder_notice.h"
#include "ui/widgets/picture_button.h"
#include "workspace/app_settings.h"
#include "workspace/configurations.h"
#include "workspace/handover_record.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

QStringList listed(const OpenConfigurationDialog& d) {
    QStringList names;
    for (int i = 0; i < child<QListWidget>(d, "configurationList")->count(); ++i)
        names.append(child<QListWidget>(d, "configurationList")->item(i)->text());
    names.sort();
    return names;
}

// Selects `name` in the open dialog and clicks one of its buttons with the mouse.
std::function<void(QDialog&)> clickOn(const QString& name, const char* button,
                                      QStringList* after = nullptr) {
    return [=](QDialog& dialog) {
        auto& d = static_cast<OpenConfigurationDialog&>(dialog);
        const auto found =
            child<QListWidget>(d, "configurationList")->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        child<QListWidget>(d, "configurationList")->setCurrentItem(found.first());
        QTest::mouseClick(child<QPushButton>(d, button), Qt::LeftButton);
        if (after) *after = listed(d);
    };
}

void makeConfigurations(const QString& programDir) {
    for (const char* name : {"Plant A", "Other"}) {
        writeTestFile(QDir(programDir).filePath(QString("PROJECTS/%1/ParGen.xml").arg(name)),
                      "<Par_Gen/>");
        writeTestFile(QDir(programDir).filePath(QString("PROJECTS/%1/bin/bank1.bin").arg(name)),
                      "img");
    }
}

} // namespace

class TestConfigurationHandling : public QObject {
    Q_OBJECT
private slots:
    // The list shows the names in natural order ("Linie 2" before "Linie 10").
    void theListSortsNaturally() {
        GuiProgram p([](const QString& programDir) {
            for (const char* name : {"Linie 10", "Linie 2", "linie 1"})
                writeTestFile(
                    QDir(programDir).filePath(QString("PROJECTS/%1/ParGen.xml").arg(name)),
                    "<Par_Gen/>");
        });
        QStringList shown;
        p.script = [&](QDialog& dialog) {
            auto* list = child<QListWidget>(dialog, "configurationList");
            for (int i = 0; i < list->count(); ++i)
                shown.append(list->item(i)->text());
        };
        QTest::mouseClick(child<PictureButton>(p.main(), "openButton"), Qt::LeftButton);
        QCOMPARE(shown, (QStringList{"linie 1", "Linie 2", "Linie 10"}));
    }

    void duplicateAsksANameAndSelectsTheCopy() {
        GuiProgram p(makeConfigurations);
        p.dialogs.typedTexts = {"Plant B"};
        QString selected;
        QStringList after;
        p.script = [&](QDialog& dialog) {
            clickOn("Plant A", "duplicateButton", &after)(dialog);
            selected = child<QListWidget>(dialog, "configurationList")->currentItem()->text();
        };
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Text),
                 QString("Name of the copy of \"Plant A\""));
        QCOMPARE(after, (QStringList{"Other", "Plant A", "Plant B"}));
        QCOMPARE(selected, QString("Plant B"));
        QCOMPARE(readTestFile(p.configurations() + "/Plant B/ParGen.xml"),
                 QByteArray("<Par_Gen/>"));
        QVERIFY(!QFile::exists(p.configurations() + "/Plant B/bin/bank1.bin"));
        QVERIFY(!p.state.hasOpenConfiguration()); // duplicating opens nothing
    }

    void refusedNamesShowTheNewConfigurationMessage_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("exists")
            << "Other"
            << "Error! Name project is not valid because directory already exists";
        // The same names as New Configuration refuses, with its whole message.
        for (const char* name : {"../x", "CON", "nul.txt", "a:b", "q?", "a<b", "\x1b[31m", "dot.",
                                 ".copy-backup", ".x.qs40283-999999-abcdef", "CONIN$"})
            QTest::newRow(name) << QString::fromUtf8(name) << QString();
    }
    void refusedNamesShowTheNewConfigurationMessage() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        for (auto button : {"duplicateButton", "renameButton"}) {
            GuiProgram p(makeConfigurations);
            p.dialogs.typedTexts = {typed};
            QStringList after;
            p.script = clickOn("Plant A", button, &after);
            child<PictureButton>(p.main(), "openButton")->click();
            QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Error),
                     message.isEmpty()
                         ? refusalMessage(CreateConfigurationResult::InvalidName, p.state.texts)
                         : message);
            QCOMPARE(after, (QStringList{"Other", "Plant A"}));
            // Nothing hidden was made either.
            QCOMPARE(
                QDir(p.configurations())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                (QStringList{"Other", "Plant A"}));
        }
    }

    // The list is in alphabetical order whatever the file system gives, and a double click
    // on a name opens that configuration.
    void theListIsSortedAndADoubleClickOpens() {
        GuiProgram p([](const QString& dir) {
            for (const char* name : {"zeta", "Alpha", "beta", "Gamma"})
                QDir(dir).mkpath(QString("PROJECTS/%1/bin").arg(name));
        });
        QStringList order;
        p.script = [&](QDialog& dialog) {
            auto& d = static_cast<OpenConfigurationDialog&>(dialog);
            for (int i = 0; i < child<QListWidget>(d, "configurationList")->count(); ++i)
                order.append(child<QListWidget>(d, "configurationList")->item(i)->text());
            QListWidgetItem* beta = child<QListWidget>(d, "configurationList")->item(1);
            // As the window system delivers a double click.
            QTest::mouseDClick(
                d.windowHandle(), Qt::LeftButton, {},
                child<QListWidget>(d, "configurationList")
                    ->viewport()
                    ->mapTo(
                        &d,
                        child<QListWidget>(d, "configurationList")->visualItemRect(beta).center()));
        };
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(order, (QStringList{"Alpha", "beta", "Gamma", "zeta"}));
        QCOMPARE(p.state.configurationDir, QDir(p.configurations()).filePath("beta"));
    }

    void theOpenConfigurationFollowsARename() {
        GuiProgram p(makeConfigurations);
        p.state.openConfiguration("Plant A");
        p.dialogs.typedTexts = {"Plant Z"};
        p.script = clickOn("Plant A", "renameButton"); // then Cancel
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Text), QString("New name of \"Plant A\""));
        QCOMPARE(p.state.configurationDir, QDir(p.configurations()).filePath("Plant Z"));
        QCOMPARE(p.state.configurationFiles.parGen,
                 QDir(p.configurations()).filePath("Plant Z/ParGen.xml"));
        QCOMPARE(readSettingsFile(p.path("Mendrel.xml")).activeConfiguration, QString("Plant Z"));
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel2")->text(), QString("Plant Z"));
        QVERIFY(!QFileInfo::exists(p.configurations() + "/Plant A"));
    }

    void renamingAnotherLeavesTheOpenOne() {
        GuiProgram p(makeConfigurations);
        p.state.openConfiguration("Plant A");
        p.dialogs.typedTexts = {"Renamed"};
        p.script = clickOn("Other", "renameButton");
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.state.configurationDir, QDir(p.configurations()).filePath("Plant A"));
        QVERIFY(QFileInfo::exists(p.configurations() + "/Renamed/ParGen.xml"));
    }

    void deleteAsksNamingTheConfigurationAndRefusesTheOpenOne() {
        GuiProgram p(makeConfigurations);
        qputenv("HOME", p.path("home").toUtf8());
        qputenv("XDG_DATA_HOME", p.path("home/.local/share").toUtf8());
        QDir().mkpath(p.path("home"));
        p.state.openConfiguration("Plant A");

        // The open one: refused without a question.
        QStringList after;
        p.script = clickOn("Plant A", "deleteButton", &after);
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::YesNo), QString());
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Error),
                 QString("Error! The configuration \"Plant A\" is open and cannot be deleted"));
        QCOMPARE(after, (QStringList{"Other", "Plant A"}));

        // Another, answered No, then Yes.
        p.dialogs.clear();
        p.dialogs.answers = {UserDialogs::Answer::No};
        p.script = clickOn("Other", "deleteButton", &after);
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::YesNo),
                 QString("Delete the configuration \"Other\"? It is moved to the trash."));
        QCOMPARE(after, (QStringList{"Other", "Plant A"}));

        p.dialogs.answers = {UserDialogs::Answer::Yes};
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(after, QStringList{"Plant A"});
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Error), QString());
        QDirIterator trashed(p.path("home"), {"Other*"}, QDir::Dirs | QDir::Hidden,
                             QDirIterator::Subdirectories);
        QVERIFY(trashed.hasNext());
    }

    void exportThenImportThroughTheDialog() {
        GuiProgram p(makeConfigurations);
        p.dialogs.pickedFiles = {p.path("handover")};   // the extension is added
        p.dialogs.answers = {UserDialogs::Answer::Yes}; // with passwords and private keys
        p.script = clickOn("Plant A", "exportButton");
        child<PictureButton>(p.main(), "openButton")->click();
        QVERIFY(QFile::exists(p.path("handover.qs40283")));
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Information),
                 QString("The configuration \"Plant A\" was saved in \"%1\"")
                     .arg(QDir::toNativeSeparators(p.path("handover.qs40283"))));

        // Exporting again asks before replacing the file; No keeps it.
        p.dialogs.pickedFiles = {p.path("handover.qs40283")};
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::YesNo),
                 QString("File already exists! Do you want to overwrite the file?"));

        p.dialogs.pickedFiles = {p.path("handover.qs40283")};
        p.dialogs.typedTexts = {"Site copy"};
        QStringList after;
        p.script = clickOn("Plant A", "importButton", &after);
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Text),
                 QString("Name of the imported configuration"));
        QCOMPARE(p.dialogs.shown.at(p.dialogs.shown.size() - 2).filter,
                 QString("handover")); // suggested name
        QCOMPARE(after, (QStringList{"Other", "Plant A", "Site copy"}));
        // The import is confirmed.
        QCOMPARE(p.dialogs.shown.last().kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(p.dialogs.shown.last().text,
                 QString("The configuration \"Site copy\" was imported from \"%1\".")
                     .arg(QDir::toNativeSeparators(p.path("handover.qs40283"))));
        QCOMPARE(readTestFile(p.configurations() + "/Site copy/ParGen.xml"),
                 QByteArray("<Par_Gen/>"));
    }

    // The question says what each answer means; No leaves the secrets out, Cancel exports
    // nothing, and the import names what to enter again.
    void exportAsksAboutSecrets() {
        GuiProgram p(makeConfigurations);
        writeTestFile(p.configurations() + "/Plant A/ParGen.xml",
                      "<Par_Gen><MQTT_Password>Pw-4417</MQTT_Password></Par_Gen>");
        writeTestFile(p.configurations() + "/Plant A/Certificates/client.key",
                      "-----BEGIN RSA PRIVATE KEY-----\nMIIE\n-----END RSA PRIVATE KEY-----\n");
        p.dialogs.pickedFiles = {p.path("cancelled.zip")};
        p.dialogs.answers = {UserDialogs::Answer::Cancel};
        p.script = clickOn("Plant A", "exportButton");
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::YesNoCancel),
                 QString("Should the archive of \"Plant A\" hold its passwords and private "
                         "keys?\n\n") +
                     p.state.texts.text(1401) + "\n\n" + p.state.texts.text(1402));
        QVERIFY(!QFile::exists(p.path("cancelled.zip")));
        // Enter alone answers No: the secrets stay on this computer.
        QVERIFY(p.dialogs.shown.last().defaultNo);

        p.dialogs.pickedFiles = {p.path("handover.qs40283")};
        p.dialogs.answers = {UserDialogs::Answer::No};
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Information),
                 QString("The configuration \"Plant A\" was saved in \"%1\" without passwords "
                         "and private keys")
                     .arg(QDir::toNativeSeparators(p.path("handover.qs40283"))));
        // What was left out follows, by name.
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Warning),
                 QString("Left out of the archive (the configuration keeps them):\n"
                         "  - the MQTT password (MQTT_Password)\n"
                         "  - the private key file \"client.key\" in the Certificates folder"));

        p.dialogs.pickedFiles = {p.path("handover.qs40283")};
        p.dialogs.typedTexts = {"Site copy"};
        p.script = clickOn("Plant A", "importButton");
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Warning),
                 QString("The archive holds no passwords and no private keys. Enter these in "
                         "the configuration \"Site copy\" before it goes to a converter:\n"
                         "  - the MQTT password (MQTT_Password)\n"
                         "  - the private key file \"client.key\" in the Certificates folder"));
        QVERIFY(!QFile::exists(p.configurations() + "/Site copy/Certificates/client.key"));
        QVERIFY(!readTestFile(p.configurations() + "/Site copy/ParGen.xml").contains("Pw-4417"));
    }

    void aDamagedArchiveShowsWhyAndCreatesNothing() {
        GuiProgram p(makeConfigurations);
        writeTestFile(p.path("broken.zip"), "PK\x03\x04 broken");
        p.dialogs.pickedFiles = {p.path("broken.zip")};
        p.dialogs.typedTexts = {"Broken"};
        QStringList after;
        p.script = clickOn("Plant A", "importButton", &after);
        child<PictureButton>(p.main(), "openButton")->click();
        QVERIFY2(p.dialogs.last(ScriptedDialogs::Kind::Error)
                     .startsWith("Error! The file is not a complete configuration archive"),
                 qPrintable(p.dialogs.last(ScriptedDialogs::Kind::Error)));
        QCOMPARE(after, (QStringList{"Other", "Plant A"}));
        // The archive is checked before a name is asked for.
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Text), QString());
        QCOMPARE(p.dialogs.typedTexts, QStringList{"Broken"});

        // libzip's reason is said in the program's language.
        writeTestFile(p.path("text.zip"), "just some text, no archive at all");
        p.state.texts.setText(2031, QStringLiteral("keine ZIP-Datei"));
        p.dialogs.pickedFiles = {p.path("text.zip")};
        child<PictureButton>(p.main(), "openButton")->click();
        QVERIFY2(p.dialogs.last(ScriptedDialogs::Kind::Error).endsWith("(keine ZIP-Datei)"),
                 qPrintable(p.dialogs.last(ScriptedDialogs::Kind::Error)));
    }

    void theUpdateDialogSavesTheHandOverReport() {
        GuiProgram p(makeConfigurations);
        // Step 5 compiles only a configuration that passes its checks.
        writeTestFile(p.configurations() + "/Plant A/ParGen.xml",
                      "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time></Par_Gen>");
        p.state.openConfiguration("Plant A");
        p.dialogs.pickedFiles = {p.path("handover")}; // the extension is added
        // The report's dialog asks for the customer, site, serial number and firmware.
        const auto typeFields = [](QDialog& dialog) {
            QTest::keyClicks(child<QLineEdit>(dialog, "customerEdit"), "Acme Foods");
            QTest::keyClicks(child<QLineEdit>(dialog, "siteEdit"), "Line 7");
            QTest::keyClicks(child<QLineEdit>(dialog, "serialNumberEdit"), "SN-0042");
            QTest::keyClicks(child<QLineEdit>(dialog, "firmwareVersionEdit"), "2.14");
            saveShot(dialog, "handover_report_dialog");
            QTest::mouseClick(child<QPushButton>(dialog, "saveButton"), Qt::LeftButton);
        };
        p.script = [&](QDialog& dialog) {
            if (dialog.objectName() == "HandoverReportDialog") return typeFields(dialog);
            if (auto* report = dialog.findChild<QPushButton*>("reportButton")) {
                saveShot(dialog, "update_dialog_report");
                QTest::mouseClick(report, Qt::LeftButton);
            }
        };
        child<PictureButton>(p.main(), "deviceUpdateButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Error), QString());
        QVERIFY(readTestFile(p.path("handover.pdf")).startsWith("%PDF-"));
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Information),
                 QString("The hand-over report was saved in \"%1\"")
                     .arg(QDir::toNativeSeparators(p.path("handover.pdf"))));
        // Remembered for the configuration: the next showing starts from them.
        const HandoverFields remembered =
            readHandoverRecord(p.configurations() + "/Plant A").fields;
        QCOMPARE(remembered, (HandoverFields{"Acme Foods", "Line 7", "SN-0042", "2.14"}));
        QString shownCustomer;
        p.script = [&](QDialog& dialog) {
            if (dialog.objectName() == "HandoverReportDialog") {
                shownCustomer = child<QLineEdit>(dialog, "customerEdit")->text();
                return; // left open: Cancel, nothing saved
            }
            if (auto* report = dialog.findChild<QPushButton*>("reportButton"))
                QTest::mouseClick(report, Qt::LeftButton);
        };
        p.dialogs.clear();
        child<PictureButton>(p.main(), "deviceUpdateButton")->click();
        QCOMPARE(shownCustomer, QString("Acme Foods"));
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Information), QString());
    }

    // The main window's own report button saves the same report, no update needed.
    void theMainWindowSavesTheHandOverReport() {
        GuiProgram p(makeConfigurations);
        p.state.openConfiguration("Plant A");
        p.dialogs.pickedFiles = {p.path("from-main.pdf")};
        QStringList opened;
        p.script = [&](QDialog& dialog) {
            opened.append(dialog.objectName());
            QTest::keyClicks(child<QLineEdit>(dialog, "customerEdit"), "Acme Foods");
            QTest::mouseClick(child<QPushButton>(dialog, "saveButton"), Qt::LeftButton);
        };
        QTest::mouseClick(child<PictureButton>(p.main(), "reportButton"), Qt::LeftButton);
        QCOMPARE(opened, QStringList{"HandoverReportDialog"});
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Error), QString());
        QVERIFY(readTestFile(p.path("from-main.pdf")).startsWith("%PDF-"));
        QCOMPARE(readHandoverRecord(p.configurations() + "/Plant A").fields.customer,
                 QString("Acme Foods"));
    }

    void compareShowsTheSelectedBesideTheOpenOne() {
        GuiProgram p(makeConfigurations);
        writeTestFile(p.configurations() + "/Other/ParGen.xml",
                      "<Par_Gen><MQTT_Server_URL>site</MQTT_Server_URL>"
                      "<MQTT_Password>s3cret</MQTT_Password><Select_Device>2</Select_Device>"
                      "<TLS_Enable>1</TLS_Enable><Ethernet_IP1>10</Ethernet_IP1></Par_Gen>");
        writeTestFile(p.configurations() + "/Other/MQTT_Set_Topic.xml",
                      "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" Retained=\"Y\" QoS=\"0\" "
                      "Mnemonic=\"\"/>"
                      "<row Topic=\"b\" Retained=\"N\" QoS=\"0\" "
                      "Mnemonic=\"\"/></MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
        writeTestFile(p.configurations() + "/Plant A/MQTT_Set_Topic.xml",
                      "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" Retained=\"N\" QoS=\"0\" "
                      "Mnemonic=\"\"/>"
                      "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
        const auto compareOther = clickOn("Other", "compareButton");

        // Nothing open: nothing to compare with.
        p.script = compareOther;
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Information),
                 QString("Open a configuration first to compare with it"));

        p.state.openConfiguration("Plant A");
        QStringList shown;
        QStringList hints;
        bool readOnly = false;
        p.script = [&](QDialog& dialog) {
            static_cast<OpenConfigurationDialog&>(dialog).runModal = [&](QDialog& view) -> int {
                auto* grid = view.findChild<QTableWidget*>("differencesGrid");
                for (int r = 0; r < grid->rowCount(); ++r)
                    shown.append(grid->item(r, 0)->text() + "|" + grid->item(r, 1)->text() + "|" +
                                 grid->item(r, 2)->text());
                for (int r = 0; r < grid->rowCount(); ++r)
                    hints.append(grid->item(r, 0)->toolTip());
                readOnly = grid->editTriggers() == QAbstractItemView::NoEditTriggers;
                view.show();
                saveShot(view, "compare_view");
                return int(QDialog::Accepted);
            };
            compareOther(dialog);
        };
        child<PictureButton>(p.main(), "openButton")->click();
        // The editors' captions and values; what is stored only as the hint.
        const QString all = shown.join('\n');
        for (const char* line :
             {"Server URL|site|", "Password|(differs)|(differs)",
              "Type|Ethernet Cable + Mobile Connection|Only Ethernet Cable", "Enable TLS|On|Off",
              "IP Address, byte 1|10|", "MQTT Publish, rule 1: Retained|On|Off",
              "MQTT Publish, rule 2 (removed)|b|"})
            QVERIFY2(all.contains(QString::fromUtf8(line)),
                     qPrintable(line + ("\n" + all) + p.dialogs.texts().join('\n')));
        for (const char* raw : {"MQTT_Server_URL", "Select_Device", "TLS_Enable", "Ethernet_IP1",
                                "MQTT_Publish 1 Retained", "MQTT_Publish 2"})
            QVERIFY2(hints.contains(QString::fromUtf8(raw)), qPrintable(hints.join('\n')));
        QVERIFY(!all.contains("MQTT_Server_URL") && !all.contains("Select_Device"));
        QVERIFY(readOnly);
        QVERIFY(!shown.join(' ').contains("s3cret"));

        // Each row names its panel, as the editor shows it: the same caption stands in
        // several panels.
        for (const char* line : {"MQTT: Server URL|site|", "MQTT: Password|(differs)|(differs)",
                                 "Ethernet: IP Address, byte 1|10|"})
            QVERIFY2(all.contains(QString::fromUtf8(line)), qPrintable(line + ("\n" + all)));
    }

    // The open configuration is not offered to compare with itself; two selected ones are
    // compared with each other (the open one aside); three are refused with a word.
    void compareOffersTheOthersAndTwoSelected() {
        GuiProgram p(makeConfigurations);
        writeTestFile(p.configurations() + "/Third/ParGen.xml",
                      "<Par_Gen><MQTT_Server_URL>third</MQTT_Server_URL></Par_Gen>");
        writeTestFile(p.configurations() + "/Other/ParGen.xml",
                      "<Par_Gen><MQTT_Server_URL>other</MQTT_Server_URL></Par_Gen>");
        p.state.openConfiguration("Plant A");
        bool offeredForItself = true;
        bool offeredForOther = false;
        QStringList columns;
        QStringList shown;
        p.script = [&](QDialog& dialog) {
            auto& d = static_cast<OpenConfigurationDialog&>(dialog);
            auto* list = child<QListWidget>(d, "configurationList");
            auto* compare = child<QPushButton>(d, "compareButton");
            const auto rowOf = [&](const char* name) {
                return list->visualItemRect(list->findItems(name, Qt::MatchExactly).first())
                    .center();
            };
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowOf("Plant A"));
            offeredForItself = compare->isEnabled();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowOf("Other"));
            offeredForOther = compare->isEnabled();
            // Other and Third, chosen with Ctrl: compared with each other.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              rowOf("Third"));
            QVERIFY(!child<QPushButton>(d, "deleteButton")->isEnabled());
            d.runModal = [&](QDialog& view) -> int {
                auto* grid = view.findChild<QTableWidget*>("differencesGrid");
                for (int c = 0; c < 3; ++c)
                    columns.append(grid->horizontalHeaderItem(c)->text());
                for (int r = 0; r < grid->rowCount(); ++r)
                    shown.append(grid->item(r, 0)->text() + "|" + grid->item(r, 1)->text() + "|" +
                                 grid->item(r, 2)->text());
                return int(QDialog::Accepted);
            };
            QTest::mouseClick(compare, Qt::LeftButton);
            // A third selection is refused with a word.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              rowOf("Plant A"));
            QTest::mouseClick(compare, Qt::LeftButton);
            QTest::keyClick(list, Qt::Key_Escape);
        };
        child<PictureButton>(p.main(), "openButton")->click();
        QVERIFY(!offeredForItself);
        QVERIFY(offeredForOther);
        QCOMPARE(columns, (QStringList{"Difference", "Other", "Third"}));
        QCOMPARE(shown, (QStringList{"MQTT: Server URL|other|third"}));
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Information),
                 QString("Select one configuration to compare it with the open one, or two to "
                         "compare them with each other."));
    }

    void shot() {
        GuiProgram p(makeConfigurations);
        p.script = [](QDialog& dialog) { saveShot(dialog, "open_configuration_manage"); };
        child<PictureButton>(p.main(), "openButton")->click();
    }

    // A data folder that cannot be written is named with the reason at the start, and New
    // Configuration gives that reason rather than a name rule; once the folder may be written
    // again, the same name is taken.
    void aDataFolderThatCannotBeWrittenIsSaidAtStartAndOnNew() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("PROJECTS"));
        AppState state;
        ScriptedDialogs dialogs;
        std::unique_ptr<NewConfigurationDialog> dialog;
        const QString reasonStart = QString("The folder \"%1\" cannot be written (")
                                        .arg(QDir::toNativeSeparators(dir.path()));
        {
            const ReadOnlyDirectory readOnly(dir.path());
            if (!readOnly.effective()) QSKIP("this file system lets the folder be written anyway");
            state.startUp(dir.path());
            showDataFolderProblem(state, dialogs);
            const QString atStart = dialogs.last(ScriptedDialogs::Kind::Error);
            QVERIFY2(atStart.startsWith(reasonStart), qPrintable(atStart));
            QVERIFY2(atStart.contains("denied") || atStart.contains("not permitted"),
                     qPrintable(atStart));
            dialogs.clear();

            dialog = std::make_unique<NewConfigurationDialog>(state, dialogs);
            dialog->show();
            QTest::keyClicks(child<QLineEdit>(*dialog, "nameEdit"), "Plant B");
            QTest::mouseClick(child<QPushButton>(*dialog, "okButton"), Qt::LeftButton);
            QCOMPARE(dialogs.last(ScriptedDialogs::Kind::Error),
                     "Error! The configuration cannot be created.\n" + atStart);
            QVERIFY(dialog->isVisible());
            QVERIFY(!state.hasOpenConfiguration());
        }
        dialogs.clear();
        QTest::mouseClick(child<QPushButton>(*dialog, "okButton"), Qt::LeftButton);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(state.configurationDir, QDir(dir.path()).filePath("PROJECTS/Plant B"));
        QVERIFY(QFileInfo(state.configurationDir + "/bin").isDir());
    }

    void aWritableDataFolderSaysNothing() {
        GuiProgram p;
        showDataFolderProblem(p.state, p.dialogs);
        QVERIFY(p.dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(TestConfigurationHandling)
#include "test_configuration_handling.moc"
