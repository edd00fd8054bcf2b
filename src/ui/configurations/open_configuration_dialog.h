#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

struct AppState;
class UserDialogs;
class QLabel;
class QListWidget;
class QPushButton;

// Lists the configurations under PROJECTS and returns the one chosen (chosenName).
// Beside the list the selected configuration can be duplicated, renamed, deleted or
// exported to an archive, or compared with the open one (two selected ones are compared with
// each other); an archive is imported as a new configuration.
class OpenConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    OpenConfigurationDialog(AppState& state, UserDialogs& dialogs, QWidget* parent = nullptr);

    void applyTexts();
    // The name the dialog returns; kept between showings, empty before the first.
    const QString& chosenName() const { return nameConf_; }

    // Runs the comparison view modally; tests put their own in.
    std::function<int(QDialog&)> runModal = [](QDialog& dialog) { return dialog.exec(); };

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* configurationList_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* duplicateButton_ = nullptr;
    QPushButton* renameButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QPushButton* compareButton_ = nullptr;
    void loadConfigurationList();
    void fillAndPreselect();
    // Lists the configurations anew and selects `name` (or the first).
    void refill(const QString& name);
    QString selectedName() const;
    // The selected names in list order.
    QStringList selectedNames() const;
    // The buttons that act on one configuration rest while several are selected; Compare rests
    // while only the open configuration is selected.
    void applySelection();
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
    QLabel* descriptionLabel_ = nullptr;
    QLabel* captionLabel_ = nullptr;
};
