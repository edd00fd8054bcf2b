#include "ui/monitor/monitor_window.h"

#include "common/atomic_file.h"
#include "monitor/monitor_csv.h"
#include "monitor/monitor_texts.h"
#include "monitor/plot_axis_range.h"
#include "params/param_names.h"
#include "topics/byte_map.h"
#include "ui/error_handler.h"
#include "ui/monitor/marked_byte_map_view.h"
#include "ui/monitor/monitor_rules_model.h"
#include "ui/user_dialogs.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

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
    : QDialog(parent), configuration_(std::move(configuration)), texts_(texts), dialogs_(dialogs) {
    using namespace MonitorText;
    setObjectName(QStringLiteral("MonitorWindow"));
    setWindowTitle(texts_.text(WindowTitle));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);

    status_ = new QLabel(texts_.text(NotConnected), this);
    status_->setObjectName(QStringLiteral("status"));
    watchSubscribe_ = new QCheckBox(texts_.text(WatchSubscribeRules), this);
    connect_ = new QPushButton(texts_.text(Connect), this);
    pause_ = new QPushButton(texts_.text(Pause), this);
    clear_ = new QPushButton(texts_.text(Clear), this);
    export_ = new QPushButton(texts_.text(Export), this);
    notSeen_ = new QSpinBox(this);
    notSeen_->setRange(1, 3600);
    notSeen_->setValue(10);
    notSeen_->setSuffix(texts_.text(SecondsSuffix));
    auto* bar = new QHBoxLayout;
    bar->addWidget(connect_);
    bar->addWidget(watchSubscribe_);
    bar->addWidget(new QLabel(texts_.text(NotSeenFor), this));
    bar->addWidget(notSeen_);
    bar->addStretch();
    bar->addWidget(pause_);
    bar->addWidget(clear_);
    bar->addWidget(export_);

    rules_ = new QTableView(this);
    rules_->setObjectName(QStringLiteral("rules"));
    rules_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rules_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    rules_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rules_->verticalHeader()->hide();
    rules_->horizontalHeader()->setStretchLastSection(true);

    chart_ = new QChart;
    chart_->setTitle(texts_.text(PlotTitle));
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setAnimationOptions(QChart::NoAnimation); // a redraw is one frame, never a series
    auto* timeAxis = new QDateTimeAxis;
    timeAxis->setFormat(QStringLiteral("HH:mm:ss"));
    // A range of now from the start: with its default one the axis never showed its times or
    // grid lines once data came.
    timeAxis->setRange(QDateTime::currentDateTime().addSecs(-1), QDateTime::currentDateTime());
    auto* valueAxis = new QValueAxis;
    chart_->addAxis(timeAxis, Qt::AlignBottom);
    chart_->addAxis(valueAxis, Qt::AlignLeft);
    chartView_ = new QChartView(chart_, this);
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumSize(360, 240);

    byteMap_ = new MarkedByteMapView(texts_, this);
    byteMap_->setMap(buildByteMap(configuration_.topics, configuration_.bytes),
                     configuration_.topics);
    auto* mapScroll = new QScrollArea(this);
    mapScroll->setWidget(byteMap_);

    unmatchedCaption_ = new QLabel(texts_.text(Unmatched).arg(0), this);
    unmatched_ = new QListWidget(this);
    unmatched_->setObjectName(QStringLiteral("unmatched"));

    sendingAllowed_ = new QCheckBox(texts_.text(SendingAllowed), this);
    sendValue_ = new QLineEdit(this);
    sendValue_->setPlaceholderText(texts_.text(SendValue));
    send_ = new QPushButton(texts_.text(Send), this);
    send_->setToolTip(texts_.text(SendPickRule));
    sent_ = new QListWidget(this);
    sent_->setObjectName(QStringLiteral("sent"));
    auto* sendRow = new QHBoxLayout;
    sendRow->addWidget(new QLabel(texts_.text(SendValue), this));
    sendRow->addWidget(sendValue_, 1);
    sendRow->addWidget(send_);

    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(unmatchedCaption_);
    sideLayout->addWidget(unmatched_, 1);
    sideLayout->addWidget(sendingAllowed_);
    sideLayout->addLayout(sendRow);
    sideLayout->addWidget(new QLabel(texts_.text(SentList), this));
    sideLayout->addWidget(sent_, 1);

    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(chartView_);
    lower->addWidget(mapScroll);
    lower->addWidget(side);
    lower->setSizes({520, 400, 280}); // the plot gets the most room
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(rules_);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(split, 1);
    layout->addWidget(status_);
    resize(1200, 800);

    buildStore();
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
    rules_->resizeColumnsToContents();
}

void MonitorWindow::connectBroker() {
    using namespace MonitorText;
    if (session_ && session_->isRunning()) return;
    session_.reset(); // a session that has ended
    if (watchSubscribe_->isChecked() != storeWatchesSubscribeRules_) buildStore();
    session_ = std::make_unique<MonitorSession>(configuration_, *store_, texts_);
    session_->callbacks.step = [this](const BrokerStepReport& report) {
        if (report.step == BrokerStep::Subscribe && report.outcome != StepOutcome::Running &&
            report.outcome != StepOutcome::Failed)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    connected_ = true;
                    status_->setText(texts_.text(Connected).arg(
                        configuration_.params.value(QLatin1String(ParamName::MqttClientId)) +
                        QLatin1String(MonitorSession::ClientIdSuffix)));
                    updateSendState();
                },
                Qt::QueuedConnection);
    };
    session_->callbacks.sent = [this](const SendResult& result) {
        QMetaObject::invokeMethod(
            this, [this, result] { showSent(result); }, Qt::QueuedConnection);
    };
    session_->callbacks.ended = [this](const QString& reason) {
        QMetaObject::invokeMethod(
            this, [this, reason] { showEnded(reason); }, Qt::QueuedConnection);
    };
    status_->setText(texts_.text(Connecting));
    connect_->setText(texts_.text(Disconnect));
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
    status_->setText(reason.isEmpty() ? texts_.text(NotConnected) : texts_.text(Ended).arg(reason));
    updateSendState();
    emit sessionEnded();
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
    if (paused_)
        status_->setText(texts_.text(Paused));
    else
        refresh();
}

void MonitorWindow::exportCsv() {
    using namespace MonitorText;
    const QString path = dialogs_.pickSaveFile(texts_.text(Export), configuration_.projectDir,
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
    request.columns = std::max(1, int(chart_->plotArea().width()) / 2);
    return request;
}

void MonitorWindow::updatePlot(const MonitorSnapshot& snap) {
    const QList<int>& selected = snap.plot.rules;
    if (snap.generation == plotted_.generation && selected == plotted_.rules &&
        snap.plot.columns == plotted_.columns)
        return; // nothing new to draw
    plotted_ = {snap.generation, selected, snap.plot.columns};

    // Series are kept per rule so that their colours stay while the data move.
    QHash<int, QLineSeries*> kept;
    for (QAbstractSeries* s : chart_->series()) {
        const int rule = s->property("rule").toInt();
        if (selected.contains(rule)) {
            kept.insert(rule, static_cast<QLineSeries*>(s));
        } else {
            chart_->removeSeries(s);
            delete s;
        }
    }
    const QList<QAbstractAxis*> xAxes = chart_->axes(Qt::Horizontal);
    const QList<QAbstractAxis*> yAxes = chart_->axes(Qt::Vertical);
    qreal minY = 0, maxY = 0;
    bool any = false;
    for (qsizetype i = 0; i < selected.size(); ++i) {
        const int rule = selected[i];
        const QList<QPointF> points = i < snap.plotted.size() ? snap.plotted[i] : QList<QPointF>();
        QLineSeries* series = kept.value(rule);
        if (!series) {
            if (points.isEmpty()) continue; // nothing numeric to show (yet)
            series = new QLineSeries;
            series->setProperty("rule", rule);
            const MonitorRule& r = store_->rules()[rule];
            series->setName(r.mnemonic.isEmpty() ? r.topic : r.mnemonic);
            // A one-pixel cosmetic pen takes the painter's fast way for smoothed lines; the
            // theme's wider pen is stroked as outlines, which costs tens of milliseconds a
            // redraw at a few hundred points.
            chart_->addSeries(series); // the theme gives it its colour
            series->attachAxis(xAxes.first());
            series->attachAxis(yAxes.first());
            QPen pen = series->pen();
            pen.setWidth(1);
            pen.setCosmetic(true);
            series->setPen(pen);
        }
        series->replace(points); // one change, one redraw of the series
        for (const QPointF& p : points) {
            minY = any ? std::min(minY, p.y()) : p.y();
            maxY = any ? std::max(maxY, p.y()) : p.y();
            any = true;
        }
    }
    if (!any) return;
    // The axes move in steps (see timeAxisRange): a new range costs a new layout of the
    // labels and every series.
    auto* timeAxis = static_cast<QDateTimeAxis*>(xAxes.first());
    const PlotAxisRange shownTime{double(timeAxis->min().toMSecsSinceEpoch()),
                                  double(timeAxis->max().toMSecsSinceEpoch())};
    const PlotAxisRange time = timeAxisRange(shownTime, snap.plotFrom, snap.plotTo);
    if (time != shownTime)
        timeAxis->setRange(QDateTime::fromMSecsSinceEpoch(qint64(time.from)),
                           QDateTime::fromMSecsSinceEpoch(qint64(std::ceil(time.to))));
    auto* valueAxis = static_cast<QValueAxis*>(yAxes.first());
    const PlotAxisRange shownValues{valueAxis->min(), valueAxis->max()};
    const PlotAxisRange values = valueAxisRange(shownValues, minY, maxY);
    if (values != shownValues) {
        valueAxis->setRange(values.from, values.to);
        valueAxis->applyNiceNumbers(); // round labels; the wider range is kept as it fits
    }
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
    if (!dialogs_.askYesNo(question)) return;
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
