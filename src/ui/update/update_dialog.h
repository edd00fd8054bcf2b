#pragma once

#include "report/report_data.h"

#include "device/reachability.h"
#include "device/start_program.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

struct AppState;
class UserDialogs;
class IcmpEchoClient;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The update dialog: the device's address, what to send and whether to read it back. The
// update button tests with ICMP echo that the address answers, then stores the choices,
// writes Ethernet_Update.xml and runs the updater; the dialog stays open for another try.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int NetworkMode = 1;
    static constexpr int ClientWidth = 449;
    // Panel heights, top to bottom; the client height is their sum.
    static constexpr int TitleHeight = 69;
    static constexpr int AddressHeight = 49;
    static constexpr int OptionsHeight = 72;
    static constexpr int ButtonHeight = 40;
    // The status line under the buttons, across the whole width.
    static constexpr int StatusHeight = 34;
    // Shown while the reachability test runs, followed by the address.
    static constexpr int TextTesting = 1038;
    // Followed by the path of the missing file.
    static constexpr int TextFirmwareMissing = 1060;
    static constexpr int TextUpdaterMissing = 1061;
    static constexpr int TextUpdaterNotStarted = 1062;
    // Followed by the exit status.
    static constexpr int TextUpdaterEnded = 1063;
    static constexpr int TextUpdaterCrashed = 1064;
    static constexpr int TextUpdaterStillRuns = 1065;

    UpdateDialog(AppState& state, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~UpdateDialog() override;

    // The main window sets the network mode before every showing; it is the only mode.
    int formType = NetworkMode;
    // Outcome of the last echo request: 0 none yet, 1 a reply, 2 no reply.
    int echoResult = 0;

    // The echo requests go through this client; tests put their own in. Null means the
    // platform's ICMP echo.
    void setEchoClient(EchoClient* client) { echoClient_ = client; }
    // The clock of the test's five-second limit; tests may replace it.
    MillisecondClock pingClock = monotonicMilliseconds;
    // Run at every press of the update button before anything is tested or sent: the
    // checks and the compile run of the open configuration as it is now (it may have changed
    // since the dialog opened). False, or an AppError, ends the press; it has told the user.
    std::function<bool()> prepareImages;
    // What the live monitor saw of the open configuration, for the hand-over report; nothing
    // (or no hook) when no monitor runs for it.
    std::function<std::optional<CommissioningSummary>()> commissioning;
    // Runs the report's dialog (customer, site, serial number, firmware) modally; the
    // configurator runs it as its other dialogs.
    std::function<int(QDialog&)> runReportDialog = [](QDialog& dialog) { return dialog.exec(); };
    // Starts the updater and waits for it (startProgram with no arguments, normal window).
    std::function<StartProgramResult(const QString& program)> startUpdater;

    void applyTexts();
    void prepareShowing();
    bool sendEcho();
    void updateClicked();
    // Saves the hand-over report of the open configuration as a PDF the user picks.
    void saveHandoverReport();
    // The four edit texts joined by ".", exactly as typed.
    QString addressText() const;
    // While the test or the updater runs, the update button, Cancel and the close box rest.
    bool isBusy() const { return busy_; }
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
    QLabel* updateOptionLabel_ = nullptr;
    QComboBox* updateOptions_ = nullptr;
    QCheckBox* readBackCheckBox_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    QPushButton* reportButton_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    void buildTitlePanel();
    void buildAddressPanel();
    void buildOptionsPanel();
    void buildButtonPanel();
    void layOutPanels();
    void addressKeyPressed(QLineEdit* edit);
    void showTesting(bool testing);
    EchoClient& echoClient() { return echoClient_ ? *echoClient_ : *platformEcho_; }
    // The firmware (when the option sends it) and the updater must be there before anything
    // is tested or written; a missing one is named.
    bool filesNeededArePresent(int option);
    void showUpdaterOutcome(const StartProgramResult& ran);

    AppState& state_;
    UserDialogs& dialogs_;
    EchoClient* echoClient_ = nullptr;
    std::unique_ptr<IcmpEchoClient> platformEcho_;
    bool busy_ = false;
};
