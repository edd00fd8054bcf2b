#pragma once

#include <QDialog>

#include <chrono>

class QLabel;
class QProgressBar;
class QPushButton;
class TextTable;

// The "Please wait" box while the updater runs: the time waited against the limit, and
// Cancel, which stops the waiting (the updater runs on alone). It is shown, never exec'd:
// the wait is the update operation's, so no event loop of its own runs here. Modal to the
// application while shown, so the configurator takes no other input meanwhile.
class UpdaterWait : public QDialog {
    Q_OBJECT
public:
    UpdaterWait(const TextTable& texts, QWidget* parent = nullptr);

    // Shows the box for `program`, with the limit it is waited for at most.
    void begin(const QString& program, std::chrono::milliseconds limit);
    void showElapsed(qint64 elapsedMs);

signals:
    // Cancel, Escape or the close box: stop waiting.
    void cancelled();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    const TextTable& texts_;
    int limitSeconds_ = 0;
    QLabel* waiting_ = nullptr;
    QLabel* elapsed_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
