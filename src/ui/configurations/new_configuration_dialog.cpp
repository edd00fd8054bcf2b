/*
 * Asks for a name, creates a configuration under the workspace's configurations folder and opens
 * it. The constructor places its widgets at fixed positions in a fixed-size window. applyTexts
 * sets every visible text from the application's text table, and showEvent empties the name field
 * each time the dialog appears. okClicked checks the data folder, creates the configuration and
 * opens it, and closes the dialog only when all of this succeeds. OK runs inside runStep, so a
 * reason thrown during creation is shown through dialogs_.
 */
#include "ui/configurations/new_configuration_dialog.h"

#include "common/text_index.h"
#include "ui/error_handler.h"
#include "ui/main_window/data_folder_notice.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"
#include "workspace/app_state.h"
#include "workspace/configurations.h"
#include "workspace/data_folder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

NewConfigurationDialog::NewConfigurationDialog(AppState& state, UserDialogs& dialogs,
                                               QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs) {
    setObjectName(QStringLiteral("NewConfigurationDialog"));
    applyBaseFont(this);
    // The fixed size matches the hard-coded geometries below, which no layout moves.
    setFixedSize(331, 162);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    descriptionLabel_ = addHeader(this, 12, 6, 38).description;

    captionLabel_ = new QLabel(this);
    captionLabel_->setObjectName(QStringLiteral("captionLabel"));
    captionLabel_->move(12, 68);

    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(QStringLiteral("nameEdit"));
    nameEdit_->setGeometry(12, 86, 307, 24);

    okButton_ = new QPushButton(this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setGeometry(151, 124, 80, 28);
    okButton_->setDefault(true); // Enter in the name field runs OK
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setGeometry(239, 124, 80, 28);
    cancelButton_->setAutoDefault(false);

    // runStep wraps okClicked so that an error thrown while creating the configuration is shown
    // rather than passed on to the event loop.
    connect(okButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { okClicked(); }); });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Called after every widget exists, because applyTexts writes to all of them.
    applyTexts();
    keepOnScreen(this);
}

void NewConfigurationDialog::applyTexts() {
    const TextTable& t = state_.texts;
    setWindowTitle(t.text(TextCreateNewConfiguration));
    setFittedText(descriptionLabel_, t.text(TextCreateNewConfiguration2));
    setFittedText(captionLabel_, t.text(TextNameNewConfiguration));
    nameEdit_->setToolTip(t.text(TextInsertHereNameNew));
    okButton_->setText(t.text(TextNewConfigurationOK));
    okButton_->setToolTip(t.text(TextConfirmNameNewConfiguration));
    cancelButton_->setText(t.text(TextNewConfigurationCancel));
    cancelButton_->setToolTip(t.text(TextCancelNewConfiguration));
}

void NewConfigurationDialog::showEvent(QShowEvent* event) {
    // Clearing on each show lets a reused dialog start with an empty name.
    nameEdit_->clear();
    nameEdit_->setFocus();
    QDialog::showEvent(event);
}

void NewConfigurationDialog::okClicked() {
    const QString name = nameEdit_->text();
    // A folder that cannot be written refuses every name: say why, not which names are valid.
    // Checked now, as the folder may have been set right since the start.
    if (const FolderProblem problem = prepareDataFolder(state_.workspace); !problem.none()) {
        dialogs_.showError(state_.texts.text(TextCannotCreate) + QLatin1Char('\n') +
                           dataFolderMessage(state_.texts, problem));
        return;
    }
    // A folder the system does not let us make throws its reason, shown by the step.
    const CreateConfigurationResult result =
        createConfiguration(state_.workspace.configurationsDir, name);
    // Any result other than Created shows why and keeps the dialog open with the name, so it can
    // be corrected.
    if (result != CreateConfigurationResult::Created) {
        dialogs_.showError(refusalMessage(result, state_.texts));
        return;
    }
    // The new configuration is opened before the dialog accepts, so the caller finds it already
    // open.
    state_.openConfiguration(name);
    accept();
}
