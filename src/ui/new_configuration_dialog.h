#pragma once

#include <QDialog>

struct AppState;
class UserDialogs;
class QLabel;
class QLineEdit;
class QPushButton;

// Creates a new, empty configuration (a directory with its "bin" folder) and opens it.
class NewConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    NewConfigurationDialog(AppState& state, UserDialogs& dialogs, QWidget* parent = nullptr);

    void Set_Lang();

    QLineEdit* E_New_Proj = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    AppState& state_;
    UserDialogs& dialogs_;
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
};
