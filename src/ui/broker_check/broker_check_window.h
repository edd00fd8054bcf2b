#pragma once

#include "broker/broker_check.h"
#include "texts/text_table.h"

#include <QDialog>

#include <array>
#include <atomic>
#include <memory>

class QLabel;
class QPushButton;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

// The broker connection test as it runs: one line per step with its mark (green passed,
// orange warning, red failed, grey skipped), the details under it, the closing sentence
// and a Cancel button that becomes OK at the end. The test runs on a thread of its own,
// so neither this window nor the editor behind it ever stops answering.
class BrokerCheckWindow : public QDialog {
    Q_OBJECT
public:
    // The item data role holding a step line's StepOutcome.
    static constexpr int OutcomeRole = Qt::UserRole + 1;

    BrokerCheckWindow(BrokerCheckInput input, const TextTable& texts,
                      BrokerCheckOptions options = {}, QWidget* parent = nullptr);
    ~BrokerCheckWindow() override; // cancels a running test and waits for its thread

    // Starts the test; reports arrive while the event loop runs.
    void start();
    bool isRunning() const { return running_; }

    QTreeWidget* steps() const { return steps_; }
    QLabel* summary() const { return summary_; }
    QPushButton* button() const { return button_; }

signals:
    void finished();

public slots:
    // While the test runs: cancels it, and the window closes once the test has ended.
    void reject() override;

private:
    void showReport(const BrokerStepReport& report);
    void showEnd(const BrokerCheckResult& result);

    BrokerCheckInput input_;
    TextTable texts_; // a copy: the thread reads it while the user may switch languages
    BrokerCheckOptions options_;
    std::atomic<bool> cancel_ = false;
    QThread* worker_ = nullptr;
    bool running_ = false;
    bool closeWhenDone_ = false;
    std::array<QTreeWidgetItem*, BrokerStepCount> lines_{};

    QTreeWidget* steps_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* button_ = nullptr;
};
