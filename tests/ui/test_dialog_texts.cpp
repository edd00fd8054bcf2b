// Every window in every shipped language: each button and label shows its whole text, and
// no text is left in English in a translated language.

#include "dialog_walk.h"
#include "gui_fixture.h"
#include "support/test_support.h"
#include "texts/text_table.h"
#include "ui/widget_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

// The shipped language files sit two directories above the test data directory; cleanPath folds
// the ".." steps away, so the path prints and compares in plain form.
QString shippedLanguageDir() {
    return QDir::cleanPath(QStringLiteral(QS_TEST_DATA "/../../lang"));
}

// Used as a GuiProgram setup step that receives the program directory. It copies each plain file
// of the shipped language directory into a LANGUAGE subdirectory there, so that loadLanguage finds
// the real translations; subdirectories are skipped by the QDir::Files filter.
void copyShippedLanguages(const QString& programDir) {
    const QDir from(shippedLanguageDir());
    const QString to = QDir(programDir).filePath(QStringLiteral("LANGUAGE"));
    // mkpath creates LANGUAGE and any missing parents, so the copies below have a target even in a
    // fresh program directory.
    QDir().mkpath(to);
    for (const QString& name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), QDir(to).filePath(name));
}

// Words an installer reads the same in English, German and Italian.
const QSet<QString> SameInEveryLanguage = {
    QStringLiteral("OK"),
    QStringLiteral("MQTT"),
    QStringLiteral("QoS"),
    QStringLiteral("Topic"),
    QStringLiteral("Template"),
    QStringLiteral("N"),
    QStringLiteral("WPA"),
    QStringLiteral("WPA2"),
    QStringLiteral("WEP"),
    QStringLiteral("SSID"),
    QStringLiteral("PIN"),
    QStringLiteral("APN"),
    QStringLiteral("PIN 2"),
    QStringLiteral("APN 2"),
    QStringLiteral("Access Point"),
    QStringLiteral("Hex"),
    QStringLiteral("Port"),
    QStringLiteral("Retained"),
    QStringLiteral("Swap"),
    QStringLiteral("OnChange"),
    QStringLiteral("OnCMD"),
    QStringLiteral("OnTimer"),
    QStringLiteral("Password"),
    QStringLiteral("Password 2"),
    QStringLiteral("Firmware"),
    QStringLiteral("Gateway"),
    QStringLiteral("Information"),
    QStringLiteral("Version :"),
    QStringLiteral("Position"),
    QStringLiteral("PROFIBUS"),
    QStringLiteral("MQTT Publish"),
    QStringLiteral("MQTT Subscribe"),
    QStringLiteral("Ethernet"),
    QStringLiteral("Wi-Fi"),
    QStringLiteral("Baudrate"),
    QStringLiteral("Clean Session"),
    QStringLiteral("PROFIBUS GSD"),
    QStringLiteral("GSM / GPRS / LTE"),
    QStringLiteral("TLS (Transport Layer Security)"),
    QStringLiteral("NTP (Network Time Protocol)"),
};

// Built once on the first call, the set holds each English default text that has at least one
// ASCII letter, so numbers, symbols and empty texts never count as English. A shown text is
// flagged when it equals such a default exactly and its trimmed form is not in
// SameInEveryLanguage. For example, "Insert Row" left in a German window is flagged, while "Port"
// is excused.
bool isEnglishDefault(const QString& text) {
    static const QSet<QString> defaults = [] {
        QSet<QString> set;
        for (const QString& t : TextTable::englishDefaults())
            if (t.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) set.insert(t);
        return set;
    }();
    return defaults.contains(text) && !SameInEveryLanguage.contains(text.trimmed());
}

// The states a window is walked in: each choice of its connection-type list (which shows
// the Wi-Fi and mobile panels), with every panel open.
QList<std::function<void()>> statesOf(QWidget* window) {
    // A window without this combo box gets one state that changes nothing, so it is still shown
    // and checked once.
    auto* type = window->findChild<QComboBox*>(QStringLiteral("CB_Select_Device"));
    if (!type) return {[] {}};
    QList<std::function<void()>> states;
    // Each state captures its own index by value, together with the window and combo pointers;
    // walkFaults runs the states while the window still exists.
    for (int i = 0; i < type->count(); ++i)
        states.append([window, type, i] {
            // The index is set before the headers are clicked, because the chosen connection type
            // decides which panels exist and are enabled.
            type->setCurrentIndex(i);
            // Headers are checkable tool buttons: only enabled, unchecked ones are clicked, since
            // clicking a checked header would close a panel that is already open.
            for (QToolButton* header : window->findChildren<QToolButton*>(QStringLiteral("header")))
                if (header->isEnabled() && !header->isChecked()) header->click();
        });
    return states;
}

// Gives the caption quoted in a "cut" fault: a button's text as it stands, a label's text passed
// through readableText. Any other widget gives an empty string, so the message still formats.
QString captionOf(QWidget* w) {
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(w)) return readableText(label->text());
    return {};
}

void useLanguage(GuiProgram& p, const QString& language) {
    p.state.settings.language = language;
    // The comparison after loading fails the test if the settings no longer name the requested
    // language, so the walk cannot silently run in another language.
    p.state.loadLanguage();
    QCOMPARE(p.state.settings.language, language);
    // changeLanguage re-applies the loaded texts to the main window and the dialogs it has already
    // made.
    p.main().changeLanguage();
}

// Shows every window in each of its states and lists what a person would find wrong.
QStringList walkFaults(GuiProgram& p, bool translated) {
    QStringList faults;
    for (QWidget* window : programWindows(*p.ui)) {
        for (const auto& enter : statesOf(window)) {
            // The window is shown before its state is entered, and pending events are processed
            // afterwards, so the layouts have final geometry when clippedText measures each
            // caption.
            window->show();
            enter();
            QCoreApplication::processEvents();
            for (QWidget* w : shownCaptions(window)) {
                // clippedText returns an empty string for a caption that fits, and otherwise a
                // reason that is added to the fault.
                const QString why = clippedText(w);
                if (!why.isEmpty())
                    faults.append(QStringLiteral("cut: %1 \"%2\": %3")
                                      .arg(describe(window, w), captionOf(w), why));
            }
            // The English check runs only for translated languages; in English every text equals
            // its own default and would be reported.
            if (translated)
                for (const ShownText& t : windowTexts(window))
                    if (isEnglishDefault(t.text))
                        faults.append(QStringLiteral("English: %1 %2 \"%3\"")
                                          .arg(describe(window, t.widget), t.what, t.text));
        }
        // One screenshot per window and language is taken after the last state, named for example
        // "Deutsch_ParamEditor".
        saveShot(*window,
                 QStringLiteral("%1_%2").arg(p.state.settings.language, window->objectName()));
        window->hide();
    }
    // A widget that no connection type changes is reported once per state; removeDuplicates keeps
    // only the first of the identical lines.
    faults.removeDuplicates();
    return faults;
}

} // namespace

class TestDialogTexts : public QObject {
    Q_OBJECT

private slots:
    void everyWindow_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "English";
        QTest::newRow("Deutsch") << "Deutsch";
        QTest::newRow("Italiano") << "Italiano";
    }
    void everyWindow() {
        QFETCH(QString, language);
        GuiProgram p(copyShippedLanguages);
        useLanguage(p, language);
        // English is checked only for cut captions, since its texts are the defaults themselves.
        const QStringList faults = walkFaults(p, language != QLatin1String("English"));
        // Each fault goes on its own line after a leading newline, so the failure message lists
        // them one below the other.
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }

    // The walk itself sees a text left in English and a caption cut short.
    void walkSeesFaults() {
        GuiProgram p(copyShippedLanguages);
        useLanguage(p, QStringLiteral("Deutsch"));
        // Two entries of the table are overwritten with planted faults: an English text, and a
        // text of 160 characters ("DNS " four characters long, repeated 40 times). changeLanguage
        // is called again afterwards so that the widgets show the planted texts.
        p.state.texts.setText(705, QStringLiteral("Insert Row"));
        p.state.texts.setText(4257, QStringLiteral("DNS ").repeated(40));
        p.main().changeLanguage();
        const QString faults = walkFaults(p, true).join(QLatin1Char('\n'));
        // The expected lines give each widget by its path of object names from the window, so the
        // walk must report both the exact widget and the exact fault.
        QVERIFY2(faults.contains(QLatin1String("English: TopicEditor/commands/"
                                               "insertRowButton text \"Insert Row\"")),
                 qPrintable(faults));
        QVERIFY2(faults.contains(QLatin1String("cut: ParamEditor/panelList/panels/CP_Eth_Conn/rows/"
                                               "Row_EnableDns/CB_Eth_Conn_Enable_DNS")),
                 qPrintable(faults));
    }

    // The message boxes: their titles from the text table, their buttons from Qt's
    // translation of the language.
    void messageBoxes_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("English") << "English"
                                 << "Confirm" << QStringList{"&Yes", "&No", "Cancel"};
        QTest::newRow("Deutsch") << "Deutsch"
                                 << "Bestätigen" << QStringList{"&Ja", "&Nein", "Abbrechen"};
        QTest::newRow("Italiano") << "Italiano"
                                  << "Conferma" << QStringList{"&Sì", "&No", "Annulla"};
    }
    void messageBoxes() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        GuiProgram p(copyShippedLanguages);
        p.state.settings.language = language;
        p.state.loadLanguage();
        WidgetDialogs dialogs;
        dialogs.setTexts(&p.state.texts);
        QString shownTitle;
        QStringList shownButtons;
        // The zero-delay timer runs once the event loop turns inside the message box's modal loop.
        // It records the title and button texts of the active box, then rejects it so that
        // askYesNoCancel returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shownTitle = box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                shownButtons.append(b->text());
            box->reject();
        });
        dialogs.askYesNoCancel(QStringLiteral("?"));
        QCOMPARE(shownTitle, title);
        // contains is used instead of an exact list comparison, so the order of the buttons and
        // any extra button do not matter.
        for (const QString& b : buttons)
            QVERIFY2(shownButtons.contains(b), qPrintable(shownButtons.join(QLatin1Char(','))));
    }
};

// QTEST_MAIN creates a QApplication, which the real windows and message boxes need.
QTEST_MAIN(TestDialogTexts)
#include "test_dialog_texts.moc"
