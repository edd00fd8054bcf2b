// Every window inside the screen, centred, with OK and Cancel in view. CTest runs this at
// 100 %, 150 % and 200 % on a 1280 x 1024 and a 1920 x 1080 screen (QT_SCALE_FACTOR and the
// offscreen platform's screen, set before the application starts); by itself it runs on
// the platform's default screen. The windows are in German, whose texts are the longest.

#include "dialog_walk.h"
#include "gui_fixture.h"
#include "support/test_support.h"
#include "ui/screen_fit.h"
#include "ui/soft_options_dialog.h"
#include "ui/topic_editor.h"
#include "ui/topic_grid_view.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

namespace {

void copyShippedLanguages(const QString& programDir) {
    const QDir from(QDir::cleanPath(QStringLiteral(QS_TEST_DATA "/../../lang")));
    const QString to = QDir(programDir).filePath(QStringLiteral("LANGUAGE"));
    QDir().mkpath(to);
    for (const QString& name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), QDir(to).filePath(name));
}

// The buttons that end a window: they must always be in view.
bool endsTheWindow(const QWidget* w) {
    static const QStringList names = {QStringLiteral("Btn_OK"), QStringLiteral("Btn_Cancel"),
                                      QStringLiteral("Btn_Update"), QStringLiteral("LbButton1")};
    return names.contains(w->objectName());
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString shotName(const QString& window) {
    // The screen is named by its configuration file ("1280x1024"), when there is one.
    const QString platform = QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM"));
    const qsizetype at = platform.indexOf(QLatin1String("configfile="));
    const QString screen =
        at < 0 ? QStringLiteral("default") : QFileInfo(platform.mid(at + 11)).completeBaseName();
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    return QStringLiteral("%1_%2_%3").arg(screen, scale.isEmpty() ? "1" : scale, window);
}

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void everyWindowInsideTheScreen() {
        GuiProgram p(copyShippedLanguages);
        p.state.settings.language = QStringLiteral("Deutsch");
        p.state.loadLanguage();
        p.main().Change_Language();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        qInfo("available area %s", qPrintable(rectText(area)));

        QStringList faults;
        for (QWidget* window : programWindows(*p.ui)) {
            for (int showing = 0; showing < 2; ++showing) {
                window->show();
                QCoreApplication::processEvents();
                const QRect frame = window->frameGeometry();
                if (!area.contains(frame))
                    faults.append(QStringLiteral("%1: frame %2 outside %3")
                                      .arg(window->objectName(), rectText(frame), rectText(area)));
                // Centred, unless the window is as big as the area.
                if ((frame.center() - area.center()).manhattanLength() > 2)
                    faults.append(QStringLiteral("%1: frame %2 not centred in %3")
                                      .arg(window->objectName(), rectText(frame), rectText(area)));
                for (QPushButton* button : window->findChildren<QPushButton*>()) {
                    if (!endsTheWindow(button) || !button->isVisibleTo(window)) continue;
                    const QRect inWindow(button->mapTo(window, QPoint(0, 0)), button->size());
                    if (!window->rect().contains(inWindow))
                        faults.append(QStringLiteral("%1: %2 at %3 outside the window %4")
                                          .arg(window->objectName(), button->objectName(),
                                               rectText(inWindow), rectText(window->rect())));
                    const QString why = clippedText(button);
                    if (!why.isEmpty())
                        faults.append(QStringLiteral("%1: %2 cut, %3")
                                          .arg(window->objectName(), button->objectName(), why));
                }
                if (showing == 0) saveShot(*window, shotName(window->objectName()));
                window->hide();
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }

    void samePlaceEveryTime() {
        GuiProgram p;
        for (QWidget* window : programWindows(*p.ui)) {
            window->show();
            QCoreApplication::processEvents();
            const QRect first = window->frameGeometry();
            window->hide();
            // Where the user left it does not matter.
            window->move(first.topLeft() + QPoint(20, 20));
            window->show();
            QCoreApplication::processEvents();
            QCOMPARE(window->frameGeometry(), first);
            window->hide();
        }
    }

    // A window of fixed positions that does not fit scrolls its content; the buttons of its
    // bottom row stay in its bottom-right corner.
    void fixedWindowScrolls() {
        GuiProgram p;
        QWidget* options = &p.ui->softOptions();
        const QSize designed = options->size();
        auto* ok = options->findChild<QPushButton*>(QStringLiteral("Btn_OK"));
        const QPoint fromCorner = QPoint(designed.width(), designed.height()) - ok->pos();
        placeOnScreen(options, designed, QRect(0, 0, 300, 200));
        QCOMPARE(options->size(), QSize(300, 200));
        QCOMPARE(QPoint(300, 200) - ok->pos(), fromCorner);
        QCOMPARE(ok->parentWidget(), options);
        auto* scroll = options->findChild<QScrollArea*>(QStringLiteral("screenFitScroll"));
        QVERIFY(scroll);
        QVERIFY(scroll->isAncestorOf(options->findChild<QWidget*>(QStringLiteral("PageControl1"))));
        QCOMPARE(scroll->widget()->width(), designed.width());
    }

    // The topic editor opens at its designed size where the screen has room, and grows with
    // its window: the tables take the room.
    void topicEditorGrows() {
        GuiProgram p;
        TopicEditor* editor = &p.ui->topicEditor();
        QVERIFY(editor->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        editor->show();
        QCoreApplication::processEvents();
        const QSize frame = editor->frameGeometry().size() - editor->geometry().size();
        QCOMPARE(editor->size(), QSize(TopicEditor::ClientWidth, TopicEditor::ClientHeight)
                                     .boundedTo(area.size() - frame));
        const QSize table = editor->ACG_Publish->size();
        editor->resize(editor->size() + QSize(200, 300));
        QCoreApplication::processEvents();
        QCOMPARE(editor->ACG_Publish->width(), table.width() + 200);
        QVERIFY(editor->ACG_Publish->height() >= table.height() + 300);
        editor->hide();
    }
};

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
