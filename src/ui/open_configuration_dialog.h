#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

struct AppState;
class UserDialogs;
class QLabel;
class QListWidget;
class QPushButton;

// Lists the configurations under PROJECTS and returns the one chosen (Name_Conf).
// Beside the list the selected configuration can be duplicated, renamed, deleted or
// exported to an archive, or compared with the open one; an archive is imported as a new
// configuration.
class OpenConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    OpenConfigurationDialog(AppState& state, UserDialogs& dialogs, QWidget* parent = nullptr);

    void Set_Lang();
    // The name the dialog returns; kept between showings, empty before the first.
    const QString& Name_Conf() const { return nameConf_; }

    QListWidget* ListBox1 = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Duplicate = nullptr;
    QPushButton* Btn_Rename = nullptr;
    QPushButton* Btn_Delete = nullptr;
    QPushButton* Btn_Export = nullptr;
    QPushButton* Btn_Import = nullptr;
    QPushButton* Btn_Compare = nullptr;

    // Runs the comparison view modally; tests put their own in.
    std::function<int(QDialog&)> runModal = [](QDialog& dialog) { return dialog.exec(); };

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Load_Existing_Configuration();
    void fillAndPreselect();
    // Lists the configurations anew and selects `name` (or the first).
    void refill(const QString& name);
    QString selectedName() const;
    bool isOpenConfiguration(const QString& name) const;
    void duplicateSelected();
    void renameSelected();
    void deleteSelected();
    void exportSelected();
    void importArchive();
    void compareSelected();

    AppState& state_;
    UserDialogs& dialogs_;
    QStringList names_;
    QString nameConf_;
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
};
