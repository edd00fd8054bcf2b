/*
 * Drives the main window of the configurator through its buttons and checks the effects on its
 * labels, the program state, the files under the program directory and the messages shown. Each
 * test builds a GuiProgram, optionally with a setup function that prepares the program directory
 * (settings file, PROJECTS folders, language files) before the window reads it. Modal dialogs are
 * handled by p.script, which receives each dialog; their class names collect in p.modalRuns.
 * Messages and file pickers go to p.dialogs, with answers queued in advance. Steps are replaced
 * through p.main().steps so tests can count calls, and checkVersion is replaced so the update
 * check stays offline.
 */
#include "gui_fixture.h"
#include "support/named_child.h"
#include "support/scripted_dialogs.h"

#include "common/app_error.h"
#include "ui/configurations/new_configuration_dialog.h"
#include "ui/configurations/open_configuration_dialog.h"
#include "ui/main_window/about_box.h"
#include "ui/main_window/soft_options_dialog.h"
#include "ui/param_editor/param_editor.h"
#include "ui/topic_editor/topic_editor.h"
#include "ui/topic_editor/topic_template_dialog.h"
#include "ui/update/update_dialog.h"
#include "ui/widgets/clickable_label.h"
#include "ui/widgets/picture_button.h"
#include "ui/widgets/ui_style.h"
#include "workspace/app_settings.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

// The expected English texts; the trailing blanks in Opened and NoneOpened are part of what the
// labels show, so the comparisons fail without them.
const QString NotValid = QStringLiteral("Error! Project not Valid");
const QString Opened = QStringLiteral("Opened Configuration of the Converter : ");
const QString NoneOpened = QStringLiteral("None Configuration Opened ");
const QString UseStep1 = QStringLiteral("Use Step1 to open or create new configuration");

// ParGen.xml of configuration "P" as step 2 saves it: the defaults pass the checks once the
// NTP poll time is given.
// Passes the checks and names its broker.
void writePassingParGen(const QString& programDir) {
    // Together with NTP_Poll_Time, the broker URL, client ID and keep-alive are given, so step 2
    // raises no empty-broker warning and step 5 passes its checks. The PROJECTS/P directory must
    // already exist.
    writeTestFile(QDir(programDir).filePath("PROJECTS/P/ParGen.xml"),
                  "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                  "<MQTT_Server_URL>broker.plant</MQTT_Server_URL>"
                  "<MQTT_Client_ID>line7</MQTT_Client_ID><MQTT_Keep_Alive>60</MQTT_Keep_Alive>"
                  "</Par_Gen>");
}

void writeSettings(const QString& programDir, const AppSettings& settings) {
    // Written through saveSettings, so the file has the format the program reads at start.
    saveSettings(QDir(programDir).filePath("Mendrel.xml"), settings);
}

// Types a name into the new-configuration dialog and confirms it with its OK button.
std::function<void(QDialog&)> createNamed(const QString& name) {
    // The cast is unchecked: this script may only answer a NewConfigurationDialog.
    return [name](QDialog& dialog) {
        auto& d = static_cast<NewConfigurationDialog&>(dialog);
        child<QLineEdit>(d, "nameEdit")->setText(name);
        child<QPushButton>(d, "okButton")->click();
    };
}

// -2 means "keep the current row", because -1 is a meaningful argument to setCurrentRow that
// clears the selection.
std::function<void(QDialog&)> openSelected(int row = -2) {
    return [row](QDialog& dialog) {
        auto& d = static_cast<OpenConfigurationDialog&>(dialog);
        if (row != -2) child<QListWidget>(d, "configurationList")->setCurrentRow(row);
        child<QPushButton>(d, "okButton")->click();
    };
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void windowAndTexts() {
        GuiProgram p;
        MainWindow& w = p.main();
        QCOMPARE(w.windowTitle(),
                 QString("Tarvix - Configurator QS40283 - PROFIBUS Slave / MQTT "));
        // Equal minimum and maximum sizes make the window fixed at 694 by 440.
        QCOMPARE(w.size(), QSize(694, 440));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(child<PictureButton>(w, "newButton")->text(), QString("New Configuration"));
        QCOMPARE(child<PictureButton>(w, "newButton")->toolTip(),
                 QString("Create a new configuration for the device"));
        QCOMPARE(child<PictureButton>(w, "openButton")->text(), QString("Open Configuration"));
        QCOMPARE(child<PictureButton>(w, "parametersButton")->text(), QString("Set Communication"));
        QCOMPARE(child<PictureButton>(w, "topicsButton")->toolTip(),
                 QString("Set the Topics for MQTT"));
        QCOMPARE(child<PictureButton>(w, "gsdButton")->text(), QString("PROFIBUS GSD"));
        QCOMPARE(child<PictureButton>(w, "gsdButton")->toolTip(),
                 QString("Create the GSD File for PROFIBUS"));
        QCOMPARE(child<PictureButton>(w, "deviceUpdateButton")->text(),
                 QString("Update Device UDP"));
        QCOMPARE(child<PictureButton>(w, "aboutButton")->toolTip(), QString("Information"));
        QCOMPARE(child<PictureButton>(w, "optionsButton")->toolTip(), QString("Options"));
        QCOMPARE(child<PictureButton>(w, "closeButton")->toolTip(), QString("Close Configurator"));
        QCOMPARE(w.findChild<QLabel*>("startLabel")->text(), QString("Begin"));
        QCOMPARE(w.findChild<QLabel*>("stepLabel5")->text(), QString("Step 5"));
        QCOMPARE(w.findChild<QLabel*>("codeLabel")->text(), QString("QS40283"));
        QCOMPARE(w.findChild<QLabel*>("descriptionLabel")->text(),
                 QString("PROFIBUS Slave / MQTT - Converter"));
        QCOMPARE(child<QLabel>(w, "configurationNameLabel")->text(), NoneOpened);
        QCOMPARE(child<QLabel>(w, "configurationNameLabel2")->text(), UseStep1);
        // The link stays hidden until an update check reports a newer version.
        QVERIFY(child<QLabel>(w, "newVersionLink")->isHidden());
    }

    void makerPageOpensFromTheWebAddress() {
        GuiProgram p;
        QList<QUrl> opened;
        // setBrowser redirects URL opening into the list, so the click records the address instead
        // of starting a browser; it is reset to a no-op at the end so later tests open nothing.
        setBrowser([&](const QUrl& url) { opened.append(url); });
        p.main().show();
        QTest::mouseClick(p.main().findChild<QLabel*>("makerLink"), Qt::LeftButton);
        QCOMPARE(opened,
                 QList<QUrl>{QUrl("http://www.tarvix.com/HOME/default.asp?frompg=QS40283")});
        setBrowser([](const QUrl&) {});
    }

    void stepsAreRefusedWithoutConfiguration_data() {
        QTest::addColumn<QString>("button");
        for (const char* name :
             {"parametersButton", "topicsButton", "gsdButton", "deviceUpdateButton"})
            QTest::newRow(name) << QString(name);
    }
    // Without an open configuration, each of steps 2 to 5 shows exactly one error, runs no step
    // function and opens no modal dialog.
    void stepsAreRefusedWithoutConfiguration() {
        QFETCH(QString, button);
        GuiProgram p;
        int ran = 0;
        auto count = [&] { ++ran; };
        // Four counting slots and an empty fifth: a counter that moved would show that a refused
        // button still reached its step.
        p.main().steps = {count, count, count, count, {}};
        p.main().findChild<PictureButton*>(button)->click();
        QCOMPARE(p.dialogs.shown.size(), 1);
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Error), NotValid);
        QCOMPARE(ran, 0);
        QVERIFY(p.modalRuns.isEmpty());
    }

    // Step 1 and the icon buttons need no configuration: each opens its dialog, in click order,
    // and no message is shown.
    void stepOneAndIconButtonsWorkWithoutConfiguration() {
        GuiProgram p;
        MainWindow& w = p.main();
        for (PictureButton* button :
             {child<PictureButton>(w, "newButton"), child<PictureButton>(w, "openButton"),
              child<PictureButton>(w, "aboutButton"), child<PictureButton>(w, "optionsButton")})
            button->click();
        QCOMPARE(p.modalRuns, QStringList({"NewConfigurationDialog", "OpenConfigurationDialog",
                                           "AboutBox", "SoftOptionsDialog"}));
        QVERIFY(p.dialogs.shown.isEmpty());

        // No settings file exists yet, so the file found after the click was written by closing;
        // with nothing changed it holds the default AppSettings.
        w.show();
        QVERIFY(!QFileInfo::exists(p.path("Mendrel.xml")));
        child<PictureButton>(w, "closeButton")->click();
        QVERIFY(!w.isVisible());
        // Closing writes the settings.
        QCOMPARE(readSettingsFile(p.path("Mendrel.xml")), AppSettings());
        QVERIFY(QFileInfo::exists(p.path("Mendrel.xml")));
    }

    // Creating a configuration makes its directory and a bin subdirectory, opens it, points the
    // ParGen path inside it and updates both name labels, without a message.
    void creatingOpensTheNewConfiguration() {
        GuiProgram p;
        int parGen = 0;
        p.main().steps.showParGen = [&] { ++parGen; };
        p.script = createNamed("Plant A");
        child<PictureButton>(p.main(), "newButton")->click();

        QVERIFY(QDir(p.configurations() + "/Plant A").exists());
        QVERIFY(QDir(p.configurations() + "/Plant A/bin").exists());
        QCOMPARE(p.state.settings.activeConfiguration, QString("Plant A"));
        QCOMPARE(p.state.configurationDir, QDir(p.configurations()).filePath("Plant A"));
        QCOMPARE(p.state.configurationFiles.parGen,
                 QDir(p.configurations()).filePath("Plant A/ParGen.xml"));
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel")->text(), Opened);
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel2")->text(), QString("Plant A"));
        QVERIFY(p.dialogs.shown.isEmpty());
        // Remembered only when the settings are next written.
        QVERIFY(!QFileInfo::exists(p.path("Mendrel.xml")));

        // Step 2 is now allowed: the button reaches the replaced showParGen instead of an error.
        child<PictureButton>(p.main(), "parametersButton")->click();
        QCOMPARE(parGen, 1);
        QVERIFY(p.dialogs.shown.isEmpty());
    }

    void creatingRefuses_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Error! Name Project is not valid";
        QTest::newRow("exists")
            << "Old"
            << "Error! Name project is not valid because directory already exists";
        // A refused name comes with the rules, so that the next try can succeed.
        const QString invalid =
            "Error! Name project is not valid\nA name may not be empty or only blanks, may not "
            "begin with a dot, may not end in a blank or a dot, may not contain \\ / : * ? \" "
            "< > | or control characters, and may not be a Windows device name (CON, CONIN$, "
            "CONOUT$, CLOCK$, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, also with a dot and "
            "anything after it).";
        // "../x" would leave PROJECTS and "a/b" names a subfolder; like blanks, leading or
        // trailing dots and device names, they are refused with the message that lists the rules.
        QTest::newRow("leaves PROJECTS") << "../x" << invalid;
        QTest::newRow("a path") << "a/b" << invalid;
        QTest::newRow("only blanks") << "   " << invalid;
        QTest::newRow("ends in a blank") << "Plant " << invalid;
        QTest::newRow("ends in a dot") << "Plant." << invalid;
        QTest::newRow("dot") << "." << invalid;
        QTest::newRow("begins with a dot") << ".copy-backup" << invalid;
        QTest::newRow("console device") << "CONOUT$" << invalid;
    }
    void creatingRefuses() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // PROJECTS/Old exists beforehand, so the "exists" row collides with it.
        GuiProgram p([](const QString& dir) { QDir(dir).mkpath("PROJECTS/Old"); });
        QString typedAfterRefusal;
        p.script = [&](QDialog& dialog) {
            // createNamed presses OK; the checks after it run while the refused dialog is still
            // open.
            createNamed(name)(dialog);
            // The dialog stays open with the typed name for the user to correct.
            QVERIFY(dialog.isVisible());
            typedAfterRefusal = child<QLineEdit>(dialog, "nameEdit")->text();
        };
        child<PictureButton>(p.main(), "newButton")->click();
        // Exactly one message, the expected one, is shown for each refused name.
        QCOMPARE(p.dialogs.texts(), QStringList{message});
        QCOMPARE(typedAfterRefusal, name);
        QVERIFY(!p.state.hasOpenConfiguration());
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel")->text(), NoneOpened);
        // PROJECTS still holds only Old, and the program directory only its three folders, so no
        // name, including "../x", created anything inside or beside PROJECTS.
        QCOMPARE(QDir(p.configurations()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"Old"});
        QCOMPARE(QDir(p.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"LANGUAGE", "MASTER", "PROJECTS"}));
    }

    void aLongNameIsShortenedAndKeptAsHint() {
        // Thirty "Plant " words, trimmed, give a name of 179 characters, too long for the label.
        const QString name = QString("Plant ").repeated(30).trimmed();
        GuiProgram p([&](const QString& dir) { QDir(dir).mkpath("PROJECTS/" + name); });
        p.script = openSelected();
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.state.settings.activeConfiguration, name);
        QLabel* label = child<QLabel>(p.main(), "configurationNameLabel2");
        QVERIFY(label->text() != name);
        // The label shows a shortened text, and the whole name appears as its tooltip.
        QCOMPARE(label->toolTip(), name);
        // Still inside the window's left part, clear of the icon buttons.
        QVERIFY(label->geometry().right() <
                child<PictureButton>(p.main(), "aboutButton")->geometry().left());
    }

    // Typing is done with real key events, and Return confirms the dialog as OK does.
    void enterInTheNameFieldIsOk() {
        GuiProgram p;
        bool emptyOnShow = false;
        p.script = [&](QDialog& dialog) {
            auto& d = static_cast<NewConfigurationDialog&>(dialog);
            emptyOnShow = child<QLineEdit>(d, "nameEdit")->text().isEmpty();
            QTest::keyClicks(child<QLineEdit>(d, "nameEdit"), "Plant B");
            QTest::keyClick(child<QLineEdit>(d, "nameEdit"), Qt::Key_Return);
        };
        // A name left from an earlier showing is gone at the next.
        child<QLineEdit>(p.ui->newConfiguration(), "nameEdit")->setText("left over");
        child<PictureButton>(p.main(), "newButton")->click();
        QVERIFY(emptyOnShow);
        QCOMPARE(p.state.settings.activeConfiguration, QString("Plant B"));
        QVERIFY(QDir(p.configurations() + "/Plant B/bin").exists());
        QVERIFY(p.dialogs.shown.isEmpty());
    }

    // The state opens "Plant A" while the folder is "PLANT A": the list preselects the folder
    // regardless of case, and opening it takes the folder's own spelling for the name and the
    // path.
    void openingPreselectsTheOpenConfigurationIgnoringCase() {
        GuiProgram p([](const QString& dir) {
            for (const char* name : {"Other", "PLANT A", "Zeta"})
                QDir(dir).mkpath(QString("PROJECTS/") + name);
        });
        p.state.openConfiguration("Plant A");
        QString preselected;
        p.script = [&](QDialog& dialog) {
            preselected = child<QListWidget>(dialog, "configurationList")->currentItem()->text();
            openSelected()(dialog);
        };
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(preselected, QString("PLANT A"));
        QCOMPARE(p.state.settings.activeConfiguration, QString("PLANT A"));
        QCOMPARE(p.state.configurationDir, QDir(p.configurations()).filePath("PLANT A"));
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel")->text(), Opened);
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel2")->text(), QString("PLANT A"));
    }

    // Only directories whose names do not begin with a dot are listed; the file and ".hidden" are
    // skipped. The list order is not fixed, so the names are compared as a set, and the first row
    // is preselected.
    void openingListsVisibleDirectoriesAndPreselectsTheFirst() {
        GuiProgram p([](const QString& dir) {
            for (const char* name : {"B", "A", ".hidden"})
                QDir(dir).mkpath(QString("PROJECTS/") + name);
            writeTestFile(QDir(dir).filePath("PROJECTS/file.xml"), "x");
        });
        QStringList listed;
        int current = -1;
        p.script = [&](QDialog& dialog) {
            auto& d = static_cast<OpenConfigurationDialog&>(dialog);
            for (int i = 0; i < child<QListWidget>(d, "configurationList")->count(); ++i)
                listed.append(child<QListWidget>(d, "configurationList")->item(i)->text());
            current = child<QListWidget>(d, "configurationList")->currentRow();
            openSelected()(dialog);
        };
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(listed.size(), 2);
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()), (QSet<QString>{"A", "B"}));
        QCOMPARE(current, 0);
        QCOMPARE(p.state.settings.activeConfiguration, listed.first());

        // Another entry chosen by the user.
        p.script = openSelected(1);
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.state.settings.activeConfiguration, listed.at(1));
    }

    // With no configurations the list is empty: OK opens nothing, both labels keep their "none"
    // texts, and step 5 is still refused.
    void openingAnEmptyListOpensNothing() {
        GuiProgram p;
        p.script = openSelected();
        child<PictureButton>(p.main(), "openButton")->click();
        QVERIFY(!p.state.hasOpenConfiguration());
        QCOMPARE(p.state.settings.activeConfiguration, QString());
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel")->text(), NoneOpened);
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel2")->text(), UseStep1);
        child<PictureButton>(p.main(), "deviceUpdateButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Error), NotValid);
    }

    // After the folder is removed the list is empty, yet the dialog still gives the earlier name
    // and the state keeps its path, so nothing changes.
    void openingKeepsTheNameBetweenShowings() {
        GuiProgram p([](const QString& dir) { QDir(dir).mkpath("PROJECTS/X"); });
        p.script = openSelected();
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.state.settings.activeConfiguration, QString("X"));

        // The directory goes away; the next showing lists nothing and returns the same name.
        QDir(p.configurations() + "/X").removeRecursively();
        child<PictureButton>(p.main(), "openButton")->click();
        QCOMPARE(p.ui->openConf().chosenName(), QString("X"));
        QCOMPARE(p.state.configurationDir, QDir(p.configurations()).filePath("X"));
    }

    void cancellingStepOneChangesNothing() {
        GuiProgram p([](const QString& dir) { QDir(dir).mkpath("PROJECTS/X"); });
        // The name is typed before the dialog is rejected, so a rejected dialog must not create
        // the typed configuration.
        p.script = [](QDialog& dialog) {
            if (auto* d = qobject_cast<NewConfigurationDialog*>(&dialog))
                child<QLineEdit>(*d, "nameEdit")->setText("New");
            dialog.reject();
        };
        child<PictureButton>(p.main(), "newButton")->click();
        child<PictureButton>(p.main(), "openButton")->click();
        QVERIFY(!p.state.hasOpenConfiguration());
        QVERIFY(!QDir(p.configurations() + "/New").exists());
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel")->text(), NoneOpened);
    }

    // The settings file names a configuration whose folder exists, so it is opened when the
    // program starts.
    void rememberedConfigurationIsReopened() {
        GuiProgram p([](const QString& dir) {
            AppSettings s;
            s.activeConfiguration = "Plant A";
            writeSettings(dir, s);
            QDir(dir).mkpath("PROJECTS/Plant A");
        });
        QCOMPARE(p.state.configurationDir, QDir(p.configurations()).filePath("Plant A"));
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel")->text(), Opened);
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel2")->text(), QString("Plant A"));
    }

    // The remembered folder is missing: nothing is open and the steps are refused, yet the labels
    // show the remembered name and closing writes it back, so it is kept.
    void vanishedRememberedConfigurationKeepsItsName() {
        GuiProgram p([](const QString& dir) {
            AppSettings s;
            s.activeConfiguration = "Gone";
            writeSettings(dir, s);
        });
        QVERIFY(!p.state.hasOpenConfiguration());
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel")->text(), Opened);
        QCOMPARE(child<QLabel>(p.main(), "configurationNameLabel2")->text(), QString("Gone"));
        child<PictureButton>(p.main(), "parametersButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Error), NotValid);
        p.main().close();
        QCOMPARE(readSettingsFile(p.path("Mendrel.xml")).activeConfiguration, QString("Gone"));
    }

    void optionsCancelKeepsTheFileAndOkWritesItAtOnce() {
        GuiProgram p([](const QString& dir) { writeSettings(dir, AppSettings()); });
        const QByteArray before = readTestFile(p.path("Mendrel.xml"));
        // The extra newline marks the file: any rewrite of the settings would drop it.
        writeTestFile(p.path("Mendrel.xml"), before + "\n"); // any rewrite would drop this
        const QByteArray marked = readTestFile(p.path("Mendrel.xml"));

        // Cancel after ticking the box leaves the file unchanged and the setting off.
        p.script = [](QDialog& dialog) {
            auto& d = static_cast<SoftOptionsDialog&>(dialog);
            child<QCheckBox>(d, "internetCheckBox")->click();
            child<QPushButton>(d, "cancelButton")->click();
        };
        child<PictureButton>(p.main(), "optionsButton")->click();
        QCOMPARE(readTestFile(p.path("Mendrel.xml")), marked);
        QVERIFY(!p.state.settings.enableInternet);

        // OK writes the file at once, without waiting for the program to close, and shows no
        // message.
        p.script = [](QDialog& dialog) {
            auto& d = static_cast<SoftOptionsDialog&>(dialog);
            child<QCheckBox>(d, "internetCheckBox")->click();
            child<QPushButton>(d, "okButton")->click();
        };
        child<PictureButton>(p.main(), "optionsButton")->click();
        QVERIFY(p.state.settings.enableInternet);
        QVERIFY(readSettingsFile(p.path("Mendrel.xml")).enableInternet);
        QVERIFY(p.dialogs.shown.isEmpty());
    }

    // Dialogs are made when first needed. A change of language re-applies the texts of those
    // made before it, in order after the main window's own; one made after it starts in the
    // new language.
    void languageChangeReachesEveryDialog() {
        // The German file defines only the few texts checked below, one "STR<number> = text" line
        // each.
        GuiProgram p([](const QString& dir) {
            writeTestFile(QDir(dir).filePath("LANGUAGE/Deutsch.lng"),
                          "STR1 = Schritt 1\nSTR15 = Neue Konfiguration\n"
                          "STR100 = Neue Konfiguration erstellen\nSTR200 = Konfiguration laden\n"
                          "STR300 = Software-Optionen\n"
                          "STR7470 = Tarvix - Konfigurator QS40283\n"
                          "STR7471 = PROFIBUS-Slave / MQTT-Konverter\n");
        });
        MainWindow& w = p.main();
        // No dialog exists before it is first asked for.
        QVERIFY(w.findChildren<QDialog*>().isEmpty());
        OpenConfigurationDialog& openConf = p.ui->openConf();
        QCOMPARE(openConf.windowTitle(), QString("Open Configuration"));

        QStringList order;
        QStringList seenByFirstHook;
        // Hooks record the order in which the dialogs get the new language. The update-dialog hook
        // runs first and reads texts that must already be German: those of the main window, of the
        // open dialog made before the change, and of the options dialog.
        w.setLanguageHook(LanguageSlot::UpdateDialog, [&] {
            order << "update";
            // Everything before it in the order has its new texts already.
            seenByFirstHook << child<PictureButton>(w, "newButton")->text()
                            << openConf.windowTitle() << p.ui->softOptions().windowTitle();
        });
        w.setLanguageHook(LanguageSlot::ParGen, [&] { order << "parameters"; });
        w.setLanguageHook(LanguageSlot::MqttSetTopic, [&] { order << "topics"; });
        w.setLanguageHook(LanguageSlot::TopicTemplate, [&] { order << "template"; });

        // Yes answers the question whether to change the language.
        p.dialogs.answers = {UserDialogs::Answer::Yes};
        p.script = [](QDialog& dialog) {
            auto& d = static_cast<SoftOptionsDialog&>(dialog);
            // Clicking a language name and then Cancel: the change is made at the click, after the
            // question, not at OK.
            QTest::mouseClick(child<ClickableLabel>(d, "languageName", 1), Qt::LeftButton);
            child<QPushButton>(d, "cancelButton")->click();
        };
        w.show();
        child<PictureButton>(w, "optionsButton")->click();

        QCOMPARE(p.dialogs.texts(),
                 QStringList{"Do you want to change the Language from English to Deutsch?"});
        QCOMPARE(order, QStringList({"update", "parameters", "topics", "template"}));
        QCOMPARE(seenByFirstHook,
                 QStringList({"Neue Konfiguration", "Konfiguration laden", "Software-Optionen"}));
        QCOMPARE(w.findChild<QLabel*>("stepLabel1")->text(), QString("Schritt 1"));
        QCOMPARE(w.windowTitle(), QString("Tarvix - Konfigurator QS40283"));
        QCOMPARE(w.findChild<QLabel*>("descriptionLabel")->text(),
                 QString("PROFIBUS-Slave / MQTT-Konverter"));
        // Not needed before the change: made now, in the new language.
        QVERIFY(!w.findChild<NewConfigurationDialog*>());
        QCOMPARE(p.ui->newConfiguration().windowTitle(), QString("Neue Konfiguration erstellen"));
        // Cancel: the texts stay, the setting and the file do not change.
        QCOMPARE(p.state.settings.language, QString("English"));
        QVERIFY(!QFileInfo::exists(p.path("Mendrel.xml")));
    }

    // The same for the dialogs the steps plug in: two made before the change and retranslated,
    // two made after it.
    void languageChangeReachesThePluggedInDialogs() {
        GuiProgram p([](const QString& dir) {
            writeTestFile(QDir(dir).filePath("LANGUAGE/Deutsch.lng"),
                          "STR400 = Parameter\nSTR700 = Topics\nSTR1700 = Vorlage\n"
                          "STR1701 = Vorlage\nSTR1002 = Aktualisierung\n");
        });
        // The parameter and update dialogs are made before the change; the topic editor and
        // template dialog are checked not to exist yet.
        QDialog* parameters = &p.ui->paramEditor();
        QDialog* update = &p.ui->updateDialog();
        const QString englishTitle = parameters->windowTitle();
        QVERIFY(!p.main().findChild<TopicEditor*>() && !p.main().findChild<TopicTemplateDialog*>());
        p.state.settings.language = "Deutsch";
        p.state.loadLanguage();
        p.main().changeLanguage();
        // This guards the next check: had the English title already been "Parameter", it would
        // pass without any retranslation.
        QVERIFY(englishTitle != "Parameter");
        QCOMPARE(parameters->windowTitle(), QString("Parameter"));
        QCOMPARE(update->windowTitle(), QString("Aktualisierung"));
        QCOMPARE(p.ui->topicEditor().windowTitle(), QString("Topics"));
        QCOMPARE(p.ui->topicTemplate().windowTitle(), QString("Vorlage"));
    }

    void timerFollowsTheInternetFlags() {
        // With default settings the update timer does not run.
        GuiProgram off;
        QVERIFY(!off.main().updateTimer().isActive());

        GuiProgram p([](const QString& dir) {
            AppSettings s;
            s.enableInternet = s.enableUpdate = true;
            writeSettings(dir, s);
        });
        QTimer& timer = p.main().updateTimer();
        QVERIFY(timer.isActive());
        // With internet and updates enabled, it starts with an interval of 60000 ms, one minute.
        QCOMPARE(timer.interval(), 60000);

        // Switching it on while it runs does not restart it.
        const int id = timer.timerId();
        // Applying the flags again while the timer runs keeps the same timer id, so it is not
        // restarted.
        p.main().applyUpdateTimer();
        QCOMPARE(timer.timerId(), id);

        // Options OK with the internet off stops it; on again, it keeps the two hours.
        p.main().checkVersion = [] { return false; }; // no query leaves this computer
        // Each tick sets the interval to 7200000 ms, two hours, even when no newer version is
        // found.
        p.main().updateTimerFired();
        QCOMPARE(timer.interval(), 7200000);
        p.script = [](QDialog& dialog) {
            auto& d = static_cast<SoftOptionsDialog&>(dialog);
            child<QCheckBox>(d, "internetCheckBox")->click();
            child<QPushButton>(d, "okButton")->click();
        };
        // The same script is used twice: the first OK unticks the internet box and stops the
        // timer, the second ticks it again and restarts the timer with the two-hour interval.
        child<PictureButton>(p.main(), "optionsButton")->click();
        QVERIFY(!timer.isActive());
        QVERIFY(!p.state.settings.enableInternet);
        QVERIFY(p.state.settings.enableUpdate); // a disabled box keeps its tick
        child<PictureButton>(p.main(), "optionsButton")->click();
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 7200000);
    }

    void timerTickShowsOrHidesTheUpdateLink() {
        GuiProgram p([](const QString& dir) {
            AppSettings s;
            s.enableInternet = s.enableUpdate = true;
            writeSettings(dir, s);
        });
        MainWindow& w = p.main();
        bool newer = true;
        int queries = 0;
        bool timerRanDuringQuery = true;
        // The replaced check records whether the timer is running during the query; it must be
        // stopped, so no further tick can start while a query is running.
        w.checkVersion = [&] {
            ++queries;
            timerRanDuringQuery = w.updateTimer().isActive();
            return newer;
        };
        w.updateTimerFired();
        QCOMPARE(queries, 1);
        QVERIFY(!timerRanDuringQuery);
        // A newer version shows the link with its text and download address, and the timer
        // restarts at two hours.
        QVERIFY(!child<QLabel>(w, "newVersionLink")->isHidden());
        QVERIFY(child<QLabel>(w, "newVersionLink")
                    ->text()
                    .contains("New Version Available. Click Here for more Details"));
        QVERIFY(child<QLabel>(w, "newVersionLink")
                    ->text()
                    .contains("http://www.tarvix.com/Home/download/download.asp#QD40283"));
        QVERIFY(w.updateTimer().isActive());
        QCOMPARE(w.updateTimer().interval(), 7200000);

        // When no newer version is found, the link is hidden again and the timer keeps running.
        newer = false;
        w.updateTimerFired();
        QVERIFY(child<QLabel>(w, "newVersionLink")->isHidden());
        QVERIFY(w.updateTimer().isActive());
    }

    // Step 5 compiles before opening the update dialog: both images already exist when the dialog
    // is shown, the first one 2048 bytes long, and no message is shown.
    void updateStepCompilesThenOpensTheUpdateDialog() {
        GuiProgram p([](const QString& dir) {
            QDir(dir).mkpath("PROJECTS/P/bin");
            writePassingParGen(dir);
        });
        p.state.openConfiguration("P");
        QStringList ran;
        p.main().steps.showUpdateDialog = [&] {
            ran << "update dialog";
            // The images are there by the time the dialog opens.
            QCOMPARE(QFileInfo(p.configurations() + "/P/bin/bank1.bin").size(), 2048);
            QVERIFY(QFileInfo::exists(p.configurations() + "/P/bin/bank2.bin"));
        };
        child<PictureButton>(p.main(), "deviceUpdateButton")->click();
        QCOMPARE(ran, QStringList{"update dialog"});
        QVERIFY(p.dialogs.shown.isEmpty());
    }

    void aFailedCompileRunShowsTheErrorAndOpensNoDialog() {
        GuiProgram p([](const QString& dir) {
            QDir(dir).mkpath("PROJECTS/P/bin");
            writePassingParGen(dir);
            // A malformed topics file stops the compilation: one error naming that file, no image,
            // no update dialog.
            writeTestFile(QDir(dir).filePath("PROJECTS/P/MQTT_Set_Topic.xml"), "<broken");
        });
        p.state.openConfiguration("P");
        int updateDialog = 0;
        p.main().steps.showUpdateDialog = [&] { ++updateDialog; };
        child<PictureButton>(p.main(), "deviceUpdateButton")->click();
        QCOMPARE(updateDialog, 0);
        QCOMPARE(p.dialogs.shown.size(), 1);
        QVERIFY(p.dialogs.last(ScriptedDialogs::Kind::Error).contains("MQTT_Set_Topic.xml"));
        QVERIFY(!QFileInfo::exists(p.configurations() + "/P/bin/bank1.bin"));
    }

    // A fresh configuration passes the checks without a broker: step 2's OK saves and then
    // says which fields the converter needs to reach it; Cancel says nothing.
    void stepTwoWarnsOfAnEmptyBroker() {
        // The broker URL and keep-alive are missing. Cancel shows nothing; OK saves ParGen.xml and
        // then warns once, naming the two missing fields.
        GuiProgram p([](const QString& dir) {
            QDir(dir).mkpath("PROJECTS/P/bin");
            writeTestFile(QDir(dir).filePath("PROJECTS/P/ParGen.xml"),
                          "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                          "<MQTT_Client_ID>line7</MQTT_Client_ID></Par_Gen>");
        });
        p.state.openConfiguration("P");
        p.script = [](QDialog& dialog) {
            // The clicks are sent as mouse events, so the buttons react as they would for a user.
            QTest::mouseClick(dialog.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        };
        QTest::mouseClick(child<PictureButton>(p.main(), "parametersButton"), Qt::LeftButton);
        QCOMPARE(p.dialogs.texts(), QStringList());
        p.script = [](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        };
        QTest::mouseClick(child<PictureButton>(p.main(), "parametersButton"), Qt::LeftButton);
        QCOMPARE(p.dialogs.shown.size(), 1);
        QCOMPARE(p.dialogs.shown[0].kind, ScriptedDialogs::Kind::Warning);
        QCOMPARE(p.dialogs.shown[0].text,
                 QString("Warning: the converter cannot reach its MQTT broker until these fields "
                         "are filled in: MQTT Server URL, MQTT Keep Alive (seconds)"));
        QVERIFY(QFileInfo::exists(p.configurations() + "/P/ParGen.xml"));
    }

    // Step 3 placed a publish rule at position 4; step 2 then lowers the input bytes to 4.
    // Step 2's OK asks before saving; step 5 refuses, naming the check and step 3, and
    // neither compiles nor opens the update dialog.
    void stepFiveRefusesRulesThatStepTwoNoLongerFits() {
        GuiProgram p([](const QString& dir) {
            QDir(dir).mkpath("PROJECTS/P/bin");
            writePassingParGen(dir);
            // The single publish rule sits at position 4. With 4 input bytes the allowed positions
            // are 0 to 3, so lowering the count to 4 breaks it.
            writeTestFile(QDir(dir).filePath("PROJECTS/P/MQTT_Set_Topic.xml"),
                          "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"t\" Retained=\"N\" "
                          "QoS=\"0\" DataType=\"Int\" Dimension=\"1\" Position=\"4\" "
                          "Template=\"\" Mnemonic=\"\"/></MQTT_Publish><MQTT_Subscribe/>"
                          "</MQTT_Set_Topic>");
        });
        p.state.openConfiguration("P");
        p.main().show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.main()));
        const QString failure =
            QStringLiteral("Error row 1!! [MQTT Publish] Position must be beetween 0 and 3");

        p.dialogs.answers = {UserDialogs::Answer::Yes}; // save anyway
        p.script = [](QDialog& dialog) {
            auto* bytesIn = dialog.findChild<QLineEdit*>("E_PROFINET_NB_IN");
            QVERIFY(bytesIn);
            // selectAll lets the typed "4" replace the old count instead of adding to it.
            bytesIn->setFocus();
            bytesIn->selectAll();
            QTest::keyClicks(bytesIn, "4");
            QTest::mouseClick(dialog.findChild<QPushButton*>("okButton"), Qt::LeftButton);
        };
        // The only modal run is the parameter editor; its OK asks a Yes/No question quoting the
        // failed check, and the queued Yes saves the file anyway.
        QTest::mouseClick(child<PictureButton>(p.main(), "parametersButton"), Qt::LeftButton);
        QCOMPARE(p.modalRuns, QStringList{"ParamEditor"});
        QCOMPARE(p.dialogs.shown.size(), 1);
        QCOMPARE(p.dialogs.shown[0].kind, ScriptedDialogs::Kind::YesNo);
        QCOMPARE(p.dialogs.shown[0].text,
                 "The new byte counts no longer fit the MQTT topics of step 3:\n\n" + failure +
                     "\n\nSave anyway? The device cannot be updated until the topics are "
                     "corrected in step 3.");
        QVERIFY(readTestFile(p.configurations() + "/P/ParGen.xml")
                    .contains("<PROFINET_NB_IN>4</PROFINET_NB_IN>"));

        // The messages are cleared, so the next assertions see only what step 5 shows.
        p.dialogs.clear();
        int updateDialog = 0;
        p.main().steps.showUpdateDialog = [&] { ++updateDialog; };
        QTest::mouseClick(child<PictureButton>(p.main(), "deviceUpdateButton"), Qt::LeftButton);
        QCOMPARE(updateDialog, 0);
        // Step 5 runs the same check before compiling, shows one error that points to step 3,
        // writes no image and never calls the update dialog.
        QCOMPARE(p.dialogs.texts(),
                 QStringList{"The configuration does not pass its checks: nothing was compiled "
                             "and the device was not updated. Correct it in Step 3 - MQTT Set "
                             "Topic:\n\n" +
                             failure});
        QCOMPARE(p.dialogs.shown[0].kind, ScriptedDialogs::Kind::Error);
        QVERIFY(!QFileInfo::exists(p.configurations() + "/P/bin/bank1.bin"));
        QVERIFY(!QFileInfo::exists(p.configurations() + "/P/bin/bank2.bin"));
    }

    // Enter activates the focused step button; its focus mark is not the hover mark.
    void enterPressesTheFocusedButton() {
        GuiProgram p([](const QString& dir) { QDir(dir).mkpath("PROJECTS/P"); });
        p.state.openConfiguration("P");
        int ran = 0;
        p.main().steps.showParGen = [&] { ++ran; };
        p.main().show();
        QVERIFY(QTest::qWaitForWindowActive(&p.main()));
        child<PictureButton>(p.main(), "parametersButton")->setFocus();
        // The keys go to the window handle, so they reach the focused button as real key presses
        // would; both the main Return key and the keypad Enter run the step, giving 2 calls.
        QTest::keyClick(p.main().windowHandle(), Qt::Key_Return);
        QTest::keyClick(p.main().windowHandle(), Qt::Key_Enter);
        QCOMPARE(ran, 2);

        PictureButton* button = child<PictureButton>(p.main(), "topicsButton");
        const QImage plain = button->grab().toImage();
        // The enter event gives local, scene and global positions; the leave event that follows
        // removes the hover before the button is focused.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(button, &enter);
        const QImage hovered = button->grab().toImage();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        button->setFocus();
        const QImage focused = button->grab().toImage();
        // Plain, hovered and focused renderings must all differ, so focus is marked without
        // reusing the hover look.
        QVERIFY(hovered != plain);
        QVERIFY(focused != plain);
        QVERIFY(focused != hovered);
        saveShot(p.main(), "main_focus_mark");
    }

    // With no ParGen.xml the GSD step's error reaches the main window's messages.
    void gsdStepRunsTheGenerator() {
        GuiProgram p([](const QString& dir) { QDir(dir).mkpath("PROJECTS/P"); });
        p.state.openConfiguration("P");
        child<PictureButton>(p.main(), "gsdButton")->click();
        QCOMPARE(p.dialogs.texts(),
                 QStringList{"Error! Please set the Set Communication Parameter before to create "
                             "the GSD file"});
    }

    // The step says which file it wrote, with the extension the generator gave it.
    void gsdStepConfirmsTheFileWritten() {
        GuiProgram p([](const QString& dir) {
            QDir(dir).mkpath("PROJECTS/P");
            writePassingParGen(dir);
        });
        p.state.openConfiguration("P");
        // The chosen path has no extension. The first dialog is the picker, suggesting the
        // configuration's name with ".gsd"; the second confirms the file written.
        const QString chosen = p.configurations() + "/P/plant";
        p.dialogs.pickedFiles = {chosen};
        QTest::mouseClick(child<PictureButton>(p.main(), "gsdButton"), Qt::LeftButton);
        QCOMPARE(p.dialogs.shown.size(), 2); // the picker, then the confirmation
        QCOMPARE(p.dialogs.shown[0].text, p.configurations() + "/P/P.gsd"); // the name suggested
        QCOMPARE(p.dialogs.shown[1].kind, ScriptedDialogs::Kind::Information);
        // The written path is cut from the message, and the whole text is compared again to prove
        // that the message begins with the prefix.
        const QString written =
            p.dialogs.shown[1].text.mid(QString("The GSD file was written: ").size());
        QCOMPARE(p.dialogs.shown[1].text, "The GSD file was written: " + written);
        // The path is shown with native separators and starts with the chosen name, whatever
        // extension the generator added.
        QVERIFY2(written.startsWith(QDir::toNativeSeparators(chosen)), qPrintable(written));
        QVERIFY(QFileInfo::exists(written));
    }

    void errorsOfAStepAreShownAndTheProgramGoesOn() {
        GuiProgram p([](const QString& dir) { QDir(dir).mkpath("PROJECTS/P"); });
        p.state.openConfiguration("P");
        // An AppError and a plain std::runtime_error from a step are both shown as error text; the
        // about box still opens afterwards, so the window keeps working.
        p.main().steps.showParGen = [] { throw AppError("ParGen.xml, line 3, column 1: broken"); };
        p.main().steps.showMqttSetTopic = [] { throw std::runtime_error("out of luck"); };
        child<PictureButton>(p.main(), "parametersButton")->click();
        child<PictureButton>(p.main(), "topicsButton")->click();
        QCOMPARE(p.dialogs.texts(),
                 QStringList({"ParGen.xml, line 3, column 1: broken", "out of luck"}));
        child<PictureButton>(p.main(), "aboutButton")->click();
        QCOMPARE(p.modalRuns, QStringList{"AboutBox"});
    }

    void closingShowsASaveFailureAndStillCloses() {
        // A directory where the settings file should be: it cannot be written.
        GuiProgram p([](const QString& dir) { QDir(dir).mkpath("Mendrel.xml"); });
        p.main().show();
        child<PictureButton>(p.main(), "closeButton")->click();
        QVERIFY(!p.main().isVisible());
        // The save failure gives one error naming the settings file, and the window closes all the
        // same.
        QCOMPARE(p.dialogs.shown.size(), 1);
        QVERIFY(p.dialogs.last(ScriptedDialogs::Kind::Error).contains("Mendrel.xml"));
    }

    void aboutBox() {
        GuiProgram p;
        AboutBox& about = p.ui->about();
        // The about box has a fixed size of 425 by 148 and shows the product code, version and
        // document code.
        QCOMPARE(about.size(), QSize(425, 148));
        QCOMPARE(child<QLabel>(about, "descriptionLabel")->text(),
                 QString("PROFIBUS Slave / MQTT - Converter"));
        QCOMPARE(child<QLabel>(about, "softwareCodeLabel")->text(), QString("QS40283"));
        QCOMPARE(child<QLabel>(about, "versionLabel")->text(), QString("1.001"));
        QCOMPARE(child<QLabel>(about, "documentCodeLabel")->text(), QString("QM40283"));
        QCOMPARE(about.findChild<QLabel*>("versionCaption")->text(), QString("Version :"));
        QCOMPARE(about.findChild<QLabel*>("softwareCodeCaption")->text(),
                 QString("Software Code : "));
        QCOMPARE(about.findChild<QLabel*>("documentCodeCaption")->text(),
                 QString("Document Code :"));
    }

    void screenshots() {
        GuiProgram p([](const QString& dir) {
            for (const char* name : {"Plant A", "Harbour crane 2", "Test bench"})
                QDir(dir).mkpath(QString("PROJECTS/") + name);
        });
        MainWindow& w = p.main();
        w.show();
        saveShot(w, "main_none");
        // After opening a configuration, applyTexts refreshes the labels, and a tick whose check
        // reports a newer version shows the update link for the "open" shot.
        p.state.openConfiguration("Plant A");
        w.applyTexts();
        w.checkVersion = [] { return true; };
        w.updateTimerFired();
        child<PictureButton>(w, "parametersButton")->setFocus();
        saveShot(w, "main_open");
        // Each modal dialog is saved under its object name and then closed without an answer;
        // three dialogs give three runs.
        p.script = [](QDialog& dialog) { saveShot(dialog, dialog.objectName()); };
        child<PictureButton>(w, "newButton")->click();
        child<PictureButton>(w, "openButton")->click();
        child<PictureButton>(w, "aboutButton")->click();
        QCOMPARE(p.modalRuns.size(), 3);
    }

    // The shipped languages have longer texts than English: nothing may be cut off.
    void shippedLanguageShots_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("Deutsch") << "Deutsch";
        QTest::newRow("Italiano") << "Italiano";
    }
    void shippedLanguageShots() {
        QFETCH(QString, language);
        // The setup copies the shipped language files into LANGUAGE and creates one configuration,
        // so the open dialog has an entry.
        GuiProgram p([](const QString& dir) {
            const QDir shipped(QStringLiteral(QS_TEST_DATA "/../../lang"));
            QDir(dir).mkpath("LANGUAGE");
            for (const QString& file : shipped.entryList(QDir::Files))
                QFile::copy(shipped.filePath(file), QDir(dir).filePath("LANGUAGE/" + file));
            QDir(dir).mkpath("PROJECTS/Plant A");
        });
        p.state.settings.language = language;
        p.state.loadLanguage();
        QCOMPARE(p.state.settings.language, language);
        p.main().changeLanguage();
        p.main().show();
        saveShot(p.main(), "main_" + language);
        p.script = [&](QDialog& dialog) {
            saveShot(dialog, dialog.objectName() + "_" + language);
            // The options dialog is also shot on its second tab.
            if (auto* options = qobject_cast<SoftOptionsDialog*>(&dialog)) {
                child<QTabWidget>(*options, "tabs")->setCurrentIndex(1);
                saveShot(dialog, "SoftOptionsDialog_connection_" + language);
            }
        };
        child<PictureButton>(p.main(), "newButton")->click();
        child<PictureButton>(p.main(), "openButton")->click();
        // Only screenshots are taken here; the test asserts just that the language loaded.
        child<PictureButton>(p.main(), "optionsButton")->click();
    }
};

// QTEST_MAIN creates the QApplication that the real windows need.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
