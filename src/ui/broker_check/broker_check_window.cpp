/*
 * Shows a broker test as it runs on a worker thread. start creates the thread, which calls
 * runBrokerCheck; each step report and the final result are posted back with queued calls. That
 * way showReport and showEnd touch widgets only on the window's thread. cancel_ is the one flag
 * both threads share: reject and the destructor set it, and runBrokerCheck receives its address. A
 * window runs its test at most once.
 */
#include "ui/broker_check/broker_check_window.h"

#include "common/text_index.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A round mark with a sign in it, drawn so it looks the same under every style.
QIcon markIcon(StepOutcome outcome) {
    // Each outcome gets its own colour and sign, painted white and bold on a 16-pixel circle over
    // a transparent pixmap.
    QColor colour;
    QString sign;
    switch (outcome) {
    case StepOutcome::Running:
        colour = QColor(0x15, 0x65, 0xc0);
        sign = QStringLiteral("…");
        break;
    case StepOutcome::Ok:
        colour = QColor(0x2e, 0x7d, 0x32);
        sign = QStringLiteral("✓");
        break;
    case StepOutcome::Warning:
        colour = QColor(0xef, 0x6c, 0x00);
        sign = QStringLiteral("!");
        break;
    case StepOutcome::Failed:
        colour = QColor(0xc6, 0x28, 0x28);
        sign = QStringLiteral("✗");
        break;
    case StepOutcome::Skipped:
        colour = QColor(0x9e, 0x9e, 0x9e);
        sign = QStringLiteral("–");
        break;
    }
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(0, 0, 16, 16);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, sign);
    return QIcon(pixmap);
}

} // namespace

BrokerCheckWindow::BrokerCheckWindow(BrokerCheckInput input, const TextTable& texts,
                                     BrokerCheckOptions options, QWidget* parent)
    : QDialog(parent), input_(std::move(input)), texts_(texts), options_(options) {
    setObjectName(QStringLiteral("BrokerCheckWindow"));
    applyBaseFont(this);
    setWindowTitle(texts_.text(BrokerText::WindowTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    steps_ = new QTreeWidget(this);
    steps_->setObjectName(QStringLiteral("steps"));
    steps_->setHeaderHidden(true);
    steps_->setColumnCount(1);
    steps_->setRootIsDecorated(false);
    steps_->setSelectionMode(QAbstractItemView::NoSelection);
    steps_->setFocusPolicy(Qt::NoFocus);
    // A long detail (the broker certificate's names and dates) scrolls rather than being cut.
    steps_->header()->setStretchLastSection(false);
    steps_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    steps_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(steps_, 1);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("L_Summary"));
    summary_->setWordWrap(true);
    QFont bold = summary_->font();
    bold.setBold(true);
    summary_->setFont(bold);
    layout->addWidget(summary_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The same button serves as Cancel while running and OK afterwards; both go through reject.
    button_ =
        new QPushButton(texts_.text(TextParamEditorCancel), this); // "Cancel" until the test ends
    button_->setObjectName(QStringLiteral("cancelButton"));
    button_->setFixedSize(88, 28);
    buttons->addWidget(button_);
    layout->addLayout(buttons);
    connect(button_, &QPushButton::clicked, this, &BrokerCheckWindow::reject);

    resize(720, 380);
    keepOnScreen(this);
}

// Waiting before the delete keeps the QThread object alive until its function has returned; how
// soon that happens depends on runBrokerCheck noticing cancel_.
BrokerCheckWindow::~BrokerCheckWindow() {
    cancel_ = true;
    if (worker_) {
        worker_->wait();
        delete worker_;
    }
}

void BrokerCheckWindow::start() {
    // worker_ is never cleared, so a second call does nothing, even after the test has ended.
    if (running_ || worker_) return;
    running_ = true;
    // Runs on the new thread and reads only input_, options_ and texts_, which nothing in this
    // class changes after construction.
    worker_ = QThread::create([this] {
        const BrokerCheckResult result = runBrokerCheck(
            input_, options_, texts_,
            [this](const BrokerStepReport& report) {
                // The report is captured by value, so the queued call keeps its own copy after the
                // callback returns.
                QMetaObject::invokeMethod(
                    this, [this, report] { showReport(report); }, Qt::QueuedConnection);
            },
            &cancel_);
        // Posted after every report, so showEnd runs after the last showReport.
        QMetaObject::invokeMethod(
            this, [this, result] { showEnd(result); }, Qt::QueuedConnection);
    });
    worker_->start();
}

void BrokerCheckWindow::showReport(const BrokerStepReport& report) {
    // A reference into lines_, so the item created on a step's first report is found again by its
    // later reports.
    QTreeWidgetItem*& line = lines_[static_cast<int>(report.step)];
    if (!line) {
        line = new QTreeWidgetItem(steps_, {brokerStepName(report.step, texts_)});
        line->setFlags(Qt::ItemIsEnabled);
        QFont bold = steps_->font();
        bold.setBold(true);
        line->setFont(0, bold);
    }
    line->setIcon(0, markIcon(report.outcome));
    line->setData(0, OutcomeRole, static_cast<int>(report.outcome));
    // Each report replaces the step's details rather than adding to them.
    qDeleteAll(line->takeChildren());
    for (const QString& detail : report.details) {
        auto* item = new QTreeWidgetItem(line, {detail});
        item->setFlags(Qt::ItemIsEnabled);
        item->setToolTip(0, detail);
    }
    line->setExpanded(true);
    steps_->scrollToItem(line->childCount() ? line->child(line->childCount() - 1) : line);
}

void BrokerCheckWindow::showEnd(const BrokerCheckResult& result) {
    // Posting this call is the thread's last action, so the wait only covers its return.
    worker_->wait();
    running_ = false;
    summary_->setText(brokerCheckSummary(result, texts_));
    const bool passed = result.end == BrokerCheckEnd::Passed;
    summary_->setStyleSheet(passed ? QStringLiteral("color: #2e7d32;")
                                   : QStringLiteral("color: #c62828;"));
    button_->setEnabled(true);
    button_->setText(texts_.text(TextParamEditorOK)); // "OK"
    emit finished();
    // Closes only when a close was asked for while running; otherwise the result stays up for the
    // user to read.
    if (closeWhenDone_) QDialog::reject();
}

void BrokerCheckWindow::reject() {
    // Once the test has ended, the dialog closes as usual.
    if (!running_) {
        QDialog::reject();
        return;
    }
    cancel_ = true;
    closeWhenDone_ = sender() != button_; // the window's close box; Cancel shows the end
    // Disabled until showEnd turns it into OK, so a second cancel cannot be sent.
    button_->setEnabled(false);
}
