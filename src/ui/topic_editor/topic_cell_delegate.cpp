/*
 * The base delegate of the topic tables. It measures a cell's display text against the width its
 * column leaves and, only when the text is cut off, shows the cell's edit text as a tooltip. It
 * also catches Enter in an open editor to commit it, close it and hand over to the table's jump.
 * Both hooks, enterJumps and jumpAfterEnter, are set from outside; while either is empty, Enter
 * takes the base class's path.
 */
#include "ui/topic_editor/topic_cell_delegate.h"

#include "topics/table_navigation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace {

// Rich-text hints would swallow "<...>"; this keeps the text and its line breaks as they are.
QString plainHint(const QString& text) {
    // Escaping turns "<" into an entity, so a text such as "<id>" shows literally, and
    // white-space:pre keeps its spaces and line breaks.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

QStyle* TopicCellDelegate::styleOf(const QStyleOptionViewItem& option) {
    // When the option names no widget, the application's style does the measuring.
    return option.widget ? option.widget->style() : QApplication::style();
}

int TopicCellDelegate::textMargin(const QStyleOptionViewItem& option) {
    return styleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

int TopicCellDelegate::textWidth(const QStyleOptionViewItem& option) const {
    // The margin is taken off both sides of the cell: a 100-pixel cell with a margin of 3 leaves
    // 94 pixels for text.
    return option.rect.width() - 2 * textMargin(option);
}

QString TopicCellDelegate::cellHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QString shown = index.data(Qt::DisplayRole).toString();
    // An empty cell never gets a hint.
    if (shown.isEmpty()) return {};
    QStyleOptionViewItem item = option;
    // initStyleOption fills in the cell's own font, so the measure matches the font the cell is
    // drawn with.
    initStyleOption(&item, index);
    if (item.fontMetrics.horizontalAdvance(shown) <= textWidth(option)) return {};
    // The display text is what gets measured, but the hint is the edit text, so the full value is
    // shown.
    return index.data(Qt::EditRole).toString();
}

bool TopicCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only tooltips are handled here; any other help event goes to the base class.
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString hint = cellHint(option, index);
    if (hint.isEmpty()) {
        // A tip still showing from a neighbouring cell is hidden, and the event counts as handled
        // so that no other tip appears.
        QToolTip::hideText();
        return true;
    }
    // The cell's rect ties the tip to the cell, and moving the mouse out of the rect hides it.
    QToolTip::showText(event->globalPos(), plainHint(hint), view->viewport(), option.rect);
    return true;
}

bool TopicCellDelegate::eventFilter(QObject* object, QEvent* event) {
    // Both hooks must be set. enterJumps is asked last, and only for an Enter key.
    if (event->type() == QEvent::KeyPress && enterJumps && jumpAfterEnter) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && isEnterKey(key->key()) && enterJumps()) {
            // The text is committed before the editor closes; closing first would lose what was
            // typed. The jump then runs with no editor open.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            jumpAfterEnter();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
