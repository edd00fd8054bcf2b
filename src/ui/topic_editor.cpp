#include "ui/topic_editor.h"

#include "common/row_routines.h"
#include "common/user_dialogs.h"
#include "texts/paste_messages.h"
#include "topics/topic_grid_rules.h"
#include "ui/error_handler.h"
#include "ui/topic_grid_model.h"
#include "ui/topic_grid_view.h"
#include "ui/topic_template_dialog.h"
#include "ui/ui_style.h"
#include "workspace/app_state.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString TopicFileName = QStringLiteral("MQTT_Set_Topic.xml");
const QString ParGenFileName = QStringLiteral("ParGen.xml");

constexpr int TextDeleteRowQuestion = 723;

QPushButton* addButton(QWidget* parent, const char* name, QRect at) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(at);
    // Enter belongs to the tables (it may move to the next cell), never to a button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TopicEditor::TopicEditor(AppState& state, UserDialogs& dialogs, TopicTemplateDialog& templateDialog,
                         QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs), template_(templateDialog) {
    setObjectName(QStringLiteral("TopicEditor"));
    applyBaseFont(this);
    setFixedSize(ClientWidth, ClientHeight);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    runModal = [](QDialog& dialog) { return dialog.exec(); };
    buildControls();
    Set_Lang();
}

void TopicEditor::buildControls() {
    L_SW_Desc = addHeader(this, 12, 4, 34).description;

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setGeometry(8, 54, ClientWidth - 16, 240);
    ACG_Publish = addTable(TopicList::Publish);
    ACG_Subscribe = addTable(TopicList::Subscribe);

    const int top = ClientHeight - 36;
    Btn_Delete_Row = addButton(this, "Btn_Delete_Row", {8, top, 96, 28});
    Btn_Insert_Row = addButton(this, "Btn_Insert_Row", {110, top, 96, 28});
    Btn_Copy_Row = addButton(this, "Btn_Copy_Row", {212, top, 96, 28});
    Btn_Paste_Row = addButton(this, "Btn_Paste_Row", {314, top, 96, 28});
    CB_Allow_CR_LF = new QCheckBox(this);
    CB_Allow_CR_LF->setObjectName(QStringLiteral("CB_Allow_CR_LF"));
    CB_Allow_CR_LF->setGeometry(430, top, 400, 28);
    Btn_OK = addButton(this, "Btn_OK", {ClientWidth - 8 - 96 - 6 - 96, top, 96, 28});
    Btn_Cancel = addButton(this, "Btn_Cancel", {ClientWidth - 8 - 96, top, 96, 28});

    connect(Btn_OK, &QPushButton::clicked, this, [this] { handle([this] { Btn_OKClick(); }); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Delete_Row, &QPushButton::clicked, this,
            [this] { handle([this] { Btn_DeleteRowClick(); }); });
    connect(Btn_Insert_Row, &QPushButton::clicked, this,
            [this] { handle([this] { Btn_InsertRowClick(); }); });
    connect(Btn_Copy_Row, &QPushButton::clicked, this,
            [this] { handle([this] { Btn_CopyRowClick(); }); });
    connect(Btn_Paste_Row, &QPushButton::clicked, this,
            [this] { handle([this] { Btn_PasteRowClick(); }); });
}

TopicGridView* TopicEditor::addTable(TopicList list) {
    auto* page = new QWidget(PageControl);
    page->setObjectName(list == TopicList::Publish ? QStringLiteral("TS_Publish")
                                                   : QStringLiteral("TS_Subscribe"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* model = new TopicGridModel(list, page);
    auto* view = new TopicGridView(model, state_.settings, page);
    view->setObjectName(list == TopicList::Publish ? QStringLiteral("ACG_Publish")
                                                   : QStringLiteral("ACG_Subscribe"));
    layout->addWidget(view);
    PageControl->addTab(page, QString());
    connect(
        view, &TopicGridView::templateCellDoubleClicked, this,
        [this, view](int row, int column) { handle([&] { Show_Form_Topic(view, row, column); }); });
    return view;
}

void TopicEditor::handle(const std::function<void()>& step) {
    runStep(dialogs_, step);
}

// ---- Texts ----

void TopicEditor::Set_Lang() {
    const TextTable& t = state_.texts;
    setWindowTitle(t.text(700));
    setFittedText(L_SW_Desc, t.text(701));
    Btn_OK->setText(t.text(702));
    Btn_Cancel->setText(t.text(703));
    Btn_Delete_Row->setText(t.text(704));
    Btn_Insert_Row->setText(t.text(705));
    Btn_Copy_Row->setText(t.text(706));
    Btn_Paste_Row->setText(t.text(707));
    Btn_OK->setToolTip(t.text(708));
    Btn_Cancel->setToolTip(t.text(709));
    Btn_Delete_Row->setToolTip(t.text(710));
    Btn_Insert_Row->setToolTip(t.text(711));
    Btn_Copy_Row->setToolTip(t.text(712));
    Btn_Paste_Row->setToolTip(t.text(713));
    PageControl->setTabText(0, t.text(733));
    PageControl->setTabText(1, t.text(734));
    CB_Allow_CR_LF->setText(t.text(799));
    applyTableTitles(TopicList::Publish);
    applyTableTitles(TopicList::Subscribe);
}

void TopicEditor::applyTableTitles(TopicList list) {
    const TextTable& t = state_.texts;
    QStringList titles;
    QStringList hints;
    for (const TopicColumn& column : topicColumns(list)) {
        titles.append(t.text(column.headerText));
        hints.append(column.hintText >= 0 ? t.text(column.hintText) : QString());
    }
    table(list)->applyTitles(titles, hints);
}

// ---- Opening ----

int TopicEditor::showEditor() {
    FormShow();
    return runModal(*this);
}

void TopicEditor::FormShow() {
    const QDir project(state_.projectDir);
    // Read both files before anything changes: a file that is not accepted keeps the
    // editor closed.
    const TopicByteCounts counts = ReadTopicByteCounts(project.filePath(ParGenFileName));
    const TopicTable loaded = LoadTopicTable(project.filePath(TopicFileName));
    bytes = counts;

    TextGrid publish = emptyTopicGrid(TopicList::Publish);
    writePublishRules(publish, loaded.publish);
    model(TopicList::Publish)->setGrid(std::move(publish));
    TextGrid subscribe = emptyTopicGrid(TopicList::Subscribe);
    writeSubscribeRules(subscribe, loaded.subscribe);
    model(TopicList::Subscribe)->setGrid(std::move(subscribe));
    CB_Allow_CR_LF->setChecked(loaded.Option_Allow_CR_LF);

    for (TopicGridView* view : {ACG_Publish, ACG_Subscribe})
        view->setCurrentCell(1, 1);
    PageControl->setCurrentIndex(0);
    Do_Copy_Pub = false;
    Do_Copy_Sub = false;
    warnAboutLostRules(loaded);
}

void TopicEditor::warnAboutLostRules(const TopicTable& loaded) {
    const TextTable& t = state_.texts;
    const auto warn = [&](int listName, qsizetype count) {
        if (count <= TopicEditorRows) return;
        dialogs_.showWarning(t.text(TextTooManyRulesBegin) + t.text(listName) +
                             t.text(TextTooManyRulesCount) + QString::number(count) +
                             t.text(TextTooManyRulesEnd));
    };
    warn(733, loaded.publish.size());
    warn(734, loaded.subscribe.size());
}

// ---- Tables ----

TopicGridView* TopicEditor::table(TopicList list) const {
    return list == TopicList::Publish ? ACG_Publish : ACG_Subscribe;
}

TopicGridModel* TopicEditor::model(TopicList list) const {
    return table(list)->topicModel();
}

bool TopicEditor::publishTabActive() const {
    return PageControl->currentIndex() == 0;
}

TopicGridView* TopicEditor::activeTable() const {
    return publishTabActive() ? ACG_Publish : ACG_Subscribe;
}

TopicTable TopicEditor::topicTable() const {
    TopicTable result;
    result.publish = publishRulesOf(model(TopicList::Publish)->grid());
    result.subscribe = subscribeRulesOf(model(TopicList::Subscribe)->grid());
    result.Option_Allow_CR_LF = CB_Allow_CR_LF->isChecked();
    return result;
}

// ---- Row commands ----

void TopicEditor::Btn_DeleteRowClick() {
    TopicGridView* view = activeTable();
    const int row = view->currentGridRow();
    if (!dialogs_.askYesNo(state_.texts.text(TextDeleteRowQuestion) + QString::number(row))) return;
    view->topicModel()->changeRowsFrom(row, [row](TextGrid& grid) { DeleteTableRow(row, grid); });
}

void TopicEditor::Btn_InsertRowClick() {
    TopicGridView* view = activeTable();
    const int row = view->currentGridRow();
    view->topicModel()->changeRowsFrom(row,
                                       [row](TextGrid& grid) { InsertTableRow(row, grid, false); });
}

void TopicEditor::Btn_CopyRowClick() {
    TopicGridView* view = activeTable();
    CopyTableRow(view->topicModel()->grid(), view->currentGridRow(), state_.rowClipboard);
    Do_Copy_Pub = publishTabActive();
    Do_Copy_Sub = !publishTabActive();
}

void TopicEditor::Btn_PasteRowClick() {
    TopicGridView* view = activeTable();
    const int row = view->currentGridRow();
    const bool allowed = publishTabActive() ? Do_Copy_Pub : Do_Copy_Sub;
    view->topicModel()->changeRowsFrom(row, [&](TextGrid& grid) {
        PasteTableRow(grid, row, allowed, state_.rowClipboard, pasteMessages(state_.texts),
                      dialogs_);
    });
}

// ---- Template dialog ----

void TopicEditor::Show_Form_Topic(TopicGridView* view, int gridRow, int column) {
    TopicGridModel* cells = view->topicModel();
    const QString original = cells->cellText(gridRow, column);
    template_.setEditsTemplate(true);
    template_.setText(original);
    template_.Laod_Keywords();
    template_.M_Text->setFocus();
    if (runModal(template_) != QDialog::Accepted) return;
    cells->setCellText(gridRow, column, template_.text(lineBreakFor(original)));
}

// ---- OK ----

void TopicEditor::Btn_OKClick() {
    const TopicTable rules = topicTable();
    if (!checkTopicTable(rules, bytes, state_.texts, dialogs_)) return;
    // A file that cannot be written is reported by the general handler; the dialog stays.
    SaveTopicTable(rules, QDir(state_.projectDir).filePath(TopicFileName));
    accept();
}
