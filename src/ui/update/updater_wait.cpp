/*
 * Builds and drives a small application-modal wait box. The constructor lays out a wrapped
 * message, a progress bar and a row with the elapsed-seconds label and a Cancel button. `begin`
 * fills the texts from the text table, sets the bar's range from the limit and shows the box
 * without an event loop of its own; the caller then feeds `showElapsed` the milliseconds waited.
 * Cancel, Escape and the close box never hide the box: each only emits `cancelled`, and the box
 * stays up until code outside hides it.
 */
#include "ui/update/updater_wait.h"

#include "common/text_index.h"
#include "texts/text_table.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

UpdaterWait::UpdaterWait(const TextTable& texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      texts_(texts) {
    setObjectName(QStringLiteral("UpdaterWait"));
    applyBaseFont(this);
    setWindowModality(Qt::ApplicationModal);
    waiting_ = new QLabel(this);
    waiting_->setObjectName(QStringLiteral("waitingLabel"));
    waiting_->setWordWrap(true);
    elapsed_ = new QLabel(this);
    elapsed_->setObjectName(QStringLiteral("elapsedLabel"));
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("cancelWaitButton"));
    // Not auto-default, so Enter does not press Cancel even though `begin` gives it the focus;
    // Space still does.
    cancelButton_->setAutoDefault(false);
    // Cancel takes the same path as Escape, through the overridden `reject`.
    connect(cancelButton_, &QPushButton::clicked, this, &UpdaterWait::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(waiting_);
    layout->addWidget(bar_);
    auto* row = new QHBoxLayout;
    row->addWidget(elapsed_, 1);
    row->addWidget(cancelButton_);
    layout->addLayout(row);
    // Only the width is fixed; the height follows the texts through `adjustSize` in `begin`.
    setFixedWidth(340);
}

void UpdaterWait::begin(const QString& program, std::chrono::milliseconds limit) {
    // The texts are set at each `begin`, not in the constructor, so a language chosen meanwhile is
    // shown.
    setWindowTitle(texts_.text(TextWaitTitle));
    waiting_->setText(texts_.text(TextWaitingFor) + QFileInfo(program).fileName() +
                      texts_.text(TextToEnd));
    cancelButton_->setText(texts_.text(TextUpdateCancel));
    cancelButton_->setToolTip(texts_.text(TextStopWaitingHint));
    // Whole seconds, truncated: a limit of 90500 ms shows as 90, one under 1000 ms as 0.
    limitSeconds_ = int(limit.count() / 1000);
    // At least 1, because a range of 0 to 0 would turn the bar into a busy indicator.
    bar_->setRange(0, qMax(1, limitSeconds_));
    showElapsed(0);
    // The size is settled for the new texts before the box is fitted to the screen.
    adjustSize();
    keepOnScreen(this);
    show();
    cancelButton_->setFocus(Qt::OtherFocusReason);
}

void UpdaterWait::showElapsed(qint64 elapsedMs) {
    const int seconds = int(elapsedMs / 1000);
    elapsed_->setText(QString::number(seconds) + texts_.text(TextSecondsOf) +
                      QString::number(limitSeconds_) + texts_.text(TextSeconds));
    // Clamped so the bar stays full past the limit: with a 60 s limit, 75000 ms reads "75 … 60"
    // and the bar stands at 60.
    bar_->setValue(qMin(seconds, bar_->maximum()));
}

void UpdaterWait::reject() {
    // `QDialog::reject` is not called, so the box stays visible.
    emit cancelled(); // the operation's end hides the box
}

void UpdaterWait::closeEvent(QCloseEvent* event) {
    // Ignored so the window stays open; only the signal goes out.
    event->ignore();
    emit cancelled();
}
