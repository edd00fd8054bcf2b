/*
 * Item delegates for the editors' tables. TopicCellDelegate shows a cell's full value as a tooltip
 * when the text is cut off. In its editors' event filter it lets Tab and Shift+Tab leave an open
 * drop-down list, and Enter jump to another cell when both hooks are set. CheckBoxCellDelegate
 * draws a cell as a check box ticked by "Y" and toggles it between "Y" and "N". ListCellDelegate,
 * built on TopicCellDelegate, draws an arrow at the cell's right end and edits through a combo
 * box. That combo is either editable or a fixed list; the fixed list commits on choice and filters
 * its popup's keys through the inherited eventFilter.
 */
#include "ui/topic_delegates.h"

#include "common/table_navigation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace {

// An option without a widget falls back to the application's style.
QStyle* styleOf(const QStyleOptionViewItem& option) {
    return option.widget ? option.widget->style() : QApplication::style();
}

// The margin the item view leaves on each side of a cell's text.
int textMargin(const QStyleOptionViewItem& option) {
    return styleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

// Rich-text hints would swallow "<...>"; this keeps the text and its line breaks as they are.
QString plainHint(const QString& text) {
    // The paragraph tag makes the tooltip take the text as rich text, so the escaped characters
    // show as typed and white-space:pre keeps spaces and breaks.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

// ---- TopicCellDelegate ----

int TopicCellDelegate::textWidth(const QStyleOptionViewItem& option) const {
    // For example, a 100 pixel wide cell with a 4 pixel margin leaves 92 pixels; ListCellDelegate
    // narrows this further by the arrow.
    return option.rect.width() - 2 * textMargin(option);
}

// Returns nothing when the text is empty or fits. It measures with the index's own font, which
// initStyleOption sets, and returns the edit value rather than the shown text.
QString TopicCellDelegate::cellHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QString shown = index.data(Qt::DisplayRole).toString();
    if (shown.isEmpty()) return {};
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (item.fontMetrics.horizontalAdvance(shown) <= textWidth(option)) return {};
    return index.data(Qt::EditRole).toString();
}

bool TopicCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only tooltip requests are handled here; other help events go to the base delegate.
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString hint = cellHint(option, index);
    // Hides a tip left from another cell; returning true also stops any tooltip the model itself
    // supplies.
    if (hint.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // The cell's rectangle is passed so the tip closes once the mouse leaves the cell.
    QToolTip::showText(event->globalPos(), plainHint(hint), view->viewport(), option.rect);
    return true;
}

bool TopicCellDelegate::eventFilter(QObject* object, QEvent* event) {
    // Tab in an open drop-down list is tested first, before the Enter jump and the base handling.
    if (event->type() == QEvent::KeyPress &&
        tabLeavesDropDown(object, *static_cast<QKeyEvent*>(event)))
        return true;
    // Enter jumps only when both hooks are set and enterJumps() agrees at that moment; otherwise
    // Enter goes to the base delegate.
    if (event->type() == QEvent::KeyPress && enterJumps && jumpAfterEnter) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && isEnterKey(key->key()) && enterJumps()) {
            // The value is committed before the editor closes, and NoHint keeps the view from
            // moving, so jumpAfterEnter alone chooses the next cell.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            jumpAfterEnter();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool TopicCellDelegate::tabLeavesDropDown(QObject* object, const QKeyEvent& key) {
    // The open list of a drop-down cell takes the keys; Tab and Shift+Tab must still move
    // on to the next or previous cell, as they do everywhere else in the table.
    if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) return false;
    auto* list = qobject_cast<QAbstractItemView*>(object);
    if (!list) return false;
    QComboBox* combo = nullptr;
    // The popup list need not be the combo's direct child, so the ancestors are searched up to the
    // first combo box.
    for (QObject* up = list->parent(); up && !combo; up = up->parent())
        combo = qobject_cast<QComboBox*>(up);
    if (!combo) return false;
    // The popup closes first, the combo's current item is committed, and the close hint moves the
    // view to the next or previous cell.
    combo->hidePopup();
    emit commitData(combo);
    emit closeEditor(combo, key.key() == Qt::Key_Tab ? QAbstractItemDelegate::EditNextItem
                                                     : QAbstractItemDelegate::EditPreviousItem);
    return true;
}

// ---- CheckBoxCellDelegate ----

bool CheckBoxCellDelegate::isTicked(const QString& text) {
    // Only "Y", in either case, is ticked; an empty text, "N" and any other text are unticked.
    return text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

QRect CheckBoxCellDelegate::boxRect(const QStyleOptionViewItem& option) const {
    QStyle* style = styleOf(option);
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, option.widget);
    // The style's indicator size, centred in the cell with the cell's layout direction.
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
}

void CheckBoxCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The background and selection are drawn without the text, so the stored "Y" or "N" is never
    // shown.
    item.text.clear();
    QStyle* style = styleOf(option);
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);

    QStyleOptionButton box;
    box.rect = boxRect(option);
    box.palette = option.palette;
    box.state = QStyle::State_Enabled;
    box.state |=
        isTicked(index.data(Qt::EditRole).toString()) ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

QSize CheckBoxCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The indicator plus a text margin on each side and 2 pixels of height.
    return boxRect(option).size() + QSize(2 * textMargin(option), 2);
}

bool CheckBoxCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The whole cell answers: the columns are narrow and the box is small.
        toggle =
            mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    // Any other event is left unhandled by returning false.
    if (!toggle) return false;
    const bool ticked = isTicked(index.data(Qt::EditRole).toString());
    // A ticked cell becomes "N" and any other value becomes "Y"; the result is whether the model
    // took it.
    return model->setData(index, ticked ? QStringLiteral("N") : QStringLiteral("Y"), Qt::EditRole);
}

// ---- ListCellDelegate ----

ListCellDelegate::ListCellDelegate(QStringList items, bool editable, QObject* parent)
    : TopicCellDelegate(parent), items_(std::move(items)), editable_(editable) {}

int ListCellDelegate::textWidth(const QStyleOptionViewItem& option) const {
    // The text area ends at the arrow, so the tooltip appears once the text reaches the arrow.
    return TopicCellDelegate::textWidth(option) - ArrowWidth;
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QStyle* style = styleOf(option);
    // Background and selection over the whole cell, the text left of the arrow.
    const QString text = item.text;
    // The first pass paints the background, the selection and the focus over the whole cell
    // without text.
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);
    item.text = text;
    item.rect.setRight(item.rect.right() - ArrowWidth);
    // The second pass draws only the text in the narrowed rectangle: without the background and
    // the focus it would paint them again, cut short at the arrow.
    item.backgroundBrush = Qt::NoBrush;
    item.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);

    // A plain triangle: the style's arrow would be cached anew for every palette made here.
    QColor colour = option.palette.color(
        (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);
    colour.setAlpha(150);
    // Centred in the arrow strip at the cell's right end; the triangle is 7 pixels wide and 4
    // high, pointing down.
    const QPointF centre(option.rect.right() - ArrowWidth / 2.0, option.rect.center().y() + 0.5);
    const QPolygonF triangle{centre + QPointF(-3.5, -2), centre + QPointF(3.5, -2),
                             centre + QPointF(0, 2)};
    // Saving and restoring keeps the brush, pen and antialiasing from carrying over to the next
    // cell painted.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawPolygon(triangle);
    painter->restore();
}

QSize ListCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // Adds the arrow strip to the width the base delegate asks for.
    return TopicCellDelegate::sizeHint(option, index) + QSize(ArrowWidth, 0);
}

QWidget* ListCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
    auto* combo = new QComboBox(parent);
    combo->setFrame(false);
    combo->setEditable(editable_);
    combo->addItems(items_);
    if (editable_) {
        // NoInsert keeps typed text out of the list; the value goes to the model only through
        // setModelData.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr); // typed text stays exactly as typed
    } else {
        // A fixed list is only for choosing: the choice is stored at once.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            // createEditor is const while emitting the signals needs a non-const delegate.
            auto* self = const_cast<ListCellDelegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        // The popup's list gets this delegate's filter so Tab and Shift+Tab reach
        // tabLeavesDropDown.
        combo->view()->installEventFilter(const_cast<ListCellDelegate*>(this));
        // Runs after the view has placed and shown the editor; the combo is the timer's context,
        // so nothing runs once it is gone, and an editor already hidden opens no popup.
        QTimer::singleShot(0, combo, [combo] {
            if (combo->isVisible()) combo->showPopup();
        });
    }
    return combo;
}

void ListCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (editable_) {
        // Clearing the index first keeps an item from replacing the text, so the editor shows the
        // stored value exactly.
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
        return;
    }
    // An empty value that is not in the list leaves the index at -1, with nothing chosen.
    int found = combo->findText(text, Qt::MatchExactly);
    if (found < 0 && !text.isEmpty()) {
        // A loaded value outside the list stays what it is until another item is chosen.
        combo->addItem(text);
        found = combo->count() - 1;
    }
    combo->setCurrentIndex(found);
}

void ListCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    if (editable_) {
        model->setData(index, combo->currentText(), Qt::EditRole);
    } else if (combo->currentIndex() >= 0) {
        model->setData(index, combo->currentText(), Qt::EditRole);
    }
}

void ListCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const {
    // The combo covers the cell exactly, so it lines up with the drawn arrow.
    editor->setGeometry(option.rect);
}
