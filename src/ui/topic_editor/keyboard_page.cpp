/*
 * Lists the topic editor's commands with their keys and shows them, with further lines of text, in
 * a read-only two-column table. topicEditorKeys is built once and read on every call. applyTexts
 * turns each entry into "keys<TAB>text", adds the gesture texts from TextFirstGesture to
 * TextLastGesture and the field undo text, and then fills the table by splitting each line at the
 * tab. Calling it again rebuilds both the lines and the rows from the given texts.
 */
#include "ui/topic_editor/keyboard_page.h"

#include "common/text_index.h"
#include "texts/text_table.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

const QList<EditorKey>& topicEditorKeys() {
    // A function-local static: built on the first call and the same list returned after that; its
    // order is the page's order.
    static const QList<EditorKey> keys = {
        {"undoAction", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, TextUndo},
        {"redoAction",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         TextRedo},
        {"cutAction", {QKeySequence(Qt::CTRL | Qt::Key_X)}, TextCut},
        {"copyAction", {QKeySequence(Qt::CTRL | Qt::Key_C)}, TextCopy},
        {"pasteAction", {QKeySequence(Qt::CTRL | Qt::Key_V)}, TextPaste},
        {"fillDownAction", {QKeySequence(Qt::CTRL | Qt::Key_D)}, TextFillDown},
        {"fillSeriesAction", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)}, TextFillSeries},
        {"placeAction", {QKeySequence(Qt::CTRL | Qt::Key_L)}, TextPlace},
        {"findAction", {QKeySequence(Qt::CTRL | Qt::Key_F)}, TextFind},
        {"moveUpAction", {QKeySequence(Qt::ALT | Qt::Key_Up)}, TextMoveUp},
        {"moveDownAction", {QKeySequence(Qt::ALT | Qt::Key_Down)}, TextMoveDown},
        {"insertRowAction", {QKeySequence(Qt::CTRL | Qt::Key_Insert)}, TextInsertRow},
        {"deleteRowAction", {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, TextDeleteRow},
        {"applyAction", {QKeySequence(Qt::CTRL | Qt::Key_S)}, TextApply},
        {"nextTableAction",
         {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
         TextNextTable},
        {"previousTableAction",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         TextPreviousTable},
        {"keyboardAction", {QKeySequence(Qt::Key_F1)}, TextKeyboard},
    };
    return keys;
}

KeyboardPage::KeyboardPage(const TextTable& texts, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("keyboardPage"));
    applyBaseFont(this);
    auto* layout = new QVBoxLayout(this);
    keys_ = new QTableWidget(this);
    keys_->setObjectName(QStringLiteral("keysTable"));
    keys_->setColumnCount(2);
    keys_->verticalHeader()->hide();
    keys_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keys_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(keys_);
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    applyTexts(texts);
    // The width follows the columns just sized by applyTexts plus 60, capped at 900; the height is
    // 520 before keepOnScreen runs.
    resize(qMin(900, keys_->horizontalHeader()->length() + 60), 520);
    keepOnScreen(this);
}

void KeyboardPage::applyTexts(const TextTable& t) {
    setWindowTitle(t.text(TextKeysTitle));
    keys_->setHorizontalHeaderLabels({t.text(TextKeyColumn), t.text(TextActionColumn)});
    // The close button is found by its object name, since only the constructor holds it; it shows
    // the OK text.
    findChild<QPushButton*>(QStringLiteral("closeButton"))->setText(t.text(TextTopicEditorOK));
    lines_.clear();
    for (const EditorKey& key : topicEditorKeys()) {
        QStringList sequences;
        // A command with several sequences shows them all in the platform's own notation, joined
        // by ", ".
        for (const QKeySequence& sequence : key.keys)
            sequences.append(sequence.toString(QKeySequence::NativeText));
        lines_.append(sequences.join(QStringLiteral(", ")) + u'\t' + t.text(key.text));
    }
    // The gesture texts are whole lines: a tab in one splits it over both columns, and without a
    // tab the second column stays empty.
    for (int text = TextFirstGesture; text <= TextLastGesture; ++text)
        lines_.append(t.text(text));
    lines_.append(t.text(TextFieldUndo));
    keys_->setRowCount(int(lines_.size()));
    for (int row = 0; row < lines_.size(); ++row) {
        // Splits at the tab; value gives "" for a missing part, so a line with no tab fills only
        // the first column.
        const QStringList parts = lines_.at(row).split(u'\t');
        keys_->setItem(row, 0, new QTableWidgetItem(parts.value(0)));
        keys_->setItem(row, 1, new QTableWidgetItem(parts.value(1)));
    }
    keys_->resizeColumnsToContents();
}
