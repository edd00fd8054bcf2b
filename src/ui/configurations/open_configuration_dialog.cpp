/*
 * Lists the configurations in the workspace and lets the user open one or manage them: duplicate,
 * rename, delete, export to an archive, import from one, compare and make a series. showEvent
 * reloads the names from disk and preselects the open configuration. refill reloads the list after
 * a management step and selects a given name. applyFilter hides the names that do not contain the
 * filter text and moves the current row to a shown name. nameConf_ follows the current row and
 * holds the name that OK and a double click leave behind. Each management button runs inside
 * runStep, so an error it throws is shown through dialogs_.
 */
#include "ui/configurations/open_configuration_dialog.h"

#include "archive/archive_file_name.h"
#include "archive/archive_secrets.h"
#include "archive/configuration_archive.h"
#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/text_index.h"
#include "compare/configuration_diff.h"
#include "manage/configuration_management.h"
#include "ui/configurations/configuration_compare_dialog.h"
#include "ui/configurations/series_dialog.h"
#include "ui/error_handler.h"
#include "ui/on_demand/on_demand_features.h"
#include "ui/user_dialogs.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"
#include "workspace/app_state.h"
#include "workspace/configurations.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

OpenConfigurationDialog::OpenConfigurationDialog(AppState& state, UserDialogs& dialogs,
                                                 QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs) {
    setObjectName(QStringLiteral("OpenConfigurationDialog"));
    applyBaseFont(this);
    resize(480, 351);
    setMinimumSize(360, 260);

    // The header sits above a layout so that the list follows the window's size.
    auto* header = new QWidget(this);
    header->setFixedHeight(60);
    descriptionLabel_ = addHeader(header, 12, 6, 38).description;

    captionLabel_ = new QLabel(this);
    captionLabel_->setObjectName(QStringLiteral("captionLabel"));
    configurationList_ = new QListWidget(this);
    configurationList_->setObjectName(QStringLiteral("configurationList"));
    // Two may be selected, to compare them with each other.
    configurationList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    okButton_ = new QPushButton(this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setFixedSize(80, 28);
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setFixedSize(80, 28);
    cancelButton_->setAutoDefault(false);

    // Handling of whole configurations, beside the list.
    auto* manage = new QVBoxLayout;
    // Each button is added to the management column in call order; autoDefault is off so that
    // Enter still reaches OK.
    const auto manageButton = [this, manage](const char* name) {
        auto* button = new QPushButton(this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        manage->addWidget(button);
        return button;
    };
    duplicateButton_ = manageButton("duplicateButton");
    renameButton_ = manageButton("renameButton");
    deleteButton_ = manageButton("deleteButton");
    manage->addSpacing(12);
    exportButton_ = manageButton("exportButton");
    importButton_ = manageButton("importButton");
    manage->addSpacing(12);
    compareButton_ = manageButton("compareButton");
    manage->addSpacing(12);
    seriesButton_ = manageButton("seriesButton");
    manage->addStretch();
    filterEdit_ = new QLineEdit(this);
    filterEdit_->setObjectName(QStringLiteral("filterEdit"));
    filterEdit_->setClearButtonEnabled(true);
    auto* listAndManage = new QHBoxLayout;
    listAndManage->addWidget(configurationList_, 1);
    listAndManage->addLayout(manage);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 0, 12, 12);
    body->setSpacing(6);
    body->addWidget(captionLabel_);
    body->addWidget(filterEdit_);
    body->addLayout(listAndManage, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(body, 1);

    // A row of -1, from a cleared list or from no current row, leaves nameConf_ as it was.
    connect(configurationList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) nameConf_ = configurationList_->item(row)->text();
    });
    connect(configurationList_, &QListWidget::itemSelectionChanged, this,
            &OpenConfigurationDialog::applySelection);
    // OK only accepts; the chosen name is whatever nameConf_ holds at that moment.
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    // A double click on a name opens it, as OK does.
    connect(configurationList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) {
                if (!item) return;
                nameConf_ = item->text();
                accept();
            });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Turns a member function into a slot that runs it through runStep, so the seven management
    // buttons share one error path.
    const auto step = [this](void (OpenConfigurationDialog::*action)()) {
        return [this, action] { runStep(dialogs_, [this, action] { (this->*action)(); }); };
    };
    connect(duplicateButton_, &QPushButton::clicked, this,
            step(&OpenConfigurationDialog::duplicateSelected));
    connect(renameButton_, &QPushButton::clicked, this,
            step(&OpenConfigurationDialog::renameSelected));
    connect(deleteButton_, &QPushButton::clicked, this,
            step(&OpenConfigurationDialog::deleteSelected));
    connect(exportButton_, &QPushButton::clicked, this,
            step(&OpenConfigurationDialog::exportSelected));
    connect(importButton_, &QPushButton::clicked, this,
            step(&OpenConfigurationDialog::importArchive));
    connect(compareButton_, &QPushButton::clicked, this,
            step(&OpenConfigurationDialog::compareSelected));
    connect(seriesButton_, &QPushButton::clicked, this,
            step(&OpenConfigurationDialog::seriesFromSelected));
    // The filter is applied again on every change of the text, the clear button included.
    connect(filterEdit_, &QLineEdit::textChanged, this, &OpenConfigurationDialog::applyFilter);
    applyTexts();
    keepOnScreen(this);
}

void OpenConfigurationDialog::applyTexts() {
    const TextTable& t = state_.texts;
    setWindowTitle(t.text(TextOpenConfiguration));
    setFittedText(descriptionLabel_, t.text(TextOpenExistingConfiguration));
    captionLabel_->setText(t.text(TextListAvaliableConfigurations));
    configurationList_->setToolTip(t.text(TextSelectFromThisList));
    okButton_->setText(t.text(TextOpenConfigurationOK));
    okButton_->setToolTip(t.text(TextOpenSelectedConfiguration));
    cancelButton_->setText(t.text(TextOpenConfigurationCancel));
    cancelButton_->setToolTip(t.text(TextCancelOpenConfiguration));
    duplicateButton_->setText(t.text(TextDuplicate));
    duplicateButton_->setToolTip(t.text(TextCopySelectedConfigurationUnder));
    renameButton_->setText(t.text(TextRename));
    renameButton_->setToolTip(t.text(TextGiveSelectedConfigurationNew));
    deleteButton_->setText(t.text(TextDelete));
    deleteButton_->setToolTip(t.text(TextMoveSelectedConfigurationTrash));
    exportButton_->setText(t.text(TextArchiveExport));
    exportButton_->setToolTip(t.text(TextSaveSelectedConfigurationOne));
    importButton_->setText(t.text(TextArchiveImport));
    importButton_->setToolTip(t.text(TextMakeNewConfigurationFrom));
    compareButton_->setText(t.text(TextCompare));
    seriesButton_->setText(t.text(TextSeries));
    seriesButton_->setToolTip(t.text(TextSeriesHint));
    filterEdit_->setPlaceholderText(t.text(TextConfigurationFilterHint));
    // Called last, so the enabled states and the compare tooltip match the texts just set.
    applySelection();
}

void OpenConfigurationDialog::applySelection() {
    const QStringList selected = selectedNames();
    const bool one = selected.size() == 1;
    // With exactly one name selected, or none, the single-configuration actions are enabled; with
    // two or more they are off, because each of them acts on one name only.
    for (QPushButton* button :
         {okButton_, duplicateButton_, renameButton_, deleteButton_, exportButton_})
        button->setEnabled(one || selected.isEmpty());
    // A configuration compared with itself says nothing: not offered.
    compareButton_->setEnabled(!one || !isOpenConfiguration(selected.first()));
    const TextTable& t = state_.texts;
    // The tooltip follows the count: two selected names are compared with each other, more than
    // two are refused, and one or none means a comparison with the open configuration.
    compareButton_->setToolTip(selected.size() == 2 ? t.text(TextCompareTwoSelected)
                               : selected.size() > 2
                                   ? t.text(TextSelectOneOrTwoToCompare)
                                   : t.text(TextCompareSelectedConfigurationWith));
}

void OpenConfigurationDialog::showEvent(QShowEvent* event) {
    // The names are read from disk on every show, so configurations added or removed outside the
    // dialog appear.
    loadConfigurationList();
    fillAndPreselect();
    QDialog::showEvent(event);
}

void OpenConfigurationDialog::loadConfigurationList() {
    // listConfigurations reads the configurations folder again on each call.
    names_ = listConfigurations(state_.workspace.configurationsDir);
    // In the order a person looks for a name, not the file system's.
    sortConfigurationNames(names_);
}

void OpenConfigurationDialog::fillAndPreselect() {
    configurationList_->clear();
    configurationList_->addItems(names_);
    const QString current =
        openConfigurationName(state_.workspace.configurationsDir, state_.configurationDir);
    // The open configuration is preselected when it is listed, otherwise the first row is.
    const int found = findConfigurationName(names_, current);
    if (found >= 0)
        configurationList_->setCurrentRow(found);
    else if (!names_.isEmpty())
        configurationList_->setCurrentRow(0);
    // An empty list selects nothing and chosenName keeps its value.
    if (configurationList_->currentRow() >= 0)
        nameConf_ = configurationList_->currentItem()->text();
    // Applied last, so a preselected row that the current filter hides moves to the first shown
    // row.
    applyFilter();
}

// Like fillAndPreselect, but selects the given name by an exact, case-sensitive match. When the
// name is missing, for example the empty name after a delete, the first row is selected, or
// nothing when the list is empty.
void OpenConfigurationDialog::refill(const QString& name) {
    loadConfigurationList();
    configurationList_->clear();
    configurationList_->addItems(names_);
    const int found = names_.indexOf(name);
    configurationList_->setCurrentRow(found >= 0 ? found : (names_.isEmpty() ? -1 : 0));
    if (configurationList_->currentRow() >= 0)
        nameConf_ = configurationList_->currentItem()->text();
    applyFilter();
}

void OpenConfigurationDialog::applyFilter() {
    const QString filter = filterEdit_->text().trimmed();
    int firstShown = -1;
    for (int row = 0; row < configurationList_->count(); ++row) {
        // The match is a case-insensitive substring match, so an empty or all-space filter shows
        // every row.
        const bool shown = filter.isEmpty() || configurationList_->item(row)->text().contains(
                                                   filter, Qt::CaseInsensitive);
        configurationList_->setRowHidden(row, !shown);
        if (shown && firstShown < 0) firstShown = row;
    }
    // What OK opens is always a name the list shows.
    const int current = configurationList_->currentRow();
    // The current row is moved only when there is none or when it is hidden; a shown current row
    // stays.
    if (current < 0 || configurationList_->isRowHidden(current)) {
        if (firstShown >= 0)
            configurationList_->setCurrentRow(firstShown);
        else
            configurationList_->setCurrentRow(-1);
    }
    // OK stays enabled when a row is shown, and also when the list is empty; it is disabled only
    // when the filter hides every row.
    okButton_->setEnabled(firstShown >= 0 || configurationList_->count() == 0);
}

// The names come in list order, not in the order they were clicked, so in a comparison the left
// side is the upper name.
QStringList OpenConfigurationDialog::selectedNames() const {
    QStringList names;
    for (int row = 0; row < configurationList_->count(); ++row)
        if (configurationList_->item(row)->isSelected())
            names.append(configurationList_->item(row)->text());
    return names;
}

// The current item, or an empty name when there is none or it is hidden; each single-name action
// returns at once on an empty name.
QString OpenConfigurationDialog::selectedName() const {
    const QListWidgetItem* item = configurationList_->currentItem();
    return item && !item->isHidden() ? item->text() : QString();
}

bool OpenConfigurationDialog::isOpenConfiguration(const QString& name) const {
    const QString open =
        openConfigurationName(state_.workspace.configurationsDir, state_.configurationDir);
    // The comparison ignores case; an empty open name means no configuration is open, so no name
    // matches.
    return !open.isEmpty() && open.compare(name, Qt::CaseInsensitive) == 0;
}

void OpenConfigurationDialog::duplicateSelected() {
    const QString name = selectedName();
    if (name.isEmpty()) return;
    // The question is prefilled with the current name; an empty answer stops before anything is
    // copied.
    const QString copy = dialogs_.askText(state_.texts.text(TextNameCopy1).arg(name), name);
    if (copy.isEmpty()) return;
    const QString& configurations = state_.workspace.configurationsDir;
    // A refused name is explained as New Configuration explains it: refusalMessage gives
    // the rule with the refusal, for every road that makes a configuration.
    duplicateConfiguration(QDir(configurations).filePath(name), configurations, copy, state_.texts);
    // The copy is selected once the list is reloaded, or the first row when it is not found in the
    // folder.
    refill(copy);
}

void OpenConfigurationDialog::renameSelected() {
    const QString name = selectedName();
    if (name.isEmpty()) return;
    const QString newName = dialogs_.askText(state_.texts.text(TextNewName1).arg(name), name);
    // An unchanged name does nothing, so renaming a folder onto itself is never attempted.
    if (newName.isEmpty() || newName == name) return;
    // Asked before the rename, while the old name still matches the open configuration.
    const bool wasOpen = isOpenConfiguration(name);
    renameConfiguration(QDir(state_.workspace.configurationsDir).filePath(name), newName,
                        state_.texts);
    // The open configuration follows its folder, and is remembered under its new name.
    if (wasOpen) {
        // The open configuration is opened again under its new name, and the settings are saved so
        // that the new name is remembered.
        state_.openConfiguration(newName);
        state_.saveSettings();
    }
    refill(newName);
}

void OpenConfigurationDialog::deleteSelected() {
    const QString name = selectedName();
    if (name.isEmpty()) return;
    // The open name is passed to deleteConfiguration, which gets it whether or not the question
    // was asked.
    const QString open =
        openConfigurationName(state_.workspace.configurationsDir, state_.configurationDir);
    // The open configuration is refused before any question.
    // Enter alone keeps the configuration: No is the default answer.
    if (!isOpenConfiguration(name) &&
        !dialogs_.askYesNoDefaultNo(state_.texts.text(TextDeleteConfiguration1Moved).arg(name)))
        return;
    deleteConfiguration(state_.workspace.configurationsDir, name, open);
    // An empty name makes refill select the first remaining row.
    refill(QString());
}

void OpenConfigurationDialog::exportSelected() {
    const QString name = selectedName();
    if (name.isEmpty()) return;
    const TextTable& t = state_.texts;
    // The suggested file sits in the data folder and is named after the configuration with the
    // archive suffix.
    const QString suggested =
        QDir(state_.workspace.dataDir).filePath(name + ArchiveFileName::Suffix);
    QString file = dialogs_.pickSaveFile(
        t.text(TextExportConfiguration), suggested,
        ArchiveFileName::dialogFilter(t.text(TextConfigurationArchiveZipZip)));
    if (file.isEmpty()) return;
    // exportPath settles the final file name first, so the overwrite question is asked about the
    // file that will actually be written.
    file = ArchiveFileName::exportPath(file);
    if (QFileInfo::exists(file) && !dialogs_.askYesNo(t.text(TextFileExists))) return;
    // What each answer means is said in the question: the archive is what gets e-mailed, so
    // Enter alone leaves the secrets out.
    const UserDialogs::Answer secrets = dialogs_.askYesNoCancelDefaultNo(
        t.text(TextShouldArchive1Hold).arg(name) + QStringLiteral("\n\n") +
        t.text(TextYesArchiveHoldsMQTT) + QStringLiteral("\n\n") +
        t.text(TextNoPasswordsAreWritten));
    // Cancel stops before anything is written.
    if (secrets == UserDialogs::Answer::Cancel) return;
    const bool included = secrets == UserDialogs::Answer::Yes;
    // exportConfiguration returns the names of the files it left out, which the warning below
    // lists.
    const QStringList leftOut = onDemandFeatures(t).exportConfiguration(
        QDir(state_.workspace.configurationsDir).filePath(name), file,
        included ? ArchiveSecrets::Included : ArchiveSecrets::LeftOut);
    dialogs_.showInformation(t.text(included ? TextArchiveSaved : TextArchiveSavedWithoutSecrets)
                                 .arg(name, QDir::toNativeSeparators(file)));
    // Each file left out by name, as the import will ask for them again.
    if (const QString note = leftOutNote(leftOut, t); !note.isEmpty()) dialogs_.showWarning(note);
}

void OpenConfigurationDialog::importArchive() {
    const TextTable& t = state_.texts;
    const QString file = dialogs_.pickOpenFile(
        t.text(TextImportConfiguration), state_.workspace.dataDir,
        ArchiveFileName::dialogFilter(t.text(TextConfigurationArchiveZipZip)));
    // An empty name means no file was picked.
    if (!file.isEmpty()) importArchiveFile(file);
}

// Returns the name given to the imported configuration, or an empty string when the name question
// is declined.
QString OpenConfigurationDialog::importArchiveFile(const QString& file) {
    const TextTable& t = state_.texts;
    // A file that is no configuration archive is refused before a name is asked for.
    onDemandFeatures(t).checkConfigurationArchive(file, t);
    const QString name = dialogs_.askText(t.text(TextNameImportedConfiguration),
                                          ArchiveFileName::configurationName(file));
    if (name.isEmpty()) return {};
    const ImportedConfiguration imported =
        onDemandFeatures(t).importConfiguration(file, state_.workspace.configurationsDir, name, t);
    // The list is reloaded before the message, so the imported name is already selected behind it.
    refill(name);
    dialogs_.showInformation(t.text(TextImported).arg(name, QDir::toNativeSeparators(file)));
    // Any secrets the archive did not hold are named here, to be entered again.
    const QString note = secretsToEnterNote(name, imported.secretsToEnter, t);
    if (!note.isEmpty()) dialogs_.showWarning(note);
    return name;
}

void OpenConfigurationDialog::compareSelected() {
    const QStringList selected = selectedNames();
    // Without a selection nothing is compared.
    if (selected.isEmpty()) return;
    const TextTable& t = state_.texts;
    if (selected.size() > 2) {
        dialogs_.showInformation(t.text(TextSelectOneOrTwoToCompare));
        return;
    }
    const QDir configurations(state_.workspace.configurationsDir);
    // The upper selected name is always the left side.
    QString left = selected.first();
    QString right;
    QString rightDir;
    if (selected.size() == 2) {
        right = selected.at(1);
        rightDir = configurations.filePath(right);
    } else {
        right = openConfigurationName(state_.workspace.configurationsDir, state_.configurationDir);
        rightDir = state_.configurationDir;
        if (right.isEmpty()) {
            dialogs_.showInformation(t.text(TextOpenConfigurationFirstCompare));
            return;
        }
        // Offered for the others only; a key press may still get here.
        if (isOpenConfiguration(left)) {
            dialogs_.showInformation(t.text(TextSelectOneOrTwoToCompare));
            return;
        }
    }
    // The two folders are compared left to right, matching the order of the grid's columns.
    const ConfigurationDiff diff = compareConfigurations(configurations.filePath(left), rightDir);
    // Identical configurations get a message instead of an empty grid.
    if (diff.isEmpty()) {
        dialogs_.showInformation(t.text(TextConfigurations12Are).arg(left, right));
        return;
    }
    // The grid dialog is parented to this dialog and runs modally, so the list waits until it
    // closes.
    ConfigurationCompareDialog view(diff, left, right, t, this);
    runModal(view);
}

void OpenConfigurationDialog::seriesFromSelected() {
    const QString name = selectedName();
    if (name.isEmpty()) return;
    // The series dialog starts from the current name and runs modally before the list is reloaded.
    SeriesDialog series(state_, dialogs_, name, this);
    runModal(series);
    // The series may have made configurations: the list shows them.
    refill(name);
}
