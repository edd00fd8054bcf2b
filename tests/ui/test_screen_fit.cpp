// Every window inside the screen, centred, with OK and Cancel in view. CTest runs this at
// 100 %, 150 % and 200 % on a 1280 x 1024 and a 1920 x 1080 screen (QT_SCALE_FACTOR and the
// offscreen platform's screen, set before the application starts); by itself it runs on
// the platform's default screen. The windows are in German, whose texts are the longest.

#include "compare/configuration_diff.h"
#include "dialog_walk.h"
#include "gui_fixture.h"
#include "monitor/monitor_configuration.h"
#include "support/mqtt_clients.h"
#include "support/named_child.h"
#include "support/test_support.h"
#include "ui/broker_check/broker_check_window.h"
#include "ui/configurations/configuration_compare_dialog.h"
#include "ui/configurations/series_dialog.h"
#include "ui/main_window/configurator.h"
#include "ui/main_window/soft_options_dialog.h"
#include "ui/monitor/marked_byte_map_view.h"
#include "ui/monitor/monitor_rules_model.h"
#include "ui/monitor/monitor_window.h"
#include "ui/topic_editor/topic_editor.h"
#include "ui/topic_editor/topic_grid_view.h"
#include "ui/topic_editor/topic_template_dialog.h"
#include "ui/update/handover_report_dialog.h"
#include "ui/widgets/screen_fit.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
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
    static const QStringList names = {QStringLiteral("okButton"), QStringLiteral("cancelButton"),
                                      QStringLiteral("updateButton"), QStringLiteral("closeButton"),
                                      QStringLiteral("allowLineBreaksCheckBox")};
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

// Every window: the main window's own, and those made when they are needed (the comparison
// and the broker test).
QList<QWidget*> everyWindow(GuiProgram& p) {
    QList<QWidget*> windows = programWindows(*p.ui);
    ConfigurationDiff diff;
    diff.params = {
        {QStringLiteral("MQTT_Server_URL"), QStringLiteral("broker.example"),
         QStringLiteral("10.0.0.1"), false},
        {QStringLiteral("Select_Device"), QStringLiteral("2"), QStringLiteral("0"), false}};
    diff.rules = {{RuleDifference::Change::Added,
                   QStringLiteral("MQTT_Publish"),
                   4,
                   QStringLiteral("Topic"),
                   {},
                   QStringLiteral("plant/line-7/temperature")}};
    auto* compare = new ConfigurationCompareDialog(
        diff, QStringLiteral("Anlage 1"), QStringLiteral("Anlage 2"), p.state.texts, &p.main());
    compare->setObjectName(QStringLiteral("ConfigurationCompareDialog"));
    windows.append(compare);
    windows.append(new BrokerCheckWindow(BrokerCheckInput{}, p.state.texts, {}, &p.main()));
    windows.append(new HandoverReportDialog(
        {QStringLiteral("Lebensmittelwerke Nord GmbH"), QStringLiteral("Halle 7, Linie 3"),
         QStringLiteral("SN-2026-00042"), QStringLiteral("2.14")},
        p.state.texts, &p.main()));
    return windows;
}

// Room a window manager's title bar needs at least: no window may take the whole height of
// the screen while the platform reports no frame.
constexpr int TitleBarRoom = 20;

// Under X11 the frames are real (run under Xvfb with a window manager to see them).
bool underWindowManager() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// With QS_SCREEN_SHOTS naming a folder, under X11: the whole screen as the user sees it,
// frames and title bars included (ImageMagick's import).
void saveScreen(const QString& name) {
    const QString folder = qEnvironmentVariable("QS_SCREEN_SHOTS");
    if (folder.isEmpty() || !underWindowManager()) return;
    QDir().mkpath(folder);
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"),
                       QDir(folder).filePath(name + QStringLiteral(".png"))});
}

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    // No label and no column title of the monitor, the template dialog and the series
    // window is cut, in each language; no window is larger than the screen; the monitor
    // shows eight rules at least.
    void noTitleCut_data() {
        QTest::addColumn<QString>("language");
        for (const char* language : {"English", "Deutsch", "Italiano"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void noTitleCut() {
        QFETCH(QString, language);
        GuiProgram p(copyShippedLanguages);
        p.state.settings.language = language;
        p.state.loadLanguage();
        p.main().changeLanguage();
        TopicTable rules;
        for (int i = 0; i < 12; ++i) {
            PublishRule r =
                monitoredPublishRule(QStringLiteral("plant/big/t%1").arg(i),
                                     QStringLiteral("Float"), {}, QStringLiteral("T%1").arg(i));
            r.position = QString::number(i * 4);
            r.dimension = QStringLiteral("4");
            rules.publish.append(r);
        }
        const QString dir =
            writeMonitorConfiguration(p.dir.path(), QStringLiteral("Fit"), 1883, rules);
        MonitorWindow monitor(loadMonitorConfiguration(dir), p.state.texts, p.dialogs, &p.main());
        TopicTemplateDialog& templateDialog = p.ui->topicTemplate();
        templateDialog.loadKeywords(true);
        SeriesDialog series(p.state, p.dialogs, QStringLiteral("Fit"), &p.main());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QStringList faults;
        for (QWidget* window : QList<QWidget*>{&monitor, &templateDialog, &series}) {
            window->show();
            QCoreApplication::processEvents();
            if (!area.contains(window->frameGeometry()))
                faults.append(QStringLiteral("%1: frame %2 outside %3")
                                  .arg(window->objectName(), rectText(window->frameGeometry()),
                                       rectText(area)));
            if (window->findChild<QScrollArea*>(QStringLiteral("screenFitScroll")))
                faults.append(QStringLiteral("%1 scrolls").arg(window->objectName()));
            for (QLabel* label : window->findChildren<QLabel*>()) {
                if (!label->isVisibleTo(window) || label->wordWrap() || label->text().isEmpty() ||
                    label->textFormat() == Qt::RichText || !label->pixmap().isNull())
                    continue;
                const int needed = label->fontMetrics().horizontalAdvance(label->text());
                if (needed > label->contentsRect().width())
                    faults.append(QStringLiteral("%1: label \"%2\" needs %3 px, has %4")
                                      .arg(window->objectName(), label->text())
                                      .arg(needed)
                                      .arg(label->contentsRect().width()));
            }
            for (QHeaderView* header : window->findChildren<QHeaderView*>()) {
                if (header->orientation() != Qt::Horizontal || !header->isVisibleTo(window))
                    continue;
                const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin);
                for (int section = 0; section < header->count(); ++section) {
                    if (header->isSectionHidden(section)) continue;
                    const QString title =
                        header->model()->headerData(section, Qt::Horizontal).toString();
                    // Titles are drawn bold by some styles: measured so.
                    QFont bold = header->font();
                    bold.setBold(true);
                    const int needed = QFontMetrics(bold).horizontalAdvance(title) + margin;
                    if (needed > header->sectionSize(section))
                        faults.append(QStringLiteral("%1: column \"%2\" needs %3 px, has %4")
                                          .arg(window->objectName(), title)
                                          .arg(needed)
                                          .arg(header->sectionSize(section)));
                }
            }
        }
        const int rows = monitor.rulesView()->viewport()->height() /
                         monitor.rulesView()->verticalHeader()->defaultSectionSize();
        if (rows < 8) faults.append(QStringLiteral("the monitor shows %1 rules").arg(rows));
        saveScreen(shotName(language + QStringLiteral("_titles")));
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }

    void everyWindowInsideTheScreen() {
        GuiProgram p(copyShippedLanguages);
        // German by default, whose texts are the longest; QS_LANGUAGE names another.
        const QString language = qEnvironmentVariable("QS_LANGUAGE", QStringLiteral("Deutsch"));
        p.state.settings.language = language;
        p.state.loadLanguage();
        p.main().changeLanguage();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        qInfo("available area %s", qPrintable(rectText(area)));

        QStringList faults;
        for (QWidget* window : everyWindow(p)) {
            for (int showing = 0; showing < 2; ++showing) {
                window->show();
                QCoreApplication::processEvents();
                if (underWindowManager()) {
                    // The window manager frames the window, and the window is placed again.
                    QVERIFY(QTest::qWaitForWindowExposed(window));
                    // (Qt learns the frame again only at the first showing.)
                    if (!QTest::qWaitFor(
                            [window] {
                                return window->frameGeometry().height() >
                                       window->geometry().height();
                            },
                            1500))
                        qInfo("%s: no frame reported", qPrintable(window->objectName()));
                    QTest::qWait(300);
                }
                const QRect frame = window->frameGeometry();
                if (!area.contains(frame))
                    faults.append(QStringLiteral("%1: frame %2 outside %3")
                                      .arg(window->objectName(), rectText(frame), rectText(area)));
                if (!underWindowManager() && frame.height() > area.height() - TitleBarRoom)
                    faults.append(QStringLiteral("%1: %2 high leaves no room for a title bar")
                                      .arg(window->objectName())
                                      .arg(frame.height()));
                // Centred, unless the window is as big as the area. A window manager may
                // frame it after it was placed; it is centred again then, within a little.
                const int off = underWindowManager() ? 24 : 2;
                if ((frame.center() - area.center()).manhattanLength() > off)
                    faults.append(QStringLiteral("%1: frame %2 not centred in %3")
                                      .arg(window->objectName(), rectText(frame), rectText(area)));
                for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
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
                // The main window fits without scrolling: every icon button whole, none
                // hidden behind another.
                if (window == &p.main()) {
                    if (window->findChild<QScrollArea*>(QStringLiteral("screenFitScroll")))
                        faults.append(QStringLiteral("MainWindow scrolls"));
                    QList<QRect> icons;
                    for (const char* name : {"aboutButton", "optionsButton", "closeButton"}) {
                        auto* icon = child<QWidget>(*window, name);
                        const QRect at(icon->mapTo(window, QPoint(0, 0)), icon->size());
                        for (const QRect& other : std::as_const(icons))
                            if (other.intersects(at))
                                faults.append(QStringLiteral("MainWindow: %1 covered").arg(name));
                        if (!window->rect().contains(at))
                            faults.append(QStringLiteral("MainWindow: %1 at %2 outside %3")
                                              .arg(name, rectText(at), rectText(window->rect())));
                        icons.append(at);
                    }
                }
                if (showing == 0) {
                    saveShot(*window, shotName(window->objectName()));
                    saveScreen(shotName(language + QLatin1Char('_') + window->objectName()));
                }
                window->hide();
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }

    // The live monitor, with a plot, in German: inside the screen, its buttons and status
    // line in view and whole, the table and the plot sharing the height.
    void liveMonitorInsideTheScreen() {
        GuiProgram p(copyShippedLanguages);
        p.state.settings.language = qEnvironmentVariable("QS_LANGUAGE", QStringLiteral("Deutsch"));
        p.state.loadLanguage();
        p.main().changeLanguage();
        TopicTable rules;
        for (int i = 0; i < 12; ++i) {
            PublishRule r = monitoredPublishRule(QStringLiteral("plant/line-7/sensor-%1").arg(i),
                                                 QStringLiteral("Float"), {},
                                                 QStringLiteral("Sensor %1").arg(i));
            r.position = QString::number(i * 4);
            r.dimension = QStringLiteral("4");
            rules.publish.append(r);
        }
        rules.subscribe.append(monitoredSubscribeRule(QStringLiteral("plant/line-7/set"),
                                                      QStringLiteral("SET $VALUE$"), 1, false,
                                                      QStringLiteral("Setpoint")));
        const QString dir =
            writeMonitorConfiguration(p.dir.path(), QStringLiteral("Fit"), 1883, rules);
        MonitorWindow w(loadMonitorConfiguration(dir), p.state.texts, p.dialogs, &p.main());
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (int k = 0; k < 60; ++k)
            for (const char* topic : {"plant/line-7/sensor-0", "plant/line-7/sensor-1"})
                w.store().record(w.store().decode(QString::fromLatin1(topic),
                                                  QByteArray::number(20 + (k % 7) * 0.5), false,
                                                  now - 60000 + k * 1000));
        w.store().record(
            w.store().decode(QStringLiteral("plant/line-7/sensor-2"), "x", false, now));
        w.show();
        QCoreApplication::processEvents();
        if (underWindowManager()) {
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTest::qWait(500);
        }
        w.rulesView()->selectRow(0);
        w.rulesView()->selectionModel()->select(
            w.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w.refresh();
        QCoreApplication::processEvents();

        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = w.frameGeometry();
        QStringList faults;
        if (!area.contains(frame))
            faults.append(
                QStringLiteral("frame %1 outside %2").arg(rectText(frame), rectText(area)));
        if (!underWindowManager() && frame.height() > area.height() - TitleBarRoom)
            faults.append(
                QStringLiteral("%1 high leaves no room for a title bar").arg(frame.height()));
        for (QWidget* shown :
             QList<QWidget*>{w.connectButton(), w.pauseButton(), w.clearButton(), w.exportButton(),
                             w.sendButton(), w.status(), w.watchSubscribeRules(),
                             w.sendingAllowed(), child<QWidget>(w, "sendingAllowedCaption")}) {
            const QRect inWindow(shown->mapTo(&w, QPoint(0, 0)), shown->size());
            if (!w.rect().contains(inWindow))
                faults.append(
                    QStringLiteral("%1 at %2 outside the window %3")
                        .arg(shown->objectName(), rectText(inWindow), rectText(w.rect())));
            const QString why = clippedText(shown);
            if (!why.isEmpty())
                faults.append(QStringLiteral("%1 cut, %2").arg(shown->objectName(), why));
        }
        // The table and the plot share the height: neither is squeezed to nothing.
        if (w.rulesView()->height() < 60)
            faults.append(QStringLiteral("table %1 high").arg(w.rulesView()->height()));
        // The byte map's title is read whole where the map is seen, however narrow its pane.
        const QRect seen = w.byteMap()->visibleRegion().boundingRect();
        const QRect title = w.byteMap()->titleRect(ByteArea::Input);
        const QRect needed = w.byteMap()->fontMetrics().boundingRect(
            title, Qt::TextWordWrap, w.byteMap()->title(ByteArea::Input));
        if (title.right() > seen.right() || needed.height() > title.height())
            faults.append(QStringLiteral("byte map title %1 needs %2, %3 seen")
                              .arg(rectText(title), rectText(needed), rectText(seen)));
        auto* plot = child<QWidget>(w, "plot");
        if (plot->height() < 120 || plot->width() < 150)
            faults.append(QStringLiteral("plot %1x%2").arg(plot->width()).arg(plot->height()));
        saveShot(w, shotName(QStringLiteral("MonitorWindow")));
        saveScreen(shotName(p.state.settings.language + QStringLiteral("_MonitorWindow")));
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }

    void samePlaceEveryTime() {
        GuiProgram p;
        for (QWidget* window : everyWindow(p)) {
            if (window->objectName() == QLatin1String("TopicEditor")) continue; // keeps its size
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
        auto* ok = options->findChild<QPushButton*>(QStringLiteral("okButton"));
        const QPoint fromCorner = QPoint(designed.width(), designed.height()) - ok->pos();
        placeOnScreen(options, designed, QRect(0, 0, 300, 200));
        // Smaller than the area by room for a frame the platform does not report.
        QVERIFY(options->width() < 300 && options->width() > 250);
        QVERIFY(options->height() <= 200 - TitleBarRoom && options->height() > 120);
        const QPoint corner(options->width(), options->height());
        QCOMPARE(corner - ok->pos(), fromCorner);
        QCOMPARE(ok->parentWidget(), options);
        auto* scroll = options->findChild<QScrollArea*>(QStringLiteral("screenFitScroll"));
        QVERIFY(scroll);
        QVERIFY(scroll->isAncestorOf(options->findChild<QWidget*>(QStringLiteral("tabs"))));
        QCOMPARE(scroll->widget()->width(), designed.width());
    }

    // The topic editor opens showing 20 rows where the screen has room (it once showed 7
    // on any screen), else as tall as the screen allows; it grows with its window and opens
    // again at the size the user left it.
    void topicEditorShowsTwentyRowsAndKeepsItsSize() {
        GuiProgram p;
        TopicEditor* editor = &p.ui->topicEditor();
        QVERIFY(editor->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        editor->show();
        QCoreApplication::processEvents();
        if (underWindowManager()) QTest::qWait(500); // framed and placed again
        TopicGridView* table = child<TopicGridView>(*editor, "publishGrid");
        const int shownRows = table->viewport()->height() / table->rowHeight(0);
        qInfo("topic editor %dx%d, %d rows", editor->width(), editor->height(), shownRows);
        QVERIFY(editor->width() == TopicEditor::ClientWidth ||
                editor->frameGeometry().width() >= area.width() - 2 * TitleBarRoom);
        if (editor->frameGeometry().height() < area.height() - 2 * TitleBarRoom)
            QVERIFY2(shownRows >= TopicEditor::RowsShownAtFirst,
                     qPrintable(QString::number(shownRows)));
        else
            QVERIFY(shownRows >= 3);
        // A window manager may keep its own size for a window as large as the screen: the
        // size kept between showings is checked where the program alone decides it.
        if (underWindowManager()) return editor->hide();

        const QSize table0 = table->size();
        const QSize chosen = editor->size() - QSize(0, 40);
        editor->resize(chosen);
        QCoreApplication::processEvents();
        QCOMPARE(table->width(), table0.width()); // the tables take the change
        QCOMPARE(table->height(), table0.height() - 40);
        editor->hide();
        editor->show();
        QCoreApplication::processEvents();
        QCOMPARE(editor->size(), chosen);
        editor->hide();
    }
};

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
