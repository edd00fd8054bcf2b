/*
 * Builds the topic editor's seventeen commands as QActions, gives them captions from a text table
 * and lays them out in the context menu. The constructor creates each action through addAction.
 * addAction finds the action's keys by its object name in topicEditorKeys() and registers the
 * action on the editor widget, so its shortcut works wherever the focus is inside the editor. The
 * actions have no caption until applyTexts runs. fillMenu and all only read the pointers the
 * constructor set.
 */
#include "ui/topic_editor/topic_editor_actions.h"

#include "common/text_index.h"
#include "texts/text_table.h"
#include "ui/topic_editor/keyboard_page.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// The action of the list's entry, with its keys, working anywhere in the editor, a table's
// cell editor included (its own keys, such as Ctrl+C in a line edit, take precedence).
QAction* addAction(QWidget* editor, const char* name) {
    // The editor is the action's parent, so the editor deletes it.
    auto* action = new QAction(editor);
    action->setObjectName(QLatin1String(name));
    // setShortcuts replaces the keys, so if several entries carried this name the last one would
    // win; a name with no entry leaves the action without keys.
    for (const EditorKey& key : topicEditorKeys())
        if (qstrcmp(key.action, name) == 0) action->setShortcuts(key.keys);
    // WidgetWithChildrenShortcut makes the keys trigger when the focus is on the editor or any of
    // its children, and not elsewhere in the application.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The action must belong to a widget for its shortcut to be active.
    editor->addAction(action);
    return action;
}

} // namespace

// The order of creation here decides nothing; fillMenu and all set their own orders.
TopicEditorActions::TopicEditorActions(QWidget* editor) : QObject(editor) {
    undo = addAction(editor, "undoAction");
    redo = addAction(editor, "redoAction");
    cut = addAction(editor, "cutAction");
    copy = addAction(editor, "copyAction");
    paste = addAction(editor, "pasteAction");
    fillDown = addAction(editor, "fillDownAction");
    fillSeries = addAction(editor, "fillSeriesAction");
    place = addAction(editor, "placeAction");
    find = addAction(editor, "findAction");
    moveUp = addAction(editor, "moveUpAction");
    moveDown = addAction(editor, "moveDownAction");
    insertRow = addAction(editor, "insertRowAction");
    deleteRow = addAction(editor, "deleteRowAction");
    apply = addAction(editor, "applyAction");
    nextTable = addAction(editor, "nextTableAction");
    previousTable = addAction(editor, "previousTableAction");
    keyboard = addAction(editor, "keyboardAction");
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
    // apply, nextTable and previousTable are not put in this menu.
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
    // The header states this order is the keyboard page's order, so a change here reorders that
    // page.
    return {undo,   redo,     cut,       copy,      paste, fillDown,  fillSeries,    place,   find,
            moveUp, moveDown, insertRow, deleteRow, apply, nextTable, previousTable, keyboard};
}
