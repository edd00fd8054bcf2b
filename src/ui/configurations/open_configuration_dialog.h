#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

struct AppState;
class UserDialogs;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Lists the configurations under PROJECTS and returns the one chosen (chosenName).
// Beside the list the selected configuration can be duplicated, renamed, deleted or
// exported to an archive, or compared with the open one (two selected ones are compared with
// each other), or made the template of a series; an archive is imported as a new
// configuration. A filter narrows a long list.
class OpenConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    OpenConfigurationDialog(AppState& state, UserDialogs& dialogs, QWidget* parent = nullptr);

    void applyTexts();
    // The name the dialog returns; kept between showings, empty before the first.
    const QString& chosenName() const { return nameConf_; }

    // The import of an archive file as Import does it after its file picker: the archive is
    // checked, the name asked for and the configuration made. Gives the new configuration's
    // name, or "" when the question was cancelled.
    QString importArchiveFile(const QString& file);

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
    QPushButton* seriesButton_ = nullptr;
    QLineEdit* filterEdit_ = nullptr;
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
    void seriesFromSelected();
    // Shows the names holding the filter's text (letter case aside) and keeps one selected.
    void applyFilter();

    AppState& state_;
    UserDialogs& dialogs_;
    QStringList names_;
    QString nameConf_;
    QLabel* descriptionLabel_ = nullptr;
    QLabel* captionLabel_ = nullptr;
};
