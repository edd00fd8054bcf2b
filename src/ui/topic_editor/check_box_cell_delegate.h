#pragma once

#include "ui/topic_editor/topic_cell_delegate.h"

// "Y" when ticked, "N" when cleared; "" (never touched) shows as cleared. The box is drawn
// in the middle of the cell; a click or the space bar toggles it.
class CheckBoxCellDelegate : public TopicCellDelegate {
    Q_OBJECT
public:
    using TopicCellDelegate::TopicCellDelegate;

    static bool isTicked(const QString& text);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        return nullptr;
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    QString cellHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {}; }

private:
    QRect boxRect(const QStyleOptionViewItem& option) const;
};
