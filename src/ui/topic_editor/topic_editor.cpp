#include "ui/topic_editor/topic_editor.h"

#include "params/par_gen_file.h"
#include "topics/paste_messages.h"
#include "topics/topic_file.h"
#include "topics/topic_grid_rules.h"
#include "ui/error_handler.h"
#include "ui/guarded_save.h"
#include "ui/topic_editor/byte_map_view.h"
#include "ui/topic_editor/rule_csv_bar.h"
#include "ui/topic_editor/rule_csv_transfer.h"
#include "ui/topic_editor/table_paste.h"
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
    runModal = [](QDialog& dialog) { return dialog.exec(); };
    buildControls();
    applyTexts();
    // Tall enough for a useful part of the list where the screen allows; the user's size is
    // kept from one opening to the next.
    resize(ClientWidth, qMax(ClientHeight, heightShowingRows(RowsShownAtFirst)));
    keepSizeBetweenShowings(this);
    keepOnScreen(this);
}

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
    QSizePolicy flowing(QSizePolicy::Expanding, QSizePolicy::Preferred);
    flowing.setHeightForWidth(true);
    commands->setSizePolicy(flowing);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addWidget(commands, 1);
    okButton_ = addCommandButton(this, "okButton");
    cancelButton_ = addCommandButton(this, "cancelButton");
    bottom->addWidget(okButton_, 0, Qt::AlignTop);
    bottom->addWidget(cancelButton_, 0, Qt::AlignTop);
    layout->addLayout(bottom);

    connect(okButton_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { okClicked(); }); });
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
    return view;
}

void TopicEditor::addByteMap() {
    byteMap_ = new ByteMapView(state_.texts);
    byteMap_->setObjectName(QStringLiteral("byteMap"));
    auto* scroll = new QScrollArea(pages_);
    scroll->setObjectName(QStringLiteral("TS_Byte_Map"));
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
    mapRefresh_->setInterval(0);
    connect(mapRefresh_, &QTimer::timeout, this, &TopicEditor::refreshByteMap);
    for (TopicList list : {TopicList::Publish, TopicList::Subscribe}) {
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
        if (index == ByteMapTab && mapOutOfDate_) refreshByteMap();
    });
}

// ---- Texts ----

void TopicEditor::applyTexts() {
    const TextTable& t = state_.texts;
    setWindowTitle(t.text(TextSetMQTTTopics));
    setFittedText(descriptionLabel_, t.text(TextSetMQTTTopics2));
    okButton_->setText(t.text(TextOK));
    cancelButton_->setText(t.text(TextCancel));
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
    pages_->setTabText(0, t.text(TextMQTTPublish));
    pages_->setTabText(1, t.text(TextMQTTSubscribe));
    pages_->setTabText(ByteMapTab, t.text(TextByteMapTab));
    publishCsvBar_->setTexts(t);
    subscribeCsvBar_->setTexts(t);
    allowLineBreaksCheckBox_->setText(t.text(TextAllowCRLFTemplate));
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
    prepareShowing();
    return runModal(*this);
}

void TopicEditor::prepareShowing() {
    const ProjectFiles project = ProjectFiles::of(state_.projectDir);
    // Read both files before anything changes: a file that is not accepted keeps the
    // editor closed.
    const TopicByteCounts counts = topicByteCountsOf(readParGen(project.parGen).params);
    loadedStamp_ = FileStamp::of(project.mqttSetTopic);
    const TopicFile file = readTopicFile(project.mqttSetTopic);
    const TopicTable& loaded = file.table;
    bytes = counts;

    TextGrid publish = emptyTopicGrid(TopicList::Publish);
    writePublishRules(publish, loaded.publish, file.rows.publish);
    model(TopicList::Publish)->setGrid(std::move(publish));
    TextGrid subscribe = emptyTopicGrid(TopicList::Subscribe);
    writeSubscribeRules(subscribe, loaded.subscribe, file.rows.subscribe);
    model(TopicList::Subscribe)->setGrid(std::move(subscribe));
    allowLineBreaksCheckBox_->setChecked(loaded.allowLineBreaks);
    loadedPublish_ = model(TopicList::Publish)->grid();
    loadedSubscribe_ = model(TopicList::Subscribe)->grid();
    loadedAllowCrLf_ = loaded.allowLineBreaks;

    for (TopicGridView* view : {publishGrid_, subscribeGrid_})
        view->setCurrentCell(1, 1);
    pages_->setCurrentIndex(0);
    publishRowCopied = false;
    subscribeRowCopied = false;
    warnAboutLostRules(loaded);
    refreshByteMap();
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
    return list == TopicList::Publish ? publishGrid_ : subscribeGrid_;
}

TopicGridModel* TopicEditor::model(TopicList list) const {
    return table(list)->topicModel();
}

bool TopicEditor::publishTabActive() const {
    return pages_->currentIndex() == 0;
}

TopicGridView* TopicEditor::activeTable() const {
    return publishTabActive() ? publishGrid_ : subscribeGrid_;
}

TopicTable TopicEditor::topicTable() const {
    TopicTable result;
    result.publish = publishRulesOf(model(TopicList::Publish)->grid());
    result.subscribe = subscribeRulesOf(model(TopicList::Subscribe)->grid());
    result.allowLineBreaks = allowLineBreaksCheckBox_->isChecked();
    return result;
}

void TopicEditor::showFailedCell(const TopicFailure& failure) {
    pages_->setCurrentIndex(failure.list == TopicList::Publish ? 0 : 1);
    TopicGridView* view = table(failure.list);
    view->setCurrentCell(failure.row, failure.column);
    view->setFocus(Qt::OtherFocusReason);
}

// ---- Row commands ----

void TopicEditor::deleteRowClicked() {
    TopicGridView* view = activeTable();
    const int row = view->currentGridRow();
    if (!dialogs_.askYesNo(state_.texts.text(TextDeleteRowQuestion) + QString::number(row))) return;
    view->topicModel()->changeRowsFrom(row, [row](TextGrid& grid) { deleteTableRow(row, grid); });
}

void TopicEditor::insertRowClicked() {
    TopicGridView* view = activeTable();
    const int row = view->currentGridRow();
    view->topicModel()->changeRowsFrom(row,
                                       [row](TextGrid& grid) { insertTableRow(row, grid, false); });
}

void TopicEditor::copyRowClicked() {
    TopicGridView* view = activeTable();
    copyTableRow(view->topicModel()->grid(), view->currentGridRow(), state_.window.rowClipboard);
    publishRowCopied = publishTabActive();
    subscribeRowCopied = !publishTabActive();
}

void TopicEditor::pasteRowClicked() {
    TopicGridView* view = activeTable();
    const int row = view->currentGridRow();
    const bool allowed = publishTabActive() ? publishRowCopied : subscribeRowCopied;
    view->topicModel()->changeRowsFrom(row, [&](TextGrid& grid) {
        pasteTableRow(grid, row, allowed, state_.window.rowClipboard, pasteMessages(state_.texts),
                      dialogs_);
    });
}

// ---- CSV files and the byte map ----

void TopicEditor::exportRules(TopicList list) {
    // The picker suggests "<configuration> publish.csv" (or subscribe) in the configuration.
    const QString name = QFileInfo(state_.projectDir).fileName() +
                         (list == TopicList::Publish ? QStringLiteral(" publish.csv")
                                                     : QStringLiteral(" subscribe.csv"));
    exportRulesToFile(topicTable(), ruleList(list), QDir(state_.projectDir).filePath(name),
                      dialogs_, state_.texts);
}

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

void TopicEditor::refreshByteMap() {
    mapOutOfDate_ = pages_->currentIndex() != ByteMapTab;
    if (mapOutOfDate_) return;
    const TopicTable rules = topicTable();
    byteMap_->setMap(buildByteMap(rules, bytes), rules);
}

void TopicEditor::selectRule(TopicList list, int rule) {
    pages_->setCurrentIndex(list == TopicList::Publish ? 0 : 1);
    TopicGridView* view = table(list);
    view->setCurrentCell(rule + 1, 1);
    view->selectionModel()->select(model(list)->cellIndex(rule + 1, 1),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->setFocus();
}

// ---- Template dialog ----

void TopicEditor::editTemplateCell(TopicGridView* view, int gridRow, int column) {
    TopicGridModel* cells = view->topicModel();
    const QString original = cells->cellText(gridRow, column);
    template_.setEditsTemplate(true);
    template_.setLineBreaksAllowed(allowLineBreaksCheckBox_->isChecked());
    template_.setText(original);
    template_.loadKeywords();
    template_.focusText();
    if (runModal(template_) != QDialog::Accepted) return;
    cells->setCellText(gridRow, column, template_.text(lineBreakFor(original)));
}

// ---- Closing ----

bool TopicEditor::hasUnsavedChanges() const {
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
    if (isPlainEscape(event)) return event->accept();
    QDialog::keyPressEvent(event);
}

// ---- OK ----

void TopicEditor::okClicked() {
    const TopicTable rules = topicTable();
    const TopicRowNumbers rows{filledTopicRows(model(TopicList::Publish)->grid()),
                               filledTopicRows(model(TopicList::Subscribe)->grid())};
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
                                       [&] { saveTopicTable(rules, path); })) {
    case GuardedSave::Saved:
        accept();
        return;
    case GuardedSave::ReloadTheirs:
        prepareShowing();
        return;
    case GuardedSave::BackToEditing:
        return;
    }
}

bool TopicEditor::identicalPublishRulesAccepted(const TopicTable& rules,
                                                const TopicRowNumbers& rows) {
    // The device would publish the same message twice: allowed, but never unnoticed.
    for (qsizetype second = 1; second < rules.publish.size(); ++second)
        for (qsizetype first = 0; first < second; ++first) {
            if (!(rules.publish.at(first) == rules.publish.at(second))) continue;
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
