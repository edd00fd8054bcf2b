#include "ui/topic_editor/list_cell_delegate.h"

#include "topics/table_navigation.h"
#include "ui/topic_editor/list_cell_editor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace {

// The list editor an event belongs to: the cell's editor itself, or its open list.
ListCellEditor* listEditorOf(QObject* object) {
    for (QObject* up = object; up; up = up->parent())
        if (auto* editor = dynamic_cast<ListCellEditor*>(up)) return editor;
    return nullptr;
}

bool isNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

ListCellDelegate::ListCellDelegate(QStringList items, bool editable, QObject* parent)
    : TopicCellDelegate(parent), items_(std::move(items)), editable_(editable) {}

int ListCellDelegate::textWidth(const QStyleOptionViewItem& option) const {
    return TopicCellDelegate::textWidth(option) - ArrowWidth;
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QStyle* style = styleOf(option);
    // Background and selection over the whole cell, the text left of the arrow.
    const QString text = item.text;
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);
    item.text = text;
    item.rect.setRight(item.rect.right() - ArrowWidth);
    item.backgroundBrush = Qt::NoBrush;
    item.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);

    // A plain triangle: the style's arrow would be cached anew for every palette made here.
    QColor colour = option.palette.color(
        (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);
    colour.setAlpha(150);
    const QPointF centre(option.rect.right() - ArrowWidth / 2.0, option.rect.center().y() + 0.5);
    const QPolygonF triangle{centre + QPointF(-3.5, -2), centre + QPointF(3.5, -2),
                             centre + QPointF(0, 2)};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawPolygon(triangle);
    painter->restore();
}

QSize ListCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    return TopicCellDelegate::sizeHint(option, index) + QSize(ArrowWidth, 0);
}

QWidget* ListCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
    auto* self = const_cast<ListCellDelegate*>(this);
    if (editable_) {
        auto* combo = new QComboBox(parent);
        combo->setFrame(false);
        combo->setEditable(true);
        combo->addItems(items_);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr); // typed text stays exactly as typed
        return combo;
    }
    auto* combo = new ListCellEditor(parent);
    combo->setFrame(false);
    combo->addItems(items_);
    // A fixed list is only for choosing: the choice is stored at once.
    connect(combo, &QComboBox::activated, this, [self, combo] {
        if (combo->closed) return;
        self->leave(combo, QAbstractItemDelegate::NoHint);
    });
    // The open list is watched too: its keys, the mouse over it, and its closing.
    QAbstractItemView* list = combo->view();
    list->installEventFilter(self);
    list->viewport()->installEventFilter(self);
    list->parentWidget()->installEventFilter(self);
    QTimer::singleShot(0, combo, [combo] {
        if (combo->isVisible() && !combo->closed) combo->showPopup();
    });
    return combo;
}

void ListCellDelegate::leave(QComboBox* editor, QAbstractItemDelegate::EndEditHint hint) {
    auto* combo = static_cast<ListCellEditor*>(editor);
    emit commitData(combo);
    combo->closed = true;
    combo->hidePopup();
    emit closeEditor(combo, hint);
}

bool ListCellDelegate::eventFilter(QObject* object, QEvent* event) {
    ListCellEditor* combo = editable_ ? nullptr : listEditorOf(object);
    if (!combo) return TopicCellDelegate::eventFilter(object, event);
    // Only the editor itself is the table's; its list must never be taken for one.
    const bool inList = object != combo;
    const auto passOn = [&] {
        return inList ? false : TopicCellDelegate::eventFilter(object, event);
    };
    if (combo->closed) return inList ? false : event->type() == QEvent::FocusOut;
    if (inList && event->type() == QEvent::Hide && object == combo->view()->parentWidget()) {
        // Not when the table closes the editor (it hides the list after its own commit).
        if (!std::exchange(combo->escaped, false) && combo->isVisible()) {
            combo->takeHighlighted();
            emit commitData(combo);
        }
        combo->userMoved = false;
        return false;
    }
    if (inList && event->type() == QEvent::MouseMove) combo->userMoved = true;
    if (inList && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        combo->escape(); // the list closes by itself, the cell stays as it was
    if (event->type() != QEvent::KeyPress) return passOn();
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab in the closed editor is the table's own; in the open list it moves on too.
        if (!inList) return passOn();
        combo->takeHighlighted();
        leave(combo, key->key() == Qt::Key_Tab ? QAbstractItemDelegate::EditNextItem
                                               : QAbstractItemDelegate::EditPreviousItem);
        return true;
    case Qt::Key_Escape:
        if (inList) combo->escape();
        return passOn();
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        combo->setCurrentIndex(-1);
        leave(combo, QAbstractItemDelegate::NoHint);
        return true;
    default:
        if (inList && isNavigationKey(key->key())) combo->userMoved = true;
        if (combo->search(*key)) return true;
        return passOn();
    }
}

void ListCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (editable_) {
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
        return;
    }
    int found = combo->findText(text, Qt::MatchExactly);
    if (found < 0 && !text.isEmpty()) {
        // A loaded value outside the list stays what it is until another item is chosen.
        combo->addItem(text);
        found = combo->count() - 1;
    }
    combo->setCurrentIndex(found);
    if (auto* list = dynamic_cast<ListCellEditor*>(editor)) list->original = found;
}

void ListCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    // The table commits before it closes an editor whose list is still open.
    if (auto* list = dynamic_cast<ListCellEditor*>(editor); list && list->view()->isVisible())
        list->takeHighlighted();
    // A fixed list without a choice is an empty cell (Delete clears it): "" is stored.
    model->setData(index, combo->currentText(), Qt::EditRole);
}

void ListCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const {
    editor->setGeometry(option.rect);
}
