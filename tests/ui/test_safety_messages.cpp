// The questions and messages that keep an installer from losing work or sending a bad
// configuration, as a person sees them: each shown in a real message box in English and in
// German, grabbed for a look by eye, and checked to fit on the screen.

#include "gui_fixture.h"
#include "texts/language_file.h"
#include "texts/text_table.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

namespace {

// English uses the built-in defaults alone; any other language loads its shipped .lng file over
// them.
TextTable textsIn(const QString& language) {
    TextTable texts;
    texts.loadDefaults();
    if (language != QLatin1String("English"))
        loadLanguageFile(texts, QStringLiteral(QS_TEST_DATA "/../../lang/%1.lng").arg(language));
    return texts;
}

// name labels failures and the picture file, and icon decides which buttons the box gets.
struct Shown {
    const char* name;
    QMessageBox::Icon icon;
    QString text;
};

QList<Shown> messagesIn(const TextTable& t) {
    // Both the byte-count question and the not-compiled error contain this text, so the longest
    // combinations are the ones measured.
    const QString publishFailure =
        t.text(751) + QStringLiteral("1") + t.text(756) + QStringLiteral("3");
    return {
        {"unsaved", QMessageBox::Question, t.text(1130)},
        {"byte-counts", QMessageBox::Question,
         t.text(550) + QStringLiteral("\n\n") + publishFailure + QStringLiteral("\n\n") +
             t.text(551)},
        {"not-compiled", QMessageBox::Critical,
         t.text(54) + t.text(3) + QStringLiteral(" - ") + t.text(21) + QStringLiteral(":\n\n") +
             publishFailure},
        {"topic-missing", QMessageBox::Critical, t.text(751) + QStringLiteral("4") + t.text(5020)},
        {"firmware-missing", QMessageBox::Critical,
         t.text(1060) + QStringLiteral("/opt/qs40283/MASTER/Sim40283.sim")},
        {"updater-missing", QMessageBox::Critical,
         t.text(1061) + QStringLiteral("/opt/qs40283/Ethernet_Update")},
        {"hidden-value", QMessageBox::Critical,
         t.text(5188) + QStringLiteral("\n\n") + t.text(552) + t.text(478)},
        {"name-refused", QMessageBox::Critical, t.text(105) + QLatin1Char('\n') + t.text(130)},
        {"gsd-written", QMessageBox::Information,
         t.text(1131) + QStringLiteral("/opt/qs40283/PROJECTS/Line 7/plant.gsd")},
    };
}

} // namespace

class TestSafetyMessages : public QObject {
    Q_OBJECT
private slots:
    void shots_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "English";
        QTest::newRow("Deutsch") << "Deutsch";
    }
    void shots() {
        QFETCH(QString, language);
        const TextTable texts = textsIn(language);
        // Compared with an empty table, this shows the German file really replaced text 1130;
        // English is exempt.
        QVERIFY(texts.text(1130) != TextTable().text(1130) || language == "English");
        for (const Shown& m : messagesIn(texts)) {
            // An empty text would mean a missing entry in that language.
            QVERIFY2(!m.text.trimmed().isEmpty(), m.name);
            QMessageBox box(m.icon, QStringLiteral("QS40283"), m.text);
            // Questions get three buttons, the widest row a box can have here.
            box.setStandardButtons(m.icon == QMessageBox::Question
                                       ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                       : QMessageBox::Ok);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            // The box is measured once shown and exposed, so its width already includes the
            // wrapped text and its buttons.
            QVERIFY2(box.width() <= box.screen()->availableGeometry().width(), m.name);
            saveShot(box, QStringLiteral("msg-%1-%2").arg(QLatin1String(m.name), language));
        }
    }
};

QTEST_MAIN(TestSafetyMessages)
#include "test_safety_messages.moc"
