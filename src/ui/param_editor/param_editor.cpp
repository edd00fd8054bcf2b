/*
 * Builds and runs the communication parameter editor: a dialog of nine collapsible panels whose
 * rows are made from paramRowDefs, with each value field registered in fields_ under its element
 * name. prepareShowing reads the parameter file into values_ and shows it; values() reads the
 * fields back into a copy of values_; arrangePanels passes those values to paramLayout and applies
 * the row visibility, enabled states and forced panel states it returns. okClicked saves through
 * saveUnlessChangedElsewhere and replaceParameters, looping to ask about a broken topic rule, and
 * accepts only after a save. FieldHistory gives undo across the fields, and the event filter
 * handles the point key in address bytes and wheel scrolling.
 */
#include "ui/param_editor/param_editor.h"

#include "common/app_error.h"
#include "common/text_index.h"
#include "configuration/broker_readiness.h"
#include "operations/parameter_save.h"
#include "params/comm_params_file.h"
#include "params/param_checks.h"
#include "params/param_rows.h"
#include "params/params_to_fill.h"
#include "params/secret_params.h"
#include "texts/error_text.h"
#include "topics/topic_checks.h"
#include "ui/broker_check/broker_check_button.h"
#include "ui/error_handler.h"
#include "ui/guarded_save.h"
#include "ui/param_editor/address_fields.h"
#include "ui/param_editor/field_history.h"
#include "ui/param_editor/input_limit.h"
#include "ui/param_editor/param_category_panel.h"
#include "ui/param_editor/secret_field.h"
#include "ui/unsaved_changes.h"
#include "ui/user_dialogs.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"
#include "workspace/app_session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The minimum row height is also the scroll bar's single step, so one wheel step moves the list by
// one row.
constexpr int RowPitch = 28;
constexpr int CaptionWidth = 160;
constexpr int RowMargin = 8;
constexpr int HeaderHeight = 62;

// Every key of fields_ is looked up here in showValues and values() to learn how its value is
// stored.
const ParamDef& defOf(const QString& element) {
    return commParamDefs().at(commParamPosition(element));
}

// The editor's mark on a field the checks need and the configuration does not hold yet.
constexpr const char* ToFillProperty = "qsToFill";
// Holds the tooltip a field had before it was marked, so that unmarking puts that tooltip back.
constexpr const char* HintProperty = "qsHintBeforeFill";
// Tells fieldsMarkedToFill whether a mark came from the broker list or from the plain list.
constexpr const char* ForBrokerProperty = "qsForBroker";

// A hint that holds no text (an entry without text is a single blank) shows no tooltip.
QString hintText(const TextTable& texts, int index) {
    // A negative index means the row has no hint.
    if (index < 0) return {};
    const QString hint = texts.text(index);
    return hint.trimmed().isEmpty() ? QString() : hint;
}

// byte counts from 0 and the element names from 1: prefix "IP" with byte 2 gives "IP3", the
// element of the field named E_IP3.
QString octetElement(const ParamRowDef& def, int byte) {
    return def.octetPrefix + QString::number(byte + 1);
}

// The certificate field a "..." button fills, by the value it shows.
CertificateField certificateFieldOf(const QString& element) {
    for (CertificateField f : {CertificateField::ServerCertificate, CertificateField::CaCertificate,
                               CertificateField::ClientCertificate, CertificateField::ClientKey})
        if (certificateElement(f) == element) return f;
    // A Certificate row whose element matches none of the four throws here while the editor is
    // being built.
    throw AppError(TextNoCertificateField, {element});
}

// The boxes and lists whose change runs the layout again; other fields never do.
bool changeRunsLayout(ParamRow row) {
    using enum ParamRow;
    // Rows matched here get their toggled or currentIndexChanged connected to layOutOnChange in
    // buildRow.
    switch (row) {
    case DeviceType:
    case WiFiMode:
    case SecureType:
    case WillFlag:
    case PublishConnection:
    case TlsEnable:
    case ServerAuth:
    case ClientAuth:
    case DhcpCable:
    case DhcpWiFi:
    case WiFiDhcp:
    case SecondSim:
        return true;
    default:
        return false;
    }
}

const char* panelObjectName(ParamPanel panel) {
    // The names are indexed by the ParamPanel value, so their order must follow the enum.
    static constexpr std::array<const char*, ParamPanelCount> PanelNames = {
        "CP_Select_Device", "CP_Eth_Conn", "CP_PROFIBUS", "CP_MQTT", "CP_Ethernet",
        "CP_TLS",           "CP_NTP",      "CP_WiFi",     "CP_GSM",
    };
    return PanelNames[static_cast<int>(panel)];
}

// A caption of fixed width keeps the fields of all rows starting at the same x.
QLabel* addCaption(const QString& rowName, QWidget* rowWidget) {
    auto* caption = new QLabel(rowWidget);
    caption->setObjectName(QStringLiteral("L_") + rowName);
    caption->setFixedWidth(CaptionWidth);
    // A longer translation takes a second line instead of being cut.
    caption->setWordWrap(true);
    rowWidget->layout()->addWidget(caption);
    return caption;
}

QCheckBox* addBox(const ParamRowDef& def, QWidget* rowWidget) {
    auto* box = new QCheckBox(rowWidget);
    box->setObjectName(QStringLiteral("CB_") + def.element);
    // A caption longer than the row is cut rather than widening the whole panel list.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    rowWidget->layout()->addWidget(box);
    return box;
}

} // namespace

// The order matters: buildPanels fills fields_ and rowWidgets_, which the tab order, the point
// chains, the wheel filter and showValues all read, and FieldHistory is made last so it connects
// to every field.
ParamEditor::ParamEditor(AppSession& state, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs) {
    setObjectName(QStringLiteral("ParamEditor"));
    applyBaseFont(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 8);
    layout->setSpacing(6);

    // 1. The software code in the header; the client area 460 by 700, only its height
    // may change.
    auto* header = new QWidget(this);
    header->setFixedHeight(HeaderHeight);
    descriptionLabel_ = addHeader(header, 4, 6, 40).description;
    descriptionLabel_->setObjectName(QStringLiteral("descriptionLabel"));
    layout->addWidget(header);

    panelList_ = new QScrollArea(this);
    panelList_->setObjectName(QStringLiteral("panelList"));
    // The panel list follows the viewport's width, and with no horizontal bar the rows fit the
    // fixed client width.
    panelList_->setWidgetResizable(true);
    panelList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A vertical bar that is always shown keeps the viewport width the same whether or not the
    // panels overflow.
    panelList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panelList_->verticalScrollBar()->setSingleStep(RowPitch);
    // Made without a parent; setWidget gives the scroll area ownership.
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("panels"));
    // 2. The nine panels, numbered, in their order (which is also the keyboard order).
    buildPanels(list);
    panelList_->setWidget(list);
    layout->addWidget(panelList_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okButton_ = new QPushButton(this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* button : {okButton_, cancelButton_}) {
        // Enter in a field does not confirm the dialog.
        button->setAutoDefault(false);
        button->setFixedHeight(28);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(okButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { okClicked(); }); });
    // Cancel goes to reject, which is overridden below to ask about unsaved edits first.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    // The height may shrink down to 300; the width is held at ClientWidth.
    setMinimumSize(ClientWidth, 300);
    setMaximumWidth(ClientWidth);
    resize(ClientWidth, ClientHeight);

    orderTabStops();
    linkPointKeyChains();
    watchWheel();
    // values_ still holds its default here; prepareShowing shows the file's values each time the
    // editor opens.
    showValues(values_);
    // 3. The layout, 4. the texts.
    arrangePanels();
    applyTexts();
    keepOnScreen(this);
    history_ = new FieldHistory(this, fields_, [this] { arrangePanels(); });
}

void ParamEditor::buildPanels(QWidget* list) {
    // The panels are stacked in enum order, and the stretch after them keeps collapsed panels at
    // the top.
    auto* panels = new QVBoxLayout(list);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(2);
    // The headers get their texts from applyTexts.
    for (int i = 0; i < ParamPanelCount; ++i) {
        const auto which = static_cast<ParamPanel>(i);
        auto* panel = new ParamCategoryPanel(QString(), list);
        panel->setObjectName(QLatin1String(panelObjectName(which)));
        panels_[i] = panel;
        panels->addWidget(panel);
    }
    panels->addStretch(1);

    // Each row goes into the panel panelOf names for it, in the order of paramRowDefs; rows_ is
    // indexed by the ParamRow value.
    for (const ParamRowDef& def : paramRowDefs()) {
        ParamCategoryPanel* panel = panels_[static_cast<int>(panelOf(def.row))];
        QWidget* rowWidget = buildRow(def, panel->content());
        panel->rows()->addWidget(rowWidget);
        rows_[static_cast<int>(def.row)] = rowWidget;
    }

    // The broker check reads the values on screen through values(), not the saved ones.
    brokerCheck_ = new BrokerCheckButton(
        state_, dialogs_, [this] { return values(); }, panel(ParamPanel::Mqtt)->content());
    panel(ParamPanel::Mqtt)->rows()->addWidget(brokerCheck_);

    // Only opening the MQTT panel runs the layout again; closing it changes nothing.
    connect(panel(ParamPanel::Mqtt), &ParamCategoryPanel::expandedChanged, this,
            [this](bool expanded) {
                if (expanded) arrangePanels();
            });
}

QWidget* ParamEditor::buildRow(const ParamRowDef& def, QWidget* parent) {
    const QString rowName = paramRowName(def.row);
    auto* rowWidget = new QWidget(parent);
    rowWidget->setObjectName(QStringLiteral("Row_") + rowName);
    rowWidget->setMinimumHeight(RowPitch);
    auto* layout = new QHBoxLayout(rowWidget);
    layout->setContentsMargins(RowMargin, 0, RowMargin, 0);
    layout->setSpacing(6);

    // Each kind fills only its own members of RowWidgets; applyTexts and the constructor test each
    // member for null.
    RowWidgets& widgets = rowWidgets_[static_cast<int>(def.row)];
    switch (def.kind) {
    case RowKind::TextField: {
        widgets.caption = addCaption(rowName, rowWidget);
        QLineEdit* edit = addLineEdit(def, rowWidget);
        widgets.field = edit;
        // Secret fields are masked, and prepareShowing masks them again at each opening.
        if (isSecretParam(def.element)) widgets.show = maskSecretField(edit);
        break;
    }
    case RowKind::Certificate: {
        widgets.caption = addCaption(rowName, rowWidget);
        QLineEdit* edit = addLineEdit(def, rowWidget);
        widgets.field = edit;
        auto* pick = new QToolButton(rowWidget);
        pick->setObjectName(QStringLiteral("Btn_") + def.element);
        pick->setText(QStringLiteral("..."));
        pick->setFixedSize(28, 24);
        layout->addWidget(pick);
        widgets.pick = pick;
        const CertificateField pressed = certificateFieldOf(def.element);
        // The button's clicks go to pickCertificate with the field the chosen name goes into.
        connect(pick, &QToolButton::clicked, this,
                [this, pressed, edit] { pickCertificate(pressed, edit); });
        break;
    }
    case RowKind::CheckBox:
        // A box row has no caption; the box shows the row's text itself.
        widgets.box = addBox(def, rowWidget);
        fields_.insert(def.element, widgets.box);
        break;
    case RowKind::PickList:
    case RowKind::FixedList: {
        widgets.caption = addCaption(rowName, rowWidget);
        auto* list = new QComboBox(rowWidget);
        list->setEditable(false);
        // The field fills the row; the longest entry must not widen the panel list.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(8);
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A FixedList is not put into fields_, so its value is neither shown from nor saved into
        // the parameters.
        if (def.kind == RowKind::FixedList) {
            list->setObjectName(QStringLiteral("CB_") + rowName);
            list->addItem(AutoBaudrate);
        } else {
            list->setObjectName(QStringLiteral("CB_") + def.element);
            // Lists with texts from the text table are filled by applyTexts.
            if (def.list->shownTexts.isEmpty()) list->addItems(def.list->entries);
            fields_.insert(def.element, list);
        }
        layout->addWidget(list);
        widgets.field = list;
        break;
    }
    case RowKind::Address:
        widgets.caption = addCaption(rowName, rowWidget);
        addAddress(def, rowWidget, widgets);
        break;
    case RowKind::BoxAddress:
        widgets.box = addBox(def, rowWidget);
        // The box takes the caption's width, so its bytes line up with the bytes of Address rows.
        widgets.box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        widgets.box->setFixedWidth(CaptionWidth);
        fields_.insert(def.element, widgets.box);
        addAddress(def, rowWidget, widgets);
        break;
    }
    // The caption's shortcut moves the focus to its field.
    if (widgets.caption && widgets.field) widgets.caption->setBuddy(widgets.field);

    if (changeRunsLayout(def.row)) {
        if (widgets.box)
            connect(widgets.box, &QCheckBox::toggled, this, [this] { layOutOnChange(); });
        else if (auto* list = qobject_cast<QComboBox*>(widgets.field))
            connect(list, &QComboBox::currentIndexChanged, this, [this] { layOutOnChange(); });
    }
    return rowWidget;
}

QLineEdit* ParamEditor::addLineEdit(const ParamRowDef& def, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("E_") + def.element);
    // A validator is only set when there is a limit to keep; the edit owns it.
    if (def.maxLength > 0 || def.digitsOnly)
        edit->setValidator(new InputLimit(def.maxLength, def.digitsOnly, edit));
    parent->layout()->addWidget(edit);
    fields_.insert(def.element, edit);
    return edit;
}

// The four bytes are registered under octet element names, for example "IP1" to "IP4", and the
// caption leads to the first byte.
void ParamEditor::addAddress(const ParamRowDef& def, QWidget* rowWidget, RowWidgets& widgets) {
    auto* address = new AddressFields(def.octetPrefix, rowWidget);
    rowWidget->layout()->addWidget(address);
    widgets.bytes = address->bytes();
    for (int i = 0; i < 4; ++i)
        fields_.insert(octetElement(def, i), widgets.bytes[i]);
    if (widgets.caption) widgets.caption->setBuddy(widgets.bytes[0]);
}

void ParamEditor::orderTabStops() {
    // Top to bottom as shown: each panel's header, then its fields, then the buttons (the
    // headers were made first and would otherwise all come before the first field).
    QList<QWidget*> stops;
    for (ParamCategoryPanel* holder : panels_) {
        stops.append(holder->header());
        // Only widgets that accept Tab focus are kept, so labels are left out.
        for (QWidget* w : holder->content()->findChildren<QWidget*>())
            if (w->focusPolicy() & Qt::TabFocus) stops.append(w);
    }
    stops << okButton_ << cancelButton_;
    // Each stop is linked to the next in turn, which gives the whole order.
    for (qsizetype i = 0; i + 1 < stops.size(); ++i)
        setTabOrder(stops[i], stops[i + 1]);
}

// The bytes of all rows in a chain form one sequence: two address rows give eight fields, and a
// point typed in the fourth byte of the first row moves to the first byte of the second; the last
// byte maps to nullptr.
void ParamEditor::linkPointKeyChains() {
    for (const QList<ParamRow>& chain : pointKeyChains()) {
        QList<QLineEdit*> fields;
        for (ParamRow r : chain)
            for (QLineEdit* byte : rowWidgets_[static_cast<int>(r)].bytes)
                fields.append(byte);
        for (int i = 0; i < fields.size(); ++i) {
            nextByte_.insert(fields[i], i + 1 < fields.size() ? fields[i + 1] : nullptr);
            fields[i]->installEventFilter(this);
        }
    }
}

void ParamEditor::watchWheel() {
    // Every widget of the panel list: the wheel scrolls the list wherever the pointer is
    // over it, also over a list box that would otherwise change its choice.
    panelList_->installEventFilter(this);
    // Filters go on the widgets that exist now, which must come after buildPanels.
    for (QWidget* w : panelList_->findChildren<QWidget*>())
        w->installEventFilter(this);
}

void ParamEditor::applyTexts() {
    const TextTable& t = state_.texts;
    setWindowTitle(t.text(TextSetCommunication));
    setFittedText(descriptionLabel_, t.text(TextSetCommunicationSetting));
    okButton_->setText(t.text(TextParamEditorOK));
    okButton_->setToolTip(t.text(TextConfirmSaveCurrentConfiguration));
    cancelButton_->setText(t.text(TextParamEditorCancel));
    cancelButton_->setToolTip(t.text(TextExitDiscardCurrentConfiguration));
    // As wide as designed, wider for a longer caption.
    fitButtonToText(okButton_, 88);
    fitButtonToText(cancelButton_, 88);
    for (int i = 0; i < ParamPanelCount; ++i)
        panels_[i]->header()->setText(QStringLiteral("%1. %2").arg(i + 1).arg(
            t.text(panelHeaderText(static_cast<ParamPanel>(i)))));

    for (const ParamRowDef& def : paramRowDefs()) {
        const RowWidgets& w = rowWidgets_[static_cast<int>(def.row)];
        const QString hint = hintText(t, def.hint);
        if (w.caption) {
            w.caption->setText(t.text(def.caption));
            w.caption->setToolTip(hint);
        }
        if (w.box) {
            w.box->setText(t.text(def.caption));
            w.box->setToolTip(hint);
        }
        if (w.field) w.field->setToolTip(hint);
        for (int i = 0; i < 4; ++i)
            if (w.bytes[i]) w.bytes[i]->setToolTip(hintText(t, def.firstOctetHint + i));
        if (w.pick) w.pick->setToolTip(hint);
        if (w.show) w.show->setToolTip(t.text(TextShowPassword));
        // The FixedList's only entry takes its shown text from the table.
        if (def.kind == RowKind::FixedList)
            static_cast<QComboBox*>(w.field)->setItemText(0, t.text(TextAutoBaudrate));
    }
    brokerCheck_->applyTexts();
    refillTextLists();
}

void ParamEditor::refillTextLists() {
    // loading_ is set so that each index change from clear and addItem does not run the layout;
    // the previous value is put back, so a caller that was already loading stays loading.
    const bool wasLoading = std::exchange(loading_, true);
    for (const ParamRowDef& def : paramRowDefs()) {
        if (def.kind != RowKind::PickList || def.list->shownTexts.isEmpty()) continue;
        auto* list = static_cast<QComboBox*>(rowWidgets_[static_cast<int>(def.row)].field);
        list->clear();
        for (int i = 0; i < def.list->entries.size(); ++i) {
            // An entry without a text index (-1) shows its raw entry.
            const int text = def.list->shownTexts.value(i, -1);
            list->addItem(text >= 0 ? state_.texts.text(text) : def.list->entries.at(i));
        }
        // The choice resets to the first entry; prepareShowing later shows the stored choice.
        list->setCurrentIndex(0);
    }
    loading_ = wasLoading;
    // The mode and security lists now show their first entry.
    layOutOnChange();
}

void ParamEditor::layOutOnChange() {
    // While loading_ is set, no layout runs; the code doing the loading runs arrangePanels once
    // afterwards.
    if (!loading_) arrangePanels();
}

void ParamEditor::prepareShowing() {
    // Taken before reading: a change in between is asked about at OK, never lost.
    loadedStamp_ = FileStamp::of(state_.configurationFiles.parGen);
    values_ = loadCommParams(state_.configurationFiles.parGen);
    // Certificates picked in an earlier opening and not saved are dropped.
    pendingCertificates_.clear();
    for (const RowWidgets& w : rowWidgets_)
        if (w.show) remaskSecretField(static_cast<QLineEdit*>(w.field));
    showValues(values_);
    markFieldsToFill(paramsToFill(values_, state_.texts), brokerFieldsMissing(values_));
    arrangePanels();
    panelList_->verticalScrollBar()->setValue(0);
    // The history is reset last, so the values just shown are its start and loading them is not a
    // step.
    history_->reset();
}

int ParamEditor::execFor(const std::function<int(QDialog&)>& run) {
    prepareShowing();
    // Without run the dialog runs modally on its own.
    return run ? run(*this) : exec();
}

void ParamEditor::showValues(const CommParams& values) {
    // loading_ keeps each field's change signal from running the layout; prepareShowing runs it
    // once afterwards.
    const bool wasLoading = std::exchange(loading_, true);
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        const QString& element = it.key();
        const ParamDef& def = defOf(element);
        if (auto* edit = qobject_cast<QLineEdit*>(it.value())) {
            // limitPaste runs before setText, so the loaded text is never cut by the field's
            // maximum length.
            limitPaste(edit, values.value(element));
            edit->setText(values.value(element));
            // The start of a long value is what shows.
            edit->setCursorPosition(0);
        } else if (auto* box = qobject_cast<QCheckBox*>(it.value())) {
            box->setChecked(values.flag(element));
        } else if (auto* list = qobject_cast<QComboBox*>(it.value())) {
            // A stored position outside the list chooses nothing (-1).
            list->setCurrentIndex(def.kind == ParamKind::Item
                                      ? def.pickList->entries.indexOf(values.value(element))
                                      : values.index(element));
        }
    }
    loading_ = wasLoading;
}

CommParams ParamEditor::values() const {
    // Starting from values_ keeps the loaded value of any element that has no field.
    CommParams result = values_;
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        const QString& element = it.key();
        const ParamDef& def = defOf(element);
        if (auto* edit = qobject_cast<QLineEdit*>(it.value())) {
            result.setValue(element, edit->text());
        } else if (auto* box = qobject_cast<QCheckBox*>(it.value())) {
            result.setFlag(element, box->isChecked());
        } else if (auto* list = qobject_cast<QComboBox*>(it.value())) {
            const int chosen = list->currentIndex();
            // Index lists store the position, -1 included; an Item list with nothing chosen keeps
            // the text that values_ held.
            if (def.kind == ParamKind::Index)
                result.setIndex(element, chosen);
            else if (chosen >= 0)
                result.setText(element, def.pickList->entries.at(chosen));
        }
    }
    return result;
}

void ParamEditor::arrangePanels() {
    // The layout is computed from the values on screen, not the saved ones, so it follows edits
    // before they are saved.
    const ParamLayout layout = paramLayout(values());
    for (int i = 0; i < ParamRowCount; ++i) {
        rows_[i]->setVisible(layout.rows[i].visible);
        rows_[i]->setEnabled(layout.rows[i].enabled);
    }
    for (int i = 0; i < ParamPanelCount; ++i) {
        switch (layout.panels[i]) {
        // UserChoice leaves the panel open or closed and enabled or disabled as it already is.
        case PanelForce::UserChoice:
            break;
        case PanelForce::CollapsedDisabled:
            panels_[i]->setExpanded(false);
            panels_[i]->setEnabled(false);
            break;
        case PanelForce::ExpandedEnabled:
            // The panel is enabled before it is expanded, so it can open.
            panels_[i]->setEnabled(true);
            panels_[i]->setExpanded(true);
            break;
        }
    }
}

void ParamEditor::okClicked() {
    // The values are read once, so every try of the loop saves the same edits.
    const CommParams edited = values();
    // The one save of the parameters: their checks and the verdict on the rules of step 3 are
    // taken under the lock, on the files as they are then. A verdict against the rules is
    // asked about without the lock held; Yes saves again, anyway.
    RuleVerdictPolicy policy = RuleVerdictPolicy::Refuse;
    for (;;) {
        // A file that cannot be written is reported by the general handler; the values entered
        // stay on screen.
        ParameterSaveOutcome outcome;
        // Saved goes on to the outcome; ReloadTheirs drops the edits and shows the file as it now
        // is; BackToEditing returns with the edits on screen.
        switch (saveUnlessChangedElsewhere(
            state_.configurationDir, state_.configurationFiles.parGen, loadedStamp_,
            state_.texts.text(TextParGenChangedElsewhere), dialogs_,
            [&](const ConfigurationLock& lock) {
                outcome = replaceParameters(
                    lock, state_.configurationDir, edited, policy, state_.texts, [&] {
                        // Picked certificates are copied only through this callback given to
                        // replaceParameters, so they reach the configuration folder as part of the
                        // save.
                        pendingCertificates_.copyInto(state_.configurationDir, certificateNames(),
                                                      certificateTexts());
                    });
            })) {
        case GuardedSave::Saved:
            break;
        case GuardedSave::ReloadTheirs:
            prepareShowing();
            return;
        case GuardedSave::BackToEditing:
            return;
        }
        // A failed check shows its field and leaves the dialog open.
        if (outcome.paramFailure) return showFailedField(*outcome.paramFailure);
        if (outcome.saved) break;
        // With a broken rule and a Yes, the loop saves again with SaveAnyway: first pass Refuse,
        // second SaveAnyway; No returns to editing.
        if (!saveAnyway(*outcome.brokenRule)) return;
        policy = RuleVerdictPolicy::SaveAnyway;
    }
    pendingCertificates_.clear();
    // values_ becomes what was just saved, the base for any later read.
    values_ = edited;
    accept();
}

void ParamEditor::markFieldsToFill(const QStringList& elements, const QStringList& brokerElements) {
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        QWidget* widget = it.value();
        // A field in both lists counts as a plain field to fill, not a broker one.
        const bool forBroker = brokerElements.contains(it.key()) && !elements.contains(it.key());
        const bool toFill = elements.contains(it.key()) || forBroker;
        widget->setProperty(ForBrokerProperty, forBroker);
        // Only a change of the mark restyles the field; this keeps the hint stored when it was
        // first marked from being overwritten by the marked tooltip.
        if (widget->property(ToFillProperty).toBool() == toFill) continue;
        widget->setProperty(ToFillProperty, toFill);
        // A frame in the warning colour and a hint saying why; the user's first edit of the
        // field takes both away.
        widget->setStyleSheet(toFill ? QStringLiteral("border: 2px solid #d08000;") : QString());
        if (toFill) {
            widget->setProperty(HintProperty, widget->toolTip());
            const QString hint = widget->toolTip();
            widget->setToolTip(state_.texts.text(forBroker ? TextNeededForBroker : TextToFill) +
                               (hint.isEmpty() ? QString() : QStringLiteral("\n") + hint));
        } else {
            widget->setToolTip(widget->property(HintProperty).toString());
        }
        // Only line edits lose their mark on the first typing, through a connection that fires
        // once; boxes and lists keep theirs until the next marking.
        if (toFill)
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                connect(
                    edit, &QLineEdit::textEdited, this,
                    [edit] {
                        if (!edit->property(ToFillProperty).toBool()) return;
                        edit->setProperty(ToFillProperty, false);
                        edit->setStyleSheet(QString());
                        edit->setToolTip(edit->property(HintProperty).toString());
                    },
                    Qt::SingleShotConnection);
    }
}

// Returns the elements marked from one of the two lists only, chosen by forBroker.
QStringList ParamEditor::fieldsMarkedToFill(bool forBroker) const {
    QStringList marked;
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        if (it.value()->property(ToFillProperty).toBool() &&
            it.value()->property(ForBrokerProperty).toBool() == forBroker)
            marked.append(it.key());
    return marked;
}

void ParamEditor::showFailedField(const ParamFailure& failure) {
    QWidget* target = field(failure.element);
    const ParamRowDef* def = nullptr;
    // Address bytes match by octet prefix: a failure on "IP3" finds the row with prefix "IP". When
    // several rows match, the last one wins.
    for (const ParamRowDef& d : paramRowDefs())
        if (d.element == failure.element ||
            (!d.octetPrefix.isEmpty() && failure.element.startsWith(d.octetPrefix)))
            def = &d;
    QString message = failure.message;
    if (target && def) {
        ParamCategoryPanel* holder = panel(panelOf(def->row));
        QWidget* rowWidget = row(def->row);
        // isHidden is true only for a row hidden by the settings; a row inside a collapsed panel
        // is not hidden itself and is reached by expanding the panel below.
        if (!holder->isEnabled() || rowWidget->isHidden()) {
            // The settings hide the value: say where it lives, and show it anyway so that it
            // can be corrected without losing the other edits.
            message += QStringLiteral("\n\n") + state_.texts.text(TextHiddenBySetting) +
                       state_.texts.text(panelHeaderText(panelOf(def->row)));
            holder->setEnabled(true);
            rowWidget->setVisible(true);
        }
        rowWidget->setEnabled(true); // a value checked while its row rests must be correctable
        holder->setExpanded(true);
    }
    // Every field still to be filled, not only the first: a new configuration lacks them all.
    const QStringList toFill = paramsToFill(values(), state_.texts);
    if (!toFill.isEmpty())
        message += QStringLiteral("\n\n") + fillInMessage(toFill, state_.texts, false);
    markFieldsToFill(toFill);
    dialogs_.showError(message);
    if (!target) return;
    // Laying out now places a row just shown or expanded, so ensureWidgetVisible scrolls to its
    // real position.
    panelList_->widget()->layout()->activate();
    panelList_->ensureWidgetVisible(target);
    target->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->selectAll();
}

void ParamEditor::reject() {
    // OK's own checks and questions; the editor closes only when the file was saved.
    closeEditor(*this, hasUnsavedChanges(), dialogs_, state_.texts, [this] { okClicked(); });
}

void ParamEditor::keyPressEvent(QKeyEvent* event) {
    // Escape is Cancel: with unsaved edits it asks first, so no slip of the finger loses them.
    if (isPlainEscape(event)) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Yes returns true, which makes okClicked save again while ignoring the rule.
bool ParamEditor::saveAnyway(const TopicFailure& brokenRule) {
    const TextTable& t = state_.texts;
    return dialogs_.askYesNo(t.text(TextTopicsNoLongerFit) + QStringLiteral("\n\n") +
                             brokenRule.message + QStringLiteral("\n\n") + t.text(TextSaveAnyway));
}

CertificateTexts ParamEditor::certificateTexts() const {
    const TextTable& t = state_.texts;
    // The fields go in declaration order: filter, overwrite question, not-copied text,
    // refused-name text, then reason; the reason refers to state_.texts, which outlives the
    // returned value.
    return {t.text(TextCertificateFilter), t.text(TextCertificateOverwrite),
            t.text(TextCertificateNotCopied), t.text(TextCertificateNameRefused),
            [&t](const AppError& e) { return errorText(e, t); }};
}

QStringList ParamEditor::certificateNames() const {
    // The names are the current texts of the four certificate fields, in the fixed field order.
    QStringList names;
    for (CertificateField f : {CertificateField::ServerCertificate, CertificateField::CaCertificate,
                               CertificateField::ClientCertificate, CertificateField::ClientKey})
        if (auto* edit = qobject_cast<QLineEdit*>(field(certificateElement(f))))
            names.append(edit->text());
    return names;
}

void ParamEditor::pickCertificate(CertificateField, QLineEdit* target) {
    runStep(dialogs_, [&] {
        // The copy waits for the save: Cancel leaves the certificate folder untouched.
        if (const auto name =
                pendingCertificates_.pick(state_.configurationDir, dialogs_, certificateTexts()))
            target->setText(*name);
    });
}

bool ParamEditor::pointKey(QLineEdit* byteField) {
    QLineEdit* next = nextByte_.value(byteField);
    // A byte that is disabled or hidden does not take the focus, and then the focus stays where it
    // is.
    if (next && next->isEnabled() && next->isVisible()) {
        next->setFocus(Qt::TabFocusReason);
        panelList_->ensureWidgetVisible(next);
    }
    return true; // the point itself never goes into a byte field
}

void ParamEditor::scrollByWheel(const QWheelEvent* event) {
    // A missing or zero line count turns off wheel scrolling in the list.
    const int lines = wheelScrollLines ? wheelScrollLines() : 0;
    if (lines < 1) return;
    // One notch is 120; finer wheels add up until a notch is complete.
    wheelRemainder_ += event->angleDelta().y();
    // Two half-notch events of 60 add up to 120, which is one notch, and scroll lines steps of one
    // RowPitch each; -60 divides to 0 notches and stays as a remainder of -60.
    const int notches = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    // Turning the wheel away from the user scrolls up.
    const auto step =
        notches > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    QScrollBar* bar = panelList_->verticalScrollBar();
    for (int i = 0; i < std::abs(notches) * lines; ++i)
        bar->triggerAction(step);
}

bool ParamEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* byteField = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both the key code and the typed text are tested; a point in a byte field outside any
        // chain passes through.
        if (byteField && nextByte_.contains(byteField) &&
            (key->key() == Qt::Key_Period || key->text() == QLatin1String(".")))
            return pointKey(byteField);
    } else if (event->type() == QEvent::Wheel) {
        // Not over a list's open drop-down, which is a window of its own.
        auto* w = qobject_cast<QWidget*>(watched);
        // A wheel over a list's open drop-down belongs to another window and keeps its default
        // handling.
        if (w && w->window() == this) {
            scrollByWheel(static_cast<QWheelEvent*>(event));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
