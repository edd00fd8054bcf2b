// The live monitor window against a real mosquitto, driven by real mouse and key events:
// lines per rule with their highlights, selection into the plot and the byte map, pause,
// clear, export, and the send opt-in with its confirmation.
#include "common/text_index.h"
#include "gui_fixture.h"
#include "monitor/monitor_configuration.h"
#include "params/param_names.h"
#include "support/fake_broker.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_clients.h"
#include "support/named_child.h"
#include "texts/language_file.h"
#include "ui/monitor/marked_byte_map_view.h"
#include "ui/monitor/monitor_plot.h"
#include "ui/monitor/monitor_rules_model.h"
#include "ui/monitor/monitor_window.h"
#include "ui/widget_dialogs.h"
#include "ui/widgets/picture_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace {

using State = MonitorRulesModel::LineState;

// Builds the rules every test uses, and the row order matters to all of them: the four publish
// rules become model rows 0 to 3 and the two subscribe rules rows 4 and 5, six rows in all. Each
// publish rule also gets a byte position and a byte count, which is what the byte map marks when
// that row is selected.
TopicTable monitoredRules() {
    TopicTable t;
    // Takes the rule by value, sets its position and dimension strings, and returns the changed
    // copy, so each call site can wrap the rule it builds in one expression.
    auto placed = [](PublishRule r, const char* position, const char* dimension) {
        r.position = QLatin1String(position);
        r.dimension = QLatin1String(dimension);
        return r;
    };
    // Oven, a Float whose payload has to match {"t":$VALUE$}; with position 0 and dimension 4 it
    // marks bytes 0 to 3, as the selection check expects.
    t.publish.append(
        placed(monitoredPublishRule(QStringLiteral("plant/ui/temp"), QStringLiteral("Float"),
                                    QStringLiteral("{\"t\":$VALUE$}"), QStringLiteral("Oven")),
               "0", "4"));
    // Counter, an Int with an empty template; position 4 and dimension 2 give the marked bytes {4,
    // 5} checked after the Ctrl-click.
    t.publish.append(
        placed(monitoredPublishRule(QStringLiteral("plant/ui/count"), QStringLiteral("Int"), {},
                                    QStringLiteral("Counter")),
               "4", "2"));
    // Bad expects a payload beginning {"v":, so the "[7]" published to it turns row 2 into a
    // mismatch that comes with a reason.
    t.publish.append(
        placed(monitoredPublishRule(QStringLiteral("plant/ui/bad"), QStringLiteral("Int"),
                                    QStringLiteral("{\"v\":$VALUE$}"), QStringLiteral("Bad")),
               "6", "2"));
    // Never: the broker tests publish nothing to this topic, so row 3 stays not seen and shows
    // "never".
    t.publish.append(
        placed(monitoredPublishRule(QStringLiteral("plant/ui/never"), QStringLiteral("Int"), {},
                                    QStringLiteral("Never")),
               "8", "2"));
    // Setpoint is row 4; the send confirmation fills its template to "SET 55" and reports "QoS 1,
    // not retained", which matches the 1 and the false given here.
    t.subscribe.append(monitoredSubscribeRule(QStringLiteral("plant/ui/set"),
                                              QStringLiteral("SET $VALUE$"), 1, false,
                                              QStringLiteral("Setpoint")));
    // Bits is row 5; its template holds a bit field, so the window refuses to send a test value
    // under it and shows a reason instead.
    t.subscribe.append(monitoredSubscribeRule(QStringLiteral("plant/ui/bits"),
                                              QStringLiteral("@a0.4@"), 0, false,
                                              QStringLiteral("Bits")));
    // Returned by value, so each caller gets its own copy of the table.
    return t;
}

// Clicks the centre of a row's column 1 cell through the viewport, as a user would. A modifier
// such as Ctrl adds the row to the selection or takes it out instead of replacing the selection.
void clickRow(QTableView* view, int row, Qt::KeyboardModifiers modifiers = {}) {
    // Scrolls the row into view first, so that its visual rectangle lies inside the viewport and
    // the click actually lands on it.
    view->scrollTo(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                      view->visualRect(view->model()->index(row, 1)).center());
}

// The pixels of the plot's area near `colour` (an antialiased line of that colour).
int drawnPixels(MonitorPlot* plot, const QColor& colour) {
    // The grab is in device pixels, while plotArea() is in logical coordinates, so the area has to
    // be scaled before pixels are read.
    const QImage image = plot->grab().toImage();
    // At a scale of 1.5, for example, a logical corner at (40, 20) becomes the pixel (60, 30).
    const qreal scale = image.devicePixelRatio();
    // toAlignedRect rounds the area outward to whole pixels; dropping one pixel on every side
    // keeps the area's border out of the count.
    const QRect area =
        QRectF(plot->plotArea().topLeft() * scale, plot->plotArea().bottomRight() * scale)
            .toAlignedRect()
            .adjusted(1, 1, -1, -1);
    // Counts every pixel close to the colour. A pixel (250, 10, 10) checked against (255, 0, 0)
    // differs by 5 + 10 + 10 = 25, which is below 60, so it counts; a pixel that is not similar
    // enough adds nothing.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison yields a bool, which adds 1 or 0 to the count.
            count += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                         std::abs(c.blue() - colour.blue()) <
                     60;
        }
    // The caller needs more than 5 such pixels to treat a line as drawn.
    return count;
}

// The band of a time without a connection is grey over most of the area's height.
bool bandIsDrawn(MonitorPlot* plot, const PlotAxisRange& band) {
    // Looks at a single pixel column through the middle of the gap band and decides from its greys
    // whether the band was painted there.
    const QImage image = plot->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const QRectF area = plot->plotArea();
    // The plot's current time range maps times to x positions inside the plot area.
    const PlotAxisRange time = plot->timeRange();
    // The middle of the band, so that rounding at either edge of the band cannot move the column
    // outside it.
    const double middle = (band.from + band.to) / 2;
    // For example, an area starting at 50 and 400 wide, showing times 0 to 1000: a band from 400
    // to 600 has its middle at 500, which is 50 + 0.5 * 400 = 250 logical, or pixel column 375 at
    // a scale of 1.5.
    const int x =
        int((area.left() + (middle - time.from) / (time.to - time.from) * area.width()) * scale);
    int grey = 0, all = 0;
    // Skips two pixels at the top and bottom edges of the area; `all` counts the rows that were
    // looked at.
    for (int y = int(area.top() * scale) + 2; y < int(area.bottom() * scale) - 2; ++y, ++all) {
        const QColor c = image.pixelColor(x, y);
        // Grey means all three channels are equal and below 235, so white and near-white
        // background does not count.
        grey += c.red() == c.green() && c.green() == c.blue() && c.red() < 235;
    }
    // Needs more than three quarters of the rows to be grey: out of 100 rows, 76 are enough and 75
    // are not. `all > 0` rejects an area too small to hold any rows.
    return all > 0 && grey * 4 > all * 3;
}

} // namespace

// One real broker serves every test function. It is started once in initTestCase, before the
// configuration that names its port gets written.
class TestMonitorWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<MosquittoBroker> broker_;
    // Holds every configuration the tests write; the directory is removed when the test object is
    // destroyed.
    QTemporaryDir dir_;
    // Default texts; tests pass them to windows and compare captions against them.
    TextTable texts_;
    // What writeMonitorConfiguration returned, handed to loadMonitorConfiguration by each window
    // test that talks to the real broker.
    QString configuration_;

    // Publishes one message through the broker's plain port; the bool result is what the callers
    // wrap in QVERIFY.
    bool publish(const char* topic, const QByteArray& payload) {
        return publishMessage(broker_->plainPort, QLatin1String(topic), payload, false);
    }

private slots:
    // Runs before every other test. Skipping here skips the whole class when mosquitto or its
    // command-line clients are missing.
    void initTestCase() {
        QString reason;
        if (!MosquittoBroker::available(&reason)) QSKIP(qPrintable(reason));
        if (!mqttClientsInstalled()) QSKIP("mosquitto_pub and mosquitto_sub are not installed");
        // Texts are loaded before any window is built, because every window reads its captions
        // from them.
        texts_.loadDefaults();
        broker_ = std::make_unique<MosquittoBroker>();
        QVERIFY2(broker_->start(), qPrintable(broker_->error()));
        // Written after start(), because the configuration has to name the port the broker
        // actually listens on.
        configuration_ = writeMonitorConfiguration(dir_.path(), QStringLiteral("ui"),
                                                   broker_->plainPort, monitoredRules());
    }

    void watchSelectPlotPauseClearExport() {
        // Records the dialogs the window asks for and answers them from prepared lists, so no real
        // dialog blocks the test.
        ScriptedDialogs dialogs;
        MonitorWindow w(loadMonitorConfiguration(configuration_), texts_, dialogs);
        w.show();
        QTest::mouseClick(w.connectButton(), Qt::LeftButton);
        // Waits up to 10 s, handling events meanwhile, for the connection to be made.
        QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 10000);
        // Three values on one topic, so row 0 ends with a count of 3 and a last value of 3.5.
        for (const char* v : {"1.5", "2.5", "3.5"})
            QVERIFY(publish("plant/ui/temp", QByteArray("{\"t\":") + v + "}"));
        QVERIFY(publish("plant/ui/count", "7"));
        QVERIFY(publish("plant/ui/bad", "[7]"));
        // No rule takes this topic, so it has to end up in the unmatched list.
        QVERIFY(publish("plant/ui/stray", "hello"));
        // Six messages: three temp, one count, one bad and one stray. The model only sees them
        // once refresh() runs.
        QTRY_VERIFY_WITH_TIMEOUT(w.store().logSize() == 6, 10000);
        w.refresh();

        MonitorRulesModel* m = w.model();
        QCOMPARE(m->rowCount(), 6);
        // Column 0 names the rule, column 3 holds the last value and column 5 the count.
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Publish 1"));
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("3.5"));
        QCOMPARE(m->index(0, 5).data().toInt(), 3);
        QCOMPARE(m->lineState(0), State::Fresh);
        QCOMPARE(m->lineState(2), State::Mismatch);
        QCOMPARE(m->index(2, 3).data().toString(),
                 QStringLiteral("no match: the payload does not begin with \"{\"v\":\" as the "
                                "template does"));
        QCOMPARE(m->index(2, 1).data(Qt::BackgroundRole).value<QColor>(),
                 MonitorRulesModel::MismatchColor);
        QCOMPARE(m->lineState(3), State::NotSeen);
        QCOMPARE(m->index(3, 4).data().toString(), QStringLiteral("never"));
        // NotWatched because the checkbox for subscribe rules was left unticked in this test.
        QCOMPARE(m->lineState(4), State::NotWatched); // subscribe rules not asked for
        QCOMPARE(w.unmatchedList()->count(), 1);
        QVERIFY(
            w.unmatchedList()->item(0)->text().endsWith(QStringLiteral("plant/ui/stray  hello")));

        // Selecting rules plots their numbers and marks the current one's bytes.
        clickRow(w.rulesView(), 0);
        // A publish rule marks input bytes; a subscribe rule marks output bytes, as the sending
        // test checks.
        QCOMPARE(w.byteMap()->markedArea(), ByteArea::Input);
        QCOMPARE(w.byteMap()->markedBytes(), (QList<int>{0, 1, 2, 3}));
        // Ctrl adds row 1 to the selection; the byte map follows the row clicked last, here
        // Counter's bytes 4 and 5.
        clickRow(w.rulesView(), 1, Qt::ControlModifier);
        QCOMPARE(w.byteMap()->markedBytes(), (QList<int>{4, 5}));
        // The plot takes up the new selection on refresh.
        w.refresh();
        QList<MonitorPlot::Line> lines = w.plot()->lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].name, QStringLiteral("Oven"));
        QCOMPARE(lines[1].name, QStringLiteral("Counter"));
        QList<qreal> plotted;
        // A line can be split into pieces, so the y values of all pieces are collected in order.
        for (const QList<QPointF>& piece : lines[0].pieces)
            for (const QPointF& p : piece)
                plotted.append(p.y());
        QCOMPARE(plotted, (QList<qreal>{1.5, 2.5, 3.5}));
        QVERIFY(lines[0].colour != lines[1].colour);
        // Drawn: both lines inside the plot's area, under time labels that differ.
        for (const MonitorPlot::Line& line : lines)
            QVERIFY2(drawnPixels(w.plot(), line.colour) > 5, qPrintable(line.name));
        QStringList times = w.plot()->timeLabels();
        QVERIFY(!times.isEmpty());
        // removeDuplicates() returns how many entries it removed, so 0 means every time label is
        // different.
        QCOMPARE(times.removeDuplicates(), 0);
        // A rule that stays plotted keeps its colour.
        const QColor counter = lines[1].colour;
        // Ctrl-clicking the selected row 0 again takes Oven out, which leaves only Counter
        // plotted.
        clickRow(w.rulesView(), 0, Qt::ControlModifier);
        w.refresh();
        lines = w.plot()->lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].colour, counter);
        // A plain click replaces the whole selection with row 2.
        clickRow(w.rulesView(), 2); // no numbers: nothing to plot
        w.refresh();
        QCOMPARE(w.plot()->lines().size(), 0);

        // Paused, the view keeps what it showed while messages still arrive.
        QTest::mouseClick(w.pauseButton(), Qt::LeftButton);
        // While paused the same button reads Resume.
        QCOMPARE(w.pauseButton()->text(), QStringLiteral("Resume"));
        QVERIFY(publish("plant/ui/temp", "{\"t\":4.5}"));
        // The store keeps logging while paused; the log grows to 7.
        QTRY_VERIFY_WITH_TIMEOUT(w.store().logSize() == 7, 10000);
        w.refresh();
        // Even after refresh() the paused model still shows the old count of 3.
        QCOMPARE(m->index(0, 5).data().toInt(), 3);
        QTest::mouseClick(w.pauseButton(), Qt::LeftButton);
        // Resuming updates the view right away, without an explicit refresh(), to the count of 4
        // and the last value 4.5.
        QCOMPARE(m->index(0, 5).data().toInt(), 4);
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("4.5"));

        // Export: the picker, then the safe writer; cancelled picker writes nothing.
        QTest::mouseClick(w.exportButton(), Qt::LeftButton);
        // No file was scripted yet, so the first click only shows that a save dialog was asked
        // for.
        QVERIFY(dialogs.shown.last().kind == ScriptedDialogs::Kind::SaveFile);
        const QString csv = dir_.filePath(QStringLiteral("export.csv"));
        // The next save dialog is answered with this path.
        dialogs.pickedFiles = {csv};
        QTest::mouseClick(w.exportButton(), Qt::LeftButton);
        const QByteArray written = readTestFile(csv);
        // The file begins with the UTF-8 byte order mark, then the header line ending in CR LF.
        QVERIFY(written.startsWith("\xEF\xBB\xBFtime,kind,row,mnemonic,topic,value,reason\r\n"));
        // Eight line ends: the header plus the 7 logged messages, matching the count in the
        // information message.
        QCOMPARE(written.count("\r\n"), 8);
        // A matched value leaves the reason column empty, hence the trailing comma.
        QVERIFY(written.contains(",publish,1,Oven,plant/ui/temp,4.5,\r\n"));
        QCOMPARE(
            dialogs.last(ScriptedDialogs::Kind::Information),
            QStringLiteral("7 messages were written to %1").arg(QDir::toNativeSeparators(csv)));

        // A rule seen is highlighted once it has been silent for the chosen time.
        const qint64 later = QDateTime::currentMSecsSinceEpoch() + 11000;
        // The arguments are a snapshot, the time "now" and the silence limit in seconds. With now
        // 11 s after the last message, a limit of 10 makes row 0 not seen and a limit of 20 keeps
        // it fresh.
        m->setSnapshot(w.store().snapshot(later), later, 10);
        QCOMPARE(m->lineState(0), State::NotSeen);
        QCOMPARE(m->index(0, 1).data(Qt::BackgroundRole).value<QColor>(),
                 MonitorRulesModel::NotSeenColor);
        m->setSnapshot(w.store().snapshot(later), later, 20);
        QCOMPARE(m->lineState(0), State::Fresh);

        // Clear empties the counts, the unmatched list and the store's log in one go.
        QTest::mouseClick(w.clearButton(), Qt::LeftButton);
        QCOMPARE(m->index(0, 5).data().toInt(), 0);
        QCOMPARE(w.unmatchedList()->count(), 0);
        QCOMPARE(w.store().logSize(), 0);
        // Disconnects and waits for that before the window on the stack is destroyed.
        w.disconnectBroker();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isConnected(), 10000);
    }

    void sendingIsOptInAndConfirmed() {
        ScriptedDialogs dialogs;
        MonitorWindow w(loadMonitorConfiguration(configuration_), texts_, dialogs);
        w.show();
        // Watching the subscribe rules, the monitor sees its own test value arrive.
        QTest::mouseClick(w.watchSubscribeRules(), Qt::LeftButton);
        QTest::mouseClick(w.connectButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 10000);
        // Row 4 is Setpoint, the first subscribe rule.
        clickRow(w.rulesView(), 4);
        QCOMPARE(w.byteMap()->markedArea(), ByteArea::Output);
        QVERIFY(!w.sendButton()->isEnabled()); // off until switched on
        QVERIFY(!w.sendValue()->isEnabled());
        // Ticking the opt-in is what enables the send button.
        QTest::mouseClick(w.sendingAllowed(), Qt::LeftButton);
        QVERIFY(w.sendButton()->isEnabled());
        QTest::keyClicks(w.sendValue(), QStringLiteral("55"));

        // The next yes/no question gets No.
        dialogs.answers = {UserDialogs::Answer::No};
        QTest::mouseClick(w.sendButton(), Qt::LeftButton);
        // The payload is the template with $VALUE$ replaced by the typed 55.
        QCOMPARE(dialogs.last(ScriptedDialogs::Kind::YesNo),
                 QStringLiteral("Send this test value to the broker?\n\nTopic: plant/ui/set\n"
                                "Payload: SET 55\nQoS 1, not retained"));
        // Declined: nothing was queued, so nothing is listed or received (the count below
        // is that of the one value sent after Yes).
        QCOMPARE(w.sentList()->count(), 0);

        dialogs.answers = {UserDialogs::Answer::Yes};
        // The spy is created before the click, so a sendFinished emitted during the click is not
        // missed; wait() handles events until it arrives.
        QSignalSpy answered(&w, &MonitorWindow::sendFinished);
        QTest::mouseClick(w.sendButton(), Qt::LeftButton);
        QVERIFY(answered.wait(10000));
        QCOMPARE(w.sentList()->count(), 1);
        QVERIFY2(w.sentList()->item(0)->text().endsWith(
                     QStringLiteral("  sent to plant/ui/set: SET 55")),
                 qPrintable(w.sentList()->item(0)->text()));
        // Snapshot rules are indexed like model rows, so rules[4] is Setpoint; its count goes up
        // once the sent message comes back from the broker.
        QTRY_VERIFY_WITH_TIMEOUT(w.store().snapshot(0).rules[4].count == 1, 10000);
        w.refresh();
        // The value column shows 55 taken out of "SET 55" through the template.
        QCOMPARE(w.model()->index(4, 3).data().toString(), QStringLiteral("55"));

        // A template with bit fields is refused with the reason; nothing is asked or sent.
        clickRow(w.rulesView(), 5);
        // Emptied so that texts() holds only what this click produces. A single refusal text means
        // no yes/no question was asked either.
        dialogs.clear();
        QTest::mouseClick(w.sendButton(), Qt::LeftButton);
        QCOMPARE(dialogs.texts(),
                 QStringList{QStringLiteral("the template holds bit fields: there is no text "
                                            "to put the value in")});
        // Publish rules take no test value.
        clickRow(w.rulesView(), 0);
        // Selecting a publish rule turns the send button off again.
        QVERIFY(!w.sendButton()->isEnabled());
    }

    // Enter on the confirmation answers No: a stray key must not move plant outputs. The
    // real message box, the real key.
    void enterDoesNotSendATestValue() {
        // The real dialogs, so a real QMessageBox opens and takes a real key press.
        WidgetDialogs dialogs;
        MonitorWindow w(loadMonitorConfiguration(configuration_), texts_, dialogs);
        w.show();
        QTest::mouseClick(w.connectButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 10000);
        clickRow(w.rulesView(), 4);
        QTest::mouseClick(w.sendingAllowed(), Qt::LeftButton);
        QTest::keyClicks(w.sendValue(), QStringLiteral("77"));
        bool asked = false;
        // The click at the end blocks in the box's modal loop; this timer fires inside that loop,
        // waits until the box is the active modal widget, then acts on it.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Records whether No is the default button before Return presses the default.
            asked = box->defaultButton() == box->button(QMessageBox::No);
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Returns only once the box has been closed.
        QTest::mouseClick(w.sendButton(), Qt::LeftButton);
        QVERIFY(asked);
        // Gives a send that was wrongly queued time to show up before the checks that nothing was
        // listed or logged.
        QTest::qWait(300);
        QCOMPARE(w.sentList()->count(), 0);
        QCOMPARE(w.store().logSize(), 0);
    }

    // The monitor's own test value comes back under a publish rule's prefix while the
    // subscribe rules are not watched: it is its rule's, not a message no rule takes.
    void ownTestValueIsNotUnmatched() {
        ScriptedDialogs dialogs;
        MonitorWindow w(loadMonitorConfiguration(configuration_), texts_, dialogs);
        w.show();
        QTest::mouseClick(w.connectButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.isConnected(), 10000);
        // Row 4, Setpoint, the rule whose value is sent.
        clickRow(w.rulesView(), 4);
        // The caption ticks the box too (it wraps apart from it in a narrow window).
        QTest::mouseClick(child<QWidget>(w, "sendingAllowedCaption"), Qt::LeftButton);
        // Clicking the caption alone has ticked the box.
        QVERIFY(w.sendingAllowed()->isChecked());
        QTest::keyClicks(w.sendValue(), QStringLiteral("12"));
        dialogs.answers = {UserDialogs::Answer::Yes};
        QSignalSpy answered(&w, &MonitorWindow::sendFinished);
        QTest::mouseClick(w.sendButton(), Qt::LeftButton);
        QVERIFY(answered.wait(10000));
        // The single logged message is the test value itself, coming back from the broker.
        QTRY_VERIFY_WITH_TIMEOUT(w.store().logSize() == 1, 10000);
        w.refresh();
        // Even though subscribe rules are not watched here, the message is not listed as
        // unmatched.
        QCOMPARE(w.unmatchedList()->count(), 0);
        QCOMPARE(w.model()->index(4, 3).data().toString(), QStringLiteral("12"));
        // The value is shown under row 4 and the row counts as fresh.
        QCOMPARE(w.model()->lineState(4), State::Fresh);
        w.disconnectBroker();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isConnected(), 10000);
    }

    // "Paused" shows while paused and goes with Resume.
    void pausedGoesWithResume() {
        ScriptedDialogs dialogs;
        MonitorWindow w(loadMonitorConfiguration(configuration_), texts_, dialogs);
        w.show();
        // Taken before pausing, so it is possible to check that Resume restores the exact text.
        const QString before = w.status()->text();
        QTest::mouseClick(w.pauseButton(), Qt::LeftButton);
        QVERIFY(w.status()->text().startsWith(QStringLiteral("Paused")));
        QTest::mouseClick(w.pauseButton(), Qt::LeftButton);
        QCOMPARE(w.status()->text(), before);
        QCOMPARE(w.pauseButton()->text(), QStringLiteral("Pause"));
    }

    // A window of its own: not kept over the window that opened it nor minimised with it,
    // and gone with it.
    void ordinaryTopLevelWindow() {
        ScriptedDialogs dialogs;
        // The opener is passed as a constructor argument, yet the window ends up without a parent
        // widget.
        auto* opener = new QWidget;
        opener->show();
        // QPointer becomes null once the window is deleted, which lets the test see that it is
        // gone.
        QPointer<MonitorWindow> w =
            new MonitorWindow(loadMonitorConfiguration(configuration_), texts_, dialogs, opener);
        // Closing the window deletes it, so a close that follows the opener's deletion also clears
        // the QPointer.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(!w->parentWidget());
        // Having no transient parent means the window system does not keep it above the opener.
        QVERIFY(!w->windowHandle()->transientParent());
        QCOMPARE(w->windowType(), Qt::Window);
        QVERIFY(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        // Minimising the monitor must leave the opener as it was.
        w->showMinimized();
        QVERIFY(!opener->isMinimized());
        delete opener; // the opener goes: the monitor closes with it
        // QTRY_VERIFY handles events while waiting, so a deletion that happens later through the
        // event loop still counts.
        QTRY_VERIFY(w.isNull());
    }

    // After a change of language every caption follows (through the program's table).
    void followsALanguageSwitch() {
        ScriptedDialogs dialogs;
        // A copy, so loading German here leaves texts_ as it is for the other tests. The window is
        // given this copy, and the checks after loading show that it reads from it.
        TextTable program = texts_;
        MonitorWindow w(loadMonitorConfiguration(configuration_), program, dialogs);
        w.show();
        QCOMPARE(w.pauseButton()->text(), QStringLiteral("Pause"));
        // The language file is looked up relative to the test data directory set at build time.
        loadLanguageFile(program,
                         QDir::cleanPath(QStringLiteral(QS_TEST_DATA "/../../lang/Deutsch.lng")));
        // Calls applyTexts by name; invokeMethod returns false if no such invokable exists, which
        // fails the test.
        QVERIFY(QMetaObject::invokeMethod(&w, "applyTexts"));
        QCOMPARE(w.pauseButton()->text(), program.text(MonitorText::Pause));
        QVERIFY(w.pauseButton()->text() != QStringLiteral("Pause"));
        QCOMPARE(w.windowTitle(), program.text(MonitorText::WindowTitle));
        QCOMPARE(w.connectButton()->text(), program.text(MonitorText::Connect));
        QCOMPARE(w.status()->text(), program.text(MonitorText::NotConnected));
        // Column headers come from texts numbered from FirstColumn on, here the fourth.
        QCOMPARE(w.model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
                 program.text(MonitorText::FirstColumn + 3));
        // Rates in German figures.
        QCOMPARE(w.model()->index(0, 6).data().toString(), QStringLiteral("0,0/s"));
    }

    // The last value takes the room (reasons are long), the rate only what it needs; the
    // byte map takes the width it is given, with all its lines and its legend.
    void tableColumnsAndByteMapFit() {
        ScriptedDialogs dialogs;
        MonitorWindow w(loadMonitorConfiguration(configuration_), texts_, dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Makes the window wider than the test screen lets it open.
        w.resize(1100, 700); // wider than the test screen lets it open
        // Lets the resize and the layout that follows take effect before anything is measured.
        QCoreApplication::processEvents();
        QHeaderView* header = w.rulesView()->horizontalHeader();
        const int viewport = w.rulesView()->viewport()->width();
        QVERIFY2(header->sectionSize(MonitorWindow::LastValueColumn) > viewport / 3,
                 qPrintable(QString::number(header->sectionSize(3))));
        // Column 6, the rate, has to stay below a sixth of the viewport.
        QVERIFY(header->sectionSize(6) < viewport / 6);
        auto* scroll = child<QScrollArea>(w, "byteMapScroll");
        // The map never gets wider than the viewport of its scroll area.
        QVERIFY(w.byteMap()->width() <= scroll->viewport()->width());
        // Its height is exactly what its width needs, so none of its lines are cut off.
        QCOMPARE(w.byteMap()->height(), w.byteMap()->heightForWidth(w.byteMap()->width()));
        // Narrower: the map takes fewer cells per line and grows in height, never cut.
        const int before = w.byteMap()->cellsPerLine();
        // Three pane sizes; the byte map gets the narrowest one, 280.
        child<QSplitter>(w, "lowerSplitter")->setSizes({400, 420, 280});
        QCoreApplication::processEvents();
        QVERIFY(w.byteMap()->width() <= scroll->viewport()->width());
        // Narrower means the same number of cells per line or fewer, never more.
        QVERIFY(w.byteMap()->cellsPerLine() <= before);
        QCOMPARE(w.byteMap()->height(), w.byteMap()->heightForWidth(w.byteMap()->width()));
    }

    // A broker that goes away: the window tries again after a growing wait, says so, counts
    // the reconnections and marks the gap (the rules seen before it, a band in the plot).
    void reconnectsAndMarksTheGap() {
        // The first handler accepts the client, sends one temp message and returns after 300 ms,
        // which the window sees as a lost connection. The second sends one count message and then
        // keeps reading packets until one with header 0xE0 arrives or a read fails.
        FakeBroker fake({[](FakeBrokerConnection& c) {
                             if (!c.acceptClient()) return;
                             c.send(
                                 FakeBrokerConnection::publishPacket("plant/ui/temp", "{\"t\":1}"));
                             QThread::msleep(300);
                         },
                         [](FakeBrokerConnection& c) {
                             if (!c.acceptClient()) return;
                             c.send(FakeBrokerConnection::publishPacket("plant/ui/count", "3"));
                             quint8 header = 0;
                             QByteArray body;
                             while (c.readPacket(header, body, 20000) && header != 0xE0) {
                             }
                         }});
        QVERIFY(fake.start());
        // A separate configuration aimed at the fake broker's port.
        const QString dir = writeMonitorConfiguration(dir_.path(), QStringLiteral("fake"),
                                                      fake.port(), monitoredRules());
        ScriptedDialogs dialogs;
        MonitorWindow w(loadMonitorConfiguration(dir), texts_, dialogs);
        w.show();
        QTest::mouseClick(w.connectButton(), Qt::LeftButton);
        // The first wait before trying again is 1 s.
        QTRY_VERIFY_WITH_TIMEOUT(w.status()->text().contains(QStringLiteral("trying again in 1 s")),
                                 10000);
        // Said once: not "connection lost: The connection was lost."
        QVERIFY2(w.status()->text().startsWith(QStringLiteral("connection lost; trying again")),
                 qPrintable(w.status()->text()));
        // After one reconnection the window is connected again.
        QTRY_VERIFY_WITH_TIMEOUT(w.reconnections() == 1 && w.isConnected(), 10000);
        // Two messages: one from each connection.
        QTRY_VERIFY_WITH_TIMEOUT(w.store().logSize() == 2, 10000);
        w.refresh();
        QVERIFY2(w.status()->text().endsWith(QStringLiteral("(reconnections: 1)")),
                 qPrintable(w.status()->text()));
        // Row 0 was last seen on the first connection and is marked as before the gap; row 1, seen
        // after it, is not.
        QVERIFY(w.model()->beforeGap(0));
        QVERIFY(w.model()->index(0, 4).data().toString().endsWith(
            QStringLiteral("(before the connection was lost)")));
        // The tooltip carries the same text as the cell.
        QCOMPARE(w.model()->index(0, 4).data(Qt::ToolTipRole),
                 w.model()->index(0, 4).data(Qt::DisplayRole));
        QVERIFY(!w.model()->beforeGap(1));
        const QList<ConnectionGap> gaps = w.store().snapshot(0).gaps;
        QCOMPARE(gaps.size(), 1);
        // The gap has a positive length, from the loss to the reconnection.
        QVERIFY(gaps[0].toMs > gaps[0].fromMs);
        // Plotting Oven gives the plot a line and a time range around the gap.
        clickRow(w.rulesView(), 0);
        w.refresh();
        const QList<PlotAxisRange> bands = w.plot()->gapBands();
        QCOMPARE(bands.size(), 1);
        // The band uses the gap's own millisecond times, converted to double.
        QCOMPARE(bands[0].from, double(gaps[0].fromMs));
        QCOMPARE(bands[0].to, double(gaps[0].toMs));
        QVERIFY(bandIsDrawn(w.plot(), bands[0]));
        w.disconnectBroker();
        // Waits until the window is disconnected and the connect button has a caption again.
        QTRY_VERIFY_WITH_TIMEOUT(!w.isConnected() && !w.connectButton()->text().isEmpty(), 10000);
    }

    // Without the broker's address the monitor names the fields of Step 2 to fill in, once,
    // instead of trying again and again.
    void anEmptyBrokerAddressIsNamed() {
        // The callback empties the server URL in the communication parameters before the
        // configuration is written.
        const QString dir = writeMonitorConfiguration(
            dir_.path(), QStringLiteral("nourl"), broker_->plainPort, monitoredRules(),
            [](CommParams& p) { p.setText(QLatin1String(ParamName::MqttServerUrl), QString()); });
        ScriptedDialogs dialogs;
        MonitorWindow w(loadMonitorConfiguration(dir), texts_, dialogs);
        w.show();
        QTest::mouseClick(w.connectButton(), Qt::LeftButton);
        // Waits until the attempt has ended and the button reads Connect again.
        QTRY_VERIFY_WITH_TIMEOUT(!w.isConnected() &&
                                     w.connectButton()->text() == texts_.text(MonitorText::Connect),
                                 10000);
        const QString status = w.status()->text();
        QVERIFY2(status.contains(QStringLiteral("Cannot connect: fill in these fields of Step 2 "
                                                "first: ")),
                 qPrintable(status));
        QVERIFY2(status.contains(QStringLiteral("URL")), qPrintable(status));
        // Reported once, with no retry scheduled.
        QVERIFY2(!status.contains(QStringLiteral("trying again")), qPrintable(status));
    }

    void onlyChangedLinesAreRedrawn() {
        // Works on a store and a model alone, with no window and no broker.
        MonitorStore store(monitorRules(monitoredRules()), false, texts_);
        MonitorRulesModel m(store, texts_);
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        // Turns the dataChanged emissions since the last call into row ranges, then clears the
        // spy. If any emission does not span every column from 0 to the last, it returns an empty
        // list instead.
        auto ranges = [&] {
            QList<QPair<int, int>> rows;
            for (const QList<QVariant>& signal : changed) {
                const auto from = signal[0].value<QModelIndex>();
                const auto to = signal[1].value<QModelIndex>();
                if (from.column() != 0 || to.column() != m.columnCount() - 1)
                    return QList<QPair<int, int>>{};
                rows.append({from.row(), to.row()});
            }
            changed.clear();
            return rows;
        };
        // A fixed time in milliseconds since the epoch keeps the ages the model shows repeatable.
        const qint64 now = 1'700'000'000'000;
        // Records "1" for rows 0, 1 and 3; row 2 gets nothing.
        for (const char* topic : {"plant/ui/temp", "plant/ui/count", "plant/ui/never"})
            store.record(store.decode(QString::fromLatin1(topic), "1", false, now));
        m.setSnapshot(store.snapshot(now), now, 10);
        // Neighbouring rows 0 and 1 come in one emission, row 3 in its own.
        QCOMPARE(ranges(), (QList<QPair<int, int>>{{0, 1}, {3, 3}}));
        m.setSnapshot(store.snapshot(now + 400), now + 400, 10);
        // 400 ms later no age shown has changed, so nothing is emitted.
        QCOMPARE(ranges(), (QList<QPair<int, int>>{})); // nothing shown has changed
        // A second later the age shown changes; past the chosen time the colour too.
        m.setSnapshot(store.snapshot(now + 11000), now + 11000, 10);
        // At 11 s the same rows change, with row 3 now past the limit of 10 s.
        QCOMPARE(ranges(), (QList<QPair<int, int>>{{0, 1}, {3, 3}}));
        QCOMPARE(m.lineState(3), State::NotSeen);
    }

    void openedFromTheMainWindow() {
        // The callback writes configuration P into the PROJECTS folder of the program's directory
        // before the program starts.
        GuiProgram p([&](const QString& dir) {
            writeMonitorConfiguration(QDir(dir).filePath(QStringLiteral("PROJECTS")),
                                      QStringLiteral("P"), broker_->plainPort, monitoredRules());
        });
        // With no configuration open, the click only shows error text 18 and opens no monitor.
        child<PictureButton>(p.main(), "monitorButton")->click();
        QCOMPARE(p.dialogs.last(ScriptedDialogs::Kind::Error), p.state.texts.text(18));
        QVERIFY(!p.ui->monitor());
        // Once P is opened, the same button opens a monitor holding its six rules.
        p.state.openConfiguration(QStringLiteral("P"));
        QTest::mouseClick(child<PictureButton>(p.main(), "monitorButton"), Qt::LeftButton);
        QVERIFY(p.ui->monitor());
        QVERIFY(p.ui->monitor()->isVisible());
        QCOMPARE(qobject_cast<MonitorWindow*>(p.ui->monitor())->model()->rowCount(), 6);
        QCOMPARE(child<PictureButton>(p.main(), "monitorButton")->text(),
                 QStringLiteral("Live Monitor"));
        p.ui->monitor()->close();
    }

    // The panes keep the sizes the user drags them to: a monitor opened again, here for the
    // same configuration after a close, shows them the same.
    void paneSizesAreKept() {
        GuiProgram p([&](const QString& dir) {
            writeMonitorConfiguration(QDir(dir).filePath(QStringLiteral("PROJECTS")),
                                      QStringLiteral("P"), broker_->plainPort, monitoredRules());
        });
        p.state.openConfiguration(QStringLiteral("P"));
        // Clicks the button and waits until the monitor's window is exposed.
        const auto openMonitor = [&] {
            QTest::mouseClick(child<PictureButton>(p.main(), "monitorButton"), Qt::LeftButton);
            QVERIFY(QTest::qWaitForWindowExposed(p.ui->monitor()));
        };
        openMonitor();
        // Split between the table and the plot; handle 1 is the one between those two panes.
        auto* split = child<QSplitter>(*p.ui->monitor(), "tableAndPlot");
        const QList<int> before = split->sizes();
        QSplitterHandle* handle = split->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // The move event is built by hand so that its buttons include the held left button, as a
        // real drag would.
        QMouseEvent drag(QEvent::MouseMove, QPointF(grip + QPoint(0, -80)),
                         QPointF(handle->mapToGlobal(grip + QPoint(0, -80))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &drag);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, -80));
        const QList<int> dragged = split->sizes();
        // The first pane must have shrunk by more than 40 of the 80 pixels dragged.
        QVERIFY2(dragged.first() < before.first() - 40,
                 qPrintable(QString::number(dragged.first())));
        p.ui->monitor()->close();
        // Waits until the program no longer holds a monitor after the close.
        QTRY_VERIFY(!p.ui->monitor());
        openMonitor();
        // The reopened monitor shows exactly the sizes the drag left behind.
        QCOMPARE(child<QSplitter>(*p.ui->monitor(), "tableAndPlot")->sizes(), dragged);
        p.ui->monitor()->close();
    }
};

// Creates the application and runs the private slots as tests, starting with initTestCase.
QTEST_MAIN(TestMonitorWindow)
#include "test_monitor_window.moc"
