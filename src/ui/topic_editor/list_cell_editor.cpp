/*
 * Keyboard search and close handling for the editor of a fixed-list cell. search collects
 * printable keys typed within the application's keyboard input interval and moves both the combo
 * box's choice and the open list's highlight to the first item that begins with them, ignoring
 * case. takeHighlighted and escape then decide what the box holds when the list closes, using the
 * public flags userMoved and escaped together with original.
 */
#include "ui/topic_editor/list_cell_editor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

bool ListCellEditor::search(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.isEmpty() || !text.at(0).isPrint() ||
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // A key after a pause longer than the interval starts a new search; an invalid timer means
    // this is the first key.
    if (!lastKey_.isValid() || lastKey_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    lastKey_.start();
    typed_ += text;
    int found = itemStartingWith(typed_);
    // When the collected keys match nothing, the search starts over with this key alone. Typing
    // "b" then "x" with no item beginning "bx" tries "x", and keeps "x" as the typed text if an
    // item matches. When typed_ equals text, nothing was collected before, so there is nothing to
    // retry.
    if (found < 0 && typed_ != text) {
        found = itemStartingWith(text);
        if (found >= 0) typed_ = text;
    }
    if (found >= 0) choose(found);
    // True even when no item matched, so the key still counts as a search key.
    return true;
}

void ListCellEditor::takeHighlighted() {
    const QModelIndex highlighted = view()->currentIndex();
    // Only a highlight the user moved to counts; the view's current index on its own may still be
    // the entry the list opened on.
    if (userMoved && highlighted.isValid()) setCurrentIndex(highlighted.row());
}

void ListCellEditor::escape() {
    setCurrentIndex(original);
    escaped = true;
    userMoved = false;
}

int ListCellEditor::itemStartingWith(const QString& text) const {
    for (int i = 0; i < count(); ++i)
        if (itemText(i).startsWith(text, Qt::CaseInsensitive)) return i;
    return -1;
}

void ListCellEditor::choose(int i) {
    setCurrentIndex(i);
    // The open list's highlight follows the choice, so keys typed into the cell and keys typed
    // into the list go on from the same entry.
    view()->setCurrentIndex(model()->index(i, modelColumn()));
    userMoved = true;
}
