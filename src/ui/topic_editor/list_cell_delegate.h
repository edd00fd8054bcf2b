#pragma once

#include "ui/topic_editor/topic_cell_delegate.h"

#include <QStringList>

class QComboBox;

// A drop-down list. Fixed lists store the chosen item's text and open at once; an
// editable one (the template) takes any text and offers its items in the drop-down.
// The cell shows a drop-down arrow so that the list can be seen before editing.
class ListCellDelegate : public TopicCellDelegate {
    Q_OBJECT
public:
    ListCellDelegate(QStringList items, bool editable, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    int textWidth(const QStyleOptionViewItem& option) const override;
    // A fixed list: keys typed into the cell and its open list choose together; Tab,
    // Shift+Tab, Enter or a click elsewhere keep the highlighted entry; Escape closes the
    // list and keeps the cell; Delete and Backspace clear it.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Stores the editor's choice and hands the cell back to the table.
    void leave(QComboBox* editor, QAbstractItemDelegate::EndEditHint hint);

    static constexpr int ArrowWidth = 14;
    QStringList items_;
    bool editable_;
};
