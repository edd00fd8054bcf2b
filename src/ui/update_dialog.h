#pragma once

#include "report/report_data.h"

#include "device/reachability.h"
#include "workspace/start_program.h"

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
    int Form_Type = NetworkMode;
    // Outcome of the last echo request: 0 none yet, 1 a reply, 2 no reply.
    int ping_res = 0;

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
    // Starts the updater and waits for it (Start_Program with no arguments, normal window).
    std::function<StartProgramResult(const QString& program)> startUpdater;

    void Set_Lang();
    void FormShow();
    bool Send_Ping();
    void Btn_UpdateClick();
    // Saves the hand-over report of the open configuration as a PDF the user picks.
    void saveHandoverReport();
    // The four edit texts joined by ".", exactly as typed.
    QString addressText() const;
    // While the test or the updater runs, the update button, Cancel and the close box rest.
    bool isBusy() const { return busy_; }
    // Cancel, Escape and the close box; ignored while busy.
    void reject() override;

    QFrame* P_Title = nullptr;
    QFrame* P_IP_Address = nullptr;
    QFrame* P_Options = nullptr;
    QFrame* P_Button = nullptr;
    QFrame* P_Status = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* L_IP_Address = nullptr;
    std::array<QLineEdit*, 4> E_IP{}; // E_IP1 to E_IP4
    QLabel* L_Update_Option = nullptr;
    QComboBox* CB_Update_Options = nullptr;
    QCheckBox* CB_Update_Option_Read_Back = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Update = nullptr;
    QPushButton* Btn_Report = nullptr;
    QLabel* L_Status = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTitlePanel();
    void buildAddressPanel();
    void buildOptionsPanel();
    void buildButtonPanel();
    void layOutPanels();
    void KeyPress(QLineEdit* edit);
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
