#include "ui/monitor/monitor_window.h"

#include "common/atomic_file.h"
#include "common/text_index.h"
#include "monitor/monitor_csv.h"
#include "monitor/plot_axis_range.h"
#include "monitor/plot_segments.h"
#include "monitor/plot_ticks.h"
#include "params/param_names.h"
#include "topics/byte_map.h"
#include "ui/error_handler.h"
#include "ui/monitor/marked_byte_map_view.h"
#include "ui/monitor/monitor_plot.h"
#include "ui/monitor/monitor_rules_model.h"
#include "ui/user_dialogs.h"
#include "ui/widgets/clickable_label.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/screen_fit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Messages no rule takes, listed at most.
constexpr int ShownUnmatched = 200;

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

QString clock(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss.zzz"));
}

} // namespace

MonitorWindow::MonitorWindow(MonitorConfiguration configuration, const TextTable& texts,
                             UserDialogs& dialogs, QWidget* parent)
    : QDialog(nullptr), configuration_(std::move(configuration)), texts_(texts), appTexts_(&texts),
      dialogs_(dialogs) {
    // An ordinary window of its own, not one over the main window: it may lie behind it and
    // is minimised alone. It goes with the window that opened it.
    if (parent)
        connect(parent, &QObject::destroyed, this, [this] {
            if (!testAttribute(Qt::WA_DeleteOnClose)) return;
            close();
        });
    setObjectName(QStringLiteral("MonitorWindow"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    // A long reason wraps instead of widening the window past the screen.
    status_->setWordWrap(true);
    watchSubscribe_ = new QCheckBox(this);
    watchSubscribe_->setObjectName(QStringLiteral("watchSubscribeRules"));
    connect_ = new QPushButton(this);
    connect_->setObjectName(QStringLiteral("connectButton"));
    pause_ = new QPushButton(this);
    pause_->setObjectName(QStringLiteral("pauseButton"));
    clear_ = new QPushButton(this);
    clear_->setObjectName(QStringLiteral("clearButton"));
    export_ = new QPushButton(this);
    export_->setObjectName(QStringLiteral("exportButton"));
    notSeen_ = new QSpinBox(this);
    notSeen_->setRange(1, 3600);
    notSeen_->setValue(10);
    notSeenLabel_ = new QLabel(this);
    // The bar wraps onto a second line in a narrow window.
    auto* bar = new QWidget(this);
    auto* barLayout = new FlowLayout(bar);
    barLayout->addWidget(connect_);
    barLayout->addWidget(watchSubscribe_);
    barLayout->addWidget(notSeenLabel_);
    barLayout->addWidget(notSeen_);
    barLayout->addWidget(pause_);
    barLayout->addWidget(clear_);
    barLayout->addWidget(export_);

    rules_ = new QTableView(this);
    rules_->setObjectName(QStringLiteral("rules"));
    rules_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rules_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    rules_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rules_->setWordWrap(false);
    rules_->verticalHeader()->hide();
    // Rows as high as a line of text needs: more rules in view on a small screen.
    rules_->verticalHeader()->setMinimumSectionSize(rules_->fontMetrics().height() + 4);
    rules_->verticalHeader()->setDefaultSectionSize(rules_->fontMetrics().height() + 4);
    rules_->setMinimumHeight(rules_->verticalHeader()->defaultSectionSize() * 3);

    plot_ = new MonitorPlot(this);
    plot_->setObjectName(QStringLiteral("plot"));

    byteMap_ = new MarkedByteMapView(texts_, this);
    byteMap_->setMap(buildByteMap(configuration_.topics, configuration_.bytes),
                     configuration_.topics);
    // The map takes the width it is given (its cells per line follow) and the height that
    // width needs, so that its lines and its legend are all there to scroll to.
    QSizePolicy mapPolicy = byteMap_->sizePolicy();
    mapPolicy.setHeightForWidth(true);
    byteMap_->setSizePolicy(mapPolicy);
    auto* mapScroll = new QScrollArea(this);
    mapScroll->setObjectName(QStringLiteral("byteMapScroll"));
    mapScroll->setWidgetResizable(true);
    mapScroll->setWidget(byteMap_);
    // Narrower than its fewest cells a line, the map scrolls sideways; its titles wrap to
    // what is seen.
    mapScroll->setMinimumWidth(120);
    mapViewport_ = mapScroll->viewport();
    mapViewport_->installEventFilter(this);

    unmatchedCaption_ = new QLabel(this);
    unmatchedCaption_->setWordWrap(true);
    unmatched_ = new QListWidget(this);
    unmatched_->setObjectName(QStringLiteral("unmatched"));

    sendingAllowed_ = new QCheckBox(this);
    sendingAllowed_->setObjectName(QStringLiteral("sendingAllowed"));
    sendingAllowedCaption_ = new ClickableLabel(this);
    sendingAllowedCaption_->setObjectName(QStringLiteral("sendingAllowedCaption"));
    sendingAllowedCaption_->setWordWrap(true);
    // Three lines at least: a low window does not squeeze the wrapped caption.
    sendingAllowedCaption_->setMinimumHeight(3 * sendingAllowedCaption_->fontMetrics().height() +
                                             4);
    connect(sendingAllowedCaption_, &ClickableLabel::clicked, sendingAllowed_, &QCheckBox::toggle);
    sendValue_ = new QLineEdit(this);
    sendValue_->setObjectName(QStringLiteral("sendValue"));
    send_ = new QPushButton(this);
    send_->setObjectName(QStringLiteral("sendButton"));
    sent_ = new QListWidget(this);
    sent_->setObjectName(QStringLiteral("sent"));
    sendValueLabel_ = new QLabel(this);
    sentCaption_ = new QLabel(this);
    auto* sendRow = new QHBoxLayout;
    sendRow->addWidget(sendValueLabel_);
    sendRow->addWidget(sendValue_, 1);
    sendRow->addWidget(send_);

    // The lists give way first when the window is low.
    for (QListWidget* list : {unmatched_, sent_})
        list->setMinimumHeight(list->fontMetrics().height() + 2 * list->frameWidth() + 2);
    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(unmatchedCaption_);
    sideLayout->addWidget(unmatched_, 1);
    // The check box's long caption wraps in a narrow window: it is a label of its own, which
    // a click ticks the box through.
    auto* allowRow = new QHBoxLayout;
    allowRow->addWidget(sendingAllowed_, 0, Qt::AlignTop);
    allowRow->addWidget(sendingAllowedCaption_, 1);
    sideLayout->addLayout(allowRow);
    sideLayout->addLayout(sendRow);
    sideLayout->addWidget(sentCaption_);
    sideLayout->addWidget(sent_, 1);

    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->setObjectName(QStringLiteral("lowerSplitter"));
    lower->addWidget(plot_);
    lower->addWidget(mapScroll);
    lower->addWidget(side);
    lower->setSizes({420, 390, 390}); // the plot gets the most room, kept in proportion
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);
    lower->setStretchFactor(2, 2);
    lower->setChildrenCollapsible(false);
    // The table and the plot share the height; the user moves the line between them.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("tableAndPlot"));
    split->addWidget(rules_);
    split->addWidget(lower);
    // The table first: at 200 % on a small screen it still shows eight rules.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({3 * 800 / 5, 2 * 800 / 5});
    split->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    layout->addWidget(status_);

    buildStore();
    applyTexts();
    connect(connect_, &QPushButton::clicked, this, [this] {
        if (session_ && session_->isRunning())
            disconnectBroker();
        else
            runStep(dialogs_, [this] { connectBroker(); });
    });
    connect(pause_, &QPushButton::clicked, this, [this] { togglePause(); });
    connect(clear_, &QPushButton::clicked, this, [this] {
        store_->clear();
        refresh();
    });
    connect(export_, &QPushButton::clicked, this, [this] { exportCsv(); });
    connect(send_, &QPushButton::clicked, this, [this] { sendTestValue(); });
    connect(sendingAllowed_, &QCheckBox::toggled, this, [this] { updateSendState(); });
    connect(notSeen_, &QSpinBox::valueChanged, this, [this] { refresh(); });
    timer_.setInterval(RefreshMs / 2); // the table and the plot by turns
    connect(&timer_, &QTimer::timeout, this, [this] { refreshUnlessBusy(); });
    timer_.start();
    updateSendState();
    // Designed for a wide screen; smaller screens get what they have (the splitters and
    // the lists give way).
    resize(1200, 800);
    keepOnScreen(this);
}

bool MonitorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mapViewport_ && event->type() == QEvent::Resize)
        byteMap_->setVisibleWidth(mapViewport_->width());
    return QWidget::eventFilter(watched, event);
}

void MonitorWindow::applyTexts() {
    using namespace MonitorText;
    if (appTexts_) texts_ = *appTexts_;
    setWindowTitle(texts_.text(WindowTitle));
    watchSubscribe_->setText(texts_.text(WatchSubscribeRules));
    pause_->setText(texts_.text(paused_ ? Resume : Pause));
    clear_->setText(texts_.text(Clear));
    export_->setText(texts_.text(Export));
    notSeen_->setSuffix(texts_.text(SecondsSuffix));
    notSeenLabel_->setText(texts_.text(NotSeenFor));
    plot_->setTitle(texts_.text(PlotTitle));
    plot_->setGapName(texts_.text(NoConnection));
    sendingAllowedCaption_->setText(texts_.text(SendingAllowed));
    sendValue_->setPlaceholderText(texts_.text(SendValue));
    send_->setText(texts_.text(Send));
    send_->setToolTip(texts_.text(SendPickRule));
    sendValueLabel_->setText(texts_.text(SendValue));
    sentCaption_->setText(texts_.text(SentList));
    unmatchedCaption_->setText(texts_.text(Unmatched).arg(shownUnmatchedCount_));
    connect_->setText(texts_.text(session_ && session_->isRunning() ? Disconnect : Connect));
    byteMap_->update();
    model_->textsChanged();
    sizeColumns();
    showStatus();
}

void MonitorWindow::showStatus() {
    using namespace MonitorText;
    QString text;
    switch (connection_.state) {
    case Connection::Idle:
        text = texts_.text(NotConnected);
        break;
    case Connection::Connecting:
        text = texts_.text(Connecting);
        break;
    case Connection::Connected:
        text = texts_.text(Connected).arg(
            configuration_.params.value(QLatin1String(ParamName::MqttClientId)) +
            QLatin1String(MonitorSession::ClientIdSuffix));
        break;
    case Connection::Waiting:
        text = texts_.text(Reconnecting)
                   .arg(connection_.reason)
                   .arg(connection_.delayMs / 1000)
                   .arg(connection_.attempt);
        break;
    case Connection::Ended:
        text = texts_.text(Ended).arg(connection_.reason);
        break;
    }
    if (connection_.reconnections > 0)
        text += QLatin1Char(' ') + texts_.text(Reconnections).arg(connection_.reconnections);
    if (paused_) text = texts_.text(Paused) + QStringLiteral(" \u2014 ") + text;
    status_->setText(text);
}

MonitorWindow::~MonitorWindow() {
    if (session_) {
        session_->stop();
        session_->wait();
    }
}

void MonitorWindow::buildStore() {
    // The model and the view hold on to the store: both are replaced together.
    if (session_) session_.reset();
    storeWatchesSubscribeRules_ = watchSubscribe_->isChecked();
    store_ =
        std::make_unique<MonitorStore>(monitorRules(configuration_.topics, configuration_.rows),
                                       storeWatchesSubscribeRules_, texts_);
    plotted_ = {}; // a new store counts its generations anew
    auto* old = model_;
    model_ = new MonitorRulesModel(*store_, texts_, this);
    rules_->setModel(model_);
    delete old;
    connect(rules_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
    connect(rules_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { selectionChanged(); });
    sizeColumns();
}

void MonitorWindow::sizeColumns() {
    using namespace MonitorText;
    // The columns of figures as wide as their longest usual text; the last value takes the
    // rest (its reasons are long), and the mnemonic and topic at most a seventh each.
    QHeaderView* header = rules_->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(LastValueColumn, QHeaderView::Interactive);
    rules_->resizeColumnsToContents();
    // A narrow window (a small screen at a high scale) still leaves the last value room.
    // The topic names the rule: it may take a quarter.
    // Never narrower than the column's title.
    const int width = rules_->viewport()->width();
    QFont titleFont = header->font();
    titleFont.setBold(true);
    const int titleMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    const auto titleWidth = [&](int column) {
        return QFontMetrics(titleFont).horizontalAdvance(texts_.text(FirstColumn + column)) +
               titleMargin;
    };
    for (int column : {1, 2}) {
        const int cap = std::max({60, column == 2 ? width / 4 : width / 7, titleWidth(column)});
        if (header->sectionSize(column) > cap) header->resizeSection(column, cap);
    }
    const QFontMetrics metrics = rules_->fontMetrics();
    const auto room = [&](int column, const QString& sample) {
        header->resizeSection(
            column, std::max(header->sectionSize(column), metrics.horizontalAdvance(sample) + 16));
    };
    room(4, texts_.text(AgeMinutes).arg(59));
    room(5, QStringLiteral("9999999"));
    room(6, texts_.text(PerSecond).arg(999.9, 0, 'f', 1));
    // The last value takes the rest; where the rest cannot hold its title (a narrow window),
    // it keeps the title's width and the table scrolls sideways: nothing is cut.
    const int titleRoom = titleWidth(LastValueColumn);
    int taken = 0;
    for (int column = 0; column < header->count(); ++column)
        if (column != LastValueColumn) taken += header->sectionSize(column);
    if (width - taken < titleRoom) {
        header->resizeSection(LastValueColumn, titleRoom);
        header->setMinimumSectionSize(40);
        return;
    }
    header->setSectionResizeMode(LastValueColumn, QHeaderView::Stretch);
    header->setMinimumSectionSize(40);
}

void MonitorWindow::connectBroker() {
    if (session_ && session_->isRunning()) return;
    session_.reset(); // a session that has ended
    if (watchSubscribe_->isChecked() != storeWatchesSubscribeRules_) buildStore();
    session_ = std::make_unique<MonitorSession>(configuration_, *store_, texts_);
    // A lost broker is tried again, after a growing wait, until the user disconnects.
    session_->setReconnect(true);
    auto onGui = [this](auto&& f) {
        QMetaObject::invokeMethod(this, std::forward<decltype(f)>(f), Qt::QueuedConnection);
    };
    session_->callbacks.step = [this, onGui](const BrokerStepReport& report) {
        if (report.step == BrokerStep::Subscribe && report.outcome != StepOutcome::Running &&
            report.outcome != StepOutcome::Failed)
            onGui([this] {
                connected_ = true;
                connection_.state = Connection::Connected;
                showStatus();
                updateSendState();
            });
    };
    session_->callbacks.reconnecting = [this, onGui](const QString& reason, int delayMs,
                                                     int attempt) {
        onGui([this, reason, delayMs, attempt] {
            connected_ = false;
            connection_.state = Connection::Waiting;
            connection_.reason = reason;
            connection_.delayMs = delayMs;
            connection_.attempt = attempt;
            showStatus();
            updateSendState();
        });
    };
    session_->callbacks.reconnected = [this, onGui](int reconnections) {
        onGui([this, reconnections] {
            connection_.reconnections = reconnections;
            showStatus();
        });
    };
    session_->callbacks.sent = [this, onGui](const SendResult& result) {
        onGui([this, result] { showSent(result); });
    };
    session_->callbacks.ended = [this, onGui](const QString& reason) {
        onGui([this, reason] { showEnded(reason); });
    };
    connection_ = {};
    connection_.state = Connection::Connecting;
    showStatus();
    connect_->setText(texts_.text(MonitorText::Disconnect));
    watchSubscribe_->setEnabled(false);
    session_->start();
}

void MonitorWindow::disconnectBroker() {
    if (session_) session_->stop();
}

void MonitorWindow::showEnded(const QString& reason) {
    using namespace MonitorText;
    connected_ = false;
    connect_->setText(texts_.text(Connect));
    watchSubscribe_->setEnabled(true);
    connection_.state = reason.isEmpty() ? Connection::Idle : Connection::Ended;
    connection_.reason = reason;
    showStatus();
    updateSendState();
    emit sessionEnded();
}

void MonitorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    sizeColumns(); // for the width the window opens with on this screen
}

void MonitorWindow::closeEvent(QCloseEvent* event) {
    if (session_) {
        session_->stop();
        session_->wait();
    }
    QDialog::closeEvent(event);
}

void MonitorWindow::refresh() {
    if (paused_) return;
    const qint64 now = nowMs();
    MonitorSnapshot snap = store_->snapshot(now, plotRequest());
    updatePlot(snap);
    showSnapshot(std::move(snap), now);
}

void MonitorWindow::refreshUnlessBusy() {
    if (paused_) return;
    const qint64 now = nowMs();
    const bool plot = plotsTurn_;
    MonitorSnapshot snap;
    // The receiving thread holds the store just now: the next tick takes the snapshot.
    if (!store_->trySnapshot(now, plot ? plotRequest() : PlotRequest(), snap)) return;
    plotsTurn_ = !plotsTurn_;
    if (plot)
        updatePlot(snap);
    else
        showSnapshot(std::move(snap), now);
}

void MonitorWindow::showSnapshot(MonitorSnapshot snap, qint64 now) {
    using namespace MonitorText;
    shownUnmatchedCount_ = snap.unmatchedCount;
    unmatchedCaption_->setText(texts_.text(Unmatched).arg(snap.unmatchedCount));
    const qsizetype first = std::max<qsizetype>(0, snap.unmatched.size() - ShownUnmatched);
    if (unmatched_->count() != snap.unmatched.size() - first ||
        (unmatched_->count() > 0 && !snap.unmatched.isEmpty() &&
         unmatched_->item(0)->data(Qt::UserRole).toLongLong() != snap.unmatched[first].ms)) {
        unmatched_->clear();
        for (qsizetype i = snap.unmatched.size() - 1; i >= first; --i) {
            const MonitorEvent& e = snap.unmatched[i];
            const QString shown = e.decoded.ok() ? e.decoded.text : e.decoded.reason;
            auto* item = new QListWidgetItem(
                QStringLiteral("%1  %2  %3").arg(clock(e.ms), e.topic, shown.left(200)),
                unmatched_);
            item->setData(Qt::UserRole, e.ms);
        }
    }
    model_->setSnapshot(std::move(snap), now, notSeen_->value());
}

void MonitorWindow::togglePause() {
    using namespace MonitorText;
    paused_ = !paused_;
    pause_->setText(texts_.text(paused_ ? Resume : Pause));
    showStatus();
    if (!paused_) refresh();
}

void MonitorWindow::exportCsv() {
    using namespace MonitorText;
    const QString path = dialogs_.pickSaveFile(texts_.text(Export), configuration_.configurationDir,
                                               texts_.text(ExportFilter));
    if (path.isEmpty()) return;
    runStep(dialogs_, [&] {
        const QList<MonitorEvent> log = store_->log();
        writeFileAtomically(path, monitorCsv(log, store_->rules()));
        dialogs_.showInformation(
            texts_.text(Exported).arg(log.size()).arg(QDir::toNativeSeparators(path)));
    });
}

int MonitorWindow::currentRule() const {
    const QModelIndex current = rules_->selectionModel()->currentIndex();
    if (!current.isValid() || !rules_->selectionModel()->isRowSelected(current.row())) return -1;
    return current.row();
}

void MonitorWindow::selectionChanged() {
    const int rule = currentRule();
    if (rule < 0) {
        byteMap_->markRule(ByteArea::Input, -1);
    } else {
        const MonitorRule& r = store_->rules()[rule];
        byteMap_->markRule(r.kind == RuleKind::Publish ? ByteArea::Input : ByteArea::Output,
                           r.index);
    }
    updateSendState();
    // The plot follows the selection at once, paused or not.
    updatePlot(store_->snapshot(nowMs(), plotRequest()));
}

PlotRequest MonitorWindow::plotRequest() const {
    PlotRequest request;
    for (const QModelIndex& row : rules_->selectionModel()->selectedRows())
        request.rules.append(row.row());
    std::sort(request.rules.begin(), request.rules.end());
    if (request.rules.size() > MaxPlottedRules) request.rules.resize(MaxPlottedRules);
    // Columns two pixels wide, each with its lowest and highest value: about one point per
    // pixel, however many values the rings hold.
    request.columns = std::max(1, int(plot_->plotArea().width()) / 2);
    return request;
}

void MonitorWindow::updatePlot(const MonitorSnapshot& snap) {
    const QList<int>& selected = snap.plot.rules;
    if (snap.generation == plotted_.generation && selected == plotted_.rules &&
        snap.plot.columns == plotted_.columns)
        return; // nothing new to draw
    plotted_ = {snap.generation, selected, snap.plot.columns};

    QList<MonitorPlot::Line> lines;
    qreal minY = 0, maxY = 0;
    bool any = false;
    for (qsizetype i = 0; i < selected.size(); ++i) {
        const QList<QPointF> points = i < snap.plotted.size() ? snap.plotted[i] : QList<QPointF>();
        if (points.isEmpty()) continue; // nothing numeric to show (yet)
        const MonitorRule& r = store_->rules()[selected[i]];
        lines.append(MonitorPlot::Line{selected[i],
                                       r.mnemonic.isEmpty() ? r.topic : r.mnemonic,
                                       plotSegments(points, snap.gaps),
                                       {}});
        for (const QPointF& p : points) {
            minY = any ? std::min(minY, p.y()) : p.y();
            maxY = any ? std::max(maxY, p.y()) : p.y();
            any = true;
        }
    }
    if (!any) {
        plot_->setPlot({}, plot_->timeRange(), plot_->valueRange(), {});
        return;
    }
    // The axes move in steps (see timeAxisRange), so that the labels stay put while the
    // lines move under them.
    const PlotAxisRange time = timeAxisRange(plot_->timeRange(), snap.plotFrom, snap.plotTo);
    const PlotAxisRange shownValues = plot_->valueRange();
    PlotAxisRange values = valueAxisRange(shownValues, minY, maxY);
    if (values != shownValues) values = roundedValueRange(values, 8); // round ends
    QList<PlotAxisRange> gaps;
    for (const ConnectionGap& gap : snap.gaps)
        gaps.append(PlotAxisRange{double(gap.fromMs), gap.toMs < 0 ? time.to : double(gap.toMs)});
    plot_->setPlot(std::move(lines), time, values, gaps);
}

void MonitorWindow::updateSendState() {
    const int rule = currentRule();
    const bool subscribeRule = rule >= 0 && store_->rules()[rule].kind == RuleKind::Subscribe;
    const bool allowed = sendingAllowed_->isChecked();
    sendValue_->setEnabled(allowed);
    send_->setEnabled(allowed && subscribeRule && connected_);
}

void MonitorWindow::sendTestValue() {
    using namespace MonitorText;
    const int rule = currentRule();
    if (!sendingAllowed_->isChecked() || !connected_ || rule < 0) return;
    const MonitorRule& r = store_->rules()[rule];
    if (r.kind != RuleKind::Subscribe) return;
    const SendPlan plan = planTestValue(store_->rules(), r.row, sendValue_->text(), texts_);
    if (!plan.ok()) {
        dialogs_.showError(plan.refusal);
        return;
    }
    const QString question = texts_.text(SendQuestion) + QStringLiteral("\n\n") +
                             texts_.text(SendTopic).arg(plan.topic) + QLatin1Char('\n') +
                             texts_.text(SendPayload).arg(QString::fromUtf8(plan.payload)) +
                             QLatin1Char('\n') +
                             texts_.text(SendQosRetained)
                                 .arg(plan.qos)
                                 .arg(texts_.text(plan.retained ? Retained : NotRetained));
    // No is the default: Enter alone must not move plant outputs.
    if (!dialogs_.askYesNoDefaultNo(question)) return;
    session_->send(plan);
}

void MonitorWindow::showSent(const SendResult& result) {
    using namespace MonitorText;
    const QString payload = QString::fromUtf8(result.plan.payload);
    const QString line =
        result.sent ? texts_.text(SentLine).arg(clock(result.ms), result.plan.topic, payload)
                    : texts_.text(NotSentLine)
                          .arg(clock(result.ms), result.plan.topic, payload, result.reason);
    sent_->insertItem(0, line);
    emit sendFinished();
}
