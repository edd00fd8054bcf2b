/*
 * A modal dialog that edits the publish and subscribe topic rules in two tables and shows their
 * byte layout on a third tab. FormShow reads the parameter file and the topic file, fills both
 * grid models and keeps copies of the loaded grids and a file stamp. hasUnsavedChanges and the
 * guarded save compare against those copies and that stamp. Row commands act on the table of the
 * current tab, and paste is allowed only after a copy from the same tab. OK validates, asks about
 * duplicate publish rules and saves only if the file was not changed elsewhere; Cancel goes
 * through reject, which may still save through OK. The byte map is rebuilt by a zero-delay timer
 * only while its tab is shown.
 */
#include "ui/topic_editor.h"

#include "params/par_gen_file.h"
#include "texts/paste_messages.h"
#include "topics/topic_file.h"
#include "topics/topic_grid_rules.h"
#include "ui/byte_map_view.h"
#include "ui/error_handler.h"
#include "ui/flow_layout.h"
#include "ui/guarded_save.h"
#include "ui/rule_csv_bar.h"
#include "ui/rule_csv_transfer.h"
#include "ui/screen_fit.h"
#include "ui/table_paste.h"
#include "ui/topic_grid_model.h"
#include "ui/topic_grid_view.h"
#include "ui/topic_template_dialog.h"
#include "ui/ui_style.h"
#include "ui/unsaved_changes.h"
#include "ui/user_dialogs.h"
#include "workspace/app_state.h"
#include "workspace/workspace.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int TextSetMQTTTopics = 700;             // "Set MQTT Topics"
constexpr int TextSetMQTTTopics2 = 701;            // "Set MQTT Topics"
constexpr int TextOK = 702;                        // "OK"
constexpr int TextCancel = 703;                    // "Cancel"
constexpr int TextDeleteRow = 704;                 // "Delete Row"
constexpr int TextInsertRow = 705;                 // "Insert Row"
constexpr int TextCopyRow = 706;                   // "Copy Row"
constexpr int TextPasteRow = 707;                  // "Paste Row"
constexpr int TextConfirmSaveMQTTSet = 708;        // "Confirm and save the MQTT Set Topics List"
constexpr int TextExitWithoutSaveMQTT = 709;       // "Exit without save the MQTT Set Topics List"
constexpr int TextDeleteSelectedRowTable = 710;    // "Delete the Selected Row in the table"
constexpr int TextInsertRowTable = 711;            // "Insert a Row in the Table"
constexpr int TextCopyAllFieldsSelected = 712;     // "Copy all Fields of the Selected Row"
constexpr int TextPasteCopiedFieldsSelected = 713; // "Paste the Copied Fields in the Selected Row"
constexpr int TextMQTTPublish = 733;               // "MQTT Publish"
constexpr int TextMQTTSubscribe = 734;             // "MQTT Subscribe"
constexpr int TextAllowCRLFTemplate = 799;         // "Allow CR and LF in Template"

constexpr int TextDeleteRowQuestion = 723;
constexpr int TextByteMapTab = 5044;
constexpr int TextRulesImported = 5055;
constexpr int ByteMapTab = 2;
constexpr int TextIdenticalRules = 2036;

// Maps the table list to the list enum used by CSV transfer; any value other than Publish becomes
// Subscribe.
RuleList ruleList(TopicList list) {
    return list == TopicList::Publish ? RuleList::Publish : RuleList::Subscribe;
}

// The caller still places the button in a layout; the 28-pixel minimum also feeds the height
// estimate in heightShowingRows.
QPushButton* addButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(28);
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
    // Opens at the designed size; the user may enlarge or maximise it for long lists.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    // runModal is the hook through which both this dialog (showEditor) and the template dialog
    // (Show_Form_Topic) are run; by default it is a plain exec().
    runModal = [](QDialog& dialog) { return dialog.exec(); };
    // buildControls must come first: Set_Lang and heightShowingRows both read the widgets it
    // creates.
    buildControls();
    Set_Lang();
    // Tall enough for a useful part of the list where the screen allows; the user's size is
    // kept from one opening to the next.
    resize(ClientWidth, qMax(ClientHeight, heightShowingRows(RowsShownAtFirst)));
    keepSizeBetweenShowings(this);
    keepOnScreen(this);
}

// Sums the vertical parts of the window from the bottom up. With, say, a 24-pixel header, 22-pixel
// rows, a 1-pixel frame and a 16-pixel scroll bar, 10 rows give a table of 24 + 220 + 2 + 16 =
// 262.
int TopicEditor::heightShowingRows(int rows) const {
    // Everything around the publish table at its size hint, plus a table of `rows` rows.
    const TopicGridView* table = ACG_Publish;
    const int frame = 2 * table->frameWidth();
    const int tableHeight = table->horizontalHeader()->sizeHint().height() +
                            rows * table->verticalHeader()->defaultSectionSize() + frame +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    const QMargins outer = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    // The 4 matches the 2-pixel top and bottom margins that addTable gives each page.
    const int page = 4 + Csv_Publish->sizeHint().height() + 6; // the page's margins, spacing
    const int tabs = PageControl->tabBar()->sizeHint().height() + 4;
    // The row commands take two lines in a narrower window.
    const int bottom = 2 * qMax(Btn_OK->sizeHint().height(), Btn_OK->minimumHeight()) + 6 + 8;
    const int slack = 10; // styles differ by a few pixels; never a row short
    // The 54 must stay equal to the header's fixed height in buildControls.
    return outer.top() + 54 + spacing + tabs + page + tableHeight + spacing + bottom +
           outer.bottom() + slack;
}

// The window is a column of three parts: a fixed header, the tab widget with stretch 1, and the
// row of commands with OK and Cancel.
void TopicEditor::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 8);
    layout->setSpacing(4);
    auto* header = new QWidget(this);
    header->setFixedHeight(54);
    L_SW_Desc = addHeader(header, 4, 4, 34).description;
    layout->addWidget(header);

    // The tables take whatever room the window has beyond the header and the buttons.
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl, 1);
    // The call order fixes the tab indices: Publish 0, Subscribe 1, then ByteMapTab 2. addByteMap
    // also connects to both models, so it must run after the tables exist.
    ACG_Publish = addTable(TopicList::Publish);
    ACG_Subscribe = addTable(TopicList::Subscribe);
    addByteMap();

    // The row commands and the option go on to a second line in a narrow window, so that
    // none is cut or scrolled away; OK and Cancel stay at the right.
    auto* commands = new QWidget(this);
    commands->setObjectName(QStringLiteral("commands"));
    auto* row = new FlowLayout(commands, 6);
    Btn_Delete_Row = addButton(commands, "Btn_Delete_Row");
    Btn_Insert_Row = addButton(commands, "Btn_Insert_Row");
    Btn_Copy_Row = addButton(commands, "Btn_Copy_Row");
    Btn_Paste_Row = addButton(commands, "Btn_Paste_Row");
    CB_Allow_CR_LF = new QCheckBox(commands);
    CB_Allow_CR_LF->setObjectName(QStringLiteral("CB_Allow_CR_LF"));
    CB_Allow_CR_LF->setMinimumHeight(28);
    // The casts give the initializer list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(Btn_Delete_Row), static_cast<QWidget*>(Btn_Insert_Row),
                       static_cast<QWidget*>(Btn_Copy_Row), static_cast<QWidget*>(Btn_Paste_Row),
                       static_cast<QWidget*>(CB_Allow_CR_LF)})
        row->addWidget(w);
    QSizePolicy flowing(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height-for-width lets the flow layout ask for a second line when the commands wrap.
    flowing.setHeightForWidth(true);
    commands->setSizePolicy(flowing);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addWidget(commands, 1);
    Btn_OK = addButton(this, "Btn_OK");
    Btn_Cancel = addButton(this, "Btn_Cancel");
    // Top alignment keeps OK and Cancel level with the first line of commands when they wrap.
    bottom->addWidget(Btn_OK, 0, Qt::AlignTop);
    bottom->addWidget(Btn_Cancel, 0, Qt::AlignTop);
    layout->addLayout(bottom);

    // Each action runs inside runStep with the dialogs, the general handler that Btn_OKClick
    // relies on to report a file that cannot be written.
    connect(Btn_OK, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { Btn_OKClick(); }); });
    // Cancel calls the overridden reject, so unsaved changes are still offered for saving.
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Delete_Row, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { Btn_DeleteRowClick(); }); });
    connect(Btn_Insert_Row, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { Btn_InsertRowClick(); }); });
    connect(Btn_Copy_Row, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { Btn_CopyRowClick(); }); });
    connect(Btn_Paste_Row, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { Btn_PasteRowClick(); }); });
}

// Builds one tab page holding the model, its view and a CSV bar. The tab title is left empty until
// Set_Lang fills it.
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
    auto* csv = new RuleCsvBar(
        list == TopicList::Publish ? QStringLiteral("Publish") : QStringLiteral("Subscribe"), page);
    layout->addWidget(csv);
    (list == TopicList::Publish ? Csv_Publish : Csv_Subscribe) = csv;
    connect(csv->exportButton, &QPushButton::clicked, this,
            [this, list] { runStep(dialogs_, [&] { exportRules(list); }); });
    connect(csv->importButton, &QPushButton::clicked, this,
            [this, list] { runStep(dialogs_, [&] { importRules(list); }); });
    PageControl->addTab(page, QString());
    // A double click on a template cell opens the template dialog for that exact row and column.
    connect(view, &TopicGridView::templateCellDoubleClicked, this,
            [this, view](int row, int column) {
                runStep(dialogs_, [&] { Show_Form_Topic(view, row, column); });
            });
    return view;
}

void TopicEditor::addByteMap() {
    // The view is created without a parent; QScrollArea::setWidget reparents it into the scroll
    // area.
    Byte_Map = new ByteMapView(state_.texts);
    auto* scroll = new QScrollArea(PageControl);
    scroll->setObjectName(QStringLiteral("TS_Byte_Map"));
    scroll->setWidgetResizable(true);
    scroll->setWidget(Byte_Map);
    PageControl->addTab(scroll, QString());
    // A rule clicked in the input area belongs to the publish list; any other area belongs to the
    // subscribe list.
    connect(Byte_Map, &ByteMapView::ruleClicked, this, [this](ByteArea area, int rule) {
        selectRule(area == ByteArea::Input ? TopicList::Publish : TopicList::Subscribe, rule);
    });
    // The map follows every edit, once per turn of the event loop while it is shown; hidden,
    // it is only marked out of date and rebuilt when its tab is chosen, so typing into a
    // full table never waits for it.
    mapRefresh_ = new QTimer(this);
    mapRefresh_->setSingleShot(true);
    // Single-shot with zero delay: many dataChanged signals in one event-loop turn only restart
    // the same timer, so the map is rebuilt once.
    mapRefresh_->setInterval(0);
    connect(mapRefresh_, &QTimer::timeout, this, &TopicEditor::refreshByteMap);
    for (TopicList list : {TopicList::Publish, TopicList::Subscribe}) {
        // qOverload selects the argument-free start(), since the signal's arguments cannot go to
        // start(int).
        connect(model(list), &QAbstractItemModel::dataChanged, mapRefresh_,
                qOverload<>(&QTimer::start));
        connect(model(list), &QAbstractItemModel::modelReset, mapRefresh_,
                qOverload<>(&QTimer::start));
    }
    // The row commands work on a rule table, not on the map.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        for (QPushButton* button : {Btn_Delete_Row, Btn_Insert_Row, Btn_Copy_Row, Btn_Paste_Row})
            button->setEnabled(index != ByteMapTab);
        // Switching to the map rebuilds it only when an edit was skipped while it was hidden.
        if (index == ByteMapTab && mapOutOfDate_) refreshByteMap();
    });
}

// ---- Texts ----

void TopicEditor::Set_Lang() {
    const TextTable& t = state_.texts;
    setWindowTitle(t.text(TextSetMQTTTopics));
    // The fixed 54-pixel header sets the space the description must fit into.
    setFittedText(L_SW_Desc, t.text(TextSetMQTTTopics2));
    Btn_OK->setText(t.text(TextOK));
    Btn_Cancel->setText(t.text(TextCancel));
    Btn_Delete_Row->setText(t.text(TextDeleteRow));
    Btn_Insert_Row->setText(t.text(TextInsertRow));
    Btn_Copy_Row->setText(t.text(TextCopyRow));
    Btn_Paste_Row->setText(t.text(TextPasteRow));
    Btn_OK->setToolTip(t.text(TextConfirmSaveMQTTSet));
    Btn_Cancel->setToolTip(t.text(TextExitWithoutSaveMQTT));
    Btn_Delete_Row->setToolTip(t.text(TextDeleteSelectedRowTable));
    Btn_Insert_Row->setToolTip(t.text(TextInsertRowTable));
    Btn_Copy_Row->setToolTip(t.text(TextCopyAllFieldsSelected));
    Btn_Paste_Row->setToolTip(t.text(TextPasteCopiedFieldsSelected));
    // As wide as designed, wider for a longer caption.
    for (QPushButton* button :
         {Btn_OK, Btn_Cancel, Btn_Delete_Row, Btn_Insert_Row, Btn_Copy_Row, Btn_Paste_Row})
        fitButtonToText(button, 96);
    PageControl->setTabText(0, t.text(TextMQTTPublish));
    PageControl->setTabText(1, t.text(TextMQTTSubscribe));
    PageControl->setTabText(ByteMapTab, t.text(TextByteMapTab));
    Csv_Publish->setTexts(t);
    Csv_Subscribe->setTexts(t);
    CB_Allow_CR_LF->setText(t.text(TextAllowCRLFTemplate));
    applyTableTitles(TopicList::Publish);
    applyTableTitles(TopicList::Subscribe);
}

// Builds one title and one hint per column, in the order of topicColumns. A negative hintText
// means the column has no hint, and it gets an empty string so the two lists stay the same length.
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
    // The tables are filled before the modal loop starts, so the dialog never opens on stale data.
    FormShow();
    return runModal(*this);
}

// Also used by Btn_OKClick to reload the file when the user takes the version saved elsewhere.
void TopicEditor::FormShow() {
    const ProjectFiles project = ProjectFiles::of(state_.projectDir);
    // Read both files before anything changes: a file that is not accepted keeps the
    // editor closed.
    const TopicByteCounts counts = topicByteCountsOf(readParGen(project.parGen).params);
    // The stamp is taken before the read, so any change made after this point differs from it at
    // save time.
    loadedStamp_ = FileStamp::of(project.mqttSetTopic);
    const TopicFile file = readTopicFile(project.mqttSetTopic);
    const TopicTable& loaded = file.table;
    // The byte counts are stored only after both files were read.
    bytes = counts;

    TextGrid publish = emptyTopicGrid(TopicList::Publish);
    // The row numbers from the file put each rule back on the grid row it was saved from.
    writePublishRules(publish, loaded.publish, file.rows.publish);
    model(TopicList::Publish)->setGrid(std::move(publish));
    TextGrid subscribe = emptyTopicGrid(TopicList::Subscribe);
    writeSubscribeRules(subscribe, loaded.subscribe, file.rows.subscribe);
    model(TopicList::Subscribe)->setGrid(std::move(subscribe));
    CB_Allow_CR_LF->setChecked(loaded.Option_Allow_CR_LF);
    // The snapshots are taken from the models after setGrid, so hasUnsavedChanges compares like
    // with like.
    loadedPublish_ = model(TopicList::Publish)->grid();
    loadedSubscribe_ = model(TopicList::Subscribe)->grid();
    loadedAllowCrLf_ = loaded.Option_Allow_CR_LF;

    for (TopicGridView* view : {ACG_Publish, ACG_Subscribe})
        view->setCurrentCell(1, 1);
    PageControl->setCurrentIndex(0);
    // The row clipboard lives in the shared state across openings. Clearing both flags means a
    // paste needs a copy made during this opening.
    Do_Copy_Pub = false;
    Do_Copy_Sub = false;
    // Runs after the tables are filled, so the warning shows over a loaded editor.
    warnAboutLostRules(loaded);
    refreshByteMap();
}

void TopicEditor::warnAboutLostRules(const TopicTable& loaded) {
    const TextTable& t = state_.texts;
    const auto warn = [&](int listName, qsizetype count) {
        // Only lists with more rules than the table has rows are reported, with the count read
        // from the file.
        if (count <= TopicEditorRows) return;
        dialogs_.showWarning(t.text(TextTooManyRulesBegin) + t.text(listName) +
                             t.text(TextTooManyRulesCount) + QString::number(count) +
                             t.text(TextTooManyRulesEnd));
    };
    // 733 and 734 are the same numbers as TextMQTTPublish and TextMQTTSubscribe, so the warning
    // names the list by its tab title.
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
    // Any other index, the byte map included, counts as the subscribe tab. The row buttons are
    // disabled on the map, so they never act there.
    return PageControl->currentIndex() == 0;
}

TopicGridView* TopicEditor::activeTable() const {
    return publishTabActive() ? ACG_Publish : ACG_Subscribe;
}

// Built from the grids as they stand, so export, import checks, the map and OK all see unsaved
// edits.
TopicTable TopicEditor::topicTable() const {
    TopicTable result;
    result.publish = publishRulesOf(model(TopicList::Publish)->grid());
    result.subscribe = subscribeRulesOf(model(TopicList::Subscribe)->grid());
    result.Option_Allow_CR_LF = CB_Allow_CR_LF->isChecked();
    return result;
}

void TopicEditor::showFailedCell(const TopicFailure& failure) {
    // The tab is switched first so that the cell being focused is on the visible page.
    PageControl->setCurrentIndex(failure.list == TopicList::Publish ? 0 : 1);
    TopicGridView* view = table(failure.list);
    view->setCurrentCell(failure.row, failure.column);
    view->setFocus(Qt::OtherFocusReason);
}

// ---- Row commands ----

void TopicEditor::Btn_DeleteRowClick() {
    TopicGridView* view = activeTable();
    const int row = view->currentGridRow();
    // The question shows the grid row number, the same number the user sees in the table.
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
    // Records which tab the row came from; exactly one of the two flags is true after a copy.
    Do_Copy_Pub = publishTabActive();
    Do_Copy_Sub = !publishTabActive();
}

void TopicEditor::Btn_PasteRowClick() {
    TopicGridView* view = activeTable();
    const int row = view->currentGridRow();
    // A paste is allowed only when the last copy came from the same tab; otherwise PasteTableRow
    // receives false.
    const bool allowed = publishTabActive() ? Do_Copy_Pub : Do_Copy_Sub;
    view->topicModel()->changeRowsFrom(row, [&](TextGrid& grid) {
        PasteTableRow(grid, row, allowed, state_.rowClipboard, pasteMessages(state_.texts),
                      dialogs_);
    });
}

// ---- CSV files and the byte map ----

void TopicEditor::exportRules(TopicList list) {
    // The picker suggests "<configuration> publish.csv" (or subscribe) in the configuration.
    const QString name = QFileInfo(state_.projectDir).fileName() +
                         (list == TopicList::Publish ? QStringLiteral(" publish.csv")
                                                     : QStringLiteral(" subscribe.csv"));
    // The current tables, unsaved edits included, are written to the suggested file in the
    // configuration folder.
    exportRulesToFile(topicTable(), ruleList(list), QDir(state_.projectDir).filePath(name),
                      dialogs_, state_.texts);
}

// An empty result means nothing was imported and the tables stay as they were. Otherwise the
// imported list replaces the whole grid of that list, laid out from row 1 with no saved row
// numbers, and the other list is kept. For example, 12 imported publish rules fill rows 1 to 12,
// and the message reports 12.
void TopicEditor::importRules(TopicList list) {
    const auto imported = importRulesFromFile(topicTable(), ruleList(list), bytes,
                                              state_.projectDir, dialogs_, state_.texts);
    if (!imported) return;
    TextGrid grid = emptyTopicGrid(list);
    qsizetype count = 0;
    if (list == TopicList::Publish) {
        writePublishRules(grid, imported->publish);
        count = imported->publish.size();
    } else {
        writeSubscribeRules(grid, imported->subscribe);
        count = imported->subscribe.size();
    }
    model(list)->setGrid(std::move(grid));
    table(list)->setCurrentCell(1, 1);
    dialogs_.showInformation(QString::number(count) + state_.texts.text(TextRulesImported));
}

// The flag records whether this call was skipped. From tab 0 it becomes true and nothing is built;
// the next switch to tab 2 sees the flag and rebuilds.
void TopicEditor::refreshByteMap() {
    mapOutOfDate_ = PageControl->currentIndex() != ByteMapTab;
    if (mapOutOfDate_) return;
    const TopicTable rules = topicTable();
    Byte_Map->setMap(buildByteMap(rules, bytes), rules);
}

void TopicEditor::selectRule(TopicList list, int rule) {
    PageControl->setCurrentIndex(list == TopicList::Publish ? 0 : 1);
    TopicGridView* view = table(list);
    // The map counts rules from 0, while the grid shows rule 0 on row 1.
    view->setCurrentCell(rule + 1, 1);
    view->selectionModel()->select(model(list)->cellIndex(rule + 1, 1),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->setFocus();
}

// ---- Template dialog ----

void TopicEditor::Show_Form_Topic(TopicGridView* view, int gridRow, int column) {
    TopicGridModel* cells = view->topicModel();
    const QString original = cells->cellText(gridRow, column);
    template_.setEditsTemplate(true);
    template_.setLineBreaksAllowed(CB_Allow_CR_LF->isChecked());
    template_.setText(original);
    template_.Laod_Keywords();
    template_.M_Text->setFocus();
    if (runModal(template_) != QDialog::Accepted) return;
    cells->setCellText(gridRow, column, template_.text(lineBreakFor(original)));
}

// ---- Closing ----

bool TopicEditor::hasUnsavedChanges() const {
    // A change counts as unsaved only if the grids differ from the ones loaded, so an edit that is
    // typed and then undone counts as unchanged.
    return model(TopicList::Publish)->grid() != loadedPublish_ ||
           model(TopicList::Subscribe)->grid() != loadedSubscribe_ ||
           CB_Allow_CR_LF->isChecked() != loadedAllowCrLf_;
}

// Cancel, the close button and closeEditor all pass through here; OK itself uses accept.
void TopicEditor::reject() {
    // A cell being edited holds its text in its editor until the editor loses the focus.
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    // OK's own checks and questions; the editor closes only when the file was saved.
    closeEditor(*this, hasUnsavedChanges(), dialogs_, state_.texts, [this] { Btn_OKClick(); });
}

void TopicEditor::keyPressEvent(QKeyEvent* event) {
    // QDialog would treat Escape as reject; swallowing it leaves Escape to close open editors and
    // lists only.
    if (isPlainEscape(event)) return event->accept();
    QDialog::keyPressEvent(event);
}

// ---- OK ----

void TopicEditor::Btn_OKClick() {
    const TopicTable rules = topicTable();
    // The filled grid row numbers let failure messages and cell jumps refer to rows as shown, even
    // when there are empty rows between rules.
    const TopicRowNumbers rows{filledTopicRows(model(TopicList::Publish)->grid()),
                               filledTopicRows(model(TopicList::Subscribe)->grid())};
    // On the first failing rule the error is shown, its cell is focused, and nothing is saved.
    if (const auto failure = firstTopicFailure(rules, bytes, state_.texts, rows)) {
        dialogs_.showError(failure->message);
        showFailedCell(*failure);
        return;
    }
    if (!identicalPublishRulesAccepted(rules, rows)) return;
    // A file that cannot be written is reported by the general handler; the dialog stays.
    const QString path = ProjectFiles::of(state_.projectDir).mqttSetTopic;
    switch (saveUnlessChangedElsewhere(state_.projectDir, path, loadedStamp_,
                                       state_.texts.text(TextTopicsChangedElsewhere), dialogs_,
                                       [&] { SaveTopicTable(rules, path); })) {
    case GuardedSave::Saved:
        accept();
        return;
    case GuardedSave::ReloadTheirs:
        // Their file replaces the edits, and the dialog stays open on the reloaded tables.
        FormShow();
        return;
    case GuardedSave::BackToEditing:
        return;
    }
}

// Checks every pair of publish rules, each later rule against each earlier one, and stops at the
// first identical pair. Yes accepts all rules, and no focuses the later row. With rules 0 and 2
// identical and no row numbers, the question names rows 1 and 3.
bool TopicEditor::identicalPublishRulesAccepted(const TopicTable& rules,
                                                const TopicRowNumbers& rows) {
    // The device would publish the same message twice: allowed, but never unnoticed.
    for (qsizetype second = 1; second < rules.publish.size(); ++second)
        for (qsizetype first = 0; first < second; ++first) {
            if (!(rules.publish.at(first) == rules.publish.at(second))) continue;
            // value() falls back to the rule index plus one when the row list is shorter than the
            // rule list.
            const int firstRow = int(rows.publish.value(first, int(first) + 1));
            const int secondRow = int(rows.publish.value(second, int(second) + 1));
            if (dialogs_.askYesNo(
                    state_.texts.text(TextIdenticalRules).arg(firstRow).arg(secondRow)))
                return true;
            showFailedCell({TopicList::Publish, secondRow, 1, {}, {}});
            return false;
        }
    return true;
}
