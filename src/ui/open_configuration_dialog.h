#pragma once

#include <QDialog>
#include <QStringList>

struct AppState;
class QLabel;
class QListWidget;
class QPushButton;

// Lists the configurations under PROJECTS and returns the one chosen (Name_Conf).
class OpenConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    OpenConfigurationDialog(AppState& state, QWidget* parent = nullptr);

    void Set_Lang();
    // The name the dialog returns; kept between showings, empty before the first.
    const QString& Name_Conf() const { return nameConf_; }

    QListWidget* ListBox1 = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Load_Existing_Configuration();
    void fillAndPreselect();

    AppState& state_;
    QStringList names_;
    QString nameConf_;
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
};
