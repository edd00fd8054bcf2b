/*
 * Runs an external program through ProgramRun and shows a modal WaitIndicator while it runs. The
 * run's ticked signal drives the indicator's elapsed label and bar. Its ended signal closes the
 * indicator, which returns from exec and lets startProgram return the run's result. The indicator
 * refuses Escape and its close box, so it is dismissed only through the run's end.
 */
#include "ui/update/program_runner.h"

#include "device/program_run.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <memory>

namespace {

// Blocks input to the other windows while a started program runs; the user cannot close it.
class WaitIndicator : public QDialog {
public:
    WaitIndicator(const QString& program, std::chrono::milliseconds limit, const WaitTexts& texts)
        : QDialog(QApplication::activeWindow(),
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
          limitSeconds_(int(limit.count() / 1000)), texts_(texts) {
        setObjectName(QStringLiteral("WaitIndicator"));
        applyBaseFont(this);
        setWindowTitle(texts.title);
        setWindowModality(Qt::ApplicationModal);
        auto* what =
            new QLabel(texts.waitingFor + QFileInfo(program).fileName() + texts.toEnd, this);
        what->setObjectName(QStringLiteral("waitingLabel"));
        what->setWordWrap(true);
        elapsed_ = new QLabel(this);
        elapsed_->setObjectName(QStringLiteral("elapsedLabel"));
        bar_ = new QProgressBar(this);
        // At least 1, so a limit under one second still gives the bar a nonzero range.
        bar_->setRange(0, qMax(1, limitSeconds_));
        bar_->setTextVisible(false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 14, 16, 14);
        layout->addWidget(what);
        layout->addWidget(bar_);
        layout->addWidget(elapsed_);
        setFixedWidth(320);
        showElapsed(0);
        adjustSize();
        keepOnScreen(this);
    }

    void showElapsed(qint64 ms) {
        const int seconds = int(ms / 1000);
        elapsed_->setText(QString::number(seconds) + texts_.secondsOf +
                          QString::number(limitSeconds_) + texts_.seconds);
        // Capped at the bar's maximum, so time past the limit keeps the bar full rather than
        // handing it an out-of-range value.
        bar_->setValue(qMin(seconds, bar_->maximum()));
    }

protected:
    void reject() override {} // Escape does not end the wait
    void closeEvent(QCloseEvent* event) override { event->ignore(); }

private:
    int limitSeconds_;
    WaitTexts texts_;
    QLabel* elapsed_;
    QProgressBar* bar_;
};

} // namespace

StartProgramResult startProgram(const QString& program, const QString& parameter, bool hidden,
                                std::chrono::milliseconds limit, const WaitTexts& texts) {
    ProgramRun run(limit);
    // A run that fails to start returns its result before any indicator is built or shown.
    if (!run.start(program, parameter, hidden)) return run.result();
    WaitIndicator indicator(program, limit, texts);
    QObject::connect(&run, &ProgramRun::ticked, &indicator, &WaitIndicator::showElapsed);
    // done(0) ends indicator.exec() below. Both connections exist before exec starts, so ticks and
    // the end that arrive during the wait reach the indicator.
    QObject::connect(&run, &ProgramRun::ended, &indicator, [&indicator] { indicator.done(0); });
    // The indicator is modal: the windows repaint, the user waits.
    indicator.exec();
    return run.result();
}
