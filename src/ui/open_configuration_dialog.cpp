/*
 * Lists the configurations found in the workspace's projects folder and lets the user pick one.
 * The chosen name is kept in nameConf_ for the caller; the dialog itself opens nothing. Each
 * showing reloads the list and preselects the configuration open now, else the first one. The list
 * grows with the window through layouts below a fixed-height header, and Set_Lang fills every text
 * from the program's table.
 */
#include "ui/open_configuration_dialog.h"

#include "ui/screen_fit.h"
#include "ui/ui_style.h"
#include "workspace/app_state.h"
#include "workspace/configurations.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

OpenConfigurationDialog::OpenConfigurationDialog(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("OpenConfigurationDialog"));
    applyBaseFont(this);
    resize(377, 351);
    setMinimumSize(260, 220);

    // The header sits above a layout so that the list follows the window's size.
    auto* header = new QWidget(this);
    // addHeader draws at fixed coordinates, so its holder gets a fixed height to keep the layout
    // from squeezing it.
    header->setFixedHeight(60);
    L_SW_Desc = addHeader(header, 12, 6, 38).description;

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setFixedSize(80, 28);
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setFixedSize(80, 28);
    Btn_Cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 0, 12, 12);
    body->setSpacing(6);
    body->addWidget(Label1);
    // Stretch 1 gives the list all the extra height; the label and the buttons keep their size.
    body->addWidget(ListBox1, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(body, 1);

    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // currentRowChanged sends -1 when the list is cleared, and the guard keeps the last name
        // then.
        if (row >= 0) nameConf_ = ListBox1->item(row)->text();
    });
    // OK accepts even with nothing selected, and nameConf_ then keeps its earlier value.
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    keepOnScreen(this);
}

void OpenConfigurationDialog::Set_Lang() {
    const TextTable& t = state_.texts;
    setWindowTitle(t.text(200));
    setFittedText(L_SW_Desc, t.text(201));
    Label1->setText(t.text(202));
    ListBox1->setToolTip(t.text(205));
    Btn_OK->setText(t.text(203));
    Btn_OK->setToolTip(t.text(206));
    Btn_Cancel->setText(t.text(204));
    Btn_Cancel->setToolTip(t.text(207));
}

void OpenConfigurationDialog::showEvent(QShowEvent* event) {
    // Read anew on each showing, so configurations created or deleted since the last showing are
    // listed.
    Load_Existing_Configuration();
    fillAndPreselect();
    QDialog::showEvent(event);
}

void OpenConfigurationDialog::Load_Existing_Configuration() {
    names_ = listConfigurations(state_.workspace.projectsDir);
}

void OpenConfigurationDialog::fillAndPreselect() {
    ListBox1->clear();
    ListBox1->addItems(names_);
    const QString current = openConfigurationName(state_.workspace.projectsDir, state_.projectDir);
    // When the open configuration is not in the list, the index is negative and the first name is
    // chosen instead.
    const int found = Search_Open_Conf(names_, current);
    if (found >= 0)
        ListBox1->setCurrentRow(found);
    else if (!names_.isEmpty())
        ListBox1->setCurrentRow(0);
    // An empty list selects nothing and Name_Conf keeps its value.
    if (ListBox1->currentRow() >= 0) nameConf_ = ListBox1->currentItem()->text();
}
