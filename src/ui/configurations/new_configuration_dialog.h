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

    void applyTexts();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* nameEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    void okClicked();

    AppState& state_;
    UserDialogs& dialogs_;
    QLabel* descriptionLabel_ = nullptr;
    QLabel* captionLabel_ = nullptr;
};
