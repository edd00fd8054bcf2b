/*
 * Draws and toggles a check box in a table cell that holds "Y" or "N". paint draws the cell's
 * background and selection without text, then the style's check box in a square centred by
 * boxRect. editorEvent flips the value through the model's setData, so a toggle reaches the model
 * like a typed edit; no editor widget is made.
 */
#include "ui/topic_editor/check_box_cell_delegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// The test ignores case, so "y" is ticked; any other text is cleared.
bool CheckBoxCellDelegate::isTicked(const QString& text) {
    return text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

QRect CheckBoxCellDelegate::boxRect(const QStyleOptionViewItem& option) const {
    QStyle* style = styleOf(option);
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, option.widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
}

void CheckBoxCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The text is dropped so that "Y" or "N" is not drawn under the box.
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
    // The box plus the text margin on each side and 2 pixels of height.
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
    // Returning false leaves other events to the view; a toggle returns whether the model took the
    // new value.
    if (!toggle) return false;
    const bool ticked = isTicked(index.data(Qt::EditRole).toString());
    // A cleared cell, including one never touched (""), becomes "Y"; a ticked one becomes "N".
    return model->setData(index, ticked ? QStringLiteral("N") : QStringLiteral("Y"), Qt::EditRole);
}
