/*
 * The modal topic editor: a publish table and a subscribe table on tabs, a byte map tab, row
 * commands, CSV import and export, a filter, and one undo stack for everything. Each table model
 * reports every change set through its recorder, and recordEdit turns it into a GridEditCommand on
 * that stack; the check box's clicks become OptionEditCommands. prepareShowing reads the
 * configuration's files, fills both grids and takes snapshots, and hasUnsavedChanges compares the
 * grids with those snapshots. saveRules checks the rules, asks about identical publish rules and
 * writes through saveUnlessChangedElsewhere; the snapshots are renewed only after a save that went
 * through.
 */
#include "ui/topic_editor/topic_editor.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/text_index.h"
#include "configuration/overlap_warning.h"
#include "operations/rule_save.h"
#include "params/par_gen_file.h"
#include "topics/grid_commands.h"
#include "topics/paste_messages.h"
#include "topics/rule_clipboard.h"
#include "topics/rule_placement.h"
#include "topics/topic_file.h"
#include "topics/topic_grid_rules.h"
#include "ui/error_handler.h"
#include "ui/guarded_save.h"
#include "ui/topic_editor/byte_map_view.h"
#include "ui/topic_editor/grid_edit_command.h"
#include "ui/topic_editor/keyboard_page.h"
#include "ui/topic_editor/option_edit_command.h"
#include "ui/topic_editor/rule_csv_bar.h"
#include "ui/topic_editor/rule_csv_transfer.h"
#include "ui/topic_editor/table_paste.h"
#include "ui/topic_editor/topic_editor_actions.h"
#include "ui/topic_editor/topic_grid_model.h"
#include "ui/topic_editor/topic_grid_view.h"
#include "ui/topic_editor/topic_template_dialog.h"
#include "ui/unsaved_changes.h"
#include "ui/user_dialogs.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"
#include "workspace/app_state.h"
#include "workspace/workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Row numbers as a reader writes them: "6–8", "2, 5–7, 10".
QString rowRangesText(const QList<int>& rows) {
    // Walks runs of consecutive numbers. For 2, 5, 6, 7, 10 the runs start at 2, 5 and 10, giving
    // "2", "5–7" and "10". Runs are found only in ascending order, and an empty list gives an
    // empty string.
    QStringList parts;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype end = i;
        while (end + 1 < rows.size() && rows.at(end + 1) == rows.at(end) + 1)
            ++end;
        parts.append(end == i ? QString::number(rows.at(i))
                              : QStringLiteral("%1\u2013%2").arg(rows.at(i)).arg(rows.at(end)));
        i = end + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// The byte map is the third tab, after publish at 0 and subscribe at 1, in the order buildControls
// adds them.
constexpr int ByteMapTab = 2;

RuleList ruleList(TopicList list) {
    return list == TopicList::Publish ? RuleList::Publish : RuleList::Subscribe;
}

// A command button; Enter belongs to the tables (it may move to the next cell).
QPushButton* addCommandButton(QWidget* parent, const char* name) {
    QPushButton* button = addButton(parent, QLatin1String(name));
    button->setMinimumHeight(28);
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
    // Every modal showing in this file goes through runModal: the editor itself, the template
    // dialog and the keyboard page. By default it runs exec.
    runModal = [](QDialog& dialog) { return dialog.exec(); };
    undoStack_ = new QUndoStack(this);
    buildControls();
    actions_ = new TopicEditorActions(this);
    connect(actions_->undo, &QAction::triggered, undoStack_, &QUndoStack::undo);
    connect(actions_->redo, &QAction::triggered, undoStack_, &QUndoStack::redo);
    // step wraps each menu or keyboard action in runStep with the dialogs, the same way the
    // buttons' clicks are wrapped in buildControls.
    const auto step = [this](QAction* action, auto work) {
        connect(action, &QAction::triggered, this, [this, work] { runStep(dialogs_, work); });
    };
    step(actions_->copy, [this] { copySelection(); });
    step(actions_->cut, [this] { cutSelection(); });
    step(actions_->paste, [this] { pasteClipboard(); });
    step(actions_->fillDown, [this] { fillDownSelection(); });
    step(actions_->fillSeries, [this] { fillSeriesSelection(); });
    step(actions_->place, [this] { placeSelection(); });
    step(actions_->find, [this] { showFilter(); });
    step(actions_->moveUp, [this] { moveSelection(-1); });
    step(actions_->moveDown, [this] { moveSelection(1); });
    step(actions_->insertRow, [this] { insertRowClicked(); });
    step(actions_->deleteRow, [this] { deleteRowClicked(); });
    step(actions_->apply, [this] { applyWithoutClosing(); });
    step(actions_->nextTable, [this] { switchTable(1); });
    step(actions_->previousTable, [this] { switchTable(-1); });
    step(actions_->keyboard, [this] { showKeyboardHelp(); });
    // Each push, undo or redo moves the stack's index, so the captions of the undo and redo
    // actions follow it.
    connect(undoStack_, &QUndoStack::indexChanged, this, &TopicEditor::updateUndoTexts);
    // A click on the option is a change like any other.
    connect(allowLineBreaksCheckBox_, &QCheckBox::clicked, this, [this](bool checked) {
        undoStack_->push(new OptionEditCommand(*allowLineBreaksCheckBox_, checked,
                                               state_.texts.text(TextOptionChange)));
    });
    for (TopicList list : {TopicList::Publish, TopicList::Subscribe})
        model(list)->recorder = [this, list](const CellChanges& changes, const QString& action) {
            recordEdit(*model(list), changes, action);
        };
    // applyTexts uses the actions and every control, so it runs only after both have been built.
    applyTexts();
    // Tall enough for a useful part of the list where the screen allows; the user's size is
    // kept from one opening to the next.
    resize(ClientWidth, qMax(ClientHeight, heightShowingRows(RowsShownAtFirst)));
    keepSizeBetweenShowings(this);
    keepOnScreen(this);
}

TopicEditor::~TopicEditor() {
    // The stack is deleted in the editor's own destructor, before QObject's destructor deletes the
    // remaining children, among them the models and the check box its commands refer to.
    delete undoStack_;
}

// Adds fixed design numbers to measured sizes: the 54-pixel header, the tab bar plus 4, the CSV
// bar plus the page's 4 and 6, the table's column header, its rows, frame and a horizontal scroll
// bar, and two lines of command buttons. Each row adds the vertical header's default section size.
int TopicEditor::heightShowingRows(int rows) const {
    // Everything around the publish table at its size hint, plus a table of `rows` rows.
    const TopicGridView* table = publishGrid_;
    const int frame = 2 * table->frameWidth();
    const int tableHeight = table->horizontalHeader()->sizeHint().height() +
                            rows * table->verticalHeader()->defaultSectionSize() + frame +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    const QMargins outer = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    const int page = 4 + publishCsvBar_->sizeHint().height() + 6; // the page's margins, spacing
    const int tabs = pages_->tabBar()->sizeHint().height() + 4;
    // The row commands take two lines in a narrower window.
    const int bottom = 2 * qMax(okButton_->sizeHint().height(), okButton_->minimumHeight()) + 6 + 8;
    const int slack = 10; // styles differ by a few pixels; never a row short
    // 54 is the fixed height given to the header in buildControls, so the two numbers must stay
    // equal.
    return outer.top() + 54 + spacing + tabs + page + tableHeight + spacing + bottom +
           outer.bottom() + slack;
}

void TopicEditor::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 8);
    layout->setSpacing(4);
    auto* header = new QWidget(this);
    header->setFixedHeight(54);
    descriptionLabel_ = addHeader(header, 4, 4, 34).description;
    descriptionLabel_->setObjectName(QStringLiteral("descriptionLabel"));
    layout->addWidget(header);
    // The filter bar goes between the header and the tabs; buildFilter leaves it hidden.
    buildFilter();
    layout->addWidget(filterBar_);

    // The tables take whatever room the window has beyond the header and the buttons.
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    layout->addWidget(pages_, 1);
    publishGrid_ = addTable(TopicList::Publish);
    publishGrid_->setObjectName(QStringLiteral("publishGrid"));
    subscribeGrid_ = addTable(TopicList::Subscribe);
    subscribeGrid_->setObjectName(QStringLiteral("subscribeGrid"));
    addByteMap();

    // The row commands and the option go on to a second line in a narrow window, so that
    // none is cut or scrolled away; OK and Cancel stay at the right.
    auto* commands = new QWidget(this);
    commands->setObjectName(QStringLiteral("commands"));
    // A flow layout with 6 pixels of spacing, which moves the buttons that no longer fit on to the
    // next line.
    auto* row = new FlowLayout(commands, 6);
    deleteRowButton_ = addCommandButton(commands, "deleteRowButton");
    insertRowButton_ = addCommandButton(commands, "insertRowButton");
    copyRowButton_ = addCommandButton(commands, "copyRowButton");
    pasteRowButton_ = addCommandButton(commands, "pasteRowButton");
    allowLineBreaksCheckBox_ = new QCheckBox(commands);
    allowLineBreaksCheckBox_->setObjectName(QStringLiteral("allowLineBreaksCheckBox"));
    allowLineBreaksCheckBox_->setMinimumHeight(28);
    for (QWidget* w :
         {static_cast<QWidget*>(deleteRowButton_), static_cast<QWidget*>(insertRowButton_),
          static_cast<QWidget*>(copyRowButton_), static_cast<QWidget*>(pasteRowButton_),
          static_cast<QWidget*>(allowLineBreaksCheckBox_)})
        row->addWidget(w);
    // Height for width lets the outer layout give the command strip a second line when it becomes
    // narrow.
    QSizePolicy flowing(QSizePolicy::Expanding, QSizePolicy::Preferred);
    flowing.setHeightForWidth(true);
    commands->setSizePolicy(flowing);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    // The strip takes the spare width. OK and Cancel keep their size and stay aligned to the top
    // when the strip wraps.
    bottom->addWidget(commands, 1);
    okButton_ = addCommandButton(this, "okButton");
    cancelButton_ = addCommandButton(this, "cancelButton");
    bottom->addWidget(okButton_, 0, Qt::AlignTop);
    bottom->addWidget(cancelButton_, 0, Qt::AlignTop);
    layout->addLayout(bottom);

    connect(okButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { okClicked(); }); });
    // Cancel goes through reject, which asks about unsaved changes first.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(deleteRowButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { deleteRowClicked(); }); });
    connect(insertRowButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { insertRowClicked(); }); });
    connect(copyRowButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { copyRowClicked(); }); });
    connect(pasteRowButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { pasteRowClicked(); }); });
}

// Builds one tab page: a model owned by the page, its view, and the CSV bar beneath the view, then
// connects the view's and the bar's signals to the editor. The tab's caption stays empty until
// applyTexts.
TopicGridView* TopicEditor::addTable(TopicList list) {
    auto* page = new QWidget(pages_);
    page->setObjectName(list == TopicList::Publish ? QStringLiteral("TS_Publish")
                                                   : QStringLiteral("TS_Subscribe"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* model = new TopicGridModel(list, page);
    auto* view = new TopicGridView(model, state_.settings, page);
    view->setObjectName(list == TopicList::Publish ? QStringLiteral("publishGrid")
                                                   : QStringLiteral("subscribeGrid"));
    layout->addWidget(view);
    auto* csv = new RuleCsvBar(
        list == TopicList::Publish ? QStringLiteral("Publish") : QStringLiteral("Subscribe"), page);
    csv->setObjectName(list == TopicList::Publish ? QStringLiteral("publishCsvBar")
                                                  : QStringLiteral("subscribeCsvBar"));
    layout->addWidget(csv);
    (list == TopicList::Publish ? publishCsvBar_ : subscribeCsvBar_) = csv;
    connect(csv, &RuleCsvBar::exportClicked, this,
            [this, list] { runStep(dialogs_, [&] { exportRules(list); }); });
    connect(csv, &RuleCsvBar::importClicked, this,
            [this, list] { runStep(dialogs_, [&] { importRules(list); }); });
    pages_->addTab(page, QString());
    connect(view, &TopicGridView::templateCellDoubleClicked, this,
            [this, view](int row, int column) {
                runStep(dialogs_, [&] { editTemplateCell(view, row, column); });
            });
    connect(view, &TopicGridView::rowDragged, this, [this, list](int from, int to) {
        runStep(dialogs_, [&] { moveRow(list, from, to); });
    });
    connect(view, &TopicGridView::columnTitleClicked, this,
            [this, list](int column) { runStep(dialogs_, [&] { sortByColumn(list, column); }); });
    connect(view, &TopicGridView::csvFileDropped, this, [this, list](const QString& path) {
        runStep(dialogs_, [&] { importRulesFile(list, path); });
    });
    // menuRequested passes a position on the screen, which showContextMenu uses for the popup.
    connect(view, &TopicGridView::menuRequested, this, &TopicEditor::showContextMenu);
    return view;
}

void TopicEditor::addByteMap() {
    // Created without a parent; setWidget then makes the scroll area its owner.
    byteMap_ = new ByteMapView(state_.texts);
    byteMap_->setObjectName(QStringLiteral("byteMap"));
    auto* scroll = new QScrollArea(pages_);
    scroll->setObjectName(QStringLiteral("TS_Byte_Map"));
    // Resizable: the map follows the scroll area's size and scrolls only past its own minimum
    // size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(byteMap_);
    pages_->addTab(scroll, QString());
    connect(byteMap_, &ByteMapView::ruleClicked, this, [this](ByteArea area, int rule) {
        selectRule(area == ByteArea::Input ? TopicList::Publish : TopicList::Subscribe, rule);
    });
    // The map follows every edit, once per turn of the event loop while it is shown; hidden,
    // it is only marked out of date and rebuilt when its tab is chosen, so typing into a
    // full table never waits for it.
    mapRefresh_ = new QTimer(this);
    mapRefresh_->setSingleShot(true);
    // A single shot with no delay: however many dataChanged signals arrive in one turn of the
    // event loop, they restart the same timer and cause a single refresh.
    mapRefresh_->setInterval(0);
    connect(mapRefresh_, &QTimer::timeout, this, &TopicEditor::refreshByteMap);
    for (TopicList list : {TopicList::Publish, TopicList::Subscribe}) {
        // qOverload selects the start that takes no arguments; the signals' arguments are dropped.
        connect(model(list), &QAbstractItemModel::dataChanged, mapRefresh_,
                qOverload<>(&QTimer::start));
        connect(model(list), &QAbstractItemModel::modelReset, mapRefresh_,
                qOverload<>(&QTimer::start));
    }
    // The row commands work on a rule table, not on the map.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        for (QPushButton* button :
             {deleteRowButton_, insertRowButton_, copyRowButton_, pasteRowButton_})
            button->setEnabled(index != ByteMapTab);
        // Only a map marked out of date is rebuilt here, and refreshByteMap clears the mark.
        if (index == ByteMapTab && mapOutOfDate_) refreshByteMap();
        // The count beside the filter speaks of the table shown.
        if (filterBar_->isVisible() && index != ByteMapTab) refilter(activeList());
    });
}

// ---- Texts ----

void TopicEditor::applyTexts() {
    // Every caption, tooltip, tab title, column title, action text and the filter's placeholder
    // comes from state_.texts.
    const TextTable& t = state_.texts;
    applyTitle();
    setFittedText(descriptionLabel_, t.text(TextSetMQTTTopics2));
    okButton_->setText(t.text(TextTopicEditorOK));
    cancelButton_->setText(t.text(TextTopicEditorCancel));
    deleteRowButton_->setText(t.text(TextDeleteRow));
    insertRowButton_->setText(t.text(TextInsertRow));
    copyRowButton_->setText(t.text(TextCopyRow));
    pasteRowButton_->setText(t.text(TextPasteRow));
    okButton_->setToolTip(t.text(TextConfirmSaveMQTTSet));
    cancelButton_->setToolTip(t.text(TextExitWithoutSaveMQTT));
    deleteRowButton_->setToolTip(t.text(TextDeleteSelectedRowTable));
    insertRowButton_->setToolTip(t.text(TextInsertRowTable));
    copyRowButton_->setToolTip(t.text(TextCopyAllFieldsSelected));
    pasteRowButton_->setToolTip(t.text(TextPasteCopiedFieldsSelected));
    // As wide as designed, wider for a longer caption.
    for (QPushButton* button : {okButton_, cancelButton_, deleteRowButton_, insertRowButton_,
                                copyRowButton_, pasteRowButton_})
        fitButtonToText(button, 96);
    // Tabs 0 and 1 are the publish and subscribe pages, in the order addTable added them.
    pages_->setTabText(0, t.text(TextPublishTable));
    pages_->setTabText(1, t.text(TextSubscribeTable));
    pages_->setTabText(ByteMapTab, t.text(TextByteMapTab));
    publishCsvBar_->setTexts(t);
    subscribeCsvBar_->setTexts(t);
    allowLineBreaksCheckBox_->setText(t.text(TextAllowCrLf));
    applyTableTitles(TopicList::Publish);
    applyTableTitles(TopicList::Subscribe);
    actions_->applyTexts(t);
    // The undo and redo captions hold translated words, so they are rebuilt as well.
    updateUndoTexts();
    filterEdit_->setPlaceholderText(t.text(TextRuleFilterHint));
}

void TopicEditor::applyTableTitles(TopicList list) {
    const TextTable& t = state_.texts;
    QStringList titles;
    QStringList hints;
    for (const TopicColumn& column : topicColumns(list)) {
        titles.append(t.text(column.headerText));
        // A column without a hint (hintText below zero) gets an empty one, which keeps titles and
        // hints at the same positions.
        hints.append(column.hintText >= 0 ? t.text(column.hintText) : QString());
    }
    table(list)->applyTitles(titles, hints);
}

// ---- Opening ----

int TopicEditor::showEditor() {
    // When prepareShowing throws, showEditor leaves before runModal, so the window never opens.
    prepareShowing();
    return runModal(*this);
}

void TopicEditor::applyTitle() {
    // The configuration's name after the title: two editors of two configurations differ.
    const QString title = state_.texts.text(TextSetMQTTTopics);
    // An empty configuration directory gives no name, and then the title stands alone; otherwise
    // the last part of the directory follows a dash.
    const QString name = state_.configurationDir.isEmpty()
                             ? QString()
                             : QFileInfo(state_.configurationDir).fileName();
    setWindowTitle(name.isEmpty() ? title : QStringLiteral("%1 \u2013 %2").arg(title, name));
}

void TopicEditor::prepareShowing() {
    applyTitle();
    const ConfigurationFiles configuration = ConfigurationFiles::of(state_.configurationDir);
    // Read both files before anything changes: a file that is not accepted keeps the
    // editor closed.
    const TopicByteCounts counts = topicByteCountsOf(readParGen(configuration.parGen).params);
    // The stamp is taken before the read. A change made between the two then still shows up as a
    // change at save time.
    loadedStamp_ = FileStamp::of(configuration.mqttSetTopic);
    const TopicFile file = readTopicFile(configuration.mqttSetTopic);
    const TopicTable& loaded = file.table;
    // bytes is set only after both files were read, so a refused file leaves the counts from
    // before.
    bytes = counts;

    TextGrid publish = emptyTopicGrid(TopicList::Publish);
    writePublishRules(publish, loaded.publish, file.rows.publish);
    model(TopicList::Publish)->setGrid(std::move(publish));
    TextGrid subscribe = emptyTopicGrid(TopicList::Subscribe);
    writeSubscribeRules(subscribe, loaded.subscribe, file.rows.subscribe);
    model(TopicList::Subscribe)->setGrid(std::move(subscribe));
    allowLineBreaksCheckBox_->setChecked(loaded.allowLineBreaks);
    // The snapshots come from the models after loading, so a grid left untouched compares equal in
    // hasUnsavedChanges.
    loadedPublish_ = model(TopicList::Publish)->grid();
    loadedSubscribe_ = model(TopicList::Subscribe)->grid();
    loadedAllowCrLf_ = loaded.allowLineBreaks;
    // The history belongs to one opening of the window.
    undoStack_->clear();
    filterEdit_->clear();
    filterBar_->hide();

    // Both tables start at row 1, column 1; row 0 and column 0 of a grid are not rule cells.
    for (TopicGridView* view : {publishGrid_, subscribeGrid_})
        view->setCurrentCell(1, 1);
    pages_->setCurrentIndex(0);
    // A row copied during an earlier opening may not be pasted into either table.
    publishRowCopied = false;
    subscribeRowCopied = false;
    warnAboutLostRules(loaded);
    // Tab 0 was just made current, so this only marks the map out of date.
    refreshByteMap();
}

void TopicEditor::warnAboutLostRules(const TopicTable& loaded) {
    const TextTable& t = state_.texts;
    const auto warn = [&](int listName, qsizetype count) {
        // Lists of up to TopicEditorRows rules pass silently. A longer list gets a warning made of
        // the text pieces with the list's name and count between them.
        if (count <= TopicEditorRows) return;
        dialogs_.showWarning(t.text(TextTooManyRulesBegin) + t.text(listName) +
                             t.text(TextTooManyRulesCount) + QString::number(count) +
                             t.text(TextTooManyRulesEnd));
    };
    warn(TextPublishTable, loaded.publish.size());
    warn(TextSubscribeTable, loaded.subscribe.size());
}

// ---- Tables ----

TopicGridView* TopicEditor::table(TopicList list) const {
    return list == TopicList::Publish ? publishGrid_ : subscribeGrid_;
}

TopicGridModel* TopicEditor::model(TopicList list) const {
    return table(list)->topicModel();
}

// Only tab 0 counts as publish. On the byte map tab this is false, so activeTable and activeList
// give the subscribe table there.
bool TopicEditor::publishTabActive() const {
    return pages_->currentIndex() == 0;
}

TopicGridView* TopicEditor::activeTable() const {
    return publishTabActive() ? publishGrid_ : subscribeGrid_;
}

// Built afresh from the two grids and the check box on each call.
TopicTable TopicEditor::topicTable() const {
    TopicTable result;
    result.publish = publishRulesOf(model(TopicList::Publish)->grid());
    result.subscribe = subscribeRulesOf(model(TopicList::Subscribe)->grid());
    result.allowLineBreaks = allowLineBreaksCheckBox_->isChecked();
    return result;
}

void TopicEditor::showFailedCell(const TopicFailure& failure) {
    // The failure's list picks the tab, so the failing cell is shown even when it lies in the
    // table that is not showing.
    pages_->setCurrentIndex(failure.list == TopicList::Publish ? 0 : 1);
    TopicGridView* view = table(failure.list);
    view->setCurrentCell(failure.row, failure.column);
    view->setFocus(Qt::OtherFocusReason);
}

// ---- Row commands ----

void TopicEditor::deleteRowClicked() {
    TopicGridView* view = activeTable();
    const QList<int> rows = view->selectedGridRows();
    // One row asks with its number, and several rows ask with ranges such as "2, 5–7".
    if (rows.size() == 1) {
        const int row = rows.first();
        if (!dialogs_.askYesNo(state_.texts.text(TextDeleteRowQuestion) + QString::number(row)))
            return;
        view->topicModel()->changeCells(state_.texts.text(TextDeleteOfRow).arg(row),
                                        [row](TextGrid& grid) { deleteTableRow(row, grid); });
        return;
    }
    if (!dialogs_.askYesNo(state_.texts.text(TextDeleteRowsQuestion).arg(rowRangesText(rows))))
        return;
    // From the last up, so that each row number still names its row.
    view->topicModel()->changeCells(state_.texts.text(TextDeleteOfRows).arg(rows.size()),
                                    [&rows](TextGrid& grid) {
                                        for (auto row = rows.crbegin(); row != rows.crend(); ++row)
                                            deleteTableRow(*row, grid);
                                    });
    // After a delete of several rows, the first of them stays selected.
    view->selectGridRows(rows.first(), 1);
}

void TopicEditor::insertRowClicked() {
    // As many empty rows as rows are selected, at the first of them.
    TopicGridView* view = activeTable();
    const QList<int> selected = view->selectedGridRows();
    const int row = selected.first();
    const int count = int(selected.size());
    const TextGrid& cells = view->topicModel()->grid();
    const int lastRow = cells.rowCount() - 1;
    // A rule pushed past the last row would be lost: refused, as a paste is.
    for (int r = std::max(row, lastRow - count + 1); r <= lastRow; ++r)
        if (isTableRowUsed(cells, r))
            throw AppError(TextInsertPastLastRow, {QString::number(row), QString::number(lastRow)});
    const QString action = count == 1 ? state_.texts.text(TextInsertOfRow).arg(row)
                                      : state_.texts.text(TextInsertOfRows).arg(count);
    view->topicModel()->changeCells(action, [row, count](TextGrid& grid) {
        for (int i = 0; i < count; ++i)
            insertTableRow(row, grid, false);
    });
    // A single inserted row keeps the view's own selection.
    if (count > 1) view->selectGridRows(row, count);
}

void TopicEditor::copyRowClicked() {
    TopicGridView* view = activeTable();
    // The copy goes into the row clipboard of the shared state, not into the system clipboard.
    copyTableRow(view->topicModel()->grid(), view->currentGridRow(), state_.window.rowClipboard);
    // The flags remember which table the copy came from, and pasteRowClicked hands pasteTableRow
    // the flag of the table being pasted into.
    publishRowCopied = publishTabActive();
    subscribeRowCopied = !publishTabActive();
}

void TopicEditor::pasteRowClicked() {
    TopicGridView* view = activeTable();
    const int row = view->currentGridRow();
    const bool allowed = publishTabActive() ? publishRowCopied : subscribeRowCopied;
    // The paste runs inside changeCells. A refusal or a No from pasteTableRow leaves the grid
    // unchanged.
    view->topicModel()->changeCells(
        state_.texts.text(TextPasteOfRow).arg(row), [&](TextGrid& grid) {
            pasteTableRow(grid, row, allowed, state_.window.rowClipboard,
                          pasteMessages(state_.texts), dialogs_);
        });
}

// ---- CSV files and the byte map ----

void TopicEditor::exportRules(TopicList list) {
    // The picker suggests "<configuration> publish.csv" (or subscribe) in the configuration.
    const QString name = QFileInfo(state_.configurationDir).fileName() +
                         (list == TopicList::Publish ? QStringLiteral(" publish.csv")
                                                     : QStringLiteral(" subscribe.csv"));
    // The suggested file lies in the configuration directory.
    exportRulesToFile(topicTable(), ruleList(list), QDir(state_.configurationDir).filePath(name),
                      dialogs_, state_.texts);
}

void TopicEditor::importRules(TopicList list) {
    const auto imported = importRulesFromFile(topicTable(), ruleList(list), bytes,
                                              state_.configurationDir, dialogs_, state_.texts);
    // A cancelled import changes nothing and shows no message.
    if (!imported) return;
    installImportedRules(list, *imported, state_.texts.text(TextCsvImport));
}

void TopicEditor::importRulesFile(TopicList list, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    const QString listName =
        state_.texts.text(list == TopicList::Publish ? TextPublishTable : TextSubscribeTable);
    // Yes replaces the list with the file's rules, No appends them, and Cancel drops the file.
    bool append = false;
    switch (
        dialogs_.askYesNoCancel(state_.texts.text(TextDroppedFileQuestion).arg(listName, shown))) {
    case UserDialogs::Answer::Yes:
        break;
    case UserDialogs::Answer::No:
        append = true;
        break;
    case UserDialogs::Answer::Cancel:
        return;
    }
    // before is the table the rules are appended to, and the table the kept count is taken from.
    const TopicTable before = topicTable();
    const TopicTable imported =
        importRulesCsv(before, ruleList(list), readWholeFile(path, MaxRuleCsvBytes), append, bytes,
                       state_.texts, shown);
    // The tab switches only after the import succeeded; a refused file throws from importRulesCsv
    // before this point.
    pages_->setCurrentIndex(list == TopicList::Publish ? 0 : 1);
    // Appended: the message counts the file's rules, not the table's.
    const qsizetype kept = !append                      ? 0
                           : list == TopicList::Publish ? before.publish.size()
                                                        : before.subscribe.size();
    installImportedRules(list, imported,
                         state_.texts.text(TextImportOf).arg(QFileInfo(path).fileName()), kept);
}

void TopicEditor::installImportedRules(TopicList list, const TopicTable& imported,
                                       const QString& action, qsizetype kept) {
    // The imported rules are first laid out on a fresh empty grid, then copied cell by cell into
    // the model in a single change.
    TextGrid grid = emptyTopicGrid(list);
    qsizetype count = 0;
    if (list == TopicList::Publish) {
        writePublishRules(grid, imported.publish);
        count = imported.publish.size();
    } else {
        writeSubscribeRules(grid, imported.subscribe);
        count = imported.subscribe.size();
    }
    // The rule rows only: the titles stay.
    model(list)->changeCells(action, [&grid](TextGrid& cells) {
        // Row 0 and column 0 are skipped.
        for (int row = 1; row < cells.rowCount(); ++row)
            for (int column = 1; column < cells.columnCount(); ++column)
                cells.setCell(row, column, grid.cell(row, column));
    });
    table(list)->setCurrentCell(1, 1);
    // With 5 rules in the table and 3 appended, imported holds 8 and kept is 5, so the message
    // says 3. A replacement has kept 0 and counts every rule.
    dialogs_.showInformation(QString::number(count - kept) + state_.texts.text(TextRulesImported));
}

void TopicEditor::refreshByteMap() {
    // The mark stays set whenever the map tab is not current, and the tab switch in addByteMap
    // rebuilds the map later.
    mapOutOfDate_ = pages_->currentIndex() != ByteMapTab;
    if (mapOutOfDate_) return;
    const TopicTable rules = topicTable();
    // The map is built from the rules as they stand in the grids, with the byte counts read at the
    // last prepareShowing.
    byteMap_->setMap(buildByteMap(rules, bytes), rules);
}

void TopicEditor::selectRule(TopicList list, int rule) {
    pages_->setCurrentIndex(list == TopicList::Publish ? 0 : 1);
    TopicGridView* view = table(list);
    // The map's rule number plus one is taken as the grid row.
    view->setCurrentCell(rule + 1, 1);
    // ClearAndSelect together with Rows selects the whole row and nothing else.
    view->selectionModel()->select(model(list)->cellIndex(rule + 1, 1),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->setFocus();
}

// ---- Template dialog ----

void TopicEditor::editTemplateCell(TopicGridView* view, int gridRow, int column) {
    TopicGridModel* cells = view->topicModel();
    const QString original = cells->cellText(gridRow, column);
    // One template dialog serves every template cell, so each opening sets all of its state again.
    template_.setEditsTemplate(true);
    // The compile drops line breaks from publish templates only, and only with the option off.
    const bool subscribe = cells->list() == TopicList::Subscribe;
    template_.setLineBreaksAllowed(subscribe || allowLineBreaksCheckBox_->isChecked());
    template_.setText(original);
    template_.loadKeywords(subscribe);
    template_.focusText();
    // Anything other than Accepted leaves the cell unchanged.
    if (runModal(template_) != QDialog::Accepted) return;
    cells->setCellText(gridRow, column, template_.text(lineBreakFor(original)));
}

// ---- Closing ----

bool TopicEditor::hasUnsavedChanges() const {
    // Whole grids are compared with the snapshots, so an edit that was undone, by hand or by undo,
    // counts as no change.
    return model(TopicList::Publish)->grid() != loadedPublish_ ||
           model(TopicList::Subscribe)->grid() != loadedSubscribe_ ||
           allowLineBreaksCheckBox_->isChecked() != loadedAllowCrLf_;
}

void TopicEditor::reject() {
    // A cell being edited holds its text in its editor until the editor loses the focus.
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    // OK's own checks and questions; the editor closes only when the file was saved.
    closeEditor(*this, hasUnsavedChanges(), dialogs_, state_.texts, [this] { okClicked(); });
}

void TopicEditor::keyPressEvent(QKeyEvent* event) {
    // Escape is Cancel: with unsaved edits it asks first, so no slip of the finger loses them.
    if (isPlainEscape(event)) {
        // The event stops here; without the return, QDialog's own handler would see the Escape as
        // well.
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- OK ----

void TopicEditor::okClicked() {
    // The dialog closes only when the save went through.
    if (saveRules()) accept();
}

void TopicEditor::applyWithoutClosing() {
    // A cell being edited keeps its text in its editor until the editor closes.
    if (TopicGridView* view = activeTable(); view->isEditing()) view->setFocus();
    // A refused or cancelled save leaves the snapshots as they were, so the changes still count as
    // unsaved.
    if (!saveRules()) return;
    // What is saved is now the state to compare with; the history stays.
    loadedPublish_ = model(TopicList::Publish)->grid();
    loadedSubscribe_ = model(TopicList::Subscribe)->grid();
    loadedAllowCrLf_ = allowLineBreaksCheckBox_->isChecked();
}

bool TopicEditor::saveRules() {
    const TopicTable rules = topicTable();
    // The numbers of the filled rows go along with the rules, so the messages can name rows of the
    // editor rather than positions in the list.
    const TopicRowNumbers rows{filledTopicRows(model(TopicList::Publish)->grid()),
                               filledTopicRows(model(TopicList::Subscribe)->grid())};
    // The first failing check shows its message and moves to its cell, and nothing is saved.
    if (const auto failure = firstTopicFailure(rules, bytes, state_.texts, rows)) {
        dialogs_.showError(failure->message);
        showFailedCell(*failure);
        return false;
    }
    if (!identicalPublishRulesAccepted(rules, rows)) return false;
    // A file that cannot be written is reported by the general handler; the dialog stays.
    const QString path = ConfigurationFiles::of(state_.configurationDir).mqttSetTopic;
    std::optional<TopicFailure> refused;
    QList<RuleOverlap> overlaps;
    // The callback does the write, and its results come back through refused and overlaps.
    switch (saveUnlessChangedElsewhere(
        state_.configurationDir, path, loadedStamp_, state_.texts.text(TextTopicsChangedElsewhere),
        dialogs_, [&](const ConfigurationLock& lock) {
            // The one save of the rules; it checks them again against ParGen.xml as it is now.
            const RuleSaveOutcome saved =
                replaceRules(lock, state_.configurationDir, rules, state_.texts);
            refused = saved.failure;
            overlaps = saved.ruleOverlaps;
        })) {
    case GuardedSave::Saved:
        if (refused) {
            // The byte counts were changed meanwhile (by another program): nothing was written.
            dialogs_.showError(refused->message);
            return false;
        }
        // The new stamp is taken after the write, so the next save compares against this file.
        loadedStamp_ = FileStamp::of(path);
        showOverlapWarning(overlaps, rows.subscribe);
        return true;
    case GuardedSave::ReloadTheirs:
        // The other file wins: the editor reloads it, which drops the edits and clears the
        // history.
        prepareShowing();
        return false;
    case GuardedSave::BackToEditing:
        return false;
    }
    // Any other outcome counts as not saved, and the dialog stays open.
    return false;
}

void TopicEditor::showOverlapWarning(QList<RuleOverlap> overlaps, const QList<int>& rows) {
    // overlaps is taken by value, because its rule numbers are rewritten in this copy.
    if (overlaps.isEmpty()) return;
    // Saved: the file numbers the rules one after the other, the editor by their rows.
    for (RuleOverlap& overlap : overlaps)
        for (int& row : overlap.rows)
            row = rows.value(row - 1, row);
    dialogs_.showWarning(overlapWarnings(overlaps, state_.texts).join(QLatin1Char('\n')));
}

bool TopicEditor::identicalPublishRulesAccepted(const TopicTable& rules,
                                                const TopicRowNumbers& rows) {
    // The device would publish the same message twice: allowed, but never unnoticed.
    for (qsizetype second = 1; second < rules.publish.size(); ++second)
        for (qsizetype first = 0; first < second; ++first) {
            if (!(rules.publish.at(first) == rules.publish.at(second))) continue;
            // A rule without a recorded row falls back to its position plus one.
            const int firstRow = int(rows.publish.value(first, int(first) + 1));
            const int secondRow = int(rows.publish.value(second, int(second) + 1));
            if (dialogs_.askYesNo(
                    state_.texts.text(TextIdenticalRules).arg(firstRow).arg(secondRow)))
                return true;
            // Column 1 of the second rule's row, with the other two members left empty.
            showFailedCell({TopicList::Publish, secondRow, 1, {}, {}});
            return false;
        }
    return true;
}

// ---- Undo ----

void TopicEditor::recordEdit(TopicGridModel& cells, const CellChanges& changes,
                             const QString& action) {
    // An empty action means plain typing, and the step is then named after the first row that
    // changed.
    const QString name =
        action.isEmpty() ? state_.texts.text(TextTypingInRow).arg(changes.firstRow) : action;
    auto* command = new GridEditCommand(cells, changes, name);
    command->shown = [this](TopicGridModel& m, const CellChanges& c) { showChanges(m, c); };
    undoStack_->push(command);
}

void TopicEditor::showChanges(TopicGridModel& cells, const CellChanges& changes) {
    // An undo brings the user to what it changed back.
    pages_->setCurrentIndex(cells.list() == TopicList::Publish ? 0 : 1);
    TopicGridView* view = table(cells.list());
    // View rows are grid rows minus one. A row the filter hides is not moved to, although the tab
    // has already switched.
    if (view->isRowHidden(changes.firstRow - 1)) return;
    int column = changes.firstColumn;
    // A hidden column falls back to column 1.
    if (view->isColumnHidden(column)) column = 1;
    view->setCurrentCell(changes.firstRow, column);
}

void TopicEditor::updateUndoTexts() {
    const TextTable& t = state_.texts;
    actions_->undo->setEnabled(undoStack_->canUndo());
    actions_->redo->setEnabled(undoStack_->canRedo());
    actions_->undo->setText(undoStack_->canUndo()
                                ? t.text(TextUndoAction).arg(undoStack_->undoText())
                                : t.text(TextUndo));
    actions_->redo->setText(undoStack_->canRedo()
                                ? t.text(TextRedoAction).arg(undoStack_->redoText())
                                : t.text(TextRedo));
}

// ---- Selection and clipboard ----

TopicList TopicEditor::activeList() const {
    return publishTabActive() ? TopicList::Publish : TopicList::Subscribe;
}

void TopicEditor::copySelection() {
    // The clipboard commands do nothing on the byte map tab.
    if (pages_->currentIndex() == ByteMapTab) return;
    const TopicGridView* view = activeTable();
    const TextGrid& grid = view->topicModel()->grid();
    // The empty rows after the last rule are left out: Ctrl+A, Ctrl+C copies the rules.
    QList<int> rows = view->selectedGridRows();
    const QList<int> filled = filledTopicRows(grid);
    // When the rules end at row 12 and rows 1 to 100 are selected, rows 13 to 100 are dropped. One
    // row always stays, even if it is empty, and with no rules at all lastRule is 0.
    const int lastRule = filled.isEmpty() ? 0 : filled.last();
    while (rows.size() > 1 && rows.last() > lastRule)
        rows.removeLast();
    // Whole rows are copied as rules of the active list; otherwise only the selected columns are
    // copied.
    const QString text = view->wholeRowsSelected()
                             ? rowsClipboardText(grid, activeList(), rows)
                             : cellsClipboardText(grid, rows, view->selectedColumns());
    QGuiApplication::clipboard()->setText(text);
}

void TopicEditor::cutSelection() {
    if (pages_->currentIndex() == ByteMapTab) return;
    copySelection();
    TopicGridView* view = activeTable();
    const QList<int> rows = view->selectedGridRows();
    const bool wholeRows = view->wholeRowsSelected();
    // Whole rows lose every field, the carried ones too; cells only the selected ones.
    QList<QPair<int, int>> cells = view->selectedCells();
    // With no cells selected, the current cell is cut.
    if (cells.isEmpty()) cells.append({view->currentGridRow(), view->currentGridColumn()});
    const QString action = wholeRows ? state_.texts.text(TextCutOfRows).arg(rows.size())
                                     : state_.texts.text(TextCutOfCells).arg(cells.size());
    // The copy is made before any cell is cleared.
    view->topicModel()->changeCells(action, [&](TextGrid& grid) {
        if (wholeRows) {
            // Column 0 is skipped; every other field of each row is emptied.
            for (int row : rows)
                for (int column = 1; column < grid.columnCount(); ++column)
                    grid.setCell(row, column, QString());
        } else {
            for (const auto& [row, column] : cells)
                grid.setCell(row, column, QString());
        }
    });
}

void TopicEditor::pasteClipboard() {
    if (pages_->currentIndex() == ByteMapTab) return;
    TopicGridView* view = activeTable();
    const QString text = QGuiApplication::clipboard()->text();
    PasteTarget target;
    // The first selected row, or the current cell when the selection is one range of cells.
    target.row = view->selectedGridRows().first();
    target.column =
        view->wholeRowsSelected() ? view->shownColumns().first() : view->selectedColumns().first();
    target.shownColumns = view->shownColumns();
    target.selectedCells = view->selectedCells();
    // Filtered: the rows shown, so that no hidden rule is written over.
    if (!filterText().trimmed().isEmpty())
        for (int row = target.row; row <= TopicEditorRows; ++row)
            if (!view->isRowHidden(row - 1)) target.rows.append(row);
    PasteResult result;
    // Refused values throw before the grid changes; the message names the cell.
    const TopicList list = activeList();
    // The paste works on a copy of the grid. The model receives it in one change only after
    // pasteClipboardText returned without throwing.
    TextGrid pasted = view->topicModel()->grid();
    result = pasteClipboardText(pasted, list, text, target, bytes, state_.texts);
    const QString action = result.wholeRules
                               ? state_.texts.text(TextPasteOfRows).arg(result.rowCount)
                               : state_.texts.text(TextPasteOfCells).arg(result.rowCount);
    view->topicModel()->changeCells(action, [&pasted](TextGrid& grid) { grid = pasted; });
    // Pasted rules stay selected.
    if (result.wholeRules) view->selectGridRows(result.firstRow, result.rowCount);
}

// ---- Fill, place, move, sort ----

void TopicEditor::fillDownSelection() {
    if (pages_->currentIndex() == ByteMapTab) return;
    TopicGridView* view = activeTable();
    const QList<int> rows = view->selectedGridRows();
    const QList<int> columns = view->selectedColumns();
    view->topicModel()->changeCells(state_.texts.text(TextFillDownOfRows).arg(rows.size()),
                                    [&](TextGrid& grid) { fillDown(grid, rows, columns); });
}

void TopicEditor::fillSeriesSelection() {
    if (pages_->currentIndex() == ByteMapTab) return;
    TopicGridView* view = activeTable();
    const QList<int> rows = view->selectedGridRows();
    const QList<int> columns = view->selectedColumns();
    const TopicList list = activeList();
    view->topicModel()->changeCells(state_.texts.text(TextFillSeriesOfRows).arg(rows.size()),
                                    [&](TextGrid& grid) { fillSeries(grid, list, rows, columns); });
}

void TopicEditor::placeSelection() {
    if (pages_->currentIndex() == ByteMapTab) return;
    TopicGridView* view = activeTable();
    const TopicList list = activeList();
    const TextGrid& grid = view->topicModel()->grid();
    // Rules are the filled rows, in order: rule i is the i-th of them.
    const QList<int> filled = filledTopicRows(grid);
    QList<int> rules;
    for (int row : view->selectedGridRows())
        if (const qsizetype rule = filled.indexOf(row); rule >= 0) rules.append(int(rule));
    if (rules.isEmpty()) return;
    const QList<PlacedRule> placement = placeRules(topicTable(), list, rules, bytes);
    int placedCount = 0;
    QStringList refused;
    for (const PlacedRule& placed : placement) {
        const int row = filled.at(placed.rule);
        if (placed.placed()) {
            ++placedCount;
            continue;
        }
        // Each refused rule gets the reason that placeRules gave, named with its editor row.
        const int reason = placed.refusal == PlacementRefusal::NoSize      ? TextNotPlacedNoSize
                           : placed.refusal == PlacementRefusal::BitFields ? TextNotPlacedBitFields
                                                                           : TextNotPlacedNoRoom;
        refused.append(state_.texts.text(reason).arg(row));
    }
    const QString action = placedCount == 1
                               ? state_.texts.text(TextPlacingOfRule)
                               : state_.texts.text(TextPlacingOfRules).arg(placedCount);
    // Only the position column of placed rules changes; refused rules keep their old value.
    view->topicModel()->changeCells(action, [&](TextGrid& cells) {
        for (const PlacedRule& placed : placement)
            if (placed.placed())
                cells.setCell(filled.at(placed.rule), positionColumnOf(list),
                              QString::number(placed.position));
    });
    // Each refused rule on its own line of a list that scrolls: a thousand of them fit.
    if (!refused.isEmpty())
        dialogs_.showFindings(state_.texts.text(TextRulesNotPlacedCount)
                                  .arg(QLocale().toString(refused.size()))
                                  .arg(QLocale().toString(rules.size())),
                              refused);
}

void TopicEditor::moveSelection(int step) {
    if (pages_->currentIndex() == ByteMapTab) return;
    TopicGridView* view = activeTable();
    const QList<int> rows = view->selectedGridRows();
    const int first = rows.first();
    // count runs from the first to the last selected row, gaps included, so a selection of rows 3
    // and 6 moves rows 3 to 6 as one block.
    const int count = rows.last() - first + 1;
    // to is where the block's first row goes, one row up or down.
    const int to = first + step;
    bool moved = false;
    view->topicModel()->changeCells(
        count == 1 ? state_.texts.text(TextMoveOfRow)
                   : state_.texts.text(TextMoveOfRows).arg(count),
        [&](TextGrid& grid) { moved = moveTableRows(grid, first, count, to); });
    // When moveTableRows refuses, for example at an edge, the selection stays as it was.
    if (!moved) return;
    const int column = view->currentGridColumn();
    view->selectGridRows(to, count);
    // A single row moved as a cell keeps its column as the current cell.
    if (count == 1 && !view->wholeRowsSelected()) view->setCurrentCell(to, column);
}

void TopicEditor::moveRow(TopicList list, int fromRow, int toRow) {
    TopicGridView* view = table(list);
    bool moved = false;
    view->topicModel()->changeCells(state_.texts.text(TextMoveOfRow), [&](TextGrid& grid) {
        moved = moveTableRows(grid, fromRow, 1, toRow);
    });
    if (moved) view->selectGridRows(toRow, 1);
}

void TopicEditor::sortByColumn(TopicList list, int column) {
    // Column 0 and anything below it do nothing.
    if (column <= 0) return;
    const QString title =
        model(list)->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    if (!dialogs_.askYesNo(state_.texts.text(TextSortQuestion).arg(title))) return;
    // Sorted already: the other way round.
    model(list)->changeCells(state_.texts.text(TextSortBy).arg(title), [column](TextGrid& grid) {
        // When sortTopicRows reports that the grid is already in that order, it sorts the other
        // way, so a second click on the same title reverses the order.
        if (!sortTopicRows(grid, column, false)) sortTopicRows(grid, column, true);
    });
}

// ---- Find ----

void TopicEditor::buildFilter() {
    filterBar_ = new QWidget(this);
    filterBar_->setObjectName(QStringLiteral("filterBar"));
    auto* row = new QHBoxLayout(filterBar_);
    row->setContentsMargins(0, 0, 0, 0);
    filterEdit_ = new QLineEdit(filterBar_);
    filterEdit_->setObjectName(QStringLiteral("filterEdit"));
    filterEdit_->setClearButtonEnabled(true);
    filterCount_ = new QLabel(filterBar_);
    filterCount_->setObjectName(QStringLiteral("filterCount"));
    row->addWidget(filterEdit_, 1);
    row->addWidget(filterCount_);
    filterBar_->hide();
    // Each change of the text filters both tables, so switching tabs already shows the other table
    // filtered.
    connect(filterEdit_, &QLineEdit::textChanged, this, &TopicEditor::applyFilter);
    // Escape in the field ends the filter: every row shows again.
    auto* close = new QAction(filterEdit_);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape acts only while the field has the focus; elsewhere it reaches the dialog as Cancel.
    close->setShortcutContext(Qt::WidgetShortcut);
    filterEdit_->addAction(close);
    connect(close, &QAction::triggered, this, [this] {
        filterEdit_->clear();
        filterBar_->hide();
        activeTable()->setFocus();
    });
}

void TopicEditor::showFilter() {
    filterBar_->show();
    filterEdit_->setFocus();
    // Selecting all lets typing replace the previous filter.
    filterEdit_->selectAll();
}

QString TopicEditor::filterText() const {
    return filterEdit_->text();
}

void TopicEditor::applyFilter(const QString&) {
    refilter(TopicList::Publish);
    refilter(TopicList::Subscribe);
}

void TopicEditor::refilter(TopicList list) {
    const QString filter = filterText();
    const TextGrid& grid = model(list)->grid();
    const QList<int> rows = matchingTopicRows(grid, list, filter);
    // An empty filter, or one of spaces only, passes an empty list, and every row shows again.
    table(list)->showOnlyRows(filter.trimmed().isEmpty() ? QList<int>() : rows);
    // Only the active table's count is shown, as the matching rows against the filled rows.
    if (list == activeList())
        filterCount_->setText(filter.trimmed().isEmpty() ? QString()
                                                         : state_.texts.text(TextRulesShown)
                                                               .arg(rows.size())
                                                               .arg(filledTopicRows(grid).size()));
}

// ---- Keys ----

void TopicEditor::switchTable(int step) {
    const int count = pages_->count();
    // count is added before the remainder to keep the index from going negative: from tab 0 a step
    // of -1 gives (0 - 1 + 3) % 3 = 2, the byte map.
    pages_->setCurrentIndex((pages_->currentIndex() + step + count) % count);
    // The byte map takes no focus from here.
    if (pages_->currentIndex() != ByteMapTab) activeTable()->setFocus();
}

void TopicEditor::showContextMenu(const QPoint& globalPosition) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("contextMenu"));
    // The menu deletes itself when it closes, so each request builds a fresh one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    actions_->fillMenu(*menu);
    menu->popup(globalPosition);
}

QString TopicEditor::keyboardHelpText() const {
    // The same lines as the keyboard page, joined by line breaks.
    return KeyboardPage(state_.texts).lines().join(u'\n');
}

void TopicEditor::showKeyboardHelp() {
    KeyboardPage page(state_.texts, this);
    // The page is shown modally through runModal and is destroyed on return.
    runModal(page);
}
