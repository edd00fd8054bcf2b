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
    static const QList<EditorKey> keys = {
        {"undoAction", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, 6220},
        {"redoAction",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         6222},
        {"cutAction", {QKeySequence(Qt::CTRL | Qt::Key_X)}, 6225},
        {"copyAction", {QKeySequence(Qt::CTRL | Qt::Key_C)}, 6224},
        {"pasteAction", {QKeySequence(Qt::CTRL | Qt::Key_V)}, 6226},
        {"fillDownAction", {QKeySequence(Qt::CTRL | Qt::Key_D)}, 6227},
        {"fillSeriesAction", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)}, 6228},
        {"placeAction", {QKeySequence(Qt::CTRL | Qt::Key_L)}, 6229},
        {"findAction", {QKeySequence(Qt::CTRL | Qt::Key_F)}, 6230},
        {"moveUpAction", {QKeySequence(Qt::ALT | Qt::Key_Up)}, 6231},
        {"moveDownAction", {QKeySequence(Qt::ALT | Qt::Key_Down)}, 6232},
        {"insertRowAction", {QKeySequence(Qt::CTRL | Qt::Key_Insert)}, 705},
        {"deleteRowAction", {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, 704},
        {"applyAction", {QKeySequence(Qt::CTRL | Qt::Key_S)}, 6233},
        {"nextTableAction",
         {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
         6234},
        {"previousTableAction",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         6235},
        {"keyboardAction", {QKeySequence(Qt::Key_F1)}, 6236},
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
    resize(qMin(900, keys_->horizontalHeader()->length() + 60), 520);
    keepOnScreen(this);
}

void KeyboardPage::applyTexts(const TextTable& t) {
    setWindowTitle(t.text(TextKeysTitle));
    keys_->setHorizontalHeaderLabels({t.text(TextKeyColumn), t.text(TextActionColumn)});
    findChild<QPushButton*>(QStringLiteral("closeButton"))->setText(t.text(TextTopicEditorOK));
    lines_.clear();
    for (const EditorKey& key : topicEditorKeys()) {
        QStringList sequences;
        for (const QKeySequence& sequence : key.keys)
            sequences.append(sequence.toString(QKeySequence::NativeText));
        lines_.append(sequences.join(QStringLiteral(", ")) + u'\t' + t.text(key.text));
    }
    for (int text = TextFirstGesture; text <= TextLastGesture; ++text)
        lines_.append(t.text(text));
    lines_.append(t.text(TextFieldUndo));
    keys_->setRowCount(int(lines_.size()));
    for (int row = 0; row < lines_.size(); ++row) {
        const QStringList parts = lines_.at(row).split(u'\t');
        keys_->setItem(row, 0, new QTableWidgetItem(parts.value(0)));
        keys_->setItem(row, 1, new QTableWidgetItem(parts.value(1)));
    }
    keys_->resizeColumnsToContents();
}
