#pragma once

#include "report/report_data.h"

#include "configuration/configuration_checks.h"
#include "device/reachability.h"
#include "device/start_program.h"
#include "operations/update_outcome.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

struct AppState;
class UserDialogs;
class IcmpEchoClient;
struct CompileOutcome;
class UpdateOperation;
class UpdaterWait;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The update dialog: the device's address, what to send and whether to read it back. The
// update button runs the update operation (operations/update_operation.h): checks and
// compile, the echo test on a worker, then it stores the choices, writes
// Ethernet_Update.xml and runs the updater; the dialog stays open for another try. The
// window only shows the operation's steps and words its end: nothing here waits.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 449;
    // Panel heights, top to bottom; the client height is their sum.
    static constexpr int TitleHeight = 69;
    static constexpr int AddressHeight = 49;
    static constexpr int OptionsHeight = 72;
    static constexpr int ButtonHeight = 40;
    // The status line under the buttons, across the whole width.
    static constexpr int StatusHeight = 34;

    UpdateDialog(AppState& state, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~UpdateDialog() override;

    // Outcome of the last echo request of the last update.
    LastEcho echoResult = LastEcho::None;

    // The echo requests go through this client; tests put their own in. Null means the
    // platform's ICMP echo.
    void setEchoClient(EchoClient* client) { echoClient_ = client; }
    // The clock of the test's five-second limit, and the longest wait for the updater;
    // tests may replace them.
    MillisecondClock pingClock = monotonicMilliseconds;
    std::chrono::milliseconds updaterLimit = StartProgramLimit;
    // Shows a failed check of the configuration (the main window words it with the step that
    // corrects it); without it the check's own message is shown.
    std::function<void(const ConfigurationFailure& failure)> showCheckFailure;
    // What the live monitor saw of the open configuration, for the hand-over report; nothing
    // (or no hook) when no monitor runs for it.
    std::function<std::optional<CommissioningSummary>()> commissioning;
    // Runs the report's dialog (customer, site, serial number, firmware) modally; the
    // configurator runs it as its other dialogs.
    std::function<int(QDialog&)> runReportDialog = [](QDialog& dialog) { return dialog.exec(); };

    void applyTexts();
    void prepareShowing();
    // Starts the update of the open configuration as it is now (it may have changed since
    // the dialog opened); ignored while one runs.
    void updateClicked();
    // Saves the hand-over report of the open configuration as a PDF the user picks.
    void saveHandoverReport();
    // The four edit texts joined by ".", exactly as typed.
    QString addressText() const;
    // While an update runs, the update button, Cancel and the close box rest.
    bool isBusy() const;
    // Cancel, Escape and the close box; ignored while busy.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* titlePanel_ = nullptr;
    QFrame* addressPanel_ = nullptr;
    QFrame* optionsPanel_ = nullptr;
    QFrame* buttonPanel_ = nullptr;
    QFrame* statusPanel_ = nullptr;
    QLabel* codeLabel_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    std::array<QLineEdit*, 4> addressBytes_{}; // E_IP1 to E_IP4
    QComboBox* addressChoices_ = nullptr;      // the configuration's address, the last one used
    QLabel* updateOptionLabel_ = nullptr;
    QComboBox* updateOptions_ = nullptr;
    QCheckBox* readBackCheckBox_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    QPushButton* reportButton_ = nullptr;
    QLabel* resultIcon_ = nullptr;  // the verdict's icon
    QLabel* resultLabel_ = nullptr; // the verdict in words
    QLabel* statusLabel_ = nullptr;
    UpdaterWait* updaterWait_ = nullptr;
    void buildTitlePanel();
    void buildAddressPanel();
    void buildOptionsPanel();
    void buildButtonPanel();
    void layOutPanels();
    void layOutStatus();
    // The update button's caption for the chosen option.
    void applyUpdateCaption();
    // The compile run's warnings (the broker fields left empty), as `compile` gives them.
    void showCompileWarnings(const CompileOutcome& compiled);
    void addressKeyPressed(QLineEdit* edit);
    void fillAddressChoices();
    void setAddress(const QString& address);
    // A byte that is not a number from 0 to 255 is named before anything is done.
    bool addressIsWhole();
    EchoClient& echoClient() { return echoClient_ ? *echoClient_ : *platformEcho_; }
    void setRunning(bool running);
    void showTesting(const QString& address);
    void showAnswered(const UpdateRoadRequest& request);
    void showUpdaterStarting(const QString& program);
    void showEnd(const UpdateOutcome& outcome);
    enum class Verdict { None, Succeeded, Failed, NotConfirmed };
    void showVerdict(Verdict verdict, const QString& status);

    AppState& state_;
    UserDialogs& dialogs_;
    EchoClient* echoClient_ = nullptr;
    std::unique_ptr<IcmpEchoClient> platformEcho_;
    std::unique_ptr<UpdateOperation> operation_;
};
