#include "gui_fixture.h"
#include "support/scripted_dialogs.h"

#include "ui/language_pages.h"
#include "ui/soft_options_dialog.h"
#include "ui/ui_style.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

void writeFlag(const QString& path, const QColor& colour) {
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
}

QColor flagColour(const QLabel* flag) {
    return flag->pixmap().toImage().pixelColor(24, 24);
}

// One options dialog over a program directory whose LANGUAGE folder holds the given files.
struct Options {
    QTemporaryDir dir;
    AppState state;
    ScriptedDialogs dialogs;
    std::unique_ptr<SoftOptionsDialog> dialog;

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
    bool shown(QWidget* w) { return w->isVisibleTo(dialog.get()); }
    QStringList slotNames() {
        QStringList names;
        for (QLabel* label : d().L_L)
            if (shown(label)) names.append(label->text());
        return names;
    }
};

const QStringList Seven{"Polski.lng",   "Deutsch.lng",  "english.lng",   "Espanol.lng",
                        "Italiano.lng", "Francais.lng", "Nederlands.lng"};

} // namespace

class TestSoftOptions : public QObject {
    Q_OBJECT
private slots:
    void texts() {
        Options o;
        QCOMPARE(o.d().windowTitle(), QString("Software Options"));
        QCOMPARE(o.d().size(), QSize(509, 373));
        QCOMPARE(o.d().findChild<QLabel*>("L_SW_Desc")->text(), QString("Software Options"));
        QCOMPARE(o.d().tabs->tabText(0), QString("Language"));
        QCOMPARE(o.d().tabs->tabText(1), QString("Connection Options"));
        QCOMPARE(o.d().tabs->tabText(2), QString("Software Settings"));
        QCOMPARE(o.d().CB_En_Con->text(), QString("Enable Internet Connection"));
        QCOMPARE(o.d().CB_Update->text(), QString("Check Software Update at Start of Program"));
        QCOMPARE(o.d().Btn_Check_Update->text(), QString("Check Available Update"));
        QCOMPARE(o.d().CB_Soft_Set_Jump_Table->text(),
                 QString("Jump into next field in the tables by pressing the Enter Key"));
        QCOMPARE(o.d().CB_DoubleClick_Auto_Size->text(),
                 QString("Enable Auto Size of Table Columns by Double Click"));
        QCOMPARE(o.d().Btn_Prev->text(), QString("Previous"));
        QCOMPARE(o.d().Btn_Next->text(), QString("Next"));
        QCOMPARE(o.d().Btn_OK->text(), QString("OK"));
        QCOMPARE(o.d().Btn_Cancel->text(), QString("Cancel"));
    }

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
        for (const char* name : {"Deutsch.lng", "English.lng", "Italiano.lng", "Hidden.lng"})
            writeTestFile(shipped + "/" + name, "STR0 = x\n");
        QFile::setPermissions(shipped + "/Hidden.lng", QFile::ReadOwner | QFile::ReadOther);
        writeTestFile(user + "/Deutsch.lng", "STR0 = x\n");
        writeTestFile(user + "/Mine.lng", "STR0 = x\n");
        writeFlag(shipped + "/Italiano.bmp", Qt::green);
        writeFlag(shipped + "/DefaultFlag.bmp", Qt::gray);
        writeFlag(user + "/Mine.bmp", Qt::red);

        QCOMPARE(languageFiles(user, {shipped}),
                 QStringList({"Deutsch.lng", "English.lng", "Italiano.lng", "Mine.lng"}));
        QCOMPARE(flagPicture({user, shipped}, "Italiano"), shipped + "/Italiano.bmp");
        QCOMPARE(flagPicture({user, shipped}, "Mine"), user + "/Mine.bmp");
        QCOMPARE(flagPicture({user, shipped}, "Deutsch"), shipped + "/DefaultFlag.bmp");

        AppState state;
        state.startUp(Workspace::installed(root.filePath("bin"), root.filePath("data"),
                                           root.filePath("share/qs40283")));
        ScriptedDialogs dialogs;
        SoftOptionsDialog dialog(state, dialogs);
        dialog.show();
        QCOMPARE(dialog.L_Page_Lang->text(), QString("Page 1 / 1"));
        QCOMPARE(dialog.L_L[2]->text(), QString("Italiano"));
        QCOMPARE(flagColour(dialog.I_L[2]), QColor(Qt::green));
    }

    void sevenLanguagesMakeTwoPages() {
        Options o(Seven);
        QCOMPARE(o.d().L_Page_Lang->text(), QString("Page 1 / 2"));
        QCOMPARE(o.slotNames(), QStringList({"Deutsch", "english", "Espanol", "Francais",
                                             "Italiano", "Nederlands"}));
        QVERIFY(!o.shown(o.d().Btn_Prev));
        QVERIFY(o.shown(o.d().Btn_Next));
        QCOMPARE(o.d().L_Sel_Lang->text(), QString("Selected Language : English"));

        o.d().Btn_Next->click();
        QCOMPARE(o.d().Show_Page(), 2);
        QCOMPARE(o.d().L_Page_Lang->text(), QString("Page 2 / 2"));
        QCOMPARE(o.slotNames(), QStringList{"Polski"});
        QVERIFY(o.shown(o.d().Btn_Prev));
        QVERIFY(!o.shown(o.d().Btn_Next));

        o.d().Btn_Prev->click();
        QCOMPARE(o.d().L_Page_Lang->text(), QString("Page 1 / 2"));
        QCOMPARE(o.slotNames().size(), 6);
    }

    void sixLanguagesMakeOnePage() {
        Options o(Seven.mid(0, 6));
        QCOMPARE(o.d().L_Page_Lang->text(), QString("Page 1 / 1"));
        QCOMPARE(o.slotNames().size(), 6);
        QVERIFY(!o.shown(o.d().Btn_Prev));
        QVERIFY(!o.shown(o.d().Btn_Next));
    }

    void withoutLanguagesSlotOneStaysAndChoosesNothing() {
        Options o;
        QCOMPARE(o.d().L_Page_Lang->text(), QString("Page 1 / 0"));
        QVERIFY(o.shown(o.d().L_L[0]));
        for (int k = 1; k < 6; ++k)
            QVERIFY(!o.shown(o.d().L_L[k]));
        QTest::mouseClick(o.d().L_L[0], Qt::LeftButton);
        QVERIFY(o.dialogs.shown.isEmpty());
        o.d().Btn_Next->click();
        QCOMPARE(o.d().Show_Page(), 1);
    }

    void flagsFallBackToTheDefaultFlag() {
        Options o({"Deutsch.lng", "Italiano.lng"}, [](const QString& dir) {
            writeFlag(dir + "/Deutsch.bmp", Qt::red);
            writeFlag(dir + "/DefaultFlag.bmp", Qt::blue);
        });
        QCOMPARE(flagColour(o.d().I_L[0]), QColor(Qt::red));
        QCOMPARE(flagColour(o.d().I_L[1]), QColor(Qt::blue));
        QVERIFY(o.shown(o.d().I_L[1]));
    }

    void withoutAnyFlagOnlyTheNameShows() {
        Options o({"Deutsch.lng", "Italiano.lng"},
                  [](const QString& dir) { writeFlag(dir + "/Deutsch.bmp", Qt::red); });
        QVERIFY(o.shown(o.d().I_L[0]));
        QVERIFY(!o.shown(o.d().I_L[1]));
        QVERIFY(o.shown(o.d().L_L[1]));
        QCOMPARE(o.d().L_L[1]->text(), QString("Italiano"));
    }

    void choosingALanguageAsksFirst() {
        Options o({"Deutsch.lng"});
        o.dialogs.answers = {UserDialogs::Answer::No};
        QTest::mouseClick(o.d().I_L[0], Qt::LeftButton);
        QCOMPARE(o.dialogs.texts(),
                 QStringList{"Do you want to change the Language from English to Deutsch?"});
        QCOMPARE(o.d().Language_In_Use(), QString("English"));
        QCOMPARE(o.state.texts.text(0), QString("Begin"));
    }

    void aChosenLanguageAppliesAtOnceButBecomesTheSettingOnlyOnOk() {
        Options o(Seven, [](const QString& dir) {
            writeTestFile(dir + "/Polski.lng", "STR304 = Wybrany jezyk : \nSTR305 = Strona \n");
        });
        int languageChanges = 0;
        o.d().changeLanguage = [&] {
            ++languageChanges;
            o.d().Set_Lang();
        };
        o.d().Btn_Next->click();
        o.dialogs.answers = {UserDialogs::Answer::Yes};
        QTest::mouseClick(o.d().L_L[0], Qt::LeftButton);
        QCOMPARE(languageChanges, 1);
        QCOMPARE(o.d().Language_In_Use(), QString("Polski"));
        QCOMPARE(o.state.texts.text(304), QString("Wybrany jezyk :"));
        QCOMPARE(o.state.settings.language, QString("English"));
        QCOMPARE(o.d().L_Sel_Lang->text(), QString("Wybrany jezyk :Polski"));
        // The page label still names the page shown.
        QCOMPARE(o.d().L_Page_Lang->text(), QString("Strona2 / 2"));

        o.d().Btn_OK->click();
        QCOMPARE(o.d().result(), int(QDialog::Accepted));
        QCOMPARE(o.state.settings.language, QString("Polski"));
    }

    void checkBoxesFollowTheSettingsAndEachOther() {
        Options o;
        QVERIFY(!o.d().CB_En_Con->isChecked());
        QVERIFY(!o.d().CB_Update->isEnabled());
        QVERIFY(!o.d().Btn_Check_Update->isEnabled());

        o.d().CB_En_Con->click();
        QVERIFY(o.d().CB_Update->isEnabled());
        QVERIFY(!o.d().Btn_Check_Update->isEnabled());
        o.d().CB_Update->click();
        QVERIFY(o.d().Btn_Check_Update->isEnabled());
        // Switching the internet off disables both; the update box keeps its tick.
        o.d().CB_En_Con->click();
        QVERIFY(!o.d().CB_Update->isEnabled());
        QVERIFY(o.d().CB_Update->isChecked());
        QVERIFY(!o.d().Btn_Check_Update->isEnabled());

        o.d().CB_Soft_Set_Jump_Table->click();
        o.d().Btn_OK->click();
        const AppSettings& s = o.state.settings;
        QVERIFY(!s.enableInternet);
        QVERIFY(s.enableUpdate);
        QVERIFY(s.enableJumpFieldTables);
        QVERIFY(!s.doubleClickAutoSize);

        // The next showing starts from the settings, on the language tab.
        o.d().tabs->setCurrentIndex(2);
        o.d().show();
        QCOMPARE(o.d().tabs->currentIndex(), 0);
        QVERIFY(o.d().CB_Update->isChecked());
        QVERIFY(!o.d().CB_Update->isEnabled());
        QVERIFY(o.d().CB_Soft_Set_Jump_Table->isChecked());
    }

    void cancelForgetsTheBoxes() {
        Options o;
        o.d().CB_En_Con->click();
        o.d().CB_DoubleClick_Auto_Size->click();
        o.d().Btn_Cancel->click();
        QCOMPARE(o.state.settings, AppSettings());
        o.d().show();
        QVERIFY(!o.d().CB_En_Con->isChecked());
    }

    void manualCheckShowsTheAnswer() {
        Options o;
        bool newer = true;
        o.d().checkVersion = [&] { return newer; };
        QVERIFY(o.d().LL_Check_Update->isHidden());
        o.d().Btn_Check_Update->setEnabled(true);
        o.d().Btn_Check_Update->click();
        QVERIFY(!o.d().LL_Check_Update->isHidden());
        QCOMPARE(o.d().LL_Check_Update->text(),
                 QString("<a href=\"http://www.tarvix.com/Home/download/download.asp#QD40283\">"
                         "New Version Available. Click Here for more Details</a>"));
        newer = false;
        o.d().Btn_Check_Update->click();
        QCOMPARE(o.d().LL_Check_Update->text(), QString("No Update Available"));
        // Hidden again at the next showing.
        o.d().hide();
        o.d().show();
        QVERIFY(o.d().LL_Check_Update->isHidden());
    }

    void screenshots() {
        Options o(Seven, [](const QString& dir) {
            writeFlag(dir + "/Deutsch.bmp", QColor(255, 206, 0));
            QFile::copy(QStringLiteral(QS_TEST_DATA "/../../lang/DefaultFlag.bmp"),
                        dir + "/DefaultFlag.bmp");
        });
        saveShot(o.d(), "options_language_1");
        o.d().Btn_Next->click();
        saveShot(o.d(), "options_language_2");
        o.d().tabs->setCurrentIndex(1);
        o.d().CB_En_Con->click();
        o.d().CB_Update->click();
        o.d().checkVersion = [] { return true; };
        o.d().Btn_Check_Update->click();
        saveShot(o.d(), "options_connection");
        o.d().tabs->setCurrentIndex(2);
        saveShot(o.d(), "options_settings");
    }
};

QTEST_MAIN(TestSoftOptions)
#include "test_soft_options_dialog.moc"
