#include "ui/topic_editor/topic_editor_actions.h"

#include "texts/text_table.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

constexpr int TextCopy = 6224;
constexpr int TextCut = 6225;
constexpr int TextPaste = 6226;
constexpr int TextFillDown = 6227;
constexpr int TextFillSeries = 6228;
constexpr int TextPlace = 6229;
constexpr int TextFind = 6230;
constexpr int TextMoveUp = 6231;
constexpr int TextMoveDown = 6232;
constexpr int TextApply = 6233;
constexpr int TextNextTable = 6234;
constexpr int TextPreviousTable = 6235;
constexpr int TextKeyboard = 6236;
constexpr int TextInsertRow = 705;
constexpr int TextDeleteRow = 704;

QAction* addAction(QWidget* editor, const char* name, QList<QKeySequence> keys) {
    auto* action = new QAction(editor);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    // Anywhere in the editor, a table's cell editor included (its own keys, such as Ctrl+C
    // in a line edit, take precedence).
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    editor->addAction(action);
    return action;
}

} // namespace

TopicEditorActions::TopicEditorActions(QWidget* editor) : QObject(editor) {
    undo = addAction(editor, "undoAction", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo = addAction(
        editor, "redoAction",
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    cut = addAction(editor, "cutAction", {QKeySequence(Qt::CTRL | Qt::Key_X)});
    copy = addAction(editor, "copyAction", {QKeySequence(Qt::CTRL | Qt::Key_C)});
    paste = addAction(editor, "pasteAction", {QKeySequence(Qt::CTRL | Qt::Key_V)});
    fillDown = addAction(editor, "fillDownAction", {QKeySequence(Qt::CTRL | Qt::Key_D)});
    fillSeries =
        addAction(editor, "fillSeriesAction", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)});
    place = addAction(editor, "placeAction", {QKeySequence(Qt::CTRL | Qt::Key_L)});
    find = addAction(editor, "findAction", {QKeySequence(Qt::CTRL | Qt::Key_F)});
    moveUp = addAction(editor, "moveUpAction", {QKeySequence(Qt::ALT | Qt::Key_Up)});
    moveDown = addAction(editor, "moveDownAction", {QKeySequence(Qt::ALT | Qt::Key_Down)});
    insertRow = addAction(editor, "insertRowAction", {QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    deleteRow = addAction(editor, "deleteRowAction", {QKeySequence(Qt::CTRL | Qt::Key_Delete)});
    apply = addAction(editor, "applyAction", {QKeySequence(Qt::CTRL | Qt::Key_S)});
    nextTable = addAction(
        editor, "nextTableAction",
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    previousTable = addAction(editor, "previousTableAction",
                              {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                               QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    keyboard = addAction(editor, "keyboardAction", {QKeySequence(Qt::Key_F1)});
}

void TopicEditorActions::applyTexts(const TextTable& t) {
    undo->setText(t.text(TextUndo));
    redo->setText(t.text(TextRedo));
    cut->setText(t.text(TextCut));
    copy->setText(t.text(TextCopy));
    paste->setText(t.text(TextPaste));
    fillDown->setText(t.text(TextFillDown));
    fillSeries->setText(t.text(TextFillSeries));
    place->setText(t.text(TextPlace));
    find->setText(t.text(TextFind));
    moveUp->setText(t.text(TextMoveUp));
    moveDown->setText(t.text(TextMoveDown));
    insertRow->setText(t.text(TextInsertRow));
    deleteRow->setText(t.text(TextDeleteRow));
    apply->setText(t.text(TextApply));
    nextTable->setText(t.text(TextNextTable));
    previousTable->setText(t.text(TextPreviousTable));
    keyboard->setText(t.text(TextKeyboard));
}

void TopicEditorActions::fillMenu(QMenu& menu) const {
    menu.addActions({undo, redo});
    menu.addSeparator();
    menu.addActions({cut, copy, paste});
    menu.addSeparator();
    menu.addActions({fillDown, fillSeries, place});
    menu.addSeparator();
    menu.addActions({insertRow, deleteRow, moveUp, moveDown});
    menu.addSeparator();
    menu.addActions({find, keyboard});
}

QList<QAction*> TopicEditorActions::all() const {
    return {undo,   redo,     cut,       copy,      paste, fillDown,  fillSeries,    place,   find,
            moveUp, moveDown, insertRow, deleteRow, apply, nextTable, previousTable, keyboard};
}
