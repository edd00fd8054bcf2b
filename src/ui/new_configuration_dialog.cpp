/*
 * Asks for a name, creates a configuration of that name in the workspace's projects folder, opens
 * it through AppState and then closes with accept. The constructor places every widget at a fixed
 * position in a fixed-size dialog. Set_Lang fills all their texts from the program's table, so it
 * can run again after a change of language. Each showing starts with an empty name field. OK runs
 * Btn_OKClick inside runStep with the dialogs; on any refusal it shows an error and leaves the
 * dialog open.
 */
#include "ui/new_configuration_dialog.h"

#include "ui/data_folder_notice.h"
#include "ui/error_handler.h"
#include "ui/screen_fit.h"
#include "ui/ui_style.h"
#include "workspace/app_state.h"
#include "workspace/configurations.h"
#include "workspace/data_folder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int TextCreateNewConfiguration = 100;      // "Create New Configuration"
constexpr int TextCreateNewConfiguration2 = 101;     // "Create New Configuration"
constexpr int TextNameNewConfiguration = 102;        // "Name of the new Configuration"
constexpr int TextOK = 103;                          // "OK"
constexpr int TextCancel = 104;                      // "Cancel"
constexpr int TextInsertHereNameNew = 108;           // "Insert here the name of new configuration"
constexpr int TextConfirmNameNewConfiguration = 109; // "Confirm the Name of new Configuration"
constexpr int TextCancelNewConfiguration = 110;      // "Cancel the New Configuration"

// The caption put before the data folder's problem when no configuration can be created there.
constexpr int TextCannotCreate = 1451;

} // namespace

NewConfigurationDialog::NewConfigurationDialog(AppState& state, UserDialogs& dialogs,
                                               QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs) {
    setObjectName(QStringLiteral("NewConfigurationDialog"));
    applyBaseFont(this);
    // The positions below are absolute and assume this size, so changing it means moving the
    // widgets too.
    setFixedSize(331, 162);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // Only the header's description label is kept, for Set_Lang to fill.
    L_SW_Desc = addHeader(this, 12, 6, 38).description;

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(12, 68);

    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(12, 86, 307, 24);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(151, 124, 80, 28);
    Btn_OK->setDefault(true); // Enter in the name field runs OK
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(239, 124, 80, 28);
    // Without this, Cancel would become the default button while it has focus; this way Enter
    // keeps running OK.
    Btn_Cancel->setAutoDefault(false);

    // Btn_OKClick runs inside runStep with the dialogs rather than directly; the dialog closes
    // only through Btn_OKClick's accept.
    connect(Btn_OK, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { Btn_OKClick(); }); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Set_Lang writes into every widget, so it must come after all of them exist; keepOnScreen
    // comes last, once the size is set.
    Set_Lang();
    keepOnScreen(this);
}

void NewConfigurationDialog::Set_Lang() {
    const TextTable& t = state_.texts;
    setWindowTitle(t.text(TextCreateNewConfiguration));
    setFittedText(L_SW_Desc, t.text(TextCreateNewConfiguration2));
    setFittedText(Label1, t.text(TextNameNewConfiguration));
    E_New_Proj->setToolTip(t.text(TextInsertHereNameNew));
    Btn_OK->setText(t.text(TextOK));
    Btn_OK->setToolTip(t.text(TextConfirmNameNewConfiguration));
    Btn_Cancel->setText(t.text(TextCancel));
    Btn_Cancel->setToolTip(t.text(TextCancelNewConfiguration));
}

void NewConfigurationDialog::showEvent(QShowEvent* event) {
    // Cleared on every showing, so a dialog shown again never offers the previous name.
    E_New_Proj->clear();
    E_New_Proj->setFocus();
    QDialog::showEvent(event);
}

void NewConfigurationDialog::Btn_OKClick() {
    const QString name = E_New_Proj->text();
    // A folder that cannot be written refuses every name: say why, not which names are valid.
    // Checked now, as the folder may have been set right since the start.
    if (const FolderProblem problem = prepareDataFolder(state_.workspace); !problem.none()) {
        dialogs_.showError(state_.texts.text(TextCannotCreate) + QLatin1Char('\n') +
                           dataFolderMessage(state_.texts, problem));
        return;
    }
    // The name goes on as typed, with no trimming here; createConfiguration judges it and returns
    // the kind of refusal, which refusalMessage turns into text.
    const CreateConfigurationResult result =
        createConfiguration(state_.workspace.projectsDir, name);
    if (result != CreateConfigurationResult::Created) {
        dialogs_.showError(refusalMessage(result, state_.texts));
        return;
    }
    // The configuration is opened before accept, so it is already open when the dialog reports
    // acceptance.
    state_.openProject(name);
    accept();
}
