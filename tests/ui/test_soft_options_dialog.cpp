/*
 * Exercises the software options dialog under Qt Test: its English texts and size, the language
 * list paged six to a page, flag lookup with a fallback, a language choice that asks first,
 * applies at once and becomes the setting only on OK, the internet and update boxes that depend on
 * each other, Cancel, and the manual version check. Each test builds an Options fixture: a
 * temporary program directory whose LANGUAGE folder is filled first, then AppState is started on
 * it, then the dialog is built over that state and a ScriptedDialogs, which records each question
 * shown and returns scripted answers. Widgets are found by object name, and visibility is judged
 * relative to the dialog.
 */
#include "gui_fixture.h"
#include "support/local_http_server.h"
#include "support/named_child.h"
#include "support/scripted_dialogs.h"

#include "ui/main_window/language_pages.h"
#include "ui/main_window/soft_options_dialog.h"
#include "ui/widgets/clickable_label.h"
#include "ui/widgets/ui_style.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// Fills the whole 48x48 image with one colour, so any pixel later read back tells which file a
// label loaded. A failing QVERIFY here returns from this helper only, while the test records the
// failure.
void writeFlag(const QString& path, const QColor& colour) {
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
}

// Reads the centre pixel of the label's pixmap; with single-colour flags from writeFlag, this is
// the flag's colour.
QColor flagColour(const QLabel* flag) {
    return flag->pixmap().toImage().pixelColor(24, 24);
}

// One options dialog over a program directory whose LANGUAGE folder holds the given files.
struct Options {
    // Declared first, so it is destroyed last, after the dialog and the state that read files
    // under it.
    QTemporaryDir dir;
    AppState state;
    ScriptedDialogs dialogs;
    // Held by pointer so that it is built in the constructor body, only after the language files
    // exist and startUp has run; declared last, it is destroyed first.
    std::unique_ptr<SoftOptionsDialog> dialog;

    // Every listed file gets a minimal one-line text. The prepare callback then receives the
    // LANGUAGE folder path, to add flags or overwrite a file before startUp reads the folder.
    explicit Options(const QStringList& languageFiles = {},
                     const std::function<void(const QString&)>& prepare = {}) {
        for (const QString& file : languageFiles)
            writeTestFile(QDir(dir.path()).filePath("LANGUAGE/" + file), "STR0 = x\n");
        if (prepare) prepare(QDir(dir.path()).filePath("LANGUAGE"));
        state.startUp(dir.path());
        dialog = std::make_unique<SoftOptionsDialog>(state, dialogs);
        dialog->show();
    }
    SoftOptionsDialog& d() { return *dialog; }
    // isVisibleTo checks against the dialog rather than the screen, so a slot counts as shown when
    // only the dialog's own layout would hide it.
    bool shown(QWidget* w) { return w->isVisibleTo(dialog.get()); }
    // Collects the texts of the name slots that are visible, in slot order, which gives the names
    // on the page currently shown.
    QStringList slotNames() {
        QStringList names;
        for (QLabel* label : childRow<ClickableLabel>(d(), "languageName", 6))
            if (shown(label)) names.append(label->text());
        return names;
    }
};

// Seven names, one more than a page holds, given unsorted and in mixed case. The dialog shows them
// sorted without regard to case: Deutsch, english, Espanol, Francais, Italiano and Nederlands on
// page 1, then Polski alone on page 2.
const QStringList Seven{"Polski.lng",   "Deutsch.lng",  "english.lng",   "Espanol.lng",
                        "Italiano.lng", "Francais.lng", "Nederlands.lng"};

} // namespace

class TestSoftOptions : public QObject {
    Q_OBJECT
private slots:
    void texts() {
        Options o;
        QCOMPARE(o.d().windowTitle(), QString("Software Options"));
        // The dialog keeps a fixed size of 509x373.
        QCOMPARE(o.d().size(), QSize(509, 373));
        QCOMPARE(o.d().findChild<QLabel*>("descriptionLabel")->text(), QString("Software Options"));
        QCOMPARE(child<QTabWidget>(o.d(), "tabs")->tabText(0), QString("Language"));
        QCOMPARE(child<QTabWidget>(o.d(), "tabs")->tabText(1), QString("Connection Options"));
        QCOMPARE(child<QTabWidget>(o.d(), "tabs")->tabText(2), QString("Software Settings"));
        QCOMPARE(child<QCheckBox>(o.d(), "internetCheckBox")->text(),
                 QString("Enable Internet Connection"));
        QCOMPARE(child<QCheckBox>(o.d(), "updateCheckCheckBox")->text(),
                 QString("Check Software Update at Start of Program"));
        QCOMPARE(child<QPushButton>(o.d(), "checkUpdateButton")->text(),
                 QString("Check Available Update"));
        QCOMPARE(child<QCheckBox>(o.d(), "enterJumpsCheckBox")->text(),
                 QString("Jump into next field in the tables by pressing the Enter Key"));
        QCOMPARE(child<QCheckBox>(o.d(), "autoSizeCheckBox")->text(),
                 QString("Enable Auto Size of Table Columns by Double Click"));
        QCOMPARE(child<QPushButton>(o.d(), "previousPageButton")->text(), QString("Previous"));
        QCOMPARE(child<QPushButton>(o.d(), "nextPageButton")->text(), QString("Next"));
        QCOMPARE(child<QPushButton>(o.d(), "okButton")->text(), QString("OK"));
        QCOMPARE(child<QPushButton>(o.d(), "cancelButton")->text(), QString("Cancel"));
    }

    // Of the seven entries made, the listing expects only three names. The .txt name, the folder,
    // the read-only file and the link are all left out, while the hidden file is kept. They are
    // sorted without regard to case, so ".hidden.lng" comes before "A.lng", which comes before
    // "b.lng".
    void languageListSkipsWhatCannotBeOffered() {
        QTemporaryDir dir;
        for (const char* name : {"b.lng", "A.lng", "c.LNG.txt", ".hidden.lng", "readonly.lng"})
            writeTestFile(dir.filePath(name), "x");
        QDir(dir.path()).mkdir("folder.lng");
        QFile::setPermissions(dir.filePath("readonly.lng"),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::link(dir.filePath("b.lng"), dir.filePath("link.lng"));
        QCOMPARE(languageFiles(dir.path()), QStringList({".hidden.lng", "A.lng", "b.lng"}));
    }

    // Installed, the shipped languages are offered beside the user's own; the user's file of
    // a name wins. Shipped files belong to the administrator: only their own read-only mark
    // hides them.
    void installedOffersTheShippedLanguages() {
        QTemporaryDir root;
        const QString user = root.filePath("data/LANGUAGE");
        const QString shipped = root.filePath("share/qs40283/LANGUAGE");
        // Hidden.lng is made read-only below; under the rule stated above, that hides it even
        // though it sits in the shipped folder.
        for (const char* name : {"Deutsch.lng", "English.lng", "Italiano.lng", "Hidden.lng"})
            writeTestFile(shipped + "/" + name, "STR0 = x\n");
        // Group read is left off as well, and the file stays read-only all the same.
        QFile::setPermissions(shipped + "/Hidden.lng", QFile::ReadOwner | QFile::ReadOther);
        // The same name exists in the shipped folder, so the merged list below must name Deutsch
        // only once.
        writeTestFile(user + "/Deutsch.lng", "STR0 = x\n");
        writeTestFile(user + "/Mine.lng", "STR0 = x\n");
        writeFlag(shipped + "/Italiano.bmp", Qt::green);
        writeFlag(shipped + "/DefaultFlag.bmp", Qt::gray);
        writeFlag(user + "/Mine.bmp", Qt::red);

        // The four names are the three shipped files that remain plus the user's Mine.lng, sorted,
        // with Deutsch appearing once.
        QCOMPARE(languageFiles(user, {shipped}),
                 QStringList({"Deutsch.lng", "English.lng", "Italiano.lng", "Mine.lng"}));
        // Folders are searched in the order given, user first. Italiano has a flag only in the
        // shipped folder, Mine only in the user's. Deutsch has none in either, so it gets the
        // shipped DefaultFlag.
        QCOMPARE(flagPicture({user, shipped}, "Italiano"), shipped + "/Italiano.bmp");
        QCOMPARE(flagPicture({user, shipped}, "Mine"), user + "/Mine.bmp");
        QCOMPARE(flagPicture({user, shipped}, "Deutsch"), shipped + "/DefaultFlag.bmp");

        AppState state;
        // An installed workspace takes separate program, data and share directories; the shipped
        // LANGUAGE folder is the one under the share directory.
        state.startUp(Workspace::installed(root.filePath("bin"), root.filePath("data"),
                                           root.filePath("share/qs40283")));
        ScriptedDialogs dialogs;
        SoftOptionsDialog dialog(state, dialogs);
        dialog.show();
        // Four languages fit on one page.
        QCOMPARE(child<QLabel>(dialog, "languagePageLabel")->text(), QString("Page 1 / 1"));
        // Slot 3 holds Italiano, after Deutsch and English, and its green flag is the shipped one.
        QCOMPARE(child<ClickableLabel>(dialog, "languageName", 3)->text(), QString("Italiano"));
        QCOMPARE(flagColour(child<ClickableLabel>(dialog, "languageFlag", 3)), QColor(Qt::green));
    }

    void sevenLanguagesMakeTwoPages() {
        Options o(Seven);
        QCOMPARE(child<QLabel>(o.d(), "languagePageLabel")->text(), QString("Page 1 / 2"));
        QCOMPARE(o.slotNames(), QStringList({"Deutsch", "english", "Espanol", "Francais",
                                             "Italiano", "Nederlands"}));
        QVERIFY(!o.shown(child<QPushButton>(o.d(), "previousPageButton")));
        QVERIFY(o.shown(child<QPushButton>(o.d(), "nextPageButton")));
        // The label joins its text with the setting's language, which defaults to English.
        QCOMPARE(child<QLabel>(o.d(), "chooseLanguageLabel")->text(),
                 QString("Selected Language : English"));

        child<QPushButton>(o.d(), "nextPageButton")->click();
        // Page numbers count from 1.
        QCOMPARE(o.d().shownLanguagePage(), 2);
        QCOMPARE(child<QLabel>(o.d(), "languagePageLabel")->text(), QString("Page 2 / 2"));
        QCOMPARE(o.slotNames(), QStringList{"Polski"});
        QVERIFY(o.shown(child<QPushButton>(o.d(), "previousPageButton")));
        QVERIFY(!o.shown(child<QPushButton>(o.d(), "nextPageButton")));

        child<QPushButton>(o.d(), "previousPageButton")->click();
        QCOMPARE(child<QLabel>(o.d(), "languagePageLabel")->text(), QString("Page 1 / 2"));
        QCOMPARE(o.slotNames().size(), 6);
    }

    void sixLanguagesMakeOnePage() {
        Options o(Seven.mid(0, 6));
        QCOMPARE(child<QLabel>(o.d(), "languagePageLabel")->text(), QString("Page 1 / 1"));
        QCOMPARE(o.slotNames().size(), 6);
        QVERIFY(!o.shown(child<QPushButton>(o.d(), "previousPageButton")));
        QVERIFY(!o.shown(child<QPushButton>(o.d(), "nextPageButton")));
    }

    // With no files, the page label reads "1 / 0", and only the first slot stays visible.
    void withoutLanguagesSlotOneStaysAndChoosesNothing() {
        Options o;
        QCOMPARE(child<QLabel>(o.d(), "languagePageLabel")->text(), QString("Page 1 / 0"));
        QVERIFY(o.shown(child<ClickableLabel>(o.d(), "languageName", 1)));
        for (int k = 1; k < 6; ++k)
            QVERIFY(!o.shown(child<ClickableLabel>(o.d(), "languageName", k + 1)));
        // Clicking the empty slot asks nothing, and Next has no page to go to.
        QTest::mouseClick(child<ClickableLabel>(o.d(), "languageName", 1), Qt::LeftButton);
        QVERIFY(o.dialogs.shown.isEmpty());
        child<QPushButton>(o.d(), "nextPageButton")->click();
        QCOMPARE(o.d().shownLanguagePage(), 1);
    }

    // Deutsch has its own red flag; Italiano has none and so shows the blue DefaultFlag, which is
    // still displayed.
    void flagsFallBackToTheDefaultFlag() {
        Options o({"Deutsch.lng", "Italiano.lng"}, [](const QString& dir) {
            writeFlag(dir + "/Deutsch.bmp", Qt::red);
            writeFlag(dir + "/DefaultFlag.bmp", Qt::blue);
        });
        QCOMPARE(flagColour(child<ClickableLabel>(o.d(), "languageFlag", 1)), QColor(Qt::red));
        QCOMPARE(flagColour(child<ClickableLabel>(o.d(), "languageFlag", 2)), QColor(Qt::blue));
        QVERIFY(o.shown(child<ClickableLabel>(o.d(), "languageFlag", 2)));
    }

    // Without a DefaultFlag, a language lacking its own flag hides the flag label but keeps its
    // name.
    void withoutAnyFlagOnlyTheNameShows() {
        Options o({"Deutsch.lng", "Italiano.lng"},
                  [](const QString& dir) { writeFlag(dir + "/Deutsch.bmp", Qt::red); });
        QVERIFY(o.shown(child<ClickableLabel>(o.d(), "languageFlag", 1)));
        QVERIFY(!o.shown(child<ClickableLabel>(o.d(), "languageFlag", 2)));
        QVERIFY(o.shown(child<ClickableLabel>(o.d(), "languageName", 2)));
        QCOMPARE(child<ClickableLabel>(o.d(), "languageName", 2)->text(), QString("Italiano"));
    }

    void choosingALanguageAsksFirst() {
        Options o({"Deutsch.lng"});
        // The scripted No refuses the change.
        o.dialogs.answers = {UserDialogs::Answer::No};
        QTest::mouseClick(child<ClickableLabel>(o.d(), "languageFlag", 1), Qt::LeftButton);
        QCOMPARE(o.dialogs.texts(),
                 QStringList{"Do you want to change the Language from English to Deutsch?"});
        QCOMPARE(o.d().languageInUse(), QString("English"));
        // Text 0 is still "Begin" rather than the "x" that Deutsch.lng holds, which shows that the
        // refused language file was never loaded.
        QCOMPARE(o.state.texts.text(0), QString("Begin"));
    }

    void aChosenLanguageAppliesAtOnceButBecomesTheSettingOnlyOnOk() {
        Options o(Seven, [](const QString& dir) {
            // Overwrites the one-line Polski.lng written for Seven with texts 304 and 305, each
            // carrying a trailing space.
            writeTestFile(dir + "/Polski.lng", "STR304 = Wybrany jezyk : \nSTR305 = Strona \n");
        });
        int languageChanges = 0;
        // Replaces the hook that applies a new language, so the test can count its calls and have
        // the texts reapplied to the widgets.
        o.d().changeLanguage = [&] {
            ++languageChanges;
            o.d().applyTexts();
        };
        child<QPushButton>(o.d(), "nextPageButton")->click();
        o.dialogs.answers = {UserDialogs::Answer::Yes};
        // Slot 1 of page 2 is Polski.
        QTest::mouseClick(child<ClickableLabel>(o.d(), "languageName", 1), Qt::LeftButton);
        QCOMPARE(languageChanges, 1);
        QCOMPARE(o.d().languageInUse(), QString("Polski"));
        // The loaded text loses its trailing space.
        QCOMPARE(o.state.texts.text(304), QString("Wybrany jezyk :"));
        // The chosen language is not yet the setting; it becomes one only on OK.
        QCOMPARE(o.state.settings.language, QString("English"));
        // The trimmed text and the name are joined with no space between them, and the same
        // happens on the page label below, where "Strona" and "2 / 2" are joined.
        QCOMPARE(child<QLabel>(o.d(), "chooseLanguageLabel")->text(),
                 QString("Wybrany jezyk :Polski"));
        // The page label still names the page shown.
        QCOMPARE(child<QLabel>(o.d(), "languagePageLabel")->text(), QString("Strona2 / 2"));

        child<QPushButton>(o.d(), "okButton")->click();
        QCOMPARE(o.d().result(), int(QDialog::Accepted));
        QCOMPARE(o.state.settings.language, QString("Polski"));
    }

    void checkBoxesFollowTheSettingsAndEachOther() {
        Options o;
        // By default the internet is off, which disables both the update box and the check button.
        QVERIFY(!child<QCheckBox>(o.d(), "internetCheckBox")->isChecked());
        QVERIFY(!child<QCheckBox>(o.d(), "updateCheckCheckBox")->isEnabled());
        QVERIFY(!child<QPushButton>(o.d(), "checkUpdateButton")->isEnabled());

        // Clicked as a mouse clicks: the internet alone enables the check by hand.
        child<QTabWidget>(o.d(), "tabs")->setCurrentIndex(1);
        // Clicks with the real mouse at a point 8 pixels from the left edge, halfway down the box,
        // rather than calling click().
        const auto click = [&o](const char* name) {
            QCheckBox* box = child<QCheckBox>(o.d(), name);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        };
        click("internetCheckBox");
        QVERIFY(child<QCheckBox>(o.d(), "updateCheckCheckBox")->isEnabled());
        QVERIFY(!child<QCheckBox>(o.d(), "updateCheckCheckBox")->isChecked());
        // The button depends on the internet box alone and does not wait for the update box to be
        // ticked.
        QVERIFY(child<QPushButton>(o.d(), "checkUpdateButton")->isEnabled());
        click("updateCheckCheckBox");
        QVERIFY(child<QPushButton>(o.d(), "checkUpdateButton")->isEnabled());
        // Switching the internet off disables both; the update box keeps its tick.
        click("internetCheckBox");
        QVERIFY(!child<QCheckBox>(o.d(), "updateCheckCheckBox")->isEnabled());
        QVERIFY(child<QCheckBox>(o.d(), "updateCheckCheckBox")->isChecked());
        QVERIFY(!child<QPushButton>(o.d(), "checkUpdateButton")->isEnabled());

        // This box does not depend on the internet box.
        child<QCheckBox>(o.d(), "enterJumpsCheckBox")->click();
        child<QPushButton>(o.d(), "okButton")->click();
        const AppSettings& s = o.state.settings;
        QVERIFY(!s.enableInternet);
        // The update setting is saved as on because its tick survived being disabled.
        QVERIFY(s.enableUpdate);
        QVERIFY(s.enableJumpFieldTables);
        // The auto-size box was never touched and stays off.
        QVERIFY(!s.doubleClickAutoSize);

        // The next showing starts from the settings, on the language tab.
        child<QTabWidget>(o.d(), "tabs")->setCurrentIndex(2);
        // Showing the dialog again reloads the boxes from the saved settings and returns to tab 0.
        // The update box comes back ticked but disabled, because the internet setting is off.
        o.d().show();
        QCOMPARE(child<QTabWidget>(o.d(), "tabs")->currentIndex(), 0);
        QVERIFY(child<QCheckBox>(o.d(), "updateCheckCheckBox")->isChecked());
        QVERIFY(!child<QCheckBox>(o.d(), "updateCheckCheckBox")->isEnabled());
        QVERIFY(child<QCheckBox>(o.d(), "enterJumpsCheckBox")->isChecked());
    }

    void cancelForgetsTheBoxes() {
        Options o;
        child<QCheckBox>(o.d(), "internetCheckBox")->click();
        child<QCheckBox>(o.d(), "autoSizeCheckBox")->click();
        child<QPushButton>(o.d(), "cancelButton")->click();
        // After Cancel, the settings still equal a default-constructed AppSettings.
        QCOMPARE(o.state.settings, AppSettings());
        o.d().show();
        QVERIFY(!child<QCheckBox>(o.d(), "internetCheckBox")->isChecked());
    }

    void manualCheckShowsTheAnswer() {
        Options o;
        bool newer = true;
        // Replaces the version query with a stub, so no network is used and the answer can be
        // switched between clicks.
        o.d().checkVersion = [&] { return newer; };
        QVERIFY(child<QLabel>(o.d(), "checkUpdateLink")->isHidden());
        // Enabled by hand, because the internet box is off in a fresh dialog.
        child<QPushButton>(o.d(), "checkUpdateButton")->setEnabled(true);
        child<QPushButton>(o.d(), "checkUpdateButton")->click();
        QVERIFY(!child<QLabel>(o.d(), "checkUpdateLink")->isHidden());
        QCOMPARE(child<QLabel>(o.d(), "checkUpdateLink")->text(),
                 QString("<a href=\"http://www.tarvix.com/Home/download/download.asp#QD40283\">"
                         "New Version Available. Click Here for more Details</a>"));
        newer = false;
        child<QPushButton>(o.d(), "checkUpdateButton")->click();
        QCOMPARE(child<QLabel>(o.d(), "checkUpdateLink")->text(), QString("No Update Available"));
        // Hidden again at the next showing.
        o.d().hide();
        o.d().show();
        QVERIFY(child<QLabel>(o.d(), "checkUpdateLink")->isHidden());
    }

    // The real query against a server on this computer: "Checking…" while it runs, "no
    // update" only for an answer, and why when none came.
    void manualCheckTellsNoAnswerFromUpToDate_data() {
        // answers decides whether the local server replies at all; shown is the start of the
        // expected text.
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("shown");
        QTest::newRow("up to date") << true << "No Update Available";
        QTest::newRow("silent server")
            << false
            << "The update server could not be reached, so it is not known whether a "
               "newer version exists: ";
    }
    void manualCheckTellsNoAnswerFromUpToDate() {
        QFETCH(bool, answers);
        QFETCH(QString, shown);
        // The reply body is passed as given. When answers is false, the server stays silent, so
        // the check can only time out.
        LocalHttpServer server(okHttpReply("VER. 1.001"), answers);
        Options o;
        o.d().versionService.host = QStringLiteral("127.0.0.1");
        o.d().versionService.port = server.port();
        // Pointing the service at the local server with an 800 ms timeout lets the silent case
        // finish well within the 5000 ms wait below.
        o.d().versionService.timeout = std::chrono::milliseconds(800);
        child<QTabWidget>(o.d(), "tabs")->setCurrentIndex(1);
        // Real mouse clicks turn on the internet box and then tick the update box, which is what
        // enables the button in a fresh dialog.
        QTest::mouseClick(child<QCheckBox>(o.d(), "internetCheckBox"), Qt::LeftButton);
        QTest::mouseClick(child<QCheckBox>(o.d(), "updateCheckCheckBox"), Qt::LeftButton);
        auto* button = child<QPushButton>(o.d(), "checkUpdateButton");
        QVERIFY(button->isEnabled());
        auto* answer = child<QLabel>(o.d(), "checkUpdateLink");
        QTest::mouseClick(button, Qt::LeftButton);
        // The waiting text appears and the button is disabled as soon as the click returns, before
        // any answer arrives.
        QCOMPARE(answer->text(), QString("Checking for a newer version\u2026"));
        QVERIFY(!button->isEnabled());
        // QTRY processes events until the button is enabled again, which marks the end of the
        // query.
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 5000);
        // The silent case adds its reason after the shown prefix, so only the start of the text is
        // compared.
        QVERIFY2(answer->text().startsWith(shown), qPrintable(answer->text()));
        saveShot(o.d(), QStringLiteral("options_version_check_") + QTest::currentDataTag());
        // That reason must name the timeout.
        if (!answers) QVERIFY2(answer->text().contains("timed out"), qPrintable(answer->text()));
    }

    void screenshots() {
        Options o(Seven, [](const QString& dir) {
            writeFlag(dir + "/Deutsch.bmp", QColor(255, 206, 0));
            // Copies the DefaultFlag.bmp found relative to QS_TEST_DATA, so that languages without
            // their own flag show it in the screenshots.
            QFile::copy(QStringLiteral(QS_TEST_DATA "/../../lang/DefaultFlag.bmp"),
                        dir + "/DefaultFlag.bmp");
        });
        saveShot(o.d(), "options_language_1");
        child<QPushButton>(o.d(), "nextPageButton")->click();
        saveShot(o.d(), "options_language_2");
        child<QTabWidget>(o.d(), "tabs")->setCurrentIndex(1);
        child<QCheckBox>(o.d(), "internetCheckBox")->click();
        child<QCheckBox>(o.d(), "updateCheckCheckBox")->click();
        // Stubbed to report a newer version, so the connection screenshot shows the answer label.
        o.d().checkVersion = [] { return true; };
        child<QPushButton>(o.d(), "checkUpdateButton")->click();
        saveShot(o.d(), "options_connection");
        child<QTabWidget>(o.d(), "tabs")->setCurrentIndex(2);
        saveShot(o.d(), "options_settings");
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSoftOptions)
#include "test_soft_options_dialog.moc"
